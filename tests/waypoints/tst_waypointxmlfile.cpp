/*
 * Tests how waypoint catalogues are written to XML and read back, largely by running two
 * implementations on the same input and comparing what comes out. The helpers build seeded random
 * catalogues and elements and a reference document made with QDom; writer output is compared byte
 * for byte once attributes are sorted. Readings are compared as transcripts, which put waypoints,
 * report, questions and log lines into one list of texts. WaypointXmlFile::read is held against
 * the document-model reader and against readAnyLayout, and the scanner is then run alone to see
 * which inputs it takes itself. The smaller tests fix expected values, and rely on init giving
 * each row a new list of questions.
 */
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "domwaypointxmlreader.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/waypointcatalog.h"

#include "waypoints/waypointvaluecheck.h"
#include "waypoints/waypointxmlfile.h"
#include "waypoints/waypointxmlscanner.h"

#include <QBuffer>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

using namespace WaypointFixture;

namespace {

// The document as the document model wrote it before the writer built its
// text itself.
QString domXmlText(const QString &text)
{
  // Keeps what XML 1.0 can hold and silently drops the rest, so the result may be shorter than the
  // input. The writer under test has to drop exactly the same characters, or the comparison in
  // writerMatchesDocumentModel fails.
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    // A whole surrogate pair is copied in one go and the index moves past its second half. U+1F600
    // is D83D DE00: without the extra step DE00 would be looked at again as a lone half and
    // dropped. The bound on i + 1 lets a high half at the very end fall through to the next check.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      result.append(c);
      result.append(text.at(++i));
      continue;
    }
    // Only a half without its partner gets this far, since pairs were taken above: D800 followed
    // by "a" loses D800 and keeps "a".
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
      continue;
    // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0 allows,
    // so 0x01 and 0x1F vanish here.
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
      continue;
    result.append(c);
  }
  return result;
}

// Gives at most six significant digits: 123.45f, which is stored as roughly 123.449997, comes out
// as 123.45, and 1e9 as 1e+09. NaN and the infinities become 0, so no reader meets "nan" or "inf"
// in a written document.
QString domRealText(double value)
{
  return QString::number(std::isfinite(value) ? value : 0.0, 'g', 6);
}

// Builds the reference for WaypointXmlFile::document from the same four arguments. Date and time
// are handed in rather than taken from the clock, so that both sides carry equal stamps.
QByteArray domDocument(const QList<Waypoint *> &waypoints, const QString &creator, const QDate &date,
                       const QTime &time)
{
  const QString docType = QStringLiteral("TevraWaypoint");
  // Empty public and system identifiers give the bare <!DOCTYPE TevraWaypoint>. No XML declaration
  // is added to the document, and emptyCatalogue checks that the writer gives none either.
  QDomDocument document(QDomImplementation().createDocumentType(docType, QString(), QString()));
  QDomElement root = document.createElement(docType);
  root.setAttribute(QStringLiteral("Application"), QStringLiteral("Tevra"));
  root.setAttribute(QStringLiteral("Creator"), domXmlText(creator));
  root.setAttribute(QStringLiteral("Time"), time.toString(QStringLiteral("HH:mm:ss")));
  root.setAttribute(QStringLiteral("Date"), date.toString(Qt::ISODate));
  root.setAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
  root.setAttribute(QStringLiteral("Entries"), QString::number(waypoints.size()));
  // A QDomElement is a handle to a shared node, so the waypoints appended to root further down
  // still end up in the document.
  document.appendChild(root);
  for (const Waypoint *waypoint : waypoints) {
    QDomElement element = document.createElement(QStringLiteral("Waypoint"));
    // The name is shortened first and filtered afterwards. Characters the filter drops therefore
    // still count when the name is cut; the other order could let different characters into the
    // written name.
    element.setAttribute(QStringLiteral("Name"), domXmlText(WaypointCatalog::shortName(waypoint->name)));
    element.setAttribute(QStringLiteral("Description"), domXmlText(waypoint->description));
    element.setAttribute(QStringLiteral("ICAO"), domXmlText(waypoint->icao));
    element.setAttribute(QStringLiteral("Type"), QString::number(waypoint->type));
    // Positions are whole numbers, 600000 to the degree: the pole is 54000000 and longitude 180 is
    // 108000000. That keeps them exact, with no rounding to six digits as for the real values.
    element.setAttribute(QStringLiteral("Latitude"), QString::number(waypoint->position.lat()));
    element.setAttribute(QStringLiteral("Longitude"), QString::number(waypoint->position.lon()));
    element.setAttribute(QStringLiteral("Elevation"), domRealText(WaypointValueCheck::elevationOrZero(waypoint->elevation)));
    // Unlike the elevation, the frequency goes through no value check: the 1e9 that oddCatalogue
    // may set is written as 1e+09, and only values that are not finite turn to 0.
    element.setAttribute(QStringLiteral("Frequency"), domRealText(waypoint->frequency));
    element.setAttribute(QStringLiteral("Comment"), domXmlText(waypoint->comment));
    element.setAttribute(QStringLiteral("Importance"), QString::number(waypoint->importance));
    element.setAttribute(QStringLiteral("Country"), domXmlText(waypoint->country));
    // These four stay 0 for a waypoint without a runway, and the attributes are written all the
    // same. With several runways only the first one reaches the document.
    int landable = 0;
    int headings = 0;
    double length = 0.0;
    int surface = 0;
    if (!waypoint->runways.isEmpty()) {
      const Runway &runway = waypoint->runways.first();
      landable = runway.isOpen ? 1 : 0;
      // Packs both headings into one number, the first in the upper byte: 9 and 27 give 9 * 256 +
      // 27 = 2331. The masks keep one heading from spilling into the other; a second heading of
      // 299, which oddCatalogue can draw, goes in as 43.
      headings = (runway.heading.first & 0xFF) * 256 + (runway.heading.second & 0xFF);
      length = runway.length;
      surface = runway.surface;
    }
    element.setAttribute(QStringLiteral("Landable"), QString::number(landable));
    element.setAttribute(QStringLiteral("Runway"), QString::number(headings));
    element.setAttribute(QStringLiteral("Length"), domRealText(length));
    element.setAttribute(QStringLiteral("Surface"), QString::number(surface));
    root.appendChild(element);
  }
  // The 4 is the indent per level, so each Waypoint line begins with four blanks, as the writer's
  // text must.
  return document.toByteArray(4);
}

