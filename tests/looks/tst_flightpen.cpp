/*
 * Checks the pen that MapConfig::getFlightPen() gives for a fix of a flight: its colour by draw
 * type, its width, and how both follow the settings. Data functions build rows from a FlightPoint,
 * the flight's extremes and the expected result; the test of the same name puts each row through
 * pen(), which unpacks the extremes into the call. Before each test function, and before each of
 * its rows, init() empties the settings and reads a new configuration, so the built-in looks hold
 * at first. A test that stores keys has to call slotReadConfig() again before it asks for a pen.
 */
#include "base/globalsettings.h"
#include "records/flightdrawtype.h"
#include "records/flightpoint.h"
#include "looks/mapconfig.h"
#include "testenv.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Plain ints, because getFlightPen() is called with an int and the tests also pass numbers that
// are no draw type, such as 7, 9 and -1.
constexpr int Altitude = int(FlightDrawType::Altitude);
constexpr int Cycling = int(FlightDrawType::Cycling);
constexpr int Speed = int(FlightDrawType::Speed);
constexpr int Vario = int(FlightDrawType::Vario);
constexpr int Airspace = int(FlightDrawType::AirspaceViolations);
constexpr int Solid = int(FlightDrawType::Solid);

// A fix one second after the one before, with the fields the pens read.
FlightPoint fix(int altitude = 1000, int heightStep = 0, int distanceStep = 0, int timeStep = 1,
                int state = Straight, bool inside = false, int engineNoise = -1)
{
  FlightPoint p;
  p.pressureAltitude = altitude;
  // The steps are totals over timeStep, not rates: 110 m with a time step of 2 s makes 55 m/s.
  p.heightStep = heightStep;
  p.distanceStep = distanceStep;
  p.timeStep = timeStep;
  p.state = state;
  p.insideAirspace = inside;
  // The default -1 is not above 350, so the engine look stays out of the way unless a test passes
  // a louder value.
  p.engineNoise = engineNoise;
  return p;
}

// The flight's extremes that a pen takes.
struct Extremes
{
  float minVario = -4.7f;
  float maxVario = 3.2f;
  // With 2000 an altitude of 1000 lies halfway up the ramp. The speed ramp starts at 15 m/s, so 55
  // leaves 40 m/s of range with 35 m/s in its middle.
  int maxAltitude = 2000;
  float maxSpeed = 55.0f;
};

} // namespace

// QTest columns carry their values by metatype. The declarations stand outside the unnamed
// namespace because the macro specialises a template of Qt, which can't be done inside another
// namespace.
Q_DECLARE_METATYPE(FlightPoint)
Q_DECLARE_METATYPE(Extremes)

class TestFlightPen : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapConfig> config;

  // Asks the configuration as it was last read. The two vario values come first, then altitude and
  // speed; mixing up the floats would compile without a warning.
  QPen pen(const FlightPoint &p, const Extremes &e, int drawType) const
  {
    return config->getFlightPen(p, e.minVario, e.maxVario, e.maxAltitude, e.maxSpeed, drawType);
  }

