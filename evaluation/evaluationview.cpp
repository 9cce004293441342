/*
 * Draws a flight's altitude, terrain, vario and speed over time and lets the mouse shift the two
 * cursors that bound the task. showGraph has to come first: it adopts the window's flight, sizes
 * the widget, turns the fixes into polygons in widget pixels and sets drawable, after which
 * painting merely replays the stored polygons. The mouse handlers convert x back to the time of a
 * fix, then pass the result to the flight and the window. Curves, flags, marks and hit tests share
 * timeToX, so they stay in line when the scale changes.
 */
#include "evaluation/evaluationview.h"

#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "evaluation/evaluationdialog.h"
#include "flights/flight.h"
#include "geo/mapcalc.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Limits to half the int range, so that later sums with margins, label offsets or the height
// cannot overflow.
int clampInt(qint64 value)
{
  return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2,
                                std::numeric_limits<int>::max() / 2));
}

int clampInt(double value)
{
  // A NaN passes through std::clamp unchanged, and converting it to int is undefined, so values
  // that are not finite become 0 first.
  if (!std::isfinite(value))
    return 0;
  return int(std::clamp(value, double(std::numeric_limits<int>::min() / 2),
                        double(std::numeric_limits<int>::max() / 2)));
}

const QColor altitudeColour(100, 100, 255);
const QColor varioColour(255, 100, 100);
const QColor terrainColour(35, 120, 20);

QFont helvetica(int points)
{
  return QFont(QStringLiteral("helvetica"), points);
}

// Seconds between two small ticks and between two labelled ones on the time axis.
struct TickSteps
{
  int minor;
  int major;
};

// u is seconds per pixel. The steps grow with it so that labels keep their distance: at 10 the
// labelled ticks are 600 / 10 = 60 pixels apart, at 22 they are 1800 / 22 = 81.
TickSteps tickSteps(int u)
{
  if (u <= 10)
    return {60, 600};
  if (u <= 14)
    return {300, 900};
  if (u <= 22)
    return {900, 1800};
  return {1800, 3600};
}

} // namespace

EvaluationView::EvaluationView(QScrollArea *parent, EvaluationDialog *owner)
  : QWidget(parent), scrollArea(parent), window(owner)
{
  setObjectName(QStringLiteral("EvaluationView"));
  // Without tracking, move events arrive only while a button is held, and the cursor shape could
  // not change when the mouse hovers over a flag.
  setMouseTracking(true);
  QPalette p = palette();
  p.setBrush(backgroundRole(), Qt::white);
  setPalette(p);
  setAutoFillBackground(true);

  pointerPicture = QPixmap(12, 9);
  pointerPicture.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is used elsewhere; a pixmap must not be handed
    // around while it is being painted on.
    QPainter painter(&pointerPicture);
    const QColor orange(255, 128, 0);
    painter.setPen(orange);
    painter.setBrush(orange);
    // The tip is at x = 6, which is why the pointer is later placed 6 pixels left of its time.
    const QPoint triangle[3] = {QPoint(6, 0), QPoint(0, 9), QPoint(12, 9)};
    painter.drawPolygon(triangle, 3);
  }
  flagGreen = QPixmap(QStringLiteral(":/pics/flag_green.png"));
  flagRed = QPixmap(QStringLiteral(":/pics/flag_red.png"));

  if (window != nullptr)
    connect(window, &EvaluationDialog::showFlightPoint, this, &EvaluationView::slotShowPointer);
}

EvaluationView::~EvaluationView() = default;

int EvaluationView::timeToX(qint64 time) const
{
  // The start of the flight lies at x = 100. With 10 seconds per pixel, a fix 600 seconds after
  // the start lands at 160; a time before the start falls left of 100.
  return clampInt((time - startTime) / std::max(timeScale, 1) + 100);
}

double EvaluationView::pixels(double value, double factor)
{
  // A factor is units per pixel. It is 0 when a curve has no extent or there is no height to draw
  // in; the value then sits on its base line instead of being divided by zero.
  if (factor == 0.0 || !std::isfinite(factor))
    return 0.0;
  return value / factor;
}

QSize EvaluationView::largestPicture() const
{
  return scaleColumn.size().expandedTo(pointerPicture.size());
}

