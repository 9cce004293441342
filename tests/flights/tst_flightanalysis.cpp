#include "flights/fixanalysis.h"
#include "records/flightpoint.h"
#include "flights/flightstatistics.h"
#include "flightgenerator.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using SyntheticRoute::Leg;

Q_DECLARE_METATYPE(std::vector<SyntheticRoute::Leg>)

namespace {

constexpr double pi = std::numbers::pi;

QList<FlightPoint> analysed(QList<FlightPoint> route)
{
  FixAnalysis::computeDerivedValues(route);
  FixAnalysis::detectCircling(route);
  return route;
}

QString run(char c, int n)
{
  return QString(n, QChar::fromLatin1(c));
}

// The states of a route as a string: '.' straight, 'R', 'L', 'M'.
QString stateString(const QList<FlightPoint> &route)
{
  QString states;
  for (const FlightPoint &fix : route)
    states += QLatin1Char(".LRM"[fix.state]);
  return states;
}

double angleBetween(double a, double b)
{
  return std::fabs(FixAnalysis::normalizedTurn(a - b));
}

// Every `interval`-th fix of a route, each moved by up to `noise` metres
// north and east and kept at the recorder's 1/1000 minute.
QList<FlightPoint> noisyLog(const QList<FlightPoint> &route, int interval, double noise, quint32 seed)
{
  std::mt19937 random(seed);
  const auto uniform = [&random](double low, double high) {
    return low + (high - low) * (double(random()) / 4294967296.0);
  };
  QList<FlightPoint> fixes;
  for (qsizetype i = 0; i < route.size(); i += interval) {
    FlightPoint fix = route.at(i);
    const double lat = fix.position.lat() + uniform(-noise, noise) * FlightGenerator::unitsPerMetre;
    const double lon = fix.position.lon() + uniform(-noise, noise) * FlightGenerator::unitsPerMetre /
                                                std::cos(lat / 600000.0 * pi / 180.0);
    fix.position.setPos(int(std::lround(lat / 10.0)) * 10, int(std::lround(lon / 10.0)) * 10);
    fixes.append(fix);
  }
  return fixes;
}

// The circling phases of an analysed route: state, first and end time.
struct Phase
{
  int state;
  int start;
  int end;
};

std::vector<Phase> phases(const QList<FlightPoint> &route)
{
  std::vector<Phase> found;
  for (qsizetype i = 0; i < route.size(); ++i) {
    const int state = route.at(i).state;
    if (state == Straight)
      continue;
    if (!found.empty() && found.back().state == state && i > 0 && route.at(i - 1).state == state)
      found.back().end = route.at(i).time;
    else
      found.push_back({state, route.at(i).time, route.at(i).time});
  }
  return found;
}

// Percent of the time spent circling.
double circlingShare(const QList<FlightPoint> &route)
{
  qint64 circling = 0;
  for (qsizetype i = 1; i < route.size(); ++i)
    if (route.at(i - 1).state != Straight)
      circling += route.at(i).time - route.at(i - 1).time;
  return 100.0 * double(circling) / double(route.last().time - route.first().time);
}

} // namespace

class TestFlightAnalysis : public QObject
{
  Q_OBJECT

private slots:
  void twoFixes();
  void straightLegs_data();
  void straightLegs();
  void sameTimeGetsOneSecond();
  void circlingOfFixedTurns_data();
  void circlingOfFixedTurns();
  void circlingOfFlownThermals_data();
  void circlingOfFlownThermals();
  void turnsOfASharplyEnteredThermal();
  void oneSecondLogCirclesAsItsFourSecondLog_data();
  void oneSecondLogCirclesAsItsFourSecondLog();
  void noisyStraightGlideIsNoCircling_data();
  void noisyStraightGlideIsNoCircling();
  void fixesWrittenTwice_data();
  void fixesWrittenTwice();
  void extremes();
  void extremesOfALowFlightStayAtTheFirstFix();
};

