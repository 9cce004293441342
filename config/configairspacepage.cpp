/*
 * Edits the openAIP download settings and holds the table of airspace files. The constructor reads
 * the stored values into the widgets and remembers the update state and period, which
 * updateCheckDue later compares with the widgets. The Download button stores the countries at once
 * and then emits a signal, while save() writes the countries and both update keys. The file table
 * is separate: slotLoadAirspaceFilesIntoTable fills it and saveAirspaceFileList stores its
 * selection.
 */
#include "config/configairspacepage.h"

#include "base/globalsettings.h"
#include "config/countryentry.h"
#include "config/fileselectiontable.h"
#include "config/updateperiodbox.h"
#include "mapdata/mapcontents.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ConfigAirspacePage::ConfigAirspacePage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("AirspacePage"));

  auto *group = new QGroupBox(tr("openAIP Airspaces: %1").arg(QStringLiteral("http://www.openaip.net")), this);
  countryEdit = new QLineEdit(group);
  countryEdit->setObjectName(QStringLiteral("AirspaceCountries"));
  countryEdit->setMinimumWidth(150);
  countryEdit->setValidator(CountryEntry::newValidator(countryEdit));
  countryEdit->setToolTip(tr("Add countries to be downloaded as 2 letter code according to ISO 3166-1."));
  const QString stored = globalSettings->value(QStringLiteral("/Airspace/Countries"), QString()).toString();
  if (!stored.isEmpty())
    countryEdit->setText(stored);

  updateBox = new QCheckBox(tr("Enable updates after:"), group);
  updateBox->setObjectName(QStringLiteral("AirspaceUpdates"));
  updateBox->setChecked(false);
  connect(updateBox, &QCheckBox::stateChanged, this, &ConfigAirspacePage::slotAsOpenAipUpdateStateChanged);
  periodBox = new UpdatePeriodBox(group);
  periodBox->setObjectName(QStringLiteral("AirspacePeriod"));
  connect(periodBox, &QSpinBox::valueChanged, this, &ConfigAirspacePage::slotAsOpenAipUpdatePeriodChanged);

  auto *download = new QPushButton(tr("Download"), group);
  download->setObjectName(QStringLiteral("AirspaceDownload"));
  download->setToolTip(tr("Press button to download the desired openAIP airspace files."));
  download->setMaximumWidth(download->sizeHint().width() + 10);
  download->setMinimumHeight(download->sizeHint().height() + 2);
  connect(download, &QPushButton::clicked, this, &ConfigAirspacePage::slotDownloadOpenAipAs);

  auto *periodRow = new QHBoxLayout;
  periodRow->setContentsMargins(0, 0, 0, 0);
  periodRow->addWidget(periodBox, 5, Qt::AlignLeft);
  auto *grid = new QGridLayout(group);
  grid->addWidget(new QLabel(tr("Countries") + ':', group), 0, 0);
  grid->addWidget(countryEdit, 0, 1, 1, 2);
  grid->addWidget(download, 1, 0);
  grid->addWidget(updateBox, 1, 1);
  grid->addLayout(periodRow, 1, 2);

  table = new FileSelectionTable(QStringLiteral("/Airspace/FileList"),
                                 {QStringLiteral("*.txt"), QStringLiteral("*.TXT"), QStringLiteral("*.aip"),
                                  QStringLiteral("*.AIP")},
                                 tr("Airspace Files in "), this);
  table->setObjectName(QStringLiteral("AirspaceFiles"));
  table->setToolTip(tr("Uncheck All to enable loading of single files.") + QStringLiteral("\n\n") +
                    tr("*.txt containing OpenAir data") + QStringLiteral("\n\n") +
                    tr("*.aip containing openAIP data"));

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addSpacing(20);
  layout->addWidget(new QLabel(tr("Select airspace files to be used"), this));
  // The stretch factor gives the table the spare height of the page.
  layout->addWidget(table, 10);

  // Without stored keys, updates count as enabled with a period of 30. Both values stay as read
  // here, also after save(), so updateCheckDue compares with the state in which the page was
  // built.
  openingUpdates = globalSettings->value(QStringLiteral("/Airspace/EnableUpdates"), true).toBool();
  openingPeriod = globalSettings->value(QStringLiteral("/Airspace/UpdatePeriod"), 30).toInt();
  // Set after the signals are connected, so that a change also reaches periodBox through the
  // slots. The box was unchecked until now: a stored true emits stateChanged, a stored false
  // changes nothing and emits nothing.
  updateBox->setChecked(openingUpdates);
  periodBox->setValue(openingPeriod);
}

ConfigAirspacePage::~ConfigAirspacePage() = default;

QString ConfigAirspacePage::countries() const
{
  return countryEdit->text().trimmed();
}

void ConfigAirspacePage::slotAsOpenAipUpdateStateChanged(int state)
{
  periodBox->slotUpdateStateChanged(state);
}

void ConfigAirspacePage::slotAsOpenAipUpdatePeriodChanged(int value)
{
  periodBox->slotPeriodChanged(value);
}

void ConfigAirspacePage::slotLoadAirspaceFilesIntoTable()
{
  table->load(MapContents::getMapRootDirectory() + QStringLiteral("/airspaces"));
}

void ConfigAirspacePage::slotToggleAsCheckBox(int row, int column)
{
  table->toggle(row, column);
}

void ConfigAirspacePage::slotDownloadOpenAipAs()
{
  // When the check fails, nothing is stored and no download is requested. The countries are stored
  // before the signal goes out, so a directly connected receiver that reads the key finds the new
  // entry.
  const QString entered = countries();
  if (!CountryEntry::check(window(), CountryEntry::OpenAip, entered))
    return;
  globalSettings->setValue(QStringLiteral("/Airspace/Countries"), entered.toLower());
  emit downloadOpenAipAirspaces(false);
}

void ConfigAirspacePage::save()
{
  // Same trimmed lower-case form as slotDownloadOpenAipAs stores: " DE " is written as "de".
  globalSettings->setValue(QStringLiteral("/Airspace/Countries"), countries().toLower());
  globalSettings->setValue(QStringLiteral("/Airspace/EnableUpdates"), updateBox->isChecked());
  globalSettings->setValue(QStringLiteral("/Airspace/UpdatePeriod"), periodBox->value());
}

bool ConfigAirspacePage::saveAirspaceFileList()
{
  return table->store();
}

bool ConfigAirspacePage::updateCheckDue() const
{
  // Opened with updates on and a period of 30, a change to 14 gives true. Switching the updates
  // off gives false, because the second condition already fails, and a change of the countries
  // alone gives false too.
  return !countries().isEmpty() && updateBox->isChecked() &&
         (updateBox->isChecked() != openingUpdates || periodBox->value() != openingPeriod);
}
