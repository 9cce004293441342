/*
 * Checks the about window as the main window opens it: its texts and properties, its closing, and
 * which of its links reach the desktop. Settings and main window are made anew before each test
 * function and data row, while the link catcher lives as long as the test object and is emptied in
 * between. The catcher takes the desktop's place through URL handlers that hold for the whole
 * process, so a link that is let through ends in its list and starts no program.
 */
#include "app/aboutwidget.h"
#include "app/mainwindow.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "testenv.h"
#include "widgets/weblinks.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

#include <memory>

// Receives what the desktop would open.
class LinkCatcher : public QObject
{
  Q_OBJECT

public:
  QList<QUrl> opened;

public slots:
  // The handlers find this slot by its name "open", so a rename has to be repeated in
  // initTestCase; the compiler would not notice.
  void open(const QUrl &url) { opened << url; }
};

class TestAboutWidget : public QObject
{
  Q_OBJECT

  std::unique_ptr<MainWindow> window;
  LinkCatcher catcher;

  AboutWidget *showAbout()
  {
    window->slotShowAbout();
    return window->findChild<AboutWidget *>();
  }

private slots:
  void initTestCase()
  {
    // The refused schemes are caught too: a link wrongly let through is then counted instead of
    // leaving the test unseen.
    for (const char *scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  }

  void init()
  {
    GlobalSettings::reset();
    ScriptedUserInteraction::installNew();
    window = std::make_unique<MainWindow>();
    catcher.opened.clear();
  }

  void cleanup()
  {
    window.reset();
  }

  void cleanupTestCase()
  {
    // The handlers are taken back while the catcher they point to still exists.
    for (const char *scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }

  void texts()
  {
    globalSettings->setValue("/Main/CompileDate", "2026-12-24");
    AboutWidget *about = showAbout();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QString("About Tevra"));
    QCOMPARE(about->windowModality(), Qt::WindowModal);
    QVERIFY(about->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(about->size(), QSize(600, 550));
    QVERIFY(about->headerText->text().contains("Tevra " + QCoreApplication::applicationVersion()));
    QVERIFY(!about->headerIcon->pixmap().isNull());
    const QString text = about->aboutView->toPlainText();
    QVERIFY2(text.startsWith("Tevra " + QCoreApplication::applicationVersion() + ", compiled at 2026-12-24 with Qt " + QString::fromLatin1(qVersion())),
             qPrintable(text));
    QVERIFY(about->aboutView->toHtml().contains("changes/" + QCoreApplication::applicationVersion()));
    QVERIFY(!about->teamView->toPlainText().isEmpty());
    QVERIFY(about->eulaView->toPlainText().contains("GNU GENERAL PUBLIC LICENSE"));
    QVERIFY(about->eulaView->toPlainText().contains("Version 2, June 1991"));
    auto *tabs = about->findChild<QTabWidget *>();
    QCOMPARE(tabs->tabText(0) + tabs->tabText(1) + tabs->tabText(2), QString("AboutTeamEula"));
  }

  void noCompileDateLeavesItEmpty()
  {
    globalSettings->remove("/Main/CompileDate");
    AboutWidget *about = showAbout();
    // The expected text has a single blank between "at" and "with": an absent date leaves no gap.
    QVERIFY2(about->aboutView->toPlainText().contains(", compiled at with Qt " + QString::fromLatin1(qVersion())), qPrintable(about->aboutView->toPlainText().left(60)));
  }

  void okClosesAndDeletes()
  {
    QPointer<AboutWidget> about = showAbout();
    about->findChild<QPushButton *>()->click();
    // Deletion on close is deferred to the event loop, so the pointer is polled until it turns
    // null.
    QTRY_VERIFY(about.isNull());
    QVERIFY(showAbout());
  }

  void onlyWebLinksOpen_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://tevra.example.org/x" << true;
    QTest::newRow("http") << "http://tevra.example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
    QTest::newRow("mailto") << "mailto:a@example.org" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("no host") << "http:///x" << false;
  }

  void onlyWebLinksOpen()
  {
    QFETCH(QString, link);
    QFETCH(bool, opens);
    AboutWidget *about = showAbout();
    // Announced before the click because QtTest also fails when an expected message does not come.
    // A refused link thus has to log its warning as well as stay out of the catcher.
    if (!opens)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Link not opened"));
    emit about->aboutView->anchorClicked(QUrl(link));
    QCOMPARE(catcher.opened.size(), opens ? 1 : 0);
    // The view itself never navigates.
    QVERIFY(about->aboutView->source().isEmpty());
  }
};

TEVRA_TEST_MAIN(TestAboutWidget)
#include "tst_aboutwidget.moc"
