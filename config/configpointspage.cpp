/*
 * Lets the user pick one of two sources of point data and set its country filter, home radius and
 * update period; the group of the other source is hidden. The constructor loads the stored values
 * into the widgets and also keeps them as opening values, with which action() later compares the
 * widgets to name the follow-up work. save() writes the values of both sources, while the file
 * table is loaded and stored by calls of its own. The download slots check the countries and store
 * what the download needs before they emit their signal.
 */
#include "config/configpointspage.h"

#include "base/globalsettings.h"
#include "config/countryentry.h"
#include "config/fileselectiontable.h"
#include "config/updateperiodbox.h"
#include "geo/distance.h"
#include "mapdata/mapcontents.h"
#include "mapdata/pointsource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Both sources share this validator, which works while the user types. The download slots check
// the complete text once more with CountryEntry::check().
QLineEdit *countryEntry(QWidget *parent, const char *name, const QString &toolTip)
{
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMinimumWidth(150);
  edit->setValidator(CountryEntry::newValidator(edit));
  edit->setToolTip(toolTip);
  return edit;
}

// The box shows the special text in place of its minimum, so 0 reads "Off" and 10 reads "10 Km"
// with the suffix " Km". Raising the minimum would move "Off" to another number. setValue() forces
// a stored radius into the range from 0 to 10000.
QSpinBox *radiusBox(QWidget *parent, const char *name, const QString &suffix, const QString &toolTip)
{
  auto *box = new QSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setRange(0, 10000);
  box->setSingleStep(10);
  box->setButtonSymbols(QAbstractSpinBox::PlusMinus);
  box->setSuffix(suffix);
  // A free function has no tr() of its own; taking the page's keeps the text in the page's
  // translation context.
  box->setSpecialValueText(ConfigPointsPage::tr("Off"));
  box->setToolTip(toolTip);
  return box;
}

QPushButton *downloadButton(QWidget *parent, const char *name, const QString &toolTip)
{
  auto *button = new QPushButton(ConfigPointsPage::tr("Download"), parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(toolTip);
  button->setMaximumWidth(button->sizeHint().width() + 10);
  button->setMinimumHeight(button->sizeHint().height() + 2);
  return button;
}

// The Welt2000 reader takes its radius in kilometres or statute miles when
// those are the distance unit, else in nautical miles.
QString welt2000RadiusSuffix()
{
  // The suffix labels the number and converts nothing: a stored 50 reads "50 Km" or "50 NM"
  // depending on the unit. It is chosen once, when the page is built.
  switch (Distance::getUnit()) {
  case Distance::Kilometers:
    return QStringLiteral(" Km");
  case Distance::StatuteMiles:
    return QStringLiteral(" SM");
  default:
    return QStringLiteral(" NM");
  }
}

} // namespace

