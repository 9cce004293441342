#include "base/qtuserinteraction.h"
#include "base/progressform.h"
#include "testenv.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPixmap>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QSortFilterProxyModel>
#include <QSplashScreen>
#include <QTimer>

// The real dialogs, answered by a timer that closes whatever modal window
// comes up.
class TestQtUserInteraction : public QObject
{
  Q_OBJECT

private slots:
  // The progress form is a window-modal dialog over the parent, shown at
  // once; a poll answers the cancel button and lets events run.
  void progressFormShowsAndCancels()
  {
    QWidget window;
    window.show();
    QtUserInteraction interaction;
    std::unique_ptr<ProgressForm> form =
      interaction.progress(&window, "Loading flight...", "<html>file <B>x</B></html>", 100);
    auto *dialog = window.findChild<QProgressDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QString("Loading flight..."));
    QVERIFY(!form->poll(40));
    QCOMPARE(dialog->value(), 40);
    form->setLabelText("<html>checking</html>");
    QTimer::singleShot(0, dialog, &QProgressDialog::cancel); // a click while events run
    QVERIFY(form->poll(50));
    form.reset();
    QVERIFY(!window.findChild<QProgressDialog *>());
  }

  // The splash screen stays on top with many window managers: a question
  // asked while it is up (the first redraw asks for downloads before the
  // splash has finished) must not hide behind it.
  void closesTheSplashScreenFirst_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("message box") << "message";
    QTest::newRow("dialog") << "dialog";
    QTest::newRow("file chooser") << "file";
  }

  void closesTheSplashScreenFirst()
  {
    QFETCH(QString, kind);
    QPixmap picture(60, 40);
    picture.fill(Qt::darkBlue);
    QSplashScreen splash(picture);
    splash.show();
    QVERIFY(splash.isVisible());

    bool asked = false;
    bool splashVisible = true;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
      auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!modal)
        return;
      asked = true;
      splashVisible = splash.isVisible();
      modal->done(QDialog::Rejected);
    });
    answer.start();

    QtUserInteraction interaction;
    if (kind == QLatin1String("message")) {
      interaction.message(QMessageBox::Question, nullptr, QStringLiteral("Download"),
                          QStringLiteral("Download the missing map files?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    } else if (kind == QLatin1String("dialog")) {
      QDialog dialog;
      interaction.execDialog(dialog);
    } else {
      interaction.openFileName(nullptr, QStringLiteral("Open"), TestEnv::home(), QString());
    }
    answer.stop();

    QVERIFY(asked);
    QVERIFY(!splashVisible);
  }

  void openChooserListing_data()
  {
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("one file, sorted") << false << true;
    QTest::newRow("several files, sorted") << true << true;
    QTest::newRow("one file, plain") << false << false;
  }

  // A sorted chooser is the toolkit's own dialog with a sorting proxy model
  // whose sorting follows the changing folder.
  void openChooserListing()
  {
    QFETCH(bool, several);
    QFETCH(bool, sorted);
    bool asked = false;
    bool dynamicProxy = false;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
      auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!chooser)
        return;
      asked = true;
      auto *proxy = qobject_cast<QSortFilterProxyModel *>(chooser->proxyModel());
      dynamicProxy = proxy && proxy->dynamicSortFilter();
      mode = chooser->fileMode();
      chooser->reject();
    });
    answer.start();

    QtUserInteraction interaction;
    const auto listing = sorted ? UserInteraction::FileListing::Sorted : UserInteraction::FileListing::Plain;
    const QStringList chosen =
      several ? interaction.openFileNames(nullptr, "Open Flight", TestEnv::home(), "IGC (*.igc)", listing)
              : QStringList{interaction.openFileName(nullptr, "Open Task", TestEnv::home(), "Tasks (*.tevratsk)",
                                                     listing)}.filter(QRegularExpression("."));
    answer.stop();

    QVERIFY(asked);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(dynamicProxy, sorted);
    QCOMPARE(mode, several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
};

TEVRA_TEST_MAIN(TestQtUserInteraction)
#include "tst_qtuserinteraction.moc"
