/*
 * Checks the rich text that map elements produce for the info pop-up, mostly by comparing the
 * complete HTML string, so that a changed tag, space or rounding shows up as a failure. Elements
 * are built in memory with fixed values, and the longer expected strings are assembled from
 * literals and shared table pieces. The altitude and distance units are static and steer the
 * output, so init() sets them again before each test. Where it matters what a reader sees instead
 * of how the markup is written, the HTML goes through render(), which parses it with
 * QTextDocument.
 */
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/runway.h"
#include "elements/singlepoint.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "testenv.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

// Latitude and longitude at 600000 units to a degree: 28500000 / 600000 = 47.5 N and 5100000 /
// 600000 = 8.5 E. No expected text contains a position, so the elements that need one can share
// it.
const WGSPoint somewhere(28500000, 5100000);
const QPoint projected(1000, 2000);

// These pieces must match the production markup character for character, because they are joined
// into strings compared with QCOMPARE.
const QString tableStart = "<table cellpadding=5 width=100%>";
const QString end = "</table></html>";

// The image sources and the plain text of a rich text as the pop-up shows it.
struct Rendered
{
  // In document order; an escaped img tag is plain text and adds nothing here.
  QStringList images;
  QString text;
};

// Parses the HTML as a text widget would. QTextDocument keeps an image as a placeholder character
// with an image format, so the sources are found by walking the fragments of each block, table
// cells included. An img tag that slipped through unescaped would therefore appear in images and
// be gone from text.
Rendered render(const QString &html)
{
  QTextDocument document;
  document.setHtml(html);
  Rendered result;
  result.text = document.toPlainText();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat())
        result.images << format.toImageFormat().name();
    }
  }
  return result;
}