ConfigPointsPage::ConfigPointsPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("PointsPage"));
  const QString countryTip = tr("Add countries to be loaded as 2 letter code according to ISO 3166-1.");
  const QString radiusTip = tr("Read in all objects inside home site radius.");

  welt2000Group = new QGroupBox(QStringLiteral("Welt2000: http://www.segelflug.de/vereine/welt2000"), this);
  welt2000Group->setObjectName(QStringLiteral("Welt2000Group"));
  welt2000CountryEdit = countryEntry(welt2000Group, "Welt2000Countries", countryTip);
  welt2000RadiusBox = radiusBox(welt2000Group, "Welt2000Radius", welt2000RadiusSuffix(), radiusTip);
  outlandingsBox = new QCheckBox(tr("Read Outlandings"), welt2000Group);
  outlandingsBox->setObjectName(QStringLiteral("Welt2000Outlandings"));
  outlandingsBox->setToolTip(tr("Activate checkbox, if outlandings should be read in."));
  auto *welt2000Download = downloadButton(welt2000Group, "Welt2000Download", tr("Press button to download the Welt2000 file."));
  connect(welt2000Download, &QPushButton::clicked, this, &ConfigPointsPage::slotDownloadWelt2000);
  welt2000UpdateBox = new QCheckBox(tr("Enable Welt2000 update after:"), welt2000Group);
  welt2000UpdateBox->setObjectName(QStringLiteral("Welt2000Updates"));
  welt2000UpdateBox->setChecked(false);
  // Connected before the stored state is set near the end of the constructor. A stored true is
  // then a change from unchecked and reaches the period box through the slot; a stored false
  // changes nothing, emits nothing and leaves the period box as it was built.
  connect(welt2000UpdateBox, &QCheckBox::stateChanged, this, &ConfigPointsPage::slotWelt2000UpdateStateChanged);
  welt2000PeriodBox = new UpdatePeriodBox(welt2000Group);
  welt2000PeriodBox->setObjectName(QStringLiteral("Welt2000Period"));
  connect(welt2000PeriodBox, &QSpinBox::valueChanged, this, &ConfigPointsPage::slotWelt2000UpdatePeriodChanged);

  auto *welt2000Form = new QFormLayout;
  welt2000Form->setSpacing(10);
  welt2000Form->addRow(tr("Country Filter") + ':', welt2000CountryEdit);
  welt2000Form->addRow(tr("Home Radius") + ':', welt2000RadiusBox);
  auto *welt2000UpdateRow = new QHBoxLayout;
  welt2000UpdateRow->setContentsMargins(0, 0, 0, 0);
  welt2000UpdateRow->addWidget(welt2000UpdateBox);
  welt2000UpdateRow->addWidget(welt2000PeriodBox);
  welt2000UpdateRow->addStretch(10);
  auto *welt2000Layout = new QVBoxLayout(welt2000Group);
  welt2000Layout->addLayout(welt2000Form);
  welt2000Layout->addWidget(outlandingsBox);
  welt2000Layout->addLayout(welt2000UpdateRow);
  welt2000Layout->addSpacing(10);
  welt2000Layout->addWidget(welt2000Download);

  openAipGroup = new QGroupBox(QStringLiteral("openAIP: http://www.openaip.net"), this);
  openAipGroup->setObjectName(QStringLiteral("OpenAipGroup"));
  openAipCountryEdit = countryEntry(openAipGroup, "OpenAipCountries", countryTip);
  auto *openAipDownload =
      downloadButton(openAipGroup, "OpenAipDownload", tr("Press button to download the entered countries."));
  connect(openAipDownload, &QPushButton::clicked, this, &ConfigPointsPage::slotDownloadOpenAipPointData);
  openAipUpdateBox = new QCheckBox(tr("Enable updates after:"), openAipGroup);
  openAipUpdateBox->setObjectName(QStringLiteral("OpenAipUpdates"));
  openAipUpdateBox->setChecked(false);
  // Relies on the same order as the Welt2000 check box: unchecked first, then connected, then set
  // from the settings.
  connect(openAipUpdateBox, &QCheckBox::stateChanged, this, &ConfigPointsPage::slotPointsOpenAipUpdateStateChanged);
  openAipPeriodBox = new UpdatePeriodBox(openAipGroup);
  openAipPeriodBox->setObjectName(QStringLiteral("OpenAipPeriod"));
  connect(openAipPeriodBox, &QSpinBox::valueChanged, this, &ConfigPointsPage::slotPointsOpenAipUpdatePeriodChanged);
  openAipRadiusBox = radiusBox(openAipGroup, "OpenAipRadius", QStringLiteral(" Km"), radiusTip);

  // The table learns the settings key and the file pattern here, but not the folder; that comes
  // with slotLoadOpenAipPointFilesIntoTable(), which the owner of the page has to call.
  table = new FileSelectionTable(QStringLiteral("/Points/FileList"), {QStringLiteral("*.aip")}, tr("Point Files in "),
                                 openAipGroup);
  table->setObjectName(QStringLiteral("PointFiles"));
  table->setToolTip(tr("Uncheck All to enable loading of single files.") + QStringLiteral("\n\n") +
                    tr("*_hot.aip containing Hotspot points") + QStringLiteral("\n\n") +
                    tr("*_nav.aip containing Navaid points") + QStringLiteral("\n\n") +
                    tr("*_wpt.aip containing Airfield points"));

  auto *radiusRow = new QHBoxLayout;
  radiusRow->setContentsMargins(0, 0, 0, 0);
  radiusRow->addWidget(openAipRadiusBox, 5, Qt::AlignLeft);
  auto *openAipGrid = new QGridLayout(openAipGroup);
  openAipGrid->addWidget(new QLabel(tr("Countries:"), openAipGroup), 0, 0);
  openAipGrid->addWidget(openAipCountryEdit, 0, 1, 1, 3);
  openAipGrid->addWidget(openAipDownload, 1, 0);
  openAipGrid->addWidget(openAipUpdateBox, 1, 1);
  openAipGrid->addWidget(openAipPeriodBox, 1, 2);
  openAipGrid->addWidget(new QLabel(tr("Home Radius:"), openAipGroup), 2, 0);
  openAipGrid->addLayout(radiusRow, 2, 1);
  // Row 3 stays empty as a gap between the download settings and the file list. The table's row 5
  // takes the spare height.
  openAipGrid->setRowMinimumHeight(3, 20);
  openAipGrid->addWidget(new QLabel(tr("Select files to be used"), openAipGroup), 4, 0, 1, 3);
  openAipGrid->addWidget(table, 5, 0, 1, 4);
  openAipGrid->setRowStretch(5, 5);
  openAipGrid->setColumnStretch(3, 5);

  sourceBox = new QComboBox(this);
  sourceBox->setObjectName(QStringLiteral("PointSource"));
  // The index of an entry serves as the number of the source: it is compared with OpenAipSource
  // and Welt2000Source and handed to PointSource::store(). The order of the two entries must
  // therefore match these constants.
  sourceBox->addItem(QStringLiteral("OpenAIP"));
  sourceBox->addItem(QStringLiteral("Welt2000"));
  connect(sourceBox, &QComboBox::currentIndexChanged, this, &ConfigPointsPage::slotPointSourceChanged);
  auto *sourceGrid = new QGridLayout;
  sourceGrid->addWidget(new QLabel(tr("Point data source:"), this), 0, 0);
  sourceGrid->addWidget(sourceBox, 0, 1);
  sourceGrid->setColumnStretch(2, 10);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(sourceGrid);
  layout->addSpacing(10);
  layout->addWidget(welt2000Group);
  // The large factor gives nearly all spare height to the openAIP group with its table. While that
  // group is hidden, the stretch below takes the space and keeps the Welt2000 group at the top.
  layout->addWidget(openAipGroup, 100);
  layout->addStretch(1);

  openingSource = PointSource::stored();
  sourceBox->setCurrentIndex(openingSource);
  // Called directly because setCurrentIndex() emits nothing when the index stays the same. The
  // first addItem() has already made index 0 current, so with a stored source of 0 neither group
  // would be hidden without this call.
  slotPointSourceChanged(openingSource);

  // The opening values stay as read here for the life of the page; neither save() nor the
  // downloads update them. Without stored values the radius is 0, shown as "Off", and updates are
  // enabled with a period of 30.
  openingWelt2000Radius = globalSettings->value(QStringLiteral("/Welt2000/HomeRadius"), 0).toInt();
  openingWelt2000Countries = globalSettings->value(QStringLiteral("/Welt2000/CountryFilter"), QString()).toString();
  openingOutlandings = globalSettings->value(QStringLiteral("/Welt2000/LoadOutlandings"), true).toBool();
  openingWelt2000Updates = globalSettings->value(QStringLiteral("/Welt2000/EnableUpdates"), true).toBool();
  openingWelt2000Period = globalSettings->value(QStringLiteral("/Welt2000/UpdatePeriod"), 30).toInt();
  welt2000RadiusBox->setValue(openingWelt2000Radius);
  welt2000CountryEdit->setText(openingWelt2000Countries);
  outlandingsBox->setChecked(openingOutlandings);
  welt2000UpdateBox->setChecked(openingWelt2000Updates);
  welt2000PeriodBox->setValue(openingWelt2000Period);

  openingOpenAipRadius = globalSettings->value(QStringLiteral("/Points/HomeRadius"), 0).toInt();
  openingOpenAipCountries = globalSettings->value(QStringLiteral("/Points/Countries"), QString()).toString();
  openingOpenAipUpdates = globalSettings->value(QStringLiteral("/Points/EnableUpdates"), true).toBool();
  openingOpenAipPeriod = globalSettings->value(QStringLiteral("/Points/UpdatePeriod"), 30).toInt();
  openAipRadiusBox->setValue(openingOpenAipRadius);
  openAipCountryEdit->setText(openingOpenAipCountries);
  openAipUpdateBox->setChecked(openingOpenAipUpdates);
  openAipPeriodBox->setValue(openingOpenAipPeriod);
}

