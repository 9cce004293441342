/*
 * Lets the user move flights between two lists, each held twice: as a list of pointers and as a
 * widget with one row per flight. Row n of a widget must stand for element n of its list, because
 * the slots find a flight by its row number alone. showEvent() builds the widgets from the lists;
 * after that every move changes both sides in the same way. The order of the selected list is the
 * result, and slotAccept() lets only a selection that is not empty through as accepted.
 */
#include "tree/flightselectiondialog.h"

#include "base/userinteraction.h"
#include "tasks/baseflightelement.h"
#include "base/picturecache.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace {

// A row shows the flight's file name; the path it came from is in its tool
// tip, so flights of equal names can be told apart.
void addRow(QListWidget *list, const BaseFlightElement *flight)
{
  // Constructing the item with the list appends it there and makes the list its owner.
  auto *item = new QListWidgetItem(QFileInfo(flight->getFileName()).fileName(), list);
  item->setToolTip(flight->getFileName());
}

} // namespace

FlightSelectionDialog::FlightSelectionDialog(QWidget *parent)
  : QDialog(parent)
{
  createDialog();
}

FlightSelectionDialog::~FlightSelectionDialog() = default;

void FlightSelectionDialog::createDialog()
{
  setObjectName(QStringLiteral("FlightSelectionDialog"));
  setWindowTitle(tr("Flight Selection"));
  setModal(true);
  setMinimumSize(400, 300);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  auto *upper = new QHBoxLayout;
  upper->setSpacing(10);
  outer->addLayout(upper);

  auto *left = new QVBoxLayout;
  left->setSpacing(5);
  available = new QListWidget(this);
  auto *availableLabel = new QLabel(tr("&available Flights"), this);
  // The buddy receives the focus when the label's shortcut, the letter behind the "&", is pressed.
  availableLabel->setBuddy(available);
  left->addWidget(availableLabel);
  left->addWidget(available);
  upper->addLayout(left);

  // Every arrow button is made and connected here; the slots take no argument, so the checked
  // state that clicked() carries is dropped.
  auto button = [this](const char *icon, void (FlightSelectionDialog::*slot)()) {
    auto *b = new QPushButton(this);
    b->setIcon(PictureCache::get(QString::fromLatin1(icon)));
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  auto *middle = new QVBoxLayout;
  middle->setSpacing(5);
  middle->addStretch();
  middle->addWidget(button("std_forward_16.png", &FlightSelectionDialog::slotAddOne));
  middle->addWidget(button("std_2rightarrow_16.png", &FlightSelectionDialog::slotAddAll));
  middle->addWidget(button("std_back_16.png", &FlightSelectionDialog::slotMoveOne));
  middle->addWidget(button("std_2leftarrow_16.png", &FlightSelectionDialog::slotMoveAll));
  middle->addStretch();
  upper->addLayout(middle);

  auto *right = new QVBoxLayout;
  right->setSpacing(5);
  selected = new QListWidget(this);
  auto *selectedLabel = new QLabel(tr("&selected Flights"), this);
  selectedLabel->setBuddy(selected);
  right->addWidget(selectedLabel);
  right->addWidget(selected);
  auto *order = new QHBoxLayout;
  order->setSpacing(5);
  order->addStretch();
  order->addWidget(button("std_up_16.png", &FlightSelectionDialog::slotMoveUp));
  order->addWidget(button("std_down_16.png", &FlightSelectionDialog::slotMoveDown));
  order->addStretch();
  right->addLayout(order);
  upper->addLayout(right);

  auto *lower = new QHBoxLayout;
  lower->setSpacing(10);
  lower->addStretch(5);
  auto *ok = new QPushButton(tr("&Ok"), this);
  ok->setDefault(true);
  // Goes to slotAccept() rather than straight to accept(), so that the default button, too, passes
  // the check for an empty selection.
  connect(ok, &QPushButton::clicked, this, &FlightSelectionDialog::slotAccept);
  auto *cancel = new QPushButton(tr("&Cancel"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  lower->addWidget(ok);
  lower->addWidget(cancel);
  outer->addLayout(lower);
}

// Rows are rebuilt from the lists at each show event. Flights put into the public lists while the
// dialog is visible get no row until the next one, and rows and lists no longer match in between.
void FlightSelectionDialog::showEvent(QShowEvent *event)
{
  available->clear();
  selected->clear();
  for (const BaseFlightElement *flight : availableFlights)
    addRow(available, flight);
  for (const BaseFlightElement *flight : selectedFlights)
    addRow(selected, flight);
  QDialog::showEvent(event);
}

void FlightSelectionDialog::moveOne(QListWidget *fromList, QList<BaseFlightElement *> &from, QListWidget *toList,
                                    QList<BaseFlightElement *> &to)
{
  const int row = fromList->currentRow();
  // The current row is -1 when the widget has none, for example while it is empty.
  if (row < 0 || row >= from.size())
    return;
  // takeItem() hands the row over without deleting it and addItem() gives it to the other widget,
  // tool tip included. Both sides append at the end: moving B out of A, B, C to a list holding D
  // leaves A, C and D, B in widgets and lists alike.
  toList->addItem(fromList->takeItem(row));
  to.append(from.takeAt(row));
}

void FlightSelectionDialog::moveAll(QListWidget *fromList, QList<BaseFlightElement *> &from, QListWidget *toList,
                                    QList<BaseFlightElement *> &to)
{
  // The two lists must be different ones, since one grows while the other is walked. New rows are
  // made for the target, and the old ones are deleted by clear() below.
  for (BaseFlightElement *flight : from) {
    to.append(flight);
    addRow(toList, flight);
  }
  from.clear();
  fromList->clear();
}

void FlightSelectionDialog::slotAddOne()
{
  moveOne(available, availableFlights, selected, selectedFlights);
}

void FlightSelectionDialog::slotMoveOne()
{
  moveOne(selected, selectedFlights, available, availableFlights);
}

void FlightSelectionDialog::slotAddAll()
{
  moveAll(available, availableFlights, selected, selectedFlights);
}

void FlightSelectionDialog::slotMoveAll()
{
  moveAll(selected, selectedFlights, available, availableFlights);
}

void FlightSelectionDialog::swapSelected(int row, int other)
{
  // The target index counts after the removal, in insertItem() as in QList::move(), so both sides
  // end up equal: with A, B, C, row 2 and other 1 give A, C, B.
  QListWidgetItem *item = selected->takeItem(row);
  selected->insertItem(other, item);
  selectedFlights.move(row, other);
  // Keeps the moved flight current, so repeated clicks carry the same flight further.
  selected->setCurrentRow(other);
}

void FlightSelectionDialog::slotMoveUp()
{
  const int row = selected->currentRow();
  // Row 0 is already at the top, and -1 means that no row is current; neither moves.
  if (row > 0 && row < selectedFlights.size())
    swapSelected(row, row - 1);
}

void FlightSelectionDialog::slotMoveDown()
{
  const int row = selected->currentRow();
  // With three flights, rows 0 and 1 can move down and row 2 stays.
  if (row >= 0 && row + 1 < selectedFlights.size())
    swapSelected(row, row + 1);
}

void FlightSelectionDialog::slotAccept()
{
  if (!selectedFlights.isEmpty()) {
    accept();
    return;
  }
  const QMessageBox::StandardButton answer = UserInteraction::instance().message(
    QMessageBox::Warning, this, tr("No flights selected"),
    QStringLiteral("<html>")
      + tr("No flights are selected, so a flight<br>group cannot be created or modified!<br><br>Exit dialog?")
      + QStringLiteral("</html>"),
    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  // Any other answer leaves the dialog open with both lists as they were.
  if (answer == QMessageBox::Yes)
    reject();
}
