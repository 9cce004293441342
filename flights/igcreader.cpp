/*
 * Reads an IGC flight recorder file into fixes, header texts and the declared task. Records are
 * handled in file order; date and extension records set state that the fixes after them use. A fix
 * gets its position and altitudes at once, but its time stays open: a stamp and a line number are
 * kept beside it, and after the last line the stamps are placed together and the fixes that do not
 * fit are removed. Then the altitude source is settled for the fixes left. A malformed fix record
 * or a cancel ends the reading before these last two steps.
 */
#include "flights/igcreader.h"

#include "elements/waypoint.h"
#include "flights/flightfilelines.h"
#include "flights/igcbrecord.h"
#include "flights/igcfixtimes.h"
#include "flights/readpacer.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/elevationfinder.h"

#include <QDate>
#include <QDebug>
#include <QIODevice>
#include <QObject>
#include <QRegularExpression>

#include <cstring>
#include <optional>

namespace {

// A decimal number in the characters start .. start + count - 1 of the line
// (as much of them as the line holds): blanks, an optional sign, then
// digits up to the first other character. Nothing when no digit comes.
std::optional<int> fieldNumber(const char *line, qsizetype length, qsizetype start, qsizetype count)
{
  if (start < 0 || count <= 0 || start >= length)
    return std::nullopt;
  const qsizetype end = qMin(length, start + count);
  qsizetype i = start;
  while (i < end && line[i] == ' ')
    ++i;
  bool negative = false;
  if (i < end && (line[i] == '-' || line[i] == '+')) {
    negative = line[i] == '-';
    ++i;
  }
  const qsizetype digitsStart = i;
  qint64 value = 0;
  // The limit is tested before each further digit, so the value stays at or below 999999999 and
  // fits an int; digits beyond that are left unread.
  while (i < end && line[i] >= '0' && line[i] <= '9' && value < 100000000)
    value = value * 10 + (line[i++] - '0');
  if (i == digitsStart)
    return std::nullopt;
  return int(negative ? -value : value);
}

QString text(const char *line, qsizetype length, qsizetype start, qsizetype count)
{
  if (start >= length)
    return QString();
  return FlightFileLines::decode(line + start, qMin(count, length - start));
}

} // namespace

IgcReader::IgcReader(const QString &fileName, const QHash<QString, QString> &makers)
  : fileName(fileName)
  , makers(makers)
{
}

IgcReader::~IgcReader() = default;

void IgcReader::warn(const char *what)
{
  warn(what, lineNumber);
}

void IgcReader::warn(const char *what, int line)
{
  ++warnings;
  qWarning("Tevra: %s in line %d of igc-file %s", what, line, fileName.toLatin1().constData());
}

IgcReader::Outcome IgcReader::read(QIODevice &device, ProgressForm *progress)
{
  FlightFileLines lines(device);
  ReadPacer pacer(progress, lines, 100);
  // A B record is at least 36 bytes with its line end.
  fixList.reserve(qsizetype(lines.size() / 36));
  stamps.reserve(size_t(lines.size() / 36));
  stampLines.reserve(size_t(lines.size() / 36));
  const char *line = nullptr;
  qsizetype length = 0;
  while (pacer.keepGoing() && lines.next(line, length)) {
    lineNumber = lines.lineNumber();
    if (length == 0)
      continue;
    switch (line[0]) {
    case 'B':
      // One B record that breaks the pattern ends the whole read. The fixes before it stay in the
      // list, but timeFixes() has not run, so their times are not set.
      if (!IgcBRecord::matches(line, length)) {
        syntaxErrorLine = lineNumber;
        qWarning("Tevra: Error in reading line %d in igc-file %s", lineNumber, fileName.toLatin1().constData());
        return Outcome::SyntaxError;
      }
      readB(line, length);
      break;
    case 'A':
      readA(line, length);
      break;
    case 'H':
      readH(line, length);
      break;
    case 'I':
      readI(line, length);
      break;
    case 'C':
      readC(line, length);
      break;
    default:
      break;
    }
  }
  if (pacer.wasCancelled())
    return Outcome::Cancelled;
  // The times come first because they remove fixes: chooseAltitude() then judges only by the
  // altitudes of the fixes that stay.
  timeFixes();
  chooseAltitude();
  pacer.finish();
  return Outcome::Read;
}

