#include "elements/waypoint.h"
#include "flights/flight.h"
#include "records/flightdrawtype.h"
#include "tasks/flightheader.h"
#include "tasks/flighttask.h"
#include "mapwidgetfixture.h"

#include <QtTest>

#include <memory>

namespace {

QImage shown(Map &map)
{
  return map.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The map's flight layer shows the current flight element of the map
// contents: a flight with its route, a task with its zones.
class TestFlightLayer : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapWidgetFixture> fixture;

  WGSPoint at(const QPoint &pixel) const
  {
    const QPoint lonLat = fixture->matrix->invertToWgs(pixel);
    return WGSPoint(lonLat.y(), lonLat.x());
  }

  QList<Waypoint *> points(const QList<QPoint> &pixels) const
  {
    QList<Waypoint *> list;
    for (const QPoint &pixel : pixels) {
      auto *point = new Waypoint(QStringLiteral("P"), at(pixel));
      point->mapPosition = fixture->matrix->wgsToMap(point->position);
      list << point;
    }
    return list;
  }

private slots:
  void init() { fixture = std::make_unique<MapWidgetFixture>(); }
  void cleanup() { fixture.reset(); }

  void currentElement()
  {
    // A route across the view, in one colour.
    QList<FlightPoint> route;
    for (int i = 0; i < 40; ++i) {
      FlightPoint fix;
      fix.position = at(QPoint(20 + 9 * i, 200));
      fix.mapPosition = fixture->matrix->wgsToMap(fix.position);
      fix.pressureAltitude = 1000;
      fix.time = 36000 + i;
      route << fix;
    }
    Flight *flight = fixture->contents->appendFlight(
      Flight::create(QStringLiteral("test.igc"), route, FlightHeader()));
    QVERIFY(flight);
    flight->setDrawType(int(FlightDrawType::Solid));
    fixture->map->slotRedrawMap();
    // Away from the grid line of 11 E in the middle.
    QCOMPARE(shown(*fixture->map).pixelColor(160, 200), QColor(0, 100, 200));

    // A task made current instead: its turn point's zone, no route.
    auto task = std::make_unique<FlightTask>(QStringLiteral("task"));
    task->setWaypointList(points({{40, 120}, {80, 220}, {200, 80}, {320, 220}, {360, 120}}));
    FlightTask *added = fixture->contents->appendFlight(std::move(task));
    QCOMPARE(fixture->contents->getFlight(), added);
    fixture->map->slotRedrawFlight();
    const QImage image = shown(*fixture->map);
    QCOMPARE(image.pixelColor(203, 70), QColor(110, 255, 110)); // 2 km north of it
    QVERIFY(image.pixelColor(160, 200) != QColor(0, 100, 200));
  }
};

TEVRA_TEST_MAIN(TestFlightLayer)
#include "tst_flightlayer.moc"
