#pragma once

#include "geo/wgspoint.h"

#include <QDialog>
#include <QHash>
#include <QString>

class LatEdit;
class LongEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QShowEvent;

// The filter of a waypoint catalogue: which types are shown and whether the
// waypoints are limited to a radius around a centre or to an area. Knows no
// catalogue: the waypoint panel fills it before showing it and reads it back
// after OK. Cancel returns to the state it had when it was shown.
class WaypointImpFilterDialog : public QDialog
{
  Q_OBJECT

public:
  explicit WaypointImpFilterDialog(QWidget *parent = nullptr);
  ~WaypointImpFilterDialog() override;

  // 1 radius, 2 area.
  int getFilter() const;
  void setFilter(int filter);
  int getCenterRef() const { return centerRef; }
  // The radius of the checked centre kind; 0 for "Off" or without a centre.
  double getRadius() const;
  // Selects the entry of exactly that text, else "Off".
  void setRadius(const QString &text);
  // The position of the airfield named in the box; (0, 0) for none.
  WGSPoint getAirfieldRef() const;

  QCheckBox *useAll = nullptr;
  QCheckBox *airfields = nullptr;
  QCheckBox *gliderfields = nullptr;
  QCheckBox *navaids = nullptr;
  QCheckBox *outlandings = nullptr;
  QCheckBox *obstacles = nullptr;
  QCheckBox *landmarks = nullptr;
  QCheckBox *hotspots = nullptr;

  LatEdit *fromLat = nullptr;
  LongEdit *fromLon = nullptr;
  LatEdit *toLat = nullptr;
  LongEdit *toLon = nullptr;
  LatEdit *posLat = nullptr;
  LongEdit *posLon = nullptr;

  QString airfieldRefName;

  QRadioButton *positionRadio = nullptr;
  QRadioButton *homesiteRadio = nullptr;
  QRadioButton *mapCenterRadio = nullptr;
  QRadioButton *airfieldRadio = nullptr;
  QRadioButton *radiusRadio = nullptr;
  QRadioButton *areaRadio = nullptr;

  QGroupBox *filterGroup = nullptr;
  QGroupBox *areaFromGroup = nullptr;
  QGroupBox *areaToGroup = nullptr;
  QGroupBox *radiusGroup = nullptr;

  QComboBox *airfieldRefBox = nullptr;
  QComboBox *radiusBox = nullptr;
  QLabel *radiusUnitLabel = nullptr;

public slots:
  void slotChangeUseAll();
  void slotClear();
  void selectRadius(int kind);
  void slotAirfieldRefChanged(const QString &name);
  void slotRadiusChanged(int index);
  void slotFilterChanged(int filter);
  void slotCancel();
  void slotOk();

protected:
  void showEvent(QShowEvent *event) override;

private:
  struct SavedState
  {
    bool checks[8] = {};
    bool radios[6] = {};
    int coordinates[6] = {};
    int centerRef = 1;
    int airfieldIndex = 0;
  };

  QList<QCheckBox *> typeSwitches() const;
  // "Check/Uncheck all" is ticked exactly while every type is.
  void followTypeSwitches();
  QList<QRadioButton *> radioButtons() const;
  void fillAirfieldBox();
  void saveState();
  // The remembered radius index of the checked centre button, 5 with none.
  void showRememberedRadius();
  int checkedCenter() const;

  int centerRef = 1;
  bool settingAllTypes = false;
  QHash<QString, WGSPoint> airfieldByName;
  SavedState savedState;
  int radiusIndexByCenter[4] = {6, 6, 6, 6};
  QButtonGroup *centerButtons = nullptr;
  QButtonGroup *filterButtons = nullptr;
};