namespace {

// Entry i: the mean of values i - r .. i + r, r = min(s, i, n - 1 - i),
// summed directly in order (at most 21 values) as Sum and divided in it.
template <typename T, typename Sum>
std::vector<T> centredMeans(const std::vector<T> &values, int s)
{
  const int n = int(values.size());
  std::vector<T> result(static_cast<size_t>(n), T());
  for (int i = 0; i < n; ++i) {
    // The window shrinks evenly towards both ends, so the mean stays centred: with n = 5 and s = 2
    // the radii are 0, 1, 2, 1, 0. The first and last values stay as they are, and a negative s
    // smooths nothing.
    const int r = std::max(0, std::min({s, i, n - 1 - i}));
    Sum sum = 0;
    for (int k = i - r; k <= i + r; ++k)
      sum += values[size_t(k)];
    // With an integer Sum the division drops the fraction: 10, 11 and 11 give 32 / 3 = 10. The
    // wider sum type keeps int values from overflowing before they are divided.
    result[size_t(i)] = T(sum / (2 * r + 1));
  }
  return result;
}

// Steps of the value scales by the factor of their curve.
int altitudeStep(double factor)
{
  // The factor is metres per pixel. The steps keep the lines readable: at 8 they are 200 / 8 = 25
  // pixels apart, at 3 they are 100 / 3 = 33. drawScaleColumn and drawAxes both call this, so
  // numbers and grid lines match.
  return factor > 10 ? 500 : factor > 8 ? 250 : factor > 3 ? 200 : 100;
}

int speedStep(double factor)
{
  return factor > 0.9 ? 40 : factor > 0.6 ? 25 : factor > 0.3 ? 20 : 10;
}

float varioStep(double factor)
{
  return factor > 0.15 ? 5.0f : factor > 0.1 ? 3.5f : factor > 0.08 ? 2.5f : 2.0f;
}

// The fixes first .. last of a curve (one point per fix, x rising) that
// reach into the region, one fix beyond on either side.
std::pair<qsizetype, qsizetype> visibleRange(const QPolygon &line, const QRect &region)
{
  // The binary searches need x to rise along the line. The point before the region and the first
  // one after it are kept, because the segments to them cross its edges. An empty line would give
  // 0 and -1, so callers test for that first.
  auto byX = [](const QPoint &p, int x) { return p.x() < x; };
  const auto from = std::lower_bound(line.cbegin(), line.cend(), region.left() - 1, byX);
  const auto to = std::lower_bound(from, line.cend(), region.right() + 2, byX);
  return {std::max<qsizetype>(0, (from - line.cbegin()) - 1),
          std::min<qsizetype>(line.size() - 1, to - line.cbegin())};
}

} // namespace

std::vector<double> EvaluationView::smoothed(const std::vector<double> &values, int s)
{
  return centredMeans<double, double>(values, s);
}

std::vector<int> EvaluationView::smoothedInt(const std::vector<int> &values, int s)
{
  return centredMeans<int, qint64>(values, s);
}

