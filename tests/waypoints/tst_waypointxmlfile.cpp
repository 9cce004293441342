#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/waypointcatalog.h"

#include <QDomDocument>
#include <QTemporaryDir>

using namespace WaypointFixture;

class TestWaypointXmlFile : public QObject
{
  Q_OBJECT

private slots:
  void init();

  void emptyCatalogue();
  void writtenAttributes();
  void readAttributes_data();
  void readAttributes();
  void badFiles_data();
  void badFiles();
  void roundTrip_data();
  void roundTrip();

private:
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

  QTemporaryDir dir;
  ScriptedUserInteraction *ui = nullptr;
};

void TestWaypointXmlFile::init()
{
  ui = ScriptedUserInteraction::installNew();
}

void TestWaypointXmlFile::emptyCatalogue()
{
  WaypointCatalog catalog(path("empty.tevrawp"));
  catalog.modified = true;
  QVERIFY(catalog.writeXml());
  QVERIFY(catalog.onDisk);
  QVERIFY(!catalog.modified);

  const QByteArray bytes = readFile(path("empty.tevrawp"));
  QVERIFY(bytes.startsWith("<!DOCTYPE TevraWaypoint>\n<TevraWaypoint "));
  QVERIFY(!bytes.contains("<?xml"));
  QDomDocument document;
  QVERIFY(document.setContent(bytes));
  const QDomElement root = document.documentElement();
  QCOMPARE(root.attribute("Entries"), QStringLiteral("0"));
  QCOMPARE(root.attribute("Application"), QStringLiteral("Tevra"));
  QCOMPARE(root.attribute("Version"), QStringLiteral("1.0"));
  QCOMPARE(root.attribute("Creator"), WaypointCatalog::userName());
  QVERIFY(QRegularExpression(QStringLiteral(R"(^\d\d:\d\d:\d\d$)")).match(root.attribute("Time")).hasMatch());
  QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d$)")).match(root.attribute("Date")).hasMatch());
  QVERIFY(root.firstChildElement().isNull());

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readXml(path("empty.tevrawp")));
  QCOMPARE(read.count(), 0);
  QVERIFY(read.onDisk);
  QCOMPARE(read.path, path("empty.tevrawp"));
}

void TestWaypointXmlFile::writtenAttributes()
{
  WaypointCatalog catalog(path("attributes.tevrawp"));
  Waypoint *withRunway = make("longname12", 100, -200, 5, 123.25f, "Field");
  withRunway->runways.append(Runway(812.7f, 9, 27, RunwaySurface::Grass, true, true, 0.0f));
  withRunway->runways.append(Runway(500.0f, 14, 32, RunwaySurface::Asphalt, true, true, 0.0f));
  QVERIFY(catalog.insertWaypoint(withRunway));
  QVERIFY(catalog.insertWaypoint(make("BARE", 1, 2, 44)));
  QVERIFY(catalog.writeXml());

  QDomDocument document;
  QVERIFY(document.setContent(readFile(path("attributes.tevrawp"))));
  QCOMPARE(document.documentElement().attribute("Entries"), QStringLiteral("2"));
  const QDomElement first = document.documentElement().firstChildElement("Waypoint");
  QCOMPARE(first.attribute("Name"), QStringLiteral("LONGNAME"));
  QCOMPARE(first.attribute("Runway"), QStringLiteral("2331"));
  QCOMPARE(first.attribute("Length"), QStringLiteral("812.7"));
  QCOMPARE(first.attribute("Landable"), QStringLiteral("1"));
  QCOMPARE(first.attribute("Surface"), QStringLiteral("1"));
  QCOMPARE(first.attribute("Elevation"), QStringLiteral("123.25"));
  QCOMPARE(first.attribute("Latitude"), QStringLiteral("100"));
  QCOMPARE(first.attribute("Longitude"), QStringLiteral("-200"));
  const QDomElement second = first.nextSiblingElement("Waypoint");
  for (const char *attribute : {"Landable", "Runway", "Length", "Surface"})
    QCOMPARE(second.attribute(attribute), QStringLiteral("0"));
}

void TestWaypointXmlFile::readAttributes_data()
{
  QTest::addColumn<QString>("attributes");
  QTest::addColumn<bool>("read");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("icao");
  QTest::addColumn<int>("heading1");
  QTest::addColumn<int>("heading2");
  QTest::addColumn<float>("length");
  QTest::addColumn<short>("importance");
  QTest::addColumn<float>("elevation");

  QTest::newRow("long lower-case name") << R"(Name="abcdefghij")" << true << "ABCDEFGH" << "" << 0 << 0 << 0.0f
                                        << short(0) << 0.0f;
  QTest::newRow("ICAO -1") << R"(Name="A" ICAO="-1")" << true << "A" << "" << 0 << 0 << 0.0f << short(0) << 0.0f;
  QTest::newRow("lower-case ICAO") << R"(Name="A" ICAO="edxy")" << true << "A" << "EDXY" << 0 << 0 << 0.0f
                                   << short(0) << 0.0f;
  QTest::newRow("runway 2331") << R"(Name="A" Runway="2331" Length="812.7" Importance="3")" << true << "A" << ""
                               << 9 << 27 << 812.0f << short(3) << 0.0f;
  QTest::newRow("NaN elevation") << R"(Name="A" Elevation="nan")" << true << "A" << "" << 0 << 0 << 0.0f
                                 << short(0) << 0.0f;
  QTest::newRow("huge elevation") << R"(Name="A" Elevation="1e30")" << true << "A" << "" << 0 << 0 << 0.0f
                                  << short(0) << 0.0f;
  QTest::newRow("importance beyond short") << R"(Name="A" Importance="70000")" << true << "A" << "" << 0 << 0
                                           << 0.0f << short(0) << 0.0f;
  QTest::newRow("latitude beyond the pole") << R"(Name="A" Latitude="54000001")" << false << "" << "" << 0 << 0
                                            << 0.0f << short(0) << 0.0f;
}

