#pragma once

#include "records/flightpoint.h"

#include <QPixmap>
#include <QPolygon>
#include <QWidget>

#include <ctime>
#include <vector>

class EvaluationDialog;
class Flight;
class QPainter;
class QScrollArea;

// The evaluation graph of one flight: barogram over the terrain profile,
// vario and speed curves, time axis, one value scale, task-point marks, two
// cursor flags and the pointer under the fix the map points at.
//
// The graph is as wide as the flight at the chosen time scale (36,000 pixels
// for ten hours at 1 s per pixel), so it is never rendered whole: showGraph
// computes the curves once, and every paint draws only the part asked for.
// Positions are worked out in 64 bits and clamped.
class EvaluationView : public QWidget
{
  Q_OBJECT

public:
  EvaluationView(QScrollArea *parent, EvaluationDialog *window);
  ~EvaluationView() override;

  void showGraph(bool showVario, bool showSpeed, bool showAltitude, int varioSmoothness,
                 int speedSmoothness, int altitudeSmoothness, int timeScale, int speedScale,
                 int varioScale);
  void setCursors(Flight *flight, std::time_t first, std::time_t second);

  std::time_t getFirstCursor() const { return cursor1; }
  std::time_t getSecondCursor() const { return cursor2; }
  Flight *shownFlight() const { return flight; }

  // Draws the part of the graph inside region (graph coordinates) with the
  // painter, whose origin is the graph's origin: the same picture the view
  // paints there.
  void render(QPainter *painter, const QRect &region) const;
  // The x of a time at the current scale (64 bits, clamped to int).
  int timeToX(qint64 time) const;
  // The height the graph is drawn for (the viewport's).
  int graphHeight() const { return h; }
  // The largest picture the view keeps (pointer and scale column).
  QSize largestPicture() const;
  // Where the labels (name over time) of the reached task points stand, in
  // the order of the points: at their marks, one below the other where
  // marks close in time would overlap.
  QList<QRect> taskMarkLabels() const;

  // Centred moving average with a window that shrinks at both ends: entry
  // i is the mean of values i - r .. i + r, r = min(s, i, n - 1 - i).
  static std::vector<double> smoothed(const std::vector<double> &values, int s);
  static std::vector<int> smoothedInt(const std::vector<int> &values, int s);

public slots:
  void slotShowPointer(const FlightPoint *fix = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:

  void computeCurves();
  void drawAxes(QPainter &painter, const QRect &region) const;
  void drawScaleColumn();
  void drawTaskMarks(QPainter &painter) const;
  void drawFlag(QPainter &painter, qint64 time, bool green) const;
  void drawPolyline(QPainter &painter, const QPolygon &line, const QRect &region) const;
  void drawTerrain(QPainter &painter, const QRect &region) const;
  // The time of the fix nearest the graph position x.
  std::time_t timeAtX(int x) const;
  int flagAt(int x) const;
  bool oneCurve() const { return int(showAltitude) + int(showVario) + int(showSpeed) == 1; }
  // Pixels below the drawing height: value / factor, 0 for no factor.
  static double pixels(double value, double factor);

  std::time_t cursor1 = 0;
  std::time_t cursor2 = 0;
  int pointerX = -1000;
  int pointerY = -1000;
  QPixmap pointerPicture;
  QPixmap scaleColumn;
  QPixmap flagGreen;
  QPixmap flagRed;
  qint64 startTime = 0;
  qint64 endTime = 0;
  int timeScale = 5;
  int speedScale = 0;
  int varioScale = 0;
  double speedFactor = 0.0;
  double altitudeFactor = 0.0;
  double varioFactor = 0.0;
  int varioSmoothness = 0;
  int speedSmoothness = 0;
  int altitudeSmoothness = 0;
  bool showAltitude = false;
  bool showVario = false;
  bool showSpeed = false;
  QScrollArea *scrollArea = nullptr; // the parent
  EvaluationDialog *window = nullptr; // the owner's window, not owned
  int mouseState = 16;
  int draggedFlag = 0;
  // The line of the flag being dragged (0 none, 1 green, 2 red).
  int dragLineFlag = 0;
  int dragLineX = 0;
  // Set while the window hears of a cursor the mouse moves here: the map
  // answers with the fix it finds at that cursor (perhaps of another pass
  // over the place), and scrolling to that pointer would move the graph
  // under the mouse.
  bool cursorEcho = false;
  Flight *flight = nullptr; // not owned
  FlightPoint pointerFix;
  bool hasPointer = false;
  // The graph is drawable (a flight and smoothness below its fix count).
  bool drawable = false;
  int h = 0;
  qint64 curveLength = 0; // q: pixels of the curves

  // Curves in graph coordinates, one point per fix.
  QPolygon altitudeLine;
  QPolygon terrainLine;
  QPolygon varioLine;
  QPolygon speedLine;
};
