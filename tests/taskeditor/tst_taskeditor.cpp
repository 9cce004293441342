#include "taskeditor/taskeditor.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapdata/welt2000.h"
#include "looks/mapconfig.h"
#include "../tasks/taskfixture.h"
#include "testenv.h"
#include "widgets/tevratreewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// The map objects the editor reads, as the main window wires them, and a
// map folder in the temporary home for point files.
struct Fixture
{
  // Builds the parts in the order of their dependence: settings, user interaction, matrix,
  // configuration, then the contents. The matrix is connected to the configuration before
  // slotInitMatrix(), so nothing it emits from there on is missed, and the globals of
  // BaseMapElement are set before the contents exist.
  Fixture()
  {
    // The tests of a run share one temporary home, so settings left by the test before are dropped
    // first.
    globalSettings->clear();
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), TestEnv::home() + "/maps");
    scripted = ScriptedUserInteraction::installNew();
    matrix = std::make_unique<MapMatrix>();
    globalMapMatrix = matrix.get();
    config = std::make_unique<MapConfig>();
    globalMapConfig = config.get();
    QObject::connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(), &MapConfig::slotSetMatrixValues);
    config->slotReadConfig();
    matrix->slotInitMatrix();
    BaseMapElement::setMapGlobals(matrix.get(), config.get());
    // Positions count in 1/600000 degree, latitude first: this is 47 degrees north, 11 degrees
    // east, or 28200000 and 6600000.
    matrix->setMapCenter(47 * 600000, 11 * 600000);
    matrix->createMatrix(QSize(400, 300));
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
    // The folders have to be there before writePoints() runs, as QFile creates files but not
    // folders.
    for (const char *folder : {"airspaces", "points", "landscape"})
      QDir().mkpath(MapContents::getMapRootDirectory() + '/' + folder);
    globalSettings->setValue(QStringLiteral("/Internet/AutomaticMapDownload"), 2);
  }

  // Takes the parts down in the reverse order. The contents go while matrix and configuration
  // still exist, and BaseMapElement lets go of both before they are deleted. The catalogue source
  // is cleared first: a Catalogue is declared after the Fixture and so already destroyed here,
  // while the source still holds a pointer to it.
  ~Fixture()
  {
    TaskEditor::setCatalogSource({});
    contents.reset();
    globalMapContents = nullptr;
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    config.reset();
    globalMapConfig = nullptr;
    matrix.reset();
    globalMapMatrix = nullptr;
    UserInteraction::install(nullptr);
    QDir(MapContents::getMapRootDirectory()).removeRecursively();
  }

  // Writes one openAIP file with the records inside a container element; the container name makes
  // both the opening and the closing tag. A failing QVERIFY marks the test as failed but returns
  // only from this helper.
  static void writePoints(const QString &name, const QByteArray &container, const QByteArray &records)
  {
    QFile file(MapContents::getMapRootDirectory() + "/points/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n<" +
               container + ">\n" + records + "</" + container + ">\n</OPENAIP>\n");
  }

  // A position on the 11th meridian, n hundredths of a degree north of 47: geo(5) gives latitude
  // 47.05. Different n keep the points apart.
  static QByteArray geo(int n)
  {
    return "<GEOLOCATION><LAT>" + QByteArray::number(47.0 + 0.01 * n, 'f', 2) +
           "</LAT><LON>11.0</LON><ELEV UNIT=\"M\">500</ELEV></GEOLOCATION>";
  }

  // Airfields with ICAO codes and a runway, hotspots and navaids in openAIP
  // files, read as the map reads them.
  void loadOpenAip()
  {
    QByteArray airports;
    int n = 0;
    // An empty ICAO code makes a record of type GLIDING without an ICAO element, here Musbach; the
    // others become APT. The names are not in alphabetical order, so a sorted list in the editor
    // cannot come from the file's order. n++ runs once for each airport, giving latitudes 47.00 to
    // 47.03.
    for (const auto &[name, icao, country] :
         QList<std::tuple<QByteArray, QByteArray, QByteArray>>{
           {"Zell", "EDZE", "DE"}, {"Aalen", "EDPA", "DE"}, {"Bern", "LSZB", "CH"}, {"Musbach", "", "DE"}})
      airports += "<AIRPORT TYPE=\"" + QByteArray(icao.isEmpty() ? "GLIDING" : "APT") + "\"><COUNTRY>" + country +
                  "</COUNTRY><NAME>" + name + "</NAME>" + (icao.isEmpty() ? "" : "<ICAO>" + icao + "</ICAO>") +
                  geo(n++) +
                  "<RWY OPERATIONS=\"ACTIVE\"><NAME>07/25</NAME><SFC>GRAS</SFC><LENGTH>800</LENGTH>"
                  "<WIDTH>30</WIDTH><DIRECTION TC=\"70\"></DIRECTION><DIRECTION TC=\"250\"></DIRECTION></RWY>"
                  "</AIRPORT>\n";
    writePoints("de_wpt.aip", "WAYPOINTS", airports);
    writePoints("de_hot.aip", "HOTSPOTS",
                "<HOTSPOT><NAME>Teck</NAME>" + geo(5) + "</HOTSPOT>\n<HOTSPOT><NAME>Achalm</NAME>" + geo(6) +
                  "</HOTSPOT>\n");
    writePoints("de_nav.aip", "NAVAIDS",
                "<NAVAID TYPE=\"VOR-DME\"><COUNTRY>DE</COUNTRY><NAME>Stuttgart</NAME><ID>STG</ID>" + geo(7) +
                  "<RADIO><FREQUENCY>116.85</FREQUENCY></RADIO></NAVAID>\n");
    // The reload alone leaves the lists empty, as reloadWhileOpen() checks; proofeSection() is
    // what fills them from the files.
    contents->slotReloadPointData();
    contents->proofeSection(false);
  }

  // Welt2000 records (kind '1' an airfield or, with "#GLD", a gliding site;
  // kind '2' an outlanding), read as the map reads them.
  void loadWelt2000(const QList<std::pair<char, QByteArray>> &records)
  {
    globalSettings->setValue(QStringLiteral("/Points/Source"), 1);
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), QStringLiteral("DE"));
    globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), 0);
    globalSettings->setValue(QStringLiteral("/Welt2000/LoadOutlandings"), true);
    QByteArray lines = "# Welt2000 test\n";
    int n = 0;
    for (const auto &[kind, name] : records) {
      // The record is built by fixed columns, so each part must keep its width: n % 10 stays one
      // digit, and the name is padded or cut to 16 characters. 10 + n keeps two digits up to n =
      // 89; the third record, n = 2, gets latitude N470012.
      QByteArray line = QByteArray("ABCD") + QByteArray::number(n % 10) + kind + ' ' + name.leftJustified(16, ' ', true) +
                        (kind == 'G' ? "#GLD " : "#ZZZZ") + "G" + "080" + "07" + "25" + "12250" + " 452" + "N4700" +
                        QByteArray::number(10 + n) + "E0110000" + "DE";
      // 'G' is a mark of this helper only. Once it has chosen "#GLD " it is replaced by '1' at
      // index 5, after the four letters and the digit, so the record reads as an airfield with the
      // gliding mark.
      if (kind == 'G')
        line[5] = '1';
      lines += line + "\n";
      ++n;
    }
    QFile file(Welt2000::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines);
    // Closed before the reload, so that the lines are on disk when the file is read.
    file.close();
    contents->slotReloadPointData();
    contents->proofeSection(false);
  }

  // A task of the given points, open in the map contents.
  FlightTask *openTask(const QList<WGSPoint> &positions, const QString &name = QStringLiteral("TASK001"))
  {
    // The contents receive the released task, so the returned pointer is only borrowed and must
    // not be deleted by the test. It is taken before release() empties the smart pointer. An empty
    // list of positions gives a task without points.
    auto task = std::make_unique<FlightTask>(TaskFixture::makePoints(positions, matrix.get()), false, name);
    FlightTask *opened = task.get();
    contents->slotAppendTask(task.release());
    return opened;
  }

  // Four points: north, then east legs.
  FlightTask *fourPointTask(const QString &name = QStringLiteral("TASK001"))
  {
    // The legs run 10 north, 100 east and 10 south, which the editor shows as courses 000, 090 and
    // 180. With four points the middle leg alone is the task distance, hence its share of 100.0 %.
    const WGSPoint a = TaskFixture::home();
    const WGSPoint b = TaskFixture::moved(a, 0.0, 10.0);
    const WGSPoint c = TaskFixture::moved(b, 90.0, 100.0);
    const WGSPoint d = TaskFixture::moved(c, 180.0, 10.0);
    return openTask({a, b, c, d}, name);
  }

  // A plain pointer for reading what was asked and for queueing answers; the destructor uninstalls
  // the object through UserInteraction::install(nullptr).
  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
  std::unique_ptr<MapContents> contents;
};

