#include "flights/flight.h"

#include "../elements/mapfixture.h"
#include "base/globalsettings.h"
#include "elements/airspace.h"
#include "elements/waypoint.h"
#include "records/flightdrawtype.h"
#include "tasks/flightheader.h"
#include "testenv.h"

#include <QPainter>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QSize viewSize(400, 300);
const QColor background(200, 200, 200);

// Fix i of the test route: along y = 150 with spacings of 12, 18 and 24
// pixels in turn, so speeds differ from fix to fix; climbing and sinking in
// turn; inside an airspace at every third fix from fix 2; engine noise at
// fix 13.
QList<QPoint> routePixels()
{
  QList<QPoint> pixels;
  int x = 20;
  for (int i = 0; i < 20; ++i) {
    if (i > 0)
      x += 12 + 6 * (i % 3);
    pixels << QPoint(x, 150);
  }
  return pixels;
}

} // namespace

class TestFlightDrawing : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapFixture> map;
  // Small airspaces around the fixes that lie inside one; they outlive
  // every flight of the test.
  std::vector<std::unique_ptr<Airspace>> airspaces;

  // A flight through the widget pixels under the current matrix, one fix a
  // second.
  std::unique_ptr<Flight> flightThrough(const QList<QPoint> &pixels, const FlightHeader &header = FlightHeader())
  {
    QList<FlightPoint> route;
    for (int i = 0; i < pixels.size(); ++i) {
      FlightPoint fix;
      fix.position = map->wgsPoint(pixels[i]);
      fix.mapPosition = map->matrix.wgsToMap(fix.position);
      fix.pressureAltitude = 1000 + 40 * i + (i % 2) * 100;
      fix.time = 36000 + i;
      if (i == 13)
        fix.engineNoise = 400;
      route << fix;
    }
    // Every third fix lies in an airspace (a square of a few pixels around
    // it, from the ground to FL 999); the flight's contacts mark it.
    std::vector<Airspace *> around;
    for (int i = 2; i < pixels.size(); i += 3) {
      const QRect square(pixels[i] - QPoint(2, 2), QSize(5, 5));
      airspaces.push_back(std::make_unique<Airspace>(
        QStringLiteral("AS"), int(MapElementType::AirD),
        map->mapPolygon(QPolygon({square.topLeft(), square.topRight(), square.bottomRight(), square.bottomLeft()})),
        999.0f, int(AirspaceLimitType::FL), 0.0f, int(AirspaceLimitType::GND), i, QStringLiteral("DE")));
      around.push_back(airspaces.back().get());
    }
    std::unique_ptr<Flight> flight = Flight::create(QStringLiteral("test.igc"), route, header);
    if (flight)
      flight->checkAirspaceIntersections(around);
    return flight;
  }

  // The pen of the segment into a fix: the fix's own, with the flight's
  // extremes in whole metres (per second).
  QColor penColor(const Flight &flight, int index, int drawType) const
  {
    const auto perSecond = [](int step, int seconds) { return float(step / seconds); };
    const FlightPoint sink = flight.getPoint(-4);
    const FlightPoint climb = flight.getPoint(-3);
    const FlightPoint fastest = flight.getPoint(-1);
    return map->config
      .getFlightPen(flight.getPoint(index), perSecond(sink.heightStep, sink.timeStep),
                    perSecond(climb.heightStep, climb.timeStep),
                    flight.getPoint(-2).pressureAltitude,
                    perSecond(fastest.distanceStep, fastest.timeStep), drawType)
      .color();
  }

  QImage drawn(Flight &flight)
  {
    QImage image = map->blankImage(background);
    QPainter painter(&image);
    flight.drawMapElement(&painter);
    return image;
  }

  // The page of the print matrix at twice the map scale.
  QImage printed(Flight &flight)
  {
    map->matrix.createPrintMatrix(2.0 * map->matrix.getScale(), viewSize);
    QImage page = map->blankImage(background);
    QPainter painter(&page);
    flight.printMapElement(&painter, false);
    return page;
  }

  QList<QPoint> pagePixels(const Flight &flight) const
  {
    QList<QPoint> pixels;
    for (int i = 0; i < flight.getRouteLength(); ++i)
      pixels << map->matrix.print(flight.getPoint(i).mapPosition);
    return pixels;
  }

  QList<QPoint> widgetPixels(const Flight &flight) const
  {
    QList<QPoint> pixels;
    for (int i = 0; i < flight.getRouteLength(); ++i)
      pixels << map->matrix.map(flight.getPoint(i).mapPosition);
    return pixels;
  }

  // Checks the segment from fix a to fix b: drawn in the pen of b, or not drawn.
  void checkSegment(const QImage &image, const QList<QPoint> &pixels, const Flight &flight,
                    int a, int b, int drawType, bool shown)
  {
    const QPoint at = MapFixture::middle(pixels[a], pixels[b]);
    const QColor found = image.pixelColor(at);
    if (shown)
      QVERIFY2(found == penColor(flight, b, drawType),
               qPrintable(QStringLiteral("segment %1-%2: %3").arg(a).arg(b).arg(found.name())));
    else
      QVERIFY2(found == background,
               qPrintable(QStringLiteral("segment %1-%2 drawn: %3").arg(a).arg(b).arg(found.name())));
  }

