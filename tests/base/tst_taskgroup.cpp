#include "base/taskgroup.h"
#include "testenv.h"

#include <atomic>
#include <new>
#include <vector>

class TestTaskGroup : public QObject
{
  Q_OBJECT

private slots:
  // Every piece runs once, whether the workers or the waiting caller take
  // it, and all are done when wait() returns; a group serves again after a
  // wait.
  void piecesRunOnce()
  {
    for (const int count : {0, 1, 3, 40, 1000}) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
      TaskGroup group;
      for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < count; ++i)
          group.run([&runs, i]() { ++runs[size_t(i)]; });
        group.wait();
        for (const std::atomic<int> &n : runs)
          QCOMPARE(n.load(), round + 1);
      }
    }
  }

  // Items dealt out by cost are each done once, for more and fewer items
  // than pieces, whatever their costs (alike, rising, a few dear ones).
  void itemsAreEachDoneOnce()
  {
    for (const int count : {1, 5, 7, 29, 500, 1000}) {
      for (int shape = 0; shape < 3; ++shape) {
        auto cost = [shape](qsizetype i) {
          return shape == 0 ? 1.0 : (shape == 1 ? double(i) : (i % 97 == 0 ? 1e6 : 1.0));
        };
        std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
        TaskGroup::forEach(count, cost, [&seen](qsizetype i) { ++seen[size_t(i)]; });
        for (const std::atomic<int> &n : seen)
          QCOMPARE(n.load(), 1);
      }
    }
  }

  // A piece that throws (out of memory) is counted as done: wait() returns
  // once the other pieces are done and throws that exception, and the
  // workers serve the next group.
  void aThrowingPieceEndsTheWait_data()
  {
    QTest::addColumn<int>("thrower");
    QTest::newRow("first") << 0;
    QTest::newRow("among others") << 17;
    QTest::newRow("last") << 39;
  }

  void aThrowingPieceEndsTheWait()
  {
    QFETCH(int, thrower);
    constexpr int Pieces = 40;
    std::vector<std::atomic<int>> done(Pieces);
    bool thrown = false;
    TaskGroup group;
    for (int i = 0; i < Pieces; ++i)
      group.run([&done, i, thrower]() {
        if (i == thrower)
          throw std::bad_alloc();
        ++done[size_t(i)];
      });
    try {
      group.wait();
    } catch (const std::bad_alloc &) {
      thrown = true;
    }
    QVERIFY(thrown);
    for (int i = 0; i < Pieces; ++i)
      QCOMPARE(done[size_t(i)].load(), i == thrower ? 0 : 1);
    // Given back once.
    group.wait();
    std::atomic<int> next{0};
    TaskGroup::forEach(100, [](qsizetype) { return 1.0; }, [&next](qsizetype) { ++next; });
    QCOMPARE(next.load(), 100);
  }

  // A group left without a wait waits in its destructor and drops the
  // exception of a piece.
  void destructorWaits()
  {
    std::atomic<int> done{0};
    {
      TaskGroup group;
      for (int i = 0; i < 20; ++i)
        group.run([&done, i]() {
          if (i == 3)
            throw std::bad_alloc();
          ++done;
        });
    }
    QCOMPARE(done.load(), 19);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestTaskGroup)
#include "tst_taskgroup.moc"
