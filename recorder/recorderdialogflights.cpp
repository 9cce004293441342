// The Flights page of RecorderDialog: the recorder's flight directory and
// the download of one flight into an IGC file.

#include "recorder/recorderdialog.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderbusyguard.h"
#include "recorder/recorderflightentry.h"
#include "widgets/tevratreewidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

// Leaves the list empty: the driver is not asked here, and rows come with slotReadFlightList after
// a click on Load list. The widgets have flightPage as parent, so Qt deletes them with the page.
void RecorderDialog::createFlightPage()
{
  flightPage = addPage(tr("Flights"), "Flights", "igc_48.png", "FlightPage");

  // The column order is a contract: slotReadFlightList fills columns 0 to 6 by number, and
  // slotDownloadFlight reads the flight's number back from column 0. The last column has no title
  // and gets no text.
  flightListView = makeListView("RecorderDialog-FlightList",
                                {tr("No."), tr("Date"), tr("Pilot"), tr("Glider"), tr("First Point"),
                                 tr("Last Point"), tr("Duration"), QString()},
                                flightPage);

  cmdLoadList = new QPushButton(tr("Load list"), flightPage);
  cmdLoadList->setObjectName("cmdLoadList");
  cmdSaveFlight = new QPushButton(tr("Save flight"), flightPage);
  cmdSaveFlight->setObjectName("cmdSaveFlight");
  useLongNames = new QCheckBox(tr("Long filenames"), flightPage);
  useLongNames->setObjectName("useLongNames");
  useLongNames->setToolTip(tr("If checked, long filenames are used."));
  useFastDownload = new QCheckBox(tr("Fast download"), flightPage);
  useFastDownload->setObjectName("useFastDownload");
  useFastDownload->setChecked(true);
  useFastDownload->setToolTip(tr("<html>If checked, the IGC-file will not be signed.<BR><b>Note!</b> Do not use "
                                 "fast download<BR> when using the file for competitions.</html>"));

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addWidget(cmdLoadList);
  buttons->addStretch(10);
  buttons->addWidget(cmdSaveFlight);
  buttons->addStretch(10);
  buttons->addWidget(useLongNames);
  buttons->addStretch(10);
  buttons->addWidget(useFastDownload);

  auto *layout = new QVBoxLayout(flightPage);
  layout->setSpacing(10);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(flightListView);
  layout->addLayout(buttons);

  connect(cmdLoadList, &QPushButton::clicked, this, &RecorderDialog::slotReadFlightList);
  connect(cmdSaveFlight, &QPushButton::clicked, this, &RecorderDialog::slotDownloadFlight);
}

// Refills flightList and passes on the driver's own result, or returns -1 without a driver and -2
// when the driver cannot list flights. The old entries go first, so after a refusal the list is
// empty, not stale. The caller takes a result below 1 as failure.
int RecorderDialog::readFlightDirectory()
{
  flightList.clear();
  if (!driver)
    return -1;
  if (!driver->capabilities.canReadFlightList)
    return -2;
  QList<RecorderFlightEntry *> entries;
  // The entries are taken over whatever the result is, so those of a failed read have an owner too
  // and are freed with flightList.
  const int result = driver->getFlightDir(&entries);
  for (RecorderFlightEntry *entry : entries)
    flightList.emplace_back(entry);
  return result;
}