// Takes the first tree widget found in the dialog. This and pointList() depend on the order of the
// two lists among the editor's children, so a further tree widget placed before them would shift
// both.
TevraTreeWidget *routeList(TaskEditor &editor)
{
  return editor.findChild<TevraTreeWidget *>();
}

TevraTreeWidget *pointList(TaskEditor &editor)
{
  return editor.findChildren<TevraTreeWidget *>().at(1);
}

// Reads the rows from top to bottom as they stand, so a comparison checks the order as well as the
// texts.
QStringList column(QTreeWidget *list, int col)
{
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    texts << list->topLevelItem(i)->text(col);
  return texts;
}

// Reads the names from the task itself, not from the dialog, so that a test can tell whether both
// agree.
QStringList taskNames(const FlightTask &task)
{
  QStringList names;
  for (const Waypoint *point : task.waypoints())
    names << point->name;
  return names;
}

// The child of that class whose tool tip begins with the text.
template <class Widget>
Widget *byToolTip(TaskEditor &editor, const QString &start)
{
  // Matching the beginning of the tool tip tells apart widgets of one class without needing object
  // names. The beginnings passed in are thus something the tests rely on: rewording one in the
  // editor calls for the same change here. Null when no tool tip matches.
  for (Widget *widget : editor.findChildren<Widget *>())
    if (widget->toolTip().startsWith(start))
      return widget;
  return nullptr;
}

QComboBox *sourceCombo(TaskEditor &editor)
{
  return byToolTip<QComboBox>(editor, "Select list to be used");
}

QComboBox *searchColumnCombo(TaskEditor &editor)
{
  return byToolTip<QComboBox>(editor, "Select list column to be searched");
}

QLineEdit *searchEntry(TaskEditor &editor)
{
  return byToolTip<QLineEdit>(editor, "Enter a search string");
}

// The dialog has at least two line edits; the name field is the first in child order, the search
// field is found by its tool tip.
QLineEdit *nameEntry(TaskEditor &editor)
{
  return editor.findChildren<QLineEdit *>().at(0);
}

QPushButton *button(TaskEditor &editor, const QString &toolTipStart)
{
  return byToolTip<QPushButton>(editor, toolTipStart);
}

QStringList comboTexts(QComboBox *box)
{
  QStringList texts;
  for (int i = 0; i < box->count(); ++i)
    texts << box->itemText(i);
  return texts;
}

// Goes through the combo box as a user would, so the editor loads the list by its own connection.
// Choosing the source that is already current changes no index and so triggers nothing. A text
// that is not offered gives -1, which clears the selection.
void selectSource(TaskEditor &editor, const QString &text)
{
  QComboBox *box = sourceCombo(editor);
  box->setCurrentIndex(box->findText(text));
}

