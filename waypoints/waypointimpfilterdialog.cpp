/*
 * Lets the user pick waypoint types and one geometric limit, a radius or an area, and checks the
 * entries before Ok closes the dialog. Each show refills the airfield list and saves the state
 * that Cancel puts back. Four centres share one radius box: its index is stored in
 * radiusIndexByCenter under the checked centre's id, and getRadius() reads it there. setChecked()
 * emits no clicked signal, so code that sets buttons must also call the slot that does the rest.
 */
#include "waypoints/waypointimpfilterdialog.h"

#include "base/userinteraction.h"
#include "elements/singlepoint.h"
#include "geo/distance.h"
#include "mapdata/mapcontents.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The layout comes back without a parent; the group box that receives it through setLayout() takes
// ownership.
QHBoxLayout *coordinateRow(QWidget *lat, QWidget *lon, QWidget *parent)
{
  auto *row = new QHBoxLayout;
  row->addWidget(new QLabel(WaypointImpFilterDialog::tr("Lat:"), parent));
  row->addWidget(lat);
  row->addWidget(new QLabel(WaypointImpFilterDialog::tr("Lon:"), parent));
  row->addWidget(lon);
  return row;
}

} // namespace

WaypointImpFilterDialog::WaypointImpFilterDialog(QWidget *parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("WaypointImpFilterDialog"));
  setWindowTitle(tr("Waypoint Filter"));
  setModal(true);

  auto *typeGroup = new QGroupBox(tr("Type"), this);
  useAll = new QCheckBox(tr("Check/Uncheck all"), typeGroup);
  airfields = new QCheckBox(tr("&Airfields"), typeGroup);
  gliderfields = new QCheckBox(tr("&Gliderfields"), typeGroup);
  outlandings = new QCheckBox(tr("Ou&tlandings"), typeGroup);
  navaids = new QCheckBox(tr("&Navaids"), typeGroup);
  obstacles = new QCheckBox(tr("O&bstacles"), typeGroup);
  landmarks = new QCheckBox(tr("&Landmarks"), typeGroup);
  hotspots = new QCheckBox(tr("&Hotspots"), typeGroup);
  auto *typeLayout = new QVBoxLayout(typeGroup);
  typeLayout->setSpacing(10);
  typeLayout->addWidget(useAll);
  typeLayout->addSpacing(10);
  for (QCheckBox *box : {airfields, gliderfields, outlandings, navaids, obstacles, landmarks, hotspots})
    typeLayout->addWidget(box);
  typeLayout->addStretch();

  filterGroup = new QGroupBox(tr("Filter"), this);
  radiusRadio = new QRadioButton(tr("Radius"), filterGroup);
  areaRadio = new QRadioButton(tr("Area"), filterGroup);
  auto *filterLayout = new QHBoxLayout(filterGroup);
  filterLayout->addWidget(radiusRadio);
  filterLayout->addWidget(areaRadio);
  filterButtons = new QButtonGroup(this);
  // The ids are the filter numbers that getFilter() returns and slotFilterChanged() takes: 1
  // radius, 2 area.
  filterButtons->addButton(radiusRadio, 1);
  filterButtons->addButton(areaRadio, 2);

  areaFromGroup = new QGroupBox(tr("Area From"), this);
  fromLat = new LatEdit(areaFromGroup, 1);
  fromLon = new LongEdit(areaFromGroup, 1);
  areaFromGroup->setLayout(coordinateRow(fromLat, fromLon, areaFromGroup));

  areaToGroup = new QGroupBox(tr("Area to"), this);
  toLat = new LatEdit(areaToGroup, 1);
  toLon = new LongEdit(areaToGroup, 1);
  areaToGroup->setLayout(coordinateRow(toLat, toLon, areaToGroup));

  radiusGroup = new QGroupBox(tr("Radius"), this);
  auto *radiusLayout = new QGridLayout(radiusGroup);
  positionRadio = new QRadioButton(tr("Position"), radiusGroup);
  homesiteRadio = new QRadioButton(tr("Homesite"), radiusGroup);
  mapCenterRadio = new QRadioButton(tr("Center of Map"), radiusGroup);
  airfieldRadio = new QRadioButton(tr("Airfield"), radiusGroup);
  posLat = new LatEdit(radiusGroup, 1);
  posLon = new LongEdit(radiusGroup, 1);
  airfieldRefBox = new QComboBox(radiusGroup);
  radiusUnitLabel = new QLabel(radiusGroup);
  radiusBox = new QComboBox(radiusGroup);
  radiusBox->setEditable(true);
  radiusBox->setValidator(new QIntValidator(1, 10000, radiusBox));
  // "Off" must stay at index 0, which getRadius() reads as no radius and setRadius() falls back
  // to. The values start at index 1, so 5 is 250 and 6 is 500, the two indexes used as defaults
  // below.
  radiusBox->addItem(tr("Off"));
  for (const char *value : {"10", "25", "50", "100", "250", "500", "750", "1000", "1500", "2000"})
    radiusBox->addItem(QLatin1String(value));
  radiusLayout->addWidget(positionRadio, 0, 0);
  radiusLayout->addWidget(new QLabel(tr("Lat:"), radiusGroup), 0, 1);
  radiusLayout->addWidget(posLat, 0, 2);
  radiusLayout->addWidget(new QLabel(tr("Lon:"), radiusGroup), 0, 3);
  radiusLayout->addWidget(posLon, 0, 4);
  radiusLayout->addWidget(homesiteRadio, 1, 0);
  radiusLayout->addWidget(mapCenterRadio, 2, 0);
  radiusLayout->addWidget(airfieldRadio, 3, 0);
  radiusLayout->addWidget(airfieldRefBox, 3, 1, 1, 4);
  radiusLayout->addWidget(radiusUnitLabel, 4, 0);
  radiusLayout->addWidget(radiusBox, 4, 1, 1, 2);
  centerButtons = new QButtonGroup(this);
  // The ids are also indexes into radiusIndexByCenter and into the list in selectRadius(), so all
  // three must keep the same order.
  centerButtons->addButton(positionRadio, 0);
  centerButtons->addButton(homesiteRadio, 1);
  centerButtons->addButton(mapCenterRadio, 2);
  centerButtons->addButton(airfieldRadio, 3);

  auto *right = new QVBoxLayout;
  right->addWidget(filterGroup);
  right->addWidget(areaFromGroup);
  right->addWidget(areaToGroup);
  right->addWidget(radiusGroup);
  right->addStretch();

  auto *top = new QHBoxLayout;
  top->addWidget(typeGroup);
  top->addLayout(right);

  auto *clearButton = new QPushButton(tr("&Clear"), this);
  auto *okButton = new QPushButton(tr("&Ok"), this);
  okButton->setDefault(true);
  auto *cancelButton = new QPushButton(tr("&Cancel"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(clearButton);
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  // clicked here, but toggled for the type boxes: followTypeSwitches() changes useAll by code, and
  // if that ran slotChangeUseAll(), unticking one type would untick all seven.
  connect(useAll, &QCheckBox::clicked, this, &WaypointImpFilterDialog::slotChangeUseAll);
  for (QCheckBox *box : typeSwitches())
    connect(box, &QCheckBox::toggled, this, &WaypointImpFilterDialog::followTypeSwitches);
  connect(centerButtons, &QButtonGroup::idClicked, this, &WaypointImpFilterDialog::selectRadius);
  connect(filterButtons, &QButtonGroup::idClicked, this, &WaypointImpFilterDialog::slotFilterChanged);
  connect(airfieldRefBox, &QComboBox::currentTextChanged, this, &WaypointImpFilterDialog::slotAirfieldRefChanged);
  // This signal also comes when code moves the index, so a changed entry is stored for whichever
  // centre is checked at that moment.
  connect(radiusBox, &QComboBox::currentIndexChanged, this, &WaypointImpFilterDialog::slotRadiusChanged);
  connect(clearButton, &QPushButton::clicked, this, &WaypointImpFilterDialog::slotClear);
  connect(okButton, &QPushButton::clicked, this, &WaypointImpFilterDialog::slotOk);
  connect(cancelButton, &QPushButton::clicked, this, &WaypointImpFilterDialog::slotCancel);

  // No centre is checked yet, so slotRadiusChanged() stores nothing. slotClear() then fills the
  // remembered indexes, and the dialog starts with all types ticked, the radius filter, the
  // homesite and entry 6, 500.
  radiusBox->setCurrentIndex(5);
  slotClear();
  slotChangeUseAll();
  selectRadius(1);
  radiusBox->setCurrentIndex(radiusIndexByCenter[1]);
}

WaypointImpFilterDialog::~WaypointImpFilterDialog() = default;

QList<QCheckBox *> WaypointImpFilterDialog::typeSwitches() const
{
  return {airfields, gliderfields, navaids, outlandings, obstacles, landmarks, hotspots};
}

QList<QRadioButton *> WaypointImpFilterDialog::radioButtons() const
{
  return {positionRadio, homesiteRadio, mapCenterRadio, airfieldRadio, radiusRadio, areaRadio};
}

int WaypointImpFilterDialog::checkedCenter() const
{
  return centerButtons->checkedId();
}

void WaypointImpFilterDialog::slotChangeUseAll()
{
  const bool on = useAll->isChecked();
  // Keeps followTypeSwitches() from judging a half-set row: when all are being ticked, it would
  // untick useAll after the first box and tick it again after the last.
  settingAllTypes = true;
  for (QCheckBox *box : typeSwitches())
    box->setChecked(on);
  settingAllTypes = false;
}

void WaypointImpFilterDialog::followTypeSwitches()
{
  if (settingAllTypes)
    return;
  const QList<QCheckBox *> types = typeSwitches();
  useAll->setChecked(std::all_of(types.begin(), types.end(), [](const QCheckBox *box) { return box->isChecked(); }));
}

// Moving the box fires slotRadiusChanged(), which writes the same index back for the checked
// centre. With no centre checked, entry 5 is shown and nothing is stored.
void WaypointImpFilterDialog::showRememberedRadius()
{
  const int center = checkedCenter();
  radiusBox->setCurrentIndex(center >= 0 && center < 4 ? radiusIndexByCenter[center] : 5);
}

// The centre is checked before its radius is shown, because slotRadiusChanged() files the index
// under the checked centre. If Homesite remembers 6 and Position 2, choosing Position moves the
// box from 500 to 25 and writes 2 to Position; the other way round, Homesite would lose its 6. A
// kind outside 0 to 3 leaves the centre alone.
void WaypointImpFilterDialog::selectRadius(int kind)
{
  if (kind >= 0 && kind <= 3) {
    centerRef = kind;
    const QList<QRadioButton *> centres{positionRadio, homesiteRadio, mapCenterRadio, airfieldRadio};
    for (int i = 0; i < centres.size(); ++i)
      centres[i]->setChecked(i == kind);
    posLat->setEnabled(kind == 0);
    posLon->setEnabled(kind == 0);
    airfieldRefBox->setEnabled(kind == 3);
  }
  showRememberedRadius();
}

// The name is kept apart from the box, so fillAirfieldBox() can find the same airfield after a
// refill.
void WaypointImpFilterDialog::slotAirfieldRefChanged(const QString &name)
{
  airfieldRefName = name;
}

void WaypointImpFilterDialog::slotRadiusChanged(int index)
{
  const int center = checkedCenter();
  if (center >= 0 && center < 4 && index >= 0)
    radiusIndexByCenter[center] = index;
}

void WaypointImpFilterDialog::slotFilterChanged(int filter)
{
  const bool area = filter == 2;
  radiusGroup->setVisible(!area);
  areaFromGroup->setVisible(area);
  areaToGroup->setVisible(area);
}

void WaypointImpFilterDialog::slotClear()
{
  useAll->setChecked(true);
  slotChangeUseAll();
  for (CoordEdit *edit : std::initializer_list<CoordEdit *>{fromLat, fromLon, toLat, toLon, posLat, posLon})
    edit->setCoordinate(0, edit == fromLat || edit == toLat || edit == posLat);
  // Both button groups are exclusive: unchecking the current button has no effect, and checking
  // another moves the mark. The loop therefore ends with one centre and one filter checked,
  // whatever its order.
  for (QRadioButton *radio : radioButtons())
    radio->setChecked(radio == homesiteRadio || radio == radiusRadio);
  // Gives all four centres 500. It has to come before selectRadius(), which shows what is stored
  // here.
  std::fill(std::begin(radiusIndexByCenter), std::end(radiusIndexByCenter), 6);
  savedState.airfieldIndex = 0;
  radiusBox->setCurrentIndex(6);
  airfieldRefBox->setCurrentIndex(airfieldRefBox->count() > 0 ? 0 : -1);
  selectRadius(1);
  slotFilterChanged(1);
}

int WaypointImpFilterDialog::getFilter() const
{
  return radiusRadio->isChecked() ? 1 : 2;
}

void WaypointImpFilterDialog::setFilter(int filter)
{
  if (filter == 2)
    areaRadio->setChecked(true);
  else
    radiusRadio->setChecked(true);
  // Checking a button by code emits no idClicked, so the groups are shown and hidden by this call.
  slotFilterChanged(filter);
}

// The number is in the unit that radiusUnitLabel names. Index 3 holds "50" and gives 50.0; "Off"
// or no checked centre gives 0.
double WaypointImpFilterDialog::getRadius() const
{
  const int center = checkedCenter();
  if (center < 0 || center > 3)
    return 0.0;
  const int index = radiusIndexByCenter[center];
  if (index <= 0 || index >= radiusBox->count())
    return 0.0;
  return radiusBox->itemText(index).toDouble();
}

// The text must equal an entry: "50" is found, "50.0" falls back to Off. The index is stored for
// the checked centre, so select the centre first.
void WaypointImpFilterDialog::setRadius(const QString &text)
{
  const int index = radiusBox->findText(text, Qt::MatchExactly);
  radiusBox->setCurrentIndex(index > 0 ? index : 0);
}

WGSPoint WaypointImpFilterDialog::getAirfieldRef() const
{
  return airfieldByName.value(airfieldRefBox->currentText(), WGSPoint(0, 0));
}

void WaypointImpFilterDialog::fillAirfieldBox()
{
  airfieldByName.clear();
  const QString wanted = airfieldRefName;
  // Without the blocker, clearing and refilling would run slotAirfieldRefChanged() and put passing
  // entries into airfieldRefName. The name is set by hand at the end instead.
  const QSignalBlocker blocker(airfieldRefBox);
  airfieldRefBox->clear();
  QStringList names;
  if (MapContents *contents = MapContents::instance()) {
    for (int list : {int(MapContents::GliderfieldList), int(MapContents::AirfieldList)}) {
      for (int i = 0; i < contents->getListLength(list); ++i) {
        auto *point = dynamic_cast<SinglePoint *>(contents->getElement(list, i));
        if (!point)
          continue;
        names << point->getName();
        airfieldByName.insert(point->getName(), point->getWGSPosition());
      }
    }
  }
  // Sorting may move the names freely, since getAirfieldRef() looks positions up by name and not
  // by index.
  names.sort();
  airfieldRefBox->addItems(names);
  const int index = airfieldRefBox->findText(wanted, Qt::MatchExactly);
  // The earlier airfield if it is still listed, otherwise the first, and -1 for an empty list.
  airfieldRefBox->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
  airfieldRefName = airfieldRefBox->currentText();
}

// The arrays are filled by position, so slotCancel() has to list the same widgets in the same
// order.
void WaypointImpFilterDialog::saveState()
{
  const QList<QCheckBox *> checks{useAll, airfields, gliderfields, navaids, outlandings, obstacles, landmarks, hotspots};
  for (int i = 0; i < 8; ++i)
    savedState.checks[i] = checks[i]->isChecked();
  const QList<QRadioButton *> radios = radioButtons();
  for (int i = 0; i < 6; ++i)
    savedState.radios[i] = radios[i]->isChecked();
  const QList<CoordEdit *> edits{fromLat, fromLon, toLat, toLon, posLat, posLon};
  for (int i = 0; i < 6; ++i)
    savedState.coordinates[i] = edits[i]->getCoordinate();
  savedState.centerRef = centerRef;
  savedState.airfieldIndex = airfieldRefBox->currentIndex();
}

void WaypointImpFilterDialog::showEvent(QShowEvent *event)
{
  radiusUnitLabel->setText(tr("Radius") + QStringLiteral(" (") + Distance::getUnitText() + QStringLiteral("):"));
  // The refill comes before saveState(), because the saved airfield index must refer to the new
  // list.
  fillAirfieldBox();
  saveState();
  slotRadiusChanged(radiusBox->currentIndex());
  QDialog::showEvent(event);
}

void WaypointImpFilterDialog::slotCancel()
{
  // Each type box that changes runs followTypeSwitches(), which brings useAll back in line with
  // the seven.
  const QList<QCheckBox *> checks{useAll, airfields, gliderfields, navaids, outlandings, obstacles, landmarks, hotspots};
  for (int i = 0; i < 8; ++i)
    checks[i]->setChecked(savedState.checks[i]);
  const QList<CoordEdit *> edits{fromLat, fromLon, toLat, toLon, posLat, posLon};
  // Latitudes sit at the even positions of the list, so i % 2 == 0 passes true for them, as
  // slotClear() does.
  for (int i = 0; i < 6; ++i)
    edits[i]->setCoordinate(savedState.coordinates[i], i % 2 == 0);
  const QList<QRadioButton *> radios = radioButtons();
  for (int i = 0; i < 6; ++i)
    radios[i]->setChecked(savedState.radios[i]);
  airfieldRefBox->setCurrentIndex(savedState.airfieldIndex);
  showRememberedRadius();
  selectRadius(savedState.centerRef);
  // Entry 5 of radioButtons() is areaRadio; changing that list's order would break this choice.
  slotFilterChanged(savedState.radios[5] ? 2 : 1);
  reject();
}

// A warning ends without accept(), so the dialog stays open for another try. A latitude of 0
// counts as not entered; it is tested for the Position centre alone, since the other centres take
// no typed coordinates.
void WaypointImpFilterDialog::slotOk()
{
  if (radiusRadio->isChecked() && positionRadio->isChecked() && posLat->getCoordinate() == 0) {
    UserInteraction::warning(this, tr("Latitude error"),
                             QStringLiteral("<html>") +
                               tr("Please enter a valid latitude for the Radius Position Filter!") +
                               QStringLiteral("</html>"));
    return;
  }
  if (!areaRadio->isChecked()) {
    accept();
    return;
  }
  const int lat1 = fromLat->getCoordinate();
  const int lat2 = toLat->getCoordinate();
  // Longitudes may be 0 but not equal: from 47 N, 0 to 48 N, 2 E passes, while two latitudes of 47
  // N are refused. Which corner comes first is not checked.
  if (lat1 != 0 && lat2 != 0 && lat1 != lat2 && fromLon->getCoordinate() != toLon->getCoordinate()) {
    accept();
    return;
  }
  UserInteraction::warning(this, tr("Error in coordinates"),
                           QStringLiteral("<html>") + tr("Please enter valid coordinates for the Area filter!") +
                             QStringLiteral("<br><br>") +
                             tr("Latitudes maybe not zero and from-to coordinates should be different.") +
                             QStringLiteral("</html>"));
}
