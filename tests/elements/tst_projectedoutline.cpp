#include "base/globalsettings.h"
#include "base/taskgroup.h"
#include "elements/airspace.h"
#include "elements/lineelement.h"
#include "elements/projectedoutline.h"
#include "mapfixture.h"
#include "testenv.h"

#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const QSize viewSize(640, 400);

const int airspaceTypes[] = {
  int(MapElementType::AirA),     int(MapElementType::AirB),         int(MapElementType::AirC),
  int(MapElementType::AirD),     int(MapElementType::AirELow),      int(MapElementType::AirE),
  int(MapElementType::AirF),     int(MapElementType::ControlC),     int(MapElementType::ControlD),
  int(MapElementType::Danger),   int(MapElementType::LowFlight),    int(MapElementType::Restricted),
  int(MapElementType::Tmz),      int(MapElementType::GliderSector), int(MapElementType::Prohibited),
  int(MapElementType::WaveWindow), int(MapElementType::AirFIR),
};

// The drawing of an airspace in its look, every point mapped and drawn.
void plainDrawRegion(const Airspace &airspace, QPainter *painter, const QRect &clipRect)
{
  if (!globalMapConfig->isBorder(airspace.getTypeID()) || !airspace.isVisible())
    return;
  const QPolygon mapped = globalMapMatrix->map(airspace.outline);
  const Airspace::Look look = airspace.look();
  painter->setClipRect(clipRect, Qt::ReplaceClip);
  painter->setPen(look.pen);
  painter->setBrush(look.fill);
  painter->setOpacity(look.fillOpacity);
  painter->drawPolygon(mapped, Qt::OddEvenFill);
  if (look.fill.style() == Qt::SolidPattern) {
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(mapped, Qt::OddEvenFill);
  }
}

// The drawing of a line element in its look, every point mapped and drawn.
void plainDrawMapElement(const LineElement &element, QPainter *painter)
{
  if (!globalMapConfig->isBorder(element.getTypeID()) || !element.isVisible())
    return;
  const QPolygon mapped = globalMapMatrix->map(element.outline);
  const LineElement::Look look = element.look();
  painter->setPen(look.pen);
  painter->setBrush(look.brush);
  if (element.isArea) {
    painter->drawPolygon(mapped, Qt::OddEvenFill);
    return;
  }
  painter->drawPolyline(mapped);
  if (look.centreLine) {
    painter->setPen(LineElement::centreLinePen());
    painter->drawPolyline(mapped);
  }
}

QPainterPath plainRegion(const Airspace &airspace)
{
  QPainterPath path;
  path.addPolygon(QPolygonF(globalMapMatrix->map(airspace.outline)));
  path.closeSubpath();
  return path;
}

bool samePath(const QPainterPath &a, const QPainterPath &b)
{
  if (a.elementCount() != b.elementCount())
    return false;
  for (int i = 0; i < a.elementCount(); ++i) {
    const QPainterPath::Element &x = a.elementAt(i);
    const QPainterPath::Element &y = b.elementAt(i);
    if (x.type != y.type || x.x != y.x || x.y != y.y)
      return false;
  }
  return true;
}

// The simplification as it was written first: point by point through a
// distance function.
double segmentDistance2(const QPoint &p, const QPoint &a, const QPoint &b)
{
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double px = p.x() - a.x();
  const double py = p.y() - a.y();
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? (px * dx + py * dy) / length2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double ex = px - t * dx;
  const double ey = py - t * dy;
  return ex * ex + ey * ey;
}

