/*
 * Builds the modal window for working with a flight recorder and keeps its pages in step with the
 * attached driver. The pages share one grid cell, and a tree switches between them. attachDriver()
 * takes ownership of a driver, shows the connection fields its transfer mode needs, applies its
 * capabilities and enables the pages they allow. The busy flag, which RecorderBusyGuard sets
 * around a driver call, blocks attaching, connecting and closing. Settings are read while the
 * window is built and stored in the destructor, which then closes the recorder.
 */
#include "recorder/recorderdialog.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "mapdata/mapcontents.h"
#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderbusyguard.h"
#include "recorder/recorderflightentry.h"
#include "widgets/rowdelegate.h"
#include "widgets/tevratreewidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

// Row n carries mask bit n, and the speeds rise with the row. applyCapabilities() walks the rows
// from 13 down to 0, so a change in their number must be made there too.
const RecorderDialog::SpeedRow RecorderDialog::speedTable[14] = {
  {1 << 0, 1200, 0},     {1 << 1, 2400, 1},     {1 << 2, 4800, 2},      {1 << 3, 9600, 3},
  {1 << 4, 14400, 4},    {1 << 5, 19200, 5},    {1 << 6, 28800, 6},     {1 << 7, 38400, 7},
  {1 << 8, 57600, 8},    {1 << 9, 76800, 9},    {1 << 10, 115200, 10},  {1 << 11, 230400, 11},
  {1 << 12, 460800, 12}, {1 << 13, 921600, 13},
};

// Builds everything in dependency order: first the tree and the grid that addPage() uses, then the
// pages, then the first page shown and the enabled states.
RecorderDialog::RecorderDialog(QWidget *parent)
  : QDialog(parent)
{
  setObjectName("RecorderDialog");
  setWindowTitle(tr("Tevra Flight Recorder"));
  // Closing the dialog deletes it, so it has to be created with new, and pointers to it are dead
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  setSizeGripEnabled(true);

  // Own copies of the map's waypoints, in the catalogue's order: the map
  // contents replaces its list when another catalogue becomes current.
  if (MapContents *contents = MapContents::instance()) {
    for (const Waypoint *waypoint : contents->mapWaypointList)
      if (waypoint != nullptr)
        waypointList.push_back(std::make_unique<Waypoint>(*waypoint));
    // Unlike the waypoints above, the tasks are appended as pointers and not copied. The cast
    // gives null for a null entry and for an element that is no FlightTask, so both are left out.
    for (BaseFlightElement *element : contents->getFlightList())
      if (auto *task = dynamic_cast<FlightTask *>(element))
        taskList.append(task);
  }

  grid = new QGridLayout(this);
  pageTree = new QTreeWidget(this);
  pageTree->setObjectName("pageTree");
  pageTree->setColumnCount(1);
  pageTree->setHeaderLabel(tr("Menu"));
  pageTree->headerItem()->setTextAlignment(0, Qt::AlignCenter);
  pageTree->setRootIsDecorated(false);
  pageTree->setItemsExpandable(false);
  pageTree->setSortingEnabled(true);
  pageTree->setSelectionMode(QAbstractItemView::SingleSelection);
  pageTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  pageTree->setFocusPolicy(Qt::StrongFocus);
  pageTree->setItemDelegate(new RowDelegate(pageTree, 10));
  connect(pageTree, &QTreeWidget::itemClicked, this, &RecorderDialog::slotPageClicked);
  grid->addWidget(pageTree, 0, 0);

  auto *bottom = new QGridLayout;
  bottom->setSpacing(0);
  statusLabel = new QLabel(this);
  statusLabel->setMargin(5);
  closeButton = new QPushButton(tr("&Close"), this);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  bottom->addWidget(statusLabel, 0, 0);
  bottom->setColumnStretch(0, 10);
  bottom->addWidget(closeButton, 0, 1, Qt::AlignRight);
  // The status line and the Close button span both columns, below the tree in column 0 and the
  // pages in column 1.
  grid->addLayout(bottom, 1, 0, 1, 2);

  // All pages must be built before slotEnablePages() runs below, because it uses their widgets
  // without null tests.
  createConfigurationPage();
  createDeclarationPage();
  createFlightPage();
  createWaypointPage();
  createTaskPage();
  createRecorderPage();

  // The menu is ordered by the translated titles, so the order of the create calls above does not
  // decide it.
  pageTree->sortByColumn(0, Qt::AscendingOrder);
  pageTree->resizeColumnToContents(0);
  pageTree->setFixedWidth(170);

  // slotPageClicked() hides activePage without testing it for null, so it has to be set before the
  // first click can arrive.
  activePage = recorderPage;
  recorderPage->show();

  slotEnablePages();
  // Without a stored geometry the byte array is empty, and restoreGeometry() then changes nothing.
  restoreGeometry(globalSettings->value("/RecorderDialog/Geometry").toByteArray());
}

