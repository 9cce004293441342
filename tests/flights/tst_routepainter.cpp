/*
 * Draws chains of line segments in two ways, with one QPainter::drawLine per segment and through
 * RoutePainter, and demands equal images. Each way paints on a fresh device with the same painter
 * setup, so a differing pixel comes from the drawing itself. RoutePainter gets the segments in
 * order through add, then one finish. The random chains come from a generator with a fixed seed,
 * so a failing round can be repeated; hand-made chains cover single points and lines near or
 * beyond the edges.
 */
#include "flights/routepainter.h"

#include "testenv.h"

#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

const QSize deviceSize(120, 90);

struct Segment
{
  QLine line;
  MapConfig::FlightPenLook look;
};

// A chain of segments wandering a pixel or two at a time (often not at all,
// so that runs of no length on one pixel come up), now and then far outside
// the device, with a few looks of several widths, some of them see-through.
std::vector<Segment> randomChain(QRandomGenerator &random)
{
  // The half transparent colour makes overlaps visible: a pixel painted twice differs from one
  // painted once, so a doubled segment can be told from a single one.
  static const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 0, 100), qRgb(0, 255, 0),
                                qRgba(0, 0, 255, 128), qRgb(255, 255, 255)};
  static const int widths[] = {0, 1, 2, 4, 7};
  std::vector<Segment> chain;
  QPoint p(random.bounded(deviceSize.width()), random.bounded(deviceSize.height()));
  const int n = random.bounded(80);
  MapConfig::FlightPenLook look{colors[0], 4};
  for (int i = 0; i < n; ++i) {
    QPoint next = p;
    // Of ten values, 0 and 1 stay on the pixel, 2 to 4 move up to 2 pixels each way, 5 to 8 up to
    // 20, and 9 jumps anywhere from -2000 to 2000.
    const int move = random.bounded(10);
    if (move < 5)
      next += QPoint(random.bounded(5) - 2, random.bounded(5) - 2) * (move < 2 ? 0 : 1);
    else if (move < 9)
      next += QPoint(random.bounded(41) - 20, random.bounded(41) - 20);
    else
      next = QPoint(random.bounded(4001) - 2000, random.bounded(4001) - 2000);
    if (random.bounded(3) == 0)
      look = {colors[random.bounded(5)], widths[random.bounded(5)]};
    chain.push_back({QLine(p, next), look});
    p = next;
  }
  return chain;
}

// The plain form: every segment with its own pen and QPainter::drawLine.
void drawPlain(QPainter &painter, const std::vector<Segment> &chain)
{
  for (const Segment &segment : chain) {
    painter.setPen(MapConfig::flightPen(segment.look));
    painter.drawLine(segment.line);
  }
}

void drawFast(QPainter &painter, const std::vector<Segment> &chain, bool onDevice)
{
  RoutePainter route(&painter, onDevice);
  for (const Segment &segment : chain)
    route.add(segment.line, segment.look);
  route.finish();
}

