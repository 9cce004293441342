/*
 * Checks how OpenAip turns openAIP airspace XML into Airspace objects, and what it reports when a
 * record or a whole file is bad. Text built from Asp records is wrapped into a file, written to
 * disk and read back; the tests then look at the list, the return value, the error text and the
 * log. A rejected record only leaves the list shorter, while a broken file makes the read return
 * false. Two globals are shared: globalMapMatrix, which must exist before projected() is called,
 * and ASH::knownAirspaceIds, which carries ids from one read to the next until it is cleared.
 */
#include "elements/airspace.h"
#include "elements/airspacelimittype.h"
#include "elements/sortableairspacelist.h"
#include "geo/mapmatrix.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/openaip.h"
#include "openaipfixtures.h"
#include "testenv.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Factor from degrees to the integer coordinates handed to wgsToMap(): 48.5 degrees become
// 29100000.
constexpr int deg = 600000;

// One ASP record, by default a complete and valid control zone; the tests
// replace single parts.
struct Asp {
  // The leading blank belongs to the value, because xml() joins it straight to the tag name. An
  // empty value gives an ASP tag without attributes.
  QByteArray attributes = R"( CATEGORY="CTR")";
  // Records left at this default share one id, so a second one in the same load counts as a
  // duplicate. Tests that want several records kept must change or drop it.
  QByteArray id = "<ID>150</ID>";
  QByteArray country = "<COUNTRY>DE</COUNTRY>";
  QByteArray name = "<NAME>CTR STUTTGART</NAME>";
  QByteArray top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="F">3500</ALT></ALTLIMIT_TOP>)";
  QByteArray bottom = R"(<ALTLIMIT_BOTTOM REFERENCE="GND"><ALT UNIT="F">0</ALT></ALTLIMIT_BOTTOM>)";
  // Pairs are longitude first, then latitude. The last pair repeats the first and closes the ring,
  // so the outline has three points.
  QByteArray geometry =
    "<GEOMETRY><POLYGON>9.0 48.5, 9.25 48.5, 9.25 48.75, 9.0 48.5</POLYGON></GEOMETRY>";

  // A part set to an empty string leaves just a blank line, so the element is absent, which is a
  // different case from an element without content.
  QByteArray xml() const
  {
    return "<ASP" + attributes + ">\n <VERSION>abc</VERSION>\n " + id + "\n " + country + "\n " +
           name + "\n " + top + "\n " + bottom + "\n " + geometry + "\n</ASP>\n";
  }
};

QByteArray asp(const Asp &a)
{
  return a.xml();
}

QByteArray airspaceFile(const QByteArray &records, const QByteArray &format = "1.1")
{
  return OpenAipFixture::file("AIRSPACES", records, format);
}

// Takes latitude first, the reverse of the polygon text. The int casts cut off fractions, but
// values such as 48.75 and 9.25 are exact in binary and lose nothing.
QPoint projected(double lat, double lon)
{
  return globalMapMatrix->wgsToMap(int(lat * deg), int(lon * deg));
}

} // namespace

class TestOpenAipAirspaces : public QObject
{
  Q_OBJECT

  QString folder;