// Makes the selectable row of that name current.
void selectPoint(TaskEditor &editor, const QString &name)
{
  // Searches column 0 for the whole name and takes the first match. It fits the catalogue points;
  // tests that load openAIP files look in column 1 instead.
  QTreeWidget *list = pointList(editor);
  const QList<QTreeWidgetItem *> found = list->findItems(name, Qt::MatchExactly, 0);
  QVERIFY2(!found.isEmpty(), qPrintable(name));
  list->setCurrentItem(found.first());
}

// A catalogue of three waypoints as the waypoint panel would offer it.
struct Catalogue
{
  Catalogue()
  {
    // The tests count on these values: sorted by name the rows are Bohl, Kapf, Wendel, only Bohl
    // has an ICAO code, and the three descriptions tell the rows apart. In points the order stays
    // as written, so points[1] is Bohl.
    for (const auto &[name, description, icao, country] :
         QList<std::tuple<QString, QString, QString, QString>>{{"Wendel", "Hill top", "", "DE"},
                                                               {"Bohl", "Bridge", "EDBO", "AT"},
                                                               {"Kapf", "Castle", "", "CH"}}) {
      auto point = std::make_unique<Waypoint>(name, TaskFixture::home());
      point->description = description;
      point->icao = icao;
      point->country = country;
      point->comment = "kept";
      points.push_back(std::move(point));
    }
    // The source captures this, so the catalogue must stay in place and outlive the editors that
    // call it. It builds a new list of pointers on each call.
    TaskEditor::setCatalogSource([this] {
      QList<const Waypoint *> list;
      for (const auto &p : points)
        list.append(p.get());
      return list;
    });
  }
  // Owns the waypoints; the editor is handed pointers to const and has to copy what it adds to a
  // task.
  std::vector<std::unique_ptr<Waypoint>> points;
};

} // namespace

// The tests create the Fixture before the editor, so the editor is destroyed first, while the map
// objects and the scripted user still exist. Keep that order in a new test, with a Catalogue
// between the two.
class TestTaskEditor : public QObject
{
  Q_OBJECT

private slots:
  // The list shows what the task computes: roles, leg lengths, courses from
  // the previous point, the share of the task distance on rows 2 to n - 2.
  void showsRolesLegsCourseAndShare()
  {
    Fixture f;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    QTreeWidget *route = routeList(editor);
    QCOMPARE(column(route, 0), (QStringList{"Take Off", "Begin of Task", "End of Task", "Landing"}));
    // The first row has no point before it, so its leg and course stay empty.
    QCOMPARE(route->topLevelItem(0)->text(2), QString());
    QCOMPARE(route->topLevelItem(0)->text(3), QString());
    QCOMPARE(route->topLevelItem(2)->text(2),
             QString("%1 Km").arg(task->waypoints()[2]->legDistance, 0, 'f', 3));
    QCOMPARE(route->topLevelItem(1)->text(3), QString("000%1").arg(QChar(176)));
    QCOMPARE(route->topLevelItem(2)->text(3), QString("090%1").arg(QChar(176)));
    QCOMPARE(route->topLevelItem(3)->text(3), QString("180%1").arg(QChar(176)));
    // Rows 2 to n - 2 carry a share; with n = 4 that is row 2 alone.
    QCOMPARE(column(route, 4), (QStringList{"", "", "100.0 %", ""}));
    QCOMPARE(editor.findChild<QLabel *>("taskType")->text(), task->getTaskTypeString());
    // setTask() makes the first row current, which other tests use: a point added right after it
    // lands at index 1.
    QCOMPARE(editor.currentTaskPointIndex(), 0);
  }

  void courseColumnShowsTheTrueCourse_data()
  {
    // Degrees, minutes, seconds north and east.
    auto at = [](int latD, int latM, int latS, int lonD, int lonM, int lonS) {
      // One second of arc is 600000 / 3600 = 500 / 3 units. Multiplying before dividing keeps the
      // precision: 46 degrees 54 minutes 51 seconds are 168891 seconds and give 28148500 exactly.
      // The largest product, for 180 degrees, is 324000000 and fits an int.
      return WGSPoint((latD * 3600 + latM * 60 + latS) * 500 / 3, (lonD * 3600 + lonM * 60 + lonS) * 500 / 3);
    };
    const WGSPoint bern = at(46, 54, 51, 7, 29, 57);
    const WGSPoint zweisimmen = at(46, 33, 13, 7, 22, 48);
    const WGSPoint buochs = at(46, 58, 29, 8, 23, 47);
    QTest::addColumn<QList<WGSPoint>>("points");
    QTest::addColumn<QStringList>("courses");
    // The grid of degrees gives 198, 067 and 266.
    QTest::newRow("Bern Belp, Zweisimmen, Buochs")
      << QList<WGSPoint>{bern, zweisimmen, buochs, bern} << QStringList{"", "193", "058", "265"};
    // Just west of north rounds to 000, not 360.
    QTest::newRow("almost north") << QList<WGSPoint>{at(60, 0, 0, 10, 0, 0), at(61, 0, 0, 9, 59, 59)}
                                  << QStringList{"", "000"};
  }

  // The course column holds the initial great-circle course from the point
  // before, rounded to whole degrees.
  void courseColumnShowsTheTrueCourse()
  {
    QFETCH(QList<WGSPoint>, points);
    QFETCH(QStringList, courses);
    Fixture f;
    TaskEditor editor;
    editor.setTask(f.openTask(points));
    QStringList shown = column(routeList(editor), 3);
    // The degree sign is taken off so that the data rows can hold bare digits; leading zeros stay
    // and are compared.
    for (QString &course : shown)
      course.remove(QChar(176));
    QCOMPARE(shown, courses);
  }