void TestFlightAnalysis::twoFixes()
{
  QList<FlightPoint> route = SyntheticRoute::fly({{1, 0.0, 2.0, 25.0}}, 1, 90.0);
  QCOMPARE(route.size(), 2);
  FixAnalysis::computeDerivedValues(route);

  QCOMPARE(route[0].heightStep, 0);
  QCOMPARE(route[0].distanceStep, 0);
  QCOMPARE(route[0].timeStep, 1);
  QCOMPARE(route[0].bearingChange, 0.0f);
  QVERIFY(angleBetween(route[0].bearing, pi / 2) < 0.01);

  QCOMPARE(route[1].heightStep, 2);
  QCOMPARE(route[1].timeStep, 1);
  QVERIFY(qAbs(route[1].distanceStep - 25) <= 1);
  QCOMPARE(route[1].bearing, route[0].bearing);
  QCOMPARE(route[1].bearingChange, 0.0f);
}

void TestFlightAnalysis::straightLegs_data()
{
  QTest::addColumn<double>("heading");
  QTest::addColumn<int>("interval");
  QTest::addColumn<double>("climb");

  QTest::newRow("north") << 0.0 << 1 << 0.0;
  QTest::newRow("north-east climbing") << 45.0 << 1 << 1.0;
  QTest::newRow("east") << 90.0 << 1 << 0.0;
  QTest::newRow("south sinking, 4 s") << 180.0 << 4 << -1.0;
  QTest::newRow("west") << 270.0 << 1 << 0.0;
  QTest::newRow("north-west, 4 s") << 315.0 << 4 << 0.0;
}

void TestFlightAnalysis::straightLegs()
{
  QFETCH(double, heading);
  QFETCH(int, interval);
  QFETCH(double, climb);

  const QList<FlightPoint> route =
    analysed(SyntheticRoute::fly({{120, 0.0, climb, 25.0}}, interval, heading));
  const double expected = heading * pi / 180.0;
  for (qsizetype i = 1; i < route.size(); ++i) {
    const FlightPoint &fix = route[i];
    QCOMPARE(fix.timeStep, interval);
    QCOMPARE(fix.heightStep, int(climb * interval));
    QVERIFY2(qAbs(fix.distanceStep - 25 * interval) <= 1, qPrintable(QString::number(fix.distanceStep)));
    QVERIFY2(angleBetween(fix.bearing, expected) < 0.01, qPrintable(QString::number(fix.bearing)));
    QVERIFY(fix.bearing >= 0.0f && fix.bearing < float(2 * pi));
    QVERIFY(std::fabs(fix.bearingChange) < 0.01f);
    QCOMPARE(fix.state, int(Straight));
  }
}

void TestFlightAnalysis::sameTimeGetsOneSecond()
{
  QList<FlightPoint> route = SyntheticRoute::atTimes({100, 100, 100, 105});
  FixAnalysis::computeDerivedValues(route);
  QCOMPARE(route[0].timeStep, 1);
  QCOMPARE(route[1].timeStep, 1);
  QCOMPARE(route[2].timeStep, 1);
  QCOMPARE(route[3].timeStep, 5);
}

// Bearing changes set fix by fix, one fix a second: 'r' turns 0.3 rad
// (17 degrees) to the right, 'l' to the left, '.' not at all. The window of
// 10 s makes a fix circling from 4 turning fixes in it on, so a phase
// starts 6 fixes before its first turn and its straight part starts 3 fixes
// before its last turn ends.
void TestFlightAnalysis::circlingOfFixedTurns_data()
{
  QTest::addColumn<QString>("turns");
  QTest::addColumn<QString>("states");

  QTest::newRow("phase of 50 s is kept")
    << run('.', 30) + run('r', 47) + run('.', 30)
    << run('.', 24) + run('R', 50) + run('.', 33);
  QTest::newRow("phase of 45 s is dropped")
    << run('.', 30) + run('r', 42) + run('.', 30) << run('.', 102);
  QTest::newRow("left phase") << run('.', 30) + run('l', 47) + run('.', 30)
                              << run('.', 24) + run('L', 50) + run('.', 33);

  QString mostlyRight = run('.', 30);
  for (int i = 0; i < 6; ++i)
    mostlyRight += run('r', 12) + run('l', 1);
  mostlyRight += run('r', 2) + run('.', 30);
  QTest::newRow("nine tenths to the right") << mostlyRight
                                            << run('.', 24) + run('R', 83) + run('.', 33);

  QString balanced = run('.', 30);
  for (int i = 0; i < 30; ++i)
    balanced += QStringLiteral("rl");
  balanced += run('.', 30);
  QTest::newRow("equal left and right") << balanced << run('.', 24) + run('M', 63) + run('.', 33);

  QTest::newRow("flight ends while circling") << run('.', 30) + run('r', 60) << run('.', 90);
  // The straight part begins 3 fixes before the turns end.
  QTest::newRow("flight ends 19 s into the straight part")
    << run('.', 30) + run('r', 47) + run('.', 17) << run('.', 94);
  QTest::newRow("flight ends 20 s into the straight part")
    << run('.', 30) + run('r', 47) + run('.', 18) << run('.', 24) + run('R', 50) + run('.', 21);

  QTest::newRow("19 s straight inside stay one phase")
    << run('.', 30) + run('r', 47) + run('.', 23) + run('r', 47) + run('.', 30)
    << run('.', 24) + run('R', 120) + run('.', 33);
  QTest::newRow("20 s straight end the phase")
    << run('.', 30) + run('r', 47) + run('.', 24) + run('r', 47) + run('.', 30)
    << run('.', 24) + run('R', 50) + run('.', 21) + run('R', 50) + run('.', 33);
}