// The child widgets are still alive here, since the QWidget base class destroys them only after
// this body has run. That is why their values can be stored and slotCloseRecorder() can still use
// the status label.
RecorderDialog::~RecorderDialog()
{
  globalSettings->setValue("/RecorderDialog/Name", selectType->currentText());
  globalSettings->setValue("/RecorderDialog/Port", selectPort->currentIndex());
  globalSettings->setValue("/RecorderDialog/Baud", selectSpeed->currentIndex());
  globalSettings->setValue("/RecorderDialog/URL", selectUrl->text());
  globalSettings->setValue("/RecorderDialog/Geometry", saveGeometry());
  slotCloseRecorder();
}

// Takes over newDriver, whose capabilities must already be filled in because they are read at
// once. While busy, the call changes nothing and the passed driver is destroyed on return. A null
// newDriver closes the old driver and leaves the pages disabled.
void RecorderDialog::attachDriver(std::unique_ptr<FlightRecorderPluginBase> newDriver)
{
  if (busy)
    return;
  // The old driver has to close its connection before the assignment below would delete it.
  if (driver)
    slotCloseRecorder();
  driver = std::move(newDriver);
  if (driver)
    setupConnectionWidgets(driver->getTransferMode());
  applyCapabilities();
  slotEnablePages();
}

QString RecorderDialog::getLoggerPath()
{
  return ApplicationFolders::installRoot() + "/logger";
}

QString RecorderDialog::getLibraryPath()
{
  return ApplicationFolders::installRoot() + "/lib";
}

// Turns free text into a part of a file name. " ../a b " is trimmed, becomes ".._a_b" and ends as
// "_a_b" once the leading dots are gone. Text that is empty or holds only dots and outer spaces
// gives an empty string, which callers must be ready for.
QString RecorderDialog::safeFileNameComponent(const QString &text)
{
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
  QString name = text.trimmed();
  name.replace(unsafe, QStringLiteral("_"));
  // No name of dots only ("." or ".."), no hidden file.
  while (name.startsWith('.'))
    name.remove(0, 1);
  return name;
}

QMessageBox::StandardButton RecorderDialog::box(QMessageBox::Icon icon, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
  // The text is displayed as HTML, so markup characters in it must be escaped to appear literally.
  // Escaping comes before the newlines are replaced; the other way round, the inserted line-break
  // tags would be escaped as well.
  QString html = text.toHtmlEscaped();
  html.replace('\n', QStringLiteral("<br>"));
  return UserInteraction::instance().message(icon, this, title, html, buttons, defaultButton);
}

// Shows the sentence, followed on a new line by the driver's own error text if there is one. It
// also works without a driver.
void RecorderDialog::failure(const QString &title, const QString &sentence, QMessageBox::Icon icon)
{
  QString text = sentence;
  // Reading the error empties it, so it is fetched once into a local and used from there.
  const QString error = driver ? driver->lastError() : QString();
  if (!error.isEmpty())
    text += "\n" + error;
  box(icon, title, text);
}

