#include "mapview/map.h"

#include "base/picturecache.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tasks/flighttask.h"
#include "mapwidgetfixture.h"
#include "flightgenerator.h"
#include "pixelflight.h"
#include "tasks/flightheader.h"
#include "testenv.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

const QColor Magenta(255, 0, 255);

QImage shot(Map &map)
{
  return map.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Magenta pixels inside and outside the 40 by 40 square around a pixel.
QPair<int, int> magentaAround(const QImage &image, const QPoint &centre)
{
  const QRect square(centre - QPoint(20, 20), QSize(40, 40));
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == Magenta)
        ++(square.contains(x, y) ? inside : outside);
    }
  }
  return {inside, outside};
}

// Every opaque pixel of the glider cell for the fix's bearing shows on the
// picture, with its top-left corner 20 pixels up and left of the fix.
bool showsGlider(const QImage &image, const QPoint &at, float bearing)
{
  const QImage strip = PictureCache::get(QStringLiteral("gliders.png")).toImage().convertToFormat(QImage::Format_ARGB32);
  const int cell = Map::gliderCell(bearing);
  int opaque = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const QColor icon = strip.pixelColor(cell * 40 + x, y);
      if (icon.alpha() != 255)
        continue;
      ++opaque;
      const QPoint p = at - QPoint(20, 20) + QPoint(x, y);
      if (image.rect().contains(p) && image.pixelColor(p) != icon)
        return false;
    }
  }
  return opaque > 20;
}

QString flightPointTime(const QList<QVariant> &emitted)
{
  return QString::number(emitted.at(1).value<FlightPoint>().time);
}

// A real-shaped flight around the view's centre, logged every `interval`
// seconds, its times moved by `shift` seconds.
std::unique_ptr<Flight> logged(const MapMatrix &matrix, const FlightGenerator &generated, int interval, int shift,
                               const QString &name)
{
  QList<FlightPoint> route = generated.logged(interval, shift);
  for (FlightPoint &fix : route)
    fix.mapPosition = matrix.wgsToMap(fix.position);
  return Flight::create(name, route, FlightHeader());
}

// The time of the flight's fix where its glider stands.
int animatedTime(const Flight &flight)
{
  return flight.getPoint(flight.getAnimationIndex()).time;
}

} // namespace

Q_DECLARE_METATYPE(FlightPoint)

class TestMapFlightCursor : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void stepping_data();
  void stepping();
  void steppingDoesNothingWithoutFlight();
  void stepNearEdgeRecentres_data();
  void stepNearEdgeRecentres();
  void gliderCell_data();
  void gliderCell();
  void animationDrawsWhatAFullRedrawDraws_data();
  void animationDrawsWhatAFullRedrawDraws();
  void animationOfAGroup();
  void groupOfDifferentIntervalsPlaysByTime();
  void pauseResumeAndStop();
  void changingTheFlightEndsItsAnimation();
  void centring();
  void fittingAGroupStaysWithinTheScaleRange();
  void centreToWaypoint_data();
  void centreToWaypoint();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestMapFlightCursor::initTestCase()
{
  qRegisterMetaType<FlightPoint>();
}

void TestMapFlightCursor::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestMapFlightCursor::cleanup()
{
  UserInteraction::install(nullptr);
  scripted = nullptr;
}

void TestMapFlightCursor::stepping_data()
{
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("emitted");

  QTest::newRow("home is fix 1") << QStringList{"home"} << 1 << 1;
  QTest::newRow("prev at fix 1 stays") << QStringList{"home", "prev"} << 1 << 2;
  QTest::newRow("end") << QStringList{"end"} << 29 << 1;
  QTest::newRow("next at the end stays") << QStringList{"end", "next"} << 29 << 2;
  QTest::newRow("next twice") << QStringList{"home", "next", "next"} << 3 << 3;
  QTest::newRow("step next") << QStringList{"home", "stepnext"} << 12 << 2;
  QTest::newRow("step next past the end") << QStringList{"end", "prev", "stepnext"} << 29 << 3;
  QTest::newRow("step prev") << QStringList{"end", "stepprev"} << 18 << 2;
  QTest::newRow("step prev below fix 1") << QStringList{"home", "next", "stepprev"} << 1 << 3;
  QTest::newRow("no cursor: next") << QStringList{"next"} << -1 << 0;
  QTest::newRow("no cursor: step prev") << QStringList{"stepprev"} << -1 << 0;
}