// The document model puts the attributes of an element in an order of its
// hash, which changes from run to run: each tag's attributes sorted.
QByteArray sortedAttributes(const QByteArray &document)
{
  // The leading blank belongs to the match, so the sorted pieces can be joined with nothing
  // between them and still be separated. A quote inside a value is written as a reference, so the
  // next raw quote does end the value.
  static const QRegularExpression attribute(QStringLiteral(R"re( ([A-Za-z]+)="([^"]*)")re"));
  QStringList lines = QString::fromUtf8(document).split(QLatin1Char('\n'));
  for (QString &line : lines) {
    QStringList found;
    QRegularExpressionMatchIterator it = attribute.globalMatch(line);
    qsizetype first = -1;
    qsizetype last = -1;
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      if (first < 0)
        first = m.capturedStart();
      last = m.capturedEnd();
      found << m.captured(0);
    }
    // Lines without attributes, such as the document type and the end tag of the root, stay as
    // they are.
    if (first < 0)
      continue;
    found.sort();
    // Replaces everything from the first match to the end of the last: <W B="2" A="1"/> becomes <W
    // A="1" B="2"/>. Any text between two attributes would be lost here, but there is none beyond
    // the blank each match holds.
    line = line.left(first) + found.join(QString()) + line.mid(last);
  }
  return lines.join(QLatin1Char('\n')).toUtf8();
}

// Texts with what a catalogue may hold: markup characters, "]]>", tabs and
// line ends, control characters, non-Latin letters, pairs and halves of
// surrogates, the non-characters.
QString oddText(QRandomGenerator &random)
{
  // These are raw texts, not XML: "&amp;" and "&#xa;" stand for those very characters, so a writer
  // that left the ampersand alone would have them come back as "&" and a line end.
  static const QString pieces[] = {
    QStringLiteral("Hahnweide"), QStringLiteral("<b>"), QStringLiteral("a&b"), QStringLiteral("\"q\""),
    QStringLiteral("it's"), QStringLiteral("]]>"), QStringLiteral("]>"), QStringLiteral(">"), QStringLiteral("\t"),
    QStringLiteral("\n"), QStringLiteral("\r\n"), QString(QChar(0x01)), QString(QChar(0x1F)),
    QStringLiteral("Zürich"), QStringLiteral("Łódź"), QStringLiteral("東京"), QString::fromUtf16(u"\U0001F600"),
    QString(QChar(0xD800)), QString(QChar(0xDC00)), QString(QChar(0xFFFE)), QString(QChar(0xFFFF)),
    QStringLiteral("  "), QString(QChar(0xA0)), QStringLiteral("&amp;"), QStringLiteral("&#xa;"), QString()};
  QString text;
  // Draws 0 to 4 pieces, so empty texts occur often. Neighbouring pieces can also combine: D800
  // followed directly by DC00 forms a valid pair, U+10000, which has to be kept although each half
  // alone is dropped.
  const int n = random.bounded(5);
  for (int i = 0; i < n; ++i)
    text += pieces[random.bounded(int(std::size(pieces)))];
  return text;
}

// The same seed gives the same catalogue on each call. All values come from one sequence of draws,
// so an added or removed draw changes every value after it. The caller owns the waypoints and
// frees them with qDeleteAll.
QList<Waypoint *> oddCatalogue(quint32 seed, int count)
{
  QRandomGenerator random(seed);
  // Shared by elevation, frequency and runway length. It mixes ordinary values with ones that are
  // not finite, a negative one, and ones so large or small that six digits need an exponent.
  const float reals[] = {0.0f, 123.45f, -5.0f, 1e9f, 1e-9f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 8848.0f, 122.5f, 0.1f};
  QList<Waypoint *> waypoints;
  for (int i = 0; i < count; ++i) {
    // bounded leaves out its upper end, so 54000001 and 108000001 let the limits themselves be
    // drawn. The type runs from -1 to 69.
    auto *wp = new Waypoint(oddText(random), WGSPoint(random.bounded(-54000000, 54000001),
                                                      random.bounded(-108000000, 108000001)),
                            random.bounded(-1, 70));
    wp->description = oddText(random);
    wp->icao = oddText(random);
    wp->comment = oddText(random);
    wp->country = oddText(random);
    wp->elevation = reals[random.bounded(int(std::size(reals)))];
    wp->frequency = reals[random.bounded(int(std::size(reals)))];
    wp->importance = short(random.bounded(-3, 4));
    // About half of the waypoints get a runway, which covers both the zero defaults and real
    // runway values. The bidirectional flag and the width are fixed because the XML has no
    // attribute for them.
    if (random.bounded(2))
      wp->runways.append(Runway(reals[random.bounded(int(std::size(reals)))], random.bounded(0, 40),
                                random.bounded(0, 300), random.bounded(0, 9), random.bounded(2) == 0, true, 0.0f));
    waypoints.append(wp);
  }
  return waypoints;
}

// Everything a reading gives: the answer, the report, each waypoint's
// fields, the messages shown and logged.
QStringList logged;

// A Qt message handler is a plain function with no room for a caller's object, hence the list at
// namespace level. The message type goes in front so that a debug line and a warning with equal
// text do not compare as equal.
void logMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
  logged << QString::number(type) + QLatin1Char(' ') + text;
}

// 17 significant digits are enough to tell any two different doubles apart, so even the smallest
// difference between two readings shows. NaN gets one fixed text, whatever its bits.
QString realBits(double value)
{
  return std::isnan(value) ? QStringLiteral("nan") : QString::number(value, 'g', 17);
}

using Reader = bool (*)(QIODevice &, const QString &, WaypointCatalog &, WaypointCatalog::ReadReport &);

// Runs one reader on the bytes with a new catalogue, report and scripted user, and flattens the
// outcome to lines. Two readers agree when their lists are equal, so anything a reader is to be
// held to must be put in here.
QStringList transcript(Reader reader, const QByteArray &bytes)
{
  // Installed anew for each reading: the second reader has to start with the full set of answers
  // and with no questions left from the first.
  ScriptedUserInteraction *ui = ScriptedUserInteraction::installNew();
  // A name clash is answered alike in both readings: keep, replace, abort.
  ui->answers = {QMessageBox::No, QMessageBox::Yes, QMessageBox::No, QMessageBox::Abort};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog catalog(QStringLiteral("compare"));
  WaypointCatalog::ReadReport report;
  logged.clear();
  // The handler is in place only while the reader runs. Set earlier it would collect unrelated
  // messages; left in place it would swallow those meant for the test log.
  const QtMessageHandler previous = qInstallMessageHandler(logMessage);
  // The bytes come from the buffer. The path is the same made-up one for both readers, so that a
  // message naming the file cannot differ.
  const bool read = reader(buffer, QStringLiteral("/some/where/odd.tevrawp"), catalog, report);
  qInstallMessageHandler(previous);
  QStringList out;
  out << QStringLiteral("read %1 skipped %2 records %3 empty %4")
           .arg(read)
           .arg(report.skipped)
           .arg(report.records)
           .arg(report.emptyFile);
  // Taken in the order of the catalogue, so two readings with the same waypoints in another order
  // do not match.
  for (const Waypoint *wp : catalog.getWaypointList()) {
    // The country is entered twice, as text and as isNull, because a null and an empty string look
    // alike once joined.
    QStringList fields{wp->name, wp->description, wp->icao, wp->comment, wp->country,
                       QString::number(wp->type), QString::number(wp->position.lat()),
                       QString::number(wp->position.lon()), realBits(wp->elevation),
                       realBits(wp->frequency), QString::number(wp->importance),
                       QString::number(wp->country.isNull())};
    for (const Runway &rw : wp->runways)
      fields << realBits(rw.length) << QString::number(rw.heading.first) << QString::number(rw.heading.second)
             << QString::number(rw.surface) << QString::number(rw.isOpen) << QString::number(rw.isBidirectional)
             << realBits(rw.width);
    out << fields.join(QLatin1Char('|'));
  }
  for (const ScriptedUserInteraction::Asked &asked : ui->asked)
    out << QStringLiteral("asked %1 %2 %3").arg(int(asked.icon)).arg(asked.title, asked.text);
  // Log lines follow the questions as a block. The order within each group is compared, but not
  // how questions and log lines were interleaved.
  out << logged;
  return out;
}

// Attribute values a hand-edited or foreign file may hold.
const char *const oddValues[] = {"",       "0",        "-1",        "12",       "1e300",    "-1e300",
                                 "nan",    "inf",      "-inf",      "0x10",     " 5",       "5 ",
                                 "1,5",    "2.5",      "54000001",  "-54000000", "108000001", "-108000000",
                                 "99999999999", "70000", "-32769",  "65535",    "2331",     "&lt;&amp;",
                                 "&#233;", "&#x1F600;", "\xC3\xA9", "abc", "edxy", "\t\n x",
                                 "+5",     "+-5",      "-0",        "0012",     ".5",       "5.",
                                 "1e-320", "4.9e-324", "1e999",     "2147483648", "-2147483649", "0.1",
                                 "1.7976931348623157e308", "8848.000000000000001", "1E3", "12abc", "\302\2405",
                                 "&#x35;", "&#53;&#x30;"};
// The fifteen attributes domDocument sets on a Waypoint, in the same order. A new attribute has to
// be added here and to scannedNames, or the random elements and the scanner test will not cover
// it.
const char *const attributeNames[] = {"Name",      "Description", "ICAO",    "Type",       "Latitude",
                                      "Longitude", "Elevation",   "Frequency", "Comment",   "Importance",
                                      "Country",   "Landable",    "Runway",  "Length",     "Surface"};

// A Waypoint element of random attributes: some missing, some odd; with
// readablePosition a latitude and a longitude that read (in range or not).
QByteArray oddElement(QRandomGenerator &random, bool readablePosition = false)
{
  // Values are put in unescaped, so the references in oddValues reach the parser as references and
  // a raw tab or line end as such. The result can be XML that does not parse, which is wanted:
  // both readers then have to fail alike.
  QByteArray element = "<Waypoint";
  for (const char *name : attributeNames) {
    const bool position = qstrcmp(name, "Latitude") == 0 || qstrcmp(name, "Longitude") == 0;
    // Of the four picks, 0 leaves the attribute out, 1 takes an odd value and 2 or 3 a plain
    // number. A position that must read is limited to 2 and 3, which rules out both the gap and
    // the odd value.
    const int pick = readablePosition && position ? 2 + random.bounded(2) : random.bounded(4);
    if (pick == 0)
      continue;
    QByteArray value = pick == 1 ? QByteArray(oddValues[random.bounded(int(std::size(oddValues)))])
                                 : QByteArray::number(random.bounded(-1000, 1000));
    // Only six digits follow the N, so names clash often and the questions about clashes get
    // exercised. left(3) counts bytes and may cut a reference short: "&#233;" leaves "&#2", which
    // makes the element malformed.
    if (qstrcmp(name, "Name") == 0)
      value = "N" + QByteArray::number(random.bounded(6)) + value.left(3);
    // The general range of -1000 to 999 would put all points close together near 0/0, so plain
    // positions are drawn again over the full range, limits included.
    if (qstrcmp(name, "Latitude") == 0 && pick > 1)
      value = QByteArray::number(random.bounded(-54000000, 54000001));
    if (qstrcmp(name, "Longitude") == 0 && pick > 1)
      value = QByteArray::number(random.bounded(-108000000, 108000001));
    element += ' ' + QByteArray(name) + "=\"" + value + '"';
  }
  return element + "/>";
}

// Whether every Waypoint element of a document has a latitude and a
// longitude that read as numbers. The document-model form reads any other
// as 0; the reader skips such an element.
bool positionsReadable(const QByteArray &bytes)
{
  QXmlStreamReader reader(bytes);
  // Names are compared as they stand in the text, so t:Waypoint does not count as a Waypoint and
  // an undeclared prefix is no error here.
  reader.setNamespaceProcessing(false);
  // A parse error also makes atEnd true. Elements up to the error are checked, and a document that
  // breaks off early without a bad position counts as readable.
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.qualifiedName() != QLatin1String("Waypoint"))
      continue;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const char *name : {"Latitude", "Longitude"}) {
      bool ok = false;
      if (!attributes.hasAttribute(QLatin1String(name)))
        return false;
      // Base 10 is given outright, so "0x10" does not read. Blanks around the digits are accepted,
      // which the row with Latitude " 7" and Longitude "\t8 " depends on. The number itself is of
      // no interest, only ok.
      static_cast<void>(attributes.value(QLatin1String(name)).toInt(&ok, 10));
      if (!ok)
        return false;
    }
  }
  return true;
}

