// The Configuration page of RecorderDialog and the read and write of the
// recorder's identity texts and settings.

#include "recorder/recorderdialog.h"

#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderbusyguard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// These values index unitGroups, which has six entries, so the order here must match the one noted
// at that member and a new group needs a larger array.
enum UnitGroup { AltitudeGroup = 0, VarioGroup, SpeedGroup, QnhGroup, TemperatureGroup, DistanceGroup };

} // namespace

// Builds the widgets once and registers them in configSpins, sinkTone and unitGroups.
// showConfigValues, selectedUnitFlags and readConfigWidgets go through these members without null
// checks, so the page must exist before any of them runs.
void RecorderDialog::createConfigurationPage()
{
  configPage = addPage(tr("Configuration"), "Configuration", "std_configure_48.png", "ConfigurationPage");

  // The range matters beyond typing: QSpinBox clamps what setValue gets. A recorder value of 300
  // in a box with maximum 255 shows as 255, which is why showConfigValues records the displayed
  // number separately.
  auto spin = [this](const QString &name, int maximum, const QString &suffix, int step = 1) {
    auto *box = new QSpinBox(configPage);
    box->setObjectName(name);
    box->setRange(0, maximum);
    box->setSingleStep(step);
    box->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    box->setValue(0);
    box->setSuffix(suffix);
    return box;
  };
  QSpinBox *lD = spin("bestGlideRatio", 255, QString());
  QSpinBox *lDSpeed = spin("bestGlideSpeed", 255, tr(" Km/h"));
  QSpinBox *twoMs = spin("speedAtTwoMsSink", 255, tr(" Km/h"));
  QSpinBox *weight = spin("dryWeightKg", 1000, tr(" Kg"));
  QSpinBox *water = spin("maxBallastLitres", 500, tr(" l"));
  QSpinBox *approach = spin("approachRadiusM", 65535, tr(" m"), 10);
  QSpinBox *arrival = spin("arrivalRadiusM", 65535, tr(" m"), 10);
  QSpinBox *slowLog = spin("slowLogIntervalS", 600, tr(" s"));
  QSpinBox *fastLog = spin("fastLogIntervalS", 600, tr(" s"));
  QSpinBox *minTime = spin("minFlightTimeMin", 600, tr(" min"));
  QSpinBox *minSpeed = spin("minLoggingSpeedKmh", 100, tr(" Km/h"));
  QSpinBox *deadBand = spin("audioDeadBandKmh", 90, tr(" Km/h"));
  QSpinBox *goal = spin("goalAltitudeM", 6553, tr(" m"));
  // Ties each spin box to its field in RecorderConfigData. Showing and reading back both loop over
  // this list, so a new number setting needs an entry here and a layout row, but no code in those
  // two methods.
  configSpins = {{&RecorderConfigData::bestGlideRatio, lD},       {&RecorderConfigData::bestGlideSpeed, lDSpeed},
                 {&RecorderConfigData::speedAtTwoMsSink, twoMs},  {&RecorderConfigData::dryWeightKg, weight},
                 {&RecorderConfigData::maxBallastLitres, water},  {&RecorderConfigData::approachRadiusM, approach},
                 {&RecorderConfigData::arrivalRadiusM, arrival},  {&RecorderConfigData::slowLogIntervalS, slowLog},
                 {&RecorderConfigData::fastLogIntervalS, fastLog}, {&RecorderConfigData::minFlightTimeMin, minTime},
                 {&RecorderConfigData::minLoggingSpeedKmh, minSpeed},
                 {&RecorderConfigData::audioDeadBandKmh, deadBand}, {&RecorderConfigData::goalAltitudeM, goal}};
  sinkTone = new QCheckBox(tr("Sink tone"), configPage);
  sinkTone->setObjectName("sinkTone");
  sinkTone->setChecked(true);

  auto *glider = new QGroupBox(tr("Glider Settings"), configPage);
  auto *gliderGrid = new QGridLayout(glider);
  gliderGrid->setSpacing(10);
  auto *gliderLeft = new QFormLayout;
  gliderLeft->addRow(tr("Best L/D:"), lD);
  gliderLeft->addRow(tr("Best L/D speed:"), lDSpeed);
  gliderLeft->addRow(tr("2 m/s sink speed:"), twoMs);
  auto *gliderRight = new QFormLayout;
  gliderRight->addRow(tr("Dry weight:"), weight);
  gliderRight->addRow(tr("Max. water ballast:"), water);
  gliderGrid->addLayout(gliderLeft, 0, 0);
  gliderGrid->addLayout(gliderRight, 0, 1);
  gliderGrid->setColumnStretch(2, 10);

  auto *vario = new QGroupBox(tr("Variometer Settings"), configPage);
  auto *varioLayout = new QVBoxLayout(vario);
  varioLayout->setSpacing(10);
  auto *unitRow = new QHBoxLayout;
  unitRow->setSpacing(10);
  const QString degree = QString(QChar(0x00B0));
  struct UnitButton
  {
    QString text;
    int id;
  };
  // Makes one exclusive group of radio buttons. The id of a button is the bit it contributes to
  // unitFlags, with 0 for the unit that sets no bit. No bit may be used by two groups, because
  // selectedUnitFlags joins the ids with OR. No button is checked here, so a group has no choice
  // until showConfigValues or the user makes one.
  auto unitGroup = [&](int group, const QString &title, const QList<UnitButton> &buttons) {
    auto *groupBox = new QGroupBox(title, vario);
    auto *column = new QVBoxLayout(groupBox);
    column->setSpacing(5);
    unitGroups[group] = new QButtonGroup(groupBox);
    unitGroups[group]->setExclusive(true);
    for (const UnitButton &button : buttons) {
      auto *radio = new QRadioButton(button.text, groupBox);
      column->addWidget(radio);
      unitGroups[group]->addButton(radio, button.id);
    }
    unitRow->addWidget(groupBox);
  };
  // Distance and speed offer three units and so take two bits each, of which a choice sets at most
  // one. The other four groups need a single bit.
  unitGroup(DistanceGroup, tr("Distance"), {{tr("km"), 0}, {tr("nm"), 16}, {tr("sm"), 32}});
  unitGroup(SpeedGroup, tr("Speed"), {{tr("km/h"), 0}, {tr("kts"), 64}, {tr("mph"), 128}});
  unitGroup(AltitudeGroup, tr("Altitude"), {{tr("m"), 0}, {tr("ft"), 2}});
  unitGroup(QnhGroup, tr("QNH"), {{tr("mbar"), 0}, {tr("inHg"), 8}});
  unitGroup(VarioGroup, tr("Vario"), {{tr("m/s"), 0}, {tr("kts"), 1}});
  unitGroup(TemperatureGroup, tr("Temp."), {{degree + tr("C"), 0}, {degree + tr("F"), 4}});
  unitRow->addStretch(2);
  varioLayout->addLayout(unitRow);
  varioLayout->addSpacing(10);

  auto *outer = new QGridLayout;
  auto *inner = new QGridLayout;
  auto *innerLeft = new QFormLayout;
  innerLeft->addRow(tr("Approach radius:"), approach);
  innerLeft->addRow(tr("Arrival radius:"), arrival);
  innerLeft->addRow(tr("Goal altitude:"), goal);
  innerLeft->addRow(tr("Min. flight time:"), minTime);
  auto *innerRight = new QFormLayout;
  innerRight->addRow(tr("Slow log interval:"), slowLog);
  innerRight->addRow(tr("Fast log interval:"), fastLog);
  innerRight->addRow(tr("Min. logging speed:"), minSpeed);
  innerRight->addRow(tr("Audio dead-band:"), deadBand);
  inner->addLayout(innerLeft, 0, 0);
  inner->setColumnMinimumWidth(1, 30);
  inner->addLayout(innerRight, 0, 2);
  outer->addLayout(inner, 0, 0);
  outer->setColumnMinimumWidth(1, 30);
  outer->addWidget(sinkTone, 0, 2, Qt::AlignBottom);
  varioLayout->addLayout(outer);

  cmdUploadConfig = new QPushButton(tr("Write configuration to recorder"), configPage);
  cmdUploadConfig->setObjectName("cmdUploadConfig");
  // Starts disabled; slotReadDatabase enables it once the driver has delivered a configuration.
  cmdUploadConfig->setEnabled(false);
  connect(cmdUploadConfig, &QPushButton::clicked, this, &RecorderDialog::slotWriteConfig);
  auto *buttonRow = new QHBoxLayout;
  buttonRow->setSpacing(0);
  buttonRow->addWidget(cmdUploadConfig);
  buttonRow->addStretch(10);

  auto *layout = new QVBoxLayout(configPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(glider);
  layout->addWidget(vario);
  layout->addLayout(buttonRow);
}

// Copies configData into the widgets, then reads the widgets back into configShown. The second
// step must come last, since it records what clamping and the radio buttons made of the values.
void RecorderDialog::showConfigValues()
{
  for (const ConfigSpin &entry : configSpins)
    entry.spin->setValue(configData.*entry.field);
  sinkTone->setChecked(configData.sinkToneOn);
  const int flags = configData.unitFlags;
  // An id without a button is ignored and leaves the group as it was. Checking a button unchecks
  // the others, as the groups are exclusive.
  auto select = [this](int group, int id) {
    if (QAbstractButton *button = unitGroups[group]->button(id))
      button->setChecked(true);
  };
  // The masked value is either 0 or the bit itself and serves directly as the button id, so these
  // constants must equal the ids given in createConfigurationPage.
  select(VarioGroup, flags & RecorderConfigData::VarioKnots);
  select(AltitudeGroup, flags & RecorderConfigData::AltitudeFeet);
  select(TemperatureGroup, flags & RecorderConfigData::TemperatureFahrenheit);
  select(QnhGroup, flags & RecorderConfigData::QnhInchHg);
  // Should both distance bits be set, 16 wins, because only one button can be checked: flags of 48
  // select nm. configShown then holds 16 while configData keeps 48. Speed works the same way with
  // 64 before 128.
  select(DistanceGroup, (flags & 16) ? 16 : (flags & 32) ? 32 : 0);
  select(SpeedGroup, (flags & 64) ? 64 : (flags & 128) ? 128 : 0);

  // What the widgets show, to tell the user's changes from values clamped
  // or merged for display.
  configShown = configData;
  // For a received 300 in a box that ends at 255, configData keeps 300 and configShown gets 255.
  for (const ConfigSpin &entry : configSpins)
    configShown.*entry.field = entry.spin->value();
  configShown.sinkToneOn = sinkTone->isChecked();
  configShown.unitFlags = selectedUnitFlags();
}

// Joins the checked ids of all groups into one byte. With ft (2), kts for speed (64) and the zero
// units elsewhere the result is 66. The largest possible sum is 175, so the cast loses nothing.
std::uint8_t RecorderDialog::selectedUnitFlags() const
{
  int flags = 0;
  for (int group : {AltitudeGroup, VarioGroup, SpeedGroup, QnhGroup, TemperatureGroup, DistanceGroup}) {
    const int id = unitGroups[group]->checkedId();
    // checkedId is -1 while no button of the group is checked; joining that with OR would set
    // every bit.
    if (id > 0)
      flags |= id;
  }
  return std::uint8_t(flags);
}

// Fills configData from the widgets; a widget the user left as the last read
// showed it keeps the recorder's own value.
void RecorderDialog::readConfigWidgets()
{
  const RecorderConfigData read = configData;
  // Without a configuration read there is nothing to compare with, and all widget values are
  // taken. slotWriteConfig lets this happen only for a driver that does not read configurations.
  const bool compare = configRead;
  for (const ConfigSpin &entry : configSpins) {
    // The comparison is with the displayed value, not with configData. After a read of 300 shown
    // as 255, an untouched box still gives 255, equals configShown, and 300 is kept; setting the
    // box to 200 stores 200.
    const int value = entry.spin->value();
    if (!compare || value != configShown.*entry.field)
      configData.*entry.field = value;
    else
      configData.*entry.field = read.*entry.field;
  }
  configData.sinkToneOn = sinkTone->isChecked();
  const std::uint8_t flags = selectedUnitFlags();
  // The unit byte is compared as a whole, so a change in one group replaces all bits with those of
  // the checked buttons.
  configData.unitFlags = (compare && flags == configShown.unitFlags) ? read.unitFlags : flags;
}

// Reads the identity first and the configuration second. The flags set here, basicDataRead and
// configRead, are what slotWriteConfig checks before it lets anything be written.
void RecorderDialog::slotReadDatabase()
{
  if (!driver || busy)
    return;
  RecorderBusyGuard guard(*this, tr("Reading recorder data"));
  const RecorderCapabilities caps = driver->capabilities;
  // The driver fills a local object, so a failed read leaves basicData and the page with their
  // earlier contents. Only a result of 1 counts as success.
  RecorderBasicData received;
  if (driver->getBasicData(received) != 1) {
    // The cursor is given back before the message box opens and waits for the user.
    guard.restoreCursor();
    failure(tr("Recorder Connection"),
            tr("Sorry, could not connect to recorder.\nPlease check connections and settings."),
            QMessageBox::Warning);
    return;
  }
  basicData = received;
  basicDataRead = true;
  // Only fields the driver claims to support are shown; the other widgets keep their text.
  if (caps.showSerialNumber)
    serialNo->setText(basicData.serialNumber);
  if (caps.showDeviceId)
    devId->setText(basicData.deviceId);
  if (caps.showSoftwareVersion)
    swVersion->setText(basicData.softwareVersion);
  if (caps.showRecorderType)
    recType->setText(basicData.recorderType);
  // Trimming affects only the widget. basicData keeps the text as received until slotWriteConfig
  // replaces it with the widget's text.
  if (caps.showPilotName)
    pilotName->setText(basicData.pilotName.trimmed());
  if (caps.showCopilotName)
    copilotName->setText(basicData.copilotName.trimmed());
  if (caps.showGliderType)
    gliderType->setText(basicData.gliderType.trimmed());
  if (caps.showGliderId)
    gliderId->setText(basicData.gliderId.trimmed());
  if (caps.showCompetitionId)
    compId->setText(basicData.competitionId.trimmed());

  if (caps.readsConfiguration()) {
    RecorderConfigData values;
    if (driver->getConfigData(values) == 1) {
      // configData must be set before showConfigValues, which reads it and fills configShown. Only
      // then may configRead announce that configShown can be compared with.
      configData = values;
      showConfigValues();
      configRead = true;
      cmdUploadConfig->setEnabled(true);
    }
  }
  if (caps.canEditIdentity()) {
    cmdUploadBasicConfig->setEnabled(true);
    for (QLineEdit *edit : {pilotName, copilotName, gliderType, gliderId})
      edit->setEnabled(true);
  }
}

// Collects the widgets into basicData and configData and passes both to the driver in one call.
// The two members are changed before the call, so they hold the new values even if the driver
// reports failure.
void RecorderDialog::slotWriteConfig()
{
  if (!driver || busy)
    return;
  // The driver writes identity and configuration together: before a read
  // it would overwrite the recorder's settings with empty values.
  if (!basicDataRead || (driver->capabilities.readsConfiguration() && !configRead)) {
    box(QMessageBox::Warning, tr("Recorder Connection"),
        tr("Please read the data of the recorder first: writing now would overwrite its settings."));
    return;
  }
  // Only the five editable texts are replaced; serial number, device id and the other fields of
  // basicData go back to the driver as they were read.
  basicData.pilotName = pilotName->text();
  basicData.copilotName = copilotName->text();
  basicData.gliderType = gliderType->text();
  basicData.gliderId = gliderId->text();
  basicData.competitionId = compId->text();
  readConfigWidgets();

  RecorderBusyGuard guard(*this, tr("Writing recorder data"));
  // A result other than 1 is reported as failure; success brings no message.
  if (driver->writeConfigData(basicData, configData) != 1) {
    guard.restoreCursor();
    failure(tr("Recorder Connection"),
            tr("Sorry, could not write configuration to recorder.\nPlease check connections and settings."),
            QMessageBox::Warning);
  }
}
