/*
 * Builds the form for one waypoint, converts between its texts and a record's values, and guards
 * the way out. Ok and Apply both run slotAccept(): checkFields() may refuse the input,
 * slotAddWaypoint() builds and emits the record unless editMode is set, and the dialog closes
 * last. Elevations are metres outside the form and follow Altitude::altitudeUnit inside it. The
 * fields are public, so callers can set them without passing the slots that tidy typed text.
 */
#include "waypoints/waypointdialog.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "elements/basemapelement.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "waypoints/waypointvaluecheck.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int landmarkType = 44;

// Reads the field in the C locale, so "122.800" gives 122.8 whatever decimal sign the user's
// locale has. An empty field is a valid 0; a lone "-" gives ok false, so only ok tells a real 0
// from a failure.
double fieldNumber(const QLineEdit *field, bool *ok)
{
  const QString text = field->text().trimmed();
  // A cleared field of the frequency's mask reads ".": no number, as empty.
  if (text.isEmpty() || text == QLatin1String(".")) {
    *ok = true;
    return 0.0;
  }
  return QLocale::c().toDouble(text, ok);
}

} // namespace

WaypointDialog::WaypointDialog(QWidget *parent) : QDialog(parent)
{
  setWindowModality(Qt::WindowModal);
  setSizeGripEnabled(true);

  // The buddy turns the letter after & into a shortcut to the field, so the fields must exist
  // before the grid asks for their labels.
  auto label = [this](const QString &word, QWidget *buddy) {
    auto *l = new QLabel(QStringLiteral("%1:").arg(word), this);
    l->setBuddy(buddy);
    return l;
  };

  nameEdit = new QLineEdit(this);
  nameEdit->setMaxLength(8);
  countryEdit = new QLineEdit(this);
  countryEdit->setToolTip(tr("Add country as two letter code according to ISO 3166-1-alpha-2"));
  countryEdit->setMaxLength(2);
  // A single letter is a partial match that the validator lets stand, so checkFields() tests the
  // length again.
  countryEdit->setValidator(
    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{2}")), countryEdit));
  countryEdit->setText(globalSettings->value(QStringLiteral("/Homesite/Country"), QString()).toString());
  descriptionEdit = new QLineEdit(this);
  latitudeEdit = new LatEdit(this, 1);
  longitudeEdit = new LongEdit(this, 1);
  typeBox = new QComboBox(this);
  typeBox->setEditable(true);
  // Typing searches the list through the completer; NoInsert keeps typed text from becoming an
  // entry. getWaypointType() reads the text, not the index.
  typeBox->setInsertPolicy(QComboBox::NoInsert);
  typeBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
  elevationEdit = new QLineEdit(this);
  // A minus sign for the airfields below the sea.
  elevationEdit->setValidator(
    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), elevationEdit));
  // Empty until a height is known; an empty field reads as 0.
  elevationLabel = new QLabel(this);
  elevationLabel->setBuddy(elevationEdit);
  icaoEdit = new QLineEdit(this);
  frequencyEdit = new QLineEdit(this);
  frequencyEdit->setMaxLength(7);
  frequencyEdit->setInputMask(QStringLiteral("999.999"));
  frequencyEdit->setText(QStringLiteral("000.000"));
  // The index of an entry is the runway number itself: "--" is 0, "09" is 9, "36" is 36.
  // checkFields() and slotAddWaypoint() use the index directly, so the order must not change.
  runwayBox = new QComboBox(this);
  runwayBox->addItem(QStringLiteral("--"));
  for (int i = 1; i <= 36; ++i)
    runwayBox->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
  surfaceBox = new QComboBox(this);
  lengthEdit = new QLineEdit(this);
  lengthEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), lengthEdit));
  lengthEdit->setText(QStringLiteral("0"));
  landableBox = new QCheckBox(tr("L&andable"), this);
  commentEdit = new QLineEdit(this);

  auto *grid = new QGridLayout;
  grid->setSpacing(10);
  grid->addWidget(label(tr("&Name"), nameEdit), 0, 0);
  grid->addWidget(label(tr("&Country"), countryEdit), 0, 1);
  grid->addWidget(label(tr("&Description"), descriptionEdit), 0, 2, 1, 2);
  grid->addWidget(nameEdit, 1, 0);
  grid->addWidget(countryEdit, 1, 1);
  grid->addWidget(descriptionEdit, 1, 2, 1, 2);
  grid->addWidget(label(tr("&Latitude"), latitudeEdit), 2, 0, 1, 2);
  grid->addWidget(label(tr("L&ongitude"), longitudeEdit), 2, 2, 1, 2);
  grid->addWidget(latitudeEdit, 3, 0, 1, 2);
  grid->addWidget(longitudeEdit, 3, 2, 1, 2);
  grid->addWidget(label(tr("&Type"), typeBox), 4, 0, 1, 2);
  grid->addWidget(elevationLabel, 4, 2, 1, 2);
  grid->addWidget(typeBox, 5, 0, 1, 2);
  grid->addWidget(elevationEdit, 5, 2);
  grid->setRowMinimumHeight(6, 20);
  auto *icaoLabel = new QLabel(tr("&ICAO:"), this);
  icaoLabel->setBuddy(icaoEdit);
  grid->addWidget(icaoLabel, 7, 0, 1, 2);
  grid->addWidget(label(tr("&Frequency"), frequencyEdit), 7, 2, 1, 2);
  grid->addWidget(icaoEdit, 8, 0);
  grid->addWidget(frequencyEdit, 8, 2);
  grid->setRowMinimumHeight(9, 20);
  grid->addWidget(label(tr("&Runway"), runwayBox), 10, 0);
  grid->addWidget(label(tr("&Surface"), surfaceBox), 10, 1);
  auto *lengthLabel = new QLabel(tr("%1 (m):").arg(tr("Len&gth")), this);
  lengthLabel->setBuddy(lengthEdit);
  grid->addWidget(lengthLabel, 10, 2);
  grid->addWidget(runwayBox, 11, 0);
  grid->addWidget(surfaceBox, 11, 1);
  grid->addWidget(lengthEdit, 11, 2);
  grid->addWidget(landableBox, 11, 3);
  grid->addWidget(label(tr("&Comment"), commentEdit), 12, 0, 1, 2);
  grid->addWidget(commentEdit, 13, 0, 1, 4);

  applyButton = new QPushButton(tr("&Apply"), this);
  auto *okButton = new QPushButton(tr("&Ok"), this);
  okButton->setDefault(true);
  auto *cancelButton = new QPushButton(tr("&Cancel"), this);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(10);
  buttons->addWidget(applyButton);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);

  auto *layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(nameEdit, &QLineEdit::textEdited, this, &WaypointDialog::slotTextEditedName);
  connect(countryEdit, &QLineEdit::textEdited, this, &WaypointDialog::slotTextEditedCountry);
  connect(applyButton, &QPushButton::clicked, this, &WaypointDialog::slotAccept);
  connect(okButton, &QPushButton::clicked, this, &WaypointDialog::slotAccept);
  connect(cancelButton, &QPushButton::clicked, this, &WaypointDialog::reject);

  // The names have to be in the boxes before a type or surface is set, since both setters search
  // the list for the text.
  typeBox->addItems(BaseMapElement::sortedTypeNames());
  setWaypointType(landmarkType);
  surfaceBox->addItems(Runway::sortedSurfaceNames());
  setSurface(RunwaySurface::Unknown);
  updateElevationLabel();
  nameEdit->setFocus();

  const QSize minimum = minimumSizeHint();
  resize(minimum.width() + 10, minimum.height() + 10);
}