  void commands_data()
  {
    // row is the route row made current before the command, -1 for none. order and current are
    // what the task and the list must show afterwards; P0 to P3 are the names the task's points
    // start with.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("current");

    // The moved point stays current: P2 goes from row 2 to row 1, and the current row follows it.
    QTest::newRow("up") << 2 << "up" << QStringList{"P0", "P2", "P1", "P3"} << 1;
    QTest::newRow("up from the first row") << 0 << "up" << QStringList{"P0", "P1", "P2", "P3"} << 0;
    QTest::newRow("down") << 1 << "down" << QStringList{"P0", "P2", "P1", "P3"} << 2;
    QTest::newRow("down from the last row") << 3 << "down" << QStringList{"P0", "P1", "P2", "P3"} << 3;
    // Inverting makes the first row current whichever row was current before.
    QTest::newRow("invert") << 2 << "invert" << QStringList{"P3", "P2", "P1", "P0"} << 0;
    // The copy goes right behind its source and becomes current, so row 1 leads to row 2.
    QTest::newRow("duplicate") << 1 << "duplicate" << QStringList{"P0", "P1", "P1", "P2", "P3"} << 2;
    QTest::newRow("remove") << 1 << "remove" << QStringList{"P0", "P2", "P3"} << 1;
    // Removing a row keeps its index current, but index 3 is gone here, so the new last row 2
    // takes over.
    QTest::newRow("remove the last row") << 3 << "remove" << QStringList{"P0", "P1", "P2"} << 2;
    QTest::newRow("add after the current row") << 1 << "add" << QStringList{"P0", "P1", "Kapf", "P2", "P3"} << 2;
    // Without a current row the new point goes behind the first one, just as if row 0 were
    // current.
    QTest::newRow("add without a current row") << -1 << "add" << QStringList{"P0", "Kapf", "P1", "P2", "P3"} << 1;
  }

  // Every command changes the task at once: its points, roles and type
  // follow, and the list shows the task's order.
  void commands()
  {
    QFETCH(int, row);
    QFETCH(QString, command);
    QFETCH(QStringList, order);
    QFETCH(int, current);

    Fixture f;
    Catalogue catalogue;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    QTreeWidget *route = routeList(editor);
    // Setting a null item clears the current row that setTask() chose, which the row with -1
    // needs.
    route->setCurrentItem(row >= 0 ? route->topLevelItem(row) : nullptr);
    // Only the add command uses this choice; for the others it shows that a selected point does
    // not disturb them.
    selectPoint(editor, "Kapf");

    if (command == "up")
      editor.slotMoveUp();
    else if (command == "down")
      editor.slotMoveDown();
    else if (command == "invert")
      editor.slotInvertWaypoints();
    else if (command == "duplicate")
      editor.slotDuplicateWayoint();
    else if (command == "remove")
      editor.slotRemoveWaypoint();
    else
      editor.slotAddWaypoint();

    QCOMPARE(taskNames(*task), order);
    QCOMPARE(column(route, 1), order);
    QCOMPARE(editor.currentTaskPointIndex(), current);

    // Roles, legs and type as the task computes them for the new order.
    FlightTask reference;
    // The reference works on copies, so its calculation cannot touch the points under test. A role
    // or leg that the editor left out of date in the task then differs from the reference.
    QList<Waypoint *> copies;
    for (const Waypoint *point : task->waypoints())
      copies.append(new Waypoint(*point));
    reference.setWaypointList(copies);
    for (int i = 0; i < route->topLevelItemCount(); ++i) {
      QCOMPARE(task->waypoints()[i]->taskPointType, reference.waypoints()[i]->taskPointType);
      QCOMPARE(task->waypoints()[i]->legDistance, reference.waypoints()[i]->legDistance);
      // Row 0 has no predecessor, so the leg and the course below would have nothing to start
      // from.
      if (i == 0)
        continue;
      const Waypoint &here = *reference.waypoints()[i];
      const Waypoint &before = *reference.waypoints()[i - 1];
      QCOMPARE(route->topLevelItem(i)->text(2), QString("%1 Km").arg(here.legDistance, 0, 'f', 3));
      // The point arrived at is passed first and the point left second; swapped, the call would
      // give the course back instead of the course shown.
      const int course = roundedCourse(
        courseDegrees(here.position.lat(), here.position.lon(), before.position.lat(), before.position.lon()));
      QCOMPARE(route->topLevelItem(i)->text(3), QString("%1%2").arg(course, 3, 10, QChar('0')).arg(QChar(176)));
    }
    QCOMPARE(editor.findChild<QLabel *>("taskType")->text(), reference.getTaskTypeString());
    QCOMPARE(task->getTaskType(), reference.getTaskType());
    // The remove rows leave three points, too few for a task, and then each role reads "Free
    // Point".
    if (order.size() < 4)
      QCOMPARE(column(route, 0), QStringList(order.size(), "Free Point"));
    const QStringList shares = column(route, 4);
    QCOMPARE(shares.first(), QString());
    QCOMPARE(shares.last(), QString());
    // With three points the range of rows 2 to n - 2 is empty, so no row has a share.
    if (order.size() < 4)
      QCOMPARE(shares, QStringList(order.size(), QString()));
  }

  // A duplicate and an added point are records of their own: changing one
  // leaves the other alone, and removing one deletes only it.
  void addedAndDuplicatedPointsAreIndependent()
  {
    Fixture f;
    Catalogue catalogue;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    selectPoint(editor, "Bohl");
    // The first call puts Bohl behind row 0 and makes it current, so the second call places
    // another one behind that, at index 2.
    editor.slotAddWaypoint();
    editor.slotAddWaypoint();
    QCOMPARE(taskNames(*task), (QStringList{"P0", "Bohl", "Bohl", "P1", "P2", "P3"}));
    // Equal names could still be one shared object, so the pointers are compared.
    QVERIFY(task->waypoints()[1] != task->waypoints()[2]);
    QCOMPARE(task->waypoints()[2]->icao, QString("EDBO"));
    QCOMPARE(task->waypoints()[2]->comment, QString("kept"));
    // The catalogue sets no map position of its own; the added point must have the one that fits
    // the present matrix.
    QCOMPARE(task->waypoints()[2]->mapPosition, f.matrix->wgsToMap(TaskFixture::home()));
    // Renaming the added point must leave the catalogue's waypoint alone, which proves a copy was
    // taken.
    task->waypoints()[1]->name = "changed";
    QCOMPARE(catalogue.points[1]->name, QString("Bohl"));
    // Back to row 0, so that the duplicate lands at index 1 and the source P0 stays at index 0.
    routeList(editor)->setCurrentItem(routeList(editor)->topLevelItem(0));
    editor.slotDuplicateWayoint();
    task->waypoints()[1]->name = "copy";
    QCOMPARE(task->waypoints()[0]->name, QString("P0"));
  }

