/*
 * Builds groups from synthetic flights and checks what a group reports, drops, re-projects, draws
 * and plays back. The tests own the flights through unique_ptr and hand the group plain pointers,
 * so a flight has to leave the group before it is deleted. For playback, setClock is followed by
 * placeMembers, and the animation indexes of the members are then compared with a plain search
 * through their fixes.
 */
#include "flights/flightgroup.h"

#include "../elements/mapfixture.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "tasks/flighttask.h"
#include "flightgenerator.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<Flight> flight(int seconds)
{
  return Flight::create(QStringLiteral("f.igc"), SyntheticRoute::fly({{seconds, 0.0, 0.0}}), FlightHeader());
}

// A recording of the generated flight with a fix every interval seconds and its times moved by
// shift seconds.
std::unique_ptr<Flight> logged(const FlightGenerator &generated, int interval, int shift)
{
  return Flight::create(QStringLiteral("f.igc"), generated.logged(interval, shift), FlightHeader());
}

// The index of the flight's last fix at or before the time, the first
// before it began: searched fix by fix.
int fixAtOrBefore(const Flight &flight, qint64 time)
{
  // Starting at 0 covers a time before the first fix. With fixes at 0, 4 and 8 s, time 7 gives
  // index 1 and time 20 gives index 2.
  int found = 0;
  for (int i = 0; i < flight.getRouteLength(); ++i)
    if (flight.getPoint(i).time <= time)
      found = i;
  return found;
}

} // namespace

class TestFlightGroup : public QObject
{
  Q_OBJECT

private slots:
  void groupIsAnElementOfItsOwn();
  void flightAddedTwiceLeavesEntirely();
  void removingWhatIsNoMemberChangesNothing_data();
  void removingWhatIsNoMemberChangesNothing();
  void reProjectReachesEveryFlight();
  void drawingAnEmptyGroup();
  void membersPlayByTimeOfDay();
};

void TestFlightGroup::groupIsAnElementOfItsOwn()
{
  FlightGroup group(QStringLiteral("Group-001"));
  QCOMPARE(group.getTypeID(), int(MapElementType::FlightGroup));
  QCOMPARE(group.getName(), QStringLiteral("flight group"));
  QCOMPARE(group.getFileName(), QStringLiteral("Group-001"));
  QVERIFY(group.getFlightList().isEmpty());
  QVERIFY(group.getWPList().isEmpty());
  FlightPoint found;
  QCOMPARE(group.searchPoint(QPoint(10, 10), found), -1);
  QCOMPARE(group.searchGetNextPoint(0, found), -1);
}

void TestFlightGroup::flightAddedTwiceLeavesEntirely()
{
  std::unique_ptr<Flight> first = flight(30);
  const std::unique_ptr<Flight> second = flight(40);
  // The list keeps the repeated pointer, hence three entries for two flights.
  FlightGroup group({first.get(), second.get(), first.get()}, QStringLiteral("Group-001"));
  QCOMPARE(group.getFlightList().size(), 3);

  BaseFlightElement *closing = first.get();
  // One call has to take out both entries: one left behind would dangle once the flight is deleted
  // below.
  group.removeFlight(closing);
  QCOMPARE(group.getFlightList(), QList<Flight *>{second.get()});

  // No entry points at the deleted flight: the group still works.
  first.reset();
  MapFixture map(QSize(200, 200));
  group.reProject();
  QImage image(200, 200, QImage::Format_ARGB32);
  QPainter painter(&image);
  QVERIFY(group.drawMapElement(&painter));
}

void TestFlightGroup::removingWhatIsNoMemberChangesNothing_data()
{
  QTest::addColumn<QString>("what");
  QTest::newRow("null") << "null";
  QTest::newRow("another flight") << "flight";
  QTest::newRow("a task") << "task";
  QTest::newRow("another group") << "group";
  QTest::newRow("the group itself") << "itself";
}

void TestFlightGroup::removingWhatIsNoMemberChangesNothing()
{
  QFETCH(QString, what);
  const std::unique_ptr<Flight> member = flight(30);
  const std::unique_ptr<Flight> stranger = flight(30);
  FlightTask task(QStringLiteral("TASK001"));
  // Holds the same member, so handing this group to removeFlight must not take the shared flight
  // out of the other.
  FlightGroup other({member.get()}, QStringLiteral("Group-002"));
  FlightGroup group({member.get()}, QStringLiteral("Group-001"));

  // Stays null for the null row, which matches none of the branches.
  BaseFlightElement *element = nullptr;
  if (what == QLatin1String("flight"))
    element = stranger.get();
  else if (what == QLatin1String("task"))
    element = &task;
  else if (what == QLatin1String("group"))
    element = &other;
  else if (what == QLatin1String("itself"))
    element = &group;
  group.removeFlight(element);
  QCOMPARE(group.getFlightList(), QList<Flight *>{member.get()});
}

