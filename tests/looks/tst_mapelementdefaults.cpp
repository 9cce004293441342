/*
 * Checks the built-in defaults for the looks of map elements against values written out here: ids,
 * keys, kinds, pen widths and elevation levels. The slots query MapElementDefaults directly, by
 * id, by key or by walking the table. A slot whose name ends in _data fills the rows for the slot
 * of the same name, which Qt Test then runs once per row. The slots share no state, so their order
 * does not matter.
 */
#include "looks/mapelementdefaults.h"
#include "testenv.h"

#include <QSet>

using IntList = QList<int>;

class TestMapElementDefaults : public QObject
{
  Q_OBJECT

private slots:
  // The look editor selects elements by id 0 to 33; 19 names none.
  void elementIds()
  {
    QSet<QString> keys;
    // One id beyond each end is tried as well: -1 and 34 must give null, as 19 does.
    for (int id = -1; id <= 34; ++id) {
      const MapElementDefaults::Element *e = MapElementDefaults::findByElementId(id);
      if (id < 0 || id == 19 || id > 33) {
        QVERIFY2(!e, qPrintable(QString::number(id)));
        continue;
      }
      QVERIFY2(e, qPrintable(QString::number(id)));
      QCOMPARE(e->elementId, id);
      // Pointers are compared here, so the lookup by key must return the same table entry, not an
      // equal copy.
      QCOMPARE(MapElementDefaults::findByKey(QLatin1String(e->key)), e);
      keys.insert(QLatin1String(e->key));
    }
    // 0 to 33 makes 34 ids, less 19 gives 33. Two ids sharing a key would leave the set smaller.
    QCOMPARE(keys.size(), 33);
  }

  void kinds()
  {
    int lines = 0, areas = 0, airspaces = 0;
    for (const auto &e : MapElementDefaults::elements()) {
      switch (e.kind) {
      case MapElementDefaults::Line: ++lines; break;
      case MapElementDefaults::Area: ++areas; break;
      case MapElementDefaults::Airspace:
        ++airspaces;
        // The QByteArray makes == compare text rather than addresses.
        QCOMPARE(e.opacity, QByteArray(e.key) == "Airspace-CTR-D" ? 50 : 10);
        break;
      }
    }
    QCOMPARE(lines, 7);
    QCOMPARE(areas, 8);
    // 7 + 8 + 18 gives 33, the number of ids that elementIds finds.
    QCOMPARE(airspaces, 18);
  }

  // The map and the look editor read and write the same group keys.
  void sharedKeys_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("elementId");
    QTest::newRow("aerial cable") << "Aerial Cable" << 26;
    QTest::newRow("pack ice") << "Pack Ice" << 29;
    QTest::newRow("trail") << "Trail" << 24;
    QTest::newRow("TMZ") << "Airspace-TMZ" << 20;
    QTest::newRow("RMZ") << "Airspace-RMZ" << 32;
    QTest::newRow("class G") << "Airspace-G" << 33;
  }

  void sharedKeys()
  {
    QFETCH(QString, key);
    QFETCH(int, elementId);
    const auto *e = MapElementDefaults::findByKey(key);
    QVERIFY(e);
    QCOMPARE(e->elementId, elementId);
    // Keys are case-sensitive: "Trail" is found, "trail" is not.
    QVERIFY(!MapElementDefaults::findByKey(key.toLower()));
  }

  // Print levels 3 and 4 are read by the look editor only.
  void printLevels_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<IntList>("widths");
    QTest::newRow("Road") << "Road" << IntList{2, 2, 2, 2};
    QTest::newRow("Highway") << "Highway" << IntList{5, 3, 3, 3};
    QTest::newRow("City") << "City" << IntList{1, 1, 1, 1};
    QTest::newRow("Forest") << "Forest" << IntList{2, 2, 2, 2};
    QTest::newRow("Glacier") << "Glacier" << IntList{2, 2, 2, 2};
    QTest::newRow("Airspace-CTR-D") << "Airspace-CTR-D" << IntList{4, 3, 3, 3};
    QTest::newRow("Airspace-Danger") << "Airspace-Danger" << IntList{4, 3, 3, 3};
    QTest::newRow("FAIAreaHigh500") << "FAIAreaHigh500" << IntList{4, 3, 3, 3};
  }

  void printLevels()
  {
    QFETCH(QString, key);
    QFETCH(IntList, widths);
    const auto *e = MapElementDefaults::findByKey(key);
    QVERIFY(e);
    for (int level = 0; level < 4; ++level)
      QCOMPARE(e->print.penWidths[static_cast<size_t>(level)], widths[level]);
  }

  // The screen widths that both reading and restoring the defaults use.
  void drawWidths_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<IntList>("read");
    QTest::newRow("Airspace-F") << "Airspace-F" << IntList{4, 3, 3, 2};
    QTest::newRow("Airspace-FIR") << "Airspace-FIR" << IntList{4, 3, 3, 2};
    QTest::newRow("Airspace-E") << "Airspace-E" << IntList{4, 3, 3, 2};
    QTest::newRow("Airspace-CTR-D") << "Airspace-CTR-D" << IntList{3, 2, 1, 1};
    // On screen the highway narrows as 5, 3, 2, 1, while printLevels expects 5, 3, 3, 3 for the
    // same key.
    QTest::newRow("Highway") << "Highway" << IntList{5, 3, 2, 1};
  }

  void drawWidths()
  {
    QFETCH(QString, key);
    QFETCH(IntList, read);
    const auto *e = MapElementDefaults::findByKey(key);
    QVERIFY(e);
    for (int level = 0; level < 4; ++level)
      QCOMPARE(e->draw.penWidths[static_cast<size_t>(level)], read[level]);
  }

  void elevationKeys()
  {
    const auto &levels = MapElementDefaults::elevationColors();
    // Positions count here: SubTerrain takes index 0 and so shifts the levels named in metres by
    // one, with 0M at index 1.
    QCOMPARE(QByteArray(levels.front().key), "SubTerrain");
    QCOMPARE(QByteArray(levels[1].key), "0M");
    QCOMPARE(QByteArray(levels[20].key), "1250M");
    QCOMPARE(QByteArray(levels.back().key), "8750M");
  }
};

TEVRA_TEST_GUILESS_MAIN(TestMapElementDefaults)
#include "tst_mapelementdefaults.moc"