void EvaluationView::showGraph(bool vario, bool speed, bool altitude, int varioSmooth, int speedSmooth,
                               int altitudeSmooth, int time, int speedS, int varioS)
{
  // The viewport's height counts, not the widget's own, since the widget is resized to h further
  // down.
  h = scrollArea != nullptr ? scrollArea->viewport()->height() : height();
  if (h <= 0) {
    drawable = false;
    scaleColumn = QPixmap();
    return;
  }

  Flight *current = nullptr;
  // The type is checked before the cast, because a static_cast from another kind of element would
  // be undefined.
  if (window != nullptr && window->getFlight() != nullptr &&
      window->getFlight()->getTypeID() == int(MapElementType::Flight))
    current = static_cast<Flight *>(window->getFlight());
  // The cursors are reset only when the flight changes; a redraw with new scales or switches keeps
  // where the user put them.
  if (current != flight) {
    flight = current;
    if (flight != nullptr) {
      startTime = cursor1 = flight->getStartTime();
      endTime = cursor2 = flight->getEndTime();
    } else {
      cursor1 = cursor2 = 0;
    }
  }

  const int fixes = flight != nullptr ? flight->getRouteLength() : 0;
  // Each smoothness must be below the number of fixes. This also turns away a flight without
  // fixes, as 0 >= 0 holds, so computeCurves can count on at least one.
  if (flight == nullptr || varioSmooth >= fixes || speedSmooth >= fixes || altitudeSmooth >= fixes ||
      varioSmooth < 0 || speedSmooth < 0 || altitudeSmooth < 0) {
    drawable = false;
    if (!scaleColumn.isNull())
      scaleColumn.fill(Qt::white);
    update();
    return;
  }

  // setCursors takes its times without comparing them with the flight's span, so they are brought
  // into it here.
  cursor1 = std::clamp<std::time_t>(cursor1, startTime, endTime);
  cursor2 = std::clamp<std::time_t>(cursor2, startTime, endTime);
  timeScale = std::max(time, 1);
  speedScale = std::max(speedS, 0);
  varioScale = std::max(varioS, 0);
  // 100 pixels of margin on the left and 40 on the right. Two hours at 10 seconds per pixel need
  // 720 + 140 = 860.
  const qint64 w = (endTime - startTime) / timeScale + 140;
  const int viewportWidth = scrollArea != nullptr ? scrollArea->viewport()->width() : width();
  // The graph is at least as wide as the viewport and at most as wide as Qt allows a widget to be.
  resize(int(std::clamp<qint64>(std::max<qint64>(viewportWidth, w), 0, QWIDGETSIZE_MAX)), h);
  showAltitude = altitude;
  showVario = vario;
  showSpeed = speed;
  varioSmoothness = varioSmooth;
  speedSmoothness = speedSmooth;
  altitudeSmoothness = altitudeSmooth;
  drawable = true;

  // The order matters: the curves need the height, scales and switches set above, and the scale
  // column needs the factors that computeCurves works out.
  computeCurves();
  drawScaleColumn();
  update();
}

void EvaluationView::computeCurves()
{
  const int n = flight->getRouteLength();
  // 30 pixels stay free above and below the curves.
  const double drawHeight = h - 60;
  curveLength = (endTime - startTime) / timeScale;

  altitudeFactor = drawHeight > 0 ? flight->getPoint(-2).mslAltitude() / drawHeight : 0.0;
  // A scale of 0 means fitting to the data, which happens after smoothing. Otherwise the scale
  // fills the height: 200 km/h over 400 pixels give 0.5 km/h per pixel.
  if (speedScale != 0)
    speedFactor = drawHeight > 0 ? speedScale / drawHeight : 0.0;
  // The zero line runs through the middle, so the scale has to fit into half the height: 10 m/s
  // over 200 pixels give 0.05.
  if (varioScale != 0)
    varioFactor = drawHeight > 0 ? varioScale / (drawHeight * 0.5) : 0.0;

  std::vector<int> xs(static_cast<size_t>(n));
  std::vector<double> altitudeRaw, varioRaw, speedRaw;
  std::vector<int> terrainRaw;
  if (showAltitude) {
    altitudeRaw.resize(size_t(n));
    terrainRaw.resize(size_t(n));
  }
  if (showVario)
    varioRaw.resize(size_t(n));
  if (showSpeed)
    speedRaw.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    const FlightPoint fix = flight->getPoint(i);
    qint64 t = fix.time;
    // Keeps x rising, as visibleRange requires. With a start at 82800, a fix at 600 becomes 87000,
    // 4200 seconds into the flight.
    if (t < startTime)
      t += 86400; // across midnight
    xs[size_t(i)] = timeToX(t);
    if (showAltitude) {
      altitudeRaw[size_t(i)] = fix.mslAltitude();
      terrainRaw[size_t(i)] = fix.terrainElevation;
    }
    if (showVario)
      varioRaw[size_t(i)] = double(float(computeVario(fix)));
    if (showSpeed)
      speedRaw[size_t(i)] = double(computeSpeed(fix));
  }

  // A curve that is switched off keeps an empty polygon, which the drawing methods skip.
  altitudeLine.clear();
  terrainLine.clear();
  varioLine.clear();
  speedLine.clear();
  if (showAltitude) {
    const std::vector<double> alt = smoothed(altitudeRaw, altitudeSmoothness);
    const std::vector<int> terrain = smoothedInt(terrainRaw, altitudeSmoothness);
    // Taken before altitudeFactor is replaced below: the terrain keeps the factor from the
    // unsmoothed height, while the altitude curve is fitted to its smoothed maximum.
    const double terrainFactor = altitudeFactor;
    double highest = 0.0;
    for (double a : alt)
      highest = std::max(highest, a);
    // The highest smoothed value touches the upper margin. With h = 460 and a maximum of 2000 m
    // the factor is 2000 / 400 = 5, and y becomes 460 - 400 - 30 = 30.
    if (drawHeight > 0)
      altitudeFactor = highest / drawHeight;
    altitudeLine.resize(n);
    terrainLine.resize(n);
    for (int i = 0; i < n; ++i) {
      altitudeLine[i] = QPoint(xs[size_t(i)], clampInt(h - pixels(alt[size_t(i)], altitudeFactor) - 30));
      terrainLine[i] =
        QPoint(xs[size_t(i)], clampInt(h - std::trunc(pixels(terrain[size_t(i)], terrainFactor)) - 30));
    }
  }
  if (showVario) {
    const std::vector<double> v = smoothed(varioRaw, varioSmoothness);
    double largest = 0.0;
    double smallest = 0.0;
    for (double value : v) {
      largest = std::max(largest, value);
      smallest = std::min(smallest, value);
    }
    // The stronger of climb and sink fills its half, so both fit: with 4 and -6 m/s over 200
    // pixels the factor is 6 / 200 = 0.03.
    if (varioScale == 0)
      varioFactor = drawHeight > 0 ? std::max(-smallest, largest) / (drawHeight * 0.5) : 0.0;
    varioLine.resize(n);
    for (int i = 0; i < n; ++i)
      varioLine[i] = QPoint(xs[size_t(i)], clampInt(h / 2 - pixels(v[size_t(i)], varioFactor)));
  }
  if (showSpeed) {
    const std::vector<double> v = smoothed(speedRaw, speedSmoothness);
    double largest = 0.0;
    for (double value : v)
      largest = std::max(largest, value);
    if (speedScale == 0)
      speedFactor = drawHeight > 0 ? largest / drawHeight : 0.0;
    speedLine.resize(n);
    for (int i = 0; i < n; ++i)
      speedLine[i] = QPoint(xs[size_t(i)], clampInt(h - pixels(v[size_t(i)], speedFactor) - 30));
  }
}

