/*
 * Sends synthetic mouse, wheel, key and drop events to a real map widget and checks what they do
 * to the view, the override cursor, the status messages and the emitted signals. Each test builds
 * its own fixture, in most cases draws the map once, and reads centre and scale back from the
 * fixture's matrix. Expected positions have to be computed before the event, because the map
 * changes that same matrix; zoom results come from a second matrix put through the same steps. The
 * override cursor belongs to the whole application, so cleanup() empties its stack between data
 * rows.
 */
#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "mapevents.h"
#include "mapwidgetfixture.h"
#include "testenv.h"
#include "tilewriter.h"
#include "widgets/whatsthat.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace MapEvents;

namespace {

constexpr int ViewTile = 3875; // 46 to 48 N, 10 to 12 E
// The middle of the 400 by 300 widget, so the pixel under which the matrix's centre lies.
const QPoint Centre(200, 150);

// The letter goes only into the file name; the writer has been given one of its own, so a caller
// must pass the same letter to both.
bool saveTile(const TileWriter &writer, char letter)
{
  return MapWidgetFixture::writeFile(QStringLiteral("landscape/") + MapContents::tileFileName(ViewTile, letter),
                                     writer.bytes());
}

// Centre of the view (latitude, longitude) and scale.
struct View
{
  // In the matrix's integer units, 600000 to a degree.
  WGSPoint centre;
  double scale = 0;
};

// A snapshot by value: taken before an event, it keeps the old view while the map goes on to
// change the matrix.
View viewOf(const MapMatrix &matrix)
{
  return {matrix.getMapCenter(false), matrix.getScale()};
}

// The position under a pixel of the current view, as WGSPoint.
WGSPoint positionAt(const MapMatrix &matrix, const QPoint &pixel)
{
  // The matrix returns longitude as x and latitude as y, while WGSPoint takes the latitude first,
  // hence the swap.
  const QPoint lonLat = matrix.invertToWgs(pixel);
  return WGSPoint(lonLat.y(), lonLat.x());
}

// A matrix like the fixture's, for the view a zoom rectangle should give.
View viewAfterZoom(const QRect &rect)
{
  // Centre, scale and size must equal those of the fixture's map, since the result is compared
  // with the map's own scale without any tolerance.
  MapMatrix other;
  other.slotInitMatrix();
  other.setMapCenter(MapWidgetFixture::CenterLatitude, MapWidgetFixture::CenterLongitude);
  other.slotSetScale(200.0);
  other.createMatrix(QSize(400, 300));
  // The rectangle is given in pixels of the view as it is before the zoom, so a matrix has to be
  // created first; the second createMatrix() then builds the view for the new centre and scale.
  other.centerToRect(rect, QSize(0, 0), false);
  other.createMatrix(QSize(400, 300));
  return viewOf(other);
}

// Pixels and coordinates are both rounded to integers, so exact equality is too strict after a
// move. Two units are about 0.4 m on the ground, far less than one pixel at the fixture's 200 m.
// The plain difference does not wrap at the date line.
bool near(const WGSPoint &a, const WGSPoint &b, int tolerance = 2)
{
  return std::abs(a.lat() - b.lat()) <= tolerance && std::abs(a.lon() - b.lon()) <= tolerance;
}

QString text(const WGSPoint &p)
{
  return QStringLiteral("(%1, %2)").arg(p.lat()).arg(p.lon());
}

// No override cursor is left on the stack.
bool noOverrideCursor()
{
  return QApplication::overrideCursor() == nullptr;
}

// Finds pop-ups as children of the map at any depth, whether visible or not; one that is closed
// but not yet deleted still counts.
QList<WhatsThat *> popups(const Map &map)
{
  return map.findChildren<WhatsThat *>();
}

} // namespace