private slots:
  void init()
  {
    GlobalSettings::get().clear();
    map = std::make_unique<MapFixture>(viewSize);
  }

  void cleanup() { map.reset(); }

  // Above the switch scale every eighth fix is joined, at and below it
  // every fix; each segment has the pen of the fix it ends at, and the
  // segment into the last fix is left out.
  void routeSegments_data()
  {
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<int>("drawType");
    for (int type = 0; type <= 5; ++type) {
      QTest::addRow("step 8, type %d", type) << 1 << type;
      QTest::addRow("step 1, type %d", type) << 0 << type;
    }
  }

  void routeSegments()
  {
    QFETCH(int, scaleIndex);
    QFETCH(int, drawType);

    map->setScaleIndex(scaleIndex);
    const int step = map->matrix.isSwitchScale() ? 1 : 8;
    QCOMPARE(step, scaleIndex == 0 ? 1 : 8);
    const QList<QPoint> pixels = routePixels();
    std::unique_ptr<Flight> flight = flightThrough(pixels);
    QVERIFY(flight);
    flight->setDrawType(drawType);

    const QImage image = drawn(*flight);
    if (step == 8) {
      checkSegment(image, pixels, *flight, 0, 8, drawType, true);
      checkSegment(image, pixels, *flight, 8, 16, drawType, true);
      checkSegment(image, pixels, *flight, 16, 19, drawType, false);
    } else {
      for (int i = 1; i <= 18; ++i)
        checkSegment(image, pixels, *flight, i - 1, i, drawType, true);
      checkSegment(image, pixels, *flight, 18, 19, drawType, false);
    }

    // The built-in width, 4 pixels across.
    const QPoint at = MapFixture::middle(pixels[8], pixels[16]);
    int across = 0;
    for (int y = 140; y <= 160; ++y)
      across += image.pixelColor(at.x(), y) != background ? 1 : 0;
    QCOMPARE(across, 4);
  }

  // The colouring is the flight's own: the setting only gives a new flight
  // its first one, and a colouring chosen for the flight survives every
  // drawing whatever the setting says.
  void drawTypeOfTheFlight()
  {
    map->setScaleIndex(0);
    const QList<QPoint> pixels = routePixels();
    globalSettings->setValue("/Flight/DrawType", int(FlightDrawType::Vario));
    std::unique_ptr<Flight> flight = flightThrough(pixels);
    QCOMPARE(flight->getDrawType(), int(FlightDrawType::Vario));

    flight->setDrawType(int(FlightDrawType::AirspaceViolations));
    globalSettings->setValue("/Flight/DrawType", int(FlightDrawType::Altitude));
    for (int drawing = 0; drawing < 2; ++drawing) {
      const QImage image = drawn(*flight);
      QCOMPARE(image.pixelColor(MapFixture::middle(pixels[1], pixels[2])), QColor(Qt::magenta));
      QCOMPARE(image.pixelColor(MapFixture::middle(pixels[2], pixels[3])), QColor(Qt::black));
    }
    QCOMPARE(flight->getDrawType(), int(FlightDrawType::AirspaceViolations));

    const QImage page = printed(*flight);
    const QList<QPoint> onPage = pagePixels(*flight);
    QCOMPARE(page.pixelColor(MapFixture::middle(onPage[1], onPage[2])), QColor(Qt::magenta));
  }

  // While the animation runs the route ends at the animated fix; a print
  // shows it whole.
  void animation()
  {
    map->setScaleIndex(0);
    const QList<QPoint> pixels = routePixels();
    std::unique_ptr<Flight> flight = flightThrough(pixels);
    flight->setAnimationIndex(10);
    flight->setAnimationActive(true);

    const QImage image = drawn(*flight);
    checkSegment(image, pixels, *flight, 8, 9, 0, true);
    checkSegment(image, pixels, *flight, 9, 10, 0, false);
    checkSegment(image, pixels, *flight, 12, 13, 0, false);

    const QImage page = printed(*flight);
    const QList<QPoint> onPage = pagePixels(*flight);
    checkSegment(page, onPage, *flight, 9, 10, 0, true);
    checkSegment(page, onPage, *flight, 18, 19, 0, true);
  }

  // The rectangle holds the fixes the drawing met, top the greatest y; a
  // print leaves it for the map.
  void flightRect_data()
  {
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<QRect>("expected");
    // Fixes met at step 8: 0, 8 and 16; at step 1 all but the last.
    QTest::newRow("step 8") << 1 << QRect(QPoint(20, 230), QPoint(180, 60));
    QTest::newRow("step 1") << 0 << QRect(QPoint(20, 230), QPoint(200, 51));
  }

  void flightRect()
  {
    QFETCH(int, scaleIndex);
    QFETCH(QRect, expected);

    map->setScaleIndex(scaleIndex);
    QList<QPoint> pixels;
    for (int i = 0; i < 20; ++i)
      pixels << QPoint(20 + 10 * i, i == 16 ? 60 : i == 8 ? 220 : i % 2 == 0 ? 230 - i : 50 + i);
    std::unique_ptr<Flight> flight = flightThrough(pixels);
    QVERIFY(flight->getFlightRect().isNull());

    drawn(*flight);
    // Where the matrix puts each fix, within a pixel of the asked one.
    const QList<QPoint> at = widgetPixels(*flight);
    const QRect rect = flight->getFlightRect();
    QVERIFY(rect.top() >= rect.bottom());
    QVERIFY2(qAbs(rect.left() - expected.left()) <= 1 && qAbs(rect.top() - expected.top()) <= 1 &&
               qAbs(rect.right() - expected.right()) <= 1 &&
               qAbs(rect.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                          .arg(rect.left())
                          .arg(rect.top())
                          .arg(rect.right())
                          .arg(rect.bottom())));
    QCOMPARE(rect.left(), at[0].x());

    printed(*flight);
    QCOMPARE(flight->getFlightRect(), rect);
  }

  // A print draws every fix in page coordinates, onto an image as onto a
  // picture (whose size is only what was drawn).
  void printing()
  {
    map->setScaleIndex(1);
    const QList<QPoint> pixels = routePixels();
    std::unique_ptr<Flight> flight = flightThrough(pixels);
    flight->setDrawType(int(FlightDrawType::Speed));

    const QImage page = printed(*flight);
    const QList<QPoint> onPage = pagePixels(*flight);
    for (int i = 1; i < 20; ++i)
      checkSegment(page, onPage, *flight, i - 1, i, int(FlightDrawType::Speed), true);

    QCOMPARE(map->printedOnPicture(*flight, false, background), page);
  }

  // The task in use lies under the route.
  void taskUnderRoute()
  {
    map->setScaleIndex(0);
    const QList<QPoint> pixels = routePixels();
    FlightHeader header;
    for (const QPoint &pixel : {pixels[0], pixels[0], QPoint(200, 60), pixels[19], pixels[19]}) {
      auto point = std::make_unique<Waypoint>(QStringLiteral("P"), map->wgsPoint(pixel));
      point->mapPosition = map->matrix.wgsToMap(point->position);
      header.task.push_back(std::move(point));
    }
    std::unique_ptr<Flight> flight = flightThrough(pixels, header);
    QCOMPARE(flight->getTask()->getTaskType(), int(FlightTask::FreeDistance));

    const QImage image = drawn(*flight);
    // The 90-degree sector of the turn point, 2 km north of it.
    QCOMPARE(image.pixelColor(200, 40), QColor(110, 255, 110));
    QVERIFY(flight->getTaskRect().isValid() || flight->getTaskRect().top() > 0);
    checkSegment(image, pixels, *flight, 4, 5, 0, true);
  }
};

TEVRA_TEST_MAIN(TestFlightDrawing)
#include "tst_flightdrawing.moc"
