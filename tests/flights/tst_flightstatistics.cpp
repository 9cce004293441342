/*
 * Checks the range statistics, the splitting into sections and the search by time against routes
 * whose results can be worked out by hand. The routes come from a ten-fix table, from synthetic
 * legs and times, or from a generated flight. Where a route has no steps or states of its own,
 * FixAnalysis::computeDerivedValues fills the steps first and detectCircling then sets the states,
 * since the figures are built from both. The texts returned by statistics() are addressed by
 * position, so their order is part of what is tested: 0-19 circling, 20-26 straight flight, 27-29
 * the whole range.
 */
#include "flights/fixanalysis.h"
#include "records/flightpoint.h"
#include "records/flightsection.h"
#include "flights/flightstatistics.h"
#include "flightgenerator.h"
#include "geo/mapcalc.h"
#include "syntheticroute.h"
#include "testenv.h"

#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

// An en dash stands for a figure that has no value, such as a climb rate without circling time. It
// is a different character from the ASCII minus, so a test for a leading '-' does not trip over
// it.
const QString dash = QString(QChar(0x2013));

// Ten fixes 10 s apart, set by hand: straight 0-2, right circling 3-5, left
// circling 6-7, straight 8-9.
QList<FlightPoint> handMadeRoute()
{
  // The state of a fix governs the step that leaves it, so the step from fix 2 to fix 3 is still
  // straight although fix 3 is already circling.
  const int states[10] = {Straight, Straight, Straight, CirclingRight, CirclingRight,
                          CirclingRight, CirclingLeft, CirclingLeft, Straight, Straight};
  // Gains and losses are mixed inside each of the two circling runs, so a net figure cannot pass
  // for a gain: the steps leaving fixes 3 to 5 are +20, -10 and +15, which gives gain 35, loss -10
  // and net 25.
  const int altitudes[10] = {1000, 990, 980, 1010, 1030, 1020, 1035, 1050, 1030, 1000};
  // These step lengths deliberately disagree with the positions, which lie about 111 m apart. A
  // result therefore shows whether it was summed from the steps or measured between two fixes.
  const int distances[10] = {0, 300, 300, 200, 200, 200, 200, 200, 400, 300};
  // The turn into each fix.
  const float turns[10] = {0, 0, 0, 0, float(std::numbers::pi / 2), float(std::numbers::pi / 2),
                           float(std::numbers::pi), -1, -1, 0};
  QList<FlightPoint> route;
  for (int i = 0; i < 10; ++i) {
    FlightPoint fix;
    // 0.001 degree apart to the north: 111.19 m.
    fix.position.setPos(28800000 + i * 600, 4800000);
    fix.time = 36000 + 10 * i;
    fix.timeStep = 10;
    fix.pressureAltitude = altitudes[i];
    // The first fix has no predecessor, so its step is 0; reading altitudes[i - 1] there would run
    // off the front of the array.
    fix.heightStep = i == 0 ? 0 : altitudes[i] - altitudes[i - 1];
    fix.distanceStep = distances[i];
    fix.bearingChange = turns[i];
    fix.state = states[i];
    route.append(fix);
  }
  return route;
}

// The hand-made route with every fix recorded twice at the same second, the
// copy with the steps the derived values give it (1 s, nothing else).
QList<FlightPoint> recordedTwice()
{
  // Fix i of the hand-made route ends up at index 2 * i and its copy at 2 * i + 1. The tests below
  // translate ranges this way: 1..9 becomes 2..18.
  QList<FlightPoint> route;
  for (const FlightPoint &fix : handMadeRoute()) {
    route.append(fix);
    FlightPoint copy = fix;
    // The copy keeps the time of the original, so this 1 s contradicts the clock. Code that sums
    // timeStep instead of subtracting times would find 99 s instead of 90 s in the range 0..18,
    // which holds nine copies.
    copy.timeStep = 1;
    copy.heightStep = 0;
    copy.distanceStep = 0;
    copy.bearingChange = 0.0f;
    route.append(copy);
  }
  return route;
}

