#include "evaluation/evaluationview.h"

#include "evaluation/evaluationdialog.h"
#include "evaluation/evaluationframe.h"
#include "evaluation/evaluationtext.h"
#include "evaluationfixture.h"
#include "../flights/qnhflight.h"
#include "geo/mapmatrix.h"
#include "mapview/map.h"
#include "testenv.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QFontMetrics>
#include <QtTest>

namespace {

// The graph's region drawn into an image of its own.
QImage rendered(const EvaluationView *view, const QRect &region)
{
  // The magenta ground is a colour no test expects, so a spot the view leaves unpainted cannot
  // pass for a drawn one.
  QImage image(region.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  // Moves the region's corner to the image's origin, so the view can go on drawing in its own
  // coordinates.
  painter.translate(-region.topLeft());
  view->render(&painter, region);
  return image;
}

QColor pixelAt(const EvaluationView *view, int x, int y)
{
  return rendered(view, QRect(x, y, 1, 1)).pixelColor(0, 0);
}

// Call it before show(). Without the vario and speed curves nothing else can cover the altitude
// pixels that are compared. The altitude setting is left as it is.
void onlyAltitude(int timeScale)
{
  globalSettings->setValue(QStringLiteral("/Evaluation/ScaleTime"), timeScale);
  globalSettings->setValue(QStringLiteral("/Evaluation/Vario"), false);
  globalSettings->setValue(QStringLiteral("/Evaluation/Speed"), false);
}

void send(QWidget *view, QEvent::Type type, Qt::MouseButton button, int x)
{
  const QPointF at(x, 100);
  // As with real mouse events, a move names no button as its cause but lists the one held, and a
  // release names the button but no longer lists it as held.
  QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  // sendEvent() returns only after the view has handled the event, so the caller can check the
  // result right away.
  QApplication::sendEvent(view, &event);
}

// Pixels are compared for equality, so these must match the view's colours exactly.
const QColor altitudeColour(100, 100, 255);
const QColor terrainColour(35, 120, 20);

} // namespace

class TestEvaluationView : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void barogramTerrainAndFlags();
  void barogramAboveSeaLevel_data();
  void barogramAboveSeaLevel();
  void taskPointMarks();
  void marksCloseInTimeDoNotOverlap_data();
  void marksCloseInTimeDoNotOverlap();
  void ticks_data();
  void ticks();
  void longFlightAtOneSecondPerPixel();
  void smallWindows_data();
  void smallWindows();
  void timesOutsideTheFlight();
  void smoothing();
  void smoothnessAtTheFixCount();
  void dragging_data();
  void dragging();
  void draggingAtTheScrollingEdge_data();
  void draggingAtTheScrollingEdge();
  void pointer();

private:
  std::unique_ptr<EvaluationFixture> fixture;
  // Declared after the fixture and therefore destroyed before it, the same order that cleanup()
  // uses.
  std::unique_ptr<EvaluationDialog> window;
  // Valid only after show(), since before that there is no window to ask.
  EvaluationView *view() const { return window->getFrame()->getView(); }
  void show()
  {
    window = std::make_unique<EvaluationDialog>();
    window->resize(900, 600);
    window->show();
    // Lets the pending layout and resize events run, so that graphHeight() and the pixels belong
    // to the final size.
    QCoreApplication::processEvents();
  }
};

void TestEvaluationView::init()
{
  fixture = std::make_unique<EvaluationFixture>();
}

void TestEvaluationView::cleanup()
{
  // The window shows the flight the fixture opened, so it has to go first.
  window.reset();
  fixture.reset();
}

void TestEvaluationView::barogramTerrainAndFlags()
{
  onlyAltitude(1);
  Flight *flight = fixture->open(EvaluationFixture::straightRoute(601)); // 1000 m up to 1600 m
  show();
  const int h = view()->graphHeight();
  QVERIFY(h > 100);
  // Metres per pixel, with the highest altitude filling the height between the margins. For h =
  // 460 this is 1600 / 400 = 4, so 1100 m lies at y = 460 - 275 - 30 = 155.
  const double factor = 1600.0 / (h - 60);
  for (int i : {100, 500}) {
    const int y = int(h - (1000 + i) / factor - 30);
    QCOMPARE(pixelAt(view(), 100 + i, y), altitudeColour);
  }
  // Three pixels above the base line, inside the terrain.
  QCOMPARE(pixelAt(view(), 300, h - 33), terrainColour);
  // Three pixels above the 400 m level the terrain has ended, and the curve, at 1200 m here, is
  // still far higher up.
  QCOMPARE(pixelAt(view(), 300, int(h - 400 / factor - 30) - 3), QColor(Qt::white));

  // At one second per pixel the flags stand at 50 + 100 = 150 and 550 + 100 = 650.
  window->slotSetCursors(flight->getStartTime() + 50, flight->getStartTime() + 550);
  QCOMPARE(pixelAt(view(), 150, 40), QColor(0, 200, 0));
  QCOMPARE(pixelAt(view(), 650, 40), QColor(200, 0, 0));
  QCOMPARE(pixelAt(view(), 150, h - 29), QColor(Qt::white)); // the flags end at the base line
}