// The cursor walks the fixes, announces each and draws the cross on it once.
void TestMapFlightCursor::stepping()
{
  QFETCH(QStringList, steps);
  QFETCH(int, index);
  QFETCH(int, emitted);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  Flight *flight = f.contents->appendFlight(PixelFlight::line(*f.matrix, {60, 150}, {350, 150}, 30));
  QSignalSpy shown(f.map.get(), &Map::showFlightPoint);

  for (const QString &step : std::as_const(steps)) {
    if (step == "home") f.map->slotFlightHome();
    else if (step == "end") f.map->slotFlightEnd();
    else if (step == "next") f.map->slotFlightNext();
    else if (step == "prev") f.map->slotFlightPrev();
    else if (step == "stepnext") f.map->slotFlightStepNext();
    else if (step == "stepprev") f.map->slotFlightStepPrev();
  }

  QCOMPARE(f.map->flightCursorIndex(), index);
  QCOMPARE(shown.size(), emitted);
  if (index < 0) {
    QCOMPARE(magentaAround(shot(*f.map), QPoint(200, 150)), qMakePair(0, 0));
    return;
  }
  const FlightPoint fix = flight->getPoint(index);
  QCOMPARE(flightPointTime(shown.last()), QString::number(fix.time));
  QCOMPARE(shown.last().at(0).toPoint(), QPoint(fix.position));

  const QPoint at = f.pixelOf(fix.position.lat(), fix.position.lon());
  const auto [inside, outside] = magentaAround(shot(*f.map), at);
  QVERIFY2(inside > 60, qPrintable(QString::number(inside)));
  QCOMPARE(outside, 0);
  // Drawn once: the next paint shows the map alone.
  QCOMPARE(magentaAround(shot(*f.map), at), qMakePair(0, 0));
}

// Without a flight, during the animation and for a task nothing moves.
void TestMapFlightCursor::steppingDoesNothingWithoutFlight()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  QSignalSpy shown(f.map.get(), &Map::showFlightPoint);
  f.map->slotFlightHome();
  QCOMPARE(f.map->flightCursorIndex(), -1);

  f.contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("task")));
  f.map->slotFlightHome();
  f.map->slotFlightEnd();
  QCOMPARE(f.map->flightCursorIndex(), -1);
  QCOMPARE(shown.size(), 0);

  f.contents->appendFlight(PixelFlight::line(*f.matrix, {60, 150}, {350, 150}, 30));
  f.map->slotAnimateFlightStart();
  QVERIFY(f.map->isAnimationRunning());
  f.map->slotFlightHome();
  QCOMPARE(f.map->flightCursorIndex(), -1);
  QCOMPARE(shown.size(), 0);
  f.map->slotAnimateFlightStop();
}

void TestMapFlightCursor::stepNearEdgeRecentres_data()
{
  QTest::addColumn<QPoint>("second");
  QTest::addColumn<bool>("recentres");
  QTest::newRow("29 px from the left") << QPoint(29, 150) << true;
  QTest::newRow("30 px from the left") << QPoint(30, 150) << false;
  QTest::newRow("29 px from the bottom") << QPoint(200, 271) << true;
  QTest::newRow("30 px from the bottom") << QPoint(200, 270) << false;
  QTest::newRow("inside") << QPoint(370, 30) << false;
}

// A step that brings the cursor closer than 30 pixels to an edge centres the
// map on the fix; the cross then stands in the middle.
void TestMapFlightCursor::stepNearEdgeRecentres()
{
  QFETCH(QPoint, second);
  QFETCH(bool, recentres);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  Flight *flight = f.contents->appendFlight(
    PixelFlight::through(*f.matrix, {{100, 100}, {200, 150}, second, {210, 150}}));
  const WGSPoint before = f.matrix->getMapCenter(false);
  f.map->slotFlightHome();
  f.map->slotFlightNext();
  QCOMPARE(f.map->flightCursorIndex(), 2);

  const QPoint target = f.pixelOf(flight->getPoint(2).position.lat(), flight->getPoint(2).position.lon());
  if (recentres) {
    QVERIFY2((target - QPoint(200, 150)).manhattanLength() <= 2, qPrintable(QString("%1 %2").arg(target.x()).arg(target.y())));
  } else {
    QCOMPARE(f.matrix->getMapCenter(false), before);
    QCOMPARE(target, second);
  }
  QVERIFY(magentaAround(shot(*f.map), target).first > 60);
}

