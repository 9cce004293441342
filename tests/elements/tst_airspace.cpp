/*
 * Checks how an Airspace converts its limits to metres, prints them, sorts by them and reports a
 * vertical conflict. In the table-driven tests a slot ending in _data fills the rows, and the slot
 * of the same name fetches one row, builds the airspace and compares the result. Airspaces come
 * from the constructors, which convert feet and flight levels, or from a helper that sets metres
 * directly where exact edges matter. The tests share one constant outline and the static altitude
 * unit, which goes back to metres before each run.
 */
#include "elements/airspace.h"
#include "elements/airspacewarningdistance.h"
#include "elements/altitudecollection.h"
#include "elements/sortableairspacelist.h"
#include "geo/altitude.h"
#include "testenv.h"

#include <QPolygon>

namespace {

// The first corner is not repeated at the end, so a closed outline path has to come from the
// constructors. The tests probe it with (50, 50) inside and (150, 50) to the right of the edge at
// x = 100.
const QPolygon square({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)});

// An airspace with limits given in metres, as the openAIP reader fills one.
Airspace limitsInMeters(double lower, int lowerType, double upper, int upperType)
{
  // Writes the fields directly, so no feet or flight level conversion takes place and an FL limit
  // of 1000 here means 1000 m. The lower limit comes first, the reverse of the full constructor.
  // No outline is set.
  Airspace airspace;
  airspace.lowerLimit.setMeters(lower);
  airspace.lowerLimitType = lowerType;
  airspace.upperLimit.setMeters(upper);
  airspace.upperLimitType = upperType;
  return airspace;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test, so a new one
// needs no registration. The exceptions are reserved names such as init and the _data slots, which
// must keep the exact name of their test plus the suffix.
class TestAirspace : public QObject
{
  Q_OBJECT

private slots:
  // Runs before every test and before every row of a table. The unit is static and one infoText
  // row switches it to feet; without the reset, later tests that expect texts in metres would
  // depend on the order of execution.
  void init()
  {
    Altitude::altitudeUnit = Altitude::Meters;
  }

  void defaults()
  {
    // A default airspace has invalid limits. This differs from passing NotSet to the full
    // constructor, which yields a valid altitude of 0 m.
    const Airspace airspace;
    QVERIFY(!airspace.lowerLimit.isValid());
    QVERIFY(!airspace.upperLimit.isValid());
    // QCOMPARE needs the same type on both sides, hence the cast of the enumerator to int. The
    // table rows cast for a similar reason: the value streamed in must have the type of its
    // column.
    QCOMPARE(airspace.lowerLimitType, int(AirspaceLimitType::NotSet));
    QCOMPARE(airspace.airspaceId, -1);
    QVERIFY(airspace.outlinePath.isEmpty());
  }

  // The full constructor takes feet, or the flight level number for FL.
  void limits_data()
  {
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("meters");
    // The 5000 ft are ignored when no reference is set, and the limit becomes 0 m.
    QTest::newRow("not set") << 5000.0f << int(AirspaceLimitType::NotSet) << 0.0;
    QTest::newRow("MSL") << 3500.0f << int(AirspaceLimitType::MSL) << 1066.8;
    QTest::newRow("GND") << 1000.0f << int(AirspaceLimitType::GND) << 304.8;
    QTest::newRow("STD") << 2000.0f << int(AirspaceLimitType::STD) << 609.6;
    // Level 65 stands for 65 x 100 = 6500 ft, and 6500 x 0.3048 = 1981.2 m.
    QTest::newRow("FL 65") << 65.0f << int(AirspaceLimitType::FL) << 1981.2;
    // The passed value does not count here: an unlimited limit is stored as 99999 m, which also
    // makes it sort above ordinary limits.
    QTest::newRow("unlimited") << 0.0f << int(AirspaceLimitType::Unlimited) << 99999.0;
    // No known reference has the number 9, so the value falls back to 0 m, yet the type is kept as
    // given.
    QTest::newRow("unknown reference") << 5000.0f << 9 << 0.0;
  }

  void limits()
  {
    QFETCH(float, value);
    QFETCH(int, type);
    QFETCH(double, meters);

    // The constructor takes the upper value and type before the lower ones. The row is tried once
    // as upper and once as lower limit, since both must convert by the same rule.
    const Airspace asUpper("A", 23, square, value, type, 0.0f, AirspaceLimitType::GND, 7, "ch");
    // The value passes through a float and a feet conversion, so it is compared with a tolerance
    // of 1 mm instead of exactly.
    QVERIFY(qAbs(asUpper.upperLimit.getMeters() - meters) < 1e-3);
    QVERIFY(asUpper.upperLimit.isValid());
    QCOMPARE(asUpper.upperLimitType, type);

    const Airspace asLower("A", 23, square, 0.0f, AirspaceLimitType::Unlimited, value, type, 7,
                           "ch");
    QVERIFY(qAbs(asLower.lowerLimit.getMeters() - meters) < 1e-3);
    QVERIFY(asLower.lowerLimit.isValid());
  }

  void fullConstructor()
  {
    const Airspace airspace("Zurich CTR", 28, square, 3500.0f, AirspaceLimitType::MSL, 0.0f,
                            AirspaceLimitType::GND, 4711, "ch");
    QCOMPARE(airspace.getName(), QString("Zurich CTR"));
    QCOMPARE(airspace.getTypeID(), 28);
    // The country was passed in lower case and is stored in upper case.
    QCOMPARE(airspace.getCountry(), QString("CH"));
    QCOMPARE(airspace.airspaceId, 4711);
    QCOMPARE(int(airspace.getSectionID()), 0);
    QVERIFY(!airspace.getTileFlag());
    // The path is the closed outline in map coordinates.
    QVERIFY(airspace.outlinePath.contains(QPointF(50, 50)));
    QVERIFY(!airspace.outlinePath.contains(QPointF(150, 50)));
  }

  // The openAIP reader keeps an FL limit as the level number counted in feet;
  // rebuilding gives level x 100 ft, and builds the outline path.
  void rebuildingConstructor()
  {
    // Fills a record field by field, without an outline path, and then passes its address to the
    // constructor that derives the finished airspace from it.
    Airspace record;
    record.setName("TMA");
    record.setTypeID(23);
    record.setCountry("de");
    record.airspaceId = 99;
    record.outline = square;
    // This is FL 95, not 95 ft. Rebuilding turns it into 9500 ft, or 95 x 30.48 = 2895.6 m, while
    // the 4500 ft MSL below must stay unscaled at 1371.6 m.
    record.upperLimit.setFeet(95.0);
    record.upperLimitType = AirspaceLimitType::FL;
    record.lowerLimit.setFeet(4500.0);
    record.lowerLimitType = AirspaceLimitType::MSL;

    const Airspace rebuilt(&record);
    QCOMPARE(rebuilt.getName(), QString("TMA"));
    QCOMPARE(rebuilt.getTypeID(), 23);
    QCOMPARE(rebuilt.getCountry(), QString("DE"));
    QCOMPARE(rebuilt.airspaceId, 99);
    QVERIFY(qAbs(rebuilt.upperLimit.getMeters() - 95 * 30.48) < 1e-3);
    QVERIFY(qAbs(rebuilt.lowerLimit.getMeters() - 4500 * 0.3048) < 1e-3);
    QVERIFY(rebuilt.outlinePath.contains(QPointF(50, 50)));
  }

  void infoText_data()
  {
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("lower");
    QTest::addColumn<int>("lowerType");
    QTest::addColumn<float>("upper");
    QTest::addColumn<int>("upperType");
    QTest::addColumn<QString>("expected");

    const int m = Altitude::Meters;
    const int ft = Altitude::Feet;
    // A ground limit of 0 prints as plain GND without a number. A flight level prints its number
    // first and then the altitude in the current unit, here 1981.2 m rounded to 1981.
    QTest::newRow("GND to FL 65") << m << 0.0f << int(AirspaceLimitType::GND) << 65.0f
                                  << int(AirspaceLimitType::FL) << "GND / FL 65 (1981 m)";
    QTest::newRow("GND to FL 65 in feet") << ft << 0.0f << int(AirspaceLimitType::GND) << 65.0f
                                          << int(AirspaceLimitType::FL)
                                          << "GND / FL 65 (6500 ft)";
    QTest::newRow("ground based") << m << 1000.0f << int(AirspaceLimitType::GND) << 2000.0f
                                  << int(AirspaceLimitType::GND) << "305 m GND / 610 m GND";
    QTest::newRow("STD to unlimited") << m << 5000.0f << int(AirspaceLimitType::STD) << 0.0f
                                      << int(AirspaceLimitType::Unlimited)
                                      << "1524 m STD / Unlimited";
    // 328084 ft are 100000.003 m and just reach the bound from which an MSL limit prints as
    // Unlimited. The next row has 328080 ft, or 99998.784 m, which stays below it and rounds to
    // 99999.
    QTest::newRow("MSL 100000 m is unlimited") << m << 3500.0f << int(AirspaceLimitType::MSL)
                                               << 328084.0f << int(AirspaceLimitType::MSL)
                                               << "1067 m MSL / Unlimited";
    QTest::newRow("MSL just below") << m << 3500.0f << int(AirspaceLimitType::MSL) << 328080.0f
                                    << int(AirspaceLimitType::MSL)
                                    << "1067 m MSL / 99999 m MSL";
    // An unset limit prints as nothing, but the separator stays, so the expected text ends in a
    // blank.
    QTest::newRow("unlimited lower") << m << 0.0f << int(AirspaceLimitType::Unlimited) << 0.0f
                                     << int(AirspaceLimitType::NotSet) << "Unlimited / ";
    QTest::newRow("unknown references") << m << 10.0f << 6 << 20.0f << -1 << " / ";
  }

  void infoText()
  {
    QFETCH(int, unit);
    QFETCH(float, lower);
    QFETCH(int, lowerType);
    QFETCH(float, upper);
    QFETCH(int, upperType);
    QFETCH(QString, expected);

    // The text is made in whatever unit is set at the time of the call, so this must come before
    // getInfoText.
    Altitude::altitudeUnit = unit;
    // The columns list the lower limit first, but the constructor wants the upper one first;
    // swapping them would still compile.
    const Airspace airspace("Name", 23, square, upper, upperType, lower, lowerType, 1, "ch");
    QCOMPARE(airspace.getInfoText(false), expected);
  }

  void longInfoText()
  {
    const Airspace airspace("Zurich CTR", 28, square, 3500.0f, AirspaceLimitType::MSL, 0.0f,
                            AirspaceLimitType::GND, 1, "ch");
    // The long form puts type name and airspace name in front of the same limits text that the
    // short form returns.
    QCOMPARE(airspace.getInfoText(true),
             QString("CTR-C Zurich CTR<BR><FONT SIZE=-1>GND / 1067 m MSL</FONT>"));
  }

  void longInfoTextEscapesName()
  {
    const Airspace airspace("<img src=\"/etc/passwd\">&", 71, square, 3500.0f,
                            AirspaceLimitType::MSL, 0.0f, AirspaceLimitType::GND, 1, "ch");
    // Only the airspace name is escaped. The type name carries its own tags for an unknown type
    // and has to keep them, so escaping the finished text as a whole would break it.
    QCOMPARE(airspace.getInfoText(true),
             QString("<B><EM>unknown AS</EM></B> &lt;img src=&quot;/etc/passwd&quot;&gt;&amp;"
                     "<BR><FONT SIZE=-1>GND / 1067 m MSL</FONT>"));
  }

  void typeName_data()
  {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("A") << 21 << "AS-A";
    QTest::newRow("E low") << 25 << "AS-E (low)";
    QTest::newRow("CTR-D") << 29 << "CTR-D";
    QTest::newRow("TMZ") << 33 << "TMZ";
    QTest::newRow("glider sector") << 66 << "Glider Sector";
    QTest::newRow("prohibited") << 68 << "Prohibited";
    QTest::newRow("FIR") << 70 << "AS-FIR";
    // Numbers outside the known airspace types, above as well as below, give the same marked-up
    // fallback name.
    QTest::newRow("unknown class") << 71 << "<B><EM>unknown AS</EM></B>";
    QTest::newRow("no airspace") << 5 << "<B><EM>unknown AS</EM></B>";
  }

  void typeName()
  {
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(Airspace::getTypeName(type), name);
  }

  // Upper limits first, then lower limits, each rounded to whole metres with
  // ties to even.
  void ordering_data()
  {
    QTest::addColumn<double>("upperA");
    QTest::addColumn<double>("lowerA");
    QTest::addColumn<double>("upperB");
    QTest::addColumn<double>("lowerB");
    QTest::addColumn<bool>("aBeforeB");
    QTest::addColumn<bool>("bBeforeA");

    QTest::newRow("lower upper limit first") << 1000.0 << 500.0 << 2000.0 << 0.0 << true << false;
    QTest::newRow("equal upper, lower decides") << 2000.0 << 0.0 << 2000.0 << 500.0 << true
                                                << false;
    // Both upper limits round to 1000, so the lower limits decide, and 200 m puts B first.
    // Comparing the raw values gives B first too, but only because 999.6 is smaller.
    QTest::newRow("1000.4 and 999.6 are equal") << 1000.4 << 300.0 << 999.6 << 200.0 << false
                                                << true;
    // 1000.5 rounds to the even 1000 and ties with B, so the lower limits decide. In the next row
    // 1001.5 rounds to 1002, and B comes first although its lower limit is higher.
    QTest::newRow("halves to even") << 1000.5 << 300.0 << 1000.0 << 200.0 << false << true;
    QTest::newRow("1001.5 rounds up") << 1001.5 << 0.0 << 1001.0 << 200.0 << false << true;
    QTest::newRow("all equal") << 1500.0 << 100.0 << 1500.2 << 99.8 << false << false;
    // Limits beyond the int range still sort by size.
    QTest::newRow("huge upper limit last") << 3.048e10 << 0.0 << 914.0 << 0.0 << false << true;
    // 1e20 does not fit a 64-bit integer either, so the comparison cannot rest on a plain
    // conversion to one.
    QTest::newRow("huge lower limit last") << 5000.0 << 1e20 << 5000.0 << 0.0 << false << true;
  }

  void ordering()
  {
    QFETCH(double, upperA);
    QFETCH(double, lowerA);
    QFETCH(double, upperB);
    QFETCH(double, lowerB);
    QFETCH(bool, aBeforeB);
    QFETCH(bool, bBeforeA);

    const Airspace a = limitsInMeters(lowerA, AirspaceLimitType::MSL, upperA, AirspaceLimitType::MSL);
    const Airspace b = limitsInMeters(lowerB, AirspaceLimitType::MSL, upperB, AirspaceLimitType::MSL);
    // Both directions are checked because a sort needs a strict order: at most one may be true,
    // and both false means equal rank, as for 1500.0 and 1500.2.
    QCOMPARE(a < b, aBeforeB);
    QCOMPARE(b < a, bBeforeA);
  }

  void unlimitedSortsLast()
  {
    // The entries are appended in exactly the reverse of the expected order, so a sort that does
    // nothing fails. The tops are 99999 m, 7467.6 m and twice 609.6 m; the two equal ones are
    // separated by their lower limits.
    SortableAirspaceList list;
    list.append(Airspace("open top", 23, square, 0.0f, AirspaceLimitType::Unlimited, 0.0f,
                         AirspaceLimitType::GND, 1, "ch"));
    list.append(Airspace("FL 245", 23, square, 245.0f, AirspaceLimitType::FL, 0.0f,
                         AirspaceLimitType::GND, 2, "ch"));
    list.append(Airspace("low", 23, square, 2000.0f, AirspaceLimitType::MSL, 1000.0f,
                         AirspaceLimitType::MSL, 3, "ch"));
    list.append(Airspace("low, ground", 23, square, 2000.0f, AirspaceLimitType::MSL, 0.0f,
                         AirspaceLimitType::GND, 4, "ch"));
    list.sort();

    QStringList names;
    for (const Airspace &airspace : list)
      names << airspace.getName();
    QCOMPARE(names, QStringList({"low, ground", "low", "FL 245", "open top"}));
  }

  // MapContents hands out element addresses; appending must not move them.
  void listKeepsAddressesWhileAppending()
  {
    SortableAirspaceList list;
    list.append(Airspace("first", 23, square, 100.0f, AirspaceLimitType::MSL, 0.0f,
                         AirspaceLimitType::GND, 1, "ch"));
    // Kept across the appends below. A container that moves its elements when it grows would leave
    // this pointer dangling, and 5000 further entries make such a move practically certain.
    const Airspace *first = &list[0];
    for (int i = 0; i < 5000; ++i)
      list.append(Airspace(QString::number(i), 23, square, 100.0f, AirspaceLimitType::MSL, 0.0f,
                           AirspaceLimitType::GND, i + 2, "ch"));
    QCOMPARE(list.size(), 5001);
    QCOMPARE(&list[0], first);
    QCOMPARE(first->getName(), QString("first"));
    list.clear();
    QVERIFY(list.isEmpty());
  }

  void equality()
  {
    // Equality here follows name and type, not limits, number or country. It is therefore not the
    // same as equal rank in sorting: the first two compare equal, although their upper limits, 100
    // ft and FL 900, sort apart.
    const Airspace a("TMA", 23, square, 100.0f, AirspaceLimitType::MSL, 0.0f,
                     AirspaceLimitType::GND, 1, "ch");
    const Airspace sameNameOtherLimits("TMA", 23, square, 900.0f, AirspaceLimitType::FL, 50.0f,
                                       AirspaceLimitType::MSL, 2, "de");
    const Airspace otherType("TMA", 24, square, 100.0f, AirspaceLimitType::MSL, 0.0f,
                             AirspaceLimitType::GND, 1, "ch");
    QVERIFY(a == sameNameOtherLimits);
    QVERIFY(!(a == otherType));
  }

  void copyKeepsPath()
  {
    const Airspace a("TMA", 23, square, 100.0f, AirspaceLimitType::MSL, 0.0f,
                     AirspaceLimitType::GND, 1, "ch");
    // Starts with an empty path, so the point test below passes only if the assignment carries the
    // path over.
    Airspace copy;
    copy = a;
    QVERIFY(copy.outlinePath.contains(QPointF(50, 50)));
    QCOMPARE(copy.airspaceId, 1);
    QCOMPARE(copy.upperLimitType, int(AirspaceLimitType::MSL));
  }

  // The vertical conflict test, with limits in metres.
  void conflict_data()
  {
    QTest::addColumn<int>("lowerType");
    QTest::addColumn<double>("lower");
    QTest::addColumn<int>("upperType");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("msl");
    QTest::addColumn<double>("standard");
    QTest::addColumn<double>("aboveGround");
    QTest::addColumn<double>("allowance");
    QTest::addColumn<bool>("warnings"); // near 300 m, very near 100 m; else all 0
    // The rows show the meaning of the numbers: 0 no conflict, 1 near above, 2 near below, 3 very
    // near above, 4 very near below, 5 inside.
    QTest::addColumn<int>("expected");

    // Plain int constants keep the rows short and match the int columns without a cast in each
    // row.
    const int msl = AirspaceLimitType::MSL;
    const int gnd = AirspaceLimitType::GND;
    const int fl = AirspaceLimitType::FL;
    const int std = AirspaceLimitType::STD;
    const int unl = AirspaceLimitType::Unlimited;
    const int notSet = AirspaceLimitType::NotSet;

    // Limits 1000 m and 2000 m MSL with the warning distances.
    QTest::newRow("inside") << msl << 1000.0 << msl << 2000.0 << 1500.0 << 0.0 << 0.0 << 0.0 << true << 5;
    // Both limits belong to the airspace, so an altitude exactly on one counts as inside.
    QTest::newRow("on the upper limit") << msl << 1000.0 << msl << 2000.0 << 2000.0 << 0.0 << 0.0 << 0.0 << true << 5;
    QTest::newRow("on the lower limit") << msl << 1000.0 << msl << 2000.0 << 1000.0 << 0.0 << 0.0 << 0.0 << true << 5;
    QTest::newRow("very near above") << msl << 1000.0 << msl << 2000.0 << 2050.0 << 0.0 << 0.0 << 0.0 << true << 3;
    QTest::newRow("very near above, edge") << msl << 1000.0 << msl << 2000.0 << 2100.0 << 0.0 << 0.0 << 0.0 << true << 3;
    QTest::newRow("near above") << msl << 1000.0 << msl << 2000.0 << 2250.0 << 0.0 << 0.0 << 0.0 << true << 1;
    // The near distance above is the one edge that does not count: 2000 + 300 = 2300 gives 0. The
    // edges at 2100, 900 and 700 m still give a warning.
    QTest::newRow("near above, edge excluded") << msl << 1000.0 << msl << 2000.0 << 2300.0 << 0.0 << 0.0 << 0.0 << true << 0;
    QTest::newRow("far above") << msl << 1000.0 << msl << 2000.0 << 2400.0 << 0.0 << 0.0 << 0.0 << true << 0;
    QTest::newRow("very near below") << msl << 1000.0 << msl << 2000.0 << 950.0 << 0.0 << 0.0 << 0.0 << true << 4;
    QTest::newRow("very near below, edge") << msl << 1000.0 << msl << 2000.0 << 900.0 << 0.0 << 0.0 << 0.0 << true << 4;
    QTest::newRow("near below") << msl << 1000.0 << msl << 2000.0 << 750.0 << 0.0 << 0.0 << 0.0 << true << 2;
    QTest::newRow("near below, edge") << msl << 1000.0 << msl << 2000.0 << 700.0 << 0.0 << 0.0 << 0.0 << true << 2;
    QTest::newRow("far below") << msl << 1000.0 << msl << 2000.0 << 600.0 << 0.0 << 0.0 << 0.0 << true << 0;
    QTest::newRow("no distances, just above") << msl << 1000.0 << msl << 2000.0 << 2001.0 << 0.0 << 0.0 << 0.0 << false << 0;
    QTest::newRow("no distances, just below") << msl << 1000.0 << msl << 2000.0 << 999.0 << 0.0 << 0.0 << 0.0 << false << 0;

    // Each reference compares its own altitude.
    QTest::newRow("FL uses standard altitude") << fl << 1000.0 << fl << 2000.0 << 5000.0 << 1500.0 << 0.0 << 0.0 << false << 5;
    // The MSL altitude of 1500 m would lie inside, but the standard altitude of 2500 m decides and
    // lies above the limit.
    QTest::newRow("STD uses standard altitude") << std << 1000.0 << std << 2000.0 << 1500.0 << 2500.0 << 0.0 << 0.0 << false << 0;
    QTest::newRow("GND uses height above ground") << gnd << 300.0 << gnd << 1000.0 << 5000.0 << 5000.0 << 500.0 << 0.0 << false << 5;
    // The allowance widens the airspace at both ends. Here 250 + 100 = 350 m reaches the lower
    // limit of 300 m, and in the next row 1050 - 100 = 950 m falls below the upper limit of 1000
    // m.
    QTest::newRow("GND lower adds allowance") << gnd << 300.0 << gnd << 1000.0 << 0.0 << 0.0 << 250.0 << 100.0 << false << 5;
    QTest::newRow("GND upper subtracts allowance") << gnd << 300.0 << gnd << 1000.0 << 0.0 << 0.0 << 1050.0 << 100.0 << false << 5;
    QTest::newRow("GND allowance not enough") << gnd << 300.0 << gnd << 1000.0 << 0.0 << 0.0 << 150.0 << 100.0 << false << 0;
    // A height of -20 m would be below the limit by plain comparison, but a lower limit at ground
    // level has nothing beneath it.
    QTest::newRow("ground at 0 m counts as above") << gnd << 0.0 << msl << 1000.0 << 500.0 << 0.0 << -20.0 << 0.0 << false << 5;

    // Unlimited and unset references.
    QTest::newRow("unlimited upper") << msl << 1000.0 << unl << 99999.0 << 50000.0 << 0.0 << 0.0 << 0.0 << false << 5;
    QTest::newRow("unlimited lower never conflicts") << unl << 99999.0 << msl << 2000.0 << 1500.0 << 0.0 << 0.0 << 0.0 << true << 0;
    // An unset upper limit rules out a conflict, while an unset lower limit in the next row does
    // not. Unknown references on both sides count as inside.
    QTest::newRow("unset upper is far up") << msl << 1000.0 << notSet << 0.0 << 1500.0 << 0.0 << 0.0 << 0.0 << false << 0;
    QTest::newRow("unset lower, MSL upper") << notSet << 0.0 << msl << 2000.0 << 1500.0 << 0.0 << 0.0 << 0.0 << false << 5;
    QTest::newRow("unknown references") << 9 << 0.0 << 9 << 0.0 << 1500.0 << 1500.0 << 1500.0 << 0.0 << false << 5;
  }

  void conflict()
  {
    QFETCH(int, lowerType);
    QFETCH(double, lower);
    QFETCH(int, upperType);
    QFETCH(double, upper);
    QFETCH(double, msl);
    QFETCH(double, standard);
    QFETCH(double, aboveGround);
    QFETCH(double, allowance);
    QFETCH(bool, warnings);
    QFETCH(int, expected);

    // Setting metres directly keeps the edge rows exact; a detour through feet could push 2000 m
    // to either side of the limit.
    const Airspace airspace = limitsInMeters(lower, lowerType, upper, upperType);

    AltitudeCollection altitudes;
    altitudes.gnssAltitude = Altitude(-9999.0); // never read
    altitudes.standardAltitude = Altitude(standard);
    altitudes.mslAltitude = Altitude(msl);
    altitudes.heightAboveGround = Altitude(aboveGround);
    altitudes.groundAllowance = Distance(allowance);

    AirspaceWarningDistance distances;
    const double near = warnings ? 300.0 : 0.0;
    const double veryNear = warnings ? 100.0 : 0.0;
    // 5000 m exceeds the gaps in the far rows, so using these by mistake would turn the expected 0
    // at 2400 m into a warning.
    distances.nearDistance = Distance(5000.0); // horizontal, not read
    distances.veryNearDistance = Distance(5000.0);
    distances.aboveNear = Distance(near);
    distances.aboveVeryNear = Distance(veryNear);
    distances.belowNear = Distance(near);
    distances.belowVeryNear = Distance(veryNear);

    QCOMPARE(int(airspace.checkConflict(altitudes, distances)), expected);
    // The pointer overload must give the same answer as the one taking references.
    QCOMPARE(int(airspace.checkConflict(&altitudes, &distances)), expected);
  }
};

// The class with Q_OBJECT is defined in a source file, so its moc file has to be included here,
// after the complete class.
TEVRA_TEST_GUILESS_MAIN(TestAirspace)
#include "tst_airspace.moc"