  // One point: Remove leaves no row current and switches Remove off; the
  // commands on the empty list do nothing.
  void onePointTask()
  {
    Fixture f;
    FlightTask *task = f.openTask({TaskFixture::home()});
    TaskEditor editor;
    editor.setTask(task);
    QPushButton *remove = button(editor, "Removes");
    QPushButton *invert = button(editor, "Inverts");
    QPushButton *up = button(editor, "Moves selected task point up");
    QPushButton *down = button(editor, "Moves selected task point down");
    QVERIFY(remove->isEnabled());
    QVERIFY(!invert->isEnabled());
    QVERIFY(!up->isEnabled());
    QVERIFY(!down->isEnabled());
    QCOMPARE(column(routeList(editor), 0), QStringList{"Free Point"});

    // The slots are called directly, since a click on a disabled button would never reach them.
    // With a single point both must leave the task unchanged.
    editor.slotInvertWaypoints();
    editor.slotMoveDown();
    QCOMPARE(taskNames(*task), QStringList{"P0"});

    editor.slotRemoveWaypoint();
    QVERIFY(task->waypoints().isEmpty());
    // -1 stands for no current row, the state that an empty route list leaves.
    QCOMPARE(editor.currentTaskPointIndex(), -1);
    QVERIFY(!remove->isEnabled());
    // Runs the five commands on the empty list through pointers to the slots, so their own
    // handling of an empty task is tested and not just the disabled buttons.
    for (auto command : {&TaskEditor::slotRemoveWaypoint, &TaskEditor::slotDuplicateWayoint,
                         &TaskEditor::slotInvertWaypoints, &TaskEditor::slotMoveUp, &TaskEditor::slotMoveDown})
      (editor.*command)();
    QVERIFY(task->waypoints().isEmpty());
    QCOMPARE(routeList(editor)->topLevelItemCount(), 0);
  }

  // Up and down follow the current row; the context menu offers what
  // applies to the clicked row and runs it on that row.
  void buttonsAndContextMenu()
  {
    Fixture f;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    QTreeWidget *route = routeList(editor);
    QVERIFY(!button(editor, "Moves selected task point up")->isEnabled());
    QVERIFY(button(editor, "Moves selected task point down")->isEnabled());

    // Queues an answer for the next context menu: the function receives the menu and returns the
    // entry to trigger.
    f.scripted->menus.append([](QMenu &menu) { return ScriptedUserInteraction::entry(menu, "Move up"); });
    // Row 0 is current but row 3 is clicked, so the outcome shows which of the two counts. The
    // last row is not offered "Move down", and P3 moves up to index 2, where it stays current.
    editor.slotRightButtonPressed(route->topLevelItem(3), QPoint());
    QCOMPARE(f.scripted->menuEntries.last(), (QStringList{"Duplicate", "Remove", "Move up", "Invert"}));
    QCOMPARE(taskNames(*task), (QStringList{"P0", "P1", "P3", "P2"}));
    QCOMPARE(editor.currentTaskPointIndex(), 2);
    QVERIFY(button(editor, "Moves selected task point up")->isEnabled());

    // Returning null stands for a menu closed without a choice; only the entries are checked, and
    // the first row lacks "Move up".
    f.scripted->menus.append([](QMenu &) { return nullptr; });
    editor.slotRightButtonPressed(route->topLevelItem(0), QPoint());
    QCOMPARE(f.scripted->menuEntries.last(), (QStringList{"Duplicate", "Remove", "Move down", "Invert"}));
    // A click beside the rows passes a null item and must open no menu, so the number of recorded
    // menus stays at two.
    editor.slotRightButtonPressed(nullptr, QPoint());
    QCOMPARE(f.scripted->menuEntries.size(), 2);
  }

  // A row dropped at another place reorders the task's points.
  void dragWithinTheList()
  {
    Fixture f;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    TevraTreeWidget *route = routeList(editor);
    QCOMPARE(route->dragDropMode(), QAbstractItemView::InternalMove);
    // Rows refuse drops onto themselves, so a dragged row can only land between others and never
    // becomes a child of one.
    QVERIFY(!(route->topLevelItem(0)->flags() & Qt::ItemIsDropEnabled));

    // What the view does with a row dragged from place 0 to place 2.
    QTreeWidgetItem *moved = route->takeTopLevelItem(0);
    // Index 2 counts after the removal: the list is then P1, P2, P3, and inserting P0 there gives
    // P1, P2, P0, P3.
    route->insertTopLevelItem(2, moved);
    route->setCurrentItem(moved);
    // Pending events are run first, so the check also holds when the editor takes over the new
    // order from the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(taskNames(*task), (QStringList{"P1", "P2", "P0", "P3"}));
    QCOMPARE(column(route, 1), (QStringList{"P1", "P2", "P0", "P3"}));
    // Roles belong to the places, not to the points: P1 is now the take-off and P0 the end of the
    // task.
    QCOMPARE(column(route, 0), (QStringList{"Take Off", "Begin of Task", "End of Task", "Landing"}));
    QCOMPARE(editor.currentTaskPointIndex(), 2);
  }

