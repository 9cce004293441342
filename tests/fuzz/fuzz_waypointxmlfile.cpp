// Fuzz target of the native XML reader: one file from memory. What it
// reads must come back from what it writes, and the stream reader alone
// must give the same as the reader with its scanner.
#include "elements/runway.h"
#include "waypointfuzzsetup.h"
#include "waypoints/waypointxmlfile.h"

#include <bit>

namespace {

// What a reading gave, every field of every waypoint.
QString transcript(bool read, const WaypointCatalog::ReadReport &report, const WaypointCatalog &catalog)
{
  // The report's counts go in first, so two readings that give the same waypoints but skip a
  // different number of records still differ.
  QString out = QStringLiteral("%1 %2 %3 %4\n").arg(read).arg(report.skipped).arg(report.records).arg(report.emptyFile);
  for (const Waypoint *wp : catalog.getWaypointList()) {
    // A null text is written without quotes and an empty one as a pair of quotes, because
    // comparing the strings directly would treat the two as equal.
    for (const QString *text : {&wp->name, &wp->description, &wp->icao, &wp->comment, &wp->country})
      out += (text->isNull() ? QStringLiteral("null") : QLatin1Char('"') + *text + QLatin1Char('"')) + QLatin1Char('|');
    // Elevation and frequency go in as their 32 raw bits, so no rounding or formatting can make
    // two different values look alike.
    out += QStringLiteral("%1|%2|%3|%4|%5|%6")
             .arg(wp->type)
             .arg(wp->position.lat())
             .arg(wp->position.lon())
             .arg(std::bit_cast<quint32>(wp->elevation))
             .arg(std::bit_cast<quint32>(wp->frequency))
             .arg(wp->importance);
    for (const Runway &rw : wp->runways)
      out += QStringLiteral("|%1 %2 %3 %4 %5 %6 %7")
               .arg(std::bit_cast<quint32>(rw.length))
               .arg(rw.heading.first)
               .arg(rw.heading.second)
               .arg(rw.surface)
               .arg(rw.isOpen)
               .arg(rw.isBidirectional)
               .arg(std::bit_cast<quint32>(rw.width));
    out += QLatin1Char('\n');
  }
  return out;
}

} // namespace

// The transcripts are compared even when both readings fail; only a successful first reading goes
// on to the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  WaypointFuzz::Case input(data, size);
  WaypointCatalog &catalog = input.catalog;
  WaypointCatalog::ReadReport report;
  const bool read = WaypointXmlFile::read(input.buffer, QStringLiteral("fuzz.tevrawp"), catalog, report);

  // The first reading has moved the position in its buffer, so the second gets its own over the
  // same bytes.
  WaypointFuzz::Input again(input.bytes);
  WaypointCatalog plain(QStringLiteral("/nonexistent/plain.tevrawp"));
  WaypointCatalog::ReadReport plainReport;
  const bool plainRead = WaypointXmlFile::readAnyLayout(again.buffer, QStringLiteral("fuzz.tevrawp"), plain, plainReport);
  if (transcript(read, report, catalog) != transcript(plainRead, plainReport, plain))
    std::abort();

  // The tolerance of 0 asks for the very same coordinates back.
  if (read)
    WaypointFuzz::checkRoundTrip(
      catalog, [](QIODevice &out, const QList<Waypoint *> &list) { return WaypointXmlFile::write(out, list, QStringLiteral("fuzz")); },
      [](QIODevice &in, WaypointCatalog &again) {
        // This report is not looked at: a waypoint lost here shows up in checkRoundTrip's count.
        WaypointCatalog::ReadReport againReport;
        WaypointXmlFile::read(in, QStringLiteral("again"), again, againReport);
      },
      0);
  return 0;
}
