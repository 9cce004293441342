#include "flights/igcfixtimes.h"

#include "testenv.h"

#include <QtTest>

#include <limits>
#include <random>
#include <vector>

namespace {

// The plain form of the longest run: for each entry from the end, the
// longest run starting there as the list of its entries, the earliest
// entries among runs of equal length.
std::vector<bool> plainLongestRun(const std::vector<qint64> &times)
{
  const size_t n = times.size();
  std::vector<std::vector<size_t>> from(n);
  for (size_t i = n; i-- > 0;) {
    std::vector<size_t> best;
    for (size_t j = i + 1; j < n; ++j)
      if (times[j] >= times[i] && from[j].size() > best.size())
        best = from[j];
    from[i] = {i};
    from[i].insert(from[i].end(), best.begin(), best.end());
  }
  std::vector<size_t> longest;
  for (size_t i = 0; i < n; ++i)
    if (from[i].size() > longest.size())
      longest = from[i];
  std::vector<bool> run(n, false);
  for (size_t i : longest)
    run[i] = true;
  return run;
}

} // namespace

class TestIgcFixTimes : public QObject
{
  Q_OBJECT

private slots:
  // The fast longest run gives the plain one's entries exactly, on random
  // times with many ties and on the degenerate orders.
  void longestRunEqualsThePlainForm()
  {
    std::mt19937 random(1);
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
      const size_t n = random() % 40;
      const qint64 range = qint64(1 + random() % (round % 3 == 0 ? 4 : 1000));
      std::vector<qint64> times(n);
      for (qint64 &time : times)
        time = qint64(random() % quint64(range)) - range / 2;
      switch (round % 7) {
      case 1: std::sort(times.begin(), times.end()); break;
      case 2: std::sort(times.rbegin(), times.rend()); break;
      case 3: std::fill(times.begin(), times.end(), 7); break;
      case 4:
        for (qint64 &time : times)
          time = random() % 2 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        break;
      default: break;
      }
      QCOMPARE(IgcFixTimes::longestRun(times), plainLongestRun(times));
      ++compared;
    }
    QCOMPARE(compared, 3000);
  }

  // A kept run is in time order whatever the stamps, and an empty file is
  // no fault.
  void placedTimesFollowEachOther()
  {
    QVERIFY(IgcFixTimes::place({}).empty());
    std::mt19937 random(2);
    for (int round = 0; round < 500; ++round) {
      std::vector<IgcFixTimes::Stamp> stamps(random() % 60);
      int clock = int(random() % 86400);
      for (IgcFixTimes::Stamp &stamp : stamps) {
        // Mostly a flight, now and then a stamp anywhere or 00:00:00, and a
        // second flight date now and then.
        clock = (clock + int(random() % 30)) % 86400;
        const int roll = int(random() % 10);
        stamp.secondsOfDay = roll == 0 ? int(random() % 86400) : roll == 1 ? 0 : clock;
        stamp.dateCount = round % 5 == 0 && &stamp - stamps.data() > 20 ? 1 : 0;
        stamp.dayBase = stamp.dateCount * 86400 * 3;
      }
      const std::vector<std::optional<qint64>> placed = IgcFixTimes::place(stamps);
      QCOMPARE(placed.size(), stamps.size());
      std::optional<qint64> before;
      for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i])
          continue;
        QVERIFY(!before || *placed[i] >= *before);
        QCOMPARE((*placed[i] - stamps[i].dayBase) % 86400 + (*placed[i] < stamps[i].dayBase ? 86400 : 0),
                 qint64(stamps[i].secondsOfDay) % 86400);
        before = placed[i];
      }
    }
  }
};

TEVRA_TEST_GUILESS_MAIN(TestIgcFixTimes)
#include "tst_igcfixtimes.moc"