void TestFlightAnalysis::circlingOfFixedTurns()
{
  QFETCH(QString, turns);
  QFETCH(QString, states);
  QCOMPARE(turns.size(), states.size());

  QList<FlightPoint> route;
  for (qsizetype i = 0; i < turns.size(); ++i) {
    FlightPoint fix;
    fix.time = 1000 + int(i);
    fix.timeStep = 1;
    fix.bearingChange = turns[i] == QLatin1Char('r') ? 0.3f : turns[i] == QLatin1Char('l') ? -0.3f : 0.0f;
    route.append(fix);
  }
  FixAnalysis::detectCircling(route);
  QCOMPARE(stateString(route), states);
}

// Thermals flown: the derived values and the circling detection together.
void TestFlightAnalysis::circlingOfFlownThermals_data()
{
  QTest::addColumn<std::vector<Leg>>("legs");
  QTest::addColumn<int>("interval");
  // Seconds into the flight and the state of the fix there.
  QTest::addColumn<QList<int>>("seconds");
  QTest::addColumn<QString>("expected");

  const Leg straight{60, 0.0, -1.0};
  const Leg right{120, 12.0, 2.0};
  const Leg left{120, -12.0, 2.0};

  QTest::newRow("right thermal") << std::vector<Leg>{straight, right, straight} << 1
                                 << QList<int>{10, 70, 120, 170, 230} << QStringLiteral(".RRR.");
  QTest::newRow("left thermal") << std::vector<Leg>{straight, left, straight} << 1
                                << QList<int>{10, 70, 120, 170, 230} << QStringLiteral(".LLL.");
  QTest::newRow("right thermal, 4 s")
    << std::vector<Leg>{straight, right, straight} << 4 << QList<int>{8, 72, 120, 168, 232}
    << QStringLiteral(".RRR.");
  // The turn is reversed over 14 s, as a pilot does it.
  std::vector<Leg> mixed{straight, {60, 12.0, 2.0}};
  for (double rate = 9.0; rate > -12.0; rate -= 3.0)
    mixed.push_back({2, rate, 2.0});
  mixed.push_back({60, -12.0, 2.0});
  mixed.push_back(straight);
  QTest::newRow("mixed thermal") << mixed << 1 << QList<int>{10, 70, 125, 180, 250}
                                 << QStringLiteral(".MMM.");
  QTest::newRow("slow turn of 5 degrees a second")
    << std::vector<Leg>{straight, {120, 5.0, 0.0}, straight} << 1
    << QList<int>{10, 70, 120, 170, 230} << QStringLiteral(".....");
  QTest::newRow("turn of 30 s") << std::vector<Leg>{straight, {30, 12.0, 2.0}, straight} << 1
                                << QList<int>{10, 65, 75, 85, 140} << QStringLiteral(".....");
  // A thermal entered with one sharp turn: the corrections of the entry do
  // not carry into the circles after it.
  QTest::newRow("left thermal entered sharply, 4 s")
    << std::vector<Leg>{straight, {4, -34.0, 0.0}, {160, -11.25, 2.0}, straight} << 4
    << QList<int>{8, 100, 140, 200, 280} << QStringLiteral(".LLL.");
  QTest::newRow("right thermal entered sharply, 4 s")
    << std::vector<Leg>{straight, {4, 34.0, 0.0}, {160, 11.25, 2.0}, straight} << 4
    << QList<int>{8, 100, 140, 200, 280} << QStringLiteral(".RRR.");
  QTest::newRow("two thermals with a glide between")
    << std::vector<Leg>{straight, right, straight, left, straight} << 1
    << QList<int>{120, 210, 300, 390} << QStringLiteral("R.L.");
}