// FF FE is the mark for little-endian UTF-16. The text is copied in the byte order of the machine,
// so mark and text agree on little-endian hosts. The closing zero of the literal is not copied.
QByteArray utf16(const char16_t *text)
{
  return QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char *>(text),
                                                 qsizetype(std::char_traits<char16_t>::length(text) * 2));
}

} // namespace

// The directory is shared by all tests, which keep apart by using their own file names. Each _data
// slot fills the table for the slot of the same name, and Qt Test runs that slot once per row.
class TestWaypointXmlFile : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // The transcripts compare the debug lines of the readers too.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.files.debug=true"));
  }
  void init();

  void emptyCatalogue();
  void writtenAttributes();
  void readAttributes_data();
  void readAttributes();
  void unreadablePositionsAreSkipped_data();
  void unreadablePositionsAreSkipped();
  void badFiles_data();
  void badFiles();
  void roundTrip_data();
  void roundTrip();
  void writerMatchesDocumentModel_data();
  void writerMatchesDocumentModel();
  void readerMatchesDocumentModel_data();
  void readerMatchesDocumentModel();
  void scannerMatchesStreamReader_data();
  void scannerMatchesStreamReader();

private:
  QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

  QTemporaryDir dir;
  // Valid from init onwards. The transcript function installs a user of its own, so a test that
  // calls it cannot go on using this pointer to see the questions asked.
  ScriptedUserInteraction *ui = nullptr;
};

// Qt Test calls this before every row, not just once per slot. Tests can therefore expect exactly
// one question without clearing the list first.
void TestWaypointXmlFile::init()
{
  ui = ScriptedUserInteraction::installNew();
}

void TestWaypointXmlFile::emptyCatalogue()
{
  WaypointCatalog catalog(path("empty.tevrawp"));
  // Set by hand, since nothing was inserted: only then does the later check show that writeXml
  // clears the flag.
  catalog.modified = true;
  QVERIFY(catalog.writeXml());
  QVERIFY(catalog.onDisk);
  QVERIFY(!catalog.modified);

  const QByteArray bytes = readFile(path("empty.tevrawp"));
  // Checked on the raw bytes because a parsed document would no longer show how the text began or
  // that the declaration is absent.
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

  // Created under another name, so that the last check proves readXml takes over the path of the
  // file it has read.
  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readXml(path("empty.tevrawp")));
  QCOMPARE(read.count(), 0);
  QVERIFY(read.onDisk);
  QCOMPARE(read.path, path("empty.tevrawp"));
}

void TestWaypointXmlFile::writtenAttributes()
{
  WaypointCatalog catalog(path("attributes.tevrawp"));
  // Ten lower-case characters: the file must hold the first eight in upper case, LONGNAME.
  Waypoint *withRunway = make("longname12", 100, -200, 5, 123.25f, "Field");
  // This runway must be the one written, as 9 * 256 + 27 = 2331. The second differs in headings,
  // length and surface and would give 14 * 256 + 32 = 3616, so a mix-up shows at once.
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
  // The file keeps the fraction of the length; it is lost only on reading, where 812.7 becomes
  // 812, as the row "runway 2331" of readAttributes expects.
  QCOMPARE(first.attribute("Length"), QStringLiteral("812.7"));
  QCOMPARE(first.attribute("Landable"), QStringLiteral("1"));
  QCOMPARE(first.attribute("Surface"), QStringLiteral("1"));
  QCOMPARE(first.attribute("Elevation"), QStringLiteral("123.25"));
  QCOMPARE(first.attribute("Latitude"), QStringLiteral("100"));
  QCOMPARE(first.attribute("Longitude"), QStringLiteral("-200"));
  const QDomElement second = first.nextSiblingElement("Waypoint");
  // The attributes must be present with the value 0: attribute() returns a null string for a
  // missing one, which does not equal "0".
  for (const char *attribute : {"Landable", "Runway", "Length", "Surface"})
    QCOMPARE(second.attribute(attribute), QStringLiteral("0"));
}

