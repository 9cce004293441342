/*
 * Checks the help window's first-start size, text display and link handling, and the message box
 * whose result is the state of its check box. The widgets are built directly, without a main
 * window, and driven by key presses and slot calls. Cleared settings make each test begin like a
 * first start.
 */
#include "base/globalsettings.h"
#include "app/helpwindow.h"
#include "app/messagehelpbox.h"
#include "testenv.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>

// Stands in for the desktop's web browser.
class LinkCatcher : public QObject
{
  Q_OBJECT

public:
  // Compared as a whole list, so a link opened twice fails the test too.
  QList<QUrl> opened;

public slots:
  // Has to stay a slot: QDesktopServices calls it by the name given to setUrlHandler().
  void open(const QUrl &url) { opened << url; }
};

class TestHelpWidgets : public QObject
{
  Q_OBJECT

private slots:
  void init()
  {
    globalSettings->clear();
  }

  void helpWindowTakesItsSizeOnTheFirstStartOnly()
  {
    {
      // The block destroys this window before the second one is built, as between two program
      // runs.
      HelpWindow help;
      QCOMPARE(help.size(), QSize(600, 300));
      QCOMPARE(help.objectName(), QString("HelpWindow"));
      QCOMPARE(help.windowTitle(), QString("Tevra Help"));
    }
    // The fallback is true, so a key that was never written fails the check.
    QCOMPARE(globalSettings->value("/HelpWindow/FirstOpen", true).toBool(), false);
    HelpWindow later;
    QVERIFY(later.size() != QSize(600, 300));
  }

  void helpWindowShowsTheLastText()
  {
    HelpWindow help;
    QString first = "<b>first</b> text";
    QString second = "second <a href=\"https://example.org\">link</a>";
    help.slotShowHelpText(first);
    help.slotShowHelpText(second);
    QVERIFY(help.html().contains("second"));
    QVERIFY(!help.html().contains("first"));
    help.slotClearView();
    QVERIFY(!help.html().contains("second"));
  }

  void helpWindowOpensExternalLinksOutside()
  {
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QString text = "<p>Read <a href=\"https://example.org/help\">more</a>.</p>";
    help.slotShowHelpText(text);

    auto *browser = help.findChild<QTextBrowser *>();
    QVERIFY(browser);
    browser->setFocus();
    // Tab selects the first link in the browser and Return activates it, which needs the keyboard
    // focus set above.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    // Removed before the comparisons, since a failing one returns at once and would leave the
    // handler pointing at the local catcher.
    QDesktopServices::unsetUrlHandler("https");

    QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://example.org/help")});
    // The help text is still there, so the link did not replace the page.
    QVERIFY(help.html().contains("more"));
  }

  void messageBoxAnswersItsCheckBox_data()
  {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("result");
    QTest::newRow("ticked") << true << 1;
    QTest::newRow("cleared") << false << 0;
  }

  void messageBoxAnswersItsCheckBox()
  {
    QFETCH(bool, ticked);
    MessageHelpBox box(nullptr, "Help Task menu");
    box.setMessage("<html>short</html>");
    QVERIFY(box.isVisible());
    QVERIFY(box.showAgainBox()->isChecked());
    QCOMPARE(box.textView()->minimumSize(), QSize(500, 300));
    QVERIFY(qobject_cast<QPushButton *>(box.focusWidget()));

    // Escape and closing go through reject(): the box stays open.
    QTest::keyClick(&box, Qt::Key_Escape);
    box.reject();
    QVERIFY(!box.close());
    QVERIFY(box.isVisible());

    box.showAgainBox()->setChecked(ticked);
    box.accept();
    QVERIFY(!box.isVisible());
    // Both rows end through accept(), so the result reflects only the check box: 1 when ticked, 0
    // when cleared.
    QTEST(box.result(), "result");
  }

  void messageBoxGivesTheAddedRoomToTheText()
  {
    MessageHelpBox box(nullptr, "Welcome to Tevra");
    box.setMessage("<html>short</html>");
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QSize text = box.textView()->size();
    const QSize check = box.showAgainBox()->size();
    QVERIFY(text.width() >= 500 && text.height() >= 300);

    box.resize(box.size() + QSize(200, 150));
    // The layout may follow the resize later, hence the retry. A text view of 500 x 300 would have
    // to grow to 700 x 450.
    QTRY_COMPARE(box.textView()->size(), text + QSize(200, 150));
    QCOMPARE(box.showAgainBox()->height(), check.height());
  }
};

TEVRA_TEST_MAIN(TestHelpWidgets)
#include "tst_helpwidgets.moc"
