#include "base/layerbands.h"
#include "testenv.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Set in the fresh process that looks at Qt's fills.
constexpr char FillProbe[] = "TEVRA_TEST_FILL_PROBE";

int threadCount()
{
  return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Whether a translucent fill of rows rows across a picture, painted on a
// thread of its own as a band is, starts threads of the process.
bool fillStartsThreads(int rows)
{
  bool started = false;
  const std::unique_ptr<QThread> thread(QThread::create([rows, &started] {
    QImage picture(1920, LayerBands::MaxBandRows + 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const int before = threadCount();
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, picture.width(), rows), QColor(200, 40, 90, 120));
    painter.end();
    started = threadCount() > before;
  }));
  thread->start();
  thread->wait();
  return started;
}

} // namespace

class TestLayerBands : public QObject
{
  Q_OBJECT

private slots:
  void cleanup() { LayerBands::setBandCount(0); }

  // The bands cover the area row by row, each row once, whether of equal
  // height or of equal cost, for costs piled on a few rows, spread, all on
  // the last row, or none at all; in a tall area no band is taller than
  // MaxBandRows, however the costs cut it.
  void bandsCoverTheAreaOnce_data()
  {
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("costs");
    QTest::addColumn<int>("height");
    for (int height : {45, 1080})
      for (int bands : {1, 2, 7, 15, 30, 64})
        for (int costs : {0, 1, 2, 3, 4})
          QTest::addRow("%d rows, %d bands, costs %d", height, bands, costs) << bands << costs << height;
  }

  void bandsCoverTheAreaOnce()
  {
    QFETCH(int, bands);
    QFETCH(int, costs);
    QFETCH(int, height);
    LayerBands::setBandCount(bands);
    const QRect area(3, 10, 50, height);
    std::vector<double> rowCosts;
    QRandomGenerator random(quint32(bands * 10 + costs));
    switch (costs) {
    case 1: // none: equal heights
      break;
    case 2:
      rowCosts.assign(size_t(area.height()), 0.0);
      rowCosts[5] = 100.0;
      rowCosts[6] = 1.0;
      break;
    case 3:
      for (int y = 0; y < area.height(); ++y)
        rowCosts.push_back(random.bounded(10.0));
      break;
    case 4:
      rowCosts.assign(size_t(area.height()), 0.0);
      rowCosts.back() = 5.0;
      break;
    default:
      rowCosts.assign(size_t(area.height()), 0.0);
      break;
    }
    const std::vector<QRect> drawn = LayerBands::cut(area, rowCosts);
    // The dearest first, with costs.
    auto costOf = [&](const QRect &band) {
      double sum = 0.0;
      for (int y = band.top(); y <= band.bottom(); ++y)
        sum += rowCosts.size() == size_t(area.height()) ? rowCosts[size_t(y - area.top())] : 0.0;
      return sum;
    };
    for (size_t b = 1; b < drawn.size(); ++b)
      QVERIFY(costOf(drawn[b - 1]) >= costOf(drawn[b]));
    const int tallest = LayerBands::MaxBandRows;
    QVERIFY(int(drawn.size()) <= std::max(bands, 1) + (bands > 1 ? (height + tallest - 1) / tallest : 0));
    std::vector<int> rows(size_t(area.height()), 0);
    for (const QRect &band : drawn) {
      QVERIFY(!band.isEmpty());
      if (bands > 1)
        QVERIFY2(band.height() <= tallest, qPrintable(QString::number(band.height())));
      QCOMPARE(band.left(), area.left());
      QCOMPARE(band.width(), area.width());
      for (int y = band.top(); y <= band.bottom(); ++y) {
        QVERIFY(area.contains(area.left(), y));
        ++rows[size_t(y - area.top())];
      }
    }
    QVERIFY(std::all_of(rows.begin(), rows.end(), [](int n) { return n == 1; }));
  }

  // The band limit follows Qt's raster engine: a fill of MaxBandRows rows
  // stays on the band's thread, one a row more goes to Qt's own thread pool,
  // whose threads would compete with the bands' workers. When a Qt version
  // moves that threshold, this fails and the limit is to be measured again
  // (bench_mapdensity, with and without it). Looked at in a fresh process
  // (this program run again for this function), as the pool's threads, once
  // started, stay for a while.
  void tallerFillsGoToQtsThreadPool()
  {
    if (qEnvironmentVariableIsSet(FillProbe)) {
      // The lower fill first: the taller one leaves the pool's threads.
      QVERIFY2(!fillStartsThreads(LayerBands::MaxBandRows), "a fill of MaxBandRows rows started threads");
      QVERIFY2(fillStartsThreads(LayerBands::MaxBandRows + 1), "a fill of MaxBandRows + 1 rows started no thread");
      return;
    }
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(FillProbe), QStringLiteral("1"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tallerFillsGoToQtsThreadPool")});
    QVERIFY(probe.waitForFinished(-1));
    const QByteArray output = probe.readAll();
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0, output.constData());
  }

  // Costs added as steps give each row what adding them row by row gives:
  // reaches inside, across and beyond the view, empty and one row high.
  void rowStepsGiveTheRowCosts()
  {
    const QRect view(0, 0, 300, 200);
    QRandomGenerator random(3);
    std::vector<double> steps(size_t(view.height()) + 1, 0.0);
    std::vector<double> plain(size_t(view.height()), 0.0);
    for (int i = 0; i < 500; ++i) {
      const QRect reach(random.bounded(-100, 350), random.bounded(-100, 250), random.bounded(0, 200),
                        random.bounded(0, i % 7 == 0 ? 2 : 300));
      const double points = random.bounded(1000.0);
      const double weight = i % 2 ? LayerBands::OpaqueFill : LayerBands::TranslucentFill;
      LayerBands::addRowCost(steps, view, reach, points, weight);
      const QRect shown = reach.intersected(view);
      for (int y = shown.top(); !shown.isEmpty() && y <= shown.bottom(); ++y)
        plain[size_t(y)] += points / double(std::max(reach.height(), 1)) + weight * shown.width();
    }
    const std::vector<double> costs = LayerBands::rowCostsOfSteps(steps);
    QCOMPARE(costs.size(), plain.size());
    for (size_t y = 0; y < costs.size(); ++y)
      QVERIFY2(std::abs(costs[y] - plain[y]) <= 1e-9 * std::max(1.0, plain[y]), qPrintable(QString::number(y)));
  }
};

TEVRA_TEST_GUILESS_MAIN(TestLayerBands)
#include "tst_layerbands.moc"