void TestEvaluationView::barogramAboveSeaLevel_data()
{
  QnhFlight::addCases();
}

// The barogram over the terrain profile is the MSL altitude, scaled to the
// highest one.
void TestEvaluationView::barogramAboveSeaLevel()
{
  QFETCH(bool, gnss);
  QFETCH(int, qnh);
  QFETCH(int, correction);
  onlyAltitude(1);
  // Named after the data row, so each case gets a file of its own.
  const QString file = TestEnv::home() + QStringLiteral("/flights/%1.igc").arg(QTest::currentDataTag());
  // 1000 m up to 1600 m as recorded.
  QVERIFY(fixture->contents->appendFlight(
    QnhFlight::open(file, EvaluationFixture::straightRoute(601), EvaluationFixture::header(), gnss, qnh)));
  show();
  const int h = view()->graphHeight();
  // The correction raises the highest altitude as well as each fix. With correction 100 and h =
  // 400 the factor is 1700 / 340 = 5, and the fix at i = 100 lies at y = 400 - 1200 / 5 - 30 =
  // 130.
  const double factor = (1600.0 + correction) / (h - 60);
  for (int i : {100, 500}) {
    const int y = int(h - (1000 + correction + i) / factor - 30);
    QCOMPARE(pixelAt(view(), 100 + i, y), altitudeColour);
  }
  QCOMPARE(pixelAt(view(), 300, h - 33), terrainColour);
}

void TestEvaluationView::taskPointMarks()
{
  onlyAltitude(1);
  FlightHeader h = EvaluationFixture::header();
  const QList<FlightPoint> route = EvaluationFixture::straightRoute(601);
  for (int i : {0, 200, 400, 600})
    h.task.push_back(std::make_unique<Waypoint>(QStringLiteral("P%1").arg(i), route.at(i).position));
  Flight *flight = fixture->open(route, std::move(h));
  const QList<Waypoint *> points = flight->getWPList();
  QCOMPARE(points.size(), 4);
  // The times are set by hand on the flight's own waypoints, after opening and before show(), so
  // the marks do not depend on how the route passes the points.
  points.at(1)->sector1Time = flight->getStartTime() + 200;
  points.at(2)->sector1Time = 0; // not reached: no mark
  show();
  // 200 s after the start gives x = 300. The point without a time would have stood at 400 + 100 =
  // 500.
  QCOMPARE(pixelAt(view(), 300, 40), QColor(100, 100, 100));
  QCOMPARE(pixelAt(view(), 500, 40), QColor(Qt::white));
}

void TestEvaluationView::marksCloseInTimeDoNotOverlap_data()
{
  QTest::addColumn<QList<int>>("seconds"); // after the start, of each turn point; 0: not reached
  QTest::addColumn<int>("rowsUsed");
  QTest::newRow("far apart") << QList<int>{100, 300, 500} << 1;
  // At one second per pixel these labels are centred 9 pixels apart, less than the width of a
  // name, so the second one needs another row.
  QTest::newRow("two 9 s apart") << QList<int>{200, 209, 400} << 2;
  QTest::newRow("three within 10 s") << QList<int>{200, 205, 210} << 3;
  // The third point has no time and gets no label, so only the two equal times need rows.
  QTest::newRow("the same second") << QList<int>{300, 300, 0} << 2;
  // 100 and 104 take two rows; 300 is far enough away to return to the first one.
  QTest::newRow("apart again after a close pair") << QList<int>{100, 104, 300} << 2;
}