void EvaluationView::drawScaleColumn()
{
  // 61 pixels wide, so that the axis line at x = 60 is its last column.
  scaleColumn = QPixmap(61, h);
  scaleColumn.fill(Qt::white);
  if (altitudeFactor < 0.0)
    return;
  QPainter painter(&scaleColumn);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(60, h - 30, 60, 30);
  if (!oneCurve())
    return;
  const int drawHeight = h - 60;
  auto label = [&painter](int top, int height, const QString &text) {
    painter.drawText(QRect(0, top, 57, height), Qt::AlignRight | Qt::AlignVCenter, text);
  };
  if (showAltitude && altitudeFactor > 0.0) {
    const int step = altitudeStep(altitudeFactor);
    painter.setFont(helvetica(10));
    painter.setPen(altitudeColour);
    // With 5 metres per pixel and 400 pixels of height, the labels run from 200 to 1800 m; 2000
    // would need the full height and is left out. Each 20-pixel box starts at h - n - 40, so its
    // middle meets the grid line at h - n - 30.
    for (int value = step; drawHeight > value / altitudeFactor; value += step) {
      const int n = int(value / altitudeFactor);
      label(h - n - 40, 20, QString::asprintf("%d m", value));
    }
  } else if (showSpeed && speedFactor > 0.0) {
    const int step = speedStep(speedFactor);
    painter.setFont(helvetica(8));
    painter.setPen(Qt::black);
    for (int value = step; drawHeight > value / speedFactor; value += step) {
      const int n = int(value / speedFactor);
      label(h - n - 40, 20, QString::asprintf("%d km/h", value));
    }
  } else if (showVario && varioFactor > 0.0) {
    const float step = varioStep(varioFactor);
    painter.setFont(helvetica(8));
    painter.setPen(varioColour);
    // Runs over half the height and labels each value above and below the zero line; zero itself
    // gets one label.
    for (float value = 0.0f; (h / 2 - 30) > value / varioFactor; value += step) {
      const int n = int(value / varioFactor);
      label(h / 2 - n - 10, 20, QString::asprintf("%.1f m/s", double(value)));
      if (value != 0.0f)
        label(h / 2 + n - 10, 20, QString::asprintf("-%.1f m/s", double(value)));
    }
  }
}

