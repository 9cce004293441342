#include "tasks/flighttask.h"

#include "../elements/mapfixture.h"
#include "base/globalsettings.h"
#include "elements/waypoint.h"
#include "testenv.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QSize viewSize(400, 300);
const QColor background(255, 255, 255);
const QColor routeZone(110, 255, 110);
const QColor halfDisc(255, 110, 110);
const QColor purple(150, 0, 200);
const QColor grey(50, 50, 50);

int count(const QImage &image, const QRect &area, const QColor &color)
{
  int n = 0;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      n += image.pixelColor(x, y) == color ? 1 : 0;
  return n;
}

QRect around(const QPoint &p, int half = 4)
{
  return QRect(p - QPoint(half, half), p + QPoint(half, half));
}

} // namespace

class TestTaskDrawing : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapFixture> map;

  // New records at widget pixels of the current matrix, for a task to own.
  QList<Waypoint *> pointsThrough(const QList<QPoint> &pixels) const
  {
    QList<Waypoint *> points;
    for (const QPoint &pixel : pixels) {
      auto *point = new Waypoint(QStringLiteral("P"), map->wgsPoint(pixel));
      point->mapPosition = map->matrix.wgsToMap(point->position);
      points << point;
    }
    return points;
  }

  std::unique_ptr<FlightTask> taskThrough(const QList<QPoint> &pixels, int planningType = 0)
  {
    auto task = std::make_unique<FlightTask>(QStringLiteral("test"));
    task->setPlanningType(planningType);
    task->setWaypointList(pointsThrough(pixels));
    return task;
  }

  QList<QPoint> drawnAt(const FlightTask &task) const
  {
    QList<QPoint> at;
    for (const Waypoint *point : task.waypoints())
      at << map->matrix.map(point->mapPosition);
    return at;
  }

  QImage drawn(FlightTask &task, bool *result = nullptr)
  {
    QImage image = map->blankImage(background);
    QPainter painter(&image);
    const bool done = task.drawMapElement(&painter);
    if (result)
      *result = done;
    return image;
  }

  // A free distance with one turn point at the top: take-off, begin, turn,
  // end, landing.
  std::unique_ptr<FlightTask> freeDistance()
  {
    return taskThrough({{40, 120}, {80, 220}, {200, 80}, {320, 220}, {360, 120}});
  }