// Labels of marks close in time stand one below the other, never over each
// other, each centred on its own mark.
void TestEvaluationView::marksCloseInTimeDoNotOverlap()
{
  QFETCH(QList<int>, seconds);
  QFETCH(int, rowsUsed);
  onlyAltitude(1);
  FlightHeader h = EvaluationFixture::header();
  const QList<FlightPoint> route = EvaluationFixture::straightRoute(601);
  h.task.push_back(std::make_unique<Waypoint>(QStringLiteral("TAKEOFF"), route.at(0).position));
  // The points in between all share one position, because only the times set below decide where
  // the marks stand.
  for (qsizetype i = 0; i < seconds.size(); ++i)
    h.task.push_back(std::make_unique<Waypoint>(QStringLiteral("3R41%1").arg(i), route.at(100).position));
  h.task.push_back(std::make_unique<Waypoint>(QStringLiteral("LANDING"), route.at(600).position));
  Flight *flight = fixture->open(route, std::move(h));
  const QList<Waypoint *> points = flight->getWPList();
  int reached = 0;
  for (qsizetype i = 0; i < seconds.size(); ++i) {
    // Index i + 1 skips TAKEOFF, which is point 0. A 0 stays 0 and is not turned into the start
    // time, as it means not reached.
    points.at(i + 1)->sector1Time = seconds.at(i) == 0 ? 0 : flight->getStartTime() + seconds.at(i);
    reached += seconds.at(i) == 0 ? 0 : 1;
  }
  show();
  const QList<QRect> labels = view()->taskMarkLabels();
  // One label for each point reached in between; TAKEOFF and LANDING get none.
  QCOMPARE(labels.size(), reached);
  QSet<int> tops;
  // Counts labels, while i counts points: a point not reached has no label, so the two drift
  // apart.
  int k = 0;
  for (qsizetype i = 0; i < seconds.size(); ++i) {
    if (seconds.at(i) == 0)
      continue;
    const QRect &label = labels.at(k++);
    // One pixel of play, since the centre of a label of even width falls between two pixels.
    QVERIFY(std::abs(label.center().x() - view()->timeToX(points.at(i + 1)->sector1Time)) <= 1);
    // Wide enough for the name and the time.
    QVERIFY(label.width() >= QFontMetrics(QFont("helvetica", 8)).horizontalAdvance(points.at(i + 1)->name));
    // Labels in the same row share their top, so the size of the set is the number of rows.
    tops << label.top();
  }
  for (qsizetype a = 0; a < labels.size(); ++a)
    for (qsizetype b = a + 1; b < labels.size(); ++b)
      QVERIFY2(!labels.at(a).intersects(labels.at(b)), qPrintable(QString("labels %1 and %2").arg(a).arg(b)));
  QCOMPARE(int(tops.size()), rowsUsed);
  // The first row stays where a lone mark's label stands.
  QCOMPARE(labels.first().top(), 5);
}

void TestEvaluationView::ticks_data()
{
  QTest::addColumn<int>("timeScale");
  QTest::addColumn<int>("minorSecond");
  QTest::addColumn<int>("majorSecond");
  // The ticks fall at x = 60 / 10 + 100 = 106 and 600 / 10 + 100 = 160. In the next row they fall
  // at 160 and 220.
  QTest::newRow("10 s per pixel") << 10 << 60 << 600;
  QTest::newRow("30 s per pixel") << 30 << 1800 << 3600;
}

void TestEvaluationView::ticks()
{
  QFETCH(int, timeScale);
  QFETCH(int, minorSecond);
  QFETCH(int, majorSecond);
  onlyAltitude(timeScale);
  fixture->open(EvaluationFixture::straightRoute(7201, 0.0)); // 10:00 to 12:00
  show();
  const int h = view()->graphHeight();
  const int minorX = minorSecond / timeScale + 100;
  const int majorX = majorSecond / timeScale + 100;
  // A short tick reaches h - 27 but not h - 22, a long one reaches both. The last check makes sure
  // that the black is a tick and not a continuous line.
  QCOMPARE(pixelAt(view(), minorX, h - 27), QColor(Qt::black));
  QCOMPARE(pixelAt(view(), minorX, h - 22), QColor(Qt::white));
  QCOMPARE(pixelAt(view(), majorX, h - 22), QColor(Qt::black));
  QCOMPARE(pixelAt(view(), minorX + 3, h - 27), QColor(Qt::white));
}

