#pragma once

#include <QMainWindow>

// The program's main window.
class MainWindow : public QMainWindow
{
  Q_OBJECT

public:
  explicit MainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
  ~MainWindow() override;

  static MainWindow *instance();
};

// The one main window; null until its constructor has returned in main.
extern MainWindow *globalMainWindow;