// QtTest runs a test once for each row of its _data partner, with init() and cleanup() around each
// row, so rows share nothing but application-wide state.
class TestMapInput : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void dragMovesMap_data();
  void dragMovesMap();
  void heldPointerFollows_data();
  void heldPointerFollows();
  void frameZoom_data();
  void frameZoom();
  void zoomFrameIsDrawn();
  void oneZoomCursorPerArming_data();
  void oneZoomCursorPerArming();
  void middleClickCentres();
  void wheel_data();
  void wheel();
  void keyRelease_data();
  void keyRelease();
  void drops_data();
  void drops();
  void moveReportsPositionAndHeight();
  void infoAfterRest_data();
  void infoAfterRest();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestMapInput::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestMapInput::cleanup()
{
  // A failing check returns from the test at once, possibly between press and release, and leaves
  // its cursor behind. Several may be stacked, hence the loop; a leftover would make the next
  // test's noOverrideCursor() fail.
  while (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
  UserInteraction::install(nullptr);
  scripted = nullptr;
}

void TestMapInput::dragMovesMap_data()
{
  QTest::addColumn<QPoint>("end");
  QTest::addColumn<bool>("moves");

  QTest::newRow("50 px west") << Centre + QPoint(-50, 0) << true;
  // Together with the next row this pins down the limit and its measure: 10 px is still a click,
  // while (-6, 5) moves the map. That diagonal is only 7.8 px long as the crow flies, so the
  // distance counted is 6 + 5 = 11.
  QTest::newRow("10 px: not moved") << Centre + QPoint(10, 0) << false;
  QTest::newRow("11 px diagonal") << Centre + QPoint(-6, 5) << true;
  QTest::newRow("north-east") << Centre + QPoint(80, -60) << true;
}

// The map follows a drag with the left button: the point under the press
// comes to lie under the release.
void TestMapInput::dragMovesMap()
{
  QFETCH(QPoint, end);
  QFETCH(bool, moves);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const View before = viewOf(*f.matrix);
  // The new centre is the release point mirrored at the old centre. Dragging from (200, 150) to
  // (150, 150) shifts the map 50 px west, so what was at (250, 150) comes to the middle.
  const WGSPoint expected = positionAt(*f.matrix, Centre + (Centre - end));
  // Created after the first drawing, so that the count of two below covers only messages of the
  // drag.
  QSignalSpy status(f.map.get(), &Map::setStatusBarMsg);

  press(f.map.get(), Qt::LeftButton, Centre);
  // overrideCursor() is null when no cursor is set, so this has to be checked before its shape is
  // read.
  QVERIFY(QApplication::overrideCursor());
  QCOMPARE(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
  move(f.map.get(), end, Qt::LeftButton);
  release(f.map.get(), Qt::LeftButton, end);

  QVERIFY(noOverrideCursor());
  QCOMPARE(status.size(), 2);
  QCOMPARE(status.at(0).at(0).toString(), QString("Map move on"));
  QCOMPARE(status.at(1).at(0).toString(), QString("Ready."));
  const View after = viewOf(*f.matrix);
  QCOMPARE(after.scale, before.scale);
  if (moves)
    QVERIFY2(near(after.centre, expected), qPrintable(text(after.centre) + " " + text(expected)));
  else
    QCOMPARE(after.centre, before.centre);
}

void TestMapInput::heldPointerFollows_data()
{
  QTest::addColumn<int>("distance");
  QTest::addColumn<bool>("moves");
  // The limit for following a held pointer is 20 px, twice the 10 px that count at the release.
  QTest::newRow("21 px") << 21 << true;
  QTest::newRow("20 px") << 20 << false;
}

// While the button is held the map follows the pointer once it rested for
// half a second.
void TestMapInput::heldPointerFollows()
{
  QFETCH(int, distance);
  QFETCH(bool, moves);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const QPoint rest = Centre - QPoint(distance, 0);
  const WGSPoint before = f.matrix->getMapCenter(false);
  const WGSPoint expected = positionAt(*f.matrix, Centre + QPoint(distance, 0));

  press(f.map.get(), Qt::LeftButton, Centre);
  // A synthetic move event carries a position but leaves the system cursor where it is, so both
  // are put on the same pixel. Some platforms ignore setPos(); the row is then skipped with the
  // button still down, and cleanup() removes the drag's cursor.
  QCursor::setPos(f.map->mapToGlobal(rest));
  if (QCursor::pos() != f.map->mapToGlobal(rest))
    QSKIP("the platform does not move the cursor");
  move(f.map.get(), rest, Qt::LeftButton);
  // Not at once.
  QCOMPARE(f.matrix->getMapCenter(false), before);
  // Half a second of rest plus a margin of 250 ms.
  QTest::qWait(750);
  if (moves)
    QVERIFY2(near(f.matrix->getMapCenter(false), expected), qPrintable(text(f.matrix->getMapCenter(false))));
  else
    QCOMPARE(f.matrix->getMapCenter(false), before);

  // The release where the pointer rested adds nothing once it followed.
  release(f.map.get(), Qt::LeftButton, rest);
  // Nothing is checked for the 20 px row: the timer leaves the map alone there, but 20 px is over
  // the limit of 10 for a plain drag, so the release itself may move it.
  if (moves)
    QVERIFY(near(f.matrix->getMapCenter(false), expected));
}

// For the first row the drag covers 100/400 = 0.25 of the width but only 50/300 = 0.17 of the
// height. The width wins, the height becomes 100 * 3/4 = 75, and the frame ends at y = 175 instead
// of 150.
void TestMapInput::frameZoom_data()
{
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<QPoint>("end");
  QTest::addColumn<QRect>("zoomedTo"); // null: no zoom

  // The frame has the widget's aspect (400 by 300) and follows the larger
  // relative extent of the drag.
  QTest::newRow("control 100 by 50") << "control" << QPoint(100, 100) << QPoint(200, 150)
                                     << QRect(QPoint(100, 100), QPoint(200, 175));
  // The drag's own height decides here, not the height of the widened frame, which would be 37 px
  // as in the next row.
  QTest::newRow("50 by 8: too flat") << "control" << QPoint(100, 100) << QPoint(150, 108) << QRect();
  // 50 * 3/4 = 37.5 is cut to 37, which gives the bottom edge 137.
  QTest::newRow("50 by 11: widened") << "control" << QPoint(100, 100) << QPoint(150, 111)
                                     << QRect(QPoint(100, 100), QPoint(150, 137));
  // The press stays the fixed corner, so the frame grows upwards: 200 - 75 = 125.
  QTest::newRow("towards the top left") << "control" << QPoint(200, 200) << QPoint(100, 150)
                                        << QRect(QPoint(100, 125), QPoint(200, 200));
  // Here the height wins, 150/300 against 30/400, and the width becomes 150 * 4/3 = 200, far to
  // the right of the pointer.
  QTest::newRow("tall drag") << "control" << QPoint(100, 50) << QPoint(130, 200)
                             << QRect(QPoint(100, 50), QPoint(300, 200));
  QTest::newRow("armed, left button") << "armed-left" << QPoint(100, 100) << QPoint(200, 150)
                                      << QRect(QPoint(100, 100), QPoint(200, 175));
  // The right button ends the armed mode without a zoom, yet the start and the end are reported as
  // for a real one.
  QTest::newRow("armed, right button") << "armed-right" << QPoint(100, 100) << QPoint(200, 150) << QRect();
  // With shift added, control starts no zoom, and the map does not move either; not even a status
  // message appears.
  QTest::newRow("control and shift") << "control-shift" << QPoint(100, 100) << QPoint(200, 150) << QRect();
}

void TestMapInput::frameZoom()
{
  QFETCH(QString, mode);
  QFETCH(QPoint, start);
  QFETCH(QPoint, end);
  QFETCH(QRect, zoomedTo);

  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const View before = viewOf(*f.matrix);
  QSignalSpy status(f.map.get(), &Map::setStatusBarMsg);

  Qt::MouseButton button = Qt::LeftButton;
  Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
  if (mode.startsWith("armed")) {
    f.map->slotZoomRect();
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Taking the arming message out leaves the same two messages to check for armed and control
    // drags.
    QCOMPARE(status.takeFirst().at(0).toString(), QString("Drag zooming activated"));
    modifiers = Qt::NoModifier;
    if (mode == "armed-right")
      button = Qt::RightButton;
  } else if (mode == "control-shift") {
    modifiers = Qt::ControlModifier | Qt::ShiftModifier;
  }
  drag(f.map.get(), button, start, end, modifiers);
  QVERIFY(noOverrideCursor());

  const View after = viewOf(*f.matrix);
  if (zoomedTo.isNull()) {
    QCOMPARE(after.scale, before.scale);
    QCOMPARE(after.centre, before.centre);
  } else {
    // The scale must match exactly, as both matrices go through the same calculation; the centre
    // gets the tolerance of near().
    const View expected = viewAfterZoom(zoomedTo);
    QVERIFY(after.scale < before.scale);
    QCOMPARE(after.scale, expected.scale);
    QVERIFY2(near(after.centre, expected.centre), qPrintable(text(after.centre) + " " + text(expected.centre)));
  }
  if (mode == "control-shift") {
    QVERIFY(status.isEmpty());
  } else {
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.at(0).at(0).toString(), QString("Drag zooming on"));
    QCOMPARE(status.at(1).at(0).toString(), QString("Ready."));
  }

  // The mode has ended: a plain left drag moves the map again.
  const WGSPoint centreBefore = f.matrix->getMapCenter(false);
  // 40 px is well over the limit for a drag, so an unchanged centre would mean that a zoom mode is
  // still on.
  drag(f.map.get(), Qt::LeftButton, Centre, Centre + QPoint(40, 0));
  QVERIFY(f.matrix->getMapCenter(false) != centreBefore);
}

void TestMapInput::oneZoomCursorPerArming_data()
{
  QTest::addColumn<QString>("steps"); // a arm, c control press, p press, e Escape, r release
  QTest::addColumn<bool>("zoomed");
  QTest::newRow("armed twice, then a drag") << "aapr" << true;
  QTest::newRow("armed while a control drag runs") << "car" << true;
  QTest::newRow("armed, cancelled") << "ae" << false;
  QTest::newRow("armed twice, cancelled") << "aae" << false;
  // No release follows the Escape here, so the plain drag at the end of the test starts with a
  // press while the map has not seen the button go up.
  QTest::newRow("cancelled during the drag") << "ape" << false;
  // The release comes after the cancel and must not complete the zoom.
  QTest::newRow("control drag cancelled") << "cer" << false;
}

// However often the zoom is armed, its end or its cancel leaves no cross
// cursor behind, and the map moves again on a plain drag.
void TestMapInput::oneZoomCursorPerArming()
{
  QFETCH(QString, steps);
  QFETCH(bool, zoomed);
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const double scale = f.matrix->getScale();
  const QPoint start(100, 100);
  const QPoint end(200, 150);
  for (const QChar step : steps) {
    if (step == 'a') {
      f.map->slotZoomRect();
    } else if (step == 'c') {
      press(f.map.get(), Qt::LeftButton, start, Qt::ControlModifier);
      move(f.map.get(), end, Qt::LeftButton, Qt::ControlModifier);
    } else if (step == 'p') {
      press(f.map.get(), Qt::LeftButton, start);
      move(f.map.get(), end, Qt::LeftButton);
    } else if (step == 'e') {
      QTest::keyClick(f.map.get(), Qt::Key_Escape);
    } else if (step == 'r') {
      release(f.map.get(), Qt::LeftButton, end);
    }
    // Arming and pressing must show the cross at once, also when repeated. After Escape or release
    // the cursor should be gone, which is checked once after the last step.
    if (step != 'e' && step != 'r')
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  }
  QVERIFY(noOverrideCursor());
  // Zooming in means fewer metres per pixel, so a smaller scale tells that the zoom took place.
  QCOMPARE(f.matrix->getScale() < scale, zoomed);

  const WGSPoint centreBefore = f.matrix->getMapCenter(false);
  drag(f.map.get(), Qt::LeftButton, Centre, Centre + QPoint(40, 0));
  QVERIFY(f.matrix->getMapCenter(false) != centreBefore);
  QVERIFY(noOverrideCursor());
}

// The frame shows while the button is held and goes with the release.
void TestMapInput::zoomFrameIsDrawn()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  // Renders the widget anew on each call and counts the pixels of exactly the frame's grey in one
  // row.
  auto framePixels = [&](int row) {
    const QImage image = f.map->grab().toImage();
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, row) == QColor(100, 100, 100))
        ++count;
    return count;
  };
  press(f.map.get(), Qt::LeftButton, QPoint(100, 100), Qt::ControlModifier);
  move(f.map.get(), QPoint(200, 150), Qt::LeftButton, Qt::ControlModifier);
  // The bottom edge lies 75 px down (the widget's aspect), not 50.
  QVERIFY(framePixels(174) > 30);
  // Row 160 lies below the pointer's y of 150, so side edges found here show that the frame
  // extends past the pointer.
  QCOMPARE(framePixels(160), 4); // only the two side edges, 2 px each
  // The button differs from the one pressed; the frame has to go all the same. The zero below also
  // shows that the map itself has no pixel of this grey in that row.
  release(f.map.get(), Qt::RightButton, QPoint(200, 150), Qt::ControlModifier);
  QCOMPARE(framePixels(174), 0);
}

