/*
 * Pins down how runway surface ids and texts map to each other, that assignment carries the fields
 * over, and what the debug print says. The table tests feed rows of ids or texts to the static
 * lookups of Runway, and the others build runways with distinct values and read them back. The
 * print test depends on initTestCase, which Qt Test runs once before the tests, because the line
 * it waits for belongs to a category that is off by default.
 */
#include "elements/runway.h"

#include "testenv.h"

#include <QtTest>
#include <QLoggingCategory>

class TestRunway : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.map, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.map.debug=true"));
  }
  void surfaceIdToText_data();
  void surfaceIdToText();
  void textToSurfaceId_data();
  void textToSurfaceId();
  void sortedSurfaceNames();
  void copyKeepsEveryField();
  void printData();
};

void TestRunway::surfaceIdToText_data()
{
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("text");
  QTest::newRow("unknown") << 0 << "Unknown";
  QTest::newRow("grass") << 1 << "Grass";
  QTest::newRow("asphalt") << 2 << "Asphalt";
  QTest::newRow("concrete") << 3 << "Concrete";
  QTest::newRow("sand") << 4 << "Sand";
  QTest::newRow("beyond table") << 7 << "";
  QTest::newRow("negative") << -1 << "";
}

void TestRunway::surfaceIdToText()
{
  QFETCH(int, id);
  QFETCH(QString, text);
  QCOMPARE(Runway::surfaceIdToText(id, QString()), text);
  // An empty expected text marks an id outside the table. The second call shows that the empty
  // result was the caller's fallback and not a stored text: id 7 gives "" with QString() and "n/a"
  // with "n/a".
  if (text.isEmpty())
    QCOMPARE(Runway::surfaceIdToText(id, "n/a"), QStringLiteral("n/a"));
}

void TestRunway::textToSurfaceId_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("id");
  QTest::newRow("sand") << "Sand" << 4;
  QTest::newRow("concrete") << "Concrete" << 3;
  // The lookup is case-sensitive, so "sand" ends at 0 although "Sand" is 4.
  QTest::newRow("lower case") << "sand" << 0;
  QTest::newRow("unknown") << "Unknown" << 0;
  QTest::newRow("empty") << "" << 0;
}

void TestRunway::textToSurfaceId()
{
  QFETCH(QString, text);
  QFETCH(int, id);
  QCOMPARE(Runway::textToSurfaceId(text), id);
}

void TestRunway::sortedSurfaceNames()
{
  // The order is alphabetical, not by id: Grass has id 1 but comes third.
  const QStringList expected{"Asphalt", "Concrete", "Grass", "Sand", "Unknown"};
  QCOMPARE(Runway::sortedSurfaceNames(), expected);
}

void TestRunway::copyKeepsEveryField()
{
  const Runway source(800.0f, {9, 27}, RunwaySurface::Grass, true, false, 30.0f);
  Runway copy;
  // Default construction followed by assignment exercises operator=, which a direct initialisation
  // would not.
  copy = source;
  QCOMPARE(copy.length, 800.0f);
  QCOMPARE(copy.heading.first, 9);
  QCOMPARE(copy.heading.second, 27);
  QCOMPARE(copy.surface, int(RunwaySurface::Grass));
  QVERIFY(copy.isOpen);
  QVERIFY(!copy.isBidirectional);
  QCOMPARE(copy.width, 30.0f);

  const Runway split(800.0f, 9, 27, RunwaySurface::Grass, true, false, 30.0f);
  QCOMPARE(split.heading, source.heading);
  QCOMPARE(split.surface, source.surface);
  QCOMPARE(split.width, source.width);
}

void TestRunway::printData()
{
  const Runway runway(800.0f, {9, 27}, RunwaySurface::Grass, true, true, 30.0f);
  // Must come before printData: the expected message is registered first, and the test fails if it
  // never arrives.
  QTest::ignoreMessage(QtDebugMsg,
                       "RWY-Heading= 9 / 27 Length= 800 Width= 30 Sfc= 1 Open= true BiDir= true");
  runway.printData();
}

TEVRA_TEST_GUILESS_MAIN(TestRunway)
#include "tst_runway.moc"
