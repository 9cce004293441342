/*
 * Turns a WELT2000 text file into Airfield objects, appended to three lists owned by the caller.
 * load() finds the file, the path form of parse() refuses unsuitable ones, and the device form
 * decodes the text and passes it piece by piece to readRecord(). That function classifies a
 * record, applies the country and distance filters and drops repeated positions before it builds
 * an object. The filters are read from the settings at every parse, while names and positions
 * already used are remembered for one parse only. globalMapMatrix must exist beforehand.
 */
#include "mapdata/welt2000.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "elements/airfield.h"
#include "elements/basemapelement.h"
#include "elements/runway.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"
#include "mapdata/latin9codec.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapdata/welt2000line.h"
#include "platform/regularfile.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>


namespace {

// Read from the record's marks, it steers the code field, the warnings and the counters; the map
// element type chosen later is finer.
enum class PointClass { Airfield, Gliderfield, UltraLight, Outlanding };

int typeId(MapElementType type)
{
  return static_cast<int>(type);
}

// What one parse keeps between records.
struct ParseState
{
  ParseState(QList<Airfield> &airfieldList, QList<Airfield> &gliderfieldList,
             QList<Airfield> &outlandingList)
    : airfields(airfieldList), gliderfields(gliderfieldList), outlandings(outlandingList)
  {
  }