void TestWaypointXmlFile::readAttributes()
{
  QFETCH(QString, attributes);
  QFETCH(bool, read);
  QFETCH(QString, name);
  QFETCH(QString, icao);
  QFETCH(int, heading1);
  QFETCH(int, heading2);
  QFETCH(float, length);
  QFETCH(short, importance);
  QFETCH(float, elevation);

  const QByteArray bytes =
    "<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n  <Waypoint " + attributes.toUtf8() + "/>\n</TevraWaypoint>\n";
  const auto catalog = readBytes(dir.path(), QStringLiteral("attributes.tevrawp"), bytes);
  QVERIFY(catalog);
  QCOMPARE(catalog->count(), read ? 1 : 0);
  if (!read)
    return;
  const Waypoint *wp = catalog->getWaypointList().first();
  QCOMPARE(wp->name, name);
  QCOMPARE(wp->icao, icao);
  QCOMPARE(wp->runways.size(), 1);
  QCOMPARE(int(wp->runways.first().heading.first), heading1);
  QCOMPARE(int(wp->runways.first().heading.second), heading2);
  QCOMPARE(wp->runways.first().length, length);
  QVERIFY(wp->runways.first().isBidirectional);
  QCOMPARE(wp->importance, importance);
  QCOMPARE(wp->elevation, elevation);
  QVERIFY(wp->country.isEmpty());
  QCOMPARE(wp->type, 0);
}

void TestWaypointXmlFile::badFiles_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");

  QTest::newRow("other document type") << QByteArray("<!DOCTYPE Other>\n<Other><Waypoint Name=\"A\"/></Other>\n")
                                       << "Error occurred!" << "wrong doctype Other";
  QTest::newRow("no document type") << QByteArray("<TevraWaypoint><Waypoint Name=\"A\"/></TevraWaypoint>")
                                    << "Error occurred!" << "wrong doctype ";
  QTest::newRow("not well-formed") << QByteArray("<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n<Waypoint <&/>")
                                   << "Error in bad.tevrawp" << "<html>XML Error at line 3 column";
  QTest::newRow("empty file") << QByteArray() << "Error in bad.tevrawp" << "<html>XML Error at line";
}

void TestWaypointXmlFile::badFiles()
{
  QFETCH(QByteArray, content);
  QFETCH(QString, title);
  QFETCH(QString, text);

  QVERIFY(writeFile(path("bad.tevrawp"), content));
  WaypointCatalog catalog(QStringLiteral("bad"));
  const QString pathBefore = catalog.path;
  QVERIFY(!catalog.readXml(path("bad.tevrawp")));
  QCOMPARE(catalog.count(), 0);
  QCOMPARE(catalog.path, pathBefore);
  QVERIFY(!catalog.onDisk);
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(ui->asked.first().title, title);
  QVERIFY2(ui->asked.first().text.startsWith(text), qPrintable(ui->asked.first().text));

  QVERIFY(!catalog.readXml(path("missing.tevrawp")));
  QVERIFY(ui->asked.last().text.endsWith(QStringLiteral("not found!</html>")));
}

void TestWaypointXmlFile::roundTrip_data()
{
  // Held: every field of the record but those below. Not held: names
  // beyond 8 characters and lower case, runways after the first, width and
  // bidirectional flag, fractions of the runway length, control characters
  // and task values; see WaypointXmlFile.
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("descriptionRead");

  QTest::newRow("markup characters") << R"(<b>"A" & 'B'</b>)" << R"(<b>"A" & 'B'</b>)";
  QTest::newRow("line breaks and tabs") << "a\nb\tc\r\nd" << "a\nb\tc\r\nd";
  QTest::newRow("control characters are dropped") << QString::fromUtf8("a\x01\x1f" "b") << "ab";
  QTest::newRow("beyond the basic plane") << QString::fromUtf8("Gipfel 🏔") << QString::fromUtf8("Gipfel 🏔");
}

void TestWaypointXmlFile::roundTrip()
{
  QFETCH(QString, description);
  QFETCH(QString, descriptionRead);

  WaypointCatalog written(path("roundtrip.tevrawp"));
  Waypoint *wp = make("HOME", -dm(33, 12.345), dm(151, 10.5), 10, 1234.5f, description);
  wp->icao = QStringLiteral("YSSY");
  wp->comment = QStringLiteral("comment & more");
  wp->country = QStringLiteral("AU");
  wp->frequency = 122.475f;
  wp->importance = 4;
  wp->runways.append(Runway(812.0f, 16, 34, RunwaySurface::Concrete, true, true, 30.0f));
  QVERIFY(written.insertWaypoint(wp));
  QVERIFY(written.writeXml());

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readXml(path("roundtrip.tevrawp")));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->description, descriptionRead);
  compareRecordFields(*back, *wp);
  if (QTest::currentTestFailed())
    return;
  const Runway &rw = back->runways.first();
  QCOMPARE(rw.length, 812.0f);
  QCOMPARE(int(rw.heading.first), 16);
  QCOMPARE(int(rw.heading.second), 34);
  QCOMPARE(rw.surface, int(RunwaySurface::Concrete));
  QVERIFY(rw.isOpen);
}

TEVRA_TEST_GUILESS_MAIN(TestWaypointXmlFile)
#include "tst_waypointxmlfile.moc"