  // FAI area: the side boxes are on, both may be ticked or cleared; back to
  // the route they are off and cleared. Six points warn but still switch.
  void planningTypeAndSide()
  {
    Fixture f;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    // The boxes are told apart by their order among the editor's children, left before right.
    auto boxes = editor.findChildren<QCheckBox *>();
    QCheckBox *left = boxes.at(0);
    QCheckBox *right = boxes.at(1);
    QVERIFY(!left->isEnabled());
    QVERIFY(!left->isChecked());

    // The slot takes the displayed text, so asking FlightTask for it keeps the test independent of
    // the wording.
    editor.slotSetPlanningType(FlightTask::planningTypeText(FlightTask::FAIArea));
    QCOMPARE(task->getPlanningType(), int(FlightTask::FAIArea));
    QVERIFY(left->isEnabled());
    QVERIFY(left->isChecked()); // the task's default side
    QVERIFY(!right->isChecked());
    QVERIFY(!task->getFAIAreaSectors().empty());
    QVERIFY(f.scripted->asked.isEmpty());

    // The left side is already on, so this adds the right one and the direction becomes 3 for
    // both. Clicking each once more clears them and leaves 0.
    right->click();
    QCOMPARE(task->getPlanningDirection(), 3);
    left->click();
    right->click();
    QCOMPARE(task->getPlanningDirection(), 0);

    editor.slotSetPlanningType(FlightTask::planningTypeText(FlightTask::TraditionalRoute));
    QCOMPARE(task->getPlanningType(), int(FlightTask::TraditionalRoute));
    QVERIFY(!left->isEnabled());
    QVERIFY(!right->isChecked());

    // Two duplicates bring the four points to six, which the editor answers with a warning but
    // still switches the type.
    routeList(editor)->setCurrentItem(routeList(editor)->topLevelItem(1));
    editor.slotDuplicateWayoint();
    editor.slotDuplicateWayoint();
    editor.slotSetPlanningType(FlightTask::planningTypeText(FlightTask::FAIArea));
    QCOMPARE(f.scripted->asked.size(), 1);
    QCOMPARE(f.scripted->asked[0].title, QString("Too much route points"));
    QCOMPARE(task->getPlanningType(), int(FlightTask::FAIArea));
    editor.slotAccept();
    QCOMPARE(f.scripted->asked.last().title, QString("FAI area task violation!"));
    // A dialog that was not accepted also reports Rejected, so this says that slotAccept() stopped
    // after its message.
    QCOMPARE(editor.result(), int(QDialog::Rejected));
  }

  // Only a changed name is checked against the open tasks; Cancel keeps the
  // point changes and the old name.
  void nameCheck()
  {
    Fixture f;
    FlightTask *task = f.fourPointTask("Alpha");
    f.fourPointTask("Beta");
    f.fourPointTask("Alpha"); // another open task of the same name

    {
      TaskEditor editor;
      editor.setTask(task);
      // Beta belongs to another open task: one message appears and the task keeps its name.
      nameEntry(editor)->setText("Beta");
      editor.slotAccept();
      QCOMPARE(f.scripted->asked.size(), 1);
      QCOMPARE(f.scripted->asked[0].title, QString("Task name already in use!"));
      QCOMPARE(task->getFileName(), QString("Alpha"));

      // With the task's own name back in the field no question is added, although a second open
      // task is called Alpha too, and the dialog is accepted.
      nameEntry(editor)->setText("Alpha");
      editor.slotAccept();
      QCOMPARE(f.scripted->asked.size(), 1);
      QCOMPARE(editor.result(), int(QDialog::Accepted));
    }
    {
      TaskEditor editor;
      editor.setTask(task);
      nameEntry(editor)->setText("Gamma");
      editor.slotAccept();
      QCOMPARE(task->getFileName(), QString("Gamma"));
    }
    {
      // Queues a function that is run for the next modal dialog and whose return value ends it.
      // The cast holds because editTask() below opens a TaskEditor.
      f.scripted->dialogs.append([](QDialog &dialog) {
        auto &editor = static_cast<TaskEditor &>(dialog);
        routeList(editor)->setCurrentItem(routeList(editor)->topLevelItem(1));
        editor.slotRemoveWaypoint();
        nameEntry(editor)->setText("Delta");
        editor.findChild<QPushButton *>("cancel")->click();
        return editor.result();
      });
      QCOMPARE(TaskEditor::editTask(task, nullptr), int(QDialog::Rejected));
      QCOMPARE(f.scripted->dialogTitles.last(), QString("Task Editor"));
      // The removal went into the task at once and survives Cancel, while the new name, which is
      // only taken over on acceptance, is dropped.
      QCOMPARE(taskNames(*task), (QStringList{"P0", "P2", "P3"}));
      QCOMPARE(task->getFileName(), QString("Gamma"));
    }
    {
      // Builds on the block before: P1 is gone, and three points are not enough for slotAccept().
      TaskEditor editor;
      editor.setTask(task);
      editor.slotAccept();
      QCOMPARE(f.scripted->asked.last().title, QString("Task is incomplete!"));
      QCOMPARE(editor.result(), int(QDialog::Rejected));
    }
  }

  // The help text says that changes apply at once and Cancel keeps them.
  void helpSaysChangesApplyAtOnce()
  {
    Fixture f;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    // The help text depends on the planning type, so both are shown. Switching four points to FAI
    // area asks nothing, so the first two recorded messages are the two help texts.
    for (int type : {int(FlightTask::TraditionalRoute), int(FlightTask::FAIArea)}) {
      editor.slotSetPlanningType(FlightTask::planningTypeText(type));
      editor.slotHelp();
      QVERIFY(f.scripted->asked.last().text.contains("applied to the task at once"));
      QVERIFY(f.scripted->asked.last().text.contains("<i>Cancel</i> keeps"));
    }
    QCOMPARE(f.scripted->asked[0].title, QString("Help Route"));
    QCOMPARE(f.scripted->asked[1].title, QString("Help FAI"));
  }

  void sources_data()
  {
    // The expected texts are those of column 1, written in sorted order because the test sorts
    // what it reads before comparing.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("descriptions");

    QTest::newRow("waypoints") << "Waypoints" << QStringList{"Bridge", "Castle", "Hill top"};
    QTest::newRow("airfields") << "Airfields" << QStringList{"Aalen", "Bern", "Musbach", "Zell"};
    QTest::newRow("hotspots") << "Hotspots" << QStringList{"Achalm", "Teck"};
    QTest::newRow("navaids") << "Navaids" << QStringList{"Stuttgart"};
  }

