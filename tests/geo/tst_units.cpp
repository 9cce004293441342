/*
 * Checks distances and altitudes: conversion between units, the texts made from them, the QNH
 * corrections and reading the units from the settings. The chosen units are static state shared by
 * the whole process, so a case sets the unit first and then formats or converts. cleanup() puts
 * metres, kilometres and degrees-minutes-seconds back after each test function and data row.
 */
#include "base/globalsettings.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "geo/unitsettings.h"
#include "geo/wgspoint.h"
#include "testenv.h"

class TestUnits : public QObject
{
  Q_OBJECT

private slots:
  // memberText() sets no unit itself and expects kilometres, so it depends on this reset after the
  // cases that change the unit.
  void cleanup()
  {
    Distance::setUnit(Distance::Kilometers);
    Altitude::altitudeUnit = Altitude::Meters;
    WGSPoint::coordinateFormat = DegreesMinutesSeconds;
  }

  void comparison()
  {
    const Distance unset1, unset2;
    // Two unset distances are neither equal nor unequal, much like NaN, so != is not the negation
    // of ==.
    QVERIFY(!(unset1 == unset2));
    QVERIFY(!(unset1 != unset2));
    QVERIFY(!(unset1 == Distance(0)));
    QVERIFY(Distance(5) == Distance(5.0));
    QVERIFY(Distance(5) != Distance(6));

    // In a subtraction the unset operand counts as 0 and the result is valid: 0 - 3 = -3.
    const Distance diff = unset1 - Distance(3);
    QVERIFY(diff.isValid());
    QCOMPARE(diff.getMeters(), -3.0);
    QCOMPARE(Distance(3000) / Distance(1500), 2.0);

    Distance d;
    d.setMiles(1.0);
    QVERIFY(d.isValid());
    // The statute mile is taken as 1609.3 m, in both directions, so that one mile reads back as 1.
    QCOMPARE(d.getMeters(), 1609.3);
    QCOMPARE(Distance(1609.3).getMiles(), 1.0);
    d.setNauticalMiles(2.0);
    QCOMPARE(d.getMeters(), 3704.0);
    d.setFeet(1000);
    QCOMPARE(d.getMeters(), 304.8);
    QCOMPARE(Altitude(Distance(12)).getMeters(), 12.0);
    // No value must stay no value instead of turning into an altitude of 0 m.
    QVERIFY(!Altitude(Distance()).isValid());
  }

  void unitTexts_data()
  {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<double>("toMeters");
    // The readout has its own spelling of the unit, and its default decimals depend on the unit: 0
    // for metres and feet, 2 for kilometres, 3 for both miles. 1852 / 1609.3 = 1.1508 thus becomes
    // 1.151.
    QTest::newRow("metres") << 0 << "m" << "1852 m" << 1.0;
    QTest::newRow("feet") << 1 << "ft" << "6076 ft" << 0.3048;
    QTest::newRow("kilometres") << 2 << "km" << "1.85 Km" << 1000.0;
    QTest::newRow("statute miles") << 3 << "SM" << "1.151 M." << 1609.3;
    QTest::newRow("nautical miles") << 4 << "NM" << "1.000 nM." << 1852.0;
    // setUnit() keeps an unknown number and getUnit() returns it, while texts and conversion treat
    // it as metres.
    QTest::newRow("unknown unit") << 7 << "m" << "1852 m" << 1.0;
  }

  void unitTexts()
  {
    QFETCH(int, unit);
    QFETCH(QString, label);
    QFETCH(QString, readout);
    QFETCH(double, toMeters);
    Distance::setUnit(unit);
    QCOMPARE(Distance::getUnit(), unit);
    QCOMPARE(Distance::getUnitText(), label);
    QCOMPARE(Distance::getText(1852.0, true), readout);
    QCOMPARE(Distance::convertToMeters(1.0), toMeters);
  }

  void staticText()
  {
    Distance::setUnit(Distance::StatuteMiles);
    QCOMPARE(Distance::getText(1609.3, true), QStringLiteral("1.000 M."));
    Distance::setUnit(Distance::Kilometers);
    // For a negative distance the number is left out: just the unit remains, or nothing if no unit
    // is asked for.
    QCOMPARE(Distance::getText(-1.0, true), QStringLiteral("Km"));
    QCOMPARE(Distance::getText(-1.0, false), QString());
    QCOMPARE(Distance::getText(12345.6, false, 1), QStringLiteral("12.3"));
    Distance::setUnit(Distance::Meters);
    QCOMPARE(Distance::getText(12.5, true, 2), QStringLiteral("12.50 m"));
  }

  void memberText_data()
  {
    QTest::addColumn<double>("meters");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("chopOrder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worked example") << 12345.6 << 2 << 0 << "12.35 Km";
    // A positive chop order is the number of integer digits that keep the full precision; each
    // further digit costs one decimal. With precision 3 and order 2, 150 has one digit more and
    // shows 2 decimals, 15000 has three more and shows none. Orders of 0 and below chop nothing.
    QTest::newRow("chop 1: 5") << 5000.0 << 2 << 1 << "5.00 Km";
    QTest::newRow("chop 1: 50") << 50000.0 << 2 << 1 << "50.0 Km";
    QTest::newRow("chop 1: 500") << 500000.0 << 2 << 1 << "500 Km";
    QTest::newRow("chop 2: 99.9") << 99900.0 << 3 << 2 << "99.900 Km";
    QTest::newRow("chop 2: 150") << 150000.0 << 3 << 2 << "150.00 Km";
    QTest::newRow("chop 2: 1500") << 1500000.0 << 3 << 2 << "1500.0 Km";
    QTest::newRow("chop 2: 15000") << 15000000.0 << 3 << 2 << "15000 Km";
    QTest::newRow("negative chop order") << 15000000.0 << 3 << -2 << "15000.000 Km";
  }

