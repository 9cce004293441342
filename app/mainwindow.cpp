#include "app/mainwindow.h"

#include "app/globalsettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPixmapCache>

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

QPixmap MainWindow::getPixmap(const QString &name)
{
  const QString key = QStringLiteral(":/pics/") + name;
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap))
    return pixmap;
  if (!pixmap.load(key))
    qWarning("Could not load Pixmap file '%s'. Maybe it was not installed?", key.toLatin1().constData());
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QString MainWindow::getApplicationDataDirectory()
{
  return globalSettings->value(QStringLiteral("/Path/ApplicationDataDirectory"),
                               QDir::homePath() + QStringLiteral("/Tevra"))
    .toString();
}

bool MainWindow::createApplicationDataDirectory()
{
  qDebug() << "MainWindow::createApplicationDataDirectory()";
  const QString path = getApplicationDataDirectory();
  QDir dir(path);
  if (!dir.exists())
    dir.mkpath(path);
  if (!dir.exists()) {
    qWarning() << "MainWindow: Cannot create Application data directory:" << path;
    return false;
  }
  if (!QFileInfo(path).isReadable()) {
    qWarning() << "MainWindow: Application data directory:" << path << "not readable!";
    return false;
  }
  return true;
}