namespace {

// The pressure sensor text of a recorder without one: "NONE", "NIL", "N/A",
// "No sensor", "Not installed", "-".
bool namesNoSensor(const QString &text)
{
  // After "no" or "not" either nothing or a blank must follow, so "No sensor" matches and "Normal"
  // does not. An empty text does not match either.
  static const QRegularExpression none(QStringLiteral("^\\s*(none|nil|n/?a|not?(\\s.*)?|-+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  return none.match(text).hasMatch();
}

} // namespace

void IgcReader::chooseAltitude()
{
  bool pressure = false;
  bool gnss = false;
  for (const FlightPoint &fix : std::as_const(fixList)) {
    pressure = pressure || fix.pressureAltitude != 0;
    gnss = gnss || fix.gnssAltitude != 0;
  }
  // Pressure altitudes stay when there is no GNSS altitude to take instead, or when at least one
  // is not 0 and the header does not deny the sensor. With a header of "NONE" even pressure values
  // other than 0 are replaced.
  if (!gnss || (pressure && !namesNoSensor(flightHeader.pressureSensor)))
    return;
  // Replaced for all fixes, not just for those at 0, so that one flight does not mix two altitude
  // sources.
  for (FlightPoint &fix : fixList)
    fix.pressureAltitude = fix.gnssAltitude;
  flightHeader.altitudeSource = QObject::tr("GNSS altitude (the file has no pressure altitude)");
}

void IgcReader::timeFixes()
{
  // Entry i of the result belongs to entry i of fixList and stampLines; readB() appends to all
  // three lists together to keep them in step.
  const std::vector<std::optional<qint64>> times = IgcFixTimes::place(stamps);
  qsizetype kept = 0;
  int dropped = 0;
  int firstDroppedLine = 0;
  int outOfRange = 0;
  int firstOutOfRangeLine = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    const std::optional<int> time =
      times[i] ? FlightPoint::fixTime(*times[i], 0, 0) : std::optional<int>();
    if (!times[i]) {
      // Only the first line is remembered and the total counted, so a long stretch of bad stamps
      // gives one warning instead of one for each fix.
      if (dropped++ == 0)
        firstDroppedLine = stampLines[i];
      continue;
    }
    if (!time) {
      if (outOfRange++ == 0)
        firstOutOfRangeLine = stampLines[i];
      continue;
    }
    // Closes the gaps in place. The target never lies after the source, so no fix is overwritten
    // before it is copied: with fix 1 of 0, 1, 2 dropped, fix 2 moves to place 1 and the list is
    // cut to two.
    FlightPoint &fix = fixList[kept++];
    fix = fixList[qsizetype(i)];
    fix.time = *time;
  }
  fixList.resize(kept);
  if (dropped > 0) {
    ++warnings;
    qWarning("Tevra: %d fixes dropped whose time does not follow the flight (the first in line %d) of igc-file %s",
             dropped, firstDroppedLine, fileName.toLatin1().constData());
  }
  if (outOfRange > 0) {
    ++warnings;
    qWarning("Tevra: %d fixes dropped whose time is out of range (the first in line %d) of igc-file %s",
             outOfRange, firstOutOfRangeLine, fileName.toLatin1().constData());
  }
  stamps.clear();
  stampLines.clear();
}

void IgcReader::readA(const char *line, qsizetype length)
{
  QString code = text(line, length, 1, 3).toUpper();
  // A code that begins with X is looked up as "XXX", whatever its other two characters are.
  if (length > 1 && line[1] == 'X')
    code = QStringLiteral("XXX");
  // A code without an entry gives an empty name; the text then says the manufacturer is unknown
  // but still shows the code.
  QString maker = makers.value(code);
  if (maker.isEmpty())
    maker = QObject::tr("unknown manufacturer");
  maker += QStringLiteral(" (") + code + QLatin1Char(')');
  const QString serial = text(line, length, 4, 3).toUpper();
  if (!serial.isEmpty())
    maker += QStringLiteral(", ") + serial;
  flightHeader.manufacturer = maker;
}

void IgcReader::readH(const char *line, qsizetype length)
{
  // The key is the four characters after the H in upper case, so "HFPLT" is found as "FPLT" in
  // either case. A shorter line gives a shorter key that matches nothing.
  const QByteArray key = QByteArray(line + 1, qMin<qsizetype>(4, length - 1)).toUpper();
  // The date is parsed rather than stored as text, because the fix times depend on it.
  if (key == "FDTE") {
    readFlightDate(line, length);
    return;
  }
  QString FlightHeaderTexts::*field = nullptr;
  static const struct
  {
    const char *key;
    QString FlightHeaderTexts::*field;
  } fields[] = {
    {"FPLT", &FlightHeaderTexts::pilot},          {"PCM2", &FlightHeaderTexts::copilot},
    {"FGTY", &FlightHeaderTexts::gliderType},     {"FGID", &FlightHeaderTexts::gliderId},
    {"FRFW", &FlightHeaderTexts::firmwareVersion}, {"FRHW", &FlightHeaderTexts::hardwareVersion},
    {"FFTY", &FlightHeaderTexts::recorderType},   {"FGPS", &FlightHeaderTexts::gpsManufacturer},
    {"FDTM", &FlightHeaderTexts::gpsDatum},       {"FPRS", &FlightHeaderTexts::pressureSensor},
    {"FCID", &FlightHeaderTexts::competitionId},  {"FCCL", &FlightHeaderTexts::competitionClass},
  };
  for (const auto &entry : fields)
    if (key == entry.key)
      field = entry.field;
  if (field == nullptr)
    return;
  const void *colon = std::memchr(line, ':', size_t(length));
  // The value is what follows the first colon; without a colon the whole line is stored. A
  // repeated record replaces the earlier text.
  const qsizetype start = colon ? static_cast<const char *>(colon) - line + 1 : 0;
  flightHeader.*field = FlightFileLines::decode(line + start, length - start);
}

// HFDTEddmmyy, or HFDTEDATE:ddmmyy,nn (the later form with a flight number);
// blanks may follow the colon.
void IgcReader::readFlightDate(const char *line, qsizetype length)
{
  // The date follows the five characters "HFDTE", or the ten of "HFDTEDATE:".
  qsizetype start = 5;
  const QByteArray rest(line + qMin<qsizetype>(5, length), length - qMin<qsizetype>(5, length));
  if (rest.toUpper().startsWith("DATE:"))
    start = 10;
  while (start < length && line[start] == ' ')
    ++start;
  // All six digits are checked first, so the three numbers below are sure to hold a value when
  // they are dereferenced.
  for (qsizetype i = start; i < start + 6; ++i) {
    if (i >= length || line[i] < '0' || line[i] > '9') {
      warn("Flight date is no date");
      return;
    }
  }
  const int day = *fieldNumber(line, length, start, 2);
  const int month = *fieldNumber(line, length, start + 2, 2);
  const int year = *fieldNumber(line, length, start + 4, 2);
  // Years 81 to 99 belong to the 1900s and 0 to 80 to the 2000s.
  const bool lastCentury = year > 80;
  const int fullYear = (lastCentury ? 1900 : 2000) + year;
  if (!QDate::isValid(fullYear, month, day)) {
    warn("Flight date is no date");
    return;
  }
  // The digits are reordered to year, month and day: 150805 becomes 2005-08-15.
  const QString digits = QString::fromLatin1(line + start, 6);
  flightHeader.date = QLatin1String(lastCentury ? "19" : "20") + digits.mid(4, 2) + QLatin1Char('-') +
                      digits.mid(2, 2) + QLatin1Char('-') + digits.left(2);
  // Reached only with a valid date: after a bad one the following fixes stay with the date before
  // it. The count rises with each accepted record, even if the day repeats, and IgcFixTimes starts
  // placing anew at every change of it.
  dayBase = qint64(dateToTime(fullYear, month, day));
  ++dateCount;
}

void IgcReader::readI(const char *line, qsizetype length)
{
  const int count = fieldNumber(line, length, 1, 2).value_or(0);
  if (count < 1 || count > 10)
    qWarning("Tevra: Too much options in line %d of igc-file %s", lineNumber, fileName.toLatin1().constData());
  noiseExtensions.clear();
  extensionReported.clear();
  for (int k = 0; k < count; ++k) {
    // Each extension takes seven characters after the "I" and the two-digit count: first and last
    // character, two digits each, then the code.
    const qsizetype at = 3 + 7 * qsizetype(k);
    if (at + 7 > length) {
      warn("I record ends before all its extensions");
      break;
    }
    const std::optional<int> first = fieldNumber(line, length, at, 2);
    const std::optional<int> last = fieldNumber(line, length, at + 2, 2);
    if (!first || !last || *first < 1 || *last < *first) {
      warn("Extension with impossible characters in I record");
      continue;
    }
    IgcExtension extension;
    // The record counts characters from 1 and includes the last one: 3638ENL gives start 35 and
    // length 3, directly behind the fixed part of the B record.
    extension.start = *first - 1;
    extension.length = *last - *first + 1;
    extension.code = QByteArray(line + at + 4, 3);
    // Only engine noise extensions are kept, with their code in any case; the others have no use
    // in readB().
    if (qstricmp(extension.code.constData(), "ENL") != 0)
      continue;
    noiseExtensions.push_back(extension);
    extensionReported.push_back(false);
  }
}

namespace {

// A declared point standing for a zero take-off or landing: name and
// position of the point it copies, no leg, type unset.
std::unique_ptr<Waypoint> declaredCopy(const Waypoint &point)
{
  auto copy = std::make_unique<Waypoint>();
  copy->name = point.name;
  copy->position = point.position;
  copy->mapPosition = point.mapPosition;
  return copy;
}

} // namespace

void IgcReader::readC(const char *line, qsizetype length)
{
  // A turn point has its hemisphere letters at characters 8 and 17. A C record with neither is
  // taken for something other than a point and passed over without a warning.
  const bool latitudeLetter = length > 8 && (line[8] == 'N' || line[8] == 'S');
  const bool longitudeLetter = length > 17 && (line[17] == 'W' || line[17] == 'E');
  if (!latitudeLetter && !longitudeLetter)
    return;
  const std::optional<int> latDegrees = fieldNumber(line, length, 1, 2);
  const std::optional<int> latMinutes = fieldNumber(line, length, 3, 5);
  const std::optional<int> lonDegrees = fieldNumber(line, length, 9, 3);
  const std::optional<int> lonMinutes = fieldNumber(line, length, 12, 5);
  // fieldNumber() accepts a sign, hence the tests for negative values. The length test makes sure
  // that character 17, read below, exists.
  if (!latDegrees || !latMinutes || !lonDegrees || !lonMinutes || length < 18 || *latDegrees < 0 ||
      *latMinutes < 0 || *lonDegrees < 0 || *lonMinutes < 0 || *latDegrees > 90 || *lonDegrees > 180) {
    warn("Task point with no position in C record");
    return;
  }
  // The minutes are in thousandths, and ten units make one of them: 47 degrees and 30500 give
  // 28200000 + 305000 = 28505000.
  const int latitude = *latDegrees * 600000 + *latMinutes * 10;
  const int longitude = *lonDegrees * 600000 + *lonMinutes * 10;

  // A zero coordinate marks a take-off or landing that was left open. Before the first real point
  // it is only noted, as there is nothing to copy yet; after one, the last real point is copied.
  // The records zero, A, B, zero thus give the task A, A, B, B.
  if (latitude == 0 || longitude == 0) {
    if (previousDeclared == nullptr)
      takeOffOwed = true;
    // A zero record directly after another one adds no second copy.
    if (declaredCount != 0 && declaredCount - 1 != lastZeroIndex && previousDeclared != nullptr) {
      flightHeader.task.push_back(declaredCopy(*previousDeclared));
    }
    lastZeroIndex = declaredCount;
  } else {
    auto point = std::make_unique<Waypoint>();
    point->name = text(line, length, 18, 20);
    point->position.setPos(line[8] == 'S' ? -latitude : latitude, line[17] == 'W' ? -longitude : longitude);
    if (globalMapMatrix)
      point->mapPosition = globalMapMatrix->wgsToMap(point->position);
    point->type = 0;
    // The leg runs from the last real point, not from a copy; the first real point has no leg.
    point->legDistance = previousDeclared ? distance(previousDeclared, point.get()) : 0.0;
    if (takeOffOwed) {
      // Without it the start would become the take-off and the first turn
      // point the start, and the task would lose its first leg.
      flightHeader.task.push_back(declaredCopy(*point));
      takeOffOwed = false;
    }
    // Taken before the move, which leaves the local pointer empty. The waypoint itself stays where
    // it is when the task takes it over, so the address holds for the next leg.
    previousDeclared = point.get();
    flightHeader.task.push_back(std::move(point));
  }
  ++declaredCount;
}

int IgcReader::engineNoise(const char *line, qsizetype length)
{
  int noise = -1;
  // If several noise extensions give a number, the last one counts; if none does, the result is
  // -1.
  for (size_t k = 0; k < noiseExtensions.size(); ++k) {
    const IgcExtension &extension = noiseExtensions[k];
    if (qint64(extension.start) + extension.length > length) {
      if (!extensionReported[k]) {
        extensionReported[k] = true;
        warn("ENL extension lies outside the B record (reported once); ignored");
      }
      continue;
    }
    if (const std::optional<int> value = fieldNumber(line, length, extension.start, extension.length))
      noise = *value;
  }
  return noise;
}

void IgcReader::readB(const char *line, qsizetype length)
{
  // read() does not check its characters; it relies on read() of this class having called
  // matches() on the line.
  const IgcBRecord record = IgcBRecord::read(line);
  // Fixes with validity "V" are left out without a warning.
  if (!record.valid)
    return;
  if (!record.isPlausible()) {
    warn("B record with impossible time or position; no fix");
    return;
  }
  const int noise = noiseExtensions.empty() ? -1 : engineNoise(line, length);
  // Exactly 0, 0 is taken as no position, again without a warning; a fix with only one coordinate
  // at 0 stays.
  if (record.latitude() == 0 && record.longitude() == 0)
    return;

  // The stamp keeps the date in force at this line, since later date records change dayBase and
  // dateCount. Nothing may return between here and the append below, or the lists would no longer
  // match.
  IgcFixTimes::Stamp stamp;
  stamp.secondsOfDay = int(record.secondsOfDay());
  stamp.dayBase = dayBase;
  stamp.dateCount = dateCount;
  stamps.push_back(stamp);
  stampLines.push_back(lineNumber);

  FlightPoint fix;
  fix.position.setPos(record.latitude(), record.longitude());
  if (globalMapMatrix)
    fix.mapPosition = globalMapMatrix->wgsToMap(fix.position);
  fix.pressureAltitude = record.pressureAltitude;
  fix.gnssAltitude = record.gnssAltitude;
  fix.engineNoise = noise;
  // Needs the map position, so it follows the conversion. The time is the one value still open;
  // timeFixes() sets it.
  fix.terrainElevation = ElevationFinder::instance()->elevation(fix.position, fix.mapPosition);
  fixList.append(fix);
}