ConfigPointsPage::~ConfigPointsPage() = default;

// Trimmed, but in the case the user typed. The callers that store it change the case: lower for
// openAIP, upper for Welt2000.
QString ConfigPointsPage::openAipCountries() const
{
  return openAipCountryEdit->text().trimmed();
}

QString ConfigPointsPage::welt2000Countries() const
{
  return welt2000CountryEdit->text().trimmed();
}

// The combo box has no current entry, index -1, if the stored number lies outside its list. The
// opening source then stands in, so that save() writes the same number back instead of -1.
int ConfigPointsPage::chosenSource() const
{
  return sourceBox->currentIndex() < 0 ? openingSource : sourceBox->currentIndex();
}

// Shows exactly one group. An index other than OpenAipSource, -1 included, brings up the Welt2000
// group.
void ConfigPointsPage::slotPointSourceChanged(int index)
{
  openAipGroup->setVisible(index == OpenAipSource);
  welt2000Group->setVisible(index != OpenAipSource);
}

// Passes on the check state as Qt reports it, an int holding a Qt::CheckState; the period box
// decides what follows from it.
void ConfigPointsPage::slotWelt2000UpdateStateChanged(int state)
{
  welt2000PeriodBox->slotUpdateStateChanged(state);
}

void ConfigPointsPage::slotPointsOpenAipUpdateStateChanged(int state)
{
  openAipPeriodBox->slotUpdateStateChanged(state);
}