  QList<Airfield> &airfields;
  QList<Airfield> &gliderfields;
  QList<Airfield> &outlandings;
  QSet<QString> countries;
  bool loadOutlandings = true;
  // In kilometres, whatever unit the user has set; 0 switches the distance filter off, and home is
  // then neither set nor used.
  double homeRadius = 0.0;
  WGSPoint home;
  QSet<QString> shortNames;
  QSet<QString> coordinateKeys;
  int airfieldCount = 0;
  int gliderfieldCount = 0;
  int ultraLightCount = 0;
  int outlandingCount = 0;
};

// The short name: the name without blanks, 8 characters at most, made
// unique by replacing its last character with a digit.
QString uniqueShortName(const QString &name, QSet<QString> &taken)
{
  // With nothing taken yet, "Muenster Telgte" gives "Muenster"; the next name with the same start
  // gives "Muenste0", then "Muenste1". An empty name is returned as it is and takes no entry.
  QString shortName = name;
  shortName.remove(QLatin1Char(' '));
  shortName.truncate(8);
  if (shortName.isEmpty())
    return shortName;
  if (!taken.contains(shortName)) {
    taken.insert(shortName);
    return shortName;
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    shortName[shortName.size() - 1] = QLatin1Char(digit);
    if (!taken.contains(shortName)) {
      taken.insert(shortName);
      return shortName;
    }
  }
  return shortName; // all ten forms are taken: the last one, not kept
}

// One line after the line-end handling; lineNo counts from 1.
void readRecord(QString line, int lineNo, ParseState &state)
{
  if (!Welt2000Line::prepare(line))
    return;

  // Compared as it stands with the upper-case filter codes; an empty filter lets every country
  // through.
  const QString country = line.mid(60, 2);
  if (!state.countries.isEmpty() && !state.countries.contains(country))
    return;

  PointClass pointClass;
  const QChar kind = line.at(5);
  if (kind == QLatin1Char('1')) {
    if (QStringView(line).mid(23, 4) == QLatin1String("#GLD"))
      pointClass = PointClass::Gliderfield;
    else if (QStringView(line).mid(23, 5) == QLatin1String("# ULM"))
      pointClass = PointClass::UltraLight;
    else if (QStringView(line).mid(20, 4) == QLatin1String("GLD#"))
      pointClass = PointClass::Gliderfield; // one with an ICAO code
    else
      pointClass = PointClass::Airfield;
  } else if (kind == QLatin1Char('2')) {
    // Ultralight fields are tested first so that they stay in when outlandings are switched off.
    if (QStringView(line).mid(23, 4) == QLatin1String("*ULM"))
      pointClass = PointClass::UltraLight;
    else if (state.loadOutlandings)
      pointClass = PointClass::Outlanding;
    else
      return;
  } else {
    return;
  }

  const QString upperName = line.mid(7, 16).simplified();
  if (upperName.isEmpty()) {
    qWarning("W2000, Line %d: Airfield name is undefined, ignoring entry!", lineNo);
    return;
  }

  // Only kind 1 airfields and the gliding sites marked "GLD#" carry one.
  QString icao;
  // Columns count from 0. With "#GLD" or "# ULM" at column 23, the characters from column 24
  // belong to the mark and would be taken for a code. "GLD#" at column 20 ends at column 23, so
  // there the code follows it.
  if (kind == QLatin1Char('1') && pointClass != PointClass::UltraLight &&
      QStringView(line).mid(23, 4) != QLatin1String("#GLD"))
    icao = line.mid(24, 4).trimmed();

  int type = typeId(MapElementType::Airfield);
  switch (pointClass) {
  case PointClass::Gliderfield:
    type = typeId(MapElementType::Gliderfield);
    break;
  case PointClass::UltraLight:
    type = typeId(MapElementType::UltraLight);
    break;
  case PointClass::Outlanding:
    type = typeId(MapElementType::Outlanding);
    break;
  case PointClass::Airfield:
    // The military test comes first, so a field with an "EDD" code whose name ends in " MIL" is
    // military, not international.
    if (icao.startsWith(QLatin1String("ET")) || upperName.endsWith(QLatin1String(" MIL")))
      type = typeId(MapElementType::MilAirport);
    else if (icao.startsWith(QLatin1String("EDD")))
      type = typeId(MapElementType::IntAirport);
    break;
  }

  QString name = Welt2000Line::titleCase(upperName);
  const QString shortName = uniqueShortName(name, state.shortNames);
  // The short name was formed just before, so this change to "UL" shows only in the full name.
  if (pointClass == PointClass::UltraLight && name.endsWith(QLatin1String(" Ul")))
    name[name.size() - 1] = QLatin1Char('L');

  // n and c point into these two byte arrays, which therefore have to stay alive and unchanged
  // until the last warning below.
  const QByteArray nameText = name.toLatin1();
  const QByteArray countryText = country.toLatin1();
  const char *n = nameText.constData();
  const char *c = countryText.constData();

  int latitude = 0;
  int longitude = 0;
  if (!Welt2000Line::position(line, lineNo, n, c, latitude, longitude))
    return;

  const WGSPoint position(latitude, longitude);
  if (state.homeRadius > 0.0 && distance(&state.home, &position) > state.homeRadius)
    return;

  // The dot keeps pairs apart: 12 and 3 give "12.3", 1 and 23 give "1.23". The first record at a
  // position wins, whatever the class of the later one.
  const QString key = QString::number(latitude) + QLatin1Char('.') + QString::number(longitude);
  if (state.coordinateKeys.contains(key)) {
    qWarning("W2000, Line %d: %s (%s) skipping entry, coordinates already in use!", lineNo, n, c);
    return;
  }
  state.coordinateKeys.insert(key);

  const QPoint mapPosition = globalMapMatrix->wgsToMap(position);

  // From here on no field can reject the record: an unreadable one only brings a warning. ok is
  // reused, so each test has to follow its own call directly.
  bool ok = false;
  const qint16 elevation = Welt2000Line::elevation(line, ok);
  if (!ok)
    qWarning("W2000, Line %d: %s (%s) missing or wrong elevation, set value to 0!", lineNo, n, c);

  const float frequency = Welt2000Line::frequency(line, ok);
  if (!ok && pointClass != PointClass::Outlanding)
    qWarning("W2000, Line %d: %s (%s) missing or wrong frequency, set value to 0!", lineNo, n, c);

  const QList<QPair<unsigned short, unsigned short>> headings = Welt2000Line::headings(line);
  if (headings.isEmpty())
    qWarning("W2000, Line %d: %s (%s) missing or wrong runway direction, set value to 0!", lineNo,
             n, c);

  const quint16 length = Welt2000Line::runwayLength(line, ok);
  if (!ok)
    qWarning("W2000, Line %d: %s (%s) missing or wrong runway length, set value to 0!", lineNo, n,
             c);

  const int surface = Welt2000Line::surface(line);

  QString comment;
  switch (pointClass) {
  case PointClass::Airfield:
    ++state.airfieldCount;
    break;
  case PointClass::Gliderfield:
    ++state.gliderfieldCount;
    break;
  case PointClass::UltraLight:
    ++state.ultraLightCount;
    break;
  case PointClass::Outlanding: {
    ++state.outlandingCount;
    const QString field = line.mid(24, 4).trimmed();
    // The number follows the two letters: "FL12" gives "Emergency Field No: 12".
    if (field.startsWith(QLatin1String("FL")))
      comment = Welt2000::tr("Emergency Field No: ") + field.mid(2, 2);
    break;
  }
  }

  Airfield airfield(name, icao, shortName, type, position, mapPosition, float(elevation), frequency,
                    country, comment, false, false, true, 0.0f);
  // Each direction pair becomes a runway of its own, all sharing the one length and surface of the
  // record.
  for (const auto &heading : std::as_const(headings))
    airfield.runways.append(Runway(float(length), heading, surface, true, true, 0.0f));

  // Ultralight, military and international fields all land in airfields, although ultralights have
  // a counter of their own.
  if (type == typeId(MapElementType::Outlanding))
    state.outlandings.append(std::move(airfield));
  else if (type == typeId(MapElementType::Gliderfield))
    state.gliderfields.append(std::move(airfield));
  else
    state.airfields.append(std::move(airfield));
}

} // namespace