void TestMapFlightCursor::gliderCell_data()
{
  QTest::addColumn<double>("degrees");
  QTest::addColumn<int>("cell");
  QTest::newRow("north") << 0.0 << 0;
  QTest::newRow("7.4") << 7.4 << 0;
  QTest::newRow("7.6") << 7.6 << 1;
  QTest::newRow("east") << 90.0 << 6;
  QTest::newRow("22.4") << 22.4 << 1;
  QTest::newRow("22.6") << 22.6 << 2;
  QTest::newRow("south-west") << 225.0 << 15;
  QTest::newRow("352.4") << 352.4 << 23;
  QTest::newRow("353 wraps to north") << 353.0 << 0;
  QTest::newRow("360") << 360.0 << 0;
}

void TestMapFlightCursor::gliderCell()
{
  QFETCH(double, degrees);
  QFETCH(int, cell);
  QCOMPARE(Map::gliderCell(degrees * std::numbers::pi / 180.0), cell);
}

void TestMapFlightCursor::animationDrawsWhatAFullRedrawDraws_data()
{
  QTest::addColumn<double>("scale");
  QTest::newRow("every fix (200 m/px)") << 200.0;
  QTest::newRow("every eighth fix (400 m/px)") << 400.0;
}

// Each tick draws only what it adds, yet the picture is the one a full
// redraw of the flight at that fix gives, with the glider on top; the timer
// stops on the tick after the last fix.
void TestMapFlightCursor::animationDrawsWhatAFullRedrawDraws()
{
  QFETCH(double, scale);

  MapWidgetFixture f(QSize(400, 300), scale);
  f.map->slotRedrawMap();
  // A turn, so the glider changes its cell on the way.
  QList<QPoint> pixels;
  for (int i = 0; i < 40; ++i) {
    const double a = i * std::numbers::pi / 30.0;
    pixels << QPoint(200 + int(std::lround(100 * std::sin(a))), 150 - int(std::lround(100 * std::cos(a)) - 50));
  }
  Flight *flight = f.contents->appendFlight(PixelFlight::through(*f.matrix, pixels));
  f.map->slotShowCurrentFlight();
  QSignalSpy shown(f.map.get(), &Map::showFlightPoint);
  QSignalSpy heights(f.map.get(), &Map::elevation);

  f.map->slotAnimateFlightStart();
  QVERIFY(f.map->isAnimationRunning());
  QCOMPARE(flight->getAnimationIndex(), 0);
  auto gliderAt = [&](int index) {
    const FlightPoint fix = flight->getPoint(index);
    return f.pixelOf(fix.position.lat(), fix.position.lon());
  };
  QVERIFY(showsGlider(shot(*f.map), gliderAt(0), flight->getPoint(0).bearing));

  for (int tick = 1; tick < flight->getRouteLength(); ++tick) {
    f.map->slotAnimateFlightTimeout();
    QCOMPARE(flight->getAnimationIndex(), tick);
    QVERIFY(f.map->isAnimationRunning());
    if (tick % 7 != 0 && tick != flight->getRouteLength() - 1)
      continue;
    const QImage ticked = shot(*f.map);
    QVERIFY2(showsGlider(ticked, gliderAt(tick), flight->getPoint(tick).bearing), qPrintable(QString::number(tick)));
    const QRect grown = flight->getFlightRect();
    f.map->slotRedrawFlight();
    QVERIFY2(ticked == shot(*f.map), qPrintable(QStringLiteral("tick %1").arg(tick)));
    QCOMPARE(flight->getFlightRect(), grown);
  }
  QCOMPARE(shown.size(), flight->getRouteLength() - 1);
  QCOMPARE(flightPointTime(shown.last()), QString::number(flight->getPoint(39).time));
  QCOMPARE(heights.last().at(0).toInt(), 339);

  // At the last fix: one more tick ends the run.
  f.map->slotAnimateFlightTimeout();
  QVERIFY(!f.map->isAnimationRunning());
  QVERIFY(!flight->isAnimationActive());
  QCOMPARE(flight->getAnimationIndex(), 39);
}

