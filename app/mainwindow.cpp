#include "app/mainwindow.h"

MainWindow *globalMainWindow = nullptr;

MainWindow::MainWindow(QWidget *parent, Qt::WindowFlags flags)
  : QMainWindow(parent, flags)
{
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(tr("Tevra"));
  resize(1024, 768);
}

MainWindow::~MainWindow() = default;

MainWindow *MainWindow::instance()
{
  return globalMainWindow;
}
