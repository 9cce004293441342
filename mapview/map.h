#pragma once

#include "flights/flightpoint.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

class BaseMapElement;
class Flight;
class FlightTask;
class QAction;
class QMenu;
class QPaintDevice;
class QPainter;
class QTimer;
class Waypoint;
class WaypointCatalog;

// Whether the map is planning a task by mouse; 2 (ended) behaves as off.
enum TaskPlanningState : int {
  PlanningOff = 0,
  PlanningOn = 1,
  PlanningEnded = 2
};

// The moving map, the central widget of the main window.
//
// A redraw renders the map into layer pictures of the widget's size in a
// fixed order and composes them; paintEvent only copies the composed picture
// and the small overlays. The layers that change often (flight, task,
// evaluation cursors) are redrawn alone and composed again. Screen, print
// (QWidget::render) and image export all show the same composed picture.
class Map : public QWidget
{
  Q_OBJECT

public:
  explicit Map(QWidget *parent = nullptr);
  ~Map() override;

  // The ratio 1:n of a scale in metres per pixel on the widget's screen;
  // empty when the screen reports no physical resolution.
  static QString scaleRatioText(QWidget *widget, int scale);

  // Writes the map as PNG to the local file the URL names: at width by
  // height pixels when both are above 0, else at the widget's size. False
  // when nothing was written (not a local file, no picture, write failed).
  bool exportImage(const QUrl &url, int width, int height);

signals:
  void changed(QSize size);
  void setStatusBarProgress(int percent);
  void setStatusBarMsg(const QString &text);
  void openFile(const QUrl &url);
  void showFlightPoint(const QPoint &position, const FlightPoint &fix);
  void showTaskText(FlightTask *task);
  void taskPlanningEnd();
  void showPoint(const QPoint &position);
  void pointClicked(const QPoint &position);
  void waypointSelected(Waypoint *waypoint);
  void waypointDeleted(Waypoint *waypoint);
  void waypointEdited(Waypoint *waypoint);
  void elevation(int metres);
  void regWaypointDialog(QWidget *dialog);
  void flightTaskModified();
  void newTask();

public slots:
  void slotSavePixmap(const QUrl &url, int width, int height);
  void slotRedrawMap();
  void slotScheduleRedrawMap();
  void slotCenterToFlight();
  void slotCenterToTask();
  void slotCenterToWaypoint(int index);
  void slotDrawCursor(const QPoint &p1, const QPoint &p2);
  void slotClearCursor();
  void slotRedrawFlight();
  void slotAnimateFlightTimeout();
  void slotAnimateFlightStart();
  void slotAnimateFlightPause();
  void slotAnimateFlightStop();
  void slotFlightNext();
  void slotFlightPrev();
  void slotFlightStepNext();
  void slotFlightStepPrev();
  void slotFlightHome();
  void slotFlightEnd();
  void slotActivatePlanning();
  void slotShowCurrentFlight();
  void slotAppendWaypoint2Task(Waypoint *waypoint);
  void slotWaypointCatalogChanged(WaypointCatalog *catalog);
  void slotZoomRect();

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private slots:
  void slotMpCenterMap();
  void slotMpNewWaypoint();
  void slotMpAddAsWaypoint();
  void slotMpEditWaypoint();
  void slotMpDeleteWaypoint();
  void slotMpShowMapItemInfo();
  void slotMpShowAirspaceInfo();
  void slotMapInfoTimeout();
  void slotMapMoveTimeout();

private:
  // The full redraw; a request while one runs is deferred, never nested.
  void redrawMap();

  // Drawing steps of a redraw, each on its layer.
  void drawMapLayers();
  void drawAirspaces();
  void drawCityLabels(QPaintDevice *device);
  void drawFlights();
  void drawWaypoints();
  void drawGrid();
  void drawScale(QPaintDevice *device);
  // Composes the layers into composedPixmap.
  void showLayers();

  // The same steps on any painter, for a view of the given size.
  void paintAirspaces(QPainter &painter, const QSize &size);
  void paintCityLabels(QPainter &painter);
  void paintWaypoints(QPainter &painter, const QSize &size);

  // The context menu; built with the map's pop-up handling.
  void createMenu();
  // Announces the fix of the animated flights nearest to a widget position
  // (showFlightPoint); filled in with the flight cursor.
  void showFlightPointNear(const QPoint &position);
  // Appends the waypoints of the catalogue that pass its filter to the map's
  // waypoint list; filled in with the waypoint catalogues.
  void appendCatalogWaypoints(const WaypointCatalog &catalog);
  // The second caption line of an exported image for the current flight;
  // empty for anything else.
  QString flightCaption() const;
  // The extent of a flight's route in widget pixels under the current
  // matrix: what its drawing covers. Null without a matrix.
  static QRect routeRect(const Flight &flight);

  QPixmap composedPixmap;
  QPixmap greenFlag;
  QPixmap redFlag;
  QPixmap gridLayer;
  QPixmap topographyLayer;
  QPixmap mapLinesLayer;
  QPixmap aeronauticalLayer;
  QPixmap flightLayer;
  QPixmap taskLayer;
  QPixmap airspaceLayer;
  QPixmap crossPixmap;
  QPixmap cursorOverlay;
  bool cursorOverlayShown = false;
  QPixmap zoomFrameOverlay;
  QPixmap waypointLayer;
  QPixmap gliderIcons;

  // Map coordinates of the evaluation cursors; (-100, -100) is none.
  QPoint cursor1Pos{-100, -100};
  QPoint cursor2Pos{-100, -100};
  QPoint crossPos;
  int cursorFixIndex = -1;
  bool crossPending = false;

  QTimer *animationTimer = nullptr;
  bool animationPaused = false;
  TaskPlanningState planningState = PlanningOff;

  bool zoomArmed = false;
  bool zoomActive = false;
  QPoint zoomStart;
  QSize zoomSize{-1, -1};

  bool mapMoveActive = false;
  QPoint mapMoveStart;
  QTimer *mapMoveTimer = nullptr;

  // Owned by the widget through Qt parenthood.
  QMenu *mapMenu = nullptr;
  QAction *mpCenterMapAction = nullptr;
  QAction *mpAddAsWaypointAction = nullptr;
  QAction *mpNewWaypointAction = nullptr;
  QAction *mpEditWaypointAction = nullptr;
  QAction *mpDeleteWaypointAction = nullptr;
  QAction *mpNewTaskAction = nullptr;
  QAction *mpShowItemInfoAction = nullptr;
  QAction *mpShowAirspaceInfoAction = nullptr;
  QAction *mpZoomInAction = nullptr;
  QAction *mpZoomOutAction = nullptr;

  bool redrawBusy = false;
  bool redrawPending = false;
  QTimer *redrawTimer = nullptr;

  QPoint popupPos{0, 0};
  QTimer *infoTimer = nullptr;
  QPoint infoPos{-999, -999};

  // The cities drawn by the last redraw; not owned.
  QList<BaseMapElement *> drawnCities;

  // The size the layer pictures were made for; (-1, -1) before the first
  // redraw.
  QSize layerSize{-1, -1};
};

// The one map widget, set by the main window.
extern Map *globalMap;
