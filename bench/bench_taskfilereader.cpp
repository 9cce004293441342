// The task reader on what no task file can be: elements nested 200,000
// deep and an entity bomb, both refused before a document is built.
#include "tasks/taskfilereader.h"
#include "bench/quietbenchmarkmain.h"
#include "tests/support/hostilexml.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

namespace {

void BM_TaskFileRefused(benchmark::State &state)
{
  QByteArray bytes = state.range(0) == 0 ? HostileXml::nested(200000) : HostileXml::entityBomb();
  for (auto _ : state) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TaskFileReader reader;
    benchmark::DoNotOptimize(reader.read(buffer));
  }
}

} // namespace

BENCHMARK(BM_TaskFileRefused)->ArgName("bomb")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
  return runQuietBenchmarks(argc, argv);
}