// Two flights logged every second from the same time move one fix a tick
// each; the shorter one waits at its end while the other goes on, and the
// run ends after the longer one.
void TestMapFlightCursor::animationOfAGroup()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  Flight *shortFlight = f.contents->appendFlight(PixelFlight::line(*f.matrix, {50, 50}, {350, 80}, 10, "a.igc"));
  Flight *longFlight = f.contents->appendFlight(PixelFlight::line(*f.matrix, {50, 250}, {350, 200}, 20, "b.igc"));
  f.contents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{shortFlight, longFlight}, "group"));
  f.map->slotShowCurrentFlight();

  f.map->slotAnimateFlightStart();
  QSignalSpy shown(f.map.get(), &Map::showFlightPoint);
  for (int tick = 1; tick <= 19; ++tick) {
    f.map->slotAnimateFlightTimeout();
    QCOMPARE(shortFlight->getAnimationIndex(), std::min(tick, 9));
    QCOMPARE(longFlight->getAnimationIndex(), tick);
    QCOMPARE(shortFlight->isAnimationActive(), tick < 10);
    QVERIFY(f.map->isAnimationRunning());
  }
  // The status bar follows the group's first flight, once a tick.
  QCOMPARE(shown.size(), 19);
  QCOMPARE(flightPointTime(shown.last()), QString::number(shortFlight->getPoint(9).time));

  const QImage ticked = shot(*f.map);
  for (Flight *flight : {shortFlight, longFlight}) {
    const FlightPoint fix = flight->getPoint(flight->getAnimationIndex());
    QVERIFY(showsGlider(ticked, f.pixelOf(fix.position.lat(), fix.position.lon()), fix.bearing));
  }
  f.map->slotRedrawFlight();
  QVERIFY(ticked == shot(*f.map));

  f.map->slotAnimateFlightTimeout();
  QVERIFY(!f.map->isAnimationRunning());
  QVERIFY(!longFlight->isAnimationActive());
}

// A flight logged every second, its own 8 s copy and a flight logged every
// 4 s that starts two minutes later: stepping and animating move the group's
// clock, and every glider stands where it was at that time of day.
void TestMapFlightCursor::groupOfDifferentIntervalsPlaysByTime()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const FlightGenerator one = FlightGenerator::realistic(400, 5, 47.0, 11.0);
  const FlightGenerator other = FlightGenerator::realistic(400, 6, 47.1, 11.1);
  Flight *each = f.contents->appendFlight(logged(*f.matrix, one, 1, 0, "each.igc"));
  Flight *copy = f.contents->appendFlight(logged(*f.matrix, one, 8, 0, "copy.igc"));
  Flight *later = f.contents->appendFlight(logged(*f.matrix, other, 4, 120, "later.igc"));
  const QList<Flight *> members{each, copy, later};
  f.contents->appendFlight(std::make_unique<FlightGroup>(members, "group"));
  f.map->slotShowCurrentFlight();
  const int start = each->getStartTime();
  // Where each glider stands at a time: its last fix at or before it.
  const auto standsAt = [&members](qint64 time) {
    for (const Flight *flight : members) {
      int expected = 0;
      for (int i = 0; i < flight->getRouteLength(); ++i)
        if (flight->getPoint(i).time <= time)
          expected = i;
      if (flight->getAnimationIndex() != expected)
        return false;
    }
    return true;
  };

  QSignalSpy shown(f.map.get(), &Map::showFlightPoint);
  f.map->slotFlightHome();
  QVERIFY(standsAt(start));
  f.map->slotFlightStepNext(); // ten steps of the shortest interval, 1 s
  QVERIFY(standsAt(start + 10));
  QCOMPARE(animatedTime(*each), start + 10);
  QCOMPARE(animatedTime(*copy), start + 8);
  QCOMPARE(later->getAnimationIndex(), 0); // not started yet
  f.map->slotFlightEnd();
  QVERIFY(standsAt(later->getEndTime()));
  QCOMPARE(shown.size(), 3);

  f.map->slotAnimateFlightStop();
  f.map->slotAnimateFlightStart();
  QVERIFY(standsAt(start));
  shown.clear();
  int ticks = 0;
  while (f.map->isAnimationRunning() && ticks < 1000) {
    f.map->slotAnimateFlightTimeout();
    ++ticks;
    QVERIFY2(standsAt(start + ticks), qPrintable(QString::number(ticks)));
    // The status bar follows the group's first flight.
    QCOMPARE(shown.size(), ticks);
    QCOMPARE(flightPointTime(shown.last()), QString::number(animatedTime(*each)));
    if (ticks == 200) {
      const int apart = animatedTime(*each) - animatedTime(*copy);
      QVERIFY(apart >= 0 && apart < 8);
      QCOMPARE(animatedTime(*later), start + 200);
    }
  }
  // The run ends once the clock has passed the last fix of the group.
  QCOMPARE(ticks, later->getEndTime() - start + 1);
  for (const Flight *flight : members)
    QCOMPARE(flight->getAnimationIndex(), flight->getRouteLength() - 1);
  const FlightPoint fix = later->getPoint(later->getAnimationIndex());
  QVERIFY(showsGlider(shot(*f.map), f.pixelOf(fix.position.lat(), fix.position.lon()), fix.bearing));
}