  // Reads content as the file name in the test folder.
  bool read(const QByteArray &content, SortableAirspaceList &list, QString &errorInfo,
            const QString &name = QStringLiteral("de_asp.aip"))
  {
    const QString path = OpenAipFixture::write(folder, name, content);
    // A new reader for each call, so nothing is carried over inside it. The list is appended to,
    // and duplicates between calls are found through ASH::knownAirspaceIds alone.
    OpenAip reader;
    return reader.readAirspaces(path, list, errorInfo);
  }

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.mapdata, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.mapdata.debug=true"));
    // projected() dereferences this pointer, so it has to be set before the first test runs.
    globalMapMatrix = new MapMatrix;
    folder = TestEnv::home() + QStringLiteral("/airspaces");
  }

  void cleanupTestCase()
  {
    delete globalMapMatrix;
  }

  // The airspace loading empties the known ids at the start of each load.
  void init()
  {
    // Qt Test calls init() before each data row as well. Without the clearing, the second row
    // using the default id 150 would find it known and lose its record.
    ASH::knownAirspaceIds.clear();
  }

  // For rejected records the type and limit columns are only fillers, as record() returns before
  // it fetches them. An empty warning means that no message is demanded, not that none may appear.
  void record_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("typeID");
    QTest::addColumn<int>("upperType");
    QTest::addColumn<double>("upperMeters");
    QTest::addColumn<int>("lowerType");
    QTest::addColumn<double>("lowerMeters");
    QTest::addColumn<QString>("warning");

    using L = AirspaceLimitType;
    const QString none;
    Asp a;
    // 3500 ft * 0.3048 = 1066.8 m. The enum values are cast because the columns hold int.
    QTest::newRow("control zone") << asp(a) << true << 29 << int(L::MSL) << 1066.8 << int(L::GND)
                                  << 0.0 << none;

    a = Asp();
    // The reference STD together with the unit FL makes a flight level, counted in hundreds of
    // feet: 95 * 100 = 9500 ft, or 2895.6 m.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="STD"><ALT UNIT="FL">95</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("STD with FL is a flight level")
      << asp(a) << true << 29 << int(L::FL) << 9500 * 0.3048 << int(L::GND) << 0.0 << none;

    a = Asp();
    // The unit FL alone does not multiply by 100. With MSL the number is taken as it is: 95 ft, or
    // 28.956 m.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="FL">95</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("MSL with FL stays feet")
      << asp(a) << true << 29 << int(L::MSL) << 95 * 0.3048 << int(L::GND) << 0.0 << none;

    a = Asp();
    // The counterpart: STD with feet keeps its own limit type and the plain value, 5000 * 0.3048 =
    // 1524 m.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="STD"><ALT UNIT="F">5000</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("STD in feet")
      << asp(a) << true << 29 << int(L::STD) << 1524.0 << int(L::GND) << 0.0 << none;

    // FL 95 is 9500 ft, not the 95 ft MSL of the lower limit: both limits
    // count only after the flight level is rebuilt.
    a = Asp();
    a.top = R"(<ALTLIMIT_TOP REFERENCE="STD"><ALT UNIT="FL">95</ALT></ALTLIMIT_TOP>)";
    a.bottom = R"(<ALTLIMIT_BOTTOM REFERENCE="MSL"><ALT UNIT="F">95</ALT></ALTLIMIT_BOTTOM>)";
    QTest::newRow("FL 95 over 95 ft MSL is no equal pair")
      << asp(a) << true << 29 << int(L::FL) << 9500 * 0.3048 << int(L::MSL) << 95 * 0.3048 << none;

    a = Asp();
    // The pair is 0 ft MSL over 0 ft GND. The references differ, yet equal heights are enough to
    // reject the record.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="F">0</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("equal limits") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                  << QStringLiteral("are the same!");

    a = Asp();
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="F">3500.5</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("decimal point") << asp(a) << true << 29 << int(L::MSL) << 3500.5 * 0.3048
                                   << int(L::GND) << 0.0 << none;

    a = Asp();
    // The comma is no decimal separator here, and the number is not cut to 3500 either: the whole
    // record goes.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="F">3500,5</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("decimal comma") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                   << QStringLiteral("wrong altitude value:");

    a = Asp();
    // Qt converts the text inf to a double without an error, so a successful conversion is not
    // enough; the value must be finite too.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="F">inf</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("infinite altitude") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                       << QStringLiteral("wrong altitude value:");

    a = Asp();
    // Units are compared with regard to case: f is not F.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT UNIT="f">3500</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("unit in lower case") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                        << QStringLiteral("Unknown altitude unit:");

    a = Asp();
    // Without its unit the number has no meaning, so the record is dropped rather than read as
    // feet. The row asks for no warning, and the next three do the same.
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><ALT>3500</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("unit missing") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0 << none;

    a = Asp();
    a.top = R"(<ALTLIMIT_TOP><ALT UNIT="F">3500</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("reference missing") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0 << none;

    a = Asp();
    a.top = R"(<ALTLIMIT_TOP REFERENCE="AGL"><ALT UNIT="F">3500</ALT></ALTLIMIT_TOP>)";
    QTest::newRow("reference unknown") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0 << none;

    a = Asp();
    a.top = R"(<ALTLIMIT_TOP REFERENCE="MSL"><VALUE UNIT="F">3500</VALUE></ALTLIMIT_TOP>)";
    QTest::newRow("ALT missing") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0 << none;

    a = Asp();
    // No category at all is accepted and gives type 0, whereas a category that is present but
    // unknown, as in the next row, rejects the record.
    a.attributes = "";
    QTest::newRow("category absent") << asp(a) << true << 0 << int(L::MSL) << 1066.8
                                     << int(L::GND) << 0.0 << none;

    a = Asp();
    a.attributes = R"( CATEGORY="ctr")";
    QTest::newRow("category unknown") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                      << QStringLiteral("unknown category:");

    a = Asp();
    a.attributes = R"( CATEGORY="RESTRICTED")";
    QTest::newRow("restricted") << asp(a) << true << 32 << int(L::MSL) << 1066.8 << int(L::GND)
                                << 0.0 << none;

    a = Asp();
    // A record without any GEOMETRY element is kept. One that has the element but no usable
    // polygon is rejected, as the rows further down show.
    a.geometry = "";
    QTest::newRow("geometry missing") << asp(a) << true << 29 << int(L::MSL) << 1066.8
                                      << int(L::GND) << 0.0 << none;

    a = Asp();
    // Missing limits are not reported as such: the record gets as far as the comparison of both
    // limits and fails there.
    a.top = "";
    a.bottom = "";
    QTest::newRow("limits missing") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                    << QStringLiteral("are the same!");

    a = Asp();
    a.geometry = "<GEOMETRY></GEOMETRY>";
    QTest::newRow("polygon missing") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0 << none;

    a = Asp();
    a.geometry = "<GEOMETRY><POLYGON>  </POLYGON></GEOMETRY>";
    QTest::newRow("polygon empty") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                   << QStringLiteral("Polygon list is empty");

    a = Asp();
    // Parted at blanks, this text has three pieces: 9.0, then 48.5,9.25 and last 48.5. Longitude
    // and latitude can't be paired from an odd number, so the blank after the comma is required.
    a.geometry = "<GEOMETRY><POLYGON>9.0 48.5,9.25 48.5</POLYGON></GEOMETRY>";
    QTest::newRow("no blank after comma") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                          << QStringLiteral("Polygon list is odd");

    a = Asp();
    // Two pairs are the least that is accepted; outline_data() has the row that just passes.
    a.geometry = "<GEOMETRY><POLYGON>9.0 48.5</POLYGON></GEOMETRY>";
    QTest::newRow("single pair") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                 << QStringLiteral("contains to less coordinates");

    a = Asp();
    // The range ends at 180 degrees inclusive, so 181 is rejected and not wrapped around to -179.
    a.geometry = "<GEOMETRY><POLYGON>181 48.5, 9.25 48.5, 9.25 48.75</POLYGON></GEOMETRY>";
    QTest::newRow("longitude 181") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                   << QStringLiteral("Wrong longitude value \"181\"");

    a = Asp();
    a.geometry = "<GEOMETRY><POLYGON>9.0 x, 9.25 48.5, 9.25 48.75</POLYGON></GEOMETRY>";
    QTest::newRow("latitude no number") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                        << QStringLiteral("Wrong latitude value \"x\"");

    a = Asp();
    // The text nan converts without an error, and NaN compares false with both ends of a range. A
    // check that only looks for values below or above the limits would let it through.
    a.geometry = "<GEOMETRY><POLYGON>9.0 nan, 9.25 48.5, 9.25 48.75</POLYGON></GEOMETRY>";
    QTest::newRow("latitude nan") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                  << QStringLiteral("Wrong latitude value \"nan\"");

    a = Asp();
    // The number is finite but has to be refused before it is scaled: multiplied by 600000 it is
    // far outside int, and such a conversion is undefined in C++.
    a.geometry = "<GEOMETRY><POLYGON>9.0 1e30, 9.25 48.5, 9.25 48.75</POLYGON></GEOMETRY>";
    QTest::newRow("latitude far out") << asp(a) << false << 0 << 0 << 0.0 << 0 << 0.0
                                      << QStringLiteral("Wrong latitude value \"1e30\"");
  }

  void record()
  {
    QFETCH(QByteArray, record);
    QFETCH(bool, accepted);
    QFETCH(QString, warning);

    // ignoreMessage() is a check as well: the test fails if the message does not arrive. The text
    // is escaped so that it is matched literally, at any place in the line.
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    SortableAirspaceList list;
    QString errorInfo;
    // The read succeeds for rejected records too, as a bad record is no failure of the file. Only
    // the size of the list tells the two cases apart.
    QVERIFY(read(airspaceFile(record), list, errorInfo));
    QCOMPARE(list.size(), accepted ? 1 : 0);
    if (!accepted)
      return;

    QFETCH(int, typeID);
    QFETCH(int, upperType);
    QFETCH(double, upperMeters);
    QFETCH(int, lowerType);
    QFETCH(double, lowerMeters);
    const Airspace &as = list.at(0);
    QCOMPARE(as.getTypeID(), typeID);
    QCOMPARE(as.upperLimitType, upperType);
    QCOMPARE(as.lowerLimitType, lowerType);
    // The stored limits pass through float feet.
    QVERIFY2(qAbs(as.upperLimit.getMeters() - upperMeters) < 0.001,
             qPrintable(QString::number(as.upperLimit.getMeters())));
    QVERIFY2(qAbs(as.lowerLimit.getMeters() - lowerMeters) < 0.001,
             qPrintable(QString::number(as.lowerLimit.getMeters())));
    QVERIFY(as.upperLimit.isValid());
    QVERIFY(as.lowerLimit.isValid());
  }

  void fields()
  {
    Asp a;
    // Blanks and line breaks around the texts must be trimmed: the id comes out as 4711 and the
    // name without its padding. The country deu comes out as DE.
    a.id = "<ID> 4711 </ID>";
    a.country = "<COUNTRY>deu</COUNTRY>";
    a.name = "<NAME>\n  TMZ Hahnweide  \n</NAME>";
    a.geometry = "<GEOMETRY><POLYGON>\n 9.0 48.5,\n 9.25 48.5,\n 9.25 48.75,\n 9.0 48.5\n"
                 "</POLYGON></GEOMETRY>";
    SortableAirspaceList list;
    QString errorInfo;
    QVERIFY(read(OpenAipFixture::asRealFile(airspaceFile(asp(a))), list, errorInfo));
    QCOMPARE(list.size(), 1);
    const Airspace &as = list.at(0);
    QCOMPARE(as.airspaceId, 4711);
    QCOMPARE(as.getCountry(), QStringLiteral("DE"));
    QCOMPARE(as.getName(), QStringLiteral("TMZ Hahnweide"));
    // The closing point is dropped.
    const QPolygon expected{projected(48.5, 9.0), projected(48.5, 9.25), projected(48.75, 9.25)};
    QCOMPARE(as.outline, expected);
    QCOMPARE(as.outlineBounds, expected.boundingRect());
    QVERIFY(!as.outlinePath.isEmpty());
  }

  void outline_data()
  {
    QTest::addColumn<QByteArray>("polygon");
    QTest::addColumn<int>("points");

    // Five pairs give four points, because the last equals the first and is dropped.
    QTest::newRow("closed square") << QByteArray("9 48.5, 9.25 48.5, 9.25 48.75, 9 48.75, 9 48.5")
                                   << 4;
    QTest::newRow("open triangle") << QByteArray("9 48.5, 9.25 48.5, 9.25 48.75") << 3;
    // Dropping the closing point here would leave a single point, so with two pairs both stay
    // although they are equal.
    QTest::newRow("two equal pairs kept") << QByteArray("9 48.5, 9 48.5") << 2;
    // Exactly 180 and 90 degrees, with either sign, are still valid; the limits belong to the
    // range.
    QTest::newRow("range ends allowed") << QByteArray("-180 -90, 180 90, 0 0") << 3;
  }

  void outline()
  {
    QFETCH(QByteArray, polygon);
    QFETCH(int, points);
    Asp a;
    a.geometry = "<GEOMETRY><POLYGON>" + polygon + "</POLYGON></GEOMETRY>";
    SortableAirspaceList list;
    QString errorInfo;
    QVERIFY(read(airspaceFile(asp(a)), list, errorInfo));
    QCOMPARE(list.size(), 1);
    QCOMPARE(int(list.at(0).outline.size()), points);
  }

  void idNotANumberKeepsNoId()
  {
    Asp a;
    a.id = "<ID>x12</ID>";
    SortableAirspaceList list;
    QString errorInfo;
    QVERIFY(read(airspaceFile(asp(a)), list, errorInfo));
    QCOMPARE(list.size(), 1);
    // An unreadable id does not cost the record. It keeps -1, the same value as a record with no
    // ID element at all.
    QCOMPARE(list.at(0).airspaceId, -1);
  }

  void duplicateIds()
  {
    Asp first;
    first.name = "<NAME>FIRST</NAME>";
    Asp second;
    second.name = "<NAME>SECOND</NAME>";
    // Both records have the default id 150, and the first one wins. The message has debug level,
    // so it arrives only because initTestCase() switched the category on.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Known Airspace \"SECOND\" ignored!"));
    SortableAirspaceList list;
    QString errorInfo;
    QVERIFY(read(airspaceFile(asp(first) + asp(second)), list, errorInfo));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).getName(), QStringLiteral("FIRST"));

    // A later file of the same load.
    Asp third;
    third.name = "<NAME>THIRD</NAME>";
    // The id is still known from the read before, although the reader and the file are new. THIRD
    // is skipped and the list keeps its one entry.
    QVERIFY(read(airspaceFile(asp(third)), list, errorInfo, QStringLiteral("at_asp.aip")));
    QCOMPARE(list.size(), 1);

    // A new load reads the id again.
    ASH::knownAirspaceIds.clear();
    // FIRST with id 150 is still in the list, and THIRD is added all the same: the set of known
    // ids decides, not the content of the list.
    QVERIFY(read(airspaceFile(asp(third)), list, errorInfo, QStringLiteral("at_asp.aip")));
    QCOMPARE(list.size(), 2);
  }

  // Records without an ID have no id to compare: all of them are kept.
  void airspacesWithoutIdAreNoDuplicates()
  {
    QByteArray records;
    for (const char *name : {"ONE", "TWO", "THREE"}) {
      Asp a;
      // Drops the ID element entirely, so that the airspace keeps its id of -1.
      a.id = "";
      a.name = QByteArray("<NAME>") + name + "</NAME>";
      records += asp(a);
    }
    SortableAirspaceList list;
    QString errorInfo;
    QVERIFY(read(airspaceFile(records), list, errorInfo));
    QCOMPARE(list.size(), 3);
    for (const Airspace &as : list)
      QCOMPARE(as.airspaceId, -1);
    // Were -1 stored as a known id, the first record without an ID would shut out those after it.
    QVERIFY(!ASH::knownAirspaceIds.contains(-1));

    // Nor across files of one load.
    QVERIFY(read(airspaceFile(records), list, errorInfo, QStringLiteral("at_asp.aip")));
    QCOMPARE(list.size(), 6);
  }

  // An empty limit or geometry must not take the rest of the record, and
  // with it the next record, along.
  void emptyElementsKeepTheNextRecord_data()
  {
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<QByteArray>("geometry");
    Asp a;
    // Covers both ways to write an element without content, as a tag pair and as a self-closed
    // tag. Either way the broken record must be rejected and reading must go on behind it.
    QTest::newRow("empty limit") << QByteArray(R"(<ALTLIMIT_TOP REFERENCE="MSL"></ALTLIMIT_TOP>)")
                                 << a.geometry;
    QTest::newRow("self-closed limit") << QByteArray(R"(<ALTLIMIT_TOP REFERENCE="MSL"/>)")
                                       << a.geometry;
    QTest::newRow("empty geometry") << a.top << QByteArray("<GEOMETRY/>");
  }

  void emptyElementsKeepTheNextRecord()
  {
    QFETCH(QByteArray, top);
    QFETCH(QByteArray, geometry);
    Asp broken;
    // Different ids, so that the good record can't go missing as a duplicate of the broken one.
    broken.id = "<ID>1</ID>";
    broken.name = "<NAME>BROKEN</NAME>";
    broken.top = top;
    broken.geometry = geometry;
    Asp good;
    good.id = "<ID>2</ID>";
    good.name = "<NAME>GOOD</NAME>";
    // Limit and polygon differ from those of the broken record. Values left over from it would
    // show up below as a wrong limit type or a wrong first point.
    good.top = R"(<ALTLIMIT_TOP REFERENCE="STD"><ALT UNIT="FL">65</ALT></ALTLIMIT_TOP>)";
    good.geometry = "<GEOMETRY><POLYGON>8 47, 8.5 47, 8.5 47.5</POLYGON></GEOMETRY>";

    SortableAirspaceList list;
    QString errorInfo;
    QVERIFY(read(airspaceFile(asp(broken) + asp(good)), list, errorInfo));
    QCOMPARE(list.size(), 1);
    const Airspace &as = list.at(0);
    QCOMPARE(as.getName(), QStringLiteral("GOOD"));
    QCOMPARE(as.airspaceId, 2);
    QCOMPARE(as.upperLimitType, int(AirspaceLimitType::FL));
    // The polygon text starts with 8 47, which is longitude 8 and latitude 47, so the arguments
    // are swapped here.
    QCOMPARE(as.outline.first(), projected(47, 8));
  }

  // The column appended is checked for failed reads too. The text in errorInfo has to be contained
  // in the error, and an empty one demands that no error is set.
  void fileFailures_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("errorInfo");
    QTest::addColumn<int>("appended");

    const QByteArray good = asp(Asp());
    QTest::newRow("suffix in upper case") << "de_asp.AIP" << airspaceFile(good) << true << ""
                                          << 1;
    // The content is good; the name alone decides, and the check ignores case, as the row above
    // shows.
    QTest::newRow("wrong suffix") << "de_asp.xml" << airspaceFile(good) << false
                                  << "de_asp.xml has not suffix .aip!" << 0;
    QTest::newRow("empty file") << "de_asp.aip" << QByteArray() << false << "de_asp.aip is empty"
                                << 0;
    // A wrong root element, a missing DATAFORMAT and a wrong container all end in the same error
    // text, although a valid record follows in the file.
    QTest::newRow("root not OPENAIP")
      << "de_asp.aip" << QByteArray("<OPENAIR VERSION=\"1\" DATAFORMAT=\"1.1\"><AIRSPACES>" + good +
                                    "</AIRSPACES></OPENAIR>")
      << false << "Wrong XML data format" << 0;
    QTest::newRow("DATAFORMAT missing")
      << "de_asp.aip" << QByteArray("<OPENAIP VERSION=\"1\"><AIRSPACES>" + good +
                                    "</AIRSPACES></OPENAIP>")
      << false << "Wrong XML data format" << 0;
    QTest::newRow("wrong container") << "de_asp.aip" << OpenAipFixture::file("WAYPOINTS", good)
                                     << false << "Wrong XML data format" << 0;
    // readAirspaces() goes on with a data format it does not support, while getRootElement()
    // refuses the same 2.0, see rootElement_data().
    QTest::newRow("unsupported data format read anyway")
      << "de_asp.aip" << airspaceFile(good, "2.0") << true << "" << 1;
    // The file holds the same record twice, so the shared id leaves one airspace.
    QTest::newRow("real file") << "de_asp.aip"
                               << OpenAipFixture::asRealFile(airspaceFile(good + good)) << true
                               << "" << 1;
    // The last 40 bytes are missing, so the XML ends too early. The airspace read up to that point
    // stays in the list although the result is false: a caller can't take a failed read for an
    // unchanged list.
    QTest::newRow("cut off") << "de_asp.aip" << airspaceFile(good).left(int(airspaceFile(good).size()) - 40)
                             << false << "XML-Error: " << 1;
    QTest::newRow("no XML") << "de_asp.aip" << QByteArray("AC D\nAN FOO\n") << false
                            << "XML-Error: " << 0;
    // AIRSPACES is closed and empty, yet the ASP record in the following GROUP is read. The
    // container has to be present, but records are not bound to it.
    QTest::newRow("record beside the container")
      << "de_asp.aip"
      << QByteArray(OpenAipFixture::header() + "<AIRSPACES/><GROUP>" + good + "</GROUP></OPENAIP>")
      << true << "" << 1;
  }

  void fileFailures()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QString, errorInfo);
    QFETCH(int, appended);

    SortableAirspaceList list;
    QString error;
    QCOMPARE(read(content, list, error, name), result);
    if (errorInfo.isEmpty())
      QVERIFY(error.isEmpty());
    else
      QVERIFY2(error.contains(errorInfo), qPrintable(error));
    QCOMPARE(list.size(), appended);
  }

  void missingFileIsEmpty()
  {
    SortableAirspaceList list;
    QString error;
    OpenAip reader;
    // Nothing writes this file, which is why the test calls the reader itself: read() would create
    // it. A missing file gets the same text as an empty one, with the full path in front.
    const QString path = folder + QStringLiteral("/none_asp.aip");
    QVERIFY(!reader.readAirspaces(path, list, error));
    QCOMPARE(error, path + QStringLiteral(" is empty"));
  }

  void xmlErrorText()
  {
    SortableAirspaceList list;
    QString error;
    // The closing OPENAIP tag meets the still open AIRSPACES element on the third line, hence
    // line=3 in the pattern. Column and offset are left open, since they depend on how far the
    // parser has got.
    QVERIFY(!read("<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n<AIRSPACES>\n</OPENAIP>", list,
                  error));
    QVERIFY2(QRegularExpression("^XML-Error: .+ at line=3 column=\\d+ offset=\\d+$")
               .match(error)
               .hasMatch(),
             qPrintable(error));
  }

  // The categories as the built-in table reads them, with the type named
  // in the pop-up.
  void categories_data()
  {
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<int>("typeID");
    // typeName needs to be only a part of the displayed name, as categories() checks it with
    // contains().
    QTest::addColumn<QString>("typeName");
    QTest::newRow("F") << QByteArray("F") << int(MapElementType::AirF) << "AS-F";
    QTest::newRow("G: class G, an airfield zone") << QByteArray("G") << int(MapElementType::AirG) << "AS-G";
    QTest::newRow("GLIDING: glider sector") << QByteArray("GLIDING") << int(MapElementType::GliderSector)
                                            << "Glider Sector";
    QTest::newRow("RMZ") << QByteArray("RMZ") << int(MapElementType::Rmz) << "RMZ";
    QTest::newRow("TMZ") << QByteArray("TMZ") << int(MapElementType::Tmz) << "TMZ";
    QTest::newRow("OTH: unknown") << QByteArray("OTH") << int(MapElementType::AirUkn) << "unknown AS";
  }

  void categories()
  {
    QFETCH(QByteArray, category);
    QFETCH(int, typeID);
    QFETCH(QString, typeName);
    Asp a;
    a.attributes = " CATEGORY=\"" + category + "\"";
    // The name says ATZ in all rows, while the expected type follows from the category alone. In
    // the row for G it must not turn the type into something else.
    a.name = "<NAME>SHOREHAM ATZ</NAME>";
    SortableAirspaceList list;
    QString error;
    QVERIFY(read(airspaceFile(asp(a)), list, error));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).getTypeID(), typeID);
    QVERIFY2(Airspace::getTypeName(typeID).contains(typeName), qPrintable(Airspace::getTypeName(typeID)));
  }

  // The mapping file beside the airspace file adds categories.
  void mappingFile()
  {
    // A folder of its own keeps the mapping file away from the airspace files of the other tests.
    QTemporaryDir dir;
    // The lambda is called on the spot and only serves to build the content within the argument
    // list.
    const QString path = OpenAipFixture::write(dir.path(), QStringLiteral("ch_asp.aip"), [] {
      Asp a;
      a.attributes = R"( CATEGORY="RMZ")";
      return airspaceFile(asp(a));
    }());
    // The name is that of the airspace file with _mappings.conf in place of .aip, and the file
    // must be there before the read. RMZ has a built-in type as well, see categories_data(); here
    // it is assigned to Tmz.
    OpenAipFixture::write(dir.path(), QStringLiteral("ch_asp_mappings.conf"), "RMZ = Tmz\n");
    SortableAirspaceList list;
    QString error;
    OpenAip reader;
    QVERIFY(reader.readAirspaces(path, list, error));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).getTypeID(), 33);
  }

  void readerServesManyFiles()
  {
    OpenAip reader;
    SortableAirspaceList list;
    QString error;
    const QString one = OpenAipFixture::write(folder, "one_asp.aip", airspaceFile(asp(Asp()), "1.0"));
    Asp other;
    // Needs another id than the default 150 of the first file, or the second airspace would be
    // skipped as known.
    other.id = "<ID>151</ID>";
    const QString two = OpenAipFixture::write(folder, "two_asp.aip", airspaceFile(asp(other)));
    QVERIFY(reader.readAirspaces(one, list, error));
    // Data format and version describe the file read last, so the 1.0 has to be checked before the
    // second read replaces it.
    QCOMPARE(reader.getDataFormat(), QStringLiteral("1.0"));
    QVERIFY(reader.readAirspaces(two, list, error));
    QCOMPARE(reader.getDataFormat(), QStringLiteral("1.1"));
    // This is the version of the file. The VERSION element within the ASP records holds abc and
    // must not end up here.
    QCOMPARE(reader.getVersion(), QStringLiteral("367810a"));
    QCOMPARE(list.size(), 2);
  }

  // Format and container are compared after failures as well, so the rows also fix what the output
  // arguments hold when the result is false.
  void rootElement_data()
  {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("warning");

    QTest::newRow("1.0 airfields") << OpenAipFixture::file("WAYPOINTS", "", "1.0") << true << "1.0"
                                   << "WAYPOINTS" << "";
    QTest::newRow("1.1 hotspots") << OpenAipFixture::asRealFile(OpenAipFixture::file("HOTSPOTS", ""))
                                  << true << "1.1" << "HOTSPOTS" << "";
    // The format is handed out even though it is refused, but the container stays empty.
    QTest::newRow("2.0") << OpenAipFixture::file("NAVAIDS", "", "2.0") << false << "2.0" << ""
                         << "OPENAIP data format 2.0 is unsupported!";
    // VERSION is the attribute that is missing, and the DATAFORMAT found is still returned.
    QTest::newRow("attribute missing") << QByteArray("<OPENAIP DATAFORMAT=\"1.1\"><NAVAIDS/></OPENAIP>")
                                       << false << "1.1" << ""
                                       << "Missing VERSION or DATAFORMAT attribute";
    QTest::newRow("no openAIP file") << QByteArray("<gpx><wpt/></gpx>") << false << "" << ""
                                     << "No OPENAIP XML file";
    QTest::newRow("no container") << QByteArray("<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\"/>")
                                  << false << "1.1" << "" << "";
    // The root tag is complete, so its format is known before the parser meets the early end of
    // the file.
    QTest::newRow("broken") << QByteArray("<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">") << false
                            << "1.1" << "" << "XML-Error";
  }

  void rootElement()
  {
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QString, format);
    QFETCH(QString, container);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    const QString path = OpenAipFixture::write(folder, QStringLiteral("root.aip"), content);
    OpenAip reader;
    // Both strings start empty, so an expected empty text means that the reader has put nothing
    // into them.
    QString dataFormat;
    QString rootElement;
    QCOMPARE(reader.getRootElement(path, dataFormat, rootElement), result);
    QCOMPARE(dataFormat, format);
    QCOMPARE(rootElement, container);
  }

  void rootElementOfMissingFile()
  {
    // Here a missing file shows up as a warning about opening it, unlike readAirspaces(), which
    // reports it as empty through its error text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open file:"));
    OpenAip reader;
    QString dataFormat;
    QString rootElement;
    QVERIFY(!reader.getRootElement(folder + QStringLiteral("/none.aip"), dataFormat, rootElement));
  }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
TEVRA_TEST_GUILESS_MAIN(TestOpenAipAirspaces)
#include "tst_openaipairspaces.moc"