// Clears the view before reading, so a failed or empty read leaves no rows for entries that
// flightList has dropped. A result below 1 is an error, while a good result without entries is
// reported as an empty recorder.
void RecorderDialog::slotReadFlightList()
{
  if (!driver || busy)
    return;
  if (!driver->capabilities.canReadFlightList) {
    box(QMessageBox::Warning, tr("Flight download"), tr("Function not implemented"));
    return;
  }
  RecorderBusyGuard guard(*this, tr("Reading flights from recorder"));
  flightListView->clear();
  const int result = readFlightDirectory();
  if (result < 1) {
    guard.restoreCursor();
    // A failed read is reported once: the entries it may have left are dropped.
    flightList.clear();
    failure(tr("Library Error"), tr("Cannot read flights from recorder."));
    return;
  }
  if (flightList.empty()) {
    guard.restoreCursor();
    box(QMessageBox::Information, tr("Download result"), tr("No flights are stored in the recorder."));
    return;
  }

  // With sorting on, Qt would place a new row by the sort column and ignore the index given, so
  // sorting waits until the rows are complete.
  flightListView->setSortingEnabled(false);
  for (std::size_t i = 0; i < flightList.size(); ++i) {
    const RecorderFlightEntry &entry = *flightList[i];
    auto *item = new QTreeWidgetItem;
    // The number is the entry's index plus 1 and stays with the row when the user sorts, which
    // lets slotDownloadFlight find the entry again.
    item->setText(0, QString::number(i + 1));
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    // std::tm counts years from 1900 and months from 0: tm_year 124, tm_mon 6 and tm_mday 5 give
    // 2024-07-05.
    item->setText(1, QString::asprintf("%d-%.2d-%.2d", entry.firstTime.tm_year + 1900, entry.firstTime.tm_mon + 1,
                                       entry.firstTime.tm_mday));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setText(2, entry.pilotName);
    item->setTextAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    item->setText(3, entry.glider);
    item->setTextAlignment(3, Qt::AlignLeft | Qt::AlignVCenter);
    item->setText(4, QTime(entry.firstTime.tm_hour, entry.firstTime.tm_min, entry.firstTime.tm_sec).toString("hh:mm"));
    item->setTextAlignment(4, Qt::AlignCenter);
    item->setText(5, QTime(entry.lastTime.tm_hour, entry.lastTime.tm_min, entry.lastTime.tm_sec).toString("hh:mm"));
    item->setTextAlignment(5, Qt::AlignCenter);
    // Seconds are cut, not rounded: a duration of 5025 s is 01:23:45 and shows as 01:23.
    item->setText(6, QTime(0, 0).addSecs(entry.duration).toString("hh:mm"));
    item->setTextAlignment(6, Qt::AlignCenter);
    flightListView->insertTopLevelItem(int(i), item);
  }
  flightListView->setSortingEnabled(true);
  flightListView->slotResizeColumns2Content();
}

void RecorderDialog::slotDownloadFlight()
{
  QTreeWidgetItem *item = flightListView->currentItem();
  if (item == nullptr || !driver || busy)
    return;

  const QString folder =
    globalSettings->value("/Path/DefaultFlightDirectory", ApplicationFolders::dataDirectory()).toString();
  // Row numbers start at 1 and driver indexes at 0: row 3 gives index 2. Text that is no number
  // converts to 0, gives -1 and is refused below, as is an index past the end of flightList.
  const int flightIndex = item->text(0).toInt() - 1;
  if (flightIndex < 0 || flightIndex >= int(flightList.size()))
    return;
  const RecorderFlightEntry &entry = *flightList[std::size_t(flightIndex)];
  qCDebug(lcRecorder).noquote() << "PathName:" << ('"' + folder + "/\"") << "LongFileName: " << ('"' + entry.longFileName + '"')
                     << "ShortFileName:" << ('"' + entry.shortFileName + '"');

  // The name comes from the recorder: one safe component, never a path.
  QString name = safeFileNameComponent((useLongNames->isChecked() ? entry.longFileName : entry.shortFileName).toUpper());
  if (name.isEmpty())
    name = QStringLiteral("FLIGHT.IGC");
  const QString fileName = UserInteraction::instance().saveFileName(
    this, tr("Select IGC file to save to"), folder + "/" + name, tr("IGC") + " (*.igc)");
  if (fileName.isEmpty())
    return;

  // Signed unless the fast download is offered and chosen.
  const int secure = (useFastDownload->isEnabled() && useFastDownload->isChecked()) ? 0 : 1;
  RecorderBusyGuard guard(*this, tr("Downloading flight from recorder"));
  // The driver gets the position in its own flight directory, so flightList must keep the order in
  // which getFlightDir delivered the entries. Result 0 counts as failure, like a negative one.
  const int result = driver->downloadFlight(flightIndex, secure, fileName);
  guard.restoreCursor();
  if (result > 0)
    box(QMessageBox::Information, tr("Flight download finished"), tr("Flight successfully downloaded from the recorder."));
  else
    failure(tr("Library Error"), tr("Cannot download flight from recorder."));
}