// A row gives only the attributes it is about, and readAttributes supplies a missing position. The
// remaining columns are what the waypoint must hold afterwards; the values after a false are
// fillers that are not compared.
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
  // 2331 is split back into 2331 / 256 = 9 and the rest 27. The length loses its fraction, and 3
  // is an importance that fits.
  QTest::newRow("runway 2331") << R"(Name="A" Runway="2331" Length="812.7" Importance="3")" << true << "A" << ""
                               << 9 << 27 << 812.0f << short(3) << 0.0f;
  QTest::newRow("NaN elevation") << R"(Name="A" Elevation="nan")" << true << "A" << "" << 0 << 0 << 0.0f
                                 << short(0) << 0.0f;
  QTest::newRow("huge elevation") << R"(Name="A" Elevation="1e30")" << true << "A" << "" << 0 << 0 << 0.0f
                                  << short(0) << 0.0f;
  // 70000 is more than a short holds, 32767. It has to be read as 0 and not wrap round to 70000 -
  // 65536 = 4464.
  QTest::newRow("importance beyond short") << R"(Name="A" Importance="70000")" << true << "A" << "" << 0 << 0
                                           << 0.0f << short(0) << 0.0f;
  // One unit beyond 54000000, which is 90 degrees. Unlike a bad elevation or importance, which
  // fall back to 0, a position out of range costs the whole waypoint.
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

  QByteArray element = attributes.toUtf8();
  for (const char *position : {"Latitude", "Longitude"}) {
    // Looks for the bare word anywhere in the attributes, so a row must not use "Latitude" or
    // "Longitude" inside another value, or the position would go missing.
    if (!element.contains(position))
      element += QByteArray(" ") + position + "=\"1\"";
  }
  const QByteArray bytes =
    "<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n  <Waypoint " + element + "/>\n</TevraWaypoint>\n";
  const auto catalog = readBytes(dir.path(), QStringLiteral("attributes.tevrawp"), bytes);
  QVERIFY(catalog);
  // A refused waypoint does not make the reading fail: the catalogue is still returned, just
  // without it.
  QCOMPARE(catalog->count(), read ? 1 : 0);
  if (!read)
    return;
  const Waypoint *wp = catalog->getWaypointList().first();
  QCOMPARE(wp->name, name);
  QCOMPARE(wp->icao, icao);
  // One runway is there even if no runway attribute was given, with headings and length 0. The
  // number of runways thus cannot tell whether the file described one.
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

void TestWaypointXmlFile::unreadablePositionsAreSkipped_data()
{
  QTest::addColumn<QByteArray>("latitude"); // the attribute and its value; empty: missing
  QTest::addColumn<QByteArray>("longitude");

  QTest::newRow("word") << QByteArray(R"(Latitude="north")") << QByteArray(R"(Longitude="1")");
  QTest::newRow("decimal degrees") << QByteArray(R"(Latitude="50.5")") << QByteArray(R"(Longitude="1")");
  // 2147483648 is one more than the largest 32-bit int, so it must be refused and not wrap to a
  // negative longitude.
  QTest::newRow("beyond an int") << QByteArray(R"(Latitude="1")") << QByteArray(R"(Longitude="2147483648")");
  QTest::newRow("empty") << QByteArray(R"(Latitude="")") << QByteArray(R"(Longitude="1")");
  QTest::newRow("latitude missing") << QByteArray() << QByteArray(R"(Longitude="1")");
  QTest::newRow("longitude missing") << QByteArray(R"(Latitude="1")") << QByteArray();
  QTest::newRow("both missing") << QByteArray() << QByteArray();
}

void TestWaypointXmlFile::unreadablePositionsAreSkipped()
{
  QFETCH(QByteArray, latitude);
  QFETCH(QByteArray, longitude);

  // Between two good ones, in the layout written (the scanner) and with a
  // comment (the stream reader).
  const QByteArray bad = "<Waypoint Name=\"BAD\" " + latitude + ' ' + longitude + "/>";
  // B lies at 0/0 on purpose: a zero that was actually written is a valid position, and only a
  // value that is missing or does not read may cost the record.
  const QByteArray good = R"(<Waypoint Name="A" Latitude="6000" Longitude="-6000"/><Waypoint Name="B" Latitude="0" )"
                          R"(Longitude="0"/>)";
  for (const QByteArray &extra : {QByteArray(), QByteArray("<!-- c -->")}) {
    // Both layouts are read within one row, so init does not run between them and the questions of
    // the first pass have to go.
    ui->asked.clear();
    // Searching from index 1 skips the first element and finds the start of the second. The bad
    // record goes between the two, which shows that reading goes on after it.
    const QByteArray bytes = "<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n" + extra + good.left(good.indexOf("<W", 1)) +
                             bad + good.mid(good.indexOf("<W", 1)) + "</TevraWaypoint>\n";
    const auto catalog = readBytes(dir.path(), QStringLiteral("positions.tevrawp"), bytes);
    QVERIFY(catalog);
    QCOMPARE(names(*catalog), (QStringList{"A", "B"}));
    QCOMPARE(catalog->getWaypointList().at(0)->position, WGSPoint(6000, -6000));
    QCOMPARE(ui->asked.size(), 1);
    QVERIFY2(ui->asked.first().text.contains(QStringLiteral("1 waypoint record(s) could not be read")),
             qPrintable(ui->asked.first().text));
  }
}

// Two kinds of refusal with different titles: a document that parses but has the wrong document
// type, and one that does not parse. The text column holds only the start of the message, since
// the parser's own wording follows.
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
  // A failed reading must leave the catalogue as it was, so its path is kept here to compare with
  // afterwards.
  const QString pathBefore = catalog.path;
  QVERIFY(!catalog.readXml(path("bad.tevrawp")));
  QCOMPARE(catalog.count(), 0);
  QCOMPARE(catalog.path, pathBefore);
  QVERIFY(!catalog.onDisk);
  QCOMPARE(ui->asked.size(), 1);
  QCOMPARE(ui->asked.first().title, title);
  QVERIFY2(ui->asked.first().text.startsWith(text), qPrintable(ui->asked.first().text));

  // Done with the same catalogue after a failure, so the list already holds one question, and the
  // check looks at the last one.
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
  // A parser turns raw line ends and tabs inside an attribute into blanks. They come back
  // unchanged only because the writer gives them as references.
  QTest::newRow("line breaks and tabs") << "a\nb\tc\r\nd" << "a\nb\tc\r\nd";
  // The literal is split before the b because \x takes as many hex digits as follow, and "\x1fb"
  // would be read as one character.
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
  // Has six significant digits, as many as the number form of the file keeps. The same float
  // therefore comes back; a seventh digit would be rounded away and the comparison fail.
  wp->frequency = 122.475f;
  wp->importance = 4;
  // The width of 30 has no attribute in the file, so it is not compared below.
  wp->runways.append(Runway(812.0f, 16, 34, RunwaySurface::Concrete, true, true, 30.0f));
  QVERIFY(written.insertWaypoint(wp));
  QVERIFY(written.writeXml());

  WaypointCatalog read(QStringLiteral("read"));
  QVERIFY(read.readXml(path("roundtrip.tevrawp")));
  QCOMPARE(read.count(), 1);
  const Waypoint *back = read.getWaypointList().first();
  QCOMPARE(back->description, descriptionRead);
  compareRecordFields(*back, *wp);
  // A failed check inside a helper ends only the helper, not this function. Without the return the
  // test would go on to take the first runway of a record already known to be wrong.
  if (QTest::currentTestFailed())
    return;
  const Runway &rw = back->runways.first();
  QCOMPARE(rw.length, 812.0f);
  QCOMPARE(int(rw.heading.first), 16);
  QCOMPARE(int(rw.heading.second), 34);
  QCOMPARE(rw.surface, int(RunwaySurface::Concrete));
  QVERIFY(rw.isOpen);
}

