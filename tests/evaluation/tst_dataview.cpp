/*
 * Checks the HTML that the data panel builds for flights, tasks and groups, and what a click on
 * its links sets off. A test puts an element into the fixture's map contents, which are also
 * reachable through globalMapContents, then has the panel render the current element and searches
 * the markup for exact fragments. Link tests pass a URL to slotWPSelected and count the emitted
 * signals with spies. The planning test differs: it hands its task straight to slotShowTaskText,
 * without the map contents.
 */
#include "evaluation/dataview.h"

#include "evaluationfixture.h"
#include "flights/flightgroup.h"
#include "tasks/flighttask.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

#include <cmath>
#include <numbers>

class TestDataView : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void flightTextsAreEscaped();
  void gliderLeavesOutEmptyParts_data();
  void gliderLeavesOutEmptyParts();
  void taskTable();
  void legCourseIsTheTrueCourse_data();
  void legCourseIsTheTrueCourse();
  void taskLinksNamePoints_data();
  void taskLinksNamePoints();
  void groupLinksActOnTheRightFlight();
  void emptyGroup();
  void planningText();
  void browserNeverNavigates();

private:
  // Replaced before each test and each data row, so no flight, task or setting carries over from
  // one to the next.
  std::unique_ptr<EvaluationFixture> fixture;
  Flight *flightWithTask(const QString &pointName = QStringLiteral("P"));
};

void TestDataView::init()
{
  // QSignalSpy keeps signal arguments as QVariant, so the pointer type has to be known to the
  // meta-type system.
  qRegisterMetaType<BaseFlightElement *>();
  fixture = std::make_unique<EvaluationFixture>();
}

void TestDataView::cleanup()
{
  fixture.reset();
}

// Opens a flight whose pilot, glider type and file name all contain markup, with four task points
// named after their fix index, such as P0 and P300. The route lasts 300 + 360 + 300 + 360 + 300 =
// 1620 s at one fix a second, so index 1600 still lies on it.
Flight *TestDataView::flightWithTask(const QString &pointName)
{
  FlightHeader h = EvaluationFixture::header(QStringLiteral("<b>Evil</b> & Co"));
  h.gliderType = QStringLiteral("LS<8>");
  const QList<FlightPoint> route = EvaluationFixture::mixedRoute();
  for (int i : {0, 300, 1000, 1600})
    h.task.push_back(std::make_unique<Waypoint>(pointName + QString::number(i), route.at(i).position));
  // The header owns its task points through unique_ptr, so it can be moved but not copied.
  return fixture->open(route, std::move(h), QStringLiteral("/x/<img src=a>.igc"));
}

void TestDataView::flightTextsAreEscaped()
{
  flightWithTask(QStringLiteral("<a href=1>"));
  DataView panel;
  // The panel is not connected to the map contents here, so it has to be told to read the current
  // element, after the flight was opened.
  panel.slotSetFlightData();
  const QString html = panel.html();
  // The row shows the file name without its directory /x/, and escaped.
  QVERIFY(html.contains(QLatin1String("<TD>File:</TD><TD>&lt;img src=a&gt;.igc</TD>")));
  QVERIFY(html.contains(QLatin1String("<TD>Pilot:</TD><TD> &lt;b&gt;Evil&lt;/b&gt; &amp; Co</TD>")));
  QVERIFY(html.contains(QLatin1String("<TD>Glider:</TD><TD>LS&lt;8&gt; / D-1234</TD>")));
  // The link target is the index of the point in the task. The trailing 0 in the text is the fix
  // index that flightWithTask appends to the name.
  QVERIFY(html.contains(QLatin1String("<A HREF=0>&lt;a href=1&gt;0</A>")));
  QVERIFY(!html.contains(QLatin1String("<b>Evil")));
}

void TestDataView::gliderLeavesOutEmptyParts_data()
{
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("id");
  QTest::addColumn<QString>("shown");
  // The separator appears only between two parts that are both there.
  QTest::newRow("both") << "ASK 21" << "D-1234" << "ASK 21 / D-1234";
  QTest::newRow("no id") << "ASK 21" << "" << "ASK 21";
  QTest::newRow("no type") << "" << "D-1234" << "D-1234";
  QTest::newRow("none") << "" << "" << "";
}