void TestMapInput::middleClickCentres()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  // Must be read before the press, which already centres the map; no release is sent.
  const WGSPoint expected = positionAt(*f.matrix, QPoint(300, 220));
  press(f.map.get(), Qt::MiddleButton, QPoint(300, 220));
  QVERIFY(near(f.matrix->getMapCenter(false), expected));
  QCOMPARE(f.matrix->getScale(), 200.0);
}

void TestMapInput::wheel_data()
{
  QTest::addColumn<QList<int>>("deltas");
  QTest::addColumn<double>("scale");
  QTest::addColumn<bool>("lastAccepted");

  // The fixture starts at a scale of 200: 200 / 1.25 = 160, and one notch out gives 200 * 1.25 =
  // 250.
  QTest::newRow("one notch in") << QList<int>{120} << 160.0 << true;
  QTest::newRow("one notch out") << QList<int>{-120} << 250.0 << true;
  // Notches in one event multiply the factor instead of raising it to a power: 200 / (1.25 * 2) =
  // 80, not 128.
  QTest::newRow("two notches at once") << QList<int>{240} << 80.0 << true;
  QTest::newRow("ten notches at once") << QList<int>{1200} << 16.0 << true;
  // Ten notches are the most one event may bring; beyond that the scale stays and the event is
  // left unaccepted.
  QTest::newRow("eleven notches ignored") << QList<int>{1320} << 200.0 << false;
  QTest::newRow("eleven notches out ignored") << QList<int>{-1320} << 200.0 << false;
  // 90 of the 120 units of a notch: no zoom yet, but the event is accepted because its part is
  // kept.
  QTest::newRow("three quarters") << QList<int>{30, 30, 30} << 200.0 << true;
  QTest::newRow("four quarters") << QList<int>{30, 30, 30, 30} << 160.0 << true;
  QTest::newRow("fine wheel") << QList<int>{15, 15, 15, 15, 15, 15, 15, 15} << 160.0 << true;
  // 180 gives one notch, 200 / 1.25 = 160, and keeps 60; the next 60 completes another, 160 / 1.25
  // = 128. Separate events do compound, unlike notches within one.
  QTest::newRow("notch and a half, twice") << QList<int>{180, 60} << 128.0 << true;
  // Turning back drops the part collected the other way. Were it merely summed, 60 - 60 - 60 = -60
  // would not zoom; instead the two backward halves make one notch out.
  QTest::newRow("half a notch back") << QList<int>{60, -60, -60} << 250.0 << true;
}