using Setup = std::function<void(QPainter &)>;

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestRoutePainter : public QObject
{
  Q_OBJECT

  template <class Device>
  static Device makeDevice()
  {
    // if constexpr drops the branch not taken. With a plain if both returns would have to compile
    // for each device, and a QImage does not convert to a QPixmap.
    if constexpr (std::is_same_v<Device, QPixmap>)
      return QPixmap(deviceSize);
    else
      return QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
  }

  template <class Device>
  QImage paint(const Setup &setup, const std::function<void(QPainter &)> &draw)
  {
    Device device = makeDevice<Device>();
    // A new pixmap or image holds undefined pixels; without the fill two equal drawings could
    // differ.
    device.fill(QColor(200, 200, 200));
    {
      // The inner scope ends the painter before the device is read or returned.
      QPainter painter(&device);
      setup(painter);
      draw(painter);
    }
    if constexpr (std::is_same_v<Device, QPixmap>)
      return device.toImage();
    else
      return device;
  }

private slots:
  // The same pixels as the plain form, for every painter state the
  // shortcuts depend on.
  void samePixels_data()
  {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("pixmap");
    QTest::newRow("image") << Setup([](QPainter &) {}) << false;
    QTest::newRow("pixmap") << Setup([](QPainter &) {}) << true;
    QTest::newRow("antialiased") << Setup([](QPainter &p) { p.setRenderHint(QPainter::Antialiasing); })
                                 << false;
    QTest::newRow("half opaque") << Setup([](QPainter &p) { p.setOpacity(0.5); }) << false;
    QTest::newRow("scaled") << Setup([](QPainter &p) { p.scale(0.5, 0.5); }) << false;
    // The device now shows x -200 to -81 and y 150 to 239. Points that look inside the device fall
    // outside it and the other way round, so bounds have to be tested after the transform.
    QTest::newRow("moved") << Setup([](QPainter &p) { p.translate(200, -150); }) << false;
    QTest::newRow("plus") << Setup([](QPainter &p) {
      p.setCompositionMode(QPainter::CompositionMode_Plus);
    }) << false;
    QTest::newRow("clipped") << Setup([](QPainter &p) { p.setClipRect(30, 20, 40, 30); }) << false;
  }

  void samePixels()
  {
    QFETCH(Setup, setup);
    QFETCH(bool, pixmap);

    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
      const std::vector<Segment> chain = randomChain(random);
      for (bool onDevice : {true, false}) {
        const auto plain = [&](QPainter &p) { drawPlain(p, chain); };
        const auto fast = [&](QPainter &p) { drawFast(p, chain, onDevice); };
        const QImage expected = pixmap ? paint<QPixmap>(setup, plain) : paint<QImage>(setup, plain);
        const QImage found = pixmap ? paint<QPixmap>(setup, fast) : paint<QImage>(setup, fast);
        QVERIFY2(found == expected, qPrintable(QStringLiteral("round %1").arg(round)));
      }
    }
  }

  // Chains that are all one point, or all outside, or nothing.
  void degenerateChains_data()
  {
    QTest::addColumn<QList<QLine>>("lines");
    QTest::addColumn<QList<int>>("widths");
    const QLine still(QPoint(40, 40), QPoint(40, 40));
    QTest::newRow("nothing") << QList<QLine>() << QList<int>();
    QTest::newRow("one point") << QList<QLine>{still} << QList<int>{4};
    // Segment i gets red 20 * i, so the order shows: here the first and widest reaches beyond the
    // later ones, in the next row each later one covers those before it.
    QTest::newRow("one point, widths shrinking") << QList<QLine>{still, still, still}
                                                  << QList<int>{7, 4, 1};
    QTest::newRow("one point, widths growing") << QList<QLine>{still, still, still}
                                                << QList<int>{1, 4, 7};
    QTest::newRow("point, line, point") << QList<QLine>{still, QLine(40, 40, 60, 45),
                                                        QLine(60, 45, 60, 45)}
                                         << QList<int>{4, 4, 4};
    // The second line passes through the device at y = 80, from far left to far right, and has to
    // be drawn though both its ends lie outside.
    QTest::newRow("far outside") << QList<QLine>{QLine(-5000, 10, -4000, 80),
                                                 QLine(-4000, 80, 5000, 80)}
                                  << QList<int>{4, 4};
    // The device spans x 0 to 119 and y 0 to 89. A pen of width 7 reaches about 3.5 pixels to each
    // side, so these lines come close without touching it.
    QTest::newRow("just outside") << QList<QLine>{QLine(-6, 10, -6, 80), QLine(125, 10, 125, 80),
                                                  QLine(10, 95, 100, 95)}
                                   << QList<int>{7, 7, 7};
  }

  void degenerateChains()
  {
    QFETCH(QList<QLine>, lines);
    QFETCH(QList<int>, widths);

    std::vector<Segment> chain;
    for (int i = 0; i < lines.size(); ++i)
      chain.push_back({lines[i], {qRgb(20 * i, 0, 0), widths[i]}});
    const Setup none = [](QPainter &) {};
    const QImage expected = paint<QImage>(none, [&](QPainter &p) { drawPlain(p, chain); });
    const QImage found = paint<QImage>(none, [&](QPainter &p) { drawFast(p, chain, true); });
    QCOMPARE(found, expected);
  }
};

TEVRA_TEST_MAIN(TestRoutePainter)
#include "tst_routepainter.moc"
