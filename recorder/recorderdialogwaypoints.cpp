// The Waypoints page of RecorderDialog: the map's waypoints uploaded within
// the recorder's limit, and the recorder's waypoints read into a new
// catalogue for the waypoint panel.

#include "recorder/recorderdialog.h"

#include "elements/waypoint.h"
#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderbusyguard.h"
#include "waypoints/waypointcatalog.h"
#include "widgets/tevratreewidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void RecorderDialog::createWaypointPage()
{
  waypointPage = addPage(tr("Waypoints"), "Waypoints", "waypoint_48.png", "WaypointsPage");
  waypointListView = makeListView("RecorderDialog-WaypointList",
                                  {tr("No."), tr("Name"), tr("Latitude"), tr("Longitude"), QString()}, waypointPage);

  cmdWriteWaypoints = new QPushButton(tr("Write waypoints to recorder"), waypointPage);
  cmdWriteWaypoints->setObjectName("cmdWriteWaypoints");
  cmdReadWaypoints = new QPushButton(tr("Read waypoints from recorder"), waypointPage);
  cmdReadWaypoints->setObjectName("cmdReadWaypoints");
  lblWpList = new QLabel(waypointPage);
  lblWpList->setObjectName("lblWpList");
  connect(cmdWriteWaypoints, &QPushButton::clicked, this, &RecorderDialog::slotWriteWaypoints);
  connect(cmdReadWaypoints, &QPushButton::clicked, this, &RecorderDialog::slotReadWaypoints);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  buttons->addWidget(cmdWriteWaypoints);
  buttons->addStretch(10);
  buttons->addWidget(lblWpList);
  buttons->addStretch(10);
  buttons->addWidget(cmdReadWaypoints);
  auto *layout = new QVBoxLayout(waypointPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(waypointListView);
  layout->addLayout(buttons);

  fillWaypointList(waypointList);
}

// Serves both waypointList and readWaypointsShown. It borrows the waypoints and dereferences the
// pointers unchecked, so the vector must hold no null.
void RecorderDialog::fillWaypointList(const std::vector<std::unique_ptr<Waypoint>> &waypoints)
{
  waypointListView->clear();
  waypointListView->setSortingEnabled(false);
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    QTreeWidgetItem *item = waypointRow(int(i), *waypoints[i]);
    waypointListView->insertTopLevelItem(int(i), item);
  }
  waypointListView->setSortingEnabled(true);
  waypointListView->slotResizeColumns2Content();
}

// Sends waypointList, even while the view shows waypoints read from the recorder. The driver is
// called once the overwrite question, the capability and the limit have been dealt with; a No to
// either question returns with nothing written.
void RecorderDialog::slotWriteWaypoints()
{
  if (!driver || waypointList.empty() || busy)
    return;
  if (!askYesNo(tr("Waypoints upload"), tr("Uploading waypoints to the recorder will overwrite existing waypoints "
                                           "on the recorder. Do want to continue uploading?")))
    return;
  const RecorderCapabilities &caps = driver->capabilities;
  if (!caps.canWriteWaypoints) {
    box(QMessageBox::Warning, tr("Waypoints upload"), tr("Function not implemented"));
    return;
  }
  RecorderBusyGuard guard(*this, tr("Writing Waypoints to recorder"));
  // Limit 0 is taken as a value the driver did not supply; let through, it would raise the limit
  // question at the first waypoint, as 0 >= 0.
  if (caps.maxWaypoints == 0) {
    box(QMessageBox::Critical, tr("Library Error"), tr("Cannot obtain maximum number of waypoints from library"));
    return;
  }
  // In the catalogue's order, so the limit leaves out its last waypoints.
  QList<Waypoint *> upload;
  for (const auto &point : waypointList) {
    // With a limit of 2 and three waypoints, the third finds size 2 and asks; exactly two end the
    // loop without a question.
    if (upload.size() >= caps.maxWaypoints) {
      if (!askYesNo(tr("Recorder Warning"),
                    tr("Maximum number of %1 waypoints reached!\nFurther waypoints will be ignored.")
                      .arg(caps.maxWaypoints)))
        return;
      break;
    }
    // The originals go out here, not copies as for tasks: waypointList keeps owning them, and
    // upload merely lists their pointers.
    upload.append(point.get());
  }
  const int result = driver->writeWaypoints(&upload);
  if (result < 1) {
    guard.restoreCursor();
    failure(tr("Library Error"), tr("Cannot write waypoints to recorder."));
  } else {
    box(QMessageBox::Information, tr("Waypoints upload"),
        tr("%1 waypoints have been uploaded to the recorder.").arg(upload.size()));
  }
}

// Reads into bare pointers that change owner on the way: first this slot, which frees them on
// failure, then the catalogue, then the receiver of addCatalog. The view gets separate copies, so
// it does not depend on what becomes of the catalogue.
void RecorderDialog::slotReadWaypoints()
{
  if (!driver || busy)
    return;
  if (!driver->capabilities.canReadWaypoints) {
    box(QMessageBox::Warning, tr("Waypoints download"), tr("Function not implemented"));
    return;
  }
  RecorderBusyGuard guard(*this, tr("Reading Waypoints from recorder"));
  QList<Waypoint *> read;
  const int result = driver->readWaypoints(&read);
  if (result < 1) {
    // A failed read may have delivered some waypoints, and nothing else owns them yet.
    qDeleteAll(read);
    guard.restoreCursor();
    failure(tr("Library Error"), tr("Cannot read waypoints from recorder."));
    return;
  }

  // The view shows copies of its own: the catalogue may drop a waypoint at a
  // name clash, and the panel owns the rest from now on.
  std::vector<std::unique_ptr<Waypoint>> shown;
  for (const Waypoint *point : read)
    if (point != nullptr)
      shown.push_back(std::make_unique<Waypoint>(*point));

  // Joins the selected type and the serial number: type X with serial 42 gives X_42, which then
  // goes through safeFileNameComponent.
  const QString catalogName =
    safeFileNameComponent(selectType->currentText() + "_" + serialNo->text());
  auto catalog = std::make_unique<WaypointCatalog>(catalogName);
  catalog->modified = true;
  for (int i = 0; i < read.size(); ++i) {
    if (read.at(i) == nullptr)
      continue;
    // A refusal ends the filling: with five waypoints and a refusal at index 2, those at 0 and 1
    // stay in the catalogue and those at 3 and 4 are deleted.
    if (!catalog->insertWaypoint(read.at(i))) {
      // Abort: the rest of the read is dropped.
      for (int rest = i + 1; rest < read.size(); ++rest)
        delete read.at(rest);
      break;
    }
  }
  read.clear();

  // release() runs only when a receiver is connected; otherwise the unique_ptr keeps the catalogue
  // and destroys it when the slot ends.
  if (isSignalConnected(QMetaMethod::fromSignal(&RecorderDialog::addCatalog)))
    emit addCatalog(catalog.release());
  // Nobody to take it over: the catalogue is dropped with its waypoints.

  readWaypointsShown = std::move(shown);
  // The copies now sit in a member, so they live on after this slot; waypointList is left as it
  // was, and slotWriteWaypoints goes on using it.
  fillWaypointList(readWaypointsShown);
  lblWpList->setText(tr("Recorder Waypoints"));
  guard.restoreCursor();
  box(QMessageBox::Information, tr("Waypoints reading finished"),
      tr("%1 waypoints have been read from the recorder.").arg(readWaypointsShown.size()));
}
