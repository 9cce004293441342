#include "app/mainwindow.h"
#include "app/qtuserinteraction.h"
#include "app/startup.h"
#include "app/userinteraction.h"

#include <QApplication>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  Startup::initialise(QString::fromLocal8Bit(argv[0]));
  UserInteraction::install(std::make_unique<QtUserInteraction>());

  auto *window = new MainWindow();
  globalMainWindow = window;
  window->show();

  const int result = app.exec();
  delete globalMainWindow;
  globalMainWindow = nullptr;
  return result;
}
