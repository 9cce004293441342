#include "flights/garmintrackreader.h"

#include "../elements/mapfixture.h"
#include "testenv.h"

#include <QBuffer>
#include <QtTest>

namespace {

QList<FlightPoint> read(const QByteArray &text)
{
  QByteArray bytes = text;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  GarminTrackReader reader(QStringLiteral("track.trk"));
  reader.read(buffer, nullptr);
  return reader.fixes();
}

constexpr int Jan12th2005 = 1105488000; // 00:00:00 UTC

} // namespace

class TestGarminTrackReader : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { map = std::make_unique<MapFixture>(QSize(400, 300)); }
  void cleanupTestCase() { map.reset(); }

  void lines_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("latitude");
    QTest::addColumn<int>("longitude");
    QTest::addColumn<int>("altitude");
    QTest::addColumn<int>("time");
    QTest::newRow("north east") << QByteArray("T  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512")
                                << 47 * 600000 + 305000 << 11 * 600000 + 221234 << 512 << Jan12th2005 + 36001;
    QTest::newRow("south west, CR LF") << QByteArray("T  S47 30.0000 W011 22.0000 12-jan-05 10:00:01   512\r")
                                       << -(47 * 600000 + 300000) << -(11 * 600000 + 220000) << 512
                                       << Jan12th2005 + 36001;
    QTest::newRow("only degrees count") << QByteArray("T  N47 00.0000 E000 30.0000 12-Jan-05 00:00:00     1")
                                        << 47 * 600000 << 300000 << 1 << Jan12th2005;
    QTest::newRow("altitude below 0") << QByteArray("T  N47 00.0000 E010 00.0000 12-JAN-05 00:00:00   -12")
                                      << 47 * 600000 << 10 * 600000 << 0 << Jan12th2005;
    QTest::newRow("year 99") << QByteArray("T  N47 00.0000 E010 00.0000 01-JAN-99 00:00:00     0")
                             << 47 * 600000 << 10 * 600000 << 0 << 915148800;
    // A first line cut short starts from defined values: 1 January 1970.
    QTest::newRow("first line short") << QByteArray("T  N47 00.0000 E010 00.0000") << 47 * 600000
                                      << 10 * 600000 << 0 << 0;
  }

  void lines()
  {
    QFETCH(QByteArray, text);
    QFETCH(int, latitude);
    QFETCH(int, longitude);
    QFETCH(int, altitude);
    QFETCH(int, time);
    const QList<FlightPoint> fixes = read("H  header\n" + text + "\n");
    QCOMPARE(fixes.size(), 1);
    const FlightPoint &p = fixes.at(0);
    QCOMPARE(p.position.lat(), latitude);
    QCOMPARE(p.position.lon(), longitude);
    QCOMPARE(p.mapPosition, globalMapMatrix->wgsToMap(p.position));
    QCOMPARE(p.pressureAltitude, altitude);
    QCOMPARE(p.gnssAltitude, altitude);
    QCOMPARE(p.engineNoise, -1);
    QCOMPARE(p.time, time);
  }

  void linesWithoutAFix()
  {
    QCOMPARE(read("T  N00 12.0000 W000 30.0000 12-JAN-05 10:00:01   512\n"
                  "W  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512\n"
                  "T\n")
               .size(),
             0);
  }

  void eachLineKeepsItsDate()
  {
    const QList<FlightPoint> fixes = read("T  N47 30.0000 E011 22.0000 12-JAN-05 23:59:59   512\n"
                                          "T  N47 30.0000 E011 22.0000 13-JAN-05 00:00:01   512\n"
                                          // the time column broken: the time of the line before
                                          "T  N47 30.0000 E011 22.0000 13-JAN-05 xx:yy:zz   515\n");
    QCOMPARE(fixes.size(), 3);
    QCOMPARE(fixes.at(1).time - fixes.at(0).time, 2);
    QCOMPARE(fixes.at(2).time, fixes.at(1).time);
    QCOMPARE(fixes.at(2).pressureAltitude, 515);
  }

private:
  std::unique_ptr<MapFixture> map;
};

TEVRA_TEST_GUILESS_MAIN(TestGarminTrackReader)
#include "tst_garmintrackreader.moc"
