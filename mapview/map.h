#pragma once

#include "records/flightpoint.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Airspace;
class TaskGroup;
class BaseMapElement;
class Flight;
class FlightHeaderTexts;
class FlightTask;
class QAction;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWheelEvent;
class QPaintDevice;
class QPainter;
class QRegion;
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
  // "pilot with type (id) on date" of an exported flight, without the parts
  // the file left empty and their words.
  static QString flightCaption(const FlightHeaderTexts &texts);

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

public:
  // The pop-up text of the task points within 24 pixels (in x and in y) of
  // a widget position, with the times the flight reached them; empty when
  // none is that close.
  static QString taskPointInfoText(const QList<Waypoint *> &taskPoints, const QPoint &pos);

  // The context menu, for inspection; owned by the map.
  QMenu *contextMenu() const { return mapMenu; }

  // For inspection: the planning state, the fix under the flight cursor
  // (-1 when none) and whether the animation runs or is paused.
  TaskPlanningState taskPlanningState() const { return planningState; }
  int flightCursorIndex() const { return cursorFixIndex; }
  bool isAnimationRunning() const;
  bool isAnimationPaused() const { return animationPaused; }

  // Makes the new-waypoint dialog of the waypoint panel's side (this folder
  // cannot know its class): a QDialog with the signal addWaypoint(Waypoint*),
  // the slots enableApplyButton(bool) and setElevation(double), and a LatEdit
  // and a LongEdit among its children. Null when none is registered.
  using WaypointDialogFactory = std::function<QDialog *(QWidget *parent)>;
  static void setWaypointDialogFactory(WaypointDialogFactory factory);

  // The cell of the glider strip (24 cells, one per 15 degrees) for a
  // bearing in radians.
  static int gliderCell(double bearing);
  // The waypoints of a catalogue that its filter admits, in catalogue order
  // and still the catalogue's. Registered by the waypoint side, which alone
  // decides admission, so the map shows what the waypoint list shows.
  // Without one the map shows no catalogue waypoints.
  using CatalogWaypointSource = std::function<QList<const Waypoint *>(WaypointCatalog &catalog)>;
  static void setCatalogWaypointSource(CatalogWaypointSource source);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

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
  // Keeps a copy of the waypoint a new-waypoint dialog sent.
  void slotKeepSentWaypoint(Waypoint *waypoint);