Welt2000::Welt2000() = default;

Welt2000::~Welt2000() = default;

QString Welt2000::filePath()
{
  return MapContents::getMapRootDirectory() + QStringLiteral("/points/WELT2000.TXT");
}

// False leaves the three lists untouched; true says that the file was read, not that any record
// was added.
bool Welt2000::load(QList<Airfield> &airfieldList, QList<Airfield> &gliderfieldList,
                    QList<Airfield> &outlandingList)
{
  qCDebug(lcMapData, "Welt2000::load");
  const QString path = filePath();
  if (!QFileInfo::exists(path)) {
    qWarning("W2000: No Welt2000 file found in the map points directory");
    return false;
  }
  return parse(path, airfieldList, gliderfieldList, outlandingList);
}

bool Welt2000::parse(const QString &path, QList<Airfield> &airfieldList,
                     QList<Airfield> &gliderfieldList, QList<Airfield> &outlandingList)
{
  // Read whole: a device would never end, a FIFO block the reader. (A
  // folder does not open.)
  if (const QString refusal = RegularFile::refusal(path, MapDataDownloads::MaxWelt2000Bytes);
      !refusal.isEmpty() && !QFileInfo(path).isDir()) {
    qWarning().noquote() << "W2000:" << path << refusal;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("W2000: Cannot open airfield file %s!", path.toLatin1().constData());
    return false;
  }
  return parse(file, path, airfieldList, gliderfieldList, outlandingList);
}

// Rebuilds c_countryList and c_homeRadius from nothing, so a changed setting takes effect at the
// next parse.
void Welt2000::readFilterSettings()
{
  c_countryList.clear();
  const QString filter =
    globalSettings->value(QStringLiteral("/Welt2000/CountryFilter"), QString()).toString();
  if (!filter.isEmpty()) {
    static const QRegularExpression separators(QStringLiteral("[,; ]"));
    const QStringList parts = filter.split(separators, Qt::SkipEmptyParts);
    // For example, "de, at;DE" splits into de, at and DE; the second DE is dropped and sorting
    // gives AT, DE.
    for (const QString &part : parts) {
      const QString code = part.trimmed().toUpper();
      if (!code.isEmpty() && !c_countryList.contains(code))
        c_countryList.append(code);
    }
    c_countryList.sort();
  }

  double radius = globalSettings->value(QStringLiteral("/Welt2000/HomeRadius"), 0).toDouble();
  // The 500 is in the user's distance unit: in nautical miles it becomes 926 km. With a country
  // filter, a radius of 0 stays 0 and sets no distance limit.
  if (c_countryList.isEmpty() && radius == 0.0)
    radius = 500.0; // without any filter the whole world would be loaded

  c_homeRadius = 0.0;
  if (radius >= 1.0) {
    Distance dist;
    switch (Distance::getUnit()) {
    case Distance::Kilometers:
      dist.setKilometers(radius);
      break;
    case Distance::StatuteMiles:
      dist.setMiles(radius);
      break;
    default:
      dist.setNauticalMiles(radius);
      break;
    }
    c_homeRadius = dist.getKilometers();
  }
}

