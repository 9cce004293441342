/*
 * Checks that names derived from one base name stay unique, however often that name comes up. A
 * UniqueWaypointName built on a catalogue hands out names, and insertRenamed() puts the waypoint
 * into that catalogue under the name found. One test pins the exact names in their order; the
 * other compares the remembering object with the static make(), which asks a predicate whether a
 * candidate is taken.
 */
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypoints/uniquewaypointname.h"
#include "waypoints/waypointcatalog.h"

#include <QRandomGenerator>
#include <QSet>

class TestUniqueWaypointName : public QObject
{
  Q_OBJECT

private slots:
  void candidates_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("last");
    QTest::newRow("TEST") << "TEST" << 4 << QStringList{"TEST", "TES0", "TES1", "TES2"};
    // The counter starts at 0 and overwrites the end of the name: TEST itself and TES0 to TES9
    // make 11 names, so the 13th is TE11.
    QTest::newRow("counter of two digits") << "TEST" << 13 << QStringList{"TES9", "TE10", "TE11"};
    // A counter longer than the name is appended instead: AB, A0 to A9 and 10 to 99 are 101 names,
    // then comes AB100.
    QTest::newRow("beyond the name") << "AB" << 103 << QStringList{"99", "AB100", "AB101"};
    QTest::newRow("surrogate pair kept whole")
      << QString::fromUtf8("ABC\U0001F600") << 3 << QStringList{QString::fromUtf8("ABC\U0001F600"), "ABC0", "ABC1"};
    QTest::newRow("beyond 100") << "SAMEDAN" << 1002 << QStringList{"SAME999", "SAM1000"};
  }
  // Names in a row of one name taken again and again never run out.
  void candidates()
  {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QStringList, last);

    WaypointCatalog catalog(QStringLiteral("names"));
    UniqueWaypointName names(catalog);
    QStringList made;
    for (int i = 0; i < count; ++i) {
      auto waypoint = std::make_unique<Waypoint>();
      waypoint->name = name;
      waypoint->position.setPos(i, i);
      QVERIFY(names.insertRenamed(std::move(waypoint), catalog));
      made << catalog.getWaypointList().last()->name;
    }
    QCOMPARE(QSet<QString>(made.cbegin(), made.cend()).size(), count);
    QCOMPARE(made.mid(count - last.size()), last);
  }

  // The remembered counters give what trying every candidate from the
  // first gives, on generated rows of names.
  void sameAsPlainForm()
  {
    QRandomGenerator generator(25);
    // Some bases are candidates of others: AB leads to A0, and ABC to AB0 and AB1, so the rows of
    // names get in each other's way.
    const QStringList bases{"A", "AB", "ABC", "A0", "AB1", "ABCDEFGH", "ABCDEFG1", "AB10", "9"};
    for (int round = 0; round < 100; ++round) {
      WaypointCatalog catalog(QStringLiteral("plain"));
      UniqueWaypointName fast(catalog);
      QSet<QString> taken;
      for (int i = 0; i < 300; ++i) {
        const QString name = bases.at(generator.bounded(int(bases.size())));
        const QString expected =
          UniqueWaypointName::make(name, [&taken](const QString &candidate) { return taken.contains(candidate); });
        const QString made = fast.make(name);
        QCOMPARE(made, expected);
        // Not every name made is taken: a reader may drop its line.
        if (generator.bounded(4) != 0) {
          auto waypoint = std::make_unique<Waypoint>();
          waypoint->name = name;
          waypoint->position.setPos(i, round);
          QVERIFY(fast.insertRenamed(std::move(waypoint), catalog));
          taken.insert(made);
        }
      }
    }
  }
};

TEVRA_TEST_GUILESS_MAIN(TestUniqueWaypointName)
#include "tst_uniquewaypointname.moc"