void TestFlightAnalysis::circlingOfFlownThermals()
{
  QFETCH(std::vector<Leg>, legs);
  QFETCH(int, interval);
  QFETCH(QList<int>, seconds);
  QFETCH(QString, expected);

  const QList<FlightPoint> route = analysed(SyntheticRoute::fly(legs, interval));
  QString found;
  for (int second : seconds)
    found += QLatin1Char(".LRM"[route.at(second / interval).state]);
  QCOMPARE(found, expected);
}

// Five left circles at 4 s after one sharp turn in: the bearing changes of
// the circles add up to five turns, not to a turn of almost 2 pi a fix.
void TestFlightAnalysis::turnsOfASharplyEnteredThermal()
{
  const QList<FlightPoint> route =
    analysed(SyntheticRoute::fly({{60, 0.0, -1.0}, {4, -34.0, 0.0}, {160, -11.25, 2.0}, {60, 0.0, -1.0}}, 4));
  double turned = 0.0;
  for (int i = 18; i < 56; ++i)
    turned += route.at(i).bearingChange;
  QVERIFY2(std::fabs(turned / (2.0 * M_PI) + 38.0 * 45.0 / 360.0) < 0.1, qPrintable(QString::number(turned)));
}

// One flight logged every 4 s and logged every second with a few metres of
// position noise: the 1 s log has the circling phases of the 4 s log, each
// within 20 s at either end, and its circling share within two points.
// (Over the metre steps of a 1 s log the noise turned the bearing by tens
// of degrees a fix, and most of the flight read as circling.)
void TestFlightAnalysis::oneSecondLogCirclesAsItsFourSecondLog_data()
{
  QTest::addColumn<quint32>("seed");
  QTest::addColumn<double>("noise");
  QTest::newRow("flight 1, 3 m") << quint32(1) << 3.0;
  QTest::newRow("flight 2, 3 m") << quint32(2) << 3.0;
  QTest::newRow("flight 3, 5 m") << quint32(3) << 5.0;
}

void TestFlightAnalysis::oneSecondLogCirclesAsItsFourSecondLog()
{
  QFETCH(quint32, seed);
  QFETCH(double, noise);
  const QList<FlightPoint> flight = FlightGenerator::realistic(4 * 3600, seed).logged();
  const QList<FlightPoint> four = analysed(noisyLog(flight, 4, 0.0, seed));
  const QList<FlightPoint> one = analysed(noisyLog(flight, 1, noise, seed));

  const double shareFour = circlingShare(four);
  const double shareOne = circlingShare(one);
  QVERIFY2(shareFour > 15.0 && std::fabs(shareOne - shareFour) < 2.0,
           qPrintable(QStringLiteral("%1 % at 4 s, %2 % at 1 s").arg(shareFour).arg(shareOne)));

  const std::vector<Phase> phasesFour = phases(four);
  const std::vector<Phase> phasesOne = phases(one);
  QCOMPARE(phasesOne.size(), phasesFour.size());
  for (size_t k = 0; k < phasesFour.size(); ++k) {
    const Phase &a = phasesFour[k];
    const Phase &b = phasesOne[k];
    QVERIFY2(a.state == b.state && std::abs(a.start - b.start) <= 20 && std::abs(a.end - b.end) <= 20,
             qPrintable(QStringLiteral("phase %1: %2 %3-%4 at 4 s, %5 %6-%7 at 1 s")
                          .arg(k).arg(a.state).arg(a.start).arg(a.end).arg(b.state).arg(b.start).arg(b.end)));
  }
}

void TestFlightAnalysis::noisyStraightGlideIsNoCircling_data()
{
  QTest::addColumn<double>("speed");
  QTest::addColumn<double>("noise");
  QTest::newRow("paraglider, 3 m") << 9.0 << 3.0;
  QTest::newRow("glider, 3 m") << 25.0 << 3.0;
  QTest::newRow("glider, 5 m") << 25.0 << 5.0;
  QTest::newRow("fast glider, 5 m") << 45.0 << 5.0;
}