// Whole notches zoom by the factor 1.25 times their number; parts of a
// notch add up until they make one.
void TestMapInput::wheel()
{
  QFETCH(QList<int>, deltas);
  QFETCH(double, scale);
  QFETCH(bool, lastAccepted);

  MapWidgetFixture f;
  bool accepted = false;
  // Only the answer to the last event is kept.
  for (int delta : deltas)
    accepted = MapEvents::wheel(f.map.get(), delta);
  QCOMPARE(accepted, lastAccepted);
  QVERIFY2(qAbs(f.matrix->getScale() - scale) < 1e-9, qPrintable(QString::number(f.matrix->getScale())));
}

void TestMapInput::keyRelease_data()
{
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("shift") << int(Qt::ShiftModifier) << true;
  QTest::newRow("none") << int(Qt::NoModifier) << false;
  // The modifiers must be shift alone; a test for the shift bit only would accept this row too.
  QTest::newRow("shift and control") << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
}

// Keys the map does not use go on to the window (its shortcuts).
void TestMapInput::keyRelease()
{
  QFETCH(int, modifiers);
  QFETCH(bool, accepted);

  MapWidgetFixture f;
  // A new event counts as accepted, so false at the end means that a handler has ignored it.
  QKeyEvent event(QEvent::KeyRelease, Qt::Key_Left, Qt::KeyboardModifiers(modifiers));
  QApplication::sendEvent(f.map.get(), &event);
  QCOMPARE(event.isAccepted(), accepted);
}