QPolygon plainSimplified(const QPolygon &points)
{
  const qsizetype n = points.size();
  if (n < 3)
    return points;
  std::vector<bool> keep(size_t(n), false);
  keep.front() = true;
  keep.back() = true;
  std::vector<std::pair<qsizetype, qsizetype>> spans{{0, n - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    double farthest = -1.0;
    qsizetype at = -1;
    for (qsizetype i = first + 1; i < last; ++i) {
      const double d = segmentDistance2(points.at(i), points.at(first), points.at(last));
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (at < 0 || farthest < 0.25)
      continue;
    keep[size_t(at)] = true;
    spans.emplace_back(first, at);
    spans.emplace_back(at, last);
  }
  QPolygon result;
  for (qsizetype i = 0; i < n; ++i)
    if (keep[size_t(i)])
      result.append(points.at(i));
  return result;
}

// Repeated points dropped one by one.
QPolygon plainWithoutRepeats(const QPolygon &points)
{
  QPolygon result;
  for (const QPoint &p : points)
    if (result.isEmpty() || result.constLast() != p)
      result.append(p);
  return result;
}

// Outlines in widget pixels of the kinds the airspace files hold and of odd
// ones: rings small and large, wobbling or zigzagging, reaching far beyond
// the view or lying wholly outside it, crossing themselves, points repeated,
// one or two points only, all points alike.
QPolygon generatedPixels(QRandomGenerator &random, int kind)
{
  const QPoint centre(random.bounded(-400, viewSize.width() + 400), random.bounded(-300, viewSize.height() + 300));
  QPolygon pixels;
  switch (kind % 8) {
  case 0:
  case 1: { // a ring, from a few pixels to far larger than the view
    const double radius = kind % 8 == 0 ? 2.0 + random.bounded(60) : 200.0 + random.bounded(3000);
    const int n = 8 + random.bounded(kind % 8 == 0 ? 150 : 3000);
    const double wobble = random.bounded(30) / 100.0;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * M_PI * i / n;
      const double r = radius * (1.0 + wobble * std::sin(5.0 * a) + 0.02 * std::sin(91.0 * a));
      pixels << centre + QPoint(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a))));
    }
    break;
  }
  case 2: { // a random walk, crossing itself
    QPoint p = centre;
    const int n = 3 + random.bounded(400);
    const int step = 1 + random.bounded(80);
    for (int i = 0; i < n; ++i) {
      pixels << p;
      p += QPoint(random.bounded(-step, step + 1), random.bounded(-step, step + 1));
    }
    break;
  }
  case 3: { // a zigzag along a long line through the view, points repeated
    const int n = 50 + random.bounded(2000);
    for (int i = 0; i < n; ++i) {
      const QPoint p(-2000 + 4000 * i / n, centre.y() + (i % 2 == 0 ? 0 : random.bounded(-2, 3)));
      pixels << p;
      if (random.bounded(4) == 0)
        pixels << p;
    }
    pixels << QPoint(2000, centre.y() + 3000) << QPoint(-2000, centre.y() + 3000);
    break;
  }
  case 4: // wholly outside, beside one side
    for (int i = 0; i < 60; ++i)
      pixels << QPoint(-50 - random.bounded(3000), random.bounded(-3000, 3000));
    break;
  case 5: // a box round the view, its corners far outside
    pixels << QPoint(-5000, -4000) << QPoint(5000, -4000) << QPoint(5000, 4000) << QPoint(-5000, 4000);
    if (random.bounded(2))
      pixels << QPoint(viewSize.width() / 2, viewSize.height() / 2) << QPoint(-5000, 4000);
    break;
  case 6: { // one, two or all points alike
    const int n = 1 + random.bounded(4);
    for (int i = 0; i < n; ++i)
      pixels << (random.bounded(2) ? centre : centre + QPoint(random.bounded(3), 0));
    break;
  }
  default: { // running along the edges of the view, in and out
    const int n = 20 + random.bounded(200);
    for (int i = 0; i < n; ++i) {
      const int edge = random.bounded(4);
      const int off = random.bounded(-8, 9);
      const QPoint p = edge == 0   ? QPoint(off, random.bounded(viewSize.height()))
                       : edge == 1 ? QPoint(viewSize.width() - 1 + off, random.bounded(viewSize.height()))
                       : edge == 2 ? QPoint(random.bounded(viewSize.width()), off)
                                   : QPoint(random.bounded(viewSize.width()), viewSize.height() - 1 + off);
      pixels << p;
    }
    break;
  }
  }
  if (!pixels.isEmpty() && random.bounded(2))
    pixels << pixels.first(); // closed as the readers close them
  return pixels;
}

} // namespace

class TestProjectedOutline : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapFixture> map;

  QList<Airspace> generatedAirspaces(quint32 seed, int count)
  {
    QRandomGenerator random(seed);
    QList<Airspace> airspaces;
    for (int i = 0; i < count; ++i) {
      const int type = airspaceTypes[random.bounded(int(std::size(airspaceTypes)))];
      // A fifth above FL 200, drawn as outlines only.
      const float upper = random.bounded(5) == 0 ? 245.0f : 95.0f;
      airspaces.append(Airspace(QStringLiteral("AS %1").arg(i), type, map->mapPolygon(generatedPixels(random, i)),
                                upper, AirspaceLimitType::FL, 0.0f, AirspaceLimitType::GND, i, QStringLiteral("DE")));
    }
    return airspaces;
  }