// The value returns to the box that emitted it, so the reaction to a new period lies in
// UpdatePeriodBox and is shared by both sources.
void ConfigPointsPage::slotWelt2000UpdatePeriodChanged(int value)
{
  welt2000PeriodBox->slotPeriodChanged(value);
}

void ConfigPointsPage::slotPointsOpenAipUpdatePeriodChanged(int value)
{
  openAipPeriodBox->slotPeriodChanged(value);
}

// The map root is asked for at each call, so calling this again after the root has changed loads
// the table from the new folder.
void ConfigPointsPage::slotLoadOpenAipPointFilesIntoTable()
{
  table->load(MapContents::getMapRootDirectory() + QStringLiteral("/points"));
}

void ConfigPointsPage::slotTogglePointSourceCheckBox(int row, int column)
{
  table->toggle(row, column);
}

// A refused entry leaves the setting untouched and starts no download. The signal does not carry
// the countries, so they are stored before it is emitted: " DE,fr " is written as "de,fr". What is
// written here remains even if save() is never called.
void ConfigPointsPage::slotDownloadOpenAipPointData()
{
  const QString countries = openAipCountries();
  if (!CountryEntry::check(window(), CountryEntry::OpenAip, countries))
    return;
  globalSettings->setValue(QStringLiteral("/Points/Countries"), countries.toLower());
  emit downloadOpenAipPointFiles(false);
}

