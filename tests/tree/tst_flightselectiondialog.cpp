/*
 * Drives FlightSelectionDialog through its slots and compares two views of the same state: the
 * public pointer lists availableFlights and selectedFlights, and the rows of the two list widgets.
 * The tests fill the pointer lists, call show(), and then check after the moves that rows and
 * pointers still agree in content and order. Questions the dialog asks are answered from a script,
 * so accepting without a selection can be tested without a user.
 */
#include "base/scripteduserinteraction.h"
#include "flights/flightgroup.h"
#include "tree/flightselectiondialog.h"
#include "testenv.h"

#include <QFileInfo>
#include <QListWidget>

#include <deque>

namespace {

// The rows as "name (tool tip)".
QStringList rows(const QListWidget *list)
{
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << list->item(i)->text() + " (" + list->item(i)->toolTip() + ")";
  return texts;
}

QStringList names(const QList<BaseFlightElement *> &elements)
{
  QStringList texts;
  for (const BaseFlightElement *element : elements)
    texts << element->getFileName();
  return texts;
}

// What the rows of the elements show: the file name, the path in the tool tip.
QStringList shown(const QList<BaseFlightElement *> &elements)
{
  QStringList texts;
  for (const BaseFlightElement *element : elements)
    texts << QFileInfo(element->getFileName()).fileName() + " (" + element->getFileName() + ")";
  return texts;
}

} // namespace

class TestFlightSelectionDialog : public QObject
{
  Q_OBJECT

  // Stand-ins for flights: named elements of their own.
  std::deque<FlightGroup> elements;
  // Replaced in init(), so the answers and recorded questions of one test do not reach the next.
  ScriptedUserInteraction *scripted = nullptr;

  BaseFlightElement *element(const QString &name)
  {
    // A deque keeps its elements in place when it grows at the end, so the pointers handed out
    // earlier stay valid. A vector could move them and leave the dialog with dangling pointers.
    return &elements.emplace_back(name);
  }

  // Both lists must always show the flights of both pointer lists, in order.
  static void verifyInStep(const FlightSelectionDialog &dialog)
  {
    // QCOMPARE returns from this helper alone: after a mismatch the test counts as failed, but the
    // calling test goes on.
    QCOMPARE(rows(dialog.availableList()), shown(dialog.availableFlights));
    QCOMPARE(rows(dialog.selectedList()), shown(dialog.selectedFlights));
  }

private slots:
  void init()
  {
    scripted = ScriptedUserInteraction::installNew();
  }

  // Flights of one day from several folders: the rows show the file names,
  // whole, and their paths in the tool tips.
  void rowsShowFileNamesWithThePathInTheirToolTip()
  {
    FlightSelectionDialog dialog;
    const QString longFolder = "/home/pilot/flights/2016/competition/day 3/";
    dialog.availableFlights = {element(longFolder + "65EX1231.IGC"), element(longFolder + "65EX1232.IGC")};
    // The same file name as in the available list but from another folder, so the tool tip is all
    // that tells the two rows apart.
    dialog.selectedFlights = {element("/media/logger/65EX1231.IGC")};
    dialog.show();
    QCOMPARE(rows(dialog.availableList()),
             (QStringList{"65EX1231.IGC (" + longFolder + "65EX1231.IGC)", "65EX1232.IGC (" + longFolder + "65EX1232.IGC)"}));
    QCOMPARE(rows(dialog.selectedList()), QStringList{"65EX1231.IGC (/media/logger/65EX1231.IGC)"});
    dialog.slotAddAll();
    verifyInStep(dialog);
    dialog.selectedList()->setCurrentRow(0);
    dialog.slotMoveOne();
    verifyInStep(dialog);
  }

  void movesKeepListsAndFlightsInStep()
  {
    FlightSelectionDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Flight Selection"));
    dialog.availableFlights = {element("a"), element("b"), element("c")};
    dialog.selectedFlights = {element("x")};
    dialog.show();
    verifyInStep(dialog);

    dialog.slotAddOne(); // no current row: nothing
    QCOMPARE(names(dialog.selectedFlights), QStringList{"x"});

    // Row 1 is "b". It is appended behind "x", so the selection keeps the order of adding and is
    // not sorted.
    dialog.availableList()->setCurrentRow(1);
    dialog.slotAddOne();
    verifyInStep(dialog);
    QCOMPARE(names(dialog.selectedFlights), (QStringList{"x", "b"}));

    dialog.selectedList()->setCurrentRow(1);
    dialog.slotMoveUp();
    verifyInStep(dialog);
    QCOMPARE(names(dialog.selectedFlights), (QStringList{"b", "x"}));
    // The current row has to follow the moved flight, as the next calls act on "b" again without
    // selecting it anew.
    QCOMPARE(dialog.selectedList()->currentRow(), 0);
    dialog.slotMoveUp(); // first row: nothing
    QCOMPARE(names(dialog.selectedFlights), (QStringList{"b", "x"}));
    dialog.slotMoveDown();
    QCOMPARE(names(dialog.selectedFlights), (QStringList{"x", "b"}));
    dialog.slotMoveDown(); // last row: nothing
    QCOMPARE(names(dialog.selectedFlights), (QStringList{"x", "b"}));
    verifyInStep(dialog);

    // Row 0 is "x", which goes to the end of the available flights, behind "a" and "c".
    dialog.selectedList()->setCurrentRow(0);
    dialog.slotMoveOne();
    verifyInStep(dialog);
    QCOMPARE(names(dialog.availableFlights), (QStringList{"a", "c", "x"}));

    // All to the selection and back: the selected ones come first.
    dialog.slotAddAll();
    verifyInStep(dialog);
    QCOMPARE(names(dialog.selectedFlights), (QStringList{"b", "a", "c", "x"}));
    QVERIFY(dialog.availableFlights.isEmpty());
    dialog.slotMoveAll();
    verifyInStep(dialog);
    QCOMPARE(names(dialog.availableFlights), (QStringList{"b", "a", "c", "x"}));
    QVERIFY(dialog.selectedFlights.isEmpty());
  }

  void acceptNeedsASelection_data()
  {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("result");
    // Rejected is 0, which is also the result of a dialog that has not been closed, so the
    // visibility is what tells the two rows apart.
    QTest::newRow("no: stays open") << int(QMessageBox::No) << true << int(QDialog::Rejected);
    QTest::newRow("yes: rejected") << int(QMessageBox::Yes) << false << int(QDialog::Rejected);
  }

  void acceptNeedsASelection()
  {
    QFETCH(int, answer);
    QFETCH(bool, visible);
    QFETCH(int, result);
    FlightSelectionDialog dialog;
    dialog.availableFlights = {element("a")};
    dialog.show();
    // The answer must be queued first, because the question is asked inside slotAccept().
    scripted->answers.append(QMessageBox::StandardButton(answer));
    dialog.slotAccept();
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().title, QString("No flights selected"));
    QCOMPARE(dialog.isVisible(), visible);
    QCOMPARE(dialog.result(), result);
    QCOMPARE(names(dialog.availableFlights), QStringList{"a"});

    dialog.show();
    dialog.availableList()->setCurrentRow(0);
    dialog.slotAddOne();
    dialog.slotAccept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Still one question: with a flight selected, accepting asks nothing.
    QCOMPARE(scripted->asked.size(), 1);
  }
};

TEVRA_TEST_MAIN(TestFlightSelectionDialog)
#include "tst_flightselectiondialog.moc"