void TestMapFlightCursor::pauseResumeAndStop()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  Flight *flight = f.contents->appendFlight(PixelFlight::line(*f.matrix, {60, 150}, {350, 150}, 30));
  f.map->slotShowCurrentFlight();

  // Stopping what does not run touches nothing.
  flight->setAnimationIndex(5);
  f.map->slotAnimateFlightStop();
  QCOMPARE(flight->getAnimationIndex(), 5);

  // Nothing runs, so nothing pauses: the start after it starts a run.
  flight->setAnimationIndex(0);
  f.map->slotAnimateFlightPause();
  QVERIFY(!f.map->isAnimationPaused());

  f.map->slotAnimateFlightStart();
  QVERIFY(flight->isAnimationActive());
  for (int i = 0; i < 3; ++i)
    f.map->slotAnimateFlightTimeout();
  f.map->slotAnimateFlightPause();
  QVERIFY(!f.map->isAnimationRunning());
  QVERIFY(f.map->isAnimationPaused());
  const QImage paused = shot(*f.map);
  const auto pixelOfFix = [&](int index) {
    const FlightPoint fix = flight->getPoint(index);
    return f.pixelOf(fix.position.lat(), fix.position.lon());
  };
  QVERIFY(showsGlider(paused, pixelOfFix(3), flight->getPoint(3).bearing));

  // A full redraw while paused keeps the glider.
  f.map->slotRedrawMap();
  QVERIFY(paused == shot(*f.map));

  f.map->slotAnimateFlightStart();
  QVERIFY(f.map->isAnimationRunning());
  QVERIFY(!f.map->isAnimationPaused());
  QCOMPARE(flight->getAnimationIndex(), 3);
  f.map->slotAnimateFlightTimeout();
  QCOMPARE(flight->getAnimationIndex(), 4);

  f.map->slotAnimateFlightStop();
  QVERIFY(!f.map->isAnimationRunning());
  QCOMPARE(flight->getAnimationIndex(), 0);
  QVERIFY(!flight->isAnimationActive());
  // The whole flight again, no glider.
  const QImage stopped = shot(*f.map);
  f.map->slotRedrawMap();
  QVERIFY(stopped == shot(*f.map));
  QVERIFY(!showsGlider(stopped, pixelOfFix(4), flight->getPoint(4).bearing));
}

// A flight whose animation runs when another element becomes current is
// drawn whole again when it comes back, not up to its animated fix.
void TestMapFlightCursor::changingTheFlightEndsItsAnimation()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  QObject::connect(f.contents.get(), &MapContents::currentFlightChanged, f.map.get(), &Map::slotShowCurrentFlight);
  Flight *first = f.contents->appendFlight(PixelFlight::line(*f.matrix, {60, 150}, {350, 150}, 30, "a.igc"));
  f.map->slotAnimateFlightStart();
  f.map->slotAnimateFlightTimeout();
  QVERIFY(first->isAnimationActive());

  f.contents->appendFlight(PixelFlight::line(*f.matrix, {60, 100}, {350, 100}, 30, "b.igc"));
  QVERIFY(!f.map->isAnimationRunning());
  QVERIFY(!first->isAnimationActive());
  QCOMPARE(first->getAnimationIndex(), 0);

  // Closing an animated flight leaves nothing behind that points at it.
  f.map->slotAnimateFlightStart();
  f.contents->slotCloseFlight();
  QVERIFY(!f.map->isAnimationRunning());
}