WaypointDialog::~WaypointDialog() = default;

// Reads the unit anew at each call, so the label follows a changed unit once setElevation() or
// clear() runs.
void WaypointDialog::updateElevationLabel()
{
  elevationLabel->setText(QStringLiteral("%1 (").arg(tr("&Elevation")) + Altitude::getUnitText() +
                          QStringLiteral("):"));
}

// Only feet are converted; with any other unit the field shows metres. It holds whole numbers, so
// 100 m appears as 328 ft and reads back as about 99.97 m.
void WaypointDialog::setElevation(double metres)
{
  const double shown = Altitude::altitudeUnit == Altitude::Feet ? Altitude(metres).getFeet() : metres;
  elevationEdit->setText(QString::number(std::lround(shown)));
  updateElevationLabel();
}

// The inverse of setElevation(). A malformed field leaves metres untouched; an empty one succeeds
// with 0.
bool WaypointDialog::elevationMetres(double &metres) const
{
  bool ok = false;
  double value = fieldNumber(elevationEdit, &ok);
  if (!ok)
    return false;
  if (Altitude::altitudeUnit == Altitude::Feet)
    value = Altitude::convertToMeters(value);
  metres = value;
  return true;
}

// A malformed field gives 0 just as an empty one does, so checkFields() calls elevationMetres() to
// tell them apart.
float WaypointDialog::getElevation() const
{
  double metres = 0.0;
  return elevationMetres(metres) ? float(metres) : 0.0f;
}