// The slots below may be defined after this line, since the class with their declarations stands
// above it.
TEVRA_TEST_GUILESS_MAIN(TestWaypointXmlFile)
#include "tst_waypointxmlfile.moc"

// The writer gives the bytes the document model gave, but for the order of
// each element's attributes, which is now always the same.
void TestWaypointXmlFile::writerMatchesDocumentModel_data()
{
  // Row "one" puts markup, quotes, a tab and "]]>" into the creator, "many" a line end and a
  // non-Latin letter, and "odd texts" leaves it null, so the root attribute is tested as hard as
  // those of the waypoints.
  QTest::addColumn<quint32>("seed");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("creator");
  QTest::newRow("empty") << 1u << 0 << QStringLiteral("Pilot");
  QTest::newRow("one") << 2u << 1 << QStringLiteral("A <b>\"pilot\"</b>\t]]>");
  QTest::newRow("odd texts") << 3u << 300 << QString();
  QTest::newRow("many") << 4u << 3000 << QStringLiteral("Zürich\n");
}

void TestWaypointXmlFile::writerMatchesDocumentModel()
{
  QFETCH(quint32, seed);
  QFETCH(int, count);
  QFETCH(QString, creator);
  const QList<Waypoint *> waypoints = oddCatalogue(seed, count);
  const QDate date(2026, 7, 14);
  // Hour, minute and second have one digit each, so the stamp needs its leading zeros: 09:05:03.
  const QTime time(9, 5, 3);
  const QByteArray written = WaypointXmlFile::document(waypoints, creator, date, time);
  QCOMPARE(sortedAttributes(written), sortedAttributes(domDocument(waypoints, creator, date, time)));
  // Compared without sorting, which shows that the order of attributes does not change from one
  // call to the next.
  QCOMPARE(WaypointXmlFile::document(waypoints, creator, date, time), written);
  // Sorting hides the order itself, so it is checked once here: Application then Creator on the
  // root, and Name first on a waypoint.
  QVERIFY(written.contains(count == 0 ? "<TevraWaypoint Application=\"Tevra\" Creator=" : "    <Waypoint Name="));

  // What write puts on the device.
  QBuffer buffer;
  QVERIFY(buffer.open(QIODevice::WriteOnly));
  QVERIFY(WaypointXmlFile::write(buffer, waypoints, creator));
  // write is given no date or time and sets its own, so both stamps are emptied on each side
  // before comparing. Everything else has to be equal, including the attribute order.
  auto undated = [](QByteArray bytes) {
    static const QRegularExpression stamp(QStringLiteral(R"re( (Time|Date)="[^"]*")re"));
    return QString::fromUtf8(bytes).replace(stamp, QStringLiteral(" \\1=\"\""));
  };
  QCOMPARE(undated(buffer.data()), undated(written));
  qDeleteAll(waypoints);
}

// The stream reader gives what the document model gave: the same
// waypoints, report, refusals and messages.
void TestWaypointXmlFile::readerMatchesDocumentModel_data()
{
  QTest::addColumn<QByteArray>("bytes");
  const QDate date(2026, 7, 14);
  const QTime time(9, 5, 3);
  // Starts with what the writer itself gives, from no waypoint at all to 2500 of them.
  for (const auto &[seed, count] : {std::pair{11u, 0}, {12u, 1}, {13u, 200}, {14u, 2500}}) {
    const QList<Waypoint *> waypoints = oddCatalogue(seed, count);
    QTest::addRow("written %d", count) << WaypointXmlFile::document(waypoints, QStringLiteral("P"), date, time);
    qDeleteAll(waypoints);
  }
  const QByteArray head = "<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n";
  const QByteArray tail = "</TevraWaypoint>\n";
  for (quint32 seed = 1; seed <= 40; ++seed) {
    QRandomGenerator random(seed);
    QByteArray body;
    for (int i = random.bounded(1, 30); i > 0; --i)
      body += "  " + oddElement(random, true) + '\n';
    QTest::addRow("odd attributes %u", seed) << head + body + tail;
  }
  // Cut short anywhere: every place a parse can fail.
  const QList<Waypoint *> few = oddCatalogue(21u, 3);
  const QByteArray whole = WaypointXmlFile::document(few, QStringLiteral("P"), date, time);
  qDeleteAll(few);
  // Steps of 7 keep the number of rows down and still land inside names, values, references and
  // characters of several bytes. The cut at 0 is an empty file.
  for (qsizetype at = 0; at < whole.size(); at += 7)
    QTest::addRow("cut at %lld", qlonglong(at)) << whole.left(at);

  // The document-model form puts a position that does not read at 0/0,
  // the reader skips it: every element here has one that reads.
  const QByteArray one = R"(<Waypoint Name="A" Latitude="1" Longitude="2"/>)";
  // No expected result is given, as the document-model reading is the expectation. The NUL row
  // needs its length, 24 + 15 + 1 + 16 = 56, or the bytes would end at the NUL. In "name clashes"
  // six more records called A or a follow the first, against four scripted answers of which the
  // last is Abort.
  const std::pair<const char *, QByteArray> odd[] = {
    {"empty file", QByteArray()},
    {"blanks only", QByteArray(" \n\t")},
    {"no document type", "<TevraWaypoint>" + one + "</TevraWaypoint>"},
    {"other document type", "<!DOCTYPE Other>\n<Other>" + one + "</Other>"},
    {"document type of other case", "<!DOCTYPE tevrawaypoint>\n<tevrawaypoint>" + one + "</tevrawaypoint>"},
    {"two document types", "<!DOCTYPE TevraWaypoint>\n<!DOCTYPE Other>\n<TevraWaypoint>" + one + "</TevraWaypoint>"},
    {"document type after the root", "<TevraWaypoint/><!DOCTYPE TevraWaypoint>"},
    {"document type before and after the root", "<!DOCTYPE TevraWaypoint><TevraWaypoint/>\n<!DOCTYPE Other>"},
    {"two document types after a declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE TevraWaypoint><!-- c -->\n"
                                               "<!DOCTYPE TevraWaypoint><TevraWaypoint/>"},
    {"comments, instructions and blanks after the root", "<!DOCTYPE TevraWaypoint><TevraWaypoint/>\n<!-- c -->"
                                                         "<?pi x?>\n \n"},
    {"root of another name", "<!DOCTYPE TevraWaypoint>\n<Other>" + one + "</Other>"},
    {"root is a waypoint", R"(<!DOCTYPE TevraWaypoint><Waypoint Name="R" Latitude="5" Longitude="6"/>)"},
    {"nested waypoints", "<!DOCTYPE TevraWaypoint><TevraWaypoint><Group>" + one +
                           R"(<Waypoint Name="B" Latitude="3" Longitude="4"><Waypoint Name="C" Latitude="5" Longitude="6"/>)"
                           "</Waypoint></Group>" + one +
                           "</TevraWaypoint>"},
    {"prefixed names", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint xmlns:t="urn:x"><t:Waypoint Name="P"/>)"
                       R"(<Waypoint t:Name="Q" Name="R" xmlns="urn:y" Latitude="7" Longitude="8"/></TevraWaypoint>)"},
    {"undeclared prefix", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint><u:Waypoint Name="P"/></TevraWaypoint>)"},
    {"duplicate attribute", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name="A" Name="B"/></TevraWaypoint>)"},
    {"declared entity", "<!DOCTYPE TevraWaypoint [<!ENTITY h \"Hahn&amp;weide\">]>\n<TevraWaypoint>"
                        R"(<Waypoint Name="&h;" Description="x&h;y" Latitude="1" Longitude="1"/>&h;</TevraWaypoint>)"},
    {"external entity", "<!DOCTYPE TevraWaypoint [<!ENTITY e SYSTEM \"/etc/hostname\">]>\n<TevraWaypoint>"
                        R"(&e;<Waypoint Name="E" Latitude="1" Longitude="1"/></TevraWaypoint>)"},
    {"external entity in an attribute", "<!DOCTYPE TevraWaypoint [<!ENTITY e SYSTEM \"/etc/hostname\">]>\n"
                                        R"(<TevraWaypoint><Waypoint Name="&e;" Latitude="1" Longitude="1"/></TevraWaypoint>)"},
    {"undeclared entity", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name="&nope;" Latitude="1" Longitude="1"/></TevraWaypoint>)"},
    {"undeclared entity in text", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint>&nope;</TevraWaypoint>)"},
    {"external document type", "<!DOCTYPE TevraWaypoint SYSTEM \"tevra.dtd\">\n<TevraWaypoint>" + one +
                                 "&x;</TevraWaypoint>"},
    {"declarations", "<!DOCTYPE TevraWaypoint [<!ELEMENT Waypoint EMPTY><!ATTLIST Waypoint Name CDATA \"D\">"
                     "<!NOTATION n SYSTEM \"x\"><!ENTITY u SYSTEM \"y\" NDATA n>]><TevraWaypoint>"
                     "<Waypoint Latitude=\"1\" Longitude=\"1\"/>"
                     "</TevraWaypoint>"},
    {"comments, instructions, text and CDATA", "<?xml version=\"1.0\"?><!-- c --><?pi data?>"
                                               "<!DOCTYPE TevraWaypoint><TevraWaypoint>text<![CDATA[<Waypoint/>]]>"
                                               "<!-- " + one + " -->" + one + "<?pi?></TevraWaypoint><!-- e -->"},
    {"latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE TevraWaypoint>"
                         "<TevraWaypoint><Waypoint Name=\"Z\xfc\" Description=\"\xe9t\xe9\" Latitude=\"1\" Longitude=\"1\"/>"
                         "</TevraWaypoint>"},
    {"bad encoding", "<?xml version=\"1.0\" encoding=\"no-such\"?><!DOCTYPE TevraWaypoint><TevraWaypoint/>"},
    {"invalid UTF-8", "<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name=\"\xff\xfe\" Latitude=\"1\" Longitude=\"1\"/>"
                      "</TevraWaypoint>"},
    {"byte order mark", "\xef\xbb\xbf<!DOCTYPE TevraWaypoint><TevraWaypoint>" + one + "</TevraWaypoint>"},
    {"UTF-16", utf16(u"<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name=\"U\" Latitude=\"1\" "
                     u"Longitude=\"1\"/></TevraWaypoint>")},
    {"xml declaration late", "<!DOCTYPE TevraWaypoint><?xml version=\"1.0\"?><TevraWaypoint/>"},
    {"unclosed root", "<!DOCTYPE TevraWaypoint><TevraWaypoint>" + one},
    {"mismatched tag", "<!DOCTYPE TevraWaypoint><TevraWaypoint>" + one + "</Tevra>"},
    {"content after the root", "<!DOCTYPE TevraWaypoint><TevraWaypoint/>" + one},
    {"text after the root", "<!DOCTYPE TevraWaypoint><TevraWaypoint/>junk"},
    {"NUL byte", QByteArray("<!DOCTYPE TevraWaypoint><TevraWaypoint>\0</TevraWaypoint>", 56)},
    {"control character reference", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name="&#1;" Latitude="1" Longitude="1"/></TevraWaypoint>)"},
    {"lone surrogate reference", R"(<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name="&#xD800;" Latitude="1" Longitude="1"/>)"
                                  "</TevraWaypoint>"},
    {"name clashes", "<!DOCTYPE TevraWaypoint><TevraWaypoint>" + one +
                       R"(<Waypoint Name="A" Latitude="3" Longitude="0"/><Waypoint Name="a" Latitude="0" Longitude="0"/>)"
                       R"(<Waypoint Name="A" Latitude="4" Longitude="0"/><Waypoint Name="A" Latitude="5" Longitude="0"/>)"
                       R"(<Waypoint Name="A" Latitude="6" Longitude="0"/>)" + one +
                       "</TevraWaypoint>"},
    {"tab, line end and blanks in attributes", "<!DOCTYPE TevraWaypoint><TevraWaypoint><Waypoint Name=\" a\tb\""
                                               " Description=\"x\r\ny\nz\" Latitude=\" 7\" Longitude=\"\t8 \" Type=\"\n5\"/>"
                                               "</TevraWaypoint>"},
  };
  for (const auto &[name, bytes] : odd) {
    // Fails while the table is being built, with the name of the row, if a new row breaks the rule
    // about positions.
    QVERIFY2(positionsReadable(bytes), name);
    QTest::newRow(name) << bytes;
  }
}

void TestWaypointXmlFile::readerMatchesDocumentModel()
{
  QFETCH(QByteArray, bytes);
  // Each call has a catalogue of its own, so the second reading does not meet the waypoints of the
  // first as name clashes.
  const QStringList plain = transcript(&DomWaypointXmlReader::read, bytes);
  const QStringList fast = transcript(&WaypointXmlFile::read, bytes);
  QCOMPARE(fast.join("\n"), plain.join("\n"));
}

namespace {

// A catalogue at the ends of every range.
QList<Waypoint *> extremeCatalogue()
{
  QList<Waypoint *> waypoints;
  const std::pair<int, int> corners[] = {{54000000, 108000000}, {-54000000, -108000000}, {0, 0}, {1, -1}};
  const float reals[] = {-1000.0f, 9000.0f, std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(), -0.0f, 1000.0f};
  int i = 0;
  // Four corners times six reals give 24 waypoints. Their names, X1 to X24, are all different, so
  // no question about a clash cuts the reading short.
  for (const auto &[lat, lon] : corners) {
    for (const float real : reals) {
      ++i;
      // Type and importance alternate between their two ends: odd numbers get -1 and the smallest
      // short, even ones 70 and the largest.
      auto *wp = new Waypoint(QStringLiteral("X%1").arg(i), WGSPoint(lat, lon), i % 2 ? -1 : 70);
      wp->elevation = real;
      wp->frequency = real;
      wp->importance = i % 2 ? std::numeric_limits<short>::min() : std::numeric_limits<short>::max();
      // 255 and 0 fill the upper byte and leave the lower empty, 255 * 256 = 65280, which would
      // turn negative in a signed 16-bit number. The surface of -1 checks a sign in that
      // attribute.
      wp->runways.append(Runway(real, 255, 0, -1, true, false, 0.0f));
      waypoints.append(wp);
    }
  }
  return waypoints;
}

// The same names as attributeNames, as the string views the scanner is given. A name not listed is
// passed over by the scanner and does not make it give up, as the row "unknown attributes" shows.
const QLatin1StringView scannedNames[] = {
  QLatin1StringView("Name"),      QLatin1StringView("Description"), QLatin1StringView("ICAO"),
  QLatin1StringView("Type"),      QLatin1StringView("Latitude"),    QLatin1StringView("Longitude"),
  QLatin1StringView("Elevation"), QLatin1StringView("Frequency"),   QLatin1StringView("Comment"),
  QLatin1StringView("Importance"), QLatin1StringView("Country"),    QLatin1StringView("Landable"),
  QLatin1StringView("Runway"),    QLatin1StringView("Length"),      QLatin1StringView("Surface")};

} // namespace

// The scanner gives what the stream reader gives on every input, reading
// the written layout itself and leaving the rest to the stream reader.
void TestWaypointXmlFile::scannerMatchesStreamReader_data()
{
  QTest::addColumn<QByteArray>("bytes");
  // 1: the scanner reads it itself, 0: it leaves it, -1: either.
  QTest::addColumn<int>("scanned");
  const QDate date(2026, 7, 14);
  const QTime time(9, 5, 3);
  for (const auto &[seed, count] : {std::pair{31u, 0}, {32u, 1}, {33u, 2}, {34u, 300}, {35u, 3000}}) {
    const QList<Waypoint *> waypoints = oddCatalogue(seed, count);
    QTest::addRow("written %d", count)
      << WaypointXmlFile::document(waypoints, QStringLiteral("A <b>\"pilot\"</b>\t]]>"), date, time) << 1;
    // One catalogue size is enough for the variants of layout the scanner must also take:
    // attributes in another order, a declaration in front with either kind of quotes, and CR LF
    // line ends.
    if (count == 300) {
      QTest::newRow("written by the document model") << domDocument(waypoints, QStringLiteral("P"), date, time) << 1;
      QByteArray declared = WaypointXmlFile::document(waypoints, QStringLiteral("P"), date, time);
      QTest::newRow("declaration") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + declared << 1;
      QTest::newRow("declaration without encoding") << "<?xml version='1.0' ?>" + declared << 1;
      // replace changes the array it is called on, hence the copy. Only line ends between tags are
      // affected, since those inside values are written as references.
      QTest::newRow("line ends of another system") << QByteArray(declared).replace("\n", "\r\n") << 1;
    }
    qDeleteAll(waypoints);
  }
  const QList<Waypoint *> extremes = extremeCatalogue();
  QTest::newRow("written extremes") << WaypointXmlFile::document(extremes, QString(), date, time) << 1;
  qDeleteAll(extremes);

  const QByteArray head = "<!DOCTYPE TevraWaypoint>\n<TevraWaypoint>\n";
  const QByteArray tail = "</TevraWaypoint>\n";
  for (quint32 seed = 1; seed <= 60; ++seed) {
    // The offset gives seeds 101 to 160, so these bodies are not the ones of the document-model
    // test. Positions may be unreadable here, because both readings compared skip such records.
    QRandomGenerator random(seed + 100);
    QByteArray body;
    for (int i = random.bounded(1, 30); i > 0; --i)
      body += "  " + oddElement(random) + '\n';
    QTest::addRow("odd attributes %u", seed) << head + body + tail << -1;
  }

  // Cut short and changed anywhere.
  const QList<Waypoint *> few = oddCatalogue(41u, 3);
  const QByteArray whole = WaypointXmlFile::document(few, QStringLiteral("P"), date, time);
  qDeleteAll(few);
  // Whether the scanner or the stream reader deals with a cut or changed text depends on where it
  // was hit, so these rows only ask that the results agree.
  for (qsizetype at = 0; at < whole.size(); at += 3)
    QTest::addRow("cut at %lld", qlonglong(at)) << whole.left(at) << -1;
  const char *const inserts[] = {"<", ">", "&", "\"", "'", " ", "\n", "\t", "/", "=", ";", "#", "x", "\xff",
                                 "\xef\xbf\xbd", "]]>", "<!-- -->", "&amp;", "&#x41;", "A"};
  // The fixed seed makes "changed 17" the same bytes in each run, so a failing row can be run
  // again by its name.
  QRandomGenerator random(42);
  for (int i = 0; i < 400; ++i) {
    QByteArray changed = whole;
    const qsizetype at = random.bounded(int(whole.size()));
    const char *insert = inserts[random.bounded(int(std::size(inserts)))];
    // Half of the changes add the piece, the other half put it in place of one byte, which may
    // remove a quote or split a character of several bytes.
    if (random.bounded(2))
      changed.insert(at, insert);
    else
      changed.replace(at, 1, insert);
    QTest::addRow("changed %d", i) << changed << -1;
  }

  const QByteArray doctype = "<!DOCTYPE TevraWaypoint>";
  const QByteArray root = "<TevraWaypoint>";
  const QByteArray end = "</TevraWaypoint>";
  const QByteArray one = R"(<Waypoint Name="A" Latitude="1" Longitude="2"/>)";
  // Wraps content in the smallest valid frame, so a row that is left to the stream reader is left
  // because of its content.
  auto in = [&](const QByteArray &content) { return doctype + root + content + end; };
  // Marks the border of what the scanner takes itself. Blanks, either kind of quotes, unknown
  // attributes and any attribute order are fine; comments, CDATA, text, prefixes, a byte order
  // mark or an inner document type are left to the stream reader. "references" holds &#X43; and
  // the ten-digit &#0000000065; and is left, while "references the writer gives" has neither and
  // is taken. Widening the scanner means changing a 0 to 1 here.
  const std::tuple<const char *, QByteArray, int> odd[] = {
    {"empty file", QByteArray(), 0},
    {"blanks only", " \n", 0},
    {"smallest", doctype + "<TevraWaypoint/>", 1},
    {"blanks everywhere", " \r\n<!DOCTYPE\tTevraWaypoint \n>\n\t<TevraWaypoint\n>" + one +
                            "\r\n<Waypoint\tName = 'B'\r\nLatitude\n=\t\"3\"\n/>\n</TevraWaypoint\t>\r\n ", 1},
    {"attributes reordered", in(R"(<Waypoint Surface="3" Length="800" Latitude="5" Name="R" Country="" Type="4"/>)"),
     1},
    {"unknown attributes", in(R"(<Waypoint Extra="1" Name="U" extra="&amp;" Latitude="7" a-b.c_d="x"/>)"), 1},
    {"root attributes", doctype + R"(<TevraWaypoint Application="T" Other='&lt;' Entries="9">)" + one + end, 1},
    {"references", in(R"(<Waypoint Name="&#65;&#x42;&#X43;" Description="&amp;&lt;&gt;&quot;&apos;&#x9;&#xA;)"
                      R"(&#13;&#x1F600;&#0000000065;"/>)"),
     0},
    {"references the writer gives", in(R"(<Waypoint Name="&#65;&#x42;&#x00043;" Description="&amp;&lt;&gt;)"
                                       R"(&quot;&apos;&#x9;&#xA;&#13;&#x1F600;&#xFFFD;' >"/>)"),
     1},
    {"quotes inside quotes", in(R"(<Waypoint Name='"q"' Description="it's"/>)"), 1},
    {"empty and absent values", in(R"(<Waypoint Name="" Description="" ICAO="" Comment="" Country=""/><Waypoint/>)"),
     1},
    {"non-Latin text", in("<Waypoint Name=\"\xe6\x9d\xb1\" Description=\"\xc5\x81\xc3\xb3" "d\xc5\xba "
                          "\xf0\x9f\x98\x80\"/>"),
     1},
    {"comment", in("<!-- c -->" + one), 0},
    {"comment in the prolog", "<!-- c -->" + in(one), 0},
    {"CDATA", in("<![CDATA[<Waypoint/>]]>" + one), 0},
    {"instruction", in("<?pi x?>" + one), 0},
    {"instruction named like a declaration", "<?xml-stylesheet href='a'?>" + in(one), 0},
    {"text", in("x" + one), 0},
    {"nested element", in("<Group>" + one + "</Group>"), 0},
    {"waypoint with content", in(R"(<Waypoint Name="A"></Waypoint>)"), 0},
    {"waypoint holding a waypoint", in(R"(<Waypoint Name="A">)" + one + "</Waypoint>"), 0},
    {"byte order mark", "\xef\xbb\xbf" + in(one), 0},
    {"latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + in("<Waypoint Name=\"Z\xfc\"/>"), 0},
    {"encoding in other case", "<?xml version=\"1.0\" encoding=\"Utf-8\"?>" + in(one), 0},
    {"standalone", "<?xml version=\"1.0\" standalone=\"yes\"?>" + in(one), 0},
    {"version 1.1", "<?xml version=\"1.1\"?>" + in(one), 0},
    {"declaration after blanks", " <?xml version=\"1.0\"?>" + in(one), 0},
    {"invalid UTF-8", in("<Waypoint Name=\"\xff\xfe\"/>"), 0},
    {"encoded surrogate", in("<Waypoint Name=\"\xed\xa0\x80\"/>"), 0},
    {"overlong UTF-8", in("<Waypoint Name=\"\xc0\xae\"/>"), 0},
    {"replacement character", in("<Waypoint Name=\"\xef\xbf\xbd\"/>"), 1},
    {"non-character", in("<Waypoint Name=\"\xef\xbf\xbe\"/>"), 0},
    {"UTF-16", QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char *>(u"<!DOCTYPE TevraWaypoint>"
                                                                                      u"<TevraWaypoint/>"),
                                                       2 * 40),
     0},
    {"raw tab", in("<Waypoint Name=\"a\tb\"/>"), 0},
    {"raw line end", in("<Waypoint Name=\"a\r\nb\"/>"), 0},
    {"control character", in("<Waypoint Name=\"a\x01\"/>"), 0},
    {"NUL byte", in(QByteArray("<Waypoint Name=\"a\0\"/>", 19)), 0},
    {"unknown entity", in(R"(<Waypoint Name="&nbsp;"/>)"), 0},
    {"entity without end", in(R"(<Waypoint Name="&amp"/>)"), 0},
    {"empty reference", in(R"(<Waypoint Name="&#;"/>)"), 0},
    {"reference beyond Unicode", in(R"(<Waypoint Name="&#x110000;"/>)"), 0},
    {"huge reference", in(R"(<Waypoint Name="&#99999999999999999999;"/>)"), 0},
    {"control character reference", in(R"(<Waypoint Name="&#1;"/>)"), 0},
    {"surrogate reference", in(R"(<Waypoint Name="&#xDC00;"/>)"), 0},
    {"raw less-than", in(R"(<Waypoint Name="<"/>)"), 0},
    {"duplicate attribute", in(R"(<Waypoint Name="A" Name="B"/>)"), 0},
    {"duplicate unknown attribute", in(R"(<Waypoint Odd="A" Odd="B"/>)"), 0},
    {"duplicate root attribute", doctype + R"(<TevraWaypoint Entries="1" Entries="2">)" + end, 0},
    {"no blank between attributes", in(R"(<Waypoint Name="A"Latitude="3"/>)"), 0},
    {"unquoted value", in(R"(<Waypoint Name=A/>)"), 0},
    {"namespace declaration", in(R"(<Waypoint xmlns="urn:x" Name="A"/>)"), 0},
    {"prefixed attribute", in(R"(<Waypoint t:Name="Q" Name="R"/>)"), 0},
    {"prefixed element", in(R"(<t:Waypoint Name="P"/>)"), 0},
    {"element of a longer name", in(R"(<Waypoints Name="P"/>)"), 0},
    {"no document type", root + one + end, 0},
    {"other document type", "<!DOCTYPE Other>" + root + one + end, 0},
    {"document type of a longer name", "<!DOCTYPE TevraWaypoints>" + root + one + end, 0},
    {"external document type", "<!DOCTYPE TevraWaypoint SYSTEM \"t.dtd\">" + root + one + end, 0},
    {"declared entity", "<!DOCTYPE TevraWaypoint [<!ENTITY h \"H\">]>" + root + R"(<Waypoint Name="&h;"/>)" + end,
     0},
    {"two document types", doctype + in(one), 0},
    {"root of another name", doctype + "<Other>" + one + "</Other>", 0},
    {"root is a waypoint", doctype + one, 0},
    {"unclosed root", doctype + root + one, 0},
    {"mismatched end tag", doctype + root + one + "</TevraWaypoints>", 0},
    {"second root", in(one) + root + end, 0},
    {"text after the root", in(one) + "junk", 0},
    {"comment after the root", in(one) + "<!-- c -->", 0},
    {"name clashes", in(one + R"(<Waypoint Name="A" Latitude="3"/><Waypoint Name="a"/><Waypoint Name="A" Latitude="4"/>)"
                        R"(<Waypoint Name="A" Latitude="5"/><Waypoint Name="A" Latitude="6"/>)" + one),
     1},
    {"positions out of range", in(R"(<Waypoint Name="F" Latitude="54000001"/><Waypoint Name="G" Longitude="-1e9"/>)"),
     1},
  };
  for (const auto &[name, bytes, scanned] : odd)
    QTest::newRow(name) << bytes << scanned;
}

void TestWaypointXmlFile::scannerMatchesStreamReader()
{
  QFETCH(QByteArray, bytes);
  QFETCH(int, scanned);
  // readAnyLayout is the stream reader without the scanner before it, and read is the way a file
  // is normally read. Any input on which they differ is an error, whichever of them dealt with it.
  const QStringList plain = transcript(&WaypointXmlFile::readAnyLayout, bytes);
  const QStringList fast = transcript(&WaypointXmlFile::read, bytes);
  QCOMPARE(fast.join("\n"), plain.join("\n"));
  // For the random, cut and changed rows agreement is all that can be asked.
  if (scanned < 0)
    return;
  // Equal transcripts cannot tell who did the reading, so the scanner is run once more by itself.
  // Without this a scanner that always gave up would pass unnoticed.
  WaypointXmlScanner scanner(bytes, scannedNames);
  // next returns false both at the end of the document and on giving up, so the outcome is known
  // only after the loop, from failed.
  while (scanner.next()) {
  }
  QCOMPARE(!scanner.failed(), scanned == 1);
}