void TestFlightAnalysis::noisyStraightGlideIsNoCircling()
{
  QFETCH(double, speed);
  QFETCH(double, noise);
  const QList<FlightPoint> glide = analysed(noisyLog(SyntheticRoute::fly({{1800, 0.0, -1.0, speed}}), 1, noise, 9));
  QCOMPARE(stateString(glide), run('.', glide.size()));
}

// A recorder that writes every fix twice, at the same place and second:
// the flight has the circling phases, shares and times of the flight
// written once. The copy keeps the bearing of its fix and does not turn.
void TestFlightAnalysis::fixesWrittenTwice_data()
{
  QTest::addColumn<std::vector<Leg>>("legs");
  QTest::addColumn<int>("interval");
  const Leg straight{60, 0.0, -1.0};
  const Leg level{60, 0.0, 0.0};
  QTest::newRow("right and left thermal")
    << std::vector<Leg>{straight, {120, 12.0, 2.0}, straight, {120, -14.0, 2.0}, level} << 1;
  QTest::newRow("sharp turns, 4 s")
    << std::vector<Leg>{straight, {4, -34.0, 0.0}, {160, -11.25, 2.0}, straight, {90, 20.0, 1.0}, level} << 4;
}

void TestFlightAnalysis::fixesWrittenTwice()
{
  QFETCH(std::vector<Leg>, legs);
  QFETCH(int, interval);
  const QList<FlightPoint> once = analysed(SyntheticRoute::fly(legs, interval));
  QList<FlightPoint> doubled;
  for (const FlightPoint &fix : SyntheticRoute::fly(legs, interval))
    doubled << fix << fix;
  const QList<FlightPoint> twice = analysed(doubled);

  QVERIFY(stateString(once).contains(QLatin1Char('R')) || stateString(once).contains(QLatin1Char('L')));
  QString statesOnce;
  for (QChar c : stateString(once))
    statesOnce += QString(2, c);
  QCOMPARE(stateString(twice), statesOnce);
  for (qsizetype i = 0; i < once.size(); ++i) {
    QCOMPARE(twice[2 * i].bearing, once[i].bearing);
    QCOMPARE(twice[2 * i].bearingChange, once[i].bearingChange);
    QCOMPARE(twice[2 * i + 1].bearing, once[i].bearing);
    QCOMPARE(twice[2 * i + 1].bearingChange, 0.0f);
  }
  const int n = int(once.size());
  QCOMPARE(FlightStatistics::statistics(twice, 2, 2 * (n - 1)), FlightStatistics::statistics(once, 1, n - 1));
}

void TestFlightAnalysis::extremes()
{
  // Level at 25 m/s, climbing 3 m/s, level at 40 m/s, sinking 4 m/s.
  QList<FlightPoint> route = SyntheticRoute::fly(
    {{30, 0.0, 0.0, 25.0}, {30, 0.0, 3.0, 25.0}, {30, 0.0, 0.0, 40.0}, {30, 0.0, -4.0, 25.0}});
  FixAnalysis::computeDerivedValues(route);
  const FixAnalysis::Extremes found = FixAnalysis::findExtremes(route);

  QCOMPARE(found.maxHeightIndex, 60); // the first fix at the top
  QCOMPARE(found.maxVarioIndex, 31);  // the first fix of the climb
  QCOMPARE(found.minVarioIndex, 91);  // the first fix of the sink
  QVERIFY(found.maxSpeedIndex > 60 && found.maxSpeedIndex <= 90);
  QVERIFY(route[found.maxSpeedIndex].distanceStep >= 39);
}

void TestFlightAnalysis::extremesOfALowFlightStayAtTheFirstFix()
{
  QList<FlightPoint> route = SyntheticRoute::atTimes({0, 10, 20, 30});
  for (FlightPoint &fix : route)
    fix.pressureAltitude = -10;
  FixAnalysis::computeDerivedValues(route);
  const FixAnalysis::Extremes found = FixAnalysis::findExtremes(route);
  QCOMPARE(found.maxHeightIndex, 0);
  QCOMPARE(found.maxVarioIndex, 0);
  QCOMPARE(found.minVarioIndex, 0);
  QCOMPARE(found.maxSpeedIndex, 1);
}

TEVRA_TEST_GUILESS_MAIN(TestFlightAnalysis)
#include "tst_flightanalysis.moc"
