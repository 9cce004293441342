#pragma once

#include "geo/wgspoint.h"

#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QTransform>

class ProjectionBase;
class QPainterPath;

// The map transform: projection, centre, scale with its limits and borders,
// and the matrices from positions to map coordinates (one unit is 5 m on the
// 6371 km sphere) and from map coordinates to widget or page pixels.
//
// Geographic rectangles (getViewBorder, getPrintBorder) have x = longitude and
// y = latitude; corner 1 holds the west longitude and the north latitude,
// corner 2 the east longitude and the south latitude.
class MapMatrix : public QObject
{
  Q_OBJECT

public:
  explicit MapMatrix(QObject *parent = nullptr);
  ~MapMatrix() override;

  // Positions (1/600000 degree) to map coordinates, rounded ties to even.
  QPoint wgsToMap(int latitude, int longitude) const;
  QPoint wgsToMap(const WGSPoint &position) const;
  // Both corners read as (latitude, longitude).
  QRect wgsToMap(const QRect &rect) const;

  // Map coordinates to a position as QPoint(longitude, latitude): note the
  // order, the reverse of WGSPoint.
  QPoint mapToWgs(const QPoint &point) const;

  // Widget pixels to map coordinates, and to QPoint(longitude, latitude).
  QPoint invertToMap(const QPoint &pixel) const;
  QPoint invertToWgs(const QPoint &pixel) const;

  // Map coordinates to widget pixels (world matrix).
  QPoint map(const QPoint &point) const;
  QPolygon map(const QPolygon &polygon) const;
  // The same pixels into a polygon kept by the caller, whose storage is
  // used again where it is its own and large enough.
  void map(const QPolygon &polygon, QPolygon &into) const;
  QPainterPath map(const QPainterPath &path) const;

  // Map coordinates to page coordinates (print matrix).
  QPoint print(const QPoint &point) const;
  QPolygon print(const QPolygon &polygon) const;
  QPainterPath print(const QPainterPath &path) const;

  QPoint wgsToPrintMap(int latitude, int longitude, double dX, double dY) const;

  double addRotation(double angle) const;
  double addPrintRotation(double angle) const;

  const QTransform &getWorldMatrix() const { return worldMatrix; }
  const QTransform &getPrintMatrix() const { return printMatrix; }

  // Whether the view contains the map point.
  bool isVisible(const QPoint &point) const;
  // Whether the view meets the map rectangle and the rectangle is less than
  // 30000 pixels wide and high at the current scale.
  bool isVisible(const QRect &rect) const;

  // 0 to 3 by the three scale borders.
  int getScaleIndex() const;
  bool isSwitchScale() const;

  // Index 6 the current scale; 0 lower limit, 1 to 3 the borders, 4 upper
  // limit, 5 switch scale (metres per pixel).
  double getScale(int index = 6) const;

  QRect getViewBorder() const;
  QRect getPrintBorder() const;
  WGSPoint getMapCenter(bool isPrint = false) const;
  WGSPoint getHomeCoord() const;
  QSize getViewSize() const { return viewSize; }

  // The current projection; owned by the matrix.
  const ProjectionBase *getProjection() const { return currentProjection; }

  void setMapCenter(const WGSPoint &center);
  void setMapCenter(int latitude, int longitude);

  // The position under a widget point becomes the centre. No signal.
  void centerToPoint(const QPoint &pixel);

  // Fits scale and centre to a rectangle of widget pixels; size is the
  // reference view (the current view size when it is (0, 0)). The scale
  // stays within the lower and upper limit. Returns the scale. No signal.
  double centerToRect(const QRect &rect, const QSize &size = QSize(0, 0), bool addBorder = true);

  // Builds the world matrices for a widget size; emits displayMatrixValues.
  void createMatrix(const QSize &newSize);

  void createPrintMatrix(double printScale, const QSize &pageSize, int dX = 0, int dY = 0,
                         bool rotate = false);
  QRect calcPrintBorder(double x1, double y1, double x2, double y2, double x3, double y3,
                        double x4, double y4) const;

  // Stores centre and scale in the settings.
  void writeMatrixOptions();

signals:
  void displayMatrixValues(int scaleIndex, bool isSwitchScale);
  void printMatrixValues(int printScaleClass);
  void matrixChanged();
  void projectionChanged();

public slots:
  void slotInitMatrix();
  void slotZoomIn(double factor);
  void slotZoomIn();
  void slotZoomOut(double factor);
  void slotZoomOut();
  void slotCenterToHome();
  void slotMoveMapNW();
  void slotMoveMapN();
  void slotMoveMapNE();
  void slotMoveMapW();
  void slotMoveMapE();
  void slotMoveMapSW();
  void slotMoveMapS();
  void slotMoveMapSE();
  // Kept within the lower and upper limit; 0, negative and non-finite
  // values are ignored.
  void slotSetScale(double scale);
  void slotCenterTo(int latitude, int longitude);

private:
  void __moveMap(int direction);
  void readScaleBorders();
  QRect borderFromCorners(const QSize &size) const;

  QTransform worldMatrix;
  QTransform invertMatrix;
  QTransform printMatrix;

  int mapCenterLat = 0;
  int mapCenterLon = 0;
  int printCenterLat = 0;
  int printCenterLon = 0;

  QRect mapBorder;
  QRect printBorder;
  QRect viewBorder;
  QSize viewSize{-1, -1};

  double cScale = 0.0;
  double printScale = 0.0;
  double rotationArc = 0.0;
  double printArc = 0.0;

  int scaleBorders[6];

  ProjectionBase *currentProjection = nullptr;
};

// The one map matrix of the process, created by the main window.
extern MapMatrix *globalMapMatrix;