void TestEvaluationView::longFlightAtOneSecondPerPixel()
{
  onlyAltitude(1);
  Flight *flight = fixture->open(EvaluationFixture::straightRoute(36001, 0.1));
  show();
  // One pixel for each of the 36000 seconds, plus 100 pixels of margin on the left and 40 on the
  // right.
  QCOMPARE(view()->width(), 36000 + 140);
  // No picture of the whole graph: the view keeps the scale column at most.
  QVERIFY(view()->largestPicture().width() <= 61);
  QVERIFY(view()->largestPicture().height() <= view()->graphHeight());

  const int h = view()->graphHeight();
  // getPoint(-2) supplies the highest altitude here, taking the place of the fixed 1600 m in the
  // barogram test.
  const double factor = flight->getPoint(-2).pressureAltitude / double(h - 60);
  const FlightPoint fix = flight->getPoint(30000);
  const int x = 30000 + 100;
  const int y = int(h - fix.pressureAltitude / factor - 30);
  // Only a strip of 100 pixels is drawn, beginning at x - 50, so the fix stands in column 50 of
  // the image.
  const QImage part = rendered(view(), QRect(x - 50, 0, 100, h));
  QCOMPARE(part.pixelColor(50, y), altitudeColour);

  // The far end shows the red flag at the last fix.
  QCOMPARE(pixelAt(view(), view()->timeToX(flight->getEndTime()), 40), QColor(200, 0, 0));
}

void TestEvaluationView::smallWindows_data()
{
  QTest::addColumn<int>("height");
  // With 30 pixels of margin above and below, the three heights leave -20, 0 and 1 pixels for the
  // curves, so the scaling has to cope with a height that is not positive.
  QTest::newRow("below the margins") << 40;
  QTest::newRow("at the margins") << 60;
  QTest::newRow("one pixel to draw") << 61;
}

void TestEvaluationView::smallWindows()
{
  QFETCH(int, height);
  fixture->open(EvaluationFixture::mixedRoute());
  // Never shown, it only supplies the flight data. Declared before the area, it outlives the graph
  // that the area owns.
  EvaluationDialog owner;
  owner.slotShowFlightData();
  QScrollArea area;
  // Without a frame or a horizontal bar the viewport is exactly as high as the area, which the
  // last check of this test relies on.
  area.setFrameStyle(QFrame::NoFrame);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.resize(400, height);
  auto *graph = new EvaluationView(&area, &owner);
  area.setWidget(graph);
  area.show();
  QCoreApplication::processEvents();
  for (bool altitude : {true, false})
    for (bool vario : {true, false})
      for (bool speed : {true, false}) {
        // Each of the eight choices of curves, including none at all, is drawn with 0 and 0 as the
        // last two arguments and then with 100 and 5.
        graph->showGraph(vario, speed, altitude, 0, 0, 0, 1, 0, 0);
        const QImage image = rendered(graph, QRect(0, 0, 400, height));
        QCOMPARE(image.height(), height);
        graph->showGraph(vario, speed, altitude, 0, 0, 0, 1, 100, 5);
        rendered(graph, QRect(0, 0, 400, height));
      }
  QCOMPARE(graph->graphHeight(), height);
}

void TestEvaluationView::timesOutsideTheFlight()
{
  globalSettings->setValue(QStringLiteral("/Evaluation/ScaleTime"), 10);
  Flight *flight = fixture->open(EvaluationFixture::mixedRoute());
  show();
  const qint64 start = flight->getStartTime();
  // Before the start lies left of the curves, not far right of them.
  QCOMPARE(view()->timeToX(start - 1000), 0);
  QCOMPARE(view()->timeToX(start + 36000), 3700);
  // 2^40 seconds at 10 s per pixel do not fit into a 32-bit int, yet the result must keep its
  // sign.
  QVERIFY(view()->timeToX(start + (qint64(1) << 40)) > 0);
  QVERIFY(view()->timeToX(start - (qint64(1) << 40)) < 0);
}