  void memberText()
  {
    QFETCH(double, meters);
    QFETCH(int, precision);
    QFETCH(int, chopOrder);
    QFETCH(QString, expected);
    QCOMPARE(Distance(meters).getText(true, unsigned(precision), chopOrder), expected);
    QCOMPARE(Distance(meters).getText(false, unsigned(precision), chopOrder),
             expected.section(QLatin1Char(' '), 0, 0));
  }

  void altitudeText_data()
  {
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("meters");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("label");
    QTest::newRow("metres") << 0 << 1234.0 << 0 << "1234 m" << "m";
    QTest::newRow("feet") << 1 << 1234.0 << 0 << "4049 ft" << "ft";
    QTest::newRow("flight level") << 2 << 1234.0 << 0 << "FL 40" << "FL";
    // 1000 m are 3280.8 ft, and a flight level counts hundreds of feet.
    QTest::newRow("FL 32.81 rounds to 33") << 2 << 1000.0 << 0 << "FL 33" << "FL";
    QTest::newRow("FL 50") << 2 << 1524.0 << 0 << "FL 50" << "FL";
    // Precision -1 selects the default of the unit: 3 decimals for flight levels, 0 for metres.
    QTest::newRow("FL default precision") << 2 << 1524.0 << -1 << "FL 50.000" << "FL";
    QTest::newRow("metres default precision") << 0 << 1234.4 << -1 << "1234 m" << "m";
    QTest::newRow("unknown unit") << 5 << 1234.0 << 1 << "1234.0 m" << "m";
  }

  void altitudeText()
  {
    QFETCH(int, unit);
    QFETCH(double, meters);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QFETCH(QString, label);
    Altitude::altitudeUnit = unit;
    QCOMPARE(Altitude::getText(meters, true, precision), expected);
    QCOMPARE(Altitude(meters).getText(true, precision), expected);
    // FL stands before the number and the other units behind it, so both ends are cut. remove()
    // changes expected itself, which is why the comparisons with the whole text come first.
    QCOMPARE(Altitude(meters).getText(false, precision),
             expected.remove(QStringLiteral("FL ")).section(QLatin1Char(' '), 0, 0));
    QCOMPARE(Altitude::getUnitText(), label);
  }

  void altitudeConversion()
  {
    Altitude::altitudeUnit = Altitude::FlightLevel;
    // 50 * 100 ft * 0.3048 = 1524 m.
    QCOMPARE(Altitude::convertToMeters(50), 1524.0);
    Altitude::altitudeUnit = Altitude::Feet;
    QCOMPARE(Altitude::convertToMeters(1000), 304.8);
    Altitude::altitudeUnit = Altitude::Meters;
    QCOMPARE(Altitude::convertToMeters(1000), 1000.0);
  }

  void correctForQnh_data()
  {
    QTest::addColumn<int>("qnh");
    QTest::addColumn<double>("expected");
    QTest::newRow("standard") << 1013 << 1500.5;
    // 10 hPa above 1013 take off 91 m: 1500.5 - 91 = 1409.5. Just the correction is in whole
    // metres; the half metre of the input survives.
    QTest::newRow("high") << 1023 << 1409.5;
    QTest::newRow("low") << 1003 << 1591.5;
    // 1.5 hPa would be 13.7 m, 2 hPa 18.3 m: whole metres.
    QTest::newRow("1015") << 1015 << 1482.5;
  }

  void correctForQnh()
  {
    QFETCH(int, qnh);
    QFETCH(double, expected);
    Altitude corrected;
    corrected.correctForQnh(Altitude(1500.5), qnh);
    QVERIFY(corrected.isValid());
    QCOMPARE(corrected.getMeters(), expected);
  }

  void pressureToMsl_data()
  {
    QTest::addColumn<int>("qnh");
    QTest::addColumn<double>("expected");
    QTest::newRow("standard") << 1013 << 1500.5;
    // The same 91 m as in correctForQnh(), with the opposite sign: 1500.5 + 91 = 1591.5.
    QTest::newRow("high: above sea level is higher") << 1023 << 1591.5;
    QTest::newRow("low") << 1003 << 1409.5;
  }

  void pressureToMsl()
  {
    QFETCH(int, qnh);
    QFETCH(double, expected);
    Altitude msl;
    msl.pressureToMsl(Altitude(1500.5), qnh);
    QVERIFY(msl.isValid());
    QCOMPARE(msl.getMeters(), expected);
  }

  void readSettings()
  {
    // Without stored keys read() has to set metres, kilometres and degrees-minutes-seconds. The
    // values stored next differ from these defaults, so the second read() can't pass by leaving
    // the fields alone.
    UnitSettings::read();
    QCOMPARE(Altitude::altitudeUnit, 0);
    QCOMPARE(Distance::getUnit(), 2);
    QCOMPARE(WGSPoint::coordinateFormat, 0);

    globalSettings->setValue(QStringLiteral("/Units/Altitude"), 2);
    globalSettings->setValue(QStringLiteral("/Units/Distance"), 4);
    globalSettings->setValue(QStringLiteral("/Units/Position"), 1);
    GlobalSettings::reset();
    UnitSettings::read();
    QCOMPARE(Altitude::altitudeUnit, 2);
    QCOMPARE(Distance::getUnit(), 4);
    QCOMPARE(WGSPoint::coordinateFormat, 1);
    // The store outlives this function, so the keys are taken out again.
    globalSettings->clear();
  }
};

TEVRA_TEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