// Works like the openAIP download, but stores the countries in upper case and also the radius and
// the outlandings choice. The update switch and its period are left for save().
void ConfigPointsPage::slotDownloadWelt2000()
{
  const QString countries = welt2000Countries();
  if (!CountryEntry::check(window(), CountryEntry::Welt2000, countries))
    return;
  globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), countries.toUpper());
  globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), welt2000RadiusBox->value());
  globalSettings->setValue(QStringLiteral("/Welt2000/LoadOutlandings"), outlandingsBox->isChecked());
  emit downloadWelt2000(false);
}

// Writes the values of both sources, including those of the hidden group, so that switching the
// source loses nothing. The countries are not checked here as they are before a download, and the
// file table is left to savePointFileList().
void ConfigPointsPage::save()
{
  PointSource::store(chosenSource());
  globalSettings->setValue(QStringLiteral("/Points/Countries"), openAipCountries().toLower());
  globalSettings->setValue(QStringLiteral("/Points/HomeRadius"), openAipRadiusBox->value());
  globalSettings->setValue(QStringLiteral("/Points/EnableUpdates"), openAipUpdateBox->isChecked());
  globalSettings->setValue(QStringLiteral("/Points/UpdatePeriod"), openAipPeriodBox->value());
  globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), welt2000Countries().toUpper());
  globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), welt2000RadiusBox->value());
  globalSettings->setValue(QStringLiteral("/Welt2000/LoadOutlandings"), outlandingsBox->isChecked());
  globalSettings->setValue(QStringLiteral("/Welt2000/EnableUpdates"), welt2000UpdateBox->isChecked());
  globalSettings->setValue(QStringLiteral("/Welt2000/UpdatePeriod"), welt2000PeriodBox->value());
}

// True needs two things: the table reports success from store(), and openAIP is the stored source.
// The second test looks at the setting and not at the combo box, so save() has to run first for a
// newly chosen source to count.
bool ConfigPointsPage::savePointFileList()
{
  if (!table->store())
    return false;
  return PointSource::stored() == PointSource::OpenAip;
}

// Looks at the values of the chosen source alone and names at most one action, with a reload
// taking precedence over an update check. Since it compares with the opening values and not with
// the settings, it gives the same answer before and after save(). A change of the source by itself
// is not reported here.
ConfigPointsPage::Action ConfigPointsPage::action() const
{
  switch (chosenSource()) {
  case OpenAipSource:
    // The text is compared as typed, before the trimming and the change of case that save()
    // applies.
    if (openAipRadiusBox->value() != openingOpenAipRadius || openAipCountryEdit->text() != openingOpenAipCountries)
      return Reload;
    // An update check is due if updates are on now and either were off at the start or have
    // another period. Going from on with 30 to on with 14 asks for a check; switching updates off
    // gives NoAction, whatever the period.
    if (openAipUpdateBox->isChecked() &&
        (openAipUpdateBox->isChecked() != openingOpenAipUpdates || openAipPeriodBox->value() != openingOpenAipPeriod))
      return CheckOpenAipUpdate;
    return NoAction;
  case Welt2000Source:
    // The outlandings choice counts as a reason to reload as well, because it decides which points
    // are read in.
    if (welt2000RadiusBox->value() != openingWelt2000Radius ||
        welt2000CountryEdit->text() != openingWelt2000Countries || outlandingsBox->isChecked() != openingOutlandings)
      return Reload;
    if (welt2000UpdateBox->isChecked() && (welt2000UpdateBox->isChecked() != openingWelt2000Updates ||
                                           welt2000PeriodBox->value() != openingWelt2000Period))
      return CheckWelt2000Update;
    return NoAction;
  // Reached if the combo box has no current entry and the opening source is neither of the two
  // known ones.
  default:
    return NoAction;
  }
}