void TestDataView::gliderLeavesOutEmptyParts()
{
  QFETCH(QString, type);
  QFETCH(QString, id);
  QFETCH(QString, shown);
  FlightHeader h = EvaluationFixture::header(QStringLiteral("Anna"));
  h.gliderType = type;
  h.gliderId = id;
  fixture->open(EvaluationFixture::mixedRoute(), std::move(h), QStringLiteral("/x/glider.igc"));
  DataView panel;
  panel.slotSetFlightData();
  const QString html = panel.html();
  // Matching the closing tag as well catches a separator left behind, as in "ASK 21 / " with an
  // empty id.
  QVERIFY2(html.contains(QLatin1String("<TD>Glider:</TD><TD>") + shown + QLatin1String("</TD>")), qPrintable(html.left(400)));
}

void TestDataView::taskTable()
{
  auto *task = fixture->contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK001")));
  QList<Waypoint *> points;
  // Coordinates count 600000 units to a degree, so the offset of 60000 below is 0.1 degree. The
  // four points form a rectangle: north from A to B, west to C, south to D.
  const int lat = 48 * 600000;
  const int lon = 8 * 600000;
  points << new Waypoint(QStringLiteral("A"), WGSPoint(lat, lon)) << new Waypoint(QStringLiteral("B"), WGSPoint(lat + 60000, lon))
         << new Waypoint(QStringLiteral("C"), WGSPoint(lat + 60000, lon - 60000))
         << new Waypoint(QStringLiteral("D"), WGSPoint(lat, lon - 60000));
  // Times are seconds since midnight: 36000 + 600 is 10:10:00. A keeps the default 0, which the
  // table shows as "--".
  points.at(1)->sector1Time = 36000 + 600;
  points.at(2)->sector1Time = 36000 + 600; // the same time: no speed
  points.at(3)->faiSectorTime = 36000 + 300; // earlier than C: no speed either
  task->setWaypointList(points);
  DataView panel;
  panel.slotSetFlightData();
  const QString html = panel.html();
  QVERIFY(html.contains(QLatin1String("<A HREF=0>A</A></TD><TD ALIGN=right>--</TD>")));
  QVERIFY(html.contains(QLatin1String("<A HREF=1>B</A></TD><TD ALIGN=right>10:10:00</TD>")));
  // North from A: 000 degrees, no time at A so no speed.
  QVERIFY(html.contains(QStringLiteral("/ 000\u00b0 / 0.0 km/h")));
  // West from B at the same time as B: no speed that could be computed.
  QVERIFY(html.contains(QStringLiteral("/ 270\u00b0 / \u2013 km/h")));
  // South from C, reached before C: no speed, and never a negative one.
  QVERIFY2(html.contains(QStringLiteral("/ 180\u00b0 / \u2013 km/h")), qPrintable(html.mid(html.indexOf(QLatin1String("HREF=3")) - 150, 150)));
  // Catches a negative speed. An unknown speed does not match, because it is written with an en
  // dash and not with a hyphen.
  QVERIFY(!html.contains(QStringLiteral("/ -")));
  QVERIFY(html.contains(QLatin1String("N&nbsp;</TD>")));
  QVERIFY(html.contains(QLatin1String("E&nbsp;</TD></TR>")));
  QVERIFY(html.contains(QLatin1String("<B>total Distance:</B>")));
  // B and C share one time, so dividing by the time between them would yield infinity.
  QVERIFY(!html.contains(QLatin1String("inf")) && !html.contains(QLatin1String("nan")));
}

void TestDataView::legCourseIsTheTrueCourse_data()
{
  QTest::addColumn<double>("course"); // degrees from north
  QTest::addColumn<double>("latitude");
  QTest::addColumn<QString>("shown");
  QTest::newRow("north-east at 48 N") << 45.0 << 48.0 << "045";
  QTest::newRow("south-west at 48 N") << 225.0 << 48.0 << "225";
  QTest::newRow("east-south-east at 60 N") << 110.0 << 60.0 << "110";
  QTest::newRow("north-west at 30 S") << 315.0 << -30.0 << "315";
  // Rounds to 360, which has to be shown as 000.
  QTest::newRow("just west of north") << 359.8 << 48.0 << "000";
}