// Fixes one second apart have one step fewer than there are fixes, hence the leg of fixes - 1
// seconds. Circling detection is not run here; the expected texts depend on the fixes counting as
// straight.
QList<FlightPoint> levelStraight(int fixes)
{
  QList<FlightPoint> route = SyntheticRoute::fly({{fixes - 1, 0.0, 0.0, 25.0}});
  FixAnalysis::computeDerivedValues(route);
  return route;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without the ending, which then runs once per row, so the two names must stay in
// step.
class TestFlightStatistics : public QObject
{
  Q_OBJECT

private slots:
  void statisticsOfARange();
  void everyStepOfARangeCounts_data();
  void everyStepOfARangeCounts();
  void wholeFlightTotalsAreTheSumOfItsSteps();
  void statisticsThatCannotBeComputed_data();
  void statisticsThatCannotBeComputed();
  void statisticsNeverReadInfiniteOrNaN();
  void glideOfKnownFigures_data();
  void glideOfKnownFigures();
  void sectionsOfARange();
  void fixesAtTheSameSecondAddNoTime();
  void sectionsFromTheMiddleOfARun();
  void sectionOfOneStep();
  void sectionWithoutTimeIsNeutral();
  void sectionsOfAnEmptyRange();
  void searchPointByTime_data();
  void searchPointByTime();
};

// The hand-made route supplies its own steps and states, so nothing is derived beforehand and the
// expected texts follow from the tables alone.
void TestFlightStatistics::statisticsOfARange()
{
  // Each step counts with the state of the fix it leaves: the straight
  // steps 1, 2, 3 and 9, the right ones 4 to 6, the left ones 7 and 8.
  const QStringList texts = FlightStatistics::statistics(handMadeRoute(), 0, 9);
  // The order is: four times, then climb rate, gain, loss and net change with four texts each for
  // right, left, mixed and all circling, then the straight figures and the range totals. The right
  // climb rate is 25 m in 30 s, or 0.83 m/s. The first three shares are of the 50 s spent
  // circling, the fourth is of the whole 90 s.
  const QStringList expected{
    QStringLiteral(" 0:00:30 <small>(60.0%)</small>"), // right
    QStringLiteral(" 0:00:20 <small>(40.0%)</small>"), // left
    QStringLiteral(" 0:00:00 <small>(0.0%)</small>"),  // mixed
    QStringLiteral(" 0:00:50 <small>(55.6%)</small>"), // circling of 90 s
    QStringLiteral("0.83 m/s"), QStringLiteral("-0.25 m/s"), dash, QStringLiteral("0.40 m/s"),
    QStringLiteral("35 m"), QStringLiteral("15 m"), QStringLiteral("0 m"), QStringLiteral("50 m"),
    QStringLiteral("-10 m"), QStringLiteral("-20 m"), QStringLiteral("0 m"), QStringLiteral("-30 m"),
    QStringLiteral("25 m"), QStringLiteral("-5 m"), QStringLiteral("0 m"), QStringLiteral("20 m"),
    QStringLiteral("55"),        // 1100 m for 20 m lost
    QStringLiteral("99.0 km/h"), // 1100 m in the 40 s not circling
    QStringLiteral("30 m"), QStringLiteral("-50 m"), QStringLiteral("-20 m"),
    QStringLiteral("1 km"), QStringLiteral(" 0:00:40 <small>(44.4%)</small>"),
    QStringLiteral(" 0:01:30"), QStringLiteral("80 m"), QStringLiteral("-80 m")};
  QCOMPARE(texts, expected);

  // The end is cut to the last fix.
  QCOMPARE(FlightStatistics::statistics(handMadeRoute(), 0, 500), expected);
}

// Straight fixes climbing 1000, 1500, 2000, 3000 m, 10 s and 100 m apart:
// every step between the first and the last fix of a range counts once.
void TestFlightStatistics::everyStepOfARangeCounts_data()
{
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  QTest::addColumn<QString>("gain");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("distance");
  // Times and gains come from the steps between the two fixes: 0..3 has three steps, 500 + 500 +
  // 1000 = 2000 m in 30 s. The step into the start fix lies outside the range, so 1..2 yields 500
  // m and not 1000 m.
  QTest::newRow("0..3") << 0 << 3 << "2000 m" << " 0:00:30" << "0.3";
  QTest::newRow("2..3") << 2 << 3 << "1000 m" << " 0:00:10" << "0.1";
  QTest::newRow("0..1") << 0 << 1 << "500 m" << " 0:00:10" << "0.1";
  QTest::newRow("1..2") << 1 << 2 << "500 m" << " 0:00:10" << "0.1";
  QTest::newRow("1..3") << 1 << 3 << "1500 m" << " 0:00:20" << "0.2";
  // A range of one fix is valid for statistics(): it has no step, so its totals are zero.
  // sections() returns nothing for it.
  QTest::newRow("3..3") << 3 << 3 << "0 m" << " 0:00:00" << "0.0";
}

void TestFlightStatistics::everyStepOfARangeCounts()
{
  QFETCH(int, start);
  QFETCH(int, end);
  QFETCH(QString, gain);
  QFETCH(QString, time);
  QFETCH(QString, distance);
  QList<FlightPoint> route = SyntheticRoute::atTimes({0, 10, 20, 30});
  const int altitudes[4] = {1000, 1500, 2000, 3000};
  // The altitudes must be in place before computeDerivedValues runs, because the height steps that
  // are summed later are derived from them.
  for (int i = 0; i < 4; ++i)
    route[i].pressureAltitude = altitudes[i];
  FixAnalysis::computeDerivedValues(route);

  const QStringList texts = FlightStatistics::statistics(route, start, end);
  QCOMPARE(texts.at(22), gain); // straight gain
  QCOMPARE(texts.at(28), gain); // gain of the range
  QCOMPARE(texts.at(29), QStringLiteral("0 m"));
  QCOMPARE(texts.at(27), time);
  // A glide ratio of a climb this short rounds to 0, never to "-0".
  QVERIFY2(!texts.at(20).startsWith(QLatin1Char('-')), qPrintable(texts.at(20)));

  // All fixes are straight, so a range with at least one step forms a single section, whatever its
  // length.
  const std::vector<FlightSection> sections = FlightStatistics::sections(route, start, end);
  QCOMPARE(sections.size(), size_t(start < end ? 1 : 0));
  if (start < end) {
    // The gain is a whole number of metres, so it can be compared as text with the same column
    // that served the statistics.
    QCOMPARE(QString::number(sections[0].altitudeGain) + " m", gain);
    QCOMPARE(QString::number(sections[0].distanceKm, 'f', 1), distance);
  }
}

// On a real-shaped flight the totals of the whole flight, and the sections
// together, are the sums of its steps.
void TestFlightStatistics::wholeFlightTotalsAreTheSumOfItsSteps()
{
  // A long flight with many state changes covers mixtures that the short tables do not. Steps are
  // derived before circling is detected, and both must be done before the sums below are taken.
  QList<FlightPoint> route = FlightGenerator::realistic(3 * 3600, 7).logged();
  FixAnalysis::computeDerivedValues(route);
  FixAnalysis::detectCircling(route);
  const int last = int(route.size()) - 1;

  qint64 gain = 0, loss = 0, circling = 0;
  // The loop starts at 1 because the step stored in fix 0 leads in from outside the route. Height
  // comes from the fix a step enters, the state from the fix it leaves.
  for (int i = 1; i <= last; ++i) {
    (route[i].heightStep > 0 ? gain : loss) += route[i].heightStep;
    if (route[i - 1].state != Straight)
      circling += route[i].time - route[i - 1].time;
  }
  // These limits make sure that the generated flight really climbs, sinks and circles; otherwise
  // the comparisons below could pass with sums near zero. Loss is kept as a negative number
  // throughout.
  QVERIFY(gain > 1000 && loss < -1000 && circling > 600);
  const QStringList texts = FlightStatistics::statistics(route, 0, last);
  QCOMPARE(texts.at(28), QStringLiteral("%1 m").arg(gain));
  QCOMPARE(texts.at(29), QStringLiteral("%1 m").arg(loss));
  // The text goes on with a percentage after the duration, so just its beginning is compared.
  QVERIFY2(texts.at(3).startsWith(formatDuration(int(circling), false, true, true)), qPrintable(texts.at(3)));
  QCOMPARE(texts.at(27), formatDuration(route.last().time - route.first().time, false, true, true));

  const std::vector<FlightSection> sections = FlightStatistics::sections(route, 0, last);
  QVERIFY(sections.size() > 3);
  qint64 sectionGain = 0, sectionLoss = 0, seconds = 0;
  for (const FlightSection &section : sections) {
    sectionGain += section.altitudeGain;
    sectionLoss += section.altitudeLoss;
    seconds += section.duration;
  }
  // Gains, losses and durations must add up without a remainder. A step dropped or counted twice
  // where one section meets the next would show up here even if each section looked plausible.
  QCOMPARE(sectionGain, gain);
  QCOMPARE(sectionLoss, loss);
  QCOMPARE(seconds, qint64(route.last().time) - route.first().time);
  // Together with the sum of the durations, these two ends show that the sections span the whole
  // flight.
  QCOMPARE(sections.front().startTime, route.first().time);
  QCOMPARE(sections.back().endTime, route.last().time);
}

void TestFlightStatistics::statisticsThatCannotBeComputed_data()
{
  // The row column is the position in the list returned by statistics(), so inserting or moving a
  // text there means renumbering these rows.
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("text");

  // Straight and level only: no circling time, no altitude change.
  QTest::newRow("right share of no circling") << 0 << 30 << 0 << QStringLiteral(" 0:00:00 <small>(%1)</small>").arg(dash);
  QTest::newRow("mixed share of no circling") << 0 << 30 << 2 << QStringLiteral(" 0:00:00 <small>(%1)</small>").arg(dash);
  // Here the divisor is the 30 s of the range, so the share is a real 0.0%. The shares above
  // divide by the circling time, which is zero, and therefore show a dash.
  QTest::newRow("circling share") << 0 << 30 << 3 << QStringLiteral(" 0:00:00 <small>(0.0%)</small>");
  QTest::newRow("climb without circling") << 0 << 30 << 7 << dash;
  QTest::newRow("glide without altitude change") << 0 << 30 << 20 << dash;
  QTest::newRow("straight share") << 0 << 30 << 26 << QStringLiteral(" 0:00:30 <small>(100.0%)</small>");
  // A single fix: no time at all.
  QTest::newRow("speed without time") << 12 << 12 << 21 << dash;
  QTest::newRow("straight share without time") << 12 << 12 << 26 << QStringLiteral(" 0:00:00 <small>(%1)</small>").arg(dash);
  QTest::newRow("total time") << 12 << 12 << 27 << QStringLiteral(" 0:00:00");
}

void TestFlightStatistics::statisticsThatCannotBeComputed()
{
  QFETCH(int, start);
  QFETCH(int, end);
  QFETCH(int, row);
  QFETCH(QString, text);

  const QStringList texts = FlightStatistics::statistics(levelStraight(60), start, end);
  // The number of texts does not depend on the range: a figure that cannot be computed is
  // replaced, not left out, which keeps the positions valid.
  QCOMPARE(texts.size(), 30);
  QCOMPARE(texts.at(row), text);
}

void TestFlightStatistics::statisticsNeverReadInfiniteOrNaN()
{
  QList<FlightPoint> route = SyntheticRoute::fly(
    {{60, 0.0, 0.0}, {120, 12.0, 2.0}, {40, 0.0, -1.0}, {120, -12.0, 1.5}, {60, 0.0, 0.0}});
  FixAnalysis::computeDerivedValues(route);
  FixAnalysis::detectCircling(route);
  const int last = int(route.size()) - 1;
  // The bounds cover values before the route, around the first change of leg, inside the later
  // legs and past the last fix. Used for both start and end, they also give reversed and
  // single-fix ranges, 169 pairs in all.
  const QList<int> ends{-5, 0, 1, 2, 59, 60, 61, 150, 200, 300, last - 1, last, last + 10};
  for (int start : ends) {
    for (int end : ends) {
      const QStringList texts = FlightStatistics::statistics(route, start, end);
      QCOMPARE(texts.size(), 30);
      for (const QString &text : texts) {
        QVERIFY2(!text.contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
                   !text.contains(QLatin1String("nan"), Qt::CaseInsensitive),
                 qPrintable(QStringLiteral("%1..%2: %3").arg(start).arg(end).arg(text)));
      }
      // Sections hold plain numbers and cannot show a dash, so their divisions by time or height
      // need a finite result of their own. A range without sections passes this loop without a
      // check.
      for (const FlightSection &section : FlightStatistics::sections(route, start, end)) {
        QVERIFY(std::isfinite(section.speed));
        QVERIFY(std::isfinite(section.glideRatio));
        QVERIFY(std::isfinite(section.vario));
      }
    }
  }
}

void TestFlightStatistics::glideOfKnownFigures_data()
{
  QTest::addColumn<int>("interval");
  QTest::addColumn<double>("heading");
  QTest::newRow("1 s, north") << 1 << 0.0;
  QTest::newRow("1 s, north-east") << 1 << 63.0;
  QTest::newRow("2 s") << 2 << 0.0;
  QTest::newRow("4 s") << 4 << 200.0;
}

void TestFlightStatistics::glideOfKnownFigures()
{
  // 20 km in 12 minutes (100 km/h), losing 500 m: L/D 40. Every figure
  // within 1 %, whatever the logging interval: metre steps must not lose
  // their fractions.
  QFETCH(int, interval);
  QFETCH(double, heading);
  // The leg covers 27.78 m and sinks 0.69 m a second. At one fix a second, steps cut to 27 m would
  // add up to 19440 m, nearly 3 % short and outside the tolerance.
  QList<FlightPoint> route = SyntheticRoute::fly({{720, 0.0, -500.0 / 720.0, 100.0 / 3.6}}, interval, heading);
  FixAnalysis::computeDerivedValues(route);
  FixAnalysis::detectCircling(route);
  const int last = int(route.size()) - 1;
  // The tolerance is relative, so it also works for the negative climb rate below, but the
  // expected value must not be zero.
  auto near = [](double value, double expected) { return std::fabs(value / expected - 1.0) < 0.01; };

  const QStringList texts = FlightStatistics::statistics(route, 0, last);
  QCOMPARE(texts.at(20), QStringLiteral("40"));
  // The text carries its unit after a blank, so the number in front of it is cut out before
  // conversion.
  QVERIFY2(near(texts.at(21).section(QLatin1Char(' '), 0, 0).toDouble(), 100.0), qPrintable(texts.at(21)));
  QCOMPARE(texts.at(25), QStringLiteral("20 km"));

  const std::vector<FlightSection> sections = FlightStatistics::sections(route, 0, last);
  // One section also means that the steady heading was not taken for circling at any of the
  // intervals.
  QCOMPARE(sections.size(), size_t(1));
  QVERIFY2(near(sections[0].distanceKm, 20.0), qPrintable(QString::number(sections[0].distanceKm)));
  QVERIFY2(near(sections[0].speed, 100.0), qPrintable(QString::number(sections[0].speed)));
  QVERIFY2(near(sections[0].glideRatio, 40.0), qPrintable(QString::number(sections[0].glideRatio)));
  QVERIFY2(near(sections[0].vario, -500.0 / 720.0), qPrintable(QString::number(sections[0].vario)));
}

void TestFlightStatistics::sectionsOfARange()
{
  const std::vector<FlightSection> sections = FlightStatistics::sections(handMadeRoute(), 0, 9);
  QCOMPARE(sections.size(), size_t(4));

  const FlightSection &glide = sections[0];
  QCOMPARE(glide.state, int(Straight));
  QCOMPARE(glide.startTime, 36000);
  QCOMPARE(glide.endTime, 36030); // the first fix of the next run
  QCOMPARE(glide.duration, 30);
  // The steps 300 + 300 + 200 m give 0.8 km; the last of them enters the circling run but still
  // belongs to this glide. Over 30 s that makes 96 km/h.
  QCOMPARE(glide.distanceKm, 0.8f);
  QCOMPARE(glide.speed, 96.0f);
  // The ratio is distance over height lost, so a net climb turns it negative: 800 m over -10 m is
  // -80. The last section shows the usual sign, 300 m over 30 m lost being 10.
  QCOMPARE(glide.glideRatio, -80.0f); // it climbed from 1000 to 1010 m
  QCOMPARE(glide.altitudeGain, 30);
  QCOMPARE(glide.altitudeLoss, -20);

  // From fix 3 to fix 6 the positions are three times 111.19 m apart, 333.58 m. Summing the steps
  // would give 600 m instead, so this section tells the two ways of measuring apart.
  const FlightSection &right = sections[1];
  QCOMPARE(right.state, int(CirclingRight));
  QCOMPARE(right.startTime, 36030);
  QCOMPARE(right.endTime, 36060);
  QCOMPARE(right.duration, 30);
  // Circling: the distance from the first to the ending fix.
  QVERIFY(qAbs(right.distanceKm - 0.33358f) < 0.0005f);
  // The turns into fixes 4, 5 and 6 are a quarter, a quarter and a half circle. The turn into fix
  // 6 counts here although that fix is already circling left.
  QVERIFY(qAbs(right.circles - 1.0f) < 1e-5f);
  QVERIFY(qAbs(right.vario - 25.0f / 30.0f) < 1e-5f); // 1010 to 1035 m
  QCOMPARE(right.altitudeGain, 35);
  QCOMPARE(right.altitudeLoss, -10);

  const FlightSection &left = sections[2];
  QCOMPARE(left.state, int(CirclingLeft));
  QCOMPARE(left.startTime, 36060);
  QCOMPARE(left.endTime, 36080);
  QCOMPARE(left.duration, 20);
  // The two left turns are -1 radian each, but the number of circles is expected to be positive: 2
  // / (2 * pi), about 0.32.
  QVERIFY(qAbs(left.circles - float(2.0 / (2.0 * std::numbers::pi))) < 1e-5f);
  QCOMPARE(left.altitudeGain, 15);
  QCOMPARE(left.altitudeLoss, -20);

  // The last fix of the range ends the last section.
  const FlightSection &end = sections[3];
  QCOMPARE(end.state, int(Straight));
  QCOMPARE(end.startTime, 36080);
  QCOMPARE(end.endTime, 36090);
  QCOMPARE(end.duration, 10);
  QCOMPARE(end.distanceKm, 0.3f);
  QCOMPARE(end.glideRatio, 10.0f);
  QCOMPARE(end.altitudeLoss, -30);
}

void TestFlightStatistics::fixesAtTheSameSecondAddNoTime()
{
  // A recorder that writes a fix twice: the second of the same time takes
  // no time, so circling can never outlast the stretch and straight time
  // never goes negative.
  const QList<FlightPoint> twice = recordedTwice();
  // Index 18 is the ninth fix itself, without its copy. The whole list of texts has to agree, so
  // the added steps may change neither times nor any figure derived from them.
  QCOMPARE(FlightStatistics::statistics(twice, 0, 18), FlightStatistics::statistics(handMadeRoute(), 0, 9));
  QCOMPARE(FlightStatistics::statistics(twice, 2, 18), FlightStatistics::statistics(handMadeRoute(), 1, 9));

  // The same runs, each lasting from its start to its end.
  const std::vector<FlightSection> expected = FlightStatistics::sections(handMadeRoute(), 1, 9);
  const std::vector<FlightSection> found = FlightStatistics::sections(twice, 2, 18);
  QCOMPARE(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    QCOMPARE(found[i].startTime, expected[i].startTime);
    // The duration must follow from the clock. Both fixes of a pair have the same state, so the
    // copies do not open new sections either.
    QCOMPARE(found[i].duration, found[i].endTime - found[i].startTime);
    QCOMPARE(found[i].duration, expected[i].duration);
    QCOMPARE(found[i].speed, expected[i].speed);
    QCOMPARE(found[i].vario, expected[i].vario);
    QCOMPARE(found[i].altitudeGain, expected[i].altitudeGain);
  }
}

void TestFlightStatistics::sectionsFromTheMiddleOfARun()
{
  // The range begins within the right run, so the section starts at fix 4, not where the run
  // began. Its steps are -10 m and +15 m, and the +20 m that led into fix 4 is left out.
  const std::vector<FlightSection> sections = FlightStatistics::sections(handMadeRoute(), 4, 8);
  QCOMPARE(sections.size(), size_t(2));
  QCOMPARE(sections[0].state, int(CirclingRight));
  QCOMPARE(sections[0].startTime, 36040);
  QCOMPARE(sections[0].endTime, 36060);
  QCOMPARE(sections[0].altitudeGain, 15);
  QCOMPARE(sections[0].altitudeLoss, -10);
  // Fix 8 is the last of the range: it ends the left section.
  QCOMPARE(sections[1].state, int(CirclingLeft));
  QCOMPARE(sections[1].startTime, 36060);
  QCOMPARE(sections[1].endTime, 36080);
  QCOMPARE(sections[1].duration, 20);
}

void TestFlightStatistics::sectionOfOneStep()
{
  // The two fixes have different states, and the one that is left decides: right circling,
  // although the step ends at a left circling fix.
  const std::vector<FlightSection> sections = FlightStatistics::sections(handMadeRoute(), 5, 6);
  QCOMPARE(sections.size(), size_t(1));
  QCOMPARE(sections[0].state, int(CirclingRight));
  QCOMPARE(sections[0].duration, 10);
  QCOMPARE(sections[0].vario, 1.5f); // 1020 to 1035 m
  QCOMPARE(sections[0].altitudeGain, 15);
}

void TestFlightStatistics::sectionWithoutTimeIsNeutral()
{
  // The step from a fix to its copy at the same second.
  const std::vector<FlightSection> sections = FlightStatistics::sections(recordedTwice(), 10, 11);
  // The section is still reported although it lasts 0 s; its rates and its glide ratio are 0
  // instead of the result of a division by zero.
  QCOMPARE(sections.size(), size_t(1));
  QCOMPARE(sections[0].duration, 0);
  QCOMPARE(sections[0].speed, 0.0f);
  QCOMPARE(sections[0].glideRatio, 0.0f);
  QCOMPARE(sections[0].vario, 0.0f);
}

void TestFlightStatistics::sectionsOfAnEmptyRange()
{
  // A range needs its end after its start to contain a step. Equal bounds, reversed bounds and an
  // empty route with an end beyond it all give an empty result.
  QVERIFY(FlightStatistics::sections(handMadeRoute(), 6, 6).empty());
  QVERIFY(FlightStatistics::sections(handMadeRoute(), 8, 3).empty());
  QVERIFY(FlightStatistics::sections(QList<FlightPoint>(), 0, 10).empty());
}

void TestFlightStatistics::searchPointByTime_data()
{
  QTest::addColumn<QList<FlightPoint>>("route");
  QTest::addColumn<int>("time");
  QTest::addColumn<int>("index");

  const QList<FlightPoint> tens = SyntheticRoute::atTimes({0, 10, 20, 30});
  // Between evenly spaced fixes the closer one is expected: 12 s is 2 s after fix 1 and 8 s before
  // fix 2.
  QTest::newRow("12 s in 10 s steps") << tens << 12 << 1;
  QTest::newRow("21 s in 10 s steps") << tens << 21 << 2;
  QTest::newRow("28 s in 10 s steps") << tens << 28 << 3;
  QTest::newRow("before the first fix") << tens << -100 << 0;
  QTest::newRow("after the last fix") << tens << 1000 << 3;
  // With uneven gaps the expected index is not simply the closest fix: 55 s is 35 s after fix 2
  // and 45 s before fix 3, yet the result is 3. A plain search for the smallest distance would
  // change this.
  QTest::newRow("walk to the end") << SyntheticRoute::atTimes({0, 10, 20, 100}) << 55 << 3;

  // One fix a second: more fixes than seconds, a mean interval of 0 s.
  std::vector<int> seconds;
  // These 3600 fixes span 3599 s, so a whole-number division of time by fixes gives 0. A search
  // that estimates its starting index from that interval must not divide by it.
  for (int t = 0; t < 3600; ++t)
    seconds.push_back(36000 + t);
  const QList<FlightPoint> hertz = SyntheticRoute::atTimes(seconds);
  QTest::newRow("1 Hz, first") << hertz << 36000 << 0;
  QTest::newRow("1 Hz, early") << hertz << 36007 << 7;
  QTest::newRow("1 Hz, middle") << hertz << 37234 << 1234;
  QTest::newRow("1 Hz, last") << hertz << 39599 << 3599;
  QTest::newRow("1 Hz, before") << hertz << 100 << 0;
  QTest::newRow("1 Hz, after") << hertz << 50000 << 3599;
  QTest::newRow("1 Hz, far after") << hertz << std::numeric_limits<int>::max() << 3599;
  // The extreme times also test the arithmetic: subtracting 36000 from the smallest int overflows
  // unless the difference is taken in a wider type.
  QTest::newRow("1 Hz, far before") << hertz << std::numeric_limits<int>::min() << 0;

  std::vector<int> twice;
  for (int t = 0; t < 600; ++t)
    twice.insert(twice.end(), {t, t});
  // Second 300 is held by the fixes 600 and 601, and the first of them is expected. The same holds
  // for the route with a single time, where the result is index 0.
  QTest::newRow("two fixes a second") << SyntheticRoute::atTimes(twice) << 300 << 600;
  QTest::newRow("all at one time") << SyntheticRoute::atTimes({50, 50, 50}) << 50 << 0;

  std::vector<int> fours;
  for (int t = 0; t < 900; ++t)
    fours.push_back(36000 + 4 * t);
  const QList<FlightPoint> fourSeconds = SyntheticRoute::atTimes(fours);
  // A fix lies at 36000 + 4 * 321. One second later it is still the result, three seconds later
  // the next one is; the midpoint at two seconds is left open.
  QTest::newRow("4 s, on a fix") << fourSeconds << 36000 + 4 * 321 << 321;
  QTest::newRow("4 s, just after a fix") << fourSeconds << 36000 + 4 * 321 + 1 << 321;
  QTest::newRow("4 s, just before a fix") << fourSeconds << 36000 + 4 * 321 + 3 << 322;
  QTest::newRow("4 s, before") << fourSeconds << 0 << 0;
  QTest::newRow("4 s, after") << fourSeconds << 99999 << 899;
}

void TestFlightStatistics::searchPointByTime()
{
  QFETCH(QList<FlightPoint>, route);
  QFETCH(int, time);
  QFETCH(int, index);
  QCOMPARE(FlightStatistics::searchPointByTime(route, time), index);
}

// The class with Q_OBJECT is declared in a source file, so the code generated by moc has to be
// included after it.
TEVRA_TEST_GUILESS_MAIN(TestFlightStatistics)
#include "tst_flightstatistics.moc"
