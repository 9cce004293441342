// Parsing speed and peak memory of the openAIP point readers on generated
// files of 20,000 records (airfields with radio and runways, navigation aids,
// hotspots). Run: ./bench/bench_openaip
#include "elements/airfield.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "geo/mapmatrix.h"
#include "mapdata/openaip.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Shared by the generators and the benchmarks: each file holds this many records, checkCount
// expects exactly this many back, and the items-per-second rates are scaled by it, so changing it
// keeps the three in step.
constexpr int recordCount = 20000;

// Messages raised while parsing are dropped, so that printing them does not count in the timings.
// A fatal one still ends the process, but without its text.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
  if (type == QtFatalMsg)
    std::abort();
}

// Positions spread over central Europe, names unique, values as real files
// write them.
QByteArray coordinates(int i)
{
  // For i = 1000 this gives latitude 44.03, longitude 2.0 + 0.5 + 12 * 0.003 = 2.536 and, below,
  // elevation 1200. Latitude starts again after 997 records, when longitude moves on by 0.5; the
  // small i % 13 shift stays under 0.04, so no two records share a position.
  const double lat = 44.0 + (i % 997) * 0.01;
  const double lon = 2.0 + (i / 997) * 0.5 + (i % 13) * 0.003;
  return "<GEOLOCATION><LAT>" + QByteArray::number(lat, 'f', 6) + "</LAT><LON>" +
         QByteArray::number(lon, 'f', 6) + "</LON><ELEV UNIT=\"M\">" +
         QByteArray::number(200 + i % 1500) + "</ELEV></GEOLOCATION>";
}

// Opens the document and the container element. The caller has to append the matching closing tags
// of both, or the XML is not well formed.
QByteArray header(const char *container)
{
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<OPENAIP VERSION=\"367810a\" DATAFORMAT=\"1.1\">\n<") +
         container + ">\n";
}

QByteArray airfieldFile()
{
  QByteArray out = header("WAYPOINTS");
  for (int i = 0; i < recordCount; ++i) {
    // Stays within 0 to 179, so that the opposite direction, tc + 180, stays below 360. Record 100
    // gets 700 % 180 = 160 and 340.
    const int tc = (i * 7) % 180;
    out += "<AIRPORT TYPE=\"" + QByteArray(i % 3 ? "AF_CIVIL" : "GLIDING") +
           "\">\n <COUNTRY>DE</COUNTRY>\n <NAME>AIRFIELD NUMBER " + QByteArray::number(i) +
           "</NAME>\n <ICAO>ED" + QByteArray::number(i % 100) + "</ICAO>\n " + coordinates(i) +
           "\n <RADIO CATEGORY=\"COMMUNICATION\"><FREQUENCY>123.500</FREQUENCY><TYPE>INFO</TYPE>"
           "<DESCRIPTION>Info</DESCRIPTION></RADIO>\n"
           " <RWY OPERATIONS=\"ACTIVE\"><NAME>09/27</NAME><SFC>GRAS</SFC>"
           "<LENGTH UNIT=\"M\">800</LENGTH><WIDTH UNIT=\"M\">30</WIDTH><DIRECTION TC=\"" +
           QByteArray::number(tc) + "\"/><DIRECTION TC=\"" + QByteArray::number(tc + 180) +
           "\"/></RWY>\n</AIRPORT>\n";
  }
  return out + "</WAYPOINTS>\n</OPENAIP>\n";
}

QByteArray navaidFile()
{
  QByteArray out = header("NAVAIDS");
  for (int i = 0; i < recordCount; ++i) {
    out += "<NAVAID TYPE=\"VOR-DME\">\n <COUNTRY>DE</COUNTRY>\n <NAME>BEACON " +
           QByteArray::number(i) + "</NAME>\n <ID>B" + QByteArray::number(i) + "</ID>\n " +
           coordinates(i) +
           "\n <RADIO><FREQUENCY>113.85</FREQUENCY><CHANNEL>86X</CHANNEL></RADIO>\n"
           " <PARAMS><DECLINATION>2</DECLINATION><ALIGNEDTOTRUENORTH>FALSE</ALIGNEDTOTRUENORTH>"
           "<RANGE UNIT=\"NM\">100</RANGE></PARAMS>\n</NAVAID>\n";
  }
  return out + "</NAVAIDS>\n</OPENAIP>\n";
}

QByteArray hotspotFile()
{
  QByteArray out = header("HOTSPOTS");
  for (int i = 0; i < recordCount; ++i) {
    out += "<HOTSPOT>\n <COUNTRY>DE</COUNTRY>\n <NAME>HOTSPOT " + QByteArray::number(i) +
           "</NAME>\n <COMMENT>south face</COMMENT>\n " + coordinates(i) + "\n</HOTSPOT>\n";
  }
  return out + "</HOTSPOTS>\n</OPENAIP>\n";
}

// Owns the temporary directory, which is deleted with everything in it when the object goes; it
// must therefore outlive the last benchmark.
struct Files {
  QTemporaryDir dir;
  QString airfields;
  QString navaids;
  QString hotspots;
};