bool Welt2000::parse(QIODevice &device, const QString &path, QList<Airfield> &airfieldList,
                     QList<Airfield> &gliderfieldList, QList<Airfield> &outlandingList)
{
  QElapsedTimer timer;
  timer.start();

  if (!device.isOpen() || !device.isReadable()) {
    qWarning("W2000: Cannot open airfield file %s!", path.toLatin1().constData());
    return false;
  }
  if (!globalMapMatrix) {
    qWarning("W2000: No map matrix to project the points of %s!", path.toLatin1().constData());
    return false;
  }

  readFilterSettings();
  const bool loadOutlandings =
    globalSettings->value(QStringLiteral("/Welt2000/LoadOutlandings"), true).toBool();

  QStringList quoted;
  for (const QString &code : std::as_const(c_countryList))
    quoted << QLatin1Char('"') + code + QLatin1Char('"');
  qCDebug(lcMapData).noquote() << "W2000: Country Filter contains" << c_countryList.size() << "entries."
                     << QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
  qCDebug(lcMapData) << "W2000: Read Outlandings=" << loadOutlandings;
  qCDebug(lcMapData, "W2000: Home radius is set to %.1f Km", c_homeRadius);

  ParseState state(airfieldList, gliderfieldList, outlandingList);
  state.countries = QSet<QString>(c_countryList.cbegin(), c_countryList.cend());
  state.loadOutlandings = loadOutlandings;
  state.homeRadius = c_homeRadius;
  if (c_homeRadius > 0.0)
    state.home = globalMapMatrix->getHomeCoord();

  // A file saved with a UTF-8 byte-order mark is UTF-8 text; the mark itself
  // would move every column of the first record.
  static const QByteArray utf8Mark("\xEF\xBB\xBF");
  // Decided by the first line alone and kept for the rest; without the mark, the text is read as
  // Latin-9.
  bool utf8 = false;
  bool firstLine = true;
  int lineNo = 0;

  while (!device.atEnd()) {
    QByteArray raw = device.readLine();
    if (raw.isEmpty())
      break; // a read error: atEnd() may never come
    if (firstLine) {
      firstLine = false;
      if (raw.startsWith(utf8Mark)) {
        utf8 = true;
        raw.remove(0, utf8Mark.size());
      }
    }
    // The line feed goes first: in a CR LF pair the carriage return is the last byte only once the
    // feed is gone.
    if (raw.endsWith('\n'))
      raw.chop(1);
    if (raw.endsWith('\r'))
      raw.chop(1);

    const QString text = utf8 ? QString::fromUtf8(raw) : Latin9Codec::toUnicode(raw);
    // A longer line goes on as further lines.
    qsizetype start = 0;
    // Runs at least once, so an empty line is counted too. A line of two and a half times
    // MaxLength makes three records with three numbers; one of exactly MaxLength makes one.
    do {
      ++lineNo;
      readRecord(text.mid(start, Welt2000Line::MaxLength), lineNo, state);
      start += Welt2000Line::MaxLength;
    } while (start < text.size());
  }

  const int sum =
    state.airfieldCount + state.gliderfieldCount + state.ultraLightCount + state.outlandingCount;
  qCDebug(lcMapData, "W2000, Statistics from file %s: Parsing Time=%dms, Sum=%d, Airfields=%d, GL=%d, UL=%d, "
         "OL=%d",
         path.toLatin1().constData(), int(timer.elapsed()), sum, state.airfieldCount,
         state.gliderfieldCount, state.ultraLightCount, state.outlandingCount);
  return true;
}

// True means that an update is due; nothing is fetched here. Updates switched off or no file at
// all both give false.
bool Welt2000::check4update(int days)
{
  if (!globalSettings->value(QStringLiteral("/Welt2000/EnableUpdates"), true).toBool())
    return false;

  const QFileInfo info(filePath());
  if (!info.exists())
    return false;

  const qint64 age = info.lastModified().secsTo(QDateTime::currentDateTime());
  // The limit is in seconds, 2592000 for 30 days, and an age equal to it counts as due. The
  // product is 64-bit because an int would overflow beyond 24855 days. A modification time in the
  // future gives a negative age, hence false for zero or more days.
  if (age < qint64(days) * 86400) {
    qCDebug(lcMapData) << "Welt2000::check4update(): last update <" << days << "day(s), ignoring call.";
    return false;
  }
  return true;
}
