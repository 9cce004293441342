#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QString>

// The program's main window.
class MainWindow : public QMainWindow
{
  Q_OBJECT

public:
  explicit MainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
  ~MainWindow() override;

  static MainWindow *instance();

  // The compiled-in picture ":/pics/" + name; works without a main window.
  static QPixmap getPixmap(const QString &name);

  // "/Path/ApplicationDataDirectory", default the home folder + "/Tevra".
  static QString getApplicationDataDirectory();

  // Creates the application data folder when missing; false when it cannot
  // be created or read.
  static bool createApplicationDataDirectory();
};

// The one main window; null until its constructor has returned in main.
extern MainWindow *globalMainWindow;
