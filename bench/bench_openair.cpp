// OpenAir reader: a generated file of 5000 airspaces with a few hundred
// points each (polygons, circles, angle and coordinate arcs), parsed from
// memory. Reports the time per file, airspaces per second and the peak
// resident memory of the process.
//
// For the peak memory of a parse alone compare the maximum resident sizes of
// two runs under /usr/bin/time -v:
//   bench_openair --benchmark_filter=BM_OpenAirGenerate
//   bench_openair --benchmark_filter=BM_OpenAirParse
#include "elements/sortableairspacelist.h"
#include "geo/mapmatrix.h"
#include "mapdata/openairparser.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QtGlobal>

#include <cmath>

#include <sys/resource.h>

namespace {

constexpr int airspaceCount = 5000;

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray coordinate(double lat, double lon)
{
  const auto part = [](double v, char pos, char neg, int width) {
    const char hemisphere = v < 0 ? neg : pos;
    v = std::fabs(v);
    const int d = int(v);
    const int m = int((v - d) * 60);
    const double s = ((v - d) * 60 - m) * 60;
    return QByteArray::number(d).rightJustified(width, '0') + ':' +
           QByteArray::number(m).rightJustified(2, '0') + ':' +
           QByteArray::number(s, 'f', 1).rightJustified(4, '0') + ' ' + hemisphere;
  };
  return part(lat, 'N', 'S', 2) + ' ' + part(lon, 'E', 'W', 3);
}

// Classes from the built-in table; every fourth airspace a circle, every
// fourth one polygon and arcs, the rest plain polygons of 300 points.
QByteArray generateFile()
{
  static const char *const classes[] = {"A", "B", "C",   "D",   "E", "R",
                                        "Q", "P", "CTR", "TMZ", "W", "GSEC"};
  QByteArray file;
  file += "* generated airspace file\r\n";
  for (int i = 0; i < airspaceCount; ++i) {
    const double lat = 44.0 + (i % 100) * 0.1;
    const double lon = 5.0 + (i / 100) * 0.2;
    file += "AC ";
    file += classes[i % 12];
    file += "\r\nAN Airspace " + QByteArray::number(i) + "\r\nAL " +
            QByteArray::number(500 + (i % 10) * 100) + " ft AGL\r\nAH FL" +
            QByteArray::number(65 + i % 50) + "\r\n";
    switch (i % 4) {
    case 0:
      file += "V X=" + coordinate(lat, lon) + "\r\nDC " + QByteArray::number(3 + i % 10) + "\r\n";
      break;
    case 1:
      for (int k = 0; k < 100; ++k)
        file += "DP " + coordinate(lat + k * 0.0005, lon) + "\r\n";
      file += "V X=" + coordinate(lat + 0.05, lon + 0.05) + "\r\nV D=-\r\nDA 4,270,90\r\n";
      file += "V D=+\r\nDB " + coordinate(lat + 0.1, lon + 0.05) + ", " +
              coordinate(lat, lon + 0.15) + "\r\n";
      break;
    default:
      for (int k = 0; k < 300; ++k) {
        const double t = k * 2 * 3.141592653589793 / 300;
        file += "DP " + coordinate(lat + 0.05 * std::cos(t), lon + 0.07 * std::sin(t)) + "\r\n";
      }
      break;
    }
  }
  return file;
}

long maxRssKb()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_OpenAirParse(benchmark::State &state)
{
  static const bool ready = [] {
    qInstallMessageHandler(dropMessages);
    globalMapMatrix = new MapMatrix;
    return true;
  }();
  (void)ready;

  QByteArray file = generateFile();
  int read = 0;
  long points = 0;
  for (auto _ : state) {
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    OpenAirParser parser;
    SortableAirspaceList list;
    parser.parse(buffer, QStringLiteral("/nonexistent/bench/generated.txt"), list);
    read = list.size();
    points = 0;
    for (const Airspace &as : list)
      points += as.outline.size();
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * read);
  state.SetBytesProcessed(state.iterations() * file.size());
  state.counters["airspaces"] = read;
  state.counters["points"] = double(points);
  state.counters["file_MB"] = file.size() / 1048576.0;
  state.counters["peak_rss_MB"] = maxRssKb() / 1024.0;
}

BENCHMARK(BM_OpenAirParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same file generated only: the baseline of the memory comparison.
void BM_OpenAirGenerate(benchmark::State &state)
{
  for (auto _ : state) {
    QByteArray file = generateFile();
    benchmark::DoNotOptimize(file.data());
  }
}

BENCHMARK(BM_OpenAirGenerate)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