void EvaluationView::drawAxes(QPainter &painter, const QRect &region) const
{
  if (altitudeFactor < 0.0)
    return;
  const int right = clampInt(curveLength + 120);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(60, h - 30, right, h - 30);
  painter.drawLine(60, h - 30, 60, 30);
  if (showVario) {
    painter.setPen(QPen(varioColour, 2));
    painter.drawLine(60, h / 2, right, h / 2);
  }

  // Ticks of the region only: the time range it covers, with room for labels.
  const qint64 u = timeScale;
  // Converts the region back to seconds since the start. The 150 covers the left margin of 100
  // plus 50 pixels, so a tick outside the region still draws the part of its label that reaches
  // in.
  const qint64 fromD = std::max<qint64>(0, (qint64(region.left()) - 150) * u);
  const qint64 toD = (qint64(region.right()) + 50) * u;
  const TickSteps steps = tickSteps(timeScale);
  // Finds the first multiple of m on the clock from the start onwards, then skips whole steps up
  // to the region. A start at 36100 with m = 600 gives 36600, so d = 500; for fromD = 3000 four
  // more steps lead to 2900. Subtracting 1 first keeps a start that is itself a multiple, such as
  // 36000, at d = 0.
  auto firstTick = [this, fromD](qint64 m) {
    qint64 d = ((startTime - 1) / m + 1) * m - startTime;
    if (d < fromD)
      d += (fromD - d) / m * m;
    return d;
  };
  painter.setPen(QPen(Qt::black, 2));
  for (qint64 d = firstTick(steps.major); d / u < curveLength && d <= toD; d += steps.major) {
    const int x = clampInt(d / u + 100);
    painter.drawLine(x, h - 30, x, h - 20);
    painter.drawText(QRect(x - 40, h - 21, 80, 20), Qt::AlignCenter,
                     formatTime(std::time_t(startTime + d), true, false));
  }
  painter.setPen(QPen(Qt::black, 1));
  for (qint64 d = firstTick(steps.minor); d / u < curveLength && d <= toD; d += steps.minor) {
    const int x = clampInt(d / u + 100);
    painter.drawLine(x, h - 30, x, h - 25);
  }

  if (!oneCurve())
    return;
  const int drawHeight = h - 60;
  const int gridEnd = clampInt(curveLength + 100);
  if (showAltitude && altitudeFactor > 0.0) {
    const int step = altitudeStep(altitudeFactor);
    for (int value = step; drawHeight > value / altitudeFactor; value += step) {
      const int n = int(value / altitudeFactor);
      // Full thousands up to 9000 m get a thicker line.
      const bool thousand = value % 1000 == 0 && value <= 9000;
      painter.setPen(QPen(QColor(200, 200, 255), thousand ? 2 : 1));
      // Begins 3 pixels left of the axis, which leaves a small mark beside the number.
      painter.drawLine(57, h - n - 30, gridEnd, h - n - 30);
    }
  } else if (showSpeed && speedFactor > 0.0) {
    const int step = speedStep(speedFactor);
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    for (int value = step; drawHeight > value / speedFactor; value += step) {
      const int n = int(value / speedFactor);
      painter.drawLine(57, h - n - 30, gridEnd, h - n - 30);
    }
  } else if (showVario) {
    painter.setPen(QPen(varioColour, 1));
    painter.drawLine(60, h / 2, gridEnd, h / 2);
    if (varioFactor > 0.0) {
      const float step = varioStep(varioFactor);
      painter.setPen(QPen(QColor(255, 200, 200), 1));
      for (float value = 0.0f; (h / 2 - 30) > value / varioFactor; value += step) {
        const int n = int(value / varioFactor);
        painter.drawLine(57, h / 2 - n, gridEnd, h / 2 - n);
        if (value != 0.0f)
          painter.drawLine(60, h / 2 + n, gridEnd, h / 2 + n);
      }
    }
  }
}

namespace {

// A task mark's label: the name over the time, each line this high.
constexpr int LabelLine = 10;
constexpr int LabelTop = 5;
constexpr int LabelSpacing = 2;

// The reached task points that get a mark: the turn points with a time.
QList<const Waypoint *> markedPoints(Flight *flight)
{
  QList<const Waypoint *> marked;
  if (flight == nullptr)
    return marked;
  const QList<Waypoint *> points = flight->getWPList();
  // The loop leaves out the first and last waypoint, so a list of two or fewer yields no marks.
  for (qsizetype i = 1; i + 1 < points.size(); ++i)
    if (points.at(i)->sector1Time != 0)
      marked.append(points.at(i));
  return marked;
}

} // namespace

