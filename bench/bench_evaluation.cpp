// The evaluation window over a flight of 36,000 fixes (ten hours at one fix a
// second), shown at 1 s per pixel: one step of a dragged cursor (the mouse
// move and the repaint of the visible graph), one step of a cursor set with
// its statistics (the release), and the memory the window takes above the
// loaded flight (peak resident size).
//
// With --look DIR it writes instead pictures of the evaluation window and of
// the 3-D view of a generated flight into DIR and ends.
#include "base/globalsettings.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/evaluationframe.h"
#include "evaluation/evaluationtext.h"
#include "evaluation/evaluationview.h"
#include "evaluation/igc3ddialog.h"
#include "evaluation/igc3dview.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "mapdata/mapcontents.h"
#include "tests/elements/mapfixture.h"
#include "tests/flights/syntheticroute.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int fixCount = 36000;

QList<FlightPoint> route(int fixes)
{
  std::vector<SyntheticRoute::Leg> legs;
  int seconds = 0;
  for (int i = 0; seconds < fixes - 1; ++i) {
    legs.push_back({300, 0.0, -1.2, 30.0});
    legs.push_back({180, i % 2 == 0 ? 12.0 : -12.0, 2.0, 22.0});
    legs.push_back({10, 3.0, -1.0, 30.0});
    seconds += 490;
  }
  QList<FlightPoint> all = SyntheticRoute::fly(legs);
  all.resize(fixes);
  for (qsizetype i = 0; i < all.size(); ++i)
    all[i].terrainElevation = 400 + int(150.0 * std::sin(double(i) / 700.0));
  return all;
}

// A size line of /proc/self/status in kB: "VmHWM:" the peak resident size,
// "VmRSS:" the current one.
long statusKilobytes(const char *field)
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
  return 0;
}

struct Setup
{
  Setup()
  {
    globalSettings->clear();
    globalSettings->setValue(QStringLiteral("/Evaluation/ScaleTime"), 1);
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
    FlightHeader h;
    h.pilot = QStringLiteral("Bench");
    h.date = QStringLiteral("26.12.2026");
    flight = contents->appendFlight(Flight::create(QStringLiteral("bench.igc"), route(fixCount), h));
  }
  ~Setup() { globalMapContents = nullptr; }

  MapFixture map{QSize(800, 600)};
  std::unique_ptr<MapContents> contents;
  Flight *flight = nullptr;
};

void BM_CursorSteps(benchmark::State &state)
{
  Setup setup;
  const long residentBefore = statusKilobytes("VmRSS:");
  const long peakBefore = statusKilobytes("VmHWM:");
  auto window = std::make_unique<EvaluationDialog>();
  window->resize(1000, 700);
  window->show();
  window->slotShowFlightData();
  QApplication::processEvents();
  EvaluationView *view = window->getFrame()->getView();
  QScrollArea *area = window->getFrame()->getScrollArea();
  const bool release = state.range(0) != 0;

  int step = 0;
  for (auto _ : state) {
    // The red flag walks over the flight, 5 s a step, the graph scrolled along.
    const std::time_t t = setup.flight->getStartTime() + 60 + (step++ * 5) % (fixCount - 120);
    const int x = view->timeToX(t);
    area->horizontalScrollBar()->setValue(std::max(0, x - 400));
    if (release) {
      window->slotSetCursors(setup.flight->getStartTime(), t);
    } else {
      const int from = view->timeToX(view->getSecondCursor());
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(from, 200), QPointF(from, 200), Qt::RightButton,
                        Qt::RightButton, Qt::NoModifier);
      QApplication::sendEvent(view, &press);
      QMouseEvent move(QEvent::MouseMove, QPointF(x, 200), QPointF(x, 200), Qt::NoButton, Qt::RightButton,
                       Qt::NoModifier);
      QApplication::sendEvent(view, &move);
    }
    view->repaint();
  }
  // Resident memory above the loaded flight; the peak may have been set by
  // loading the flight, so both figures.
  state.counters["rss_MB_above_flight"] = double(statusKilobytes("VmRSS:") - residentBefore) / 1024.0;
  state.counters["peak_MB_above_flight"] = double(statusKilobytes("VmHWM:") - peakBefore) / 1024.0;
  state.counters["view_width_px"] = view->width();
}
BENCHMARK(BM_CursorSteps)->Arg(0)->Arg(1)->ArgNames({"release"})->Unit(benchmark::kMillisecond);

// The statistics and sections text of the whole flight alone.
void BM_StatisticsText(benchmark::State &state)
{
  Setup setup;
  for (auto _ : state)
    benchmark::DoNotOptimize(EvaluationText::fullText(*setup.flight, 0, fixCount - 1));
}
BENCHMARK(BM_StatisticsText)->Unit(benchmark::kMillisecond);

int look(const QString &folder)
{
  QDir().mkpath(folder);
  Setup setup;
  globalSettings->setValue(QStringLiteral("/Evaluation/ScaleTime"), 10);
  globalSettings->setValue(QStringLiteral("/Evaluation/VarioSmoothness"), 4);
  globalSettings->setValue(QStringLiteral("/Evaluation/SpeedSmoothness"), 4);
  EvaluationDialog window;
  window.resize(1100, 700);
  window.show();
  window.slotShowFlightData();
  QApplication::processEvents();
  window.slotSetCursors(setup.flight->getStartTime() + 600, setup.flight->getStartTime() + 4800);
  QApplication::processEvents();
  window.grab().save(folder + QStringLiteral("/evaluation-all.png"));
  globalSettings->setValue(QStringLiteral("/Evaluation/Speed"), false);
  globalSettings->setValue(QStringLiteral("/Evaluation/Vario"), false);
  QApplication::processEvents();
  EvaluationDialog single;
  single.resize(1100, 500);
  single.show();
  single.slotShowFlightData();
  QApplication::processEvents();
  single.grab().save(folder + QStringLiteral("/evaluation-altitude.png"));

  Igc3DDialog dialog;
  dialog.show();
  dialog.slotShowFlightData();
  QApplication::processEvents();
  dialog.grab().save(folder + QStringLiteral("/igc3d.png"));
  return 0;
}

} // namespace

int main(int argc, char **argv)
{
  // Settings and map folders of a home of its own: the real ones stay untouched.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Tevra"));
  QCoreApplication::setApplicationName(QStringLiteral("tevra-bench"));
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--look") == 0)
      return look(QString::fromLocal8Bit(argv[i + 1]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