private slots:
  void init()
  {
    GlobalSettings::get().clear();
    map = std::make_unique<MapFixture>(viewSize);
  }

  void cleanup() { map.reset(); }

  // The kept, cut and simplified outlines draw the picture the plain drawing
  // makes but on the outlines, where the simplification moves a line by less
  // than half a pixel; and they give the same regions. Over and over at one
  // matrix (the kept points) and after the matrix changed.
  void drawsAsPlain_data()
  {
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QRect>("clip");
    for (int index = 0; index < 4; ++index) {
      QTest::addRow("index %d", index) << index << quint32(1 + index) << QRect(QPoint(0, 0), viewSize);
      QTest::addRow("index %d, clipped", index) << index << quint32(11 + index) << QRect(50, 40, 300, 200);
    }
  }

  void drawsAsPlain()
  {
    QFETCH(int, scaleIndex);
    QFETCH(quint32, seed);
    QFETCH(QRect, clip);
    map->setScaleIndex(scaleIndex);
    QList<Airspace> airspaces = generatedAirspaces(seed, 100);

    for (int pass = 0; pass < 3; ++pass) {
      if (pass == 2) {
        // Another matrix: a little further east and zoomed in.
        map->matrix.setMapCenter(map->matrix.getMapCenter(false).lat(), map->matrix.getMapCenter(false).lon() + 900);
        map->matrix.slotSetScale(map->matrix.getScale() * 0.8);
        map->matrix.createMatrix(viewSize);
      }
      QImage fast = map->blankImage();
      QImage plain = map->blankImage();
      // The pixels within the pen's reach and a pixel and a half of the plain
      // outlines.
      QImage outlines = map->blankImage();
      // The reach maps the outlines and makes their dashes, as a redraw
      // does before the bands draw.
      for (const Airspace &airspace : std::as_const(airspaces))
        airspace.paintedReach();
      {
        QPainter a(&fast);
        QPainter b(&plain);
        QPainter c(&outlines);
        for (Airspace &airspace : airspaces) {
          a.save();
          airspace.drawRegion(&a, clip);
          a.restore();
          b.save();
          plainDrawRegion(airspace, &b, clip);
          b.restore();
          if (globalMapConfig->isBorder(airspace.getTypeID()) && airspace.isVisible()) {
            c.setPen(QPen(Qt::black, globalMapConfig->getDrawPen(airspace.getTypeID()).widthF() + 3.0, Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
            c.drawPolygon(globalMapMatrix->map(airspace.outline));
          }
        }
      }
      int changed = 0;
      for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
          if (fast.pixel(x, y) != plain.pixel(x, y)) {
            ++changed;
            QVERIFY2(outlines.pixel(x, y) == qRgb(0, 0, 0), qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
          }
      // Most pixels stay: the simplification moves a line by less than half
      // a pixel, and only where a dashed line left the view and came back its
      // dashes may fall elsewhere along it (a painter dashes what lies beyond
      // its picture in a shorter way).
      QVERIFY(changed < fast.width() * fast.height() / 5);
      for (const Airspace &airspace : std::as_const(airspaces))
        QVERIFY2(samePath(airspace.createRegion(), plainRegion(airspace)), qPrintable(airspace.getName()));
    }
  }

  // Map lines and areas draw the picture of the plain drawing but on their
  // lines, where the simplification moves them by less than half a pixel.
  void lineElementsDrawAsPlain_data()
  {
    QTest::addColumn<int>("scaleIndex");
    for (int index = 0; index < 4; ++index)
      QTest::addRow("index %d", index) << index;
  }

  void lineElementsDrawAsPlain()
  {
    QFETCH(int, scaleIndex);
    map->setScaleIndex(scaleIndex);
    const int types[] = {int(MapElementType::Road),    int(MapElementType::Highway), int(MapElementType::Railway),
                         int(MapElementType::River),   int(MapElementType::Lake),    int(MapElementType::City),
                         int(MapElementType::Forest),  int(MapElementType::Glacier), int(MapElementType::Trail),
                         int(MapElementType::RailwayDouble), int(MapElementType::Canal)};
    QRandomGenerator random(40 + quint32(scaleIndex));
    QList<LineElement> elements;
    for (int i = 0; i < 160; ++i)
      elements.append(LineElement(QStringLiteral("L%1").arg(i), types[i % std::size(types)],
                                  map->mapPolygon(generatedPixels(random, i))));
    for (int pass = 0; pass < 2; ++pass) {
      QImage fast = map->blankImage();
      QImage plain = map->blankImage();
      QImage lines = map->blankImage();
      {
        QPainter a(&fast);
        QPainter b(&plain);
        QPainter c(&lines);
        for (LineElement &element : elements) {
          element.drawMapElement(&a);
          plainDrawMapElement(element, &b);
          if (globalMapConfig->isBorder(element.getTypeID()) && element.isVisible()) {
            c.setPen(QPen(Qt::black, globalMapConfig->getDrawPen(element.getTypeID()).widthF() + 3.0, Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
            const QPolygon mapped = globalMapMatrix->map(element.outline);
            if (element.isArea)
              c.drawPolygon(mapped);
            else
              c.drawPolyline(mapped);
          }
        }
      }
      for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
          if (fast.pixel(x, y) != plain.pixel(x, y))
            QVERIFY2(lines.pixel(x, y) == qRgb(0, 0, 0), qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
    }
  }

  // Cutting the runs beyond the view and the repeated points, by the margin
  // of the pen, changes no pixel of a fill or of a stroke, on the whole
  // picture and in a band of it (a painter clipped to the band, as the map's
  // bands draw).
  void cutDrawsAsPlain_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("join");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("band"); // the painters clipped to a band of the view
    for (const bool band : {false, true}) {
      const char *where = band ? ", in a band" : "";
      QTest::addRow("fill only%s", where) << qreal(0) << int(Qt::NoPen) << int(Qt::RoundJoin) << true << false << band;
      QTest::addRow("width 2, filled%s", where) << qreal(2) << int(Qt::SolidLine) << int(Qt::RoundJoin) << true << false << band;
      QTest::addRow("width 4%s", where) << qreal(4) << int(Qt::SolidLine) << int(Qt::RoundJoin) << false << false << band;
      QTest::addRow("width 3, bevel%s", where) << qreal(3) << int(Qt::SolidLine) << int(Qt::BevelJoin) << false << false << band;
      QTest::addRow("dots, width 4%s", where) << qreal(4) << int(Qt::DotLine) << int(Qt::RoundJoin) << false << false << band;
      QTest::addRow("open, width 5, square caps%s", where) << qreal(5) << int(Qt::SolidLine) << int(Qt::BevelJoin) << false << true << band;
      QTest::addRow("open, dashes, width 2%s", where) << qreal(2) << int(Qt::DashLine) << int(Qt::BevelJoin) << false << true << band;
      QTest::addRow("dashes, width 3, filled%s", where) << qreal(3) << int(Qt::DashLine) << int(Qt::RoundJoin) << true << false << band;
      QTest::addRow("width 1%s", where) << qreal(1) << int(Qt::SolidLine) << int(Qt::RoundJoin) << false << false << band;
      QTest::addRow("open, width 1%s", where) << qreal(1) << int(Qt::SolidLine) << int(Qt::BevelJoin) << false << true << band;
    }
  }

  void cutDrawsAsPlain()
  {
    QFETCH(qreal, width);
    QFETCH(int, style);
    QFETCH(int, join);
    QFETCH(bool, fill);
    QFETCH(bool, open);
    QFETCH(bool, band);
    const QPen pen(QBrush(Qt::darkBlue), width, Qt::PenStyle(style), Qt::SquareCap, Qt::PenJoinStyle(join));
    const int margin = ProjectedOutline::cutMargin(pen);
    QRandomGenerator random(7);
    const QRect view = band ? QRect(0, viewSize.height() / 3, viewSize.width(), 37) : QRect(QPoint(0, 0), viewSize);
    for (int round = 0; round < 2; ++round) {
      QImage cut = map->blankImage();
      QImage plain = map->blankImage();
      QPainter a(&cut);
      QPainter b(&plain);
      for (QPainter *p : {&a, &b}) {
        if (band)
          p->setClipRect(view);
        p->setPen(pen);
        p->setBrush(fill ? QBrush(QColor(200, 30, 30)) : QBrush(Qt::NoBrush));
        p->setOpacity(fill ? 0.4 : 1.0);
      }
      for (int i = 0; i < 80; ++i) {
        const QPolygon pixels = generatedPixels(random, i);
        if (open) {
          a.drawPolyline(ProjectedOutline::drawable(pixels, view, margin));
          b.drawPolyline(pixels);
        } else {
          a.drawPolygon(ProjectedOutline::drawable(pixels, view, margin), Qt::OddEvenFill);
          b.drawPolygon(pixels, Qt::OddEvenFill);
        }
      }
      a.end();
      b.end();
      QCOMPARE(cut, plain);
    }
  }

  // The dashes of an outline, filled in bands (painters clipped to bands
  // of the view, each filling the dashes that meet it), set the pixels of
  // filling them all at once: wide, thin, translucent pens, every dash
  // style, outlines and lines within, across and beyond the view.
  void dashesInBandsAsWhole_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("open");
    QTest::newRow("dots, width 3") << qreal(3) << int(Qt::DotLine) << 255 << false;
    QTest::newRow("dashes, width 2") << qreal(2) << int(Qt::DashLine) << 255 << false;
    QTest::newRow("dash dot, width 6, translucent") << qreal(6) << int(Qt::DashDotLine) << 120 << false;
    QTest::newRow("dash dot dot, width 9") << qreal(9) << int(Qt::DashDotDotLine) << 255 << false;
    QTest::newRow("open, dashes, width 5, translucent") << qreal(5) << int(Qt::DashLine) << 90 << true;
    QTest::newRow("open, dots, width 1.5") << qreal(1.5) << int(Qt::DotLine) << 255 << true;
  }

  void dashesInBandsAsWhole()
  {
    QFETCH(qreal, width);
    QFETCH(int, style);
    QFETCH(int, alpha);
    QFETCH(bool, open);
    const QPen pen(QBrush(QColor(30, 60, 200, alpha)), width, Qt::PenStyle(style), Qt::SquareCap, Qt::RoundJoin);
    QVERIFY(ProjectedOutline::dashesAsPath(pen));
    const QRect whole(QPoint(0, 0), viewSize);
    QRandomGenerator random(17);
    for (int round = 0; round < 2; ++round) {
      QImage once = map->blankImage();
      QImage banded = map->blankImage();
      std::vector<QRect> bands;
      for (int top = 0; top < viewSize.height();) {
        const int rows = 1 + random.bounded(60);
        bands.emplace_back(0, top, viewSize.width(), std::min(rows, viewSize.height() - top));
        top += rows;
      }
      QPainter a(&once);
      QPainter b(&banded);
      for (int i = 0; i < 80; ++i) {
        QPolygon pixels = generatedPixels(random, i);
        if (i % 3 == 0)
          pixels.translate(-pixels.boundingRect().center() + whole.center());
        const QPolygon outline = map->mapPolygon(pixels);
        ProjectedOutline projection;
        projection.makeDashes(*globalMapMatrix, outline, pen, whole, !open);
        QVERIFY(projection.hasDashes(*globalMapMatrix, outline, pen, whole, !open));
        QVERIFY(!projection.hasDashes(*globalMapMatrix, outline, pen, whole, open));
        projection.fillDashes(&a, whole);
        for (const QRect &band : bands) {
          b.setClipRect(band);
          projection.fillDashes(&b, band);
        }
      }
      a.end();
      b.end();
      QCOMPARE(banded, once);
    }
  }

  // A simplified outline keeps its ends and its order, and every point it
  // leaves out lies less than half a pixel from the line that replaces it.
  void simplifiedStaysWithinHalfAPixel()
  {
    QRandomGenerator random(9);
    for (int i = 0; i < 300; ++i) {
      const QPolygon points = generatedPixels(random, i);
      const QPolygon simple = ProjectedOutline::simplified(points);
      QCOMPARE(simple.isEmpty(), points.isEmpty());
      if (points.isEmpty())
        continue;
      QCOMPARE(simple.first(), points.first());
      QCOMPARE(simple.last(), points.last());
      // Kept points come in their order.
      qsizetype at = 0;
      for (const QPoint &kept : simple) {
        while (at < points.size() && points.at(at) != kept)
          ++at;
        QVERIFY(at < points.size());
      }
      for (qsizetype j = 0; j < points.size(); ++j) {
        const QPointF p(points.at(j));
        double nearest = simple.size() == 1 ? QLineF(p, QPointF(simple.first())).length() : 1e9;
        for (qsizetype k = 0; k + 1 < simple.size(); ++k) {
          const QPointF a(simple.at(k));
          const QPointF b(simple.at(k + 1));
          const double length2 = QPointF::dotProduct(b - a, b - a);
          const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, b - a) / length2, 1.0) : 0.0;
          nearest = std::min(nearest, QLineF(p, a + t * (b - a)).length());
        }
        QVERIFY2(nearest < 0.5, qPrintable(QStringLiteral("outline %1, point %2").arg(i).arg(j)));
      }
    }
  }

  // The quick simplification and dropping of repeats give the points of the
  // plain ones, on generated outlines of every kind, scaled from a tenth
  // to ten times (points crowding or far apart).
  void quickFormsGiveThePlainPoints()
  {
    QRandomGenerator random(31);
    for (int i = 0; i < 2000; ++i) {
      QPolygon pixels = generatedPixels(random, i);
      const int scale = i % 3;
      for (QPoint &p : pixels)
        p = scale == 0 ? p / 10 : (scale == 1 ? p : p * 10);
      QCOMPARE(ProjectedOutline::drawable(pixels, QRect(), -1), plainWithoutRepeats(pixels));
      QCOMPARE(ProjectedOutline::simplified(pixels), plainSimplified(pixels));
      const QPolygon once = plainWithoutRepeats(pixels);
      QCOMPARE(ProjectedOutline::simplified(once), plainSimplified(once));
    }
  }

  // Outlines mapped again for other matrices (zooms in and out, moves) reuse
  // their storage: each time they give the pixels and simplified points of
  // mapping them anew, and a copy of the last pixels kept elsewhere (as a
  // pop-up region keeps them) stays what it was.
  void mappedAgainAsMappedAnew()
  {
    QRandomGenerator random(47);
    std::vector<QPolygon> outlines;
    for (int i = 0; i < 120; ++i)
      outlines.push_back(map->mapPolygon(generatedPixels(random, i)));
    std::vector<ProjectedOutline> projections(outlines.size());
    std::vector<QPolygon> kept(outlines.size());
    std::vector<QPolygon> keptCopies(outlines.size());
    const double scales[] = {1.0, 0.8, 0.8, 1.25 * 1.25 * 1.25, 0.3, 3.0};
    for (const double factor : scales) {
      map->matrix.slotSetScale(map->matrix.getScale() * factor);
      map->matrix.setMapCenter(map->matrix.getMapCenter(false).lat() + 300, map->matrix.getMapCenter(false).lon());
      map->matrix.createMatrix(viewSize);
      for (size_t k = 0; k < outlines.size(); ++k) {
        const QPolygon mapped = map->matrix.map(outlines[k]);
        QCOMPARE(projections[k].pixels(map->matrix, outlines[k]), mapped);
        QCOMPARE(projections[k].simplifiedPixels(map->matrix, outlines[k]),
                 plainSimplified(plainWithoutRepeats(mapped)));
        QCOMPARE(kept[k], keptCopies[k]);
        if (k % 2) {
          // Shared with the outline, until it is mapped for the next matrix.
          kept[k] = projections[k].pixels(map->matrix, outlines[k]);
          keptCopies[k] = QPolygon(kept[k].constBegin(), kept[k].constEnd());
        }
      }
    }
  }

  // Cut outlines keep the first and the last point and never repeat a point.
  void drawableKeepsEnds()
  {
    QRandomGenerator random(5);
    const QRect view(QPoint(0, 0), viewSize);
    for (int i = 0; i < 400; ++i) {
      const QPolygon pixels = generatedPixels(random, i);
      for (int margin : {-1, 0, 3}) {
        const QPolygon cut = ProjectedOutline::drawable(pixels, view, margin);
        QCOMPARE(cut.isEmpty(), pixels.isEmpty());
        if (pixels.isEmpty())
          continue;
        QCOMPARE(cut.first(), pixels.first());
        QCOMPARE(cut.last(), pixels.last());
        for (qsizetype k = 1; k < cut.size(); ++k)
          QVERIFY(cut.at(k) != cut.at(k - 1));
        QVERIFY(cut.size() <= pixels.size());
      }
    }
  }
};

QTEST_MAIN(TestProjectedOutline)
#include "tst_projectedoutline.moc"