void TestFlightGroup::reProjectReachesEveryFlight()
{
  MapFixture map(QSize(200, 200));
  const std::unique_ptr<Flight> a = flight(20);
  const std::unique_ptr<Flight> b = flight(50);
  FlightGroup group({a.get(), b.get()}, QStringLiteral("Group-001"));
  group.reProject();
  for (Flight *f : {a.get(), b.get()}) {
    // The routes differ in length; checking the last fix shows that the projection ran to the end
    // of both.
    const FlightPoint last = f->getPoint(f->getEndIndex());
    QCOMPARE(last.mapPosition, map.matrix.wgsToMap(last.position));
  }
}

void TestFlightGroup::drawingAnEmptyGroup()
{
  FlightGroup group(QStringLiteral("Group-001"));
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QVERIFY(group.drawMapElement(&painter));
  group.printMapElement(&painter, false);
  painter.end();
  QCOMPARE(image.pixel(10, 10), QColor(Qt::white).rgb());
}

// Members logged every second, every 4 s starting half an hour later, a
// flight's own 8 s copy and a copy on another date stand where each was at
// the same time of day.
void TestFlightGroup::membersPlayByTimeOfDay()
{
  const FlightGenerator one = FlightGenerator::realistic(3600, 3);
  const FlightGenerator other = FlightGenerator::realistic(3600, 4);
  const std::unique_ptr<Flight> each = logged(one, 1, 0);
  const std::unique_ptr<Flight> later = logged(other, 4, 1800);
  const std::unique_ptr<Flight> copy = logged(one, 8, 0);
  const std::unique_ptr<Flight> otherDate = logged(one, 2, 3 * 86400);
  FlightGroup group({each.get(), later.get(), copy.get(), otherDate.get()}, QStringLiteral("Group-001"));

  const int start = each->getStartTime();
  // Clocks count seconds from midnight: a start at 36000 s into its day gives a first clock of
  // 36000.
  const qint64 midnight = start - start % 86400;
  QCOMPARE(group.firstClock(), int(start - midnight));
  // The flight shifted by 1800 s ends last by time of day. The copy three days on does not stretch
  // the range, as its date does not count.
  QCOMPARE(group.lastClock(), int(later->getEndTime() - midnight));
  QCOMPARE(group.clockStep(), 1);

  // Seconds from the first start: before it, around the later flight's start at 1800, around the
  // first flight's end near 3600 and past the last end near 5400.
  for (const int since : {-100, 0, 1, 7, 1234, 1799, 1800, 1801, 2999, 3599, 3600, 5000, 5399, 6000}) {
    group.setClock(int(start - midnight) + since);
    // Has to follow setClock, as the indexes read below are those for the new clock.
    group.placeMembers();
    const qint64 time = start + since;
    QCOMPARE(each->getAnimationIndex(), fixAtOrBefore(*each, time));
    QCOMPARE(later->getAnimationIndex(), fixAtOrBefore(*later, time));
    QCOMPARE(copy->getAnimationIndex(), fixAtOrBefore(*copy, time));
    QCOMPARE(otherDate->getAnimationIndex(), fixAtOrBefore(*otherDate, time + 3 * 86400));
    // A flight and its 8 s copy stand at most 8 s apart.
    const int apart = each->getPoint(each->getAnimationIndex()).time - copy->getPoint(copy->getAnimationIndex()).time;
    // At 1234 s the copy stands at its fix of 1232 s, 2 s behind; at 7 s it is still at 0, 7 s
    // behind.
    QVERIFY2(apart >= 0 && apart < 8, qPrintable(QString::number(apart)));
    // A member is drawn up to its fix until the clock has passed its end.
    QCOMPARE(each->isAnimationActive(), time <= each->getEndTime());
    // This holds before the first fix too: at -100 the later flight is active and stands at index
    // 0.
    QCOMPARE(later->isAnimationActive(), time <= later->getEndTime());
  }
}

TEVRA_TEST_MAIN(TestFlightGroup)
#include "tst_flightgroup.moc"