void TestEvaluationView::smoothing()
{
  const std::vector<double> values{0, 3, 6, 9, 12, 15, 18, 100};
  // The window shrinks evenly on both sides near the ends: fix i is averaged with min(3, i, 7 - i)
  // neighbours each way. For i = 1 that is one on each side, (0 + 3 + 6) / 3 = 3.
  const std::vector<double> three = EvaluationView::smoothed(values, 3);
  QCOMPARE(three[0], 0.0);
  QCOMPARE(three[1], 3.0);                 // fixes 0 to 2
  QCOMPARE(three[3], (0 + 3 + 6 + 9 + 12 + 15 + 18) / 7.0);
  QCOMPARE(three[7], 100.0);               // the last fix alone
  QCOMPARE(EvaluationView::smoothed(values, 0), values);
  // The mean is cut to a whole number: (-1 + 400 + 402) / 3 = 267, and (400 + 402 + 7) / 3 =
  // 269.67 becomes 269.
  QCOMPARE(EvaluationView::smoothedInt({-1, 400, 402, 7}, 1), (std::vector<int>{-1, 267, 269, 7}));
}

void TestEvaluationView::smoothnessAtTheFixCount()
{
  globalSettings->setValue(QStringLiteral("/Evaluation/AltitudeSmoothness"), 5);
  onlyAltitude(1);
  fixture->open(EvaluationFixture::straightRoute(5));
  show();
  const int h = view()->graphHeight();
  // Five fixes and smoothness 5: a white graph.
  QCOMPARE(pixelAt(view(), 60, h / 2), QColor(Qt::white));
  // The sixth argument is the altitude smoothness; at 4, one below the number of fixes, the graph
  // is drawn again.
  view()->showGraph(false, false, true, 0, 0, 4, 1, 0, 0);
  QCOMPARE(pixelAt(view(), 60, h / 2), QColor(Qt::black)); // the axis
}

void TestEvaluationView::dragging_data()
{
  // The cursors stand at 100 and 500 before each drag; green and red are where they must stand
  // after it.
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("pressAt");   // seconds from the start
  QTest::addColumn<int>("releaseAt");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("red");
  QTest::newRow("left on the red flag") << int(Qt::LeftButton) << 500 << 300 << 100 << 300;
  // Pressed two pixels beside the flag, which must still count as a hit.
  QTest::newRow("left on the green flag") << int(Qt::LeftButton) << 102 << 200 << 200 << 500;
  QTest::newRow("left on free ground") << int(Qt::LeftButton) << 300 << 400 << 100 << 500;
  QTest::newRow("right anywhere") << int(Qt::RightButton) << 300 << 250 << 100 << 250;
  QTest::newRow("middle anywhere") << int(Qt::MiddleButton) << 300 << 250 << 250 << 500;
  // A cursor dragged past the other one stops on it: green let go at 580 stays at 500, and in the
  // next row red let go at 20 stays at 100.
  QTest::newRow("green beyond red") << int(Qt::LeftButton) << 100 << 580 << 500 << 500;
  QTest::newRow("red before green") << int(Qt::RightButton) << 300 << 20 << 100 << 100;
}

void TestEvaluationView::dragging()
{
  QFETCH(int, button);
  QFETCH(int, pressAt);
  QFETCH(int, releaseAt);
  onlyAltitude(1);
  Flight *flight = fixture->open(EvaluationFixture::straightRoute(601));
  show();
  const int start = flight->getStartTime();
  window->slotSetCursors(start + 100, start + 500);
  // Created after the cursors were set, so it counts only the texts that the drag itself causes.
  QSignalSpy texts(window.get(), &EvaluationDialog::textChanged);

  const auto mouse = Qt::MouseButton(button);
  send(view(), QEvent::MouseButtonPress, mouse, pressAt + 100);
  send(view(), QEvent::MouseMove, mouse, (pressAt + releaseAt) / 2 + 100);
  QFETCH(int, green);
  QFETCH(int, red);
  // False only for the press on free ground, where both cursors stay at 100 and 500.
  const bool moves = green != 100 || red != 500;
  // While dragging the cursors stay; only the cursor line follows.
  QCOMPARE(view()->getFirstCursor(), std::time_t(start + 100));
  // The statistics are empty while a cursor is being dragged, but stay in place when the press
  // took hold of nothing.
  QCOMPARE(window->statisticsHtml().isEmpty(), moves);
  send(view(), QEvent::MouseButtonRelease, mouse, releaseAt + 100);

  QCOMPARE(view()->getFirstCursor(), std::time_t(start + green));
  QCOMPARE(view()->getSecondCursor(), std::time_t(start + red));
  QCOMPARE(!texts.isEmpty(), moves);
  if (moves)
    QCOMPARE(window->statisticsHtml(), EvaluationText::fullText(*flight, green, red));
}

