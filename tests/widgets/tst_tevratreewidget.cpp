/*
 * Tests a tree widget that stores its header layout under its name, offers a menu to hide and show
 * columns, reports right clicks and widens its rows through a delegate. Most tests start from
 * list(), which gives four columns and three rows. Menus are answered by a scripted interaction: a
 * test queues a function that picks an entry, opens the menu and then reads the recorded titles
 * and entries. The last test compares the sizes of the row delegate with those of a plain Qt
 * delegate.
 */
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "testenv.h"
#include "widgets/rowdelegate.h"
#include "widgets/tevratreewidget.h"

#include <QHeaderView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyledItemDelegate>

#include <memory>

namespace {

std::unique_ptr<TevraTreeWidget> list(const char *name)
{
  auto widget = std::make_unique<TevraTreeWidget>(name);
  widget->setColumnCount(4);
  widget->setHeaderLabels({"Name", "Type", "Latitude", "Longitude"});
  widget->resize(600, 300);
  for (int i = 0; i < 3; ++i)
    new QTreeWidgetItem(widget.get(), {QString("row %1").arg(i), "T", "48", "8"});
  return widget;
}

} // namespace

class TestTevraTreeWidget : public QObject
{
  Q_OBJECT

  ScriptedUserInteraction *scripted = nullptr;

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.app, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.app.debug=true"));
  }
  void init()
  {
    // Installed anew before each test, as the checks on menuTitles count from an empty record.
    scripted = ScriptedUserInteraction::installNew();
  }

  void layoutIsStoredAndRestored()
  {
    // Nothing is stored under this name yet, so the first load has to report it. QtTest fails the
    // test if an announced message does not come.
    QTest::ignoreMessage(QtDebugMsg, "TevraTreeWidget::loadConfig(): Could not restore header of \"Stored\"");
    {
      // The list lives only in this block. Its layout has to be in the settings once it is
      // destroyed, before the second list of the same name loads it.
      auto first = list("Stored");
      first->loadConfig();
      first->setColumnWidth(0, 211);
      first->setColumnHidden(2, true);
      // Moves the section at visual place 3 to place 1, so the order becomes Name, Longitude,
      // Type, Latitude. Column 3 is then expected at visual index 1.
      first->header()->moveSection(3, 1);
    }
    QVERIFY(globalSettings->contains("/TevraTreeWidget/Stored-Header"));
    auto second = list("Stored");
    second->loadConfig();
    QCOMPARE(second->columnWidth(0), 211);
    QVERIFY(second->isColumnHidden(2));
    QCOMPARE(second->header()->visualIndex(3), 1);
    // Another name keeps its own layout.
    QTest::ignoreMessage(QtDebugMsg, "TevraTreeWidget::loadConfig(): Could not restore header of \"Other\"");
    auto other = list("Other");
    other->loadConfig();
    QVERIFY(!other->isColumnHidden(2));
  }

  void noNameStoresNothing()
  {
    // The full key list is compared before and after, so a key stored under an empty name would
    // show up too.
    const QStringList before = globalSettings->allKeys();
    {
      auto unnamed = list("");
      unnamed->loadConfig();
      unnamed->setColumnWidth(0, 99);
    }
    QCOMPARE(globalSettings->allKeys(), before);
  }

  void columnMenuHidesAndShowsAll()
  {
    auto widget = list("");
    widget->setColumnHidden(1, true);
    widget->setColumnHidden(3, true);
    // The answer has to be queued before the menu opens. Picking the visible column "Name" hides
    // it, which leaves columns 0, 1 and 3 hidden for the second menu to bring back.
    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Name"); });
    widget->slotShowColMenu();
    QCOMPARE(scripted->menuTitles, QStringList{"Toggle columns"});
    QCOMPARE(scripted->menuEntries.first(), (QStringList{"Show all columns", "-", "Name", "Type", "Latitude",
                                                         "Longitude"}));
    QVERIFY(widget->isColumnHidden(0));

    scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Show all columns"); });
    widget->slotShowColMenu();
    for (int column = 0; column < 4; ++column)
      QVERIFY(!widget->isColumnHidden(column));
    // Column entries carry their number as data. An action without data converts to 0, which would
    // pass for the first column, so separators are left out explicitly.
    for (QAction *action : widget->columnMenu()->actions())
      if (action->data().toInt() >= 0 && !action->isSeparator())
        QVERIFY(action->isChecked());
  }

  void middleClickWithoutColumnsOpensNothing()
  {
    TevraTreeWidget empty("");
    // With no columns there is nothing to list. No answer is queued, and an opened menu would
    // leave its title in the record.
    empty.setColumnCount(0);
    empty.header()->hide();
    QTest::mouseClick(empty.viewport(), Qt::MiddleButton);
    QVERIFY(scripted->menuTitles.isEmpty());
  }

  void rightClickIsReportedNotSelected()
  {
    auto widget = list("");
    widget->show();
    // The row rectangle is used as a click position, so the window has to be laid out on the
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    QSignalSpy pressed(widget.get(), &TevraTreeWidget::rightButtonPressed);
    const QRect row = widget->visualItemRect(widget->topLevelItem(1));
    QTest::mouseClick(widget->viewport(), Qt::RightButton, {}, row.center());
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).value<QTreeWidgetItem *>(), widget->topLevelItem(1));
    QVERIFY(widget->selectedItems().isEmpty());
    // Three pixels above the lower edge lies below the three rows, so the signal comes with a null
    // item.
    QTest::mouseClick(widget->viewport(), Qt::RightButton, {}, QPoint(5, widget->viewport()->height() - 3));
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(pressed.at(1).at(0).value<QTreeWidgetItem *>(), nullptr);
  }

  void rowSpacingAddsToTheRowHeight()
  {
    auto widget = list("");
    const int natural = widget->sizeHintForRow(0);
    widget->addRowSpacing(5);
    QCOMPARE(widget->sizeHintForRow(0), natural + 5);
    // A second call replaces the spacing instead of adding to it: 5 and then 2 give natural + 2,
    // not natural + 7. The single RowDelegate child shows that the earlier one does not stay
    // behind.
    widget->addRowSpacing(2);
    QCOMPARE(widget->sizeHintForRow(0), natural + 2);
    QCOMPARE(widget->findChildren<RowDelegate *>().size(), 1);
  }

  // The kept sizes are those the plain delegate measures, for cells that
  // differ in each thing that decides a size, asked for twice, after the
  // font changed and with another style.
  void rowDelegateSizesAsThePlainOne()
  {
    QTreeWidget tree;
    tree.setColumnCount(3);
    auto *delegate = new RowDelegate(&tree, 4);
    tree.setItemDelegate(delegate);
    QPixmap small(12, 12);
    small.fill(Qt::red);
    QPixmap large(30, 20);
    large.fill(Qt::blue);
    QFont bold = tree.font();
    bold.setBold(true);
    QFont big = tree.font();
    big.setPointSize(big.pointSize() + 6);
    const QStringList texts{"", "W", "WWWWWWWW", "iiiiiiii", "two\nlines", "Zürich Kloten 47°27'N"};
    // The different periods mix the properties over 24 rows. Row 7, for example, has the small
    // icon and a bold third column, while row 9 has no icon, a check box and a right-aligned third
    // column.
    for (int i = 0; i < 24; ++i) {
      auto *item = new QTreeWidgetItem(&tree);
      for (int column = 0; column < 3; ++column)
        item->setText(column, texts.at((i + column) % texts.size()));
      if (i % 3 == 1)
        item->setIcon(0, small);
      if (i % 3 == 2)
        item->setIcon(0, large);
      if (i % 4 == 1)
        item->setCheckState(1, Qt::Checked);
      if (i % 5 == 2)
        item->setFont(2, i % 2 ? bold : big);
      if (i % 6 == 3)
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    QStyledItemDelegate plain;
    auto compareAll = [&]() {
      // Built afresh on each call, so that it takes up the font metrics the tree has at that
      // moment.
      QStyleOptionViewItem option;
      option.initFrom(&tree);
      option.widget = &tree;
      // The second round asks for the same cells again, so a kept size is compared as well as a
      // newly measured one.
      for (int round = 0; round < 2; ++round)
        for (int row = 0; row < tree.topLevelItemCount(); ++row)
          for (int column = 0; column < 3; ++column) {
            const QModelIndex index = tree.model()->index(row, column);
            // The 4 is the spacing given to the RowDelegate above.
            const QSize expected = plain.sizeHint(option, index) + QSize(0, 4);
            QCOMPARE(delegate->sizeHint(option, index), expected);
          }
    };
    compareAll();
    QFont larger = tree.font();
    larger.setPointSize(larger.pointSize() + 3);
    tree.setFont(larger);
    compareAll();
    std::unique_ptr<QStyle> other(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(other);
    tree.setStyle(other.get());
    compareAll();
    // A widget does not own its style, and the pointer above is destroyed before the tree. The
    // tree has to let go of the style first.
    tree.setStyle(nullptr);
  }
};

TEVRA_TEST_MAIN(TestTevraTreeWidget)
#include "tst_tevratreewidget.moc"
