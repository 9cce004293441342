/*
 * Random lists of closed contours are searched twice for the same point, once by the index under
 * test and once by a linear walk, and both must give the same list position. randomList() builds
 * and sorts the lists from the outlines of ring(), and plain() gives the expected answer. The
 * index keeps what it built between calls, so a changed list needs clear() before the next search.
 */
#include "mapdata/contourindex.h"

#include "elements/isolist.h"
#include "testenv.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <numbers>

// The grid search of the elevation list against the plain walk through it.
class TestContourIndex : public QObject
{
  Q_OBJECT

private:
  // The plain form: the first entry, highest first, that holds the point.
  static int plain(const IsoList &list, const QPointF &point)
  {
    for (qsizetype i = 0; i < list.size(); ++i) {
      const IsoListEntry &entry = list.at(i);
      if (entry.elevation >= 0 && entry.path && entry.path->contains(point))
        return int(i);
    }
    return -1;
  }

  // The corners lie at even angles, each 60 to 100 percent of the radius from the centre. The
  // caller receives a new path and hands it on to a list entry.
  static QPainterPath *ring(QRandomGenerator &random, QPointF centre, double radius, int corners)
  {
    QPolygonF outline;
    for (int k = 0; k < corners; ++k) {
      const double a = 2.0 * std::numbers::pi * k / corners;
      const double r = radius * (0.6 + 0.4 * random.generateDouble());
      // Map coordinates are integers.
      outline << QPointF(std::round(centre.x() + r * std::cos(a)), std::round(centre.y() + r * std::sin(a)));
    }
    auto *path = new QPainterPath;
    path->addPolygon(outline);
    path->closeSubpath();
    return path;
  }

  static IsoList randomList(QRandomGenerator &random, int hills)
  {
    IsoList list;
    for (int h = 0; h < hills; ++h) {
      const QPointF centre(random.bounded(20000) - 10000, random.bounded(8000) - 4000);
      const double radius = 300 + random.bounded(3000);
      const int levels = 1 + int(random.bounded(6));
      // A sixth ring has a quarter of the hill's radius (1 - 0.15 * 5) and stands at 1500. Each
      // ring draws its own corners, so a higher ring can stick out of the one below it.
      for (int level = 0; level < levels; ++level)
        list.append(IsoListEntry(ring(random, centre, radius * (1.0 - 0.15 * level), 3 + int(random.bounded(40))),
                                 250 * (level + 1)));
    }
    // Entries the search passes over, and a figure eight that crosses itself.
    list.append(IsoListEntry(nullptr, 3000));
    list.append(IsoListEntry(ring(random, QPointF(0, 0), 5000, 12), -1));
    auto *eight = new QPainterPath;
    eight->addPolygon(QPolygonF{{-2000, -2000}, {2000, 2000}, {2000, -2000}, {-2000, 2000}});
    eight->closeSubpath();
    list.append(IsoListEntry(eight, 100));
    list.append(IsoListEntry(new QPainterPath, 50));
    // plain() stops at the first hit, so its answer is the highest contour only once the list is
    // sorted.
    list.sort();
    return list;
  }

private slots:
  void agreesWithThePlainWalk_data()
  {
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("hills");
    for (int seed = 1; seed <= 6; ++seed)
      QTest::addRow("seed %d", seed) << seed << (seed == 1 ? 1 : seed * 8);
  }

  void agreesWithThePlainWalk()
  {
    QFETCH(int, seed);
    QFETCH(int, hills);
    // The seed alone decides the list and the points, so a failing row fails again with the same
    // data.
    QRandomGenerator random{quint32(seed)};
    const IsoList list = randomList(random, hills);
    ContourIndex index;
    int found = 0;
    for (int run = 0; run < 20000; ++run) {
      QPointF point;
      if (run % 4 == 0) {
        // Corners and edge midpoints of the outlines: the border cases.
        const IsoListEntry &entry = list.at(qsizetype(random.bounded(int(list.size()))));
        if (!entry.path || entry.path->elementCount() < 2)
          continue;
        // The bound leaves out the last element, so e + 1 stays within the path; the check above
        // keeps the bound at 1 or more.
        const int e = int(random.bounded(entry.path->elementCount() - 1));
        const QPointF a = entry.path->elementAt(e);
        const QPointF b = entry.path->elementAt(e + 1);
        point = run % 8 == 0 ? a : (a + b) / 2.0;
      } else {
        point = QPointF(random.bounded(26000) - 13000, random.bounded(12000) - 6000);
        if (run % 3 == 0)
          point = QPointF(std::round(point.x()), std::round(point.y()));
      }
      const int expected = plain(list, point);
      const int fast = index.firstContaining(list, point);
      // The same entry, or one of the same elevation before it.
      QCOMPARE(fast < 0 ? -1 : list.at(fast).elevation, expected < 0 ? -1 : list.at(expected).elevation);
      QCOMPARE(fast, expected);
      found += expected >= 0 ? 1 : 0;
    }
    // With few hits the two searches could agree just by answering -1 nearly everywhere.
    QVERIFY(found > 100);
  }

  void emptyListsAndRebuilds()
  {
    ContourIndex index;
    IsoList list;
    QCOMPARE(index.firstContaining(list, QPointF(0, 0)), -1);
    QRandomGenerator random(9);
    list = randomList(random, 3);
    // Built for the empty list: forgotten only when told.
    index.clear();
    QPointF inside;
    // The last entry that fits wins, which in the sorted list is the figure eight at 100, so the
    // point is its centre (0, 0).
    for (const IsoListEntry &entry : list)
      if (entry.path && entry.elevation > 0 && !entry.path->isEmpty())
        inside = entry.path->boundingRect().center();
    QCOMPARE(index.firstContaining(list, inside), plain(list, inside));
  }
};

TEVRA_TEST_GUILESS_MAIN(TestContourIndex)
#include "tst_contourindex.moc"
