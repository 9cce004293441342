#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

// The four folders the program starts from: flights, tasks, waypoint
// catalogues and the root of the map data.
class ConfigPathPage : public QWidget
{
  Q_OBJECT

public:
  explicit ConfigPathPage(QWidget *parent);
  ~ConfigPathPage() override;

  // The waypoint folder as typed, for the waypoint catalogue chooser.
  QString waypointDirectory() const;

  // Writes the four folders as typed.
  void save();

public slots:
  void slotSearchFlightPath();
  void slotSearchTaskPath();
  void slotSearchWaypointPath();
  void slotSearchMapPath();
  void slotDefaultPath();

private:
  enum Folder { FlightFolder, TaskFolder, WaypointFolder, MapFolder, FolderCount };

  void choose(Folder folder);

  std::array<QLineEdit *, FolderCount> edits{};
};
