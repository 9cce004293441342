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

#include <array>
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
// One set of outlines drawn two ways: painters a and b on blank pictures
// of the view, with pen and no brush, clipped to view when it is less.
struct TwoPictures
{
  TwoPictures(const MapFixture &map, const QRect &view, const QPen &pen)
    : filled(map.blankImage()),
      drawn(map.blankImage()),
      a(&filled),
      b(&drawn)
  {
    for (QPainter *p : {&a, &b}) {
      if (view != filled.rect())
        p->setClipRect(view);
      p->setPen(pen);
      p->setBrush(Qt::NoBrush);
    }
  }
  void end()
  {
    a.end();
    b.end();
  }
  QImage filled;
  QImage drawn;
  QPainter a;
  QPainter b;
};

// A band of rows of the view, as the bands of a redraw cut it.
QRect randomBand(QRandomGenerator &random)
{
  return QRect(0, random.bounded(viewSize.height() - 40), viewSize.width(), 1 + random.bounded(40));
}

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
      // The reach maps the outlines; asked again at the same matrix (the
      // second pass) it strokes them, and the drawing fills those strokes.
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
      // Most outline pixels stay.
      QVERIFY(changed < fast.width() * fast.height() / 20);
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

  // An outline stroked once for the view, cut to the view and then to a
  // band of it, and filled with the pen's brush, sets the pixels that
  // drawing it with the pen sets, in the band and on the whole picture:
  // polygons and lines, solid and dashed (those only when the view holds
  // them; the others are drawn as before).
  void strokeFillsAsDrawn_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("join");
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("band");
    for (const bool band : {false, true}) {
      const char *where = band ? ", in a band" : "";
      const int solid = int(Qt::SolidLine);
      QTest::addRow("width 2, round%s", where) << qreal(2) << solid << int(Qt::RoundJoin) << int(Qt::SquareCap) << false << band;
      QTest::addRow("width 3, round%s", where) << qreal(3) << solid << int(Qt::RoundJoin) << int(Qt::SquareCap) << false << band;
      QTest::addRow("width 4, round, flat caps%s", where) << qreal(4) << solid << int(Qt::RoundJoin) << int(Qt::FlatCap) << false << band;
      QTest::addRow("width 1.5, bevel%s", where) << qreal(1.5) << solid << int(Qt::BevelJoin) << int(Qt::SquareCap) << false << band;
      QTest::addRow("width 5, miter%s", where) << qreal(5) << solid << int(Qt::MiterJoin) << int(Qt::RoundCap) << false << band;
      QTest::addRow("open, width 2, bevel%s", where) << qreal(2) << solid << int(Qt::BevelJoin) << int(Qt::SquareCap) << true << band;
      QTest::addRow("open, width 3, round, flat caps%s", where) << qreal(3) << solid << int(Qt::RoundJoin) << int(Qt::FlatCap) << true << band;
      QTest::addRow("open, width 5, miter, round caps%s", where) << qreal(5) << solid << int(Qt::MiterJoin) << int(Qt::RoundCap) << true << band;
      QTest::addRow("dots, width 3, round%s", where) << qreal(3) << int(Qt::DotLine) << int(Qt::RoundJoin) << int(Qt::SquareCap) << false << band;
      QTest::addRow("dashes, width 2, round%s", where) << qreal(2) << int(Qt::DashLine) << int(Qt::RoundJoin) << int(Qt::SquareCap) << false << band;
      QTest::addRow("dash dot, width 4, bevel%s", where) << qreal(4) << int(Qt::DashDotLine) << int(Qt::BevelJoin) << int(Qt::FlatCap) << false << band;
      QTest::addRow("open, dashes, width 2%s", where) << qreal(2) << int(Qt::DashLine) << int(Qt::BevelJoin) << int(Qt::SquareCap) << true << band;
      QTest::addRow("open, dash dot dot, width 3%s", where) << qreal(3) << int(Qt::DashDotDotLine) << int(Qt::RoundJoin) << int(Qt::RoundCap) << true << band;
    }
  }

  void strokeFillsAsDrawn()
  {
    QFETCH(qreal, width);
    QFETCH(int, style);
    QFETCH(int, join);
    QFETCH(int, cap);
    QFETCH(bool, open);
    QFETCH(bool, band);
    const QPen pen(QBrush(Qt::darkBlue), width, Qt::PenStyle(style), Qt::PenCapStyle(cap), Qt::PenJoinStyle(join));
    QVERIFY(ProjectedOutline::strokesAsFill(pen));
    const QRect whole(QPoint(0, 0), viewSize);
    QRandomGenerator random(17);
    int strokes = 0;
    for (int round = 0; round < 3; ++round) {
      const QRect view = band ? randomBand(random) : whole;
      TwoPictures pictures(*map, view, pen);
      QPainter &a = pictures.a;
      QPainter &b = pictures.b;
      auto draw = [open](QPainter &p, const QPolygon &points) {
        if (open)
          p.drawPolyline(points);
        else
          p.drawPolygon(points, Qt::OddEvenFill);
      };
      for (int i = 0; i < 120; ++i) {
        // Rings and walks within the view come more often than the
        // generator gives them, for the dashed pens.
        QPolygon pixels = generatedPixels(random, i);
        if (i % 3 == 0)
          pixels.translate(-pixels.boundingRect().center() + whole.center());
        const QPolygon outline = map->mapPolygon(pixels);
        ProjectedOutline projection;
        projection.stroke(*globalMapMatrix, outline, pen, whole, !open);
        const QPolygon simple = projection.simplifiedPixels(*globalMapMatrix, outline);
        draw(b, simple);
        if (!projection.hasStroke(*globalMapMatrix, outline, pen, view, !open, whole)) {
          draw(a, simple);
          continue;
        }
        ++strokes;
        a.fillPath(projection.strokeWithin(view, 2), pen.brush());
      }
      pictures.end();
      QCOMPARE(pictures.filled, pictures.drawn);
    }
    QVERIFY2(strokes > (style == Qt::SolidLine ? 150 : 10), qPrintable(QString::number(strokes)));
  }

  // A dashed outline reaching beyond the view set from its mask gives the
  // pixels the painter draws, over the whole view and in a band.
  void dashMaskSetsThePixelsDrawn_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("band");
    QTest::newRow("dotted 3") << 3.0 << int(Qt::DotLine) << int(Qt::SquareCap) << false;
    QTest::newRow("dotted 2, band") << 2.0 << int(Qt::DotLine) << int(Qt::FlatCap) << true;
    QTest::newRow("dashed 1.5") << 1.5 << int(Qt::DashLine) << int(Qt::RoundCap) << false;
    QTest::newRow("dashed 4, band") << 4.0 << int(Qt::DashLine) << int(Qt::SquareCap) << true;
    QTest::newRow("dash-dot 2.5") << 2.5 << int(Qt::DashDotLine) << int(Qt::FlatCap) << false;
    QTest::newRow("dash-dot-dot 2, band") << 2.0 << int(Qt::DashDotDotLine) << int(Qt::RoundCap) << true;
  }

  void dashMaskSetsThePixelsDrawn()
  {
    QFETCH(qreal, width);
    QFETCH(int, style);
    QFETCH(int, cap);
    QFETCH(bool, band);
    const QPen pen(QBrush(QColor(40, 170, 60)), width, Qt::PenStyle(style), Qt::PenCapStyle(cap), Qt::RoundJoin);
    const QRect whole(QPoint(0, 0), viewSize);
    QRandomGenerator random(31);
    int masks = 0;
    for (int round = 0; round < 3; ++round) {
      const QRect view = band ? randomBand(random) : whole;
      TwoPictures pictures(*map, view, pen);
      QPainter &a = pictures.a;
      QPainter &b = pictures.b;
      for (int i = 0; i < 60; ++i) {
        const QPolygon outline = map->mapPolygon(generatedPixels(random, i));
        ProjectedOutline projection;
        projection.keepDashMask(*globalMapMatrix, outline, pen, whole, true);
        const QPolygon simple = projection.simplifiedPixels(*globalMapMatrix, outline);
        b.drawPolygon(simple, Qt::OddEvenFill);
        if (!projection.hasDashMask(*globalMapMatrix, outline, pen, whole, true)) {
          a.drawPolygon(simple, Qt::OddEvenFill);
          continue;
        }
        ++masks;
        QVERIFY(simple.size() >= ProjectedOutline::MaskVertices && !whole.contains(simple.boundingRect()));
        QVERIFY(!projection.hasDashMask(*globalMapMatrix, outline, pen, whole.adjusted(0, 0, 1, 0), true));
        QVERIFY(!projection.hasDashMask(*globalMapMatrix, outline, pen, whole, false));
        projection.fillDashMask(pictures.filled.bits(), pictures.filled.bytesPerLine(), view, pen.color().rgba());
      }
      pictures.end();
      QCOMPARE(pictures.filled, pictures.drawn);
    }
    QVERIFY2(masks > 10, qPrintable(QString::number(masks)));

    // A translucent, solid or thin pen draws as it is.
    QPolygon ring;
    for (int i = 0; i < 2000; ++i)
      ring << QPoint(int(std::lround(2000 * std::cos(i * 0.00314))), int(std::lround(1500 * std::sin(i * 0.00314))));
    const QPolygon outline = map->mapPolygon(ring);
    for (QPen other : {QPen(QBrush(QColor(40, 170, 60, 128)), width, Qt::PenStyle(style)),
                       QPen(QBrush(QColor(40, 170, 60)), width, Qt::SolidLine),
                       QPen(QBrush(QColor(40, 170, 60)), 1.0, Qt::PenStyle(style))}) {
      ProjectedOutline projection;
      projection.keepDashMask(*globalMapMatrix, outline, other, whole, true);
      QVERIFY(!projection.hasDashMask(*globalMapMatrix, outline, other, whole, true));
    }
    ProjectedOutline projection;
    projection.keepDashMask(*globalMapMatrix, outline, pen, whole, true);
    QVERIFY(projection.hasDashMask(*globalMapMatrix, outline, pen, whole, true));
  }

  // Masks made on several threads at once, each on a picture kept for the
  // next masks, give the pixels the painter draws: nothing of one mask is
  // left for another.
  void dashMasksMadeTogether()
  {
    // Three colours, so that pixels of one mask left in another would show.
    const std::array<QColor, 3> colours{QColor(200, 30, 30), QColor(30, 160, 30), QColor(30, 30, 200)};
    auto penOf = [&colours](size_t i) {
      return QPen(QBrush(colours[i % 3]), 3.0, Qt::DotLine, Qt::SquareCap, Qt::RoundJoin);
    };
    const QRect whole(QPoint(0, 0), viewSize);
    QRandomGenerator random(57);
    std::vector<QPolygon> outlines;
    for (int i = 0; i < 96; ++i)
      outlines.push_back(map->mapPolygon(generatedPixels(random, i)));
    std::vector<ProjectedOutline> projections(outlines.size());
    TaskGroup::forEach(
      qsizetype(outlines.size()), [](qsizetype) { return 1.0; },
      [&](qsizetype i) {
        projections[size_t(i)].keepDashMask(*globalMapMatrix, outlines[size_t(i)], penOf(size_t(i)), whole, true);
      });
    TwoPictures pictures(*map, whole, penOf(0));
    int masks = 0;
    for (size_t i = 0; i < outlines.size(); ++i) {
      const QPen pen = penOf(i);
      pictures.a.setPen(pen);
      pictures.b.setPen(pen);
      const QPolygon simple = projections[i].simplifiedPixels(*globalMapMatrix, outlines[i]);
      pictures.b.drawPolygon(simple, Qt::OddEvenFill);
      if (projections[i].hasDashMask(*globalMapMatrix, outlines[i], pen, whole, true)) {
        ++masks;
        projections[i].fillDashMask(pictures.filled.bits(), pictures.filled.bytesPerLine(), whole,
                                    pen.color().rgba());
      } else {
        pictures.a.drawPolygon(simple, Qt::OddEvenFill);
      }
    }
    pictures.end();
    QCOMPARE(pictures.filled, pictures.drawn);
    QVERIFY2(masks > 10, qPrintable(QString::number(masks)));
  }

  // The kept stroke cut to a view by its stretches is the stroke cut point
  // by point: for views inside, across, beside and far from the outlines.
  void strokeWithinIsFillable()
  {
    const QPen pen(QBrush(Qt::darkBlue), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    const QRect whole(QPoint(0, 0), viewSize);
    QRandomGenerator random(23);
    int cut = 0;
    for (int i = 0; i < 300; ++i) {
      const QPolygon outline = map->mapPolygon(generatedPixels(random, i));
      ProjectedOutline projection;
      const bool closed = i % 3 != 0;
      const QPainterPath &stroke = projection.stroke(*globalMapMatrix, outline, pen, whole, closed);
      QCOMPARE(projection.hasStroke(*globalMapMatrix, outline, pen, whole, closed, whole), !stroke.isEmpty());
      QVERIFY(!projection.hasStroke(*globalMapMatrix, outline, pen, whole, !closed, whole));
      for (int k = 0; k < 6; ++k) {
        const int top = random.bounded(-100, viewSize.height() + 100);
        const QRect view = k == 0 ? whole
                           : k == 5 ? QRect(random.bounded(-3000, 3000), top, random.bounded(1, 400), random.bounded(1, 60))
                                    : QRect(0, top, viewSize.width(), random.bounded(1, 80));
        const QPainterPath fast = projection.strokeWithin(view, 2);
        const QPainterPath plain = ProjectedOutline::fillable(stroke, view, 2);
        QVERIFY2(samePath(fast, plain), qPrintable(QStringLiteral("outline %1, view %2").arg(i).arg(k)));
        // Asked again (a band of the next redraw): the kept cut.
        QVERIFY(samePath(projection.strokeWithin(view, 2), plain));
        QVERIFY(samePath(projection.strokeWithin(view, 3), ProjectedOutline::fillable(stroke, view, 3)));
        cut += plain.elementCount() < stroke.elementCount() ? 1 : 0;
      }
      // A stroke made anew for another pen is cut anew.
      const QPen wider(QBrush(Qt::darkBlue), 7.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
      const QRect band(0, viewSize.height() / 3, viewSize.width(), 40);
      (void)projection.strokeWithin(band, 2);
      const QPainterPath wide = projection.stroke(*globalMapMatrix, outline, wider, whole, closed);
      QVERIFY(samePath(projection.strokeWithin(band, 2), ProjectedOutline::fillable(wide, band, 2)));
    }
    QVERIFY(cut > 300);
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
