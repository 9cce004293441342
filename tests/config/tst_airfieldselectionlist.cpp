/*
 * Shows the airfield selection list over points loaded by ConfigFixture and checks its rows, its
 * search field and the point it hands on through takeThisPoint. The points are loaded before
 * show(), because the list takes its rows from the map contents when it is shown. A row is
 * selected through the combo box or the search field, and a slot call then sends that row as
 * signal arguments.
 */
#include "config/airfieldselectionlist.h"
#include "configfixture.h"
#include "testenv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

QStringList entries(const AirfieldSelectionList &list)
{
  const QComboBox *box = list.findChild<QComboBox *>();
  QStringList names;
  for (int i = 0; i < box->count(); ++i)
    names << box->itemText(i);
  return names;
}

QString current(const AirfieldSelectionList &list)
{
  return list.findChild<QComboBox *>()->currentText();
}

} // namespace

class TestAirfieldSelectionList : public QObject
{
  Q_OBJECT

private slots:
  void init() { globalSettings->clear(); }

  void sortedNamesAndSearch()
  {
    ConfigFixture f;
    f.loadPoints({{"Zell", "APT", "DE"}, {"Aachen", "GLIDING", "DE"}, {"Bern", "APT", "CH"}});
    AirfieldSelectionList list;
    list.show();
    QCOMPARE(entries(list), (QStringList{"Aachen", "Bern", "Zell"}));

    auto *search = list.findChild<QLineEdit *>();
    // The search ignores case, so zE finds Zell. With the x added nothing matches, and the
    // selection stays where it was.
    QTest::keyClicks(search, "zE");
    QCOMPARE(current(list), QString("Zell"));
    QTest::keyClicks(search, "x");
    QCOMPARE(current(list), QString("Zell"));

    list.slotClearSearchEntry();
    QVERIFY(search->text().isEmpty());
    QCOMPARE(current(list), QString("Aachen"));
  }

  // A gliding site and an airfield of one name: both rows hand on the airfield.
  void airfieldWinsOverGlidingSite()
  {
    ConfigFixture f;
    f.loadPoints({{"Hahnweide", "GLIDING", "DE"}, {"Hahnweide", "APT", "AT"}});
    AirfieldSelectionList list;
    list.show();
    QCOMPARE(entries(list), (QStringList{"Hahnweide", "Hahnweide"}));
    QSignalSpy taken(&list, &AirfieldSelectionList::takeThisPoint);
    list.findChild<QComboBox *>()->setCurrentIndex(1);
    list.slotReturnPressed();
    QCOMPARE(taken.count(), 1);
    // The country tells the two apart: DE is the gliding site, AT the airfield.
    QCOMPARE(taken.at(0).at(1).toString(), QString("AT"));
  }

  // The rows keep what they show by value: a reload of the point data that
  // deletes the elements leaves them usable until the next show.
  void rowsOutliveAPointReload()
  {
    ConfigFixture f;
    f.loadPoints({{"Aalen", "APT", "DE"}, {"Bopfingen", "GLIDING", "DE"}});
    AirfieldSelectionList list;
    list.show();
    list.findChild<QComboBox *>()->setCurrentIndex(1);
    f.contents->slotReloadPointData();
    QCOMPARE(f.contents->getListLength(MapContents::AirfieldList), 0);

    QSignalSpy taken(&list, &AirfieldSelectionList::takeThisPoint);
    list.slotSetSelectedEntry();
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).toString(), QString("Bopfingen"));
    // Bopfingen was the second site loaded, so its latitude is 47.01 degrees, held as an integer
    // at 600000 units per degree.
    QCOMPARE(taken.at(0).at(2).value<WGSPoint>().lat(), int(47.01 * 600000));

    // Shown again, the list follows the (now empty) contents.
    list.hide();
    list.show();
    QVERIFY(entries(list).isEmpty());
    // With no rows left neither slot may send a point, so the count stays at 1.
    list.slotSetSelectedEntry();
    list.slotClearSearchEntry();
    QCOMPARE(taken.count(), 1);
  }

  void showingAgainKeepsTheSelection()
  {
    ConfigFixture f;
    f.loadPoints({{"Aalen", "APT", "DE"}, {"Bopfingen", "APT", "DE"}, {"Giengen", "GLIDING", "DE"}});
    AirfieldSelectionList list;
    list.show();
    list.findChild<QComboBox *>()->setCurrentIndex(2);
    // Typing moves the selection from Giengen to Bopfingen; showing the list again keeps that row
    // but starts with an empty search field.
    QTest::keyClicks(list.findChild<QLineEdit *>(), "B");
    QCOMPARE(current(list), QString("Bopfingen"));
    list.hide();
    list.show();
    QCOMPARE(current(list), QString("Bopfingen"));
    QVERIFY(list.findChild<QLineEdit *>()->text().isEmpty());
  }
};

TEVRA_TEST_MAIN(TestAirfieldSelectionList)
#include "tst_airfieldselectionlist.moc"
