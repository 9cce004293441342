/*
 * Checks what callers get back when they put a question, a dialog, a folder choice or a menu to
 * the user through the installed UserInteraction. The silent implementation replies without
 * asking; a scripted one replies from queues the test fills beforehand and records what it was
 * asked. The installed object is shared by the whole process, so tests that install a scripted one
 * finish with install(nullptr), which brings the silent one back.
 */
#include "base/scripteduserinteraction.h"
#include "base/silentuserinteraction.h"
#include "base/userinteraction.h"
#include "testenv.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>

class TestUserInteraction : public QObject
{
  Q_OBJECT

private slots:
  // Each row pairs a set of buttons with the reply that commits to the least: No or Cancel where
  // the set has one, else the single button offered.
  void safeChoice_data()
  {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("expected");
    QTest::newRow("yes-no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("save-discard-cancel") << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                                         << int(QMessageBox::Cancel);
    QTest::newRow("ok") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
    QTest::newRow("yes only") << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("none") << int(QMessageBox::NoButton) << int(QMessageBox::NoButton);
  }

  void safeChoice()
  {
    QFETCH(int, buttons);
    QFETCH(int, expected);
    QCOMPARE(int(UserInteraction::safeChoice(QMessageBox::StandardButtons(buttons))), expected);
  }

  void defaultIsSilent()
  {
    UserInteraction::install(nullptr);
    QDialog dialog;
    QCOMPARE(UserInteraction::instance().execDialog(dialog), int(QDialog::Rejected));
    QCOMPARE(UserInteraction::question(nullptr, "Download", "<b>Download</b> missing tiles?"), QMessageBox::No);
    QVERIFY(dynamic_cast<SilentUserInteraction *>(&UserInteraction::instance()));
  }

  void scriptedRecordsAndAnswers()
  {
    auto *scripted = ScriptedUserInteraction::installNew();
    scripted->answers << QMessageBox::Yes;
    // One answer and one path are queued, yet each is asked for twice: the first call uses up the
    // entry, the second finds the queue empty and falls back to No or to an empty path.
    scripted->paths << "/tmp/maps";
    QCOMPARE(UserInteraction::question(nullptr, "T", "first"), QMessageBox::Yes);
    QCOMPARE(UserInteraction::question(nullptr, "T", "second"), QMessageBox::No);
    QCOMPARE(UserInteraction::instance().existingDirectory(nullptr, "c", "d"), QString("/tmp/maps"));
    QCOMPARE(UserInteraction::instance().existingDirectory(nullptr, "c", "d"), QString());
    // Folder requests leave no record here, so the two questions make two.
    QCOMPARE(scripted->asked.size(), 2);
    QCOMPARE(scripted->asked.at(1).text, QString("second"));
    UserInteraction::install(nullptr);
  }

  // A menu choice through the seam behaves as in a real menu: the entry
  // triggers; a hidden or disabled one cannot be chosen; silent chooses none.
  void menuChoice()
  {
    QMenu menu("Map Menu");
    QAction *shown = menu.addAction("&Center map");
    QAction *hidden = menu.addAction("Edit waypoint X");
    hidden->setVisible(false);
    menu.addSeparator();
    QAction *disabled = menu.addAction("Zoom In");
    disabled->setEnabled(false);
    QSignalSpy shownSpy(shown, &QAction::triggered);
    QSignalSpy hiddenSpy(hidden, &QAction::triggered);
    QSignalSpy disabledSpy(disabled, &QAction::triggered);

    auto *scripted = ScriptedUserInteraction::installNew();
    // Each execMenu() call takes the next chooser. The second and third return an action that is
    // hidden or disabled, which execMenu() must turn into null without triggering it.
    scripted->menus << [](QMenu &m) { return ScriptedUserInteraction::entry(m, "Center map"); }
                    << [hidden](QMenu &) { return hidden; } << [disabled](QMenu &) { return disabled; };
    QCOMPARE(UserInteraction::instance().execMenu(menu, QPoint(5, 5)), shown);
    QCOMPARE(UserInteraction::instance().execMenu(menu, QPoint(5, 5)), nullptr);
    QCOMPARE(UserInteraction::instance().execMenu(menu, QPoint(5, 5)), nullptr);
    QCOMPARE(shownSpy.size(), 1);
    QCOMPARE(hiddenSpy.size(), 0);
    QCOMPARE(disabledSpy.size(), 0);
    QCOMPARE(scripted->menuTitles, QStringList({"Map Menu", "Map Menu", "Map Menu"}));
    // In the record the mnemonic ampersand is dropped, the hidden entry is left out, a separator
    // becomes a dash and a disabled entry stands in brackets.
    QCOMPARE(scripted->menuEntries.first(), QStringList({"Center map", "-", "[Zoom In]"}));

    UserInteraction::install(nullptr);
    QCOMPARE(UserInteraction::instance().execMenu(menu, QPoint(5, 5)), nullptr);
    QCOMPARE(shownSpy.size(), 1);
  }

  void plainTextOfHtml()
  {
    // A line break turns into one space, so the words around it stay apart.
    QCOMPARE(SilentUserInteraction::plainText("The selected file<BR><B>a.igc</B><BR>does not exist!"),
             QString("The selected file a.igc does not exist!"));
  }
};

TEVRA_TEST_MAIN(TestUserInteraction)
#include "tst_userinteraction.moc"