void TestMapInput::drops_data()
{
  QTest::addColumn<QList<QUrl>>("urls");
  QTest::addColumn<QList<QUrl>>("opened");

  // The blank and the # check that the name survives as a path; read as a plain URL, the # would
  // start a fragment.
  const QUrl flight = QUrl::fromLocalFile("/tmp/flights/a b#1.igc");
  const QUrl task = QUrl::fromLocalFile("/tmp/tasks/t.tevratsk");
  const QUrl web("https://example.org/flight.igc");
  // A network share is not a local file either, although a file manager may offer it like one.
  const QUrl share("smb://server/flight.igc");
  QTest::newRow("two local files") << QList<QUrl>{flight, task} << QList<QUrl>{flight, task};
  QTest::newRow("a web address") << QList<QUrl>{web} << QList<QUrl>{};
  QTest::newRow("mixed") << QList<QUrl>{web, flight, share} << QList<QUrl>{flight};
}

// Dropped files go to the main window for opening; only files of this
// machine.
void TestMapInput::drops()
{
  QFETCH(QList<QUrl>, urls);
  QFETCH(QList<QUrl>, opened);

  MapWidgetFixture f;
  QSignalSpy openFile(f.map.get(), &Map::openFile);
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Cleared first, so that acceptance can only come from the handling of the event. URLs of any
  // kind are accepted on entering, even the web address alone; the choice of local files is made
  // at the drop.
  enter.setAccepted(false);
  QApplication::sendEvent(f.map.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.map.get(), &drop);

  QList<QUrl> emitted;
  for (const QList<QVariant> &args : std::as_const(openFile))
    emitted << args.at(0).toUrl();
  QCOMPARE(emitted, opened);

  QMimeData textOnly;
  // Text that merely looks like a path carries no URL, so the drag is refused on entering.
  textOnly.setText("/tmp/flights/a.igc");
  QDragEnterEvent plain(QPoint(50, 50), Qt::CopyAction, &textOnly, Qt::LeftButton, Qt::NoModifier);
  plain.setAccepted(false);
  QApplication::sendEvent(f.map.get(), &plain);
  QVERIFY(!plain.isAccepted());
}