int WaypointDialog::getWaypointType() const
{
  return BaseMapElement::textToTypeId(typeBox->currentText());
}

int WaypointDialog::getSurface() const
{
  return Runway::textToSurfaceId(surfaceBox->currentText());
}

// A name missing from the list makes findText() return -1, which leaves the box without a
// selection.
void WaypointDialog::setWaypointType(int type)
{
  typeBox->setCurrentIndex(typeBox->findText(BaseMapElement::typeIdToText(type, QString()), Qt::MatchExactly));
}

void WaypointDialog::setSurface(int surface)
{
  surfaceBox->setCurrentIndex(surfaceBox->findText(Runway::surfaceIdToText(surface, QString()), Qt::MatchExactly));
}

// Runway numbers are tens of degrees, so the opposite one lies 18 away: 9 gives 27, 27 gives 9, 18
// gives 36 and 36 gives 18. Everything outside 1 to 36 gives 0, no runway.
int WaypointDialog::oppositeHeading(int heading)
{
  if (heading <= 0 || heading > 36)
    return 0;
  return heading <= 18 ? heading + 18 : heading - 18;
}

void WaypointDialog::enableApplyButton(bool enable)
{
  applyButton->setEnabled(enable);
}

void WaypointDialog::clear()
{
  for (QLineEdit *field : {nameEdit, descriptionEdit, countryEdit, icaoEdit, commentEdit, elevationEdit})
    field->clear();
  updateElevationLabel();
  frequencyEdit->setText(QStringLiteral("000.000"));
  runwayBox->setCurrentIndex(0);
  lengthEdit->setText(QStringLiteral("0"));
  setSurface(RunwaySurface::Unknown);
  latitudeEdit->setCoordinate(0);
  longitudeEdit->setCoordinate(0);
  landableBox->setChecked(false);
  setWaypointType(landmarkType);
  // Back to create mode: a caller that wants to edit must set editMode after clear(), or the
  // accepted dialog sends a new record.
  editMode = false;
}

// textEdited comes from the user's typing and not from setText(), so writing the upper-case text
// back does not call this slot again.
void WaypointDialog::slotTextEditedName(const QString &text)
{
  nameEdit->setText(text.toUpper());
}

void WaypointDialog::slotTextEditedCountry(const QString &text)
{
  countryEdit->setText(text.toUpper());
}