// Returns one label per marked point in the same order, which drawTaskMarks relies on when it
// pairs them by index. Points are placed in task order, so an earlier one keeps the higher row
// when two collide.
QList<QRect> EvaluationView::taskMarkLabels() const
{
  QList<QRect> labels;
  const QList<const Waypoint *> points = markedPoints(flight);
  const QFontMetrics nameMetrics(helvetica(8));
  const QFontMetrics timeMetrics(helvetica(7));
  const int height = 2 * LabelLine;
  // The rows of labels that fit above the base line; at least the first.
  const int rows = std::max(1, (h - 30 - LabelTop) / (height + LabelSpacing));
  for (const Waypoint *point : points) {
    const int x = timeToX(point->sector1Time);
    // Measured in the fonts that drawTaskMarks paints with, sizes 8 and 7; a change of font has to
    // be made in both methods.
    const int width = std::max({nameMetrics.horizontalAdvance(point->name),
                                timeMetrics.horizontalAdvance(formatTime(std::time_t(point->sector1Time), true, true)),
                                2 * LabelLine}) +
                      4;
    QRect label(x - width / 2, LabelTop, width, height);
    // The first row where it meets no label placed before; when none is free
    // the top row.
    for (int row = 0; row < rows; ++row) {
      const QRect candidate = label.translated(0, row * (height + LabelSpacing));
      if (std::none_of(labels.cbegin(), labels.cend(),
                       [&candidate](const QRect &placed) { return placed.intersects(candidate); })) {
        label = candidate;
        break;
      }
    }
    labels.append(label);
  }
  return labels;
}

void EvaluationView::drawTaskMarks(QPainter &painter) const
{
  const QList<const Waypoint *> points = markedPoints(flight);
  const QList<QRect> labels = taskMarkLabels();
  for (qsizetype i = 0; i < points.size(); ++i) {
    const Waypoint *point = points.at(i);
    const QRect &label = labels.at(i);
    const int x = timeToX(point->sector1Time);
    painter.setPen(QPen(QColor(100, 100, 100), 1));
    painter.drawLine(x, h - 30, x, label.bottom() + 11);
    painter.setPen(QPen(Qt::black, 2));
    painter.setFont(helvetica(8));
    painter.drawText(QRect(label.left(), label.top(), label.width(), LabelLine), Qt::AlignCenter, point->name);
    painter.setFont(helvetica(7));
    painter.drawText(QRect(label.left(), label.top() + LabelLine, label.width(), LabelLine), Qt::AlignCenter,
                     formatTime(std::time_t(point->sector1Time), true, true));
  }
}

void EvaluationView::drawFlag(QPainter &painter, qint64 time, bool green) const
{
  const QColor colour = green ? QColor(0, 200, 0) : QColor(200, 0, 0);
  const int x = timeToX(time);
  painter.setPen(colour);
  painter.setBrush(colour);
  painter.drawLine(x, h - 30, x, 30);
  // The green flag is shifted left of its line and the red one stands right of it, so both can be
  // seen when the cursors coincide.
  if (green)
    painter.drawPixmap(x - 32, 0, flagGreen);
  else
    painter.drawPixmap(x, 0, flagRed);
}

void EvaluationView::drawPolyline(QPainter &painter, const QPolygon &line, const QRect &region) const
{
  if (line.isEmpty())
    return;
  const auto [first, last] = visibleRange(line, region);
  // A line needs two points; the pen comes from the caller.
  if (last > first)
    painter.drawPolyline(line.constData() + first, int(last - first + 1));
}

void EvaluationView::drawTerrain(QPainter &painter, const QRect &region) const
{
  if (terrainLine.isEmpty())
    return;
  const auto [first, last] = visibleRange(terrainLine, region);
  QPolygon area(terrainLine.mid(first, last - first + 1));
  // Two corners on the base line close the visible stretch into an area that can be filled.
  area << QPoint(terrainLine.at(last).x(), h - 30) << QPoint(terrainLine.at(first).x(), h - 30);
  painter.setPen(terrainColour);
  painter.setBrush(terrainColour);
  painter.drawPolygon(area, Qt::OddEvenFill);
  // Reset so that shapes drawn afterwards are not filled with the terrain colour.
  painter.setBrush(Qt::NoBrush);
}