// A hovering pointer reports the position under it (x longitude, y
// latitude) and the terrain height there.
void TestMapInput::moveReportsPositionAndHeight()
{
  MapWidgetFixture f;
  QVERIFY(saveTile(TileWriter('G', ViewTile).contour(500, TileWriter::square(TileWriter::degrees(47.0, 11.0), 0.2)),
                   'G'));
  QVERIFY(saveTile(TileWriter('T', ViewTile), 'T'));
  QVERIFY(saveTile(TileWriter('M', ViewTile), 'M'));
  // The tiles must be on disk before this drawing, which brings their terrain onto the map.
  f.map->slotRedrawMap();

  QSignalSpy points(f.map.get(), &Map::showPoint);
  QSignalSpy heights(f.map.get(), &Map::elevation);
  move(f.map.get(), Centre);
  // The corner is 145 px of 200 m, about 29 km or 0.26 degrees, north of the centre and so outside
  // the contour; the height reported there is -1.
  move(f.map.get(), QPoint(5, 5));

  QCOMPARE(points.size(), 2);
  QCOMPARE(points.at(0).at(0).toPoint(), f.matrix->invertToWgs(Centre));
  QCOMPARE(points.at(1).at(0).toPoint(), f.matrix->invertToWgs(QPoint(5, 5)));
  const QPoint lonLat = points.at(0).at(0).toPoint();
  // 2000 units are 1/300 degree, at most two pixels here. With latitude near 47 and longitude near
  // 11, swapped axes would fail by far.
  QVERIFY(std::abs(lonLat.x() - MapWidgetFixture::CenterLongitude) < 2000);
  QVERIFY(std::abs(lonLat.y() - MapWidgetFixture::CenterLatitude) < 2000);
  QCOMPARE(heights.size(), 2);
  QCOMPARE(heights.at(0).at(0).toInt(), 500);
  QCOMPARE(heights.at(1).at(0).toInt(), -1);
}

