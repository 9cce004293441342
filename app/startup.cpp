/*
 * Takes the program from its first settings to a shown main window and a handled command line. The
 * settings object carries results on to other code: initialise() stores the installation root
 * there, and ApplicationFolders reads it back. createMainWindow() hands out the window that
 * processCommandLine() then works on, first the catalogue, then the file, then the image. An empty
 * result keeps the program running, while a number ends it.
 */
#include "app/startup.h"

#include "app/commandline.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QBitmap>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSplashScreen>
#include <QUrl>

#include <csignal>
#include <cstdio>

namespace Startup {

namespace {
void printError(const QString &text)
{
  // fputs() writes the text as it is, so a percent sign in a file name is not taken for a format.
  std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
  std::fflush(stderr);
}
} // namespace

QString compileDate()
{
  // For days below 10 __DATE__ is padded with a second space before the day, which simplified()
  // reduces to one.
  return QStringLiteral(__DATE__).simplified();
}

QString installRoot(const QString &argv0)
{
  QString program = argv0;
  // A bare name was found on the PATH: the running binary names its folder.
  if (!program.contains(QLatin1Char('/')) && !QCoreApplication::applicationFilePath().isEmpty())
    program = QCoreApplication::applicationFilePath();
  // canonicalPath() resolves links, so a link to a program in another folder gives the folder of
  // the real file. It is empty when the file does not exist, and then the result is empty too.
  const QString folder = QFileInfo(program).canonicalPath();
  return QFileInfo(folder).canonicalFilePath();
}

void initialise(const QString &argv0)
{
#ifdef SIGXFSZ
  // The default action of this signal ends the process; once it is ignored, the write returns an
  // error instead.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  QCoreApplication::setOrganizationName(QStringLiteral("Tevra"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("tevra.org"));
  QCoreApplication::setApplicationName(QStringLiteral("tevra"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TEVRA_VERSION));

  globalSettings->setValue(QStringLiteral("/Main/CompileDate"), compileDate());

  // Numbers are formatted and parsed with a decimal point whatever the
  // user's locale. Qt 6 reads and writes UTF-8 by default.
  QLocale::setDefault(QLocale::c());

  const QString root = installRoot(argv0);
  // ApplicationFolders::installRoot() reads this key; an empty value makes it fall back to the
  // folder of the running binary.
  globalSettings->setValue(QStringLiteral("/Path/InstallRoot"), root);

  qCDebug(lcApp) << "Tevra Version:" << TEVRA_VERSION;
  qCDebug(lcApp) << "Tevra Built Date:" << compileDate();
  qCDebug(lcApp) << "Tevra Install Root:" << root;
}

MainWindow *createMainWindow(bool splash)
{
  if (splash && globalSettings->value(QStringLiteral("/GeneralOptions/Logo"), true).toBool()) {
    QSplashScreen screen(QPixmap(QStringLiteral(":/pics/splash.png")));
    screen.setMask(QBitmap(QStringLiteral(":/pics/splash_mask.png")));
    screen.show();
    // The event loop is not running yet, so the splash needs this call to be painted before the
    // constructor below keeps the thread busy.
    QCoreApplication::processEvents();
    auto *window = new MainWindow();
    // Set only once the constructor has returned, so code running inside it cannot use this
    // pointer, but code run by show() can.
    globalMainWindow = window;
    UserInteraction::setParentWindow(window);
    window->show();
    screen.finish(window);
    return window;
  }
  auto *window = new MainWindow();
  globalMainWindow = window;
  UserInteraction::setParentWindow(window);
  window->show();
  return window;
}

std::optional<int> processCommandLine(MainWindow &window, const CommandLine &line)
{
  if (!line.catalog.isEmpty()) {
    qCDebug(lcApp) << "WaypointCatalog" << line.catalog << "specified at startup, trying to open it.";
    window.slotSetWaypointCatalog(line.catalog);
  }
  if (!line.fileGiven)
    return std::nullopt;

  const bool batch = line.isBatchRun();
  if (line.exportPng)
    globalSettings->setValue(QStringLiteral("/GeneralOptions/ShowWaypointWarnings"), false);

  // openFile() stands first in the condition, so it is called in both kinds of run. A failure ends
  // only a batch run; an interactive one goes on to the image.
  if (!window.openFile(QUrl::fromLocalFile(line.fileName)) && batch) {
    printError(QCoreApplication::translate("Startup", "tevra: cannot open the file %1").arg(line.fileName));
    return ExitFileNotOpened;
  }

  if (line.exportPng) {
    globalSettings->setValue(QStringLiteral("/CommentSettings/ShowComment"), line.comment);
    qCDebug(lcApp) << "Writing PNG...";
    // The map draws its layers at the image size (only when both sides are
    // given): beyond the cap that is gigabytes of pictures.
    const bool resized = line.width() > 0 && line.height() > 0;
    // A side equal to the cap passes: 16384 x 16384 is written, 16385 x 100 is refused. 20000 x 0
    // does not count as resized and skips this test.
    if (resized && (line.width() > MaxImageSide || line.height() > MaxImageSide)) {
      const QString reason = QCoreApplication::translate("Startup", "%1 x %2 pixels, more than %3 pixels a side")
                               .arg(line.width())
                               .arg(line.height())
                               .arg(MaxImageSide);
      if (batch) {
        // Both values go in with one arg() call, so a "%2" inside the URL is not replaced by the
        // reason.
        printError(QCoreApplication::translate("Startup", "tevra: cannot write the image %1: %2")
                     .arg(line.exportUrl, reason));
        return ExitImageNotWritten;
      }
      UserInteraction::warning(&window, QCoreApplication::translate("Startup", "Save map as image"),
                               QCoreApplication::translate("Startup", "<html>The map image %1 is not written: "
                                                                      "%2.</html>")
                                 .arg(line.exportUrl.toHtmlEscaped(), reason));
      return std::nullopt;
    }
    // Taken as a URL: only the file scheme writes, so a plain path is refused
    // rather than guessed at.
    const QUrl target(line.exportUrl);
    if (!window.savePixmap(target, line.width(), line.height()) && batch) {
      // A plain path such as map.png has no scheme and gets the message with the hint.
      if (target.scheme() == QLatin1String("file"))
        printError(QCoreApplication::translate("Startup", "tevra: cannot write the image %1").arg(line.exportUrl));
      else
        printError(QCoreApplication::translate("Startup", "tevra: cannot write the image %1: not a file URL "
                                                          "(for example file:tevra_map.png)")
                     .arg(line.exportUrl));
      return ExitImageNotWritten;
    }
  }

  if (batch) {
    qCDebug(lcApp) << "Exiting.";
    return 0;
  }
  return std::nullopt;
}

} // namespace Startup