void EvaluationView::render(QPainter *painter, const QRect &region) const
{
  // Saving and restoring keeps the clip, pen and brush set here from reaching what the caller
  // paints afterwards.
  painter->save();
  painter->setClipRect(region);
  painter->fillRect(region, Qt::white);
  if (drawable && flight != nullptr) {
    // Terrain goes first because it is a filled area and would cover the axes and curves; the
    // flags come last and lie on top.
    if (showAltitude)
      drawTerrain(*painter, region);
    drawAxes(*painter, region);
    drawTaskMarks(*painter);
    painter->setBrush(Qt::NoBrush);
    if (showVario) {
      painter->setPen(QPen(varioColour, 1));
      drawPolyline(*painter, varioLine, region);
    }
    if (showSpeed) {
      painter->setPen(QPen(Qt::black, 1));
      drawPolyline(*painter, speedLine, region);
    }
    if (showAltitude) {
      painter->setPen(QPen(altitudeColour, 1));
      drawPolyline(*painter, altitudeLine, region);
    }
    drawFlag(*painter, cursor1, true);
    drawFlag(*painter, cursor2, false);
  }
  painter->restore();
}

void EvaluationView::paintEvent(QPaintEvent *event)
{
  QPainter painter(this);
  const QRect region = event->rect();
  render(&painter, region);
  // Painted after the graph, since render fills the whole region with white. With several curves
  // one column of numbers could not serve them all.
  if (drawable && !scaleColumn.isNull() && !(int(showAltitude) + int(showVario) + int(showSpeed) > 1))
    painter.drawPixmap(0, 0, scaleColumn);
  if (dragLineFlag != 0) {
    painter.setPen(dragLineFlag == 1 ? QColor(0, 200, 0) : QColor(200, 0, 0));
    painter.drawLine(dragLineX, h - 30, dragLineX, 30);
  }
  if (drawable && flight != nullptr && hasPointer && !pointerPicture.isNull()) {
    // Worked out again on each paint, as the scale or height may have changed since the pointer
    // was set.
    pointerX = timeToX(pointerFix.time) - 6;
    pointerY = h - 26;
    painter.drawPixmap(pointerX, pointerY, pointerPicture);
  }
}

void EvaluationView::slotShowPointer(const FlightPoint *fix)
{
  if (fix != nullptr) {
    // A copy is kept, so the caller's fix does not have to outlive the call.
    pointerFix = *fix;
    hasPointer = true;
  } else {
    hasPointer = false;
    pointerX = pointerY = -1000;
  }
  if (flight == nullptr)
    return;
  update();
  if (!hasPointer)
    return;
  // Where the pointer will be painted.
  pointerX = timeToX(pointerFix.time) - 6;
  pointerY = h - 26;
  // cursorEcho is set while a mouse handler reports to the window. If that report comes back here
  // as a pointer, scrolling would pull the graph away under the mouse.
  if (pointerX < 0 || pointerY < 0 || scrollArea == nullptr || cursorEcho)
    return;
  if (oneCurve() && pointerX <= scrollArea->horizontalScrollBar()->value() + 110)
    scrollArea->ensureVisible(pointerX, pointerY, 111, 0);
  else
    scrollArea->ensureVisible(pointerX, pointerY, 50, 50);
}

std::time_t EvaluationView::timeAtX(int x) const
{
  // The reverse of timeToX: at 10 seconds per pixel x = 160 is 600 seconds after the start.
  // Positions in the margins are held to the flight's span, and the result is the time of an
  // existing fix. Callers must have checked that there is a flight.
  const qint64 t = startTime + (qint64(x) - 100) * timeScale;
  return flight->getPointByTime(int(std::clamp<qint64>(t, startTime, endTime))).time;
}

int EvaluationView::flagAt(int x) const
{
  const int x1 = timeToX(cursor1);
  const int x2 = timeToX(cursor2);
  // Each flag can be grabbed within 4 pixels of its line. Green is tested first and wins where the
  // two overlap; the red one can still be moved with the right button.
  if (x >= x1 - 4 && x <= x1 + 4)
    return 1;
  if (x >= x2 - 4 && x <= x2 + 4)
    return 2;
  return 0;
}