// No is the default button, so pressing Enter does not confirm, and an answer other than Yes
// counts as no.
bool RecorderDialog::askYesNo(const QString &title, const QString &text)
{
  return box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

// Adds a menu entry together with its page and returns the page for the caller to fill. The page
// belongs to the dialog and starts hidden.
QWidget *RecorderDialog::addPage(const QString &text, const QString &key, const QString &icon,
                                 const QString &objectName)
{
  auto *item = new QTreeWidgetItem(pageTree);
  item->setText(0, text);
  // The untranslated key ties the entry to its page: slotPageClicked() compares it, so it must be
  // one of the keys listed there.
  item->setData(0, Qt::UserRole, key);
  item->setIcon(0, PictureCache::get(icon));
  pageTree->addTopLevelItem(item);

  auto *page = new QWidget(this);
  page->setObjectName(objectName);
  page->hide();
  // Every page goes into the same cell; they do not overlap because slotPageClicked() hides the
  // old page before showing the new one.
  grid->addWidget(page, 0, 1);
  return page;
}

TevraTreeWidget *RecorderDialog::makeListView(const char *name, const QStringList &headers, QWidget *parent)
{
  auto *view = new TevraTreeWidget(name, parent);
  view->setObjectName(QString::fromUtf8(name));
  view->setSortingEnabled(true);
  view->setAllColumnsShowFocus(true);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setRootIsDecorated(false);
  view->setItemsExpandable(true);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setAlternatingRowColors(true);
  view->addRowSpacing(5);
  view->setColumnCount(int(headers.size()));
  view->setHeaderLabels(headers);
  // Centres every header but the last: with four headers, columns 0 to 2. An empty list gives the
  // bound -1, and the loop does not run.
  for (int column = 0; column < headers.size() - 1; ++column)
    view->headerItem()->setTextAlignment(column, Qt::AlignCenter);
  view->loadConfig();
  return view;
}

// The inverse of the key lookup in slotPageClicked(); both must use the same words.
QString RecorderDialog::currentPageKey() const
{
  if (activePage == recorderPage)
    return "Recorder";
  if (activePage == flightPage)
    return "Flights";
  if (activePage == declarationPage)
    return "Declaration";
  if (activePage == taskPage)
    return "Tasks";
  if (activePage == waypointPage)
    return "Waypoints";
  // This also answers for a page not compared above, so a new page needs a test of its own.
  return "Configuration";
}

// Switches to the page whose key the clicked entry carries. The enabled state is not looked at, so
// a disabled page can be shown, but its widgets take no input.
void RecorderDialog::slotPageClicked(QTreeWidgetItem *item, int)
{
  if (item == nullptr)
    return;
  const QString key = item->data(0, Qt::UserRole).toString();
  QWidget *page = nullptr;
  if (key == "Configuration")
    page = configPage;
  else if (key == "Declaration")
    page = declarationPage;
  else if (key == "Flights")
    page = flightPage;
  else if (key == "Recorder")
    page = recorderPage;
  else if (key == "Tasks")
    page = taskPage;
  else if (key == "Waypoints")
    page = waypointPage;

  // With an unknown key the current page stays visible.
  if (page == nullptr) {
    qWarning().noquote() << "RecorderDialog::slotPageClicked: Unknown item" << ('"' + key + '"') << "received!";
    return;
  }
  activePage->hide();
  activePage = page;
  activePage->show();
}

// The recorder page is left out, because the connection is set up there; RecorderBusyGuard
// disables it separately.
void RecorderDialog::slotDisablePages()
{
  flightPage->setEnabled(false);
  waypointPage->setEnabled(false);
  taskPage->setEnabled(false);
  declarationPage->setEnabled(false);
  configPage->setEnabled(false);
}

// Computes the state of the pages afresh: everything is switched off first, then opened again as
// far as the driver's connection and capabilities allow. It must run again whenever the driver,
// its connection or the busy flag changes.
void RecorderDialog::slotEnablePages()
{
  qCDebug(lcRecorder) << "slotEnablePages";
  slotDisablePages();
  cmdReadTasks->setEnabled(false);
  cmdWriteTasks->setEnabled(false);
  cmdWriteDeclaration->setEnabled(false);
  cmdExportDeclaration->setEnabled(false);
  if (!driver || busy)
    return;

  const RecorderCapabilities &caps = driver->capabilities;
  if (driver->isConnected) {
    if (caps.canReadFlightList) {
      flightPage->setEnabled(true);
      useFastDownload->setEnabled(caps.canFastDownload);
    }
    // One supported direction is enough to open the page, and each button then follows its own
    // capability. The task page below works the same way.
    if (caps.canReadWaypoints || caps.canWriteWaypoints) {
      waypointPage->setEnabled(true);
      cmdReadWaypoints->setEnabled(caps.canReadWaypoints);
      cmdWriteWaypoints->setEnabled(caps.canWriteWaypoints);
    }
    if (caps.canReadTasks || caps.canWriteTasks) {
      taskPage->setEnabled(true);
      cmdReadTasks->setEnabled(caps.canReadTasks);
      cmdWriteTasks->setEnabled(caps.canWriteTasks);
    }
    if (caps.canWriteDeclaration) {
      declarationPage->setEnabled(true);
      cmdWriteDeclaration->setEnabled(true);
    }
    if (caps.hasConfiguration())
      configPage->setEnabled(true);
  }
  // Stands outside the connection test, so a declaration can be exported with a driver that is
  // attached but not connected. The write button stays disabled in that case.
  if (caps.canExportDeclaration) {
    declarationPage->setEnabled(true);
    cmdExportDeclaration->setEnabled(true);
  }
}

// Closes the connection if there is one and deletes the driver in either case. The pages are not
// updated here; attachDriver() calls slotEnablePages() afterwards.
void RecorderDialog::slotCloseRecorder()
{
  if (!driver || busy)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  statusLabel->setText(tr("Closing connection to recorder"));
  // closeRecorder() blocks the GUI thread, so pending events are handled first to let the status
  // text appear.
  QCoreApplication::processEvents();
  qCDebug(lcRecorder) << "A recorder is active. Checking connection.";
  if (driver->isConnected) {
    qCDebug(lcRecorder) << "Recorder is connected. Closing...";
    // The result is not looked at: the driver is deleted even if closing fails.
    driver->closeRecorder();
  }
  qCDebug(lcRecorder) << "Going to delete recorder object...";
  driver.reset();
  qCDebug(lcRecorder) << "Done.";
  QApplication::restoreOverrideCursor();
  statusLabel->clear();
}

// Mode 1 shows the port and speed fields, mode 2 the URL field. With another value all of them
// stay hidden and the connect button stays disabled.
void RecorderDialog::setupConnectionWidgets(int transferMode)
{
  // The casts give the braced list a single element type, which it could not deduce from labels,
  // combo boxes and a line edit.
  for (QWidget *widget : {static_cast<QWidget *>(selectPortLabel), static_cast<QWidget *>(selectPort),
                          static_cast<QWidget *>(selectSpeedLabel), static_cast<QWidget *>(selectSpeed),
                          static_cast<QWidget *>(selectUrlLabel), static_cast<QWidget *>(selectUrl)})
    widget->hide();
  cmdConnect->setEnabled(false);
  if (transferMode == 1) {
    selectPortLabel->show();
    selectPort->show();
    selectSpeedLabel->show();
    selectSpeed->show();
    cmdConnect->setEnabled(true);
  } else if (transferMode == 2) {
    selectUrlLabel->show();
    selectUrl->show();
    cmdConnect->setEnabled(true);
  }
}

// Fits the recorder page to the driver's capabilities. Without a driver the page keeps its last
// look.
void RecorderDialog::applyCapabilities()
{
  if (!driver)
    return;
  const RecorderCapabilities &caps = driver->capabilities;
  // The order must match identityRows as createRecorderPage() fills it: index 3, for example, is
  // the recorder type in both.
  const bool shown[9] = {caps.showSerialNumber, caps.showDeviceId,    caps.showSoftwareVersion,
                         caps.showRecorderType, caps.showPilotName,   caps.showCopilotName,
                         caps.showGliderType,   caps.showGliderId,    caps.showCompetitionId};
  for (int row = 0; row < 9; ++row)
    for (QWidget *widget : identityRows[row])
      widget->setVisible(shown[row]);

  const bool editable = caps.canEditIdentity();
  for (QLineEdit *edit : {pilotName, copilotName, gliderType, gliderId, compId})
    edit->setEnabled(editable);
  cmdUploadBasicConfig->setEnabled(editable);
  cmdUploadBasicConfig->setVisible(editable);

  // Emptied first, so that the speeds of an earlier driver do not remain in the list.
  selectSpeed->clear();
  selectSpeed->setEnabled(true);
  if (caps.autoSpeed) {
    selectSpeed->addItem(tr("Auto"));
    selectSpeed->setCurrentIndex(0);
  }
  // Lists the speeds from fastest to slowest. A speedMask of 40 has bits 3 and 5 set, which adds
  // 19200 and then 9600; a mask of 0 adds all 14 rows.
  for (int row = 13; row >= 0; --row)
    if (caps.speedMask == 0 || (caps.speedMask & speedTable[row].mask) != 0)
      selectSpeed->addItem(QString::number(speedTable[row].speed));
}

void RecorderDialog::slotNewSpeed(int speed)
{
  // findText() gives -1 for a speed that is not listed, which leaves no entry selected.
  selectSpeed->setCurrentIndex(selectSpeed->findText(QString::number(speed), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void RecorderDialog::slotRecorderTypeChanged(const QString &) {}

// Builds the device file's path from the port box, or returns an empty string when the text is
// refused. The listed "usb/tts/0" gives "/dev/usb/tts/0", and "ttyACM0", though not listed, gives
// "/dev/ttyACM0".
QString RecorderDialog::devicePath() const
{
  const QString text = selectPort->currentText();
  // The box's own entries may hold folders below /dev; an edited text may not.
  const bool listed = selectPort->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
  // Two dots in a row are refused even in a listed entry, since they could lead out of /dev. An
  // unlisted "/dev/ttyS0" is refused for its slashes: the name is expected without the folder.
  if (text.isEmpty() || text.contains(QLatin1String("..")) ||
      (!listed && (text.contains('/') || text.contains('\\'))))
    return QString();
  return "/dev/" + text;
}

void RecorderDialog::slotConnectRecorder()
{
  if (!driver || busy)
    return;
  const QString path = devicePath();
  // A refused port ends the attempt here, and portName keeps its earlier value.
  if (path.isEmpty()) {
    box(QMessageBox::Warning, tr("Recorder Connection"),
        tr("The port \"%1\" is not a device name below /dev/.").arg(selectPort->currentText()));
    return;
  }
  portName = path;
  const QString type = selectType->currentText();
  if (!libraryNames.contains(type))
    libraryNames.insert(type, QString());
  bool ok = false;
  selectSpeed->currentText().toInt(&ok, 10);
  // Opening the connection belongs to the loading step, which is not built.
}

// Builds the connection settings and the identity fields. The widgets must exist before
// setupConnectionWidgets() and readRecorderTypes() are called near the end, as both use them
// directly.
void RecorderDialog::createRecorderPage()
{
  recorderPage = addPage(tr("Recorder"), "Recorder", "std_media-tape_48.png", "RecorderPage");
  pageTree->setCurrentItem(pageTree->topLevelItem(pageTree->topLevelItemCount() - 1));

  auto *settings = new QGroupBox(tr("Settings"), recorderPage);
  auto *settingsGrid = new QGridLayout(settings);
  settingsGrid->setSpacing(10);
  selectType = new QComboBox(settings);
  selectType->setObjectName("selectType");
  selectType->setEditable(false);
  selectPortLabel = new QLabel(tr("Port:"), settings);
  selectPort = new QComboBox(settings);
  selectPort->setObjectName("selectPort");
  selectPort->setEditable(true);
  // The chosen port is stored as an index into this list, so reordering the entries changes what
  // an existing setting selects.
  selectPort->addItems({"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyUSB0", "tts/USB0", "usb/tts/0", "rfcomm0"});
  selectUrlLabel = new QLabel(tr("URL:"), settings);
  selectUrl = new QLineEdit(settings);
  selectUrl->setObjectName("selectUrl");
  selectSpeedLabel = new QLabel(tr("Transfer speed:"), settings);
  selectSpeed = new QComboBox(settings);
  selectSpeed->setObjectName("selectSpeed");
  cmdConnect = new QPushButton(tr("Connect to recorder"), settings);
  cmdConnect->setObjectName("cmdConnect");
  // The width is taken from the size hint, which depends on the translated text, so the text must
  // be set before.
  cmdConnect->setMaximumWidth(cmdConnect->sizeHint().width() + 5);
  settingsGrid->addWidget(new QLabel(tr("Type:"), settings), 0, 0);
  settingsGrid->addWidget(selectType, 0, 1);
  settingsGrid->addWidget(selectPortLabel, 1, 0);
  settingsGrid->addWidget(selectPort, 1, 1);
  settingsGrid->addWidget(selectUrlLabel, 2, 0);
  settingsGrid->addWidget(selectUrl, 2, 1);
  settingsGrid->addWidget(selectSpeedLabel, 3, 0);
  settingsGrid->addWidget(selectSpeed, 3, 1);
  settingsGrid->addWidget(cmdConnect, 4, 0, 1, 4, Qt::AlignLeft);

  auto *info = new QGroupBox(tr("Info"), recorderPage);
  auto *infoGrid = new QGridLayout(info);
  infoGrid->setSpacing(10);
  infoGrid->setColumnStretch(1, 5);
  infoGrid->setColumnStretch(3, 5);
  auto valueLabel = [info](const QString &text) {
    auto *label = new QLabel(text, info);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setBackgroundRole(QPalette::Light);
    label->setAutoFillBackground(true);
    label->setEnabled(false);
    return label;
  };
  // The edit fields start disabled; applyCapabilities() enables them for a driver whose identity
  // texts can be changed.
  auto edit = [info](const QString &name) {
    auto *line = new QLineEdit(info);
    line->setObjectName(name);
    line->setEnabled(false);
    return line;
  };
  apiId = valueLabel(QString());
  serialNo = valueLabel(tr("No recorder connected"));
  serialNo->setObjectName("serialNo");
  recType = valueLabel(QString());
  devId = valueLabel(QString());
  swVersion = valueLabel(QString());
  pilotName = edit("pilotName");
  copilotName = edit("copilotName");
  gliderId = edit("gliderId");
  gliderType = edit("gliderType");
  compId = edit("compId");

  QLabel *leftLabels[5];
  QLabel *rightLabels[5];
  const QString leftTexts[5] = {tr("API-Version:"), tr("Serial-No.:"), tr("Recorder Type:"), tr("Device ID:"),
                                tr("Software Version:")};
  const QString rightTexts[5] = {tr("Pilot Name:"), tr("Copilot Name:"), tr("Glider Id:"), tr("Glider Type:"),
                                 tr("Competition Id:")};
  QWidget *leftValues[5] = {apiId, serialNo, recType, devId, swVersion};
  QWidget *rightValues[5] = {pilotName, copilotName, gliderId, gliderType, compId};
  for (int row = 0; row < 5; ++row) {
    leftLabels[row] = new QLabel(leftTexts[row], info);
    rightLabels[row] = new QLabel(rightTexts[row], info);
    infoGrid->addWidget(leftLabels[row], row, 0);
    infoGrid->addWidget(leftValues[row], row, 1);
    infoGrid->addWidget(rightLabels[row], row, 2);
    infoGrid->addWidget(rightValues[row], row, 3);
  }
  // Rows in the order of the capability flags: serial, device id, software,
  // recorder type, pilot, copilot, glider type, glider id, competition id.
  identityRows[0] = {leftLabels[1], serialNo};
  // The display order differs from the flag order, so the indexes cross: row 1 uses label 3 and
  // row 3 uses label 2. Label 0, the API version, belongs to no row and is not hidden by
  // applyCapabilities().
  identityRows[1] = {leftLabels[3], devId};
  identityRows[2] = {leftLabels[4], swVersion};
  identityRows[3] = {leftLabels[2], recType};
  identityRows[4] = {rightLabels[0], pilotName};
  identityRows[5] = {rightLabels[1], copilotName};
  identityRows[6] = {rightLabels[3], gliderType};
  identityRows[7] = {rightLabels[2], gliderId};
  identityRows[8] = {rightLabels[4], compId};

  cmdUploadBasicConfig = new QPushButton(tr("Write data to recorder"), info);
  cmdUploadBasicConfig->setObjectName("cmdUploadBasicConfig");
  cmdUploadBasicConfig->setMaximumWidth(cmdUploadBasicConfig->sizeHint().width() + 5);
  cmdUploadBasicConfig->setEnabled(false);
  connect(cmdUploadBasicConfig, &QPushButton::clicked, this, &RecorderDialog::slotWriteConfig);
  infoGrid->addWidget(cmdUploadBasicConfig, 5, 0, 1, 4, Qt::AlignLeft);

  auto *layout = new QVBoxLayout(recorderPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(settings);
  layout->addSpacing(20);
  layout->addWidget(info);
  layout->addStretch(10);

  // Mode 0 hides the port, speed and URL fields and disables the connect button until a driver
  // reports its transfer mode.
  setupConnectionWidgets(0);
  readRecorderTypes();

  connect(selectType, &QComboBox::textActivated, this, &RecorderDialog::slotRecorderTypeChanged);
  connect(cmdConnect, &QPushButton::clicked, this, &RecorderDialog::slotConnectRecorder);
}

// Fills the type list from the .desktop files in the logger folder and restores stored settings. A
// file that cannot be opened, or lacks a name or a library, is skipped without a message.
void RecorderDialog::readRecorderTypes()
{
  QDir loggerDir(getLoggerPath());
  // A missing folder and a folder without such files both give an empty list, and so the same
  // message; the dialog still opens.
  const QStringList files =
    loggerDir.exists() ? loggerDir.entryList({"*.desktop"}, QDir::Files, QDir::Name | QDir::IgnoreCase)
                       : QStringList();
  if (files.isEmpty())
    box(QMessageBox::Critical, tr("No recorders installed!"), tr("There are no recorder-libraries installed."));

  libraryNames.clear();
  const int port = globalSettings->value("/RecorderDialog/Port", 0).toInt();
  // With the eight entries of createRecorderPage(), a stored 7 selects the last one, while 9 is
  // out of range and becomes -1, which selects nothing.
  selectPort->setCurrentIndex(port >= 0 && port < selectPort->count() ? port : -1);
  const int baud = globalSettings->value("/RecorderDialog/Baud", 0).toInt();
  selectSpeed->setCurrentIndex(baud >= 0 && baud < selectSpeed->count() ? baud : -1);
  QString typeToSelect = globalSettings->value("/RecorderDialog/Name", QString()).toString();
  selectUrl->setText(globalSettings->value("/RecorderDialog/URL", QString()).toString());

  for (const QString &fileName : files) {
    QFile file(getLoggerPath() + "/" + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      continue;
    QString typeName;
    QString libName;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
      const QString line = stream.readLine();
      // The prefix must match from the start of the line, so "LibName=" is not taken for "Name=".
      // The numbers 5 and 8 are the prefix lengths: "LibName=abc" gives "abc". The rest is not
      // trimmed, and a repeated key overrides the earlier one.
      if (line.startsWith(QLatin1String("Name=")))
        typeName = line.mid(5);
      else if (line.startsWith(QLatin1String("LibName=")))
        libName = line.mid(8);
    }
    if (typeName.isEmpty() || libName.isEmpty())
      continue;
    selectType->addItem(typeName);
    libraryNames.insert(typeName, libName);
    // Without a stored type, the first usable file in case-insensitive file name order decides the
    // selection.
    if (typeToSelect.isEmpty())
      typeToSelect = typeName;
  }
  selectType->model()->sort(0, Qt::AscendingOrder);
  // Looked up only after sorting, which moves the rows. A stored type that is no longer in the
  // list gives -1, and no type is selected.
  selectType->setCurrentIndex(selectType->findText(typeToSelect, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
