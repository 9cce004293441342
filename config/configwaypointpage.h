#pragma once

#include <QString>
#include <QWidget>

class ConfigPathPage;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// Which waypoint catalogue the waypoint panel offers as its default: none,
// the one opened last, or one chosen file.
class ConfigWaypointPage : public QWidget
{
  Q_OBJECT

public:
  // pathPage gives the waypoint folder as typed, where the chooser starts.
  ConfigWaypointPage(QWidget *parent, const ConfigPathPage &pathPage);
  ~ConfigWaypointPage() override;

  // Writes the mode and, by the mode, the catalogue name.
  void save();

public slots:
  void slotSelectDefaultCatalog(int mode);
  void slotSearchDefaultWaypoint();
  void slotDefaultWaypoint();

private:
  const ConfigPathPage &paths;
  QButtonGroup *modeGroup = nullptr; // Qt child
  QLineEdit *pathEdit = nullptr;
  QPushButton *chooseButton = nullptr;
};