namespace {

// These codes are added to 8 for a press on a flag or 16 for one elsewhere, so each sum names one
// case: 9 is left on a flag, 18 is right beside one.
int buttonCode(Qt::MouseButton button)
{
  switch (button) {
  case Qt::LeftButton:
    return 1;
  case Qt::RightButton:
    return 2;
  case Qt::MiddleButton:
    return 4;
  default:
    return 0;
  }
}

} // namespace

void EvaluationView::mousePressEvent(QMouseEvent *event)
{
  draggedFlag = drawable ? flagAt(event->position().toPoint().x()) : 0;
  mouseState = buttonCode(event->button()) + (draggedFlag != 0 ? 8 : 16);
}

void EvaluationView::mouseMoveEvent(QMouseEvent *event)
{
  if (flight == nullptr || !drawable)
    return;
  const int x = event->position().toPoint().x();
  // 16 alone means that no known button is held, so the mouse is merely hovering.
  if (mouseState == 16) {
    setCursor(flagAt(x) != 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    return;
  }
  int moved = 0;
  // The left button moves the flag it grabbed. The right one moves red and the middle one green,
  // wherever they were pressed; left beside a flag, 17, moves nothing.
  if (mouseState == 9)
    moved = draggedFlag;
  else if (mouseState == 10 || mouseState == 18)
    moved = 2;
  else if (mouseState == 12 || mouseState == 20)
    moved = 1;
  if (moved == 0)
    return;
  const std::time_t t = timeAtX(x);
  const std::time_t green = moved == 1 ? t : cursor1;
  const std::time_t red = moved == 2 ? t : cursor2;
  // A drag past the other cursor is ignored, so the line stays at its last valid place.
  if (green > red)
    return;
  // The old strip is remembered before dragLineX changes; repainting the two narrow strips spares
  // the rest of the graph.
  const QRect old(dragLineX - 2, 0, 5, height());
  dragLineFlag = moved;
  dragLineX = timeToX(t);
  update(old);
  update(QRect(dragLineX - 2, 0, 5, height()));
  if (window != nullptr) {
    const QScopedValueRollback<bool> echo(cursorEcho, true);
    // The cursors themselves stay unchanged until the button is released; the last argument tells
    // this interim report from the final one.
    window->updateText(flight->searchPointByTime(int(green)), flight->searchPointByTime(int(red)), false);
  }
}

void EvaluationView::mouseReleaseEvent(QMouseEvent *event)
{
  const int state = mouseState;
  const int hit = draggedFlag;
  // Reset before the early returns, so that a release without a graph cannot leave a drag pending.
  mouseState = 16;
  draggedFlag = 0;
  setCursor(Qt::ArrowCursor);
  if (flight == nullptr || !drawable)
    return;
  const std::time_t t = timeAtX(event->position().toPoint().x());
  // Unlike during the drag, a crossing is cut short here: green dropped beyond red lands exactly
  // on red, which keeps cursor1 <= cursor2.
  if ((state == 9 && hit == 1) || state == 12 || state == 20)
    cursor1 = std::min(t, cursor2);
  else if ((state == 9 && hit == 2) || state == 10 || state == 18)
    cursor2 = std::max(t, cursor1);
  else
    return;
  // The flight gets the new times before the window is told, so whatever the window reads from it
  // is already up to date.
  flight->setTaskByTimes(int(cursor1), int(cursor2));
  if (window != nullptr) {
    const QScopedValueRollback<bool> echo(cursorEcho, true);
    window->updateText(flight->searchPointByTime(int(cursor1)), flight->searchPointByTime(int(cursor2)), true);
  }
  dragLineFlag = 0;
  update();
}

void EvaluationView::setCursors(Flight *given, std::time_t first, std::time_t second)
{
  // Ignored unless the flight is the one the last showGraph took over; equal times are accepted.
  if (flight == nullptr || given != flight || second < first)
    return;
  cursor1 = first;
  cursor2 = second;
  flight->setTaskByTimes(int(first), int(second));
  // cursorEcho is not set here, so a pointer sent in answer may scroll the graph to its place.
  if (window != nullptr)
    window->updateText(flight->searchPointByTime(int(first)), flight->searchPointByTime(int(second)), true);
  update();
}