void TestMapFlightCursor::centring()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  QSignalSpy changed(f.map.get(), &Map::changed);

  // A task is no flight: nothing happens.
  auto task = std::make_unique<FlightTask>(QStringLiteral("task"));
  FlightTask *planned = f.contents->appendFlight(std::move(task));
  const WGSPoint before = f.matrix->getMapCenter(false);
  f.map->slotCenterToFlight();
  QCOMPARE(changed.size(), 0);
  QCOMPARE(f.matrix->getMapCenter(false), before);
  Q_UNUSED(planned);

  // A flight: the map centres on the drawn track with a margin.
  Flight *flight = f.contents->appendFlight(PixelFlight::line(*f.matrix, {300, 40}, {380, 100}, 20));
  f.map->slotShowCurrentFlight();
  // The segment into the last fix is not drawn: the track ends at fix 18.
  const FlightPoint first = flight->getPoint(0);
  const FlightPoint end = flight->getPoint(18);
  const QPoint at = (f.pixelOf(first.position.lat(), first.position.lon()) +
                     f.pixelOf(end.position.lat(), end.position.lon())) / 2;
  QVERIFY2((at - QPoint(200, 150)).manhattanLength() <= 2, qPrintable(QString("%1 %2").arg(at.x()).arg(at.y())));
  // Zoomed in, with 10 km to spare.
  QVERIFY(f.matrix->getScale() < 200.0);
  QVERIFY(changed.size() >= 1);
  QCOMPARE(changed.last().at(0).toSize(), QSize(400, 300));
}

// Flights in Germany and Australia fit no view: the group is shown at the
// largest scale, from which the wheel zooms in and out again.
void TestMapFlightCursor::fittingAGroupStaysWithinTheScaleRange()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  Flight *here = f.contents->appendFlight(PixelFlight::line(*f.matrix, {50, 50}, {350, 80}, 10, "here.igc"));
  QList<WGSPoint> australia;
  for (int i = 0; i < 10; ++i)
    australia << WGSPoint(-21000000 + 6000 * i, 83100000 + 6000 * i); // 35 S, 138.5 E
  Flight *there = f.contents->appendFlight(PixelFlight::at(*f.matrix, australia, "there.igc"));
  f.contents->appendFlight(std::make_unique<FlightGroup>(QList<Flight *>{here, there}, "group"));
  f.map->slotShowCurrentFlight();
  const double largest = f.matrix->getScale(4);
  QCOMPARE(f.matrix->getScale(), largest);
  f.map->slotCenterToFlight();
  QCOMPARE(f.matrix->getScale(), largest);
  f.matrix->slotZoomIn();
  QVERIFY(f.matrix->getScale() < largest);
  f.matrix->slotZoomOut();
  QCOMPARE(f.matrix->getScale(), largest);
}

void TestMapFlightCursor::centreToWaypoint_data()
{
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("centres");
  QTest::newRow("first") << 0 << true;
  QTest::newRow("last") << 2 << true;
  QTest::newRow("-1") << -1 << false;
  QTest::newRow("count") << 3 << false;
}

void TestMapFlightCursor::centreToWaypoint()
{
  QFETCH(int, index);
  QFETCH(bool, centres);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  QList<Waypoint *> points;
  const QList<QPoint> pixels{{50, 50}, {300, 80}, {120, 250}};
  for (const QPoint &pixel : pixels) {
    const QPoint lonLat = f.matrix->invertToWgs(pixel);
    auto *point = new Waypoint(QStringLiteral("P%1").arg(points.size()), WGSPoint(lonLat.y(), lonLat.x()));
    point->mapPosition = f.matrix->wgsToMap(point->position);
    points << point;
  }
  f.contents->appendFlight(std::make_unique<FlightTask>(points, false, QStringLiteral("task")));
  const WGSPoint before = f.matrix->getMapCenter(false);
  const double scale = f.matrix->getScale();
  QSignalSpy changed(f.map.get(), &Map::changed);

  if (!centres)
    QTest::ignoreMessage(QtWarningMsg, "Tevra: Map::slotCenterToWaypoint: Waypoint index out of range!");
  f.map->slotCenterToWaypoint(index);

  if (!centres) {
    QCOMPARE(f.matrix->getMapCenter(false), before);
    QCOMPARE(f.matrix->getScale(), scale);
    QCOMPARE(changed.size(), 0);
    return;
  }
  QCOMPARE(changed.size(), 1);
  QCOMPARE(f.matrix->getScale(), f.matrix->getScale(0));
  f.matrix->createMatrix(QSize(400, 300));
  const Waypoint *point = points.at(index);
  const QPoint at = f.pixelOf(point->position.lat(), point->position.lon());
  QVERIFY2((at - QPoint(200, 150)).manhattanLength() <= 2, qPrintable(QString("%1 %2").arg(at.x()).arg(at.y())));
}

TEVRA_TEST_MAIN(TestMapFlightCursor)
#include "tst_mapflightcursor.moc"
