#pragma once

#include <QWidget>

class LatEdit;
class LongEdit;
class QComboBox;
class QLabel;

// The projection of the map and its parameters: the Lambert projection with
// two standard parallels and an origin longitude, the cylindrical one with
// one standard parallel. Each projection keeps its own values while the user
// switches between them; the entries show those of the selected one.
class ConfigProjectionPage : public QWidget
{
  Q_OBJECT

public:
  enum ShownType { Lambert = 0, Cylindrical = 1, NoType = 2 };

  explicit ConfigProjectionPage(QWidget *parent);
  ~ConfigProjectionPage() override;

  int shownType() const { return shown; }
  int selectedType() const;

  // Writes "/MapData/ProjectionType"; then the four kept parameters.
  void saveType();
  void saveParameters();

  // The home latitude becomes the cylindrical standard parallel (kept value
  // and setting).
  void takeHomeLatitude(int latitude);

public slots:
  // Commits what the entries show into the kept values of the shown type,
  // then shows type (2: none).
  void slotSelectProjection(int type);
  void slotDefaultProjection();

private:
  QComboBox *typeBox = nullptr;
  LatEdit *firstEdit = nullptr;
  LatEdit *secondEdit = nullptr;
  LongEdit *originEdit = nullptr;
  QLabel *secondLabel = nullptr;
  QLabel *originLabel = nullptr;

  int lambertParallel1 = -1;
  int lambertParallel2 = -1;
  int lambertOrigin = -1;
  int cylinderParallel = -1;
  int shown = NoType;
};