private slots:
  void init()
  {
    // Emptied before the read; otherwise widths and colours stored by the test before would pass
    // for the built-in looks.
    GlobalSettings::get().clear();
    config = std::make_unique<MapConfig>();
    config->slotReadConfig();
  }

  void cleanup() { config.reset(); }

  void rainbow_data()
  {
    // The expected values fit six bands of 1/6 each. 0.25 is halfway through the second, where
    // green has risen to 127 of 255; 0.9 is 0.4 of the way through the last, where blue has
    // dropped from 255 to 193 on its way to 100. Input outside 0 to 1 gets the colour of the
    // nearer end.
    QTest::addColumn<float>("x");
    QTest::addColumn<QColor>("color");
    QTest::newRow("below 0") << -0.5f << QColor(100, 0, 0);
    QTest::newRow("0") << 0.0f << QColor(100, 0, 0);
    QTest::newRow("0.125") << 0.125f << QColor(216, 0, 0);
    QTest::newRow("0.25") << 0.25f << QColor(255, 127, 0);
    QTest::newRow("0.5") << 0.5f << QColor(0, 255, 0);
    QTest::newRow("0.75") << 0.75f << QColor(0, 127, 255);
    QTest::newRow("0.9") << 0.9f << QColor(0, 0, 193);
    QTest::newRow("1") << 1.0f << QColor(0, 0, 100);
    QTest::newRow("2") << 2.0f << QColor(0, 0, 100);
    // The float nearest 1/3 lies above the double bound: the yellow band,
    // a little way in.
    QTest::newRow("1/3 in single precision") << float(1.0 / 3.0) << QColor(254, 255, 0);
    // No ordered comparison with NaN is true, so it falls through bounds that catch other values.
    // The row pins it to the colour of the upper end.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << QColor(0, 0, 100);
    QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << QColor(100, 0, 0);
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << QColor(0, 0, 100);
  }

  void rainbow()
  {
    QFETCH(float, x);
    QFETCH(QColor, color);
    QCOMPARE(MapConfig::getRainbowColor(x), color);
  }

  // The colour of each draw type with the built-in looks (width 4 each).
  void colorByDrawType_data()
  {
    QTest::addColumn<int>("drawType");
    QTest::addColumn<FlightPoint>("point");
    QTest::addColumn<Extremes>("extremes");
    QTest::addColumn<QColor>("color");

    const Extremes e;
    // Altitude runs up the ramp: 2000 of 2000 is 1, dark blue, and 0 is dark red.
    QTest::newRow("altitude, highest") << Altitude << fix(2000) << e << QColor(0, 0, 100);
    QTest::newRow("altitude, 0") << Altitude << fix(0) << e << QColor(100, 0, 0);
    QTest::newRow("altitude, half") << Altitude << fix(1000) << e << QColor(0, 255, 0);
    Extremes flat = e;
    flat.maxAltitude = 0;
    // A recorder without a barometer: every altitude 0, no division by it.
    QTest::newRow("altitude, all 0") << Altitude << fix(0) << flat << QColor(100, 0, 0);
    // With a highest of 0 there is no ratio to take, and a point above it counts as the top end.
    QTest::newRow("altitude, above a highest of 0") << Altitude << fix(5) << flat << QColor(0, 0, 100);

    QTest::newRow("circling right") << Cycling << fix(1000, 0, 0, 1, CirclingRight) << e
                                    << QColor(50, 255, 0);
    QTest::newRow("circling left") << Cycling << fix(1000, 0, 0, 1, CirclingLeft) << e
                                   << QColor(255, 50, 0);
    QTest::newRow("circling mixed") << Cycling << fix(1000, 0, 0, 1, CirclingMixed) << e
                                    << QColor(200, 0, 200);
    QTest::newRow("straight") << Cycling << fix(1000, 0, 0, 1, Straight) << e
                              << QColor(0, 50, 255);

    // Highest speed 55 m/s: the ramp runs from 15 m/s (dark blue) to 55.
    QTest::newRow("speed, fastest") << Speed << fix(1000, 0, 55) << e << QColor(100, 0, 0);
    QTest::newRow("speed, 15 m/s") << Speed << fix(1000, 0, 15) << e << QColor(0, 0, 100);
    QTest::newRow("speed, 35 m/s") << Speed << fix(1000, 0, 35) << e << QColor(0, 255, 0);
    QTest::newRow("speed, 110 m in 2 s") << Speed << fix(1000, 0, 110, 2) << e << QColor(100, 0, 0);
    Extremes slow = e;
    // The ramp from 15 to 15 has no length; speeds of 15 and below get the slow end.
    slow.maxSpeed = 15.0f;
    QTest::newRow("speed, never above 15 m/s") << Speed << fix(1000, 0, 15) << slow
                                               << QColor(0, 0, 100);
    QTest::newRow("speed, below a highest of 15") << Speed << fix(1000, 0, 10) << slow
                                                  << QColor(0, 0, 100);

    // Sink -4.7 truncates to 4, above the best climb 3.2: range 8.
    QTest::newRow("vario, climbing 4") << Vario << fix(1000, 4) << e << QColor(100, 0, 0);
    QTest::newRow("vario, sinking 4") << Vario << fix(1000, -4) << e << QColor(0, 0, 100);
    QTest::newRow("vario, level") << Vario << fix(1000, 0) << e << QColor(0, 255, 0);
    // A time step of 0 can't be divided by, yet the climb still has to show at the red end.
    QTest::newRow("vario, 5 m in 0 s") << Vario << fix(1000, 5, 0, 0) << e << QColor(100, 0, 0);
    Extremes strong = e;
    strong.minVario = -8.0f;
    strong.maxVario = 2.0f;
    // Range 16, limited to 10.
    QTest::newRow("vario, range limited") << Vario << fix(1000, 5) << strong << QColor(100, 0, 0);
    QTest::newRow("vario, range limited, sink") << Vario << fix(1000, -5) << strong
                                                << QColor(0, 0, 100);
    Extremes still = e;
    still.minVario = 0.0f;
    still.maxVario = 0.0f;
    // A flight without climb or sink has a range of 0: no division by it.
    QTest::newRow("vario, no range, level") << Vario << fix(1000, 0) << still << QColor(0, 255, 0);
    // Without a range only the sign of the height step is left to choose the end.
    QTest::newRow("vario, no range, climbing") << Vario << fix(1000, 3) << still
                                               << QColor(100, 0, 0);
    QTest::newRow("vario, no range, sinking") << Vario << fix(1000, -3) << still
                                              << QColor(0, 0, 100);

    QTest::newRow("inside an airspace") << Airspace << fix(1000, 0, 0, 1, Straight, true) << e
                                        << QColor(Qt::magenta);
    QTest::newRow("outside") << Airspace << fix(1000, 0, 0, 1, Straight, false) << e
                             << QColor(Qt::black);
    QTest::newRow("solid") << Solid << fix() << e << QColor(0, 100, 200);
    // Numbers that are no draw type get the look of the solid line.
    QTest::newRow("no such type") << 7 << fix() << e << QColor(0, 100, 200);
    QTest::newRow("negative type") << -1 << fix() << e << QColor(0, 100, 200);
  }

  void colorByDrawType()
  {
    QFETCH(int, drawType);
    QFETCH(FlightPoint, point);
    QFETCH(Extremes, extremes);
    QFETCH(QColor, color);

    const QPen p = pen(point, extremes, drawType);
    // The row decides only the colour; width, line style, cap and join are the same for each draw
    // type with the built-in looks.
    QCOMPARE(p.color(), color);
    QCOMPARE(p.width(), 4);
    QCOMPARE(p.style(), Qt::SolidLine);
    QCOMPARE(p.capStyle(), Qt::SquareCap);
    QCOMPARE(p.joinStyle(), Qt::BevelJoin);
    QCOMPARE(p.brush().style(), Qt::SolidPattern);
  }

  // Extremes no flight gives still make a colour.
  void wildInputs()
  {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The smallest int has no positive counterpart, so negating it or taking its absolute value
    // would overflow.
    FlightPoint wild = fix(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    for (int type = Altitude; type <= Solid; ++type) {
      // Infinity and 1e30 don't fit an int, and converting them unchecked is undefined. The one
      // value serves as both vario extremes and as the highest speed, with a highest altitude of
      // 0.
      for (float value : {nan, inf, -inf, 1e30f, -1e30f, 15.0000001f}) {
        const QPen p = config->getFlightPen(wild, value, value, 0, value, type);
        QVERIFY(p.color().isValid());
      }
    }
  }

  // Width keys by draw type; the engine look wins in every type above 350.
  void engineNoise_data()
  {
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("width");
    // The widths repeat what engineNoise() stores below, so the two have to be changed together.
    QTest::newRow("altitude") << Altitude << 1;
    QTest::newRow("circling") << Cycling << 2;
    QTest::newRow("speed") << Speed << 3;
    QTest::newRow("vario") << Vario << 5;
    // Airspace violations and unknown types have no width key of their own and take the one of the
    // solid line.
    QTest::newRow("airspace") << Airspace << 6;
    QTest::newRow("solid") << Solid << 6;
    QTest::newRow("no such type") << 9 << 6;
  }

  void engineNoise()
  {
    QFETCH(int, drawType);
    QFETCH(int, width);

    // None of these is the built-in 4, so a key that is not read would show up as a wrong width.
    globalSettings->setValue("/FlightPathLine/Altitude", 1);
    globalSettings->setValue("/FlightPathLine/Cycling", 2);
    globalSettings->setValue("/FlightPathLine/Speed", 3);
    globalSettings->setValue("/FlightPathLine/Vario", 5);
    globalSettings->setValue("/FlightPathLine/Solid", 6);
    globalSettings->setValue("/FlightPathLine/Engine", 9);
    globalSettings->setValue("/FlightColor/EngineNoise", QColor(10, 20, 30));
    config->slotReadConfig();

    const Extremes e;
    // 350 still counts as quiet and 351 is the first value with the engine look, so the pair pins
    // the limit from both sides.
    const QPen quiet = pen(fix(1000, 0, 20, 1, Straight, false, 350), e, drawType);
    QCOMPARE(quiet.width(), width);
    QVERIFY(quiet.color() != QColor(10, 20, 30));
    const QPen engine = pen(fix(1000, 0, 20, 1, Straight, false, 351), e, drawType);
    QCOMPARE(engine.width(), 9);
    QCOMPARE(engine.color(), QColor(10, 20, 30));
  }

  // Colours stored as colour values and as texts.
  void storedColors()
  {
    globalSettings->setValue("/FlightColor/LeftTurn", QColor(1, 2, 3));
    globalSettings->setValue("/FlightColor/RightTurn", QStringLiteral("#040506"));
    globalSettings->setValue("/FlightColor/MixedTurn", QStringLiteral("red"));
    globalSettings->setValue("/FlightColor/Straight", QColor(7, 8, 9));
    // Pairs of hexadecimal digits: 0a, 0b and 0c are 10, 11 and 12.
    globalSettings->setValue("/FlightColor/Solid", QStringLiteral("#0a0b0c"));
    config->slotReadConfig();

    const Extremes e;
    QCOMPARE(pen(fix(0, 0, 0, 1, CirclingLeft), e, Cycling).color(), QColor(1, 2, 3));
    QCOMPARE(pen(fix(0, 0, 0, 1, CirclingRight), e, Cycling).color(), QColor(4, 5, 6));
    QCOMPARE(pen(fix(0, 0, 0, 1, CirclingMixed), e, Cycling).color(), QColor(255, 0, 0));
    QCOMPARE(pen(fix(0, 0, 0, 1, Straight), e, Cycling).color(), QColor(7, 8, 9));
    QCOMPARE(pen(fix(), e, Solid).color(), QColor(10, 11, 12));
  }

  // The settings are read with the configuration, not at every fix: a
  // change shows once the configuration is read again.
  void settingsFollowTheConfiguration()
  {
    const Extremes e;
    // Stored after init() has read the configuration, so the built-in colour and width still
    // answer below.
    globalSettings->setValue("/FlightColor/Solid", QColor(1, 1, 1));
    globalSettings->setValue("/FlightPathLine/Solid", 7);
    QCOMPARE(pen(fix(), e, Solid).color(), QColor(0, 100, 200));
    QCOMPARE(pen(fix(), e, Solid).width(), 4);

    // Created after the read in init(), so it counts just the one that follows.
    QSignalSpy changed(config.get(), &MapConfig::configChanged);
    config->slotReadConfig();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(pen(fix(), e, Solid).color(), QColor(1, 1, 1));
    QCOMPARE(pen(fix(), e, Solid).width(), 7);
  }

  // A width out of range keeps the built-in one; 0 is a cosmetic pen.
  void storedWidths()
  {
    const Extremes e;
    globalSettings->setValue("/FlightPathLine/Solid", -3);
    globalSettings->setValue("/FlightPathLine/Altitude", 0);
    // Announced before the read that logs it; the test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pen width -3 .*Solid"));
    config->slotReadConfig();
    QCOMPARE(pen(fix(), e, Solid).width(), 4);
    QCOMPARE(pen(fix(), e, Altitude).width(), 0);
  }
};

// QtTest finds the private slots through the meta-object. The .moc include below supplies it, as
// the Q_OBJECT class is defined in a .cpp file.
TEVRA_TEST_MAIN(TestFlightPen)
#include "tst_flightpen.moc"
