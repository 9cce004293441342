#include "base/layerbands.h"
#include "testenv.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <vector>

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
    std::mutex mutex;
    std::vector<QRect> drawn;
    {
      LayerBands run;
      run.start(
        area,
        [&](const QRect &band) {
          const std::lock_guard<std::mutex> lock(mutex);
          drawn.push_back(band);
        },
        rowCosts);
    }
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

  // Every part of every band is drawn once, and a band is done once, after
  // all its parts: with one band (here, in turn) and with many, of equal
  // height and taken by cost. The work between part 0 and the others runs
  // once, and with one band in between.
  void partsOfABandComeBeforeItsDone_data()
  {
    QTest::addColumn<int>("bands");
    QTest::addColumn<bool>("byCost");
    for (const int bands : {1, 2, 7, 15, 64})
      for (const bool byCost : {false, true})
        QTest::addRow("%d bands%s", bands, byCost ? ", by cost" : "") << bands << byCost;
  }

  void partsOfABandComeBeforeItsDone()
  {
    QFETCH(int, bands);
    QFETCH(bool, byCost);
    LayerBands::setBandCount(bands);
    constexpr int Parts = 3;
    const QRect area(0, 5, 40, 120);
    // Dearer further down, with a peak: the bands are taken out of order.
    std::vector<double> rowCosts;
    for (int y = 0; byCost && y < area.height(); ++y)
      rowCosts.push_back(double(y % 17) + (y > 90 ? 50.0 : 1.0));
    std::mutex mutex;
    std::map<int, std::array<int, Parts>> drawn; // by the band's top row
    std::map<int, int> done;
    std::map<int, int> partsAtDone;
    int betweens = 0;
    std::array<int, Parts> drawnBeforeBetween{};
    {
      LayerBands run;
      run.startParts(
        area, Parts,
        [&](const QRect &band, int part) {
          QVERIFY(part >= 0 && part < Parts);
          const std::lock_guard<std::mutex> lock(mutex);
          ++drawn[band.top()][size_t(part)];
        },
        [&](const QRect &band) {
          const std::lock_guard<std::mutex> lock(mutex);
          ++done[band.top()];
          const std::array<int, Parts> &parts = drawn[band.top()];
          partsAtDone[band.top()] = std::accumulate(parts.begin(), parts.end(), 0);
        },
        rowCosts, [&]() {
          const std::lock_guard<std::mutex> lock(mutex);
          ++betweens;
          for (const auto &[top, parts] : drawn)
            for (int k = 0; k < Parts; ++k)
              drawnBeforeBetween[size_t(k)] += parts[size_t(k)];
        });
    }
    QCOMPARE(betweens, 1);
    if (bands == 1) {
      QCOMPARE(drawnBeforeBetween[0], 1);
      QCOMPARE(drawnBeforeBetween[1], 0);
    }
    QVERIFY(!drawn.empty());
    QCOMPARE(done.size(), drawn.size());
    for (const auto &[top, parts] : drawn) {
      for (int n : parts)
        QCOMPARE(n, 1);
      QCOMPARE(done[top], 1);
      QCOMPARE(partsAtDone[top], Parts);
    }
  }

  // Items dealt out by cost are each done once, with one band and many,
  // for more and fewer items than pieces, whatever their costs (alike,
  // rising, a few dear ones); started while the caller goes on, they are
  // all done when wait() returns.
  void itemsAreEachDoneOnce()
  {
    for (const int bands : {1, 3, 15}) {
      LayerBands::setBandCount(bands);
      for (const int count : {1, 5, 7, 29, 500, 1000}) {
        for (int shape = 0; shape < 3; ++shape) {
          auto cost = [shape](qsizetype i) {
            return shape == 0 ? 1.0 : (shape == 1 ? double(i) : (i % 97 == 0 ? 1e6 : 1.0));
          };
          std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
          LayerBands::forEachItem(count, cost, [&seen](qsizetype i) { ++seen[size_t(i)]; });
          for (const std::atomic<int> &n : seen)
            QCOMPARE(n.load(), 1);

          std::vector<std::atomic<int>> started(static_cast<size_t>(count));
          LayerBands items;
          items.startItems(count, cost, [&started](qsizetype i) { ++started[size_t(i)]; });
          items.wait();
          for (const std::atomic<int> &n : started)
            QCOMPARE(n.load(), 1);
        }
      }
    }
    LayerBands::setBandCount(0);
  }

  // A piece that throws is counted as done: wait() returns once the other
  // pieces are done and throws that exception; with one band, at once.
  void aThrowingPieceEndsTheWait_data()
  {
    QTest::addColumn<int>("bands");
    for (const int bands : {1, 4, 15})
      QTest::addRow("%d bands", bands) << bands;
  }

  void aThrowingPieceEndsTheWait()
  {
    QFETCH(int, bands);
    LayerBands::setBandCount(bands);
    constexpr size_t Pieces = 40;
    std::vector<std::atomic<int>> done(Pieces);
    bool thrown = false;
    try {
      LayerBands run;
      run.startPieces(Pieces, [&done](size_t piece) {
        if (piece % 7 == 3)
          throw std::bad_alloc();
        ++done[piece];
      });
      run.wait();
    } catch (const std::bad_alloc &) {
      thrown = true;
    }
    QVERIFY(thrown);
    if (bands > 1)
      for (size_t piece = 0; piece < Pieces; ++piece)
        QCOMPARE(done[piece].load(), piece % 7 == 3 ? 0 : 1);
    // The workers serve the next run.
    std::atomic<int> next{0};
    LayerBands::forEachItem(100, [](qsizetype) { return 1.0; }, [&next](qsizetype) { ++next; });
    QCOMPARE(next.load(), 100);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestLayerBands)
#include "tst_layerbands.moc"