  // Each source lists its points sorted by the name column.
  void sources()
  {
    QFETCH(QString, source);
    QFETCH(QStringList, descriptions);
    Fixture f;
    Catalogue catalogue;
    // The files are loaded before the editor is created, so their lists are filled when it works
    // out which sources to offer.
    f.loadOpenAip();
    TaskEditor editor;
    editor.setTask(f.fourPointTask());
    QCOMPARE(comboTexts(sourceCombo(editor)), (QStringList{"Waypoints", "Airfields", "Hotspots", "Navaids"}));
    selectSource(editor, source);
    QTreeWidget *list = pointList(editor);
    QStringList shown = column(list, 1);
    // Sorted here only to compare the contents; the order of the rows is checked separately below,
    // by column 0.
    shown.sort();
    QCOMPARE(shown, descriptions);
    QStringList names = column(list, 0);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
  }

  // The point made from each kind of row.
  void pointsMadeFromRows()
  {
    Fixture f;
    f.loadOpenAip();
    TaskEditor editor;
    // The task starts empty and each added point becomes current, so the next one follows it and
    // last() is the point just added.
    FlightTask *task = f.openTask({});
    editor.setTask(task);
    // No Catalogue is set up in this test, so "Waypoints" is missing from the offer.
    QCOMPARE(comboTexts(sourceCombo(editor)), (QStringList{"Airfields", "Hotspots", "Navaids"}));

    QTreeWidget *list = pointList(editor);
    // For the points from openAIP files the full name stands in column 1, so the rows are looked
    // up there.
    list->setCurrentItem(list->findItems("Aalen", Qt::MatchExactly, 1).first());
    editor.slotAddWaypoint();
    const Waypoint *airfield = task->waypoints().last();
    QCOMPARE(airfield->description, QString("Aalen"));
    QCOMPARE(airfield->icao, QString("EDPA"));
    QCOMPARE(airfield->country, QString("DE"));
    QCOMPARE(airfield->elevation, 500.0f);
    QCOMPARE(airfield->runways.size(), 1);
    // The position on the map must be set along with the geographic one, computed with the present
    // matrix.
    QCOMPARE(airfield->mapPosition, f.matrix->wgsToMap(airfield->position));

    selectSource(editor, "Hotspots");
    list->setCurrentItem(list->findItems("Teck", Qt::MatchExactly, 1).first());
    editor.slotAddWaypoint();
    // The hotspot record has no code, and nothing may be left over from the airfield added before.
    QCOMPARE(task->waypoints().last()->icao, QString());
    QCOMPARE(task->waypoints().last()->type, f.contents->getElement(MapContents::HotspotList, 0)->getTypeID());

    selectSource(editor, "Navaids");
    list->setCurrentItem(list->topLevelItem(0));
    editor.slotAddWaypoint();
    const Waypoint *navaid = task->waypoints().last();
    // A navaid has no ICAO code; its identifier, STG in the file, takes that field.
    QCOMPARE(navaid->icao, QString("STG"));
    QVERIFY(navaid->comment.endsWith("\n\n"));
    // The comment has to hold some text in front of the two line breaks checked above.
    QVERIFY(navaid->comment.size() > 2);
  }

  // Welt2000 data: gliding sites alone are offered as "Airfields", the
  // outlandings as their own source.
  void glidingSitesAndOutlandings()
  {
    Fixture f;
    f.loadWelt2000({{'G', "Hahnweide"}, {'2', "Wiese Nord"}, {'2', "Acker"}});
    // Makes sure of the premise: with no airfield loaded, the entry "Airfields" can only come from
    // the gliding sites.
    QCOMPARE(f.contents->getListLength(MapContents::AirfieldList), 0);
    QCOMPARE(f.contents->getListLength(MapContents::GliderfieldList), 1);
    TaskEditor editor;
    editor.setTask(f.fourPointTask());
    QCOMPARE(comboTexts(sourceCombo(editor)), (QStringList{"Airfields", "Outlandings"}));
    // The first source is loaded by setTask() already, without a choice in the combo box.
    QCOMPARE(pointList(editor)->topLevelItemCount(), 1);
    selectSource(editor, "Outlandings");
    QStringList outlandings = column(pointList(editor), 1);
    outlandings.sort();
    QCOMPARE(outlandings, (QStringList{"Acker", "Wiese Nord"}));
  }

  void search_data()
  {
    QTest::addColumn<int>("searchColumn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found"); // description of the current row; empty: none

    // The expected text is the description: "kA" finds Kapf, whose description is Castle.
    QTest::newRow("name, any case") << 0 << "kA" << "Castle";
    QTest::newRow("description") << 1 << "hIL" << "Hill top";
    QTest::newRow("icao") << 2 << "edb" << "Bridge";
    QTest::newRow("country") << 3 << "ch" << "Castle";
    // Blank text moves to the first row, Bohl with the description Bridge, but Return must not
    // take it.
    QTest::newRow("spaces only count as empty") << 0 << "  " << "Bridge";
    // The text is matched with its space, so from the second key on no name fits and no row is
    // current.
    QTest::newRow("a leading space is matched") << 0 << " Ka" << "";
    QTest::newRow("no match") << 1 << "xyz" << "";
  }