private slots:
  void init()
  {
    GlobalSettings::get().clear();
    map = std::make_unique<MapFixture>(viewSize);
    map->setScaleIndex(0); // 100 m per pixel: sectors of 30 pixels, cylinders of 5
  }

  void cleanup() { map.reset(); }

  // The zones lie outside the course: the turn point's 90-degree sector
  // and half disc beyond the turn, the begin zone behind the begin, the
  // end zone beyond the end; the legs in their roles' colours.
  void zonesAndLegs()
  {
    std::unique_ptr<FlightTask> task = freeDistance();
    QCOMPARE(task->getTaskType(), int(FlightTask::FreeDistance));
    bool result = false;
    const QImage image = drawn(*task, &result);
    QVERIFY(result);
    const QList<QPoint> at = drawnAt(*task);

    // Turn point: 2 km out on the bisector (north), 2 km out 70 degrees off
    // it, 2 km in toward the course.
    const QPoint turn = at[2];
    QCOMPARE(image.pixelColor(turn + QPoint(0, -20)), routeZone);
    const double off = 70.0 * M_PI / 180.0;
    QCOMPARE(image.pixelColor(turn + QPoint(int(std::lround(20 * std::sin(off))),
                                            -int(std::lround(20 * std::cos(off))))),
             halfDisc);
    QCOMPARE(image.pixelColor(turn + QPoint(0, 20)), background);
    // The cylinder, away from the legs.
    QCOMPARE(image.pixelColor(turn + QPoint(3, -2)), routeZone);
    // The outline of the 3 km sector.
    QVERIFY(count(image, around(turn + QPoint(0, -30), 2), grey) > 0);

    // Begin zone behind the begin point (away from the turn), hatched red;
    // end zone beyond the end point, hatched blue; nothing of them on the
    // course side.
    const auto outward = [](const QPoint &from, const QPoint &to, double pixels) {
      const QPointF d(to - from);
      return from + (d / std::hypot(d.x(), d.y()) * pixels).toPoint();
    };
    const QPoint behindBegin = outward(at[1], 2 * at[1] - at[2], 20);
        QVERIFY(count(image, around(behindBegin), QColor(255, 0, 0)) > 5);
    QCOMPARE(count(image, around(outward(at[1], at[2], 20)), QColor(255, 0, 0)), 0);
    const QPoint beyondEnd = outward(at[3], 2 * at[3] - at[2], 20);
    QVERIFY(count(image, around(beyondEnd), QColor(0, 0, 255)) > 5);
    QCOMPARE(count(image, around(outward(at[3], at[2], 20)), QColor(0, 0, 255)), 0);

    QCOMPARE(image.pixelColor(MapFixture::middle(at[0], at[1])), QColor(255, 0, 0)); // into the begin
    QCOMPARE(image.pixelColor(MapFixture::middle(at[1], at[2])), purple);           // into the turn
    QCOMPARE(image.pixelColor(MapFixture::middle(at[2], at[3])), purple);           // into the end
    QCOMPARE(image.pixelColor(MapFixture::middle(at[3], at[4])), QColor(0, 0, 255)); // into the landing
  }

  // The rectangle of the drawn points: top the greatest y, bottom the
  // smallest.
  void boundingRect()
  {
    std::unique_ptr<FlightTask> task = taskThrough({{10, 50}, {30, 40}, {60, 20}, {90, 30}});
    QVERIFY(task->getRect().isNull());
    drawn(*task);
    const QList<QPoint> at = drawnAt(*task);
    QCOMPARE(task->getRect(), QRect(QPoint(at[0].x(), at[0].y()), QPoint(at[3].x(), at[2].y())));
    QCOMPARE(task->getRect().left(), 10);
    QCOMPARE(task->getRect().top(), 50);
  }

  // A triangle entered on a leg: the leg into the first turn point grey, the
  // closing side over it and the leg to the landing purple.
  void triangleStartOnLeg()
  {
    std::unique_ptr<FlightTask> task = taskThrough(
      {{40, 140}, {125, 140}, {200, 50}, {330, 250}, {70, 250}, {127, 140}, {370, 140}});
    QCOMPARE(task->getTaskType(), int(FlightTask::FAITriangleStartOnLeg));
    const QImage image = drawn(*task);
    const QList<QPoint> at = drawnAt(*task);

    QCOMPARE(image.pixelColor(MapFixture::middle(at[1], at[2])), grey);
    // A quarter of the closing side from its far end.
    QCOMPARE(image.pixelColor((3 * at[4] + at[2]) / 4), purple);
    QCOMPARE(image.pixelColor(QPoint(300, at[6].y())), purple);
  }

  // A task of type 0 draws nothing of its own and keeps its rectangle; an
  // empty task is not drawn at all.
  void nothingToDraw()
  {
    std::unique_ptr<FlightTask> task = freeDistance();
    drawn(*task);
    const QRect rect = task->getRect();

    // Ending where it began: a closed four-point task has no type. The
    // records of the old list come back to the caller.
    const qsizetype old = task->getWPList().size();
    QCOMPARE(qsizetype(task->setWaypointList(pointsThrough({{40, 120}, {80, 220}, {82, 221}, {360, 120}})).size()), old);
    QCOMPARE(task->getTaskType(), int(FlightTask::NotSet));
    bool result = false;
    const QImage image = drawn(*task, &result);
    QVERIFY(result);
    QCOMPARE(count(image, image.rect(), background), image.width() * image.height());
    QCOMPARE(task->getRect(), rect);

    FlightTask empty;
    QImage blank = drawn(empty, &result);
    QVERIFY(!result);
  }

  // FAI-area planning draws the areas over the first leg with their iso
  // lines labelled in km, and the areas widen the rectangle; three points
  // have areas but do not draw them.
  void faiAreas_data()
  {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("shown");
    QTest::newRow("five points") << 5 << true;
    QTest::newRow("closed, four points") << 4 << true;
    QTest::newRow("three points") << 3 << false;
  }

  void faiAreas()
  {
    QFETCH(int, points);
    QFETCH(bool, shown);

    map->setScaleIndex(3); // 1200 m per pixel: a first leg of 84 km is 70 pixels
    QList<QPoint> pixels{{150, 230}, {160, 220}, {230, 220}, {200, 100}, {170, 230}};
    if (points == 4) {
      // Closed: the end within a kilometre of the begin, so the first leg
      // too, at 100 m per pixel.
      map->setScaleIndex(0);
      pixels = {{150, 230}, {160, 220}, {169, 220}, {161, 221}};
    }
    if (points == 3)
      pixels = {{160, 220}, {230, 220}, {200, 100}};
    std::unique_ptr<FlightTask> task = taskThrough(pixels, FlightTask::FAIArea);
    QCOMPARE(task->getTaskType() == FlightTask::NotSet, points != 5);
    QVERIFY(!task->getFAIAreaSectors().empty());

    bool result = false;
    const QImage image = drawn(*task, &result);
    QVERIFY(result);
    const int areaPixels = count(image, image.rect(), QColor(255, 0, 0));
    const int labelPixels = count(image, image.rect(), QColor(0, 255, 128));
    if (!shown) {
      QCOMPARE(areaPixels + labelPixels, 0);
      return;
    }
    QVERIFY(areaPixels > 30);
    QVERIFY(labelPixels > 50);
    // The areas, north of the first leg (planned to its left), reach beyond
    // the task's points; a task whose points are not drawn has the areas'
    // rectangle alone.
    const QRect rect = task->getRect();
    QVERIFY(rect.top() >= rect.bottom());
    if (points == 5)
      QVERIFY(rect.left() < drawnAt(*task)[0].x() - 4);
    else
      QVERIFY2(rect.left() > 100 && rect.top() < 221,
               qPrintable(QStringLiteral("%1 %2").arg(rect.left()).arg(rect.top())));
  }

  // A print: page positions of the print matrix, the print pens (black
  // legs), the zones at the page's scale (half the map's: 15 pixels to the
  // 3 km of a sector); the same onto a picture; the map's rectangle
  // untouched.
  void printing()
  {
    std::unique_ptr<FlightTask> task = freeDistance();
    drawn(*task);
    const QRect rect = task->getRect();

    map->matrix.createPrintMatrix(2.0 * map->matrix.getScale(), viewSize);
    QImage page = map->blankImage(background);
    {
      QPainter painter(&page);
      task->printMapElement(&painter, true);
    }
    QList<QPoint> at;
    for (const Waypoint *point : task->waypoints())
      at << map->matrix.print(point->mapPosition);

    QCOMPARE(page.pixelColor(MapFixture::middle(at[1], at[2])), QColor(Qt::black));
    QCOMPARE(page.pixelColor(MapFixture::middle(at[3], at[4])), QColor(Qt::black));
    QCOMPARE(page.pixelColor(at[2] + QPoint(0, -12)), routeZone);
    QCOMPARE(page.pixelColor(at[2] + QPoint(0, -18)), background);
    QCOMPARE(task->getRect(), rect);

    const QImage replayed = map->printedOnPicture(*task, true, background);
    // A picture keeps its lines in floating point: a few pixels of the
    // diagonals may fall the other way.
    int differing = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        differing += page.pixel(x, y) != replayed.pixel(x, y) ? 1 : 0;
    QVERIFY2(differing <= 20, qPrintable(QString::number(differing)));
    QVERIFY(count(replayed, around(at[2] + QPoint(0, -10), 2), routeZone) > 20);
  }
};

TEVRA_TEST_MAIN(TestTaskDrawing)
#include "tst_taskdrawing.moc"
