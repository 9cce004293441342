#pragma once

#include <QDialog>
#include <QString>

class LatEdit;
class LongEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Waypoint;

// Every field of one waypoint. In create mode (the default) an accepted
// dialog builds a new record from its fields and sends it with addWaypoint;
// the receiver owns it. In edit mode the caller fills the fields, runs the
// dialog and reads them back; nothing is sent. Both modes check the fields
// before the dialog closes.
class WaypointDialog : public QDialog
{
  Q_OBJECT

public:
  explicit WaypointDialog(QWidget *parent = nullptr);
  ~WaypointDialog() override;

  // The elevation field in metres, read in the altitude unit.
  float getElevation() const;
  int getWaypointType() const;
  int getSurface() const;
  void setWaypointType(int type);
  void setSurface(int surface);

  // The runway designator chosen (0 none, 1 to 36) and the opposite one.
  static int oppositeHeading(int heading);

  LatEdit *latitudeEdit = nullptr;
  LongEdit *longitudeEdit = nullptr;
  QLineEdit *nameEdit = nullptr;
  QLineEdit *descriptionEdit = nullptr;
  QLineEdit *countryEdit = nullptr;
  QLineEdit *icaoEdit = nullptr;
  QLineEdit *frequencyEdit = nullptr;
  QComboBox *runwayBox = nullptr;
  QLineEdit *lengthEdit = nullptr;
  QLineEdit *commentEdit = nullptr;
  QCheckBox *landableBox = nullptr;
  QComboBox *typeBox = nullptr;
  QComboBox *surfaceBox = nullptr;
  QPushButton *applyButton = nullptr;
  bool editMode = false;
  QLineEdit *elevationEdit = nullptr;
  QLabel *elevationLabel = nullptr;

signals:
  void addWaypoint(Waypoint *waypoint);

public slots:
  void clear();
  void enableApplyButton(bool enable);
  // Metres, shown in the altitude unit.
  void setElevation(double metres);

private slots:
  void slotTextEditedName(const QString &text);
  void slotTextEditedCountry(const QString &text);
  void slotAccept();
  void slotAddWaypoint();

private:
  void updateElevationLabel();
  // The first field that is missing, malformed or out of range, with its
  // message shown; false then.
  bool checkFields();
  // The elevation field in metres; false when it holds no number.
  bool elevationMetres(double &metres) const;
};