  // The search moves the current row to the first match of its column; no
  // match leaves no row current, so Return then takes nothing.
  void search()
  {
    QFETCH(int, searchColumn);
    QFETCH(QString, text);
    QFETCH(QString, found);
    Fixture f;
    Catalogue catalogue;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    QTreeWidget *list = pointList(editor);
    // Starts on the last row, Wendel, so the data rows expecting another point or none pass only
    // if the search really moved.
    list->setCurrentItem(list->topLevelItem(2));
    searchColumnCombo(editor)->setCurrentIndex(searchColumn);
    QLineEdit *search = searchEntry(editor);
    // Typed key by key, so the search runs on each partial text and only the state after the last
    // key is compared.
    QTest::keyClicks(search, text);
    QCOMPARE(list->currentItem() ? list->currentItem()->text(1) : QString(), found);

    QTest::keyClick(search, Qt::Key_Return);
    // A current row is not enough: for two spaces Bohl is current, yet the task must stay at four
    // points.
    const bool takes = !found.isEmpty() && !text.trimmed().isEmpty();
    QCOMPARE(task->waypoints().size(), takes ? 5 : 4);
    if (takes)
      QCOMPARE(task->waypoints()[1]->description, found);
  }

  // In the shown dialog Return in a line edit presses no button: in the
  // search field it takes the found point once, in the name field nothing.
  void returnPressesNoButton()
  {
    Fixture f;
    Catalogue catalogue;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    // The dialog is shown because Return in a QDialog can press its default button, which is what
    // must not happen here.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(searchEntry(editor), "we");
    QTest::keyClick(searchEntry(editor), Qt::Key_Return);
    QTest::keyClick(nameEntry(editor), Qt::Key_Return);
    QVERIFY(editor.isVisible());
    // Wendel appears once, so Return was handled once in the search field and added nothing from
    // the name field.
    QCOMPARE(taskNames(*task), (QStringList{"P0", "Wendel", "P1", "P2", "P3"}));
    QVERIFY(f.scripted->asked.isEmpty());
  }

  // Changing the column repeats the search; Clear makes the first row current.
  void searchColumnChangeAndClear()
  {
    Fixture f;
    Catalogue catalogue;
    TaskEditor editor;
    editor.setTask(f.fourPointTask());
    QTreeWidget *list = pointList(editor);
    // Column 2 is the ICAO code. The only one is EDBO, which contains a B but does not begin with
    // it, so the search below finds nothing there.
    searchColumnCombo(editor)->setCurrentIndex(2);
    QCOMPARE(list->currentItem(), nullptr); // empty search: nothing happens
    QTest::keyClicks(searchEntry(editor), "b");
    QCOMPARE(list->currentItem(), nullptr); // no ICAO begins with b
    // The text "b" is still in the field; repeating the search on the names now finds Bohl.
    searchColumnCombo(editor)->setCurrentIndex(0);
    QCOMPARE(list->currentItem()->text(0), QString("Bohl"));
    editor.slotClearSearchInput();
    QVERIFY(searchEntry(editor)->text().isEmpty());
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
  }

  // No point data: one entry, an empty list, and Add, Return and the search
  // do nothing.
  void noPointData()
  {
    // Neither a Catalogue nor point files are set up, so no source has anything to offer.
    Fixture f;
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    QCOMPARE(comboTexts(sourceCombo(editor)), QStringList{"No point data found"});
    QCOMPARE(pointList(editor)->topLevelItemCount(), 0);
    QTest::keyClicks(searchEntry(editor), "a");
    QTest::keyClick(searchEntry(editor), Qt::Key_Return);
    editor.slotAddWaypoint();
    // Loads the only entry by its index, which stands for no list at all, and must leave the task
    // as it is.
    editor.slotLoadSelectableWaypoints(0);
    QCOMPARE(task->waypoints().size(), 4);
  }

  // A reload of the point data deletes the map's elements under the open
  // dialog: the rows still show and hand on their points.
  void reloadWhileOpen()
  {
    Fixture f;
    f.loadOpenAip();
    FlightTask *task = f.fourPointTask();
    TaskEditor editor;
    editor.setTask(task);
    editor.show();
    QTreeWidget *list = pointList(editor);
    list->setCurrentItem(list->findItems("Zell", Qt::MatchExactly, 1).first());

    f.contents->slotReloadPointData();
    // Confirms that the map's own elements are really gone, since otherwise the rows below would
    // prove nothing.
    QCOMPARE(f.contents->getListLength(MapContents::AirfieldList), 0);
    QCoreApplication::processEvents();
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->currentItem()->text(1), QString("Zell"));

    editor.slotAddWaypoint();
    // The route's first row is current, so the added point stands at index 1. Its code and runway
    // must come from what the row kept, as the map no longer has the airfield.
    const Waypoint *added = task->waypoints()[1];
    QCOMPARE(added->description, QString("Zell"));
    QCOMPARE(added->icao, QString("EDZE"));
    QCOMPARE(added->runways.size(), 1);

    // The emptied lists load as empty lists.
    selectSource(editor, "Navaids");
    QCOMPARE(list->topLevelItemCount(), 0);
    QTest::keyClicks(searchEntry(editor), "s");
    QTest::keyClick(searchEntry(editor), Qt::Key_Return);
    // Four points and Zell make five; the search and Return on the empty list have added nothing.
    QCOMPARE(task->waypoints().size(), 5);
  }

  // Without a task the editor works on one of its own with a generated name.
  void withoutTask()
  {
    Fixture f;
    TaskEditor editor;
    // Has to stand before the call; the test also fails if this warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "TaskEditor::setTask(): Null object passed as task!");
    editor.setTask(nullptr);
    QVERIFY(editor.task() != nullptr);
    QVERIFY(nameEntry(editor)->text().startsWith("TASK"));
  }

  // The geometry is kept in the settings.
  void geometryStored()
  {
    Fixture f;
    {
      // The block ends the editor's life before the settings are read, so the size may be stored
      // as late as its destructor.
      TaskEditor editor;
      editor.resize(900, 500);
    }
    // The Fixture cleared the settings, so a value found here was written by this editor.
    QVERIFY(!globalSettings->value("/TaskEditor/Geometry").toByteArray().isEmpty());
  }
};

// The tests run one after another in a single process with one temporary home, so what a test
// leaves behind reaches the next unless its Fixture clears it.
TEVRA_TEST_MAIN(TestTaskEditor)
#include "tst_taskeditor.moc"