void TestDataView::legCourseIsTheTrueCourse()
{
  // A leg of 20 km flown on the given course: the panel shows that course,
  // not the angle on the grid of degrees (wider apart east-west than on the
  // ground away from the equator).
  QFETCH(double, course);
  QFETCH(double, latitude);
  // Turns the 20 km into degrees, with 111.195 km to a degree of latitude. A degree of longitude
  // is shorter by the cosine of the latitude, so the eastward part is divided by it. For course 45
  // at 48 N this gives 0.127 degrees north and 0.190 east; the plain angle between those two would
  // be 056, not 045.
  const double north = 20.0 * std::cos(course * std::numbers::pi / 180.0) / 111.195;
  const double east =
    20.0 * std::sin(course * std::numbers::pi / 180.0) / 111.195 / std::cos(latitude * std::numbers::pi / 180.0);
  auto *task = fixture->contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK002")));
  // 4800000 is 8 degrees east, the same longitude that the second point adds its offset to.
  // Rounding to the nearest unit keeps the error far below the one degree that the panel shows.
  task->setWaypointList({new Waypoint(QStringLiteral("A"), WGSPoint(int(std::lround(latitude * 600000)), 4800000)),
                         new Waypoint(QStringLiteral("B"), WGSPoint(int(std::lround((latitude + north) * 600000)),
                                                                    int(std::lround((8.0 + east) * 600000))))});
  DataView panel;
  panel.slotSetFlightData();
  QFETCH(QString, shown);
  QVERIFY2(panel.html().contains(QStringLiteral("/ %1\u00b0 /").arg(shown)), qPrintable(panel.html().section(QStringLiteral("#EEEEEE>"), 1).left(40)));
}

void TestDataView::taskLinksNamePoints_data()
{
  QTest::addColumn<QString>("link");
  QTest::addColumn<int>("emitted"); // -1: nothing
  QTest::newRow("first point") << "0" << 0;
  QTest::newRow("last point") << "3" << 3;
  // The task has four points with the indexes 0 to 3, so 4 is the first one out of range.
  QTest::newRow("beyond the task") << "4" << -1;
  QTest::newRow("negative") << "-1" << -1;
  // This is 2 to the power of 47, and its low 32 bits are zero. Cutting it down to an int would
  // give 0 and wrongly select the first point.
  QTest::newRow("an address") << "140737488355328" << -1;
  // The link of a group's title does nothing while a flight is shown: neither signal may come.
  QTest::newRow("not a number") << "EDITGROUP" << -1;
}

void TestDataView::taskLinksNamePoints()
{
  QFETCH(QString, link);
  QFETCH(int, emitted);
  flightWithTask();
  DataView panel;
  panel.slotSetFlightData();
  // The spies start after the panel was filled, so they count only what the click causes.
  QSignalSpy points(&panel, &DataView::wpSelected);
  QSignalSpy groups(&panel, &DataView::editFlightGroup);
  panel.slotWPSelected(QUrl(link));
  QCOMPARE(groups.size(), 0);
  if (emitted < 0) {
    QCOMPARE(points.size(), 0);
  } else {
    QCOMPARE(points.size(), 1);
    QCOMPARE(points.at(0).at(0).toInt(), emitted);
  }
  // The panel shows the flight again after the click.
  QVERIFY(panel.html().contains(QLatin1String("<B>Task:</B>")));
}