// Sample with two runways whose headings need a leading zero (9 and 4), one whole and one
// fractional length, and a lower-case country code. The order of the runways matters: the HTML
// test expects them in list order and the bounds test reads index 1.
Airfield musterhausen()
{
  Airfield airfield("Musterhausen", "EDXX", "MUSTER", int(MapElementType::Airfield), somewhere,
                    projected, 350.0f, 122.5f, "de", "Winch only", false, false, true, 0.0f);
  airfield.runways.append(Runway(800.0f, {9, 27}, RunwaySurface::Grass, true, true, 30.0f));
  airfield.runways.append(Runway(1234.5f, {4, 22}, RunwaySurface::Asphalt, true, true, 25.0f));
  return airfield;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init() and the _data slots. A slot ending in
// _data fills a table, and the test of the same name runs once for each row, reading it with
// QFETCH.
class TestElementInfo : public QObject
{
  Q_OBJECT

private slots:
  // Runs before each test function and each data row. Without it the unit set by a thermal() row
  // would carry over and swap the order of the heights in later tests.
  void init()
  {
    Altitude::altitudeUnit = Altitude::Meters;
    Distance::setUnit(Distance::Kilometers);
  }

  void city()
  {
    // A city gets neither icon nor table, just the label and its name.
    LineElement city("Bern", int(MapElementType::City), QPolygon({QPoint(0, 0), QPoint(9, 9)}));
    QCOMPARE(city.getInfoString(), QString("<html><b>City:</b> Bern</html>"));
  }

  void spotHeight()
  {
    // 1408 m / 0.3048 = 4619.4, shown as 4619 ft. The country is given as "ch" and expected as
    // "CH". The ignoreMessage() call has to come before getInfoString(), and it also makes the
    // test fail if the warning does not arrive.
    SinglePoint spot("Napf", "", int(MapElementType::Spot), somewhere, projected, 1408.0f, "",
                     "ch", 1234, 0);
    // Spot heights have no icon of their own: the configuration's "empty".
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("MapConfig::getPixmapName: No pixmap mapping found"));
    QCOMPARE(spot.getInfoString(),
             "<html><center><b><IMG SRC=:/mapicons/empty.xpm> Napf (CH) (unknown object)"
             "</b></center>" + tableStart +
               "<tr><td>Elevation:</td><td><b>1408 m / 4619 ft</b></td></tr>" + end);
  }

  // The heights come metres first only when metres are the user's unit; the
  // unit is restored afterwards.
  void thermal_data()
  {
    // The rows hold the unit as int, the type in which thermal() assigns it to the static member.
    // Flight level shares the feet-first order, so metres are the special case.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("heights");
    QTest::newRow("metres") << int(Altitude::Meters) << "512 m / 1680 ft";
    QTest::newRow("feet") << int(Altitude::Feet) << "1680 ft / 512 m";
    QTest::newRow("flight level") << int(Altitude::FlightLevel) << "1680 ft / 512 m";
  }

  // 512 m / 0.3048 = 1679.8, which rounds to 1680 ft. The short name and the comment are set to
  // texts that the expected string lacks, so printing either would break the comparison.
  void thermal()
  {
    QFETCH(int, unit);
    QFETCH(QString, heights);
    Altitude::altitudeUnit = unit;
    SinglePoint hotspot("Hill Top", "HILLTOP", int(MapElementType::Thermal), somewhere, projected,
                        512.0f, "not shown", "DE", 0, 0);
    QCOMPARE(hotspot.getInfoString(),
             "<html><center><b><IMG SRC=:/mapicons/thermal.xpm> Hill Top (DE) Thermal"
             "</b></center>" + tableStart + "<tr><td>Elevation:</td><td><b>" + heights +
               "</b></td></tr>" + end);
    // Building the text must leave the user's static unit as it was, even if the unit is switched
    // on the way.
    QCOMPARE(Altitude::altitudeUnit, unit);
  }

  // With the country left at its default the title has no bracket at all, not an empty "()".
  void pointWithoutCountry()
  {
    SinglePoint village("Dorf", "", int(MapElementType::Village), somewhere, projected, 0.0f);
    QVERIFY(village.getInfoString().startsWith(
      "<html><center><b><IMG SRC=:/mapicons/village.xpm> Dorf Village</b></center>"));
  }

  // Pins the full layout: one row per runway, then frequency and elevation, then the comment
  // spanning three columns. Heading 9 becomes "09/27", 1234.5 m keeps its decimal while 800 m
  // shows none, 122.5 is padded to "122.500", and 350 m / 0.3048 = 1148.3 gives 1148 ft.
  void airfieldWithIcaoAndRunways()
  {
    Airfield airfield = musterhausen();
    QCOMPARE(airfield.getInfoString(),
             "<html><center><b><IMG SRC=:/mapicons/airfield_c.xpm> Musterhausen (EDXX, DE) "
             "Airfield</b></center>" + tableStart +
               "<tr><td>Runway: </td><td><b>09/27</b> (Grass)</td><td>Length:</td>"
               "<td><b>800 m</b></td></tr>"
               "<tr><td>Runway: </td><td><b>04/22</b> (Asphalt)</td><td>Length:</td>"
               "<td><b>1234.5 m</b></td></tr>"
               "<tr><td>Frequency:</td><td><b>122.500 MHz</b></td>"
               "<td>Elevation:</td><td><b>350 m / 1148 ft</b></td></tr>"
               "<tr><td>Comment:</td><td colspan=\"3\">Winch only</td></tr>" + end);
  }

  // Empty or zero data: no runways and an empty comment leave their rows out, while a frequency of
  // 0 keeps its row and reads "unknown". 370 m / 0.3048 = 1213.9 gives 1214 ft.
  void airfieldWithoutIcaoAndRunways()
  {
    Airfield site("Hahnweide", "", "", int(MapElementType::Gliderfield), somewhere, projected,
                  370.0f, 0.0f, "", "", true, false, true, 0.0f);
    QCOMPARE(site.getInfoString(),
             "<html><center><b><IMG SRC=:/mapicons/glider_winch.xpm> Hahnweide Gliderfield"
             "</b></center>" + tableStart +
               "<tr><td>Frequency:</td><td><b>unknown</b></td>"
               "<td>Elevation:</td><td><b>370 m / 1214 ft</b></td></tr>" + end);
  }

  // The four combinations of identifier and country: the comma appears only when both are present,
  // and the bracket only when at least one is.
  void airfieldBracket_data()
  {
    QTest::addColumn<QString>("icao");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("title");
    QTest::newRow("code and country") << "EDXX" << "DE" << "Field (EDXX, DE) Airport";
    QTest::newRow("code only") << "EDXX" << "" << "Field (EDXX) Airport";
    QTest::newRow("country only") << "" << "DE" << "Field (DE) Airport";
    QTest::newRow("neither") << "" << "" << "Field Airport";
  }

  void airfieldBracket()
  {
    QFETCH(QString, icao);
    QFETCH(QString, country);
    QFETCH(QString, title);
    Airfield airfield("Field", icao, "", int(MapElementType::Airport), somewhere, projected, 0.0f,
                      0.0f, country, "", false, false, true, 0.0f);
    // The match runs from the icon's file name to the closing tags, so stray text on either side
    // of the title is caught too.
    QVERIFY(airfield.getInfoString().contains("airport.xpm> " + title + "</b></center>"));
  }

  // Valid indexes for two runways are 0 and 1; 2, -1 and index 0 of an airfield without runways
  // give a null pointer.
  void getRunwayIsBoundsChecked()
  {
    Airfield airfield = musterhausen();
    QVERIFY(airfield.getRunway(0));
    QCOMPARE(int(airfield.getRunway(1)->heading.first), 4);
    // The pointer leads into the airfield's own list, not to a copy: a length written through it
    // is read back from runways.
    airfield.getRunway(1)->length = 1500.0f;
    QCOMPARE(airfield.runways.at(1).length, 1500.0f);
    QCOMPARE(airfield.getRunway(2), nullptr);
    QCOMPARE(airfield.getRunway(-1), nullptr);
    QCOMPARE(Airfield().getRunway(0), nullptr);
  }

  // Every value is known here. The range of 185200 m is shown as whole kilometres, 185 Km, and 600
  // m / 0.3048 = 1968.5 gives 1969 ft.
  void navaid()
  {
    RadioPoint vor;
    vor.setName("Trasadingen");
    vor.setTypeID(int(MapElementType::VorDme));
    vor.setCountry("ch");
    vor.setElevation(600.0f);
    vor.icao = "TRA";
    vor.frequency = 114.3f;
    vor.channel = "90X";
    vor.range = 185200.0f;
    vor.declination = 2.0f;
    vor.alignedToTrueNorth = false;
    QCOMPARE(vor.getInfoString(),
             "<html><center><b><IMG SRC=:/mapicons/vordme.xpm> Trasadingen (TRA, CH) VOR/DME"
             "</b></center>" + tableStart +
               "<tr><td>Frequency:</td><td><b>114.300 MHz</b></td>"
               "<td>Channel:</td><td><b>90X</b></td></tr>"
               "<tr><td>Declination:</td><td><b>2\u00b0</b></td>"
               "<td>True N aligned:</td><td><b>No</b></td></tr>"
               "<tr><td>Range:</td><td><b>185 Km</b></td>"
               "<td>Elevation:</td><td><b>600 m / 1969 ft</b></td></tr>" + end);
  }

  // Channel, range and declination keep their defaults and come out as "-", whereas the elevation,
  // also not set, is printed as 0 m.
  void navaidWithUnknownValues()
  {
    RadioPoint ndb;
    ndb.setName("Beacon");
    ndb.setTypeID(int(MapElementType::Ndb));
    ndb.setCountry("");
    // 375 kHz expressed in MHz, the unit of the field: 0.375.
    ndb.frequency = 375.0f / 1000.0f;
    ndb.alignedToTrueNorth = true;
    QCOMPARE(ndb.getInfoString(),
             "<html><center><b><IMG SRC=:/mapicons/ndb.xpm> Beacon NDB</b></center>" +
               tableStart +
               "<tr><td>Frequency:</td><td><b>0.375 MHz</b></td>"
               "<td>Channel:</td><td><b>-</b></td></tr>"
               "<tr><td>Declination:</td><td><b>-</b></td>"
               "<td>True N aligned:</td><td><b>Yes</b></td></tr>"
               "<tr><td>Range:</td><td><b>-</b></td>"
               "<td>Elevation:</td><td><b>0 m / 0 ft</b></td></tr>" + end);
  }

  // TACAN shares the vortac icon, and the identifier stands in the bracket without a comma when
  // the country is empty.
  void navaidIdentifierWithoutCountry()
  {
    RadioPoint tacan;
    tacan.setName("Base");
    tacan.setTypeID(int(MapElementType::Tacan));
    tacan.setCountry("");
    tacan.icao = "BSE";
    QVERIFY(tacan.getInfoString().contains("vortac.xpm> Base (BSE) TACAN</b>"));
  }

  // A declination of -32768 means unknown and drops out of the text, while 0 is a real value and
  // is printed. An empty channel and a range of 0 are dropped as well; the alignment is present in
  // all rows.
  void radioDescription_data()
  {
    QTest::addColumn<QString>("channel");
    QTest::addColumn<float>("range");
    QTest::addColumn<float>("declination");
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<QString>("description");
    QTest::newRow("everything") << "86X" << 185200.0f << 2.0f << false
                                << "Channel 86X, Range 185 Km, Declination 2\u00b0, "
                                   "Not True N aligned";
    QTest::newRow("nothing known") << "" << 0.0f << -32768.0f << false << "Not True N aligned";
    QTest::newRow("declination 0") << "" << 0.0f << 0.0f << true
                                   << "Declination 0\u00b0, True N aligned";
    QTest::newRow("range only") << "" << 20000.0f << -32768.0f << true
                                << "Range 20 Km, True N aligned";
  }

  // The known parts are joined with ", ", so the rows with missing parts also prove that no
  // separator is left over at the start.
  void radioDescription()
  {
    QFETCH(QString, channel);
    QFETCH(float, range);
    QFETCH(float, declination);
    QFETCH(bool, aligned);
    QFETCH(QString, description);
    RadioPoint point;
    point.channel = channel;
    point.range = range;
    point.declination = declination;
    point.alignedToTrueNorth = aligned;
    QCOMPARE(point.getRadioDescription(), description);
  }

  // The constructor takes the upper limit before the lower one, but the text shows the lower
  // first. 3500 ft are 1066.8 m, shown as 1067, and FL 95 is 9500 ft or 2895.6 m, shown as 2896.
  void airspace()
  {
    const Airspace tma("Zurich TMA 1", int(MapElementType::AirC),
                       QPolygon({QPoint(0, 0), QPoint(9, 0), QPoint(9, 9)}), 95.0f,
                       AirspaceLimitType::FL, 3500.0f, AirspaceLimitType::MSL, 1, "ch");
    const QString html = tma.getInfoText(true);
    QCOMPARE(html, QString("AS-C Zurich TMA 1<BR><FONT SIZE=-1>1067 m MSL / FL 95 (2896 m)"
                           "</FONT>"));
    QCOMPARE(render(html).text, QString("AS-C Zurich TMA 1\n1067 m MSL / FL 95 (2896 m)"));
  }

  // Names, codes, comments and channels come from downloaded files. In the
  // pop-up they must show as text: no markup of their own, no picture but the
  // element's icon.
  void fileTextsAreEscaped()
  {
    // Holds an image tag with quotes, balanced markup and a ready-made entity. The entity exposes
    // text that was not escaped: it would show as "&" instead of "&amp;".
    const QString evil = "<img src=\"/etc/hostname\"><b>X</b>&amp;";

    // The country is a broken tag as well; it is expected in upper case, "<I", and still as text.
    Airfield airfield(evil, evil, "", int(MapElementType::Airport), somewhere, projected, 0.0f,
                      0.0f, "<i", evil, false, false, true, 0.0f);
    Rendered shown = render(airfield.getInfoString());
    QCOMPARE(shown.images, QStringList({":/mapicons/airport.xpm"}));
    QVERIFY(shown.text.contains(evil + " (" + evil + ", <I) Airport"));
    // Either separator between the label cell and the comment cell is accepted, so the test does
    // not depend on how toPlainText() divides table cells.
    QVERIFY(shown.text.contains("Comment:\n" + evil) || shown.text.contains("Comment:\t" + evil));

    RadioPoint vor;
    vor.setName(evil);
    vor.setTypeID(int(MapElementType::Vor));
    vor.setCountry("");
    vor.icao = evil;
    vor.channel = evil;
    shown = render(vor.getInfoString());
    QCOMPARE(shown.images, QStringList({":/mapicons/vor.xpm"}));
    // Once each for name, identifier and channel; a lower count means that one of them was
    // interpreted as markup.
    QCOMPARE(shown.text.count(evil), 3);

    SinglePoint hotspot(evil, "", int(MapElementType::Thermal), somewhere, projected, 0.0f, "",
                        "<b", 0, 0);
    shown = render(hotspot.getInfoString());
    QCOMPARE(shown.images, QStringList({":/mapicons/thermal.xpm"}));
    QVERIFY(shown.text.contains(evil + " (<B) Thermal"));

    // The airspace text carries no icon, so here not a single image may turn up.
    const Airspace airspace(evil, int(MapElementType::AirD),
                            QPolygon({QPoint(0, 0), QPoint(9, 0), QPoint(9, 9)}), 3500.0f,
                            AirspaceLimitType::MSL, 0.0f, AirspaceLimitType::GND, 1, "ch");
    shown = render(airspace.getInfoText(true));
    QVERIFY(shown.images.isEmpty());
    QVERIFY(shown.text.startsWith("AS-D " + evil + "\n"));
  }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class; without it the meta
// object that lists the test slots would be undefined.
TEVRA_TEST_MAIN(TestElementInfo)
#include "tst_elementinfo.moc"
