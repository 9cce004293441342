#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

// The main of a benchmark that needs an application object and must not
// print the code's debug and warning lines between its figures.
inline int runQuietBenchmarks(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.warning=false"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