// Benchmark functions receive nothing but their state, so they find the input paths here. It
// points at a local of main and has to be set before the first call of write() or of a parse
// function.
Files *files = nullptr;

QString write(const QString &name, const QByteArray &content)
{
  // A short write counts as a failure too, because a cut file would only show up later as a wrong
  // record count. The file is closed on return, before a reader opens it.
  const QString path = files->dir.path() + QLatin1Char('/') + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  return path;
}

// Reader and list are new on each call, so nothing carries over between iterations, and freeing
// them is part of the measured time. The plain signature lets one function serve both the
// benchmark and peakKilobytes().
int parseAirfields()
{
  OpenAip reader;
  QList<Airfield> list;
  QString error;
  reader.readAirfields(files->airfields, list, error, false);
  return int(list.size());
}

int parseNavaids()
{
  OpenAip reader;
  QList<RadioPoint> list;
  QString error;
  reader.readNavAids(files->navaids, list, error, false);
  return int(list.size());
}

int parseHotspots()
{
  OpenAip reader;
  QList<SinglePoint> list;
  QString error;
  reader.readHotspots(files->hotspots, list, error, false);
  return int(list.size());
}

// Guards the timing: a reader that drops records would look fast, so a wrong count marks the
// benchmark as failed instead.
void checkCount(benchmark::State &state, int count)
{
  if (count != recordCount)
    state.SkipWithError("not every record was read");
}

void BM_ReadAirfields(benchmark::State &state)
{
  for (auto _ : state)
    checkCount(state, parseAirfields());
  state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_ReadAirfields)->Unit(benchmark::kMillisecond);

void BM_ReadNavAids(benchmark::State &state)
{
  for (auto _ : state)
    checkCount(state, parseNavaids());
  state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_ReadNavAids)->Unit(benchmark::kMillisecond);

void BM_ReadHotspots(benchmark::State &state)
{
  for (auto _ : state)
    checkCount(state, parseHotspots());
  state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_ReadHotspots)->Unit(benchmark::kMillisecond);

// The stream reader alone over the airfield file: the floor of any reader.
void BM_ScanAirfieldTokens(benchmark::State &state)
{
  for (auto _ : state) {
    QFile file(files->airfields);
    if (!file.open(QIODevice::ReadOnly))
      state.SkipWithError("cannot open");
    QXmlStreamReader xml(&file);
    qint64 tokens = 0;
    // atEnd() also turns true on a parse error, so the loop ends on a damaged file as well.
    while (!xml.atEnd()) {
      xml.readNext();
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  // Counted in records, not tokens, so the rate compares directly with BM_ReadAirfields.
  state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_ScanAirfieldTokens)->Unit(benchmark::kMillisecond);

// Peak resident memory (kB) of a child process that parses once; the
// baseline child parses nothing.
long peakKilobytes(int (*parse)())
{
  // Output still buffered at the fork would otherwise exist in both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // The child leaves through _exit, which runs no destructors or exit handlers; the temporary
  // directory therefore stays in place for the parent and the later children.
  if (pid == 0) {
    if (parse)
      parse();
    ::_exit(0);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, whereas RUSAGE_CHILDREN would give the largest of
  // all children so far.
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
    return -1;
  return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
  qInstallMessageHandler(quietHandler);
  // The matrix is in place before the first fork and the first benchmark, so children inherit it.
  auto matrix = std::make_unique<MapMatrix>();
  globalMapMatrix = matrix.get();

  Files generated;
  files = &generated;
  const QByteArray airfields = airfieldFile();
  const QByteArray navaids = navaidFile();
  const QByteArray hotspots = hotspotFile();
  generated.airfields = write(QStringLiteral("bench_wpt.aip"), airfields);
  generated.navaids = write(QStringLiteral("bench_nav.aip"), navaids);
  generated.hotspots = write(QStringLiteral("bench_hot.aip"), hotspots);

  // Memory is measured before the benchmarks run, since a child starts with the pages of its
  // parent and heap left by earlier parses would blur the result. The generated arrays are still
  // held here, in the baseline as in the other children, so they cancel out in the difference.
  const long base = peakKilobytes(nullptr);
  std::printf("Files of %d records: airfields %lld kB, navaids %lld kB, hotspots %lld kB\n",
              recordCount, static_cast<long long>(airfields.size() / 1024),
              static_cast<long long>(navaids.size() / 1024),
              static_cast<long long>(hotspots.size() / 1024));
  std::printf("Peak resident memory of one parse (baseline %ld kB):\n", base);
  const struct {
    const char *name;
    int (*parse)();
  } kinds[] = {{"airfields", parseAirfields}, {"navaids", parseNavaids}, {"hotspots", parseHotspots}};
  for (const auto &kind : kinds) {
    const long peak = peakKilobytes(kind.parse);
    std::printf("  %-9s %ld kB (+%ld kB)\n", kind.name, peak, peak - base);
  }

  // Benchmark flags are read only here, so a filter does not skip the file generation or the
  // memory figures above.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Cleared while the matrix still exists, so the global does not dangle when the unique_ptr
  // releases it.
  globalMapMatrix = nullptr;
  return 0;
}