// Stops at the first bad field, so one message appears at a time. Number fields may be left empty
// and are then checked as 0.
bool WaypointDialog::checkFields()
{
  auto refuse = [this](const QString &title, const QString &text) {
    UserInteraction::warning(this, title, text, QMessageBox::Ok);
    return false;
  };

  if (nameEdit->text().trimmed().isEmpty())
    return refuse(tr("Name is missing"), tr("<html>Missing waypoint name!<br><br>Please enter a name.</html>"));
  if (descriptionEdit->text().trimmed().isEmpty())
    return refuse(tr("Description is missing"),
                  tr("<html>Missing waypoint description!<br><br>Please enter a description.</html>"));
  const QString country = countryEdit->text().trimmed();
  if (country.isEmpty())
    return refuse(tr("Country is missing"),
                  tr("<html>Missing waypoint country!<br><br>Please enter a country.</html>"));
  if (country.size() != 2)
    return refuse(tr("Country is wrong"),
                  tr("<html>Waypoint country has to consist of two letters!<br><br>Please correct the entry.</html>"));

  // Values the validators and masks cannot bound: a coordinate beyond its
  // pole or meridian, an elevation or length of too many digits.
  QString message;
  // The longitude is checked only after the latitude has passed, so message belongs to the first
  // that fails. It is escaped because it is placed inside HTML.
  if (!latitudeEdit->checkInput(&message) || !longitudeEdit->checkInput(&message))
    return refuse(tr("Position is wrong"), QStringLiteral("<html>%1</html>").arg(message.toHtmlEscaped()));
  double metres = 0.0;
  // metres holds the field's value only if the first call succeeded, so the order of the two tests
  // matters. The bounds in the text are written out here, apart from the check itself; change both
  // together.
  if (!elevationMetres(metres) || !WaypointValueCheck::elevation(metres))
    return refuse(tr("Elevation is wrong"),
                  tr("<html>The elevation has to lie between %1 and %2.<br><br>Please correct the entry.</html>")
                    .arg(Altitude::getText(-1000.0, true, 0), Altitude::getText(9000.0, true, 0)));
  bool ok = false;
  const double frequency = fieldNumber(frequencyEdit, &ok);
  if (!ok || !WaypointValueCheck::frequency(frequency))
    return refuse(tr("Frequency is wrong"),
                  tr("<html>The frequency has to be a number of MHz from 0 to 1000.<br><br>"
                     "Please correct the entry.</html>"));
  const double length = fieldNumber(lengthEdit, &ok);
  if (!ok || !WaypointValueCheck::runwayLength(length))
    return refuse(tr("Runway length is wrong"),
                  tr("<html>The runway length has to lie between 0 and 20000 m.<br><br>"
                     "Please correct the entry.</html>"));
  // The user can pick 0 to 36; -1 means no selection, which code can bring about through the
  // public box.
  if (runwayBox->currentIndex() < 0 || runwayBox->currentIndex() > 36)
    return refuse(tr("Runway is wrong"),
                  tr("<html>Please choose a runway from 01 to 36, or -- for none.</html>"));
  return true;
}

// Nothing is built from unchecked fields, and a refusal leaves the dialog open with its entries
// kept.
void WaypointDialog::slotAccept()
{
  if (!checkFields())
    return;
  slotAddWaypoint();
  accept();
}

void WaypointDialog::slotAddWaypoint()
{
  if (editMode)
    return;
  // Nobody to take the record: nothing to build.
  if (!isSignalConnected(QMetaMethod::fromSignal(&WaypointDialog::addWaypoint)))
    return;
  // The record has no owner until the signal hands it over, so an early return between here and
  // the emit would leak it.
  auto *wp = new Waypoint;
  // Upper case once more, since text that a caller put in with setText() has not passed the
  // textEdited slots.
  wp->name = nameEdit->text().left(8).toUpper();
  wp->description = descriptionEdit->text();
  wp->comment = commentEdit->text();
  wp->country = countryEdit->text().toUpper();
  wp->icao = icaoEdit->text().toUpper();
  wp->type = getWaypointType();
  wp->position.setPos(latitudeEdit->getCoordinate(), longitudeEdit->getCoordinate());
  wp->elevation = getElevation();
  bool ok = false;
  // ok goes unread from here on, because checkFields() has already refused text that is no number.
  wp->frequency = float(fieldNumber(frequencyEdit, &ok));
  const int heading = runwayBox->currentIndex();
  // A runway is appended even for "--", with both headings 0, so length, surface and the landable
  // flag are kept. Choosing 09 stores 9 and the opposite 27.
  wp->runways.append(Runway(float(fieldNumber(lengthEdit, &ok)), (unsigned short)(heading),
                            (unsigned short)(oppositeHeading(heading)), getSurface(), landableBox->isChecked(),
                            true, 0.0f));
  // The receiver owns the record.
  emit addWaypoint(wp);
}
