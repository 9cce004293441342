/*
 * Starts the program, either with a window for a person or as an unattended batch run. The command
 * line is parsed first, and a batch run without a file ends with the usage text before any setup.
 * Otherwise the question handler is installed, the main window built and the command line carried
 * out, which may end the program without an event loop.
 */
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "base/qtuserinteraction.h"
#include "base/silentuserinteraction.h"
#include "app/startup.h"
#include "base/userinteraction.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  const CommandLine line = CommandLine::parse(QCoreApplication::arguments());
  if (line.batchWithoutFile()) {
    std::fputs(qPrintable(CommandLine::usage()), stderr);
    return Startup::ExitUsage;
  }
  Startup::initialise(QString::fromLocal8Bit(argv[0]));

  // A batch run never waits for a person: no splash, no welcome box, and
  // every question takes its safe answer.
  const bool batch = line.isBatchRun();
  if (batch)
    UserInteraction::install(std::make_unique<SilentUserInteraction>());
  else
    UserInteraction::install(std::make_unique<QtUserInteraction>());

  MainWindow *window = Startup::createMainWindow(!batch);
  if (!batch) {
    window->showWelcome();
    window->startUpdateChecks();
  }

  if (const auto exitCode = Startup::processCommandLine(*window, line)) {
    delete window;
    globalMainWindow = nullptr;
    return *exitCode;
  }

  const int result = app.exec();
  // The window has to go while the QApplication on the stack still exists, as widgets cannot
  // outlive it.
  delete globalMainWindow;
  globalMainWindow = nullptr;
  return result;
}