void TestEvaluationView::draggingAtTheScrollingEdge_data()
{
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("green"); // the flag that is dragged
  QTest::newRow("green flag, left button") << int(Qt::LeftButton) << true;
  QTest::newRow("green cursor, middle button") << int(Qt::MiddleButton) << true;
  QTest::newRow("red cursor, right button") << int(Qt::RightButton) << false;
}

// The map echoes every cursor move with the fix it finds there (as the main
// window wires it); that pointer must not scroll the graph under a flag
// being dragged. Held at the right edge of the visible part, the mouse
// stays on the time it points at, and the dragged cursor does not run
// onto the other one.
void TestEvaluationView::draggingAtTheScrollingEdge()
{
  QFETCH(int, button);
  QFETCH(bool, green);
  onlyAltitude(1);
  // An hour out and back along one line: the fixes of both halves lie on
  // the same pixels of the map.
  QList<FlightPoint> route =
    SyntheticRoute::fly({{1800, 0.0, 0.5}, {1, 180.0, 0.0}, {1799, 0.0, -0.5}});
  for (FlightPoint &fix : route)
    fix.mapPosition = globalMapMatrix->wgsToMap(fix.position);
  Flight *flight = fixture->open(route);
  show();
  Map map;
  map.resize(400, 300);
  // These two connections close the loop: a cursor move reaches the map, and the fix the map finds
  // comes back to the window as a pointer.
  connect(window.get(), &EvaluationDialog::showCursor, &map, &Map::slotDrawCursor);
  connect(&map, &Map::showFlightPoint, window.get(), &EvaluationDialog::slotShowFlightPoint);

  const int start = flight->getStartTime();
  // The view's parent is the viewport, and the viewport's parent is the scroll area.
  auto *area = qobject_cast<QScrollArea *>(view()->parentWidget()->parentWidget());
  QVERIFY(area);
  QScrollBar *bar = area->horizontalScrollBar();
  const int visible = area->viewport()->width();
  // The other cursor far beyond the visible part.
  const int fixed = green ? start + 3000 : start + 10;
  if (green)
    window->slotSetCursors(start + 100, fixed);
  else
    window->slotSetCursors(fixed, start + 200);
  const int scrolled = bar->value();
  // The view must still be near its start, so that the flag pressed at x = 200 or 300 is not
  // scrolled out on the left.
  QVERIFY(scrolled < 100);

  const auto mouse = Qt::MouseButton(button);
  send(view(), QEvent::MouseButtonPress, mouse, (green ? 100 : 200) + 100);
  // The mouse held 10 pixels inside the right edge while it moves a little.
  const int edge = visible - 10;
  for (int i = 0; i < 40; ++i)
    send(view(), QEvent::MouseMove, mouse, bar->value() + edge - i % 2);
  send(view(), QEvent::MouseButtonRelease, mouse, bar->value() + edge);

  QCOMPARE(bar->value(), scrolled);
  const std::time_t moved = green ? view()->getFirstCursor() : view()->getSecondCursor();
  // Back from x to a time at one second per pixel: with nothing scrolled and 800 pixels visible,
  // the edge is 790 and the cursor ends at start + 690.
  QCOMPARE(moved, std::time_t(start + scrolled + edge - 100));
  QCOMPARE(green ? view()->getSecondCursor() : view()->getFirstCursor(), std::time_t(fixed));
}

void TestEvaluationView::pointer()
{
  onlyAltitude(1);
  Flight *flight = fixture->open(EvaluationFixture::straightRoute(601));
  show();
  const int h = view()->graphHeight();
  const FlightPoint fix = flight->getPoint(300);
  window->slotShowFlightPoint(QPoint(), fix);
  // Fix 300 stands at x = 400. The grabbed piece begins at 394 and h - 26, so its pixel (6, 6) is
  // the view's (400, h - 20), below the base line.
  const QImage shot = view()->grab(QRect(400 - 6, h - 26, 12, 9)).toImage();
  QCOMPARE(shot.pixelColor(6, 6), QColor(255, 128, 0));
  window->slotRemoveFlightPoint();
  const QImage gone = view()->grab(QRect(400 - 6, h - 26, 12, 9)).toImage();
  // Only the pointer's colour must be gone; what shows in its place is left open.
  QVERIFY(gone.pixelColor(6, 6) != QColor(255, 128, 0));
}

TEVRA_TEST_MAIN(TestEvaluationView)
#include "tst_evaluationview.moc"