void TestMapInput::infoAfterRest_data()
{
  QTest::addColumn<bool>("setting");
  QTest::addColumn<QString>("then");
  QTest::addColumn<QString>("pending"); // the second's wait after then: none, kept, restarted
  QTest::addColumn<bool>("shown");

  QTest::newRow("setting off") << false << "4 px" << "none" << false;
  QTest::newRow("4 px keeps the pending pop-up") << true << "4 px" << "kept" << true;
  QTest::newRow("5 px restarts it") << true << "5 px" << "restarted" << true;
  QTest::newRow("leaving the map") << true << "leave" << "none" << false;
}

// With "show map data touched by mouse" on, the data of a thermal under a
// pointer resting for a second pops up for 20 seconds.
void TestMapInput::infoAfterRest()
{
  QFETCH(bool, setting);
  QFETCH(QString, then);
  QFETCH(QString, pending);
  QFETCH(bool, shown);

  MapWidgetFixture f;
  QVERIFY(MapWidgetFixture::writeFile(
    "points/rest_hot.aip",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n<HOTSPOTS>\n"
    "<HOTSPOT><NAME>Rest</NAME><GEOLOCATION><LAT>47.0</LAT><LON>11.0</LON><ELEV UNIT=\"M\">900</ELEV>"
    "</GEOLOCATION></HOTSPOT>\n</HOTSPOTS>\n</OPENAIP>\n"));
  f.map->slotRedrawMap();
  // Makes sure the hotspot was loaded, so that a missing pop-up later cannot be blamed on missing
  // data.
  QCOMPARE(f.contents->getListLength(MapContents::HotspotList), 1);
  globalSettings->setValue("/MapData/ViewDataUnderMouseCursor", setting);

  // The wait for the pop-up is a second on a single-shot timer.
  move(f.map.get(), Centre);
  // The timer is found by its interval among the map's running ones; null means that no pop-up is
  // pending.
  QTimer *wait = MapWidgetFixture::runningTimer(*f.map, 1000);
  QCOMPARE(wait != nullptr, setting);
  // Lets the remaining time fall to about 800 ms, so that a restart, back at about 1000, can be
  // told from a timer that simply ran on.
  QTest::qWait(200);
  const int left = wait ? wait->remainingTime() : -1;
  if (then == "leave") {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.map.get(), &leave);
  } else {
    // Offsets (3, 1) and (4, 1) add up to 4 and 5 px, the two sides of the limit, again measured
    // as the sum of both directions.
    move(f.map.get(), Centre + QPoint(then == "4 px" ? 3 : 4, 1));
  }
  QTimer *after = MapWidgetFixture::runningTimer(*f.map, 1000);
  if (pending == "none") {
    QVERIFY(!after);
  } else {
    // A restart reuses the same timer, so only the remaining time tells the two cases apart.
    QCOMPARE(after, wait);
    if (pending == "kept")
      QVERIFY2(after->remainingTime() <= left, qPrintable(QString::number(left)));
    else
      QVERIFY2(after->remainingTime() > left, qPrintable(QString::number(left)));
  }
  if (shown) {
    QTRY_COMPARE_WITH_TIMEOUT(popups(*f.map).size(), 1, 5000);
  } else {
    // Longer than the full second of the wait, so a pop-up still pending would have appeared by
    // now.
    QTest::qWait(1200);
    QVERIFY(popups(*f.map).isEmpty());
  }
  if (shown) {
    WhatsThat *popup = popups(*f.map).first();
    QCOMPARE(popup->displayTime(), 20000);
    QVERIFY(popup->textDocument()->toPlainText().contains("Rest"));
  }
}

TEVRA_TEST_MAIN(TestMapInput)
#include "tst_mapinput.moc"
