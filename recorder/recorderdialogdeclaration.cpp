// The Declaration page of RecorderDialog: a planned task with its turn
// points and the pilot's data, written to the recorder or exported to a file.

#include "recorder/recorderdialog.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/wgspoint.h"
#include "looks/mapconfig.h"
#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderbusyguard.h"
#include "recorder/glidertypes.h"
#include "recorder/recorderdeclaration.h"
#include "widgets/tevratreewidget.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the page and fills it from taskList as it stands at this moment. The fill comes near the
// end because fillTaskSelection uses the combo box, the list and both buttons.
void RecorderDialog::createDeclarationPage()
{
  qCDebug(lcRecorder) << "__createDeclarationPage";
  declarationPage = addPage(tr("Declaration"), "Declaration", "declaration_48.png", "DeclarationPage");

  declarationList = makeListView("RecorderDialog-DeclarationList",
                                 {tr("No."), tr("Name"), tr("Latitude"), tr("Longitude"), QString()},
                                 declarationPage);

  auto *taskRow = new QHBoxLayout;
  taskSelection = new QComboBox(declarationPage);
  taskSelection->setObjectName("taskSelection");
  taskSelection->setEditable(false);
  taskRow->addWidget(new QLabel(tr("Task:"), declarationPage));
  taskRow->addWidget(taskSelection);
  taskRow->addStretch(10);

  auto line = [this](const QString &name) {
    auto *edit = new QLineEdit(declarationPage);
    edit->setObjectName(name);
    return edit;
  };
  decPilot = line("decPilot");
  decCopilot = line("decCopilot");
  decGliderId = line("decGliderId");
  decGliderType = new QComboBox(declarationPage);
  decGliderType->setObjectName("decGliderType");
  // A glider type missing from the list can be typed in; fillDeclaration takes the current text,
  // not the index.
  decGliderType->setEditable(true);
  decCompId = line("decCompId");
  decCompClass = line("decCompClass");

  auto *fields = new QGridLayout;
  fields->setContentsMargins(0, 0, 0, 0);
  auto *left = new QFormLayout;
  left->addRow(tr("Pilot:"), decPilot);
  left->addRow(tr("Glider Id:"), decGliderId);
  left->addRow(tr("Competition Id:"), decCompId);
  auto *right = new QFormLayout;
  // Without a driver the capabilities are unknown and the row is shown. The edit exists in either
  // case because fillDeclaration reads it. When it gets no row it must be hidden, or it would
  // appear on the page outside the layout.
  if (!driver || driver->capabilities.showCopilotName)
    right->addRow(tr("Copilot:"), decCopilot);
  else
    decCopilot->hide();
  right->addRow(tr("Glider Type:"), decGliderType);
  right->addRow(tr("Competition Class:"), decCompClass);
  fields->addLayout(left, 0, 0);
  fields->addLayout(right, 0, 1);

  cmdWriteDeclaration = new QPushButton(tr("Write declaration to recorder"), declarationPage);
  cmdWriteDeclaration->setObjectName("cmdWriteDeclaration");
  cmdWriteDeclaration->setMaximumWidth(cmdWriteDeclaration->sizeHint().width() + 15);
  cmdExportDeclaration = new QPushButton(tr("Export declaration to file"), declarationPage);
  cmdExportDeclaration->setObjectName("cmdExportDeclaration");
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  buttons->addWidget(cmdWriteDeclaration);
  buttons->addWidget(cmdExportDeclaration);
  buttons->addStretch(10);

  auto *layout = new QVBoxLayout(declarationPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addLayout(taskRow);
  layout->addWidget(declarationList);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  decGliderType->addItems(GliderTypes::names());
  decGliderType->setCurrentIndex(0);
  decPilot->setText(globalSettings->value("/PersonalData/PilotName", QString()).toString());

  // Runs before the connections below, which makes no difference to it: activated is emitted for a
  // user's choice only, not for changes made by code.
  fillTaskSelection();

  connect(taskSelection, &QComboBox::activated, this, &RecorderDialog::slotSwitchTask);
  connect(cmdWriteDeclaration, &QPushButton::clicked, this, &RecorderDialog::slotWriteDeclaration);
  connect(cmdExportDeclaration, &QPushButton::clicked, this, &RecorderDialog::slotExportDeclaration);
}

// Entry i of the selection stands for entry i of taskList; refilled whenever
// taskList changes, so no declaration goes out for another task.
void RecorderDialog::fillTaskSelection()
{
  // Both widgets are emptied first, so an empty taskList leaves no turn points of an earlier task
  // on display.
  taskSelection->clear();
  declarationList->clear();
  // Items are added in the order of taskList and the combo box does not sort them, which keeps the
  // two indexes equal for selectedTask and slotSwitchTask.
  for (FlightTask *task : taskList)
    taskSelection->addItem(task->getFileName() + " " + task->getTaskTypeString());
  if (taskList.isEmpty()) {
    qWarning() << "No tasks planned ...";
    cmdWriteDeclaration->setEnabled(false);
    cmdExportDeclaration->setEnabled(false);
  } else {
    // The first item added became the current one without an activated signal, so its turn points
    // have to be listed by a direct call.
    slotSwitchTask(0);
  }
}

// Returns a borrowed pointer, or null if nothing is selected. The index is -1 for an empty combo
// box.
FlightTask *RecorderDialog::selectedTask() const
{
  const int index = taskSelection->currentIndex();
  if (index < 0 || index >= taskList.size())
    return nullptr;
  return taskList.at(index);
}

// Shows the turn points of one task. An index outside taskList or a null entry leaves the list as
// it is.
void RecorderDialog::slotSwitchTask(int index)
{
  if (index < 0 || index >= taskList.size() || taskList.at(index) == nullptr)
    return;
  declarationList->clear();
  // Sorting is off while rows go in. Otherwise the tree could move each new row at once, and
  // position i would no longer match turn point i.
  declarationList->setSortingEnabled(false);
  const QList<Waypoint *> points = taskList.at(index)->getWPList();
  for (int i = 0; i < points.size(); ++i) {
    QTreeWidgetItem *item = waypointRow(i, *points.at(i));
    // The tree takes ownership of the row here and deletes it at the next clear.
    declarationList->insertTopLevelItem(i, item);
  }
  declarationList->setSortingEnabled(true);
  declarationList->slotResizeColumns2Content();
}

// Copies the fields as typed, without trimming or checks; slotExportDeclaration does its own check
// for empty fields beforehand.
void RecorderDialog::fillDeclaration(RecorderDeclaration &declaration) const
{
  declaration.pilotName = decPilot->text();
  declaration.copilotName = decCopilot->text();
  declaration.gliderId = decGliderId->text();
  declaration.gliderType = decGliderType->currentText();
  declaration.competitionId = decCompId->text();
  declaration.competitionClass = decCompClass->text();
}

// Returns without a message when there is no driver or task, or while another operation runs.
// Empty pilot or glider fields do not stop the upload, unlike the export.
void RecorderDialog::slotWriteDeclaration()
{
  FlightTask *task = selectedTask();
  if (!driver || task == nullptr || busy)
    return;
  if (!driver->capabilities.canWriteDeclaration) {
    box(QMessageBox::Warning, tr("Declaration upload"), tr("Function not implemented"));
    return;
  }
  sendDeclaration(*task, false);
}

void RecorderDialog::slotExportDeclaration()
{
  qCDebug(lcRecorder) << "RecorderDialog::slotExportDeclaration";
  if (busy)
    return;
  FlightTask *task = selectedTask();
  if (!driver || task == nullptr) {
    box(QMessageBox::Warning, tr("Declaration export"), tr("No Task selected"));
    return;
  }
  if (!driver->capabilities.canExportDeclaration) {
    box(QMessageBox::Warning, tr("Declaration export"), tr("Function not implemented"));
    return;
  }
  // The second text of each pair is what the message box shows. The copilot is not required, as a
  // flight may have none and the field may be hidden.
  const std::pair<QString, QString> required[] = {
    {decPilot->text(), tr("Pilot name")},
    {decGliderId->text(), tr("Glider Id")},
    {decGliderType->currentText(), tr("Glider Type")},
    {decCompId->text(), tr("Competition ID")},
    {decCompClass->text(), tr("Competition Class")},
  };
  // Stops at the first empty field, so the order of the table decides which one is named. With
  // glider id and competition id both empty, only the glider id is reported, and the next attempt
  // names the other.
  for (const auto &[value, fieldName] : required)
    if (value.isEmpty()) {
      box(QMessageBox::Warning, tr("Required"), fieldName);
      return;
    }

  sendDeclaration(*task, true);
}

// The driver call of both actions; the texts differ only where the action does.
void RecorderDialog::sendDeclaration(FlightTask &task, bool toFile)
{
  RecorderBusyGuard guard(*this, toFile ? tr("Exporting flight declaration to file")
                                        : tr("Sending flight declaration to the recorder"));
  RecorderDeclaration declaration;
  fillDeclaration(declaration);
  // The declaration, the list and the name are locals whose addresses go to the driver, so they
  // are valid only for the duration of its call.
  QList<Waypoint *> points = task.getWPList();
  const QString name = task.getFileName();
  if (toFile)
    qCDebug(lcRecorder).noquote() << "Exporting declaration" << ('"' + name + '"') << "to file...";
  else
    qCDebug(lcRecorder).noquote() << "Writing task" << ('"' + name + '"') << "to logger...";
  const int result = toFile ? driver->exportDeclaration(&declaration, &points, &name)
                            : driver->writeDeclaration(&declaration, &points, &name);
  guard.restoreCursor();
  // The test for -2 must come first, as -2 is also below 1. So -2 reports a missing function, 0 or
  // -1 a failure with the driver's error text, and 1 or more success.
  if (result == -2)
    box(QMessageBox::Warning, tr("Declaration upload"), tr("Function not implemented"));
  else if (result < 1)
    failure(tr("Library Error"), tr("Cannot write declaration to recorder."));
  else if (toFile)
    box(QMessageBox::Information, tr("Declaration export"), tr("The declaration was exported to file."));
  else
    box(QMessageBox::Information, tr("Declaration upload"), tr("The declaration was uploaded to the recorder."));
  qCDebug(lcRecorder) << "   ... ready with" << result;
}

// One row of the turn-point and waypoint lists.
QTreeWidgetItem *RecorderDialog::waypointRow(int index, const Waypoint &point) const
{
  // The row has no parent yet; the caller must insert it into a tree, which then owns it.
  auto *item = new QTreeWidgetItem;
  // The index counts from zero and the column from one, so index 0 shows as 1.
  item->setText(colNo, QString::number(index + 1));
  item->setTextAlignment(colNo, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(colName, point.name);
  item->setIcon(colName, MapConfig::getPixmap(point.type, false, true));
  item->setTextAlignment(colName, Qt::AlignLeft | Qt::AlignVCenter);
  // The flag tells positionText which axis it formats: true for the latitude, false for the
  // longitude below.
  item->setText(colLat, WGSPoint::positionText(point.position.lat(), true));
  item->setTextAlignment(colLat, Qt::AlignCenter);
  item->setText(colLon, WGSPoint::positionText(point.position.lon(), false));
  item->setTextAlignment(colLon, Qt::AlignCenter);
  return item;
}