private:
  // The full redraw; a request while one runs is deferred, never nested.
  void redrawMap();
  // A redraw at size (see maplayers.cpp): the layers whose inputs changed
  // drawn again, the others kept, and the picture composed.
  void drawLayers(const QSize &size);
  // The layers kept between redraws, in the order their bands are drawn.
  enum KeptLayer : size_t {
    AirspaceLayer,
    MapLineLayer,
    TerrainLayer,
    PointLayer,
    FlightLayer,
    GridLayer,
    LayerCount
  };
  // What a kept layer was drawn from: the world matrix, the view's size and
  // bands, the configuration's generation and that of the layer's data.
  struct LayerInputs
  {
    QTransform world;
    QSize size;
    int bands = 0;
    quint64 config = 0;
    quint64 data = 0;
    bool drawn = false;
    bool operator==(const LayerInputs &other) const;
  };
  LayerInputs layerInputs(quint64 data) const;
  // Maps what the terrain, map line and airspace layers to draw again
  // show, and adds the drawing of those in bands to bands; each band
  // composes its rows of mapImage once its parts are done, and then those
  // of composedImage when the layers over the map are drawn (over). Gives
  // the airspaces drawn, whose regions the pop-up tests.
  struct OverMap;
  std::vector<Airspace *> startMapLayers(TaskGroup &bands, const std::array<bool, LayerCount> &redraw,
                                         const std::shared_ptr<OverMap> &over);
  void drawPoints();
  void drawFlights();
  void drawWaypoints();
  void drawGrid();
  // Composes mapImage and the layers over it into composedImage, in bands,
  // and shows it; composeRowsAndShow composes only the given rows.
  void showLayers();
  void composeRowsAndShow(const std::vector<QRect> &rows);
  // The pixels of band (rows or a part of them) composed into target: those
  // of base and the layers over it.
  static void composeRows(QImage &target, const QRect &band, const QImage &base,
                          const std::vector<const QImage *> &layers);
  // Shows composedImage, with the gliders of an animation and the cursors.
  void showComposed();
  // The layers composed over mapImage, bottom to top, without those nothing
  // was drawn on.
  std::vector<const QImage *> layersOverMap() const;

  // The same steps on any painter, for a view of the given size.
  void paintCityLabels(QPainter &painter);

  // The context menu, built once by the constructor.
  void createPopupMenus();
  // Adapts the context menu to what lies at popupPos and opens it.
  void showMapMenu();

  // The information pop-ups for a widget position: shown 20 s when
  // automatic, 60 s when asked for from the menu.
  void showMapInfo(const QPoint &pos, bool automatic);
  void showAirspaceInfo(const QPoint &pos, bool automatic);
  // The HTML text of a catalogue waypoint; every value from a file escaped.
  static QString waypointInfoText(const Waypoint *waypoint);
  // The first waypoint of the map's waypoint list within 8 pixels of a
  // widget position; owned by the map contents. Null when none.
  static Waypoint *findCatalogWaypoint(const QPoint &pos);
  // Fills out from the first point of the airfield, gliding site,
  // outlanding, navaid and thermal lists drawn closer than radius pixels
  // (in x and in y) to a widget position; false, out untouched, when none.
  static bool findMapPoint(int radius, const QPoint &pos, Waypoint *out);
  // A new-waypoint dialog preset for a widget position; the caller runs
  // and deletes it. The waypoint it sends is copied into sentWaypoint
  // before anyone else sees it. Null when no factory is registered.
  QDialog *createWaypointDialog(const QPoint &pos);

  // Zooms by whole notches of the wheel; the rest of a small delta waits
  // for the next one.
  void zoomByWheel(int delta);
  // The zoom frame of a drag from zoomStart to pos: the widget's aspect,
  // following the larger relative extent of the drag.
  QSize zoomFrameSize(const QPoint &pos) const;
  // The drag zoom holds one cross cursor from its arming to its end.
  void setZoomCursor();
  // Ends the drag zoom (armed or active) and removes its cursor.
  void endZoom();

  // Announces the fix of the animated flights nearest to a widget position
  // (showFlightPoint); false when no flight has one there. Filled in with
  // the flight cursor.
  bool showFlightPointNear(const QPoint &position);
  // The task menu at a widget position while planning.
  void planTask(const QPoint &position);
  // The current flight element as a task; null for anything else.
  static FlightTask *currentTask();
  // Redraws the task being planned on the task layer (the caller composes).
  void drawTaskLayer();
  // Copies into out the first point of list within 15 pixels (in x and in
  // y) of a widget position, else the map point closer than 16 pixels.
  static bool findTaskPoint(const QPoint &pos, Waypoint *out, const QList<Waypoint *> &list);

  // The flight cursor and the animation.
  // The current flight, or every flight of the current group; else empty.
  static QList<Flight *> flightsToAnimate();
  enum class CursorStep { Next, Prev, StepNext, StepPrev, Home, End };
  void moveFlightCursor(CursorStep step);
  // Stepping a flight group: the group's clock moves by the step and every
  // glider to where it was at that time of day (as the animation moves
  // them), the run held paused.
  void moveGroupCursor(CursorStep step);
  // Draws the glider of a flight's animated fix on composedImage.
  void drawGlider(Flight *flight);
  // Composes the layers again inside a part of composedImage.
  void showLayers(const QRegion &area);
  // The rectangle a glider drawn around a widget position covers.
  static QRect gliderRect(const QPoint &pos);
  // Centres on a rectangle of widget pixels with a margin and redraws.
  void centerToRect(const QRect &rect);
  // The second caption line of an exported image for the current flight;
  // empty for anything else.
  QString flightCaption() const;
  // The extent of a flight's route in widget pixels under the current
  // matrix: what its drawing covers. Null without a matrix.
  static QRect routeRect(const Flight &flight);
  static QRect drawnOrRouteRect(const Flight &flight);
  void centerToRoute();

  // The layers are raster images, so that the bands of a redraw can paint
  // on them from other threads. mapImage is the terrain, the map lines and
  // the airspaces composed; composedImage that and the layers over it.
  QImage mapImage;
  QImage composedImage;
  QPixmap greenFlag;
  QPixmap redFlag;
  QImage gridLayer;
  QImage topographyLayer;
  QImage mapLinesLayer;
  QImage aeronauticalLayer;
  QImage flightLayer;
  QImage taskLayer;
  QImage airspaceLayer;
  QPixmap crossPixmap;
  QPixmap cursorOverlay;
  bool cursorOverlayShown = false;
  QPixmap zoomFrameOverlay;
  QImage waypointLayer;
  // Where drawWaypoints painted on waypointLayer.
  std::vector<QRect> waypointMarks;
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
  bool zoomCursorSet = false;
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

  // Wheel delta (eighths of a degree) not yet turned into a whole notch.
  int wheelRemainder = 0;

  // The flights of the last animation run; not owned, looked up among the
  // open flights before use.
  QList<Flight *> animatedFlights;

  // The copy of the waypoint the running new-waypoint dialog sent.
  std::unique_ptr<Waypoint> sentWaypoint;

  // The cities drawn by the last redraw; not owned.
  QList<BaseMapElement *> drawnCities;

  // The size the layer pictures were made for; (-1, -1) before the first
  // redraw.
  QSize layerSize{-1, -1};
  // Layers whose pixels are not part of the picture: neither composed nor
  // cleared until something is drawn on them (which clears them first).
  bool taskLayerBlank = true;
  bool aeronauticalLayerBlank = true;
  std::array<LayerInputs, LayerCount> drawnFrom{};
};

// The one map widget, set by the main window.
extern Map *globalMap;