void TestDataView::groupLinksActOnTheRightFlight()
{
  Flight *first = fixture->open(EvaluationFixture::straightRoute(30), EvaluationFixture::header(),
                                QStringLiteral("/f/one.igc"));
  Flight *second = fixture->open(EvaluationFixture::straightRoute(40), EvaluationFixture::header(),
                                 QStringLiteral("/f/two.igc"));
  fixture->contents->appendFlight(
    std::make_unique<FlightGroup>(QList<Flight *>{first, second}, QStringLiteral("Club & <friends>")));
  DataView panel;
  // Closes the loop from click to display: the panel emits the chosen flight and the map contents
  // make it current. slotSetFlight is overloaded, hence the explicit choice of the signature.
  connect(&panel, &DataView::flightSelected, fixture->contents.get(),
          qOverload<BaseFlightElement *>(&MapContents::slotSetFlight));
  panel.slotSetFlightData();
  QVERIFY(panel.html().contains(QLatin1String("<A HREF=EDITGROUP>Club &amp; &lt;friends&gt;</A>")));
  QVERIFY(panel.html().contains(QLatin1String("<A HREF=1>two.igc</A>")));
  // 40 fixes one second apart span 39 seconds, the duration of the second flight.
  QVERIFY(panel.html().contains(QLatin1String(" 0: 0:39")));

  QSignalSpy selected(&panel, &DataView::flightSelected);
  QSignalSpy edits(&panel, &DataView::editFlightGroup);
  panel.slotWPSelected(QUrl(QStringLiteral("EDITGROUP")));
  QCOMPARE(edits.size(), 1);
  QCOMPARE(selected.size(), 0);
  // Links carry an index into the group. The number of a valid pointer must select nothing, and
  // neither must 2, one past the last of two flights.
  const QString address = QString::number(quintptr(second));
  panel.slotWPSelected(QUrl(address));
  panel.slotWPSelected(QUrl(QStringLiteral("2")));
  QCOMPARE(selected.size(), 0);

  panel.slotWPSelected(QUrl(QStringLiteral("1")));
  QCOMPARE(selected.size(), 1);
  QCOMPARE(selected.at(0).at(0).value<BaseFlightElement *>(), second);
  // The flight became current and the panel shows it now.
  QCOMPARE(fixture->contents->getFlight(), second);
  // No further slotSetFlightData call is needed: the connection is direct, so the current flight
  // has already changed when slotWPSelected returns.
  QVERIFY(panel.html().contains(QLatin1String("<TD>File:</TD><TD>two.igc</TD>")));
}

void TestDataView::emptyGroup()
{
  fixture->contents->appendFlight(std::make_unique<FlightGroup>(QStringLiteral("G")));
  DataView panel;
  panel.slotSetFlightData();
  // The hint ends the page, so nothing may follow it when the group has no flights.
  QVERIFY(panel.html().endsWith(QLatin1String("<HR NOSHADE>Click on the group name to start editing")));
}

void TestDataView::planningText()
{
  FlightTask task(QStringLiteral("TASK001"));
  DataView panel;
  // The task lives on the stack and never enters the map contents, so the text can come only from
  // the pointer passed here.
  panel.slotShowTaskText(&task);
  QVERIFY(panel.html().contains(QLatin1String("Please select the <b>start point</b> of the task at the map!")));
  QVERIFY(!panel.html().contains(QLatin1String("<TABLE")));
  task.setWaypointList({new Waypoint(QStringLiteral("<A>"), WGSPoint(48 * 600000, 8 * 600000))});
  panel.slotShowTaskText(&task);
  QVERIFY(panel.html().contains(QLatin1String("<b>Begin of task?</b>")));
  QVERIFY(panel.html().contains(QLatin1String("<A HREF=0>&lt;A&gt;</A>")));
  // This colour belongs to the rows that describe a leg, and a single point has none.
  QVERIFY(!panel.html().contains(QLatin1String("#EEEEEE")));
}

void TestDataView::browserNeverNavigates()
{
  flightWithTask();
  DataView panel;
  panel.slotSetFlightData();
  auto *browser = panel.findChild<QTextBrowser *>(QStringLiteral("FlightDataBrowser"));
  QVERIFY(browser);
  // If the browser followed links itself, a click would make it load "2" as a document in place of
  // the panel's text.
  QVERIFY(!browser->openLinks());
  QVERIFY(!browser->openExternalLinks());
  QSignalSpy points(&panel, &DataView::wpSelected);
  // Signals are public in Qt, so emitting this one stands for a click and also tests the
  // connection inside the panel.
  emit browser->anchorClicked(QUrl(QStringLiteral("2")));
  QCOMPARE(points.size(), 1);
  QVERIFY(browser->source().isEmpty());
}

TEVRA_TEST_MAIN(TestDataView)
#include "tst_dataview.moc"
