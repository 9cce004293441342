/*
 * Checks the three-dimensional flight view from its arithmetic up to its window. The lower tests
 * drive an Igc3DScene and an Igc3DTrack by hand: a flight is read, turned into kilometres around
 * its centre, scaled to the box height and then projected, in that order, with the scene holding
 * the angles, distances and height limits that these steps share. The upper tests open a flight in
 * the fixture and let Igc3DView or Igc3DDialog take these steps themselves, then read the scene
 * and track back.
 */
#include "evaluation/igc3ddialog.h"
#include "evaluation/igc3dscene.h"
#include "evaluation/igc3dsolid.h"
#include "evaluation/igc3dtrack.h"
#include "evaluation/igc3dview.h"

#include "../mapview/paintrecorder.h"
#include "evaluationfixture.h"
#include "tasks/flighttask.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

// Fixes at the given positions (degrees) and altitudes, one a second.
QList<FlightPoint> fixesAt(const std::vector<std::array<double, 3>> &places)
{
  QList<FlightPoint> route;
  int t = 36000;
  for (const auto &[lat, lon, altitude] : places) {
    FlightPoint fix;
    // Positions are whole numbers of 1/600000 degree, so 48.01 degrees becomes 28806000. Rounding
    // keeps a product that lands just under a whole number from losing a unit.
    fix.position.setPos(int(std::lround(lat * 600000.0)), int(std::lround(lon * 600000.0)));
    fix.pressureAltitude = int(altitude);
    fix.time = t++;
    route.append(fix);
  }
  return route;
}

} // namespace

class TestIgc3D : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void projectionOfKnownPoints();
  void trackOfFlights_data();
  void trackOfFlights();
  void heightsCentredInTheBox();
  void kilometresAroundTheCentre();
  void shortDistancesFromTheCentre_data();
  void shortDistancesFromTheCentre();
  void sameLatitudeStaysFinite_data();
  void sameLatitudeStaysFinite();
  void bottomFaceFromAboveAndBelow();
  void keys();
  void projectionOnlyWhenTheViewChanges();
  void windowFollowsTheCurrentFlight();
  void flightInsideTheViewWhenOpened_data();
  void flightInsideTheViewWhenOpened();

private:
  std::unique_ptr<EvaluationFixture> fixture;
  ScriptedUserInteraction *asker = nullptr;
};

void TestIgc3D::init()
{
  fixture = std::make_unique<EvaluationFixture>();
  asker = ScriptedUserInteraction::installNew();
}

void TestIgc3D::cleanup()
{
  fixture.reset();
}

void TestIgc3D::projectionOfKnownPoints()
{
  Igc3DScene scene;
  scene.width = 500;
  scene.height = 650;
  // The origin lies straight ahead, 300 units away.
  const Igc3DScene::Projected origin = scene.project(0, 0, 0);
  // Half the width of 500. The vertical position below is half the height plus 40: 325 + 40 = 365.
  QCOMPARE(origin.screenX, 250.0f);
  QCOMPARE(origin.screenY, 365.0f);
  QCOMPARE(origin.depth, -300.0f);
  // Ten units up at alpha 300, beta 90: P = sin 300 * 10, Q = cos 300 * 10 - 300.
  const Igc3DScene::Projected up = scene.project(0, 0, 10);
  // Q is 5 - 300 = -295, so y is about 365 - 36.7 = 328.3: a greater height moves a point towards
  // the top of the screen. The tolerance leaves room for single precision.
  QVERIFY(std::fabs(up.screenY - (365.0f + 1250.0f * -8.660254f / 295.0f)) < 1e-3f);
  QVERIFY(std::fabs(up.screenX - 250.0f) < 1e-3f);
  // Behind the eye is folded in front of it.
  scene.depthShift = 300;
  QCOMPARE(scene.project(0, 0, 0).depth, -300.0f);
}

void TestIgc3D::trackOfFlights_data()
{
  QTest::addColumn<int>("fixes");
  QTest::addColumn<int>("points");
  QTest::addColumn<int>("lastShadow");
  // A track has two points fewer than the flight has fixes, as the first and last fix are left
  // out. Every third point from index 0 casts a shadow, so 98 points, 0 to 97, end with a shadow
  // at 96.
  QTest::newRow("three fixes") << 3 << 1 << 0;
  QTest::newRow("hundred fixes") << 100 << 98 << 96;
}

void TestIgc3D::trackOfFlights()
{
  QFETCH(int, fixes);
  QFETCH(int, points);
  QFETCH(int, lastShadow);
  Flight *flight = fixture->open(EvaluationFixture::straightRoute(fixes));
  Igc3DScene scene;
  Igc3DTrack track(&scene);
  track.readFlight(flight);
  QVERIFY(track.isLoaded());
  QCOMPARE(track.count(), points);
  // The second fix is the first point.
  QCOMPARE(track.trackPoints().front().altitude, float(flight->getPoint(1).pressureAltitude));
  track.convertToKm();
  track.applyAltitudeFactor();
  track.projectShadow();
  for (int i = 0; i < points; ++i)
    QCOMPARE(track.trackPoints()[size_t(i)].shadowProjected, int(i % 3 == 0 && i <= lastShadow));

  // The track is open: one line from each point to the next, none from the
  // last back to the first.
  track.project();
  PaintRecorder recorder(QSize(400, 300));
  {
    QPainter painter(&recorder);
    track.drawTrack(&painter);
  }
  QCOMPARE(recorder.lines.size(), qsizetype(points - 1));
  for (qsizetype i = 0; i < recorder.lines.size(); ++i) {
    const Igc3DTrack::Point &from = track.trackPoints()[size_t(i)];
    QCOMPARE(recorder.lines[i].points.first(), QPointF(Igc3DScene::pixel(from.screenX), Igc3DScene::pixel(from.screenY)));
  }

  // Anything else than a flight leaves the track empty.
  FlightTask task;
  track.readFlight(&task);
  QVERIFY(!track.isLoaded());
  QCOMPARE(track.count(), 0);
}

void TestIgc3D::heightsCentredInTheBox()
{
  // The three points in the middle are at 500, 1000 and 1500 m; the first and last fix, at 700 and
  // 0 m, are not points.
  Flight *flight = fixture->open(fixesAt({{48, 8, 700}, {48, 8, 500}, {48.01, 8, 1000}, {48.02, 8, 1500}, {48, 8, 0}}));
  Igc3DScene scene;
  Igc3DTrack track(&scene);
  track.readFlight(flight);
  track.convertToKm();
  track.applyAltitudeFactor();
  // The scaled heights span 33 units evenly about zero, so a rotation about the origin turns the
  // box about its middle height.
  QVERIFY(std::fabs(scene.minZ + 16.5f) < 1e-4f);
  QVERIFY(std::fabs(scene.maxZ - 16.5f) < 1e-4f);
  for (const Igc3DTrack::Point &p : track.trackPoints())
    QVERIFY(std::fabs(p.shadowZ + 16.5f) < 1e-4f);
  scene.alpha = 10;
  scene.magnification = 3;
  scene.resetView();
  QCOMPARE(scene.alpha, 300.0f);
  QCOMPARE(scene.beta, 90.0f);
  QCOMPARE(scene.gamma, 290.0f);
  QCOMPARE(scene.magnification, 25.0f);
  // The reset distance depends on the size of the box: the origin is put 200.1 units further away
  // than the box radius, so a larger box is viewed from further back.
  QCOMPARE(scene.depthShift, -200.0f - scene.boxRadius() - 0.1f);
}

void TestIgc3D::kilometresAroundTheCentre()
{
  // South-west and north-east of the centre 0 N 0 E, across the centre longitude.
  Flight *flight =
    fixture->open(fixesAt({{0, 0, 1000}, {-0.1, -0.1, 1000}, {0.1, 0.1, 1000}, {0, 0.05, 1000}, {0, 0, 1000}}));
  Igc3DScene scene;
  Igc3DTrack track(&scene);
  track.readFlight(flight);
  track.convertToKm();
  const std::vector<Igc3DTrack::Point> &p = track.trackPoints();
  // 11.12 km; the arccos near 1 in single precision is good to a few per mille.
  const float tenth = 6371.0f * 0.1f * std::numbers::pi_v<float> / 180.0f;
  // An arccos gives a distance without a sign, so the side of the centre has to be settled
  // separately: south and west must come out negative, north and east positive.
  QVERIFY(std::fabs(p[0].x + tenth) < 0.02f * tenth);
  QVERIFY(std::fabs(p[0].y + tenth) < 0.02f * tenth);
  QVERIFY(std::fabs(p[1].x - tenth) < 0.02f * tenth);
  QVERIFY(std::fabs(p[1].y - tenth) < 0.02f * tenth);
  QVERIFY(p[2].x > 0.0f);
}

void TestIgc3D::shortDistancesFromTheCentre_data()
{
  QTest::addColumn<double>("offset"); // degrees north and east of the centre
  QTest::newRow("100 m") << 0.001;
  QTest::newRow("1 km") << 0.01;
  QTest::newRow("3 km") << 0.03;
  QTest::newRow("6 km") << 0.06;
}

void TestIgc3D::shortDistancesFromTheCentre()
{
  // A thermal near the middle of the flight must keep its shape: points a
  // few hundred metres from the centre stay where they are, to the metre.
  QFETCH(double, offset);
  // The second and third fix are 0.1 degrees either side of 48 N 8 E and put the centre there. The
  // offsets are smaller than that, so the fourth fix, which is point 2, does not move it.
  Flight *flight = fixture->open(
    fixesAt({{48, 8, 1000}, {47.9, 7.9, 1000}, {48.1, 8.1, 1000}, {48 + offset, 8 + offset, 1000}, {48, 8, 1000}}));
  Igc3DScene scene;
  Igc3DTrack track(&scene);
  track.readFlight(flight);
  track.convertToKm();
  const Igc3DTrack::Point &p = track.trackPoints().at(2);
  const double north = 6371.0 * offset * std::numbers::pi / 180.0;
  // A degree of longitude shrinks with the cosine of the latitude. For an offset of 0.01 degrees,
  // north is 1.112 km and east 1.112 * 0.669 = 0.744 km.
  const double east = north * std::cos(48.0 * std::numbers::pi / 180.0);
  QVERIFY2(std::fabs(p.y - north) < 0.002, qPrintable(QStringLiteral("%1 km north, not %2").arg(p.y).arg(north)));
  QVERIFY2(std::fabs(p.x - east) < 0.002, qPrintable(QStringLiteral("%1 km east, not %2").arg(p.x).arg(east)));
}

void TestIgc3D::sameLatitudeStaysFinite_data()
{
  QTest::addColumn<double>("latitude");
  // Latitudes at which cos^2 + sin^2 comes out a rounding step above 1 in
  // single precision, and some ordinary ones.
  for (int units : {1046800, 1106600, 1974000, 2093700, 2512400, 2841400, 28800000, -22320000})
    QTest::newRow(qPrintable(QString::number(units))) << units / 600000.0;
}

void TestIgc3D::sameLatitudeStaysFinite()
{
  QFETCH(double, latitude);
  std::vector<std::array<double, 3>> places;
  // Forty fixes on one latitude, 0.001 degrees of longitude apart, so the north-south distance of
  // each point from the centre is zero, where an arccos argument just above 1 would give NaN.
  for (int i = 0; i < 40; ++i)
    places.push_back({latitude, 8.0 + i * 0.001, 1000.0});
  Flight *flight = fixture->open(fixesAt(places));
  Igc3DScene scene;
  Igc3DTrack track(&scene);
  track.readFlight(flight);
  track.convertToKm();
  track.applyAltitudeFactor();
  for (const Igc3DTrack::Point &p : track.trackPoints()) {
    QVERIFY(std::isfinite(p.x));
    QVERIFY(std::isfinite(p.y));
    QVERIFY(std::fabs(p.y) < 0.01f);
  }
}

void TestIgc3D::bottomFaceFromAboveAndBelow()
{
  Igc3DScene scene;
  scene.width = 500;
  scene.height = 650;
  Igc3DSolid cube(&scene);
  cube.fitToBox();
  cube.project();
  // Opposite faces: exactly one of each pair faces the eye.
  QVERIFY(cube.isFrontFace(0) != cube.isFrontFace(4));
  const bool before = cube.isFrontFace(Igc3DSolid::bottomFace);
  scene.alpha += 180;
  cube.project();
  QVERIFY(cube.isFrontFace(Igc3DSolid::bottomFace) != before);
}

void TestIgc3D::keys()
{
  fixture->open(EvaluationFixture::mixedRoute());
  Igc3DView view;
  view.resize(500, 650);
  view.show();
  Igc3DScene *scene = view.getScene();
  QTest::keyClick(&view, Qt::Key_Plus);
  QTest::keyClick(&view, Qt::Key_Plus);
  // Each press adds 2 to the magnification: 25 + 2 + 2 = 29.
  QCOMPARE(scene->magnification, 29.0f);
  // 72 steps of 5 degrees make a full turn. Alpha is not wrapped back to 300 but runs on to 660.
  for (int i = 0; i < 72; ++i)
    QTest::keyClick(&view, Qt::Key_Up);
  QCOMPARE(scene->alpha, 300.0f + 360.0f);
  QTest::keyClick(&view, Qt::Key_Right);
  QCOMPARE(scene->gamma, 285.0f);
  QTest::keyClick(&view, Qt::Key_S);
  QCOMPARE(scene->showShadow, 0);
  QTest::keyClick(&view, Qt::Key_S);
  QCOMPARE(scene->showShadow, 1);
  QTest::keyClick(&view, Qt::Key_B);
  QCOMPARE(scene->showBackFaces, 0);
  QTest::keyClick(&view, Qt::Key_R);
  QCOMPARE(scene->alpha, 300.0f);
  QCOMPARE(scene->gamma, 290.0f);
  QCOMPARE(scene->magnification, 25.0f);
  QCOMPARE(scene->showBackFaces, 0); // the face switches keep their state

  QTest::keyClick(&view, Qt::Key_F1);
  QTest::mouseClick(&view, Qt::LeftButton);
  // The help key and the mouse click each put up one message. The scripted asker records them in
  // order, so index 0 is from F1 and index 1 from the click.
  QCOMPARE(asker->asked.size(), 2);
  QCOMPARE(asker->asked.at(0).title, QStringLiteral("Help for IGC 3D view"));
  QVERIFY(asker->asked.at(1).text.startsWith(QLatin1String("<PRE>Basic key functions:")));
}

void TestIgc3D::projectionOnlyWhenTheViewChanges()
{
  fixture->open(EvaluationFixture::mixedRoute());
  Igc3DView view;
  view.resize(500, 650);
  view.show();
  QCoreApplication::processEvents();
  // The number of paints while a window opens can vary, so the count so far serves as the base for
  // the later checks.
  const int before = view.getTrack()->projections();
  QVERIFY(before >= 1);
  view.repaint();
  view.repaint();
  QCOMPARE(view.getTrack()->projections(), before);
  QTest::keyClick(&view, Qt::Key_Left);
  QCOMPARE(view.getTrack()->projections(), before + 1);
  view.resize(520, 650);
  view.repaint();
  QCOMPARE(view.getTrack()->projections(), before + 2);
}

void TestIgc3D::windowFollowsTheCurrentFlight()
{
  // The dialog deletes itself when closed, which the end of this test checks, so no smart pointer
  // owns it.
  auto *dialog = new Igc3DDialog;
  connect(fixture->contents.get(), &MapContents::currentFlightChanged, dialog, &Igc3DDialog::slotShowFlightData);
  QSignalSpy help(dialog, &Igc3DDialog::igc3dHelp);
  dialog->show();
  QCOMPARE(help.size(), 1);
  QVERIFY(!dialog->getView()->getTrack()->isLoaded()); // only the box

  fixture->open(EvaluationFixture::straightRoute(50));
  QCOMPARE(dialog->getView()->getTrack()->count(), 48);
  // Two settings are changed so that opening the next flight shows whether the scene is reset, the
  // shadow switch included. The R key, by contrast, keeps showBackFaces as it was.
  dialog->getView()->getScene()->showShadow = 0;
  dialog->getView()->getScene()->alpha = 15;
  fixture->open(EvaluationFixture::straightRoute(80));
  QCOMPARE(dialog->getView()->getTrack()->count(), 78);
  QCOMPARE(dialog->getView()->getScene()->showShadow, 1);
  QCOMPARE(dialog->getView()->getScene()->alpha, 300.0f);

  // A task becoming current changes nothing.
  fixture->contents->appendFlight(std::make_unique<FlightTask>(QStringLiteral("TASK001")));
  QCOMPARE(dialog->getView()->getTrack()->count(), 78);

  QPointer<Igc3DDialog> guard(dialog);
  dialog->close();
  // Closing only posts the deletion, and no event loop is running to carry it out, so the pending
  // DeferredDelete events are sent by hand. The QPointer then turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(guard.isNull());
}

void TestIgc3D::flightInsideTheViewWhenOpened_data()
{
  QTest::addColumn<bool>("far");    // 465 km across, else a few km of thermals
  QTest::addColumn<bool>("window"); // in the 3-D window, else a bare view
  QTest::addColumn<QSize>("size");
  QTest::newRow("long flight, window") << true << true << QSize(500, 650);
  QTest::newRow("long flight, small view") << true << false << QSize(300, 200);
  QTest::newRow("long flight, large view") << true << false << QSize(1400, 1000);
  QTest::newRow("short flight, window") << false << true << QSize(500, 650);
}

// Both ends of a flight, and every point and shadow between them, lie
// inside the view when it opens, whatever its size; a flight that fits
// keeps the usual magnification.
void TestIgc3D::flightInsideTheViewWhenOpened()
{
  QFETCH(bool, far);
  QFETCH(bool, window);
  QFETCH(QSize, size);
  if (far) {
    std::vector<std::array<double, 3>> places;
    for (int i = 0; i <= 60; ++i)
      places.push_back({47.0 + 0.3 * std::sin(i / 10.0), 6.0 + i * 0.1017, 800.0 + 25.0 * i});
    fixture->open(fixesAt(places));
  } else {
    fixture->open(EvaluationFixture::mixedRoute());
  }

  std::unique_ptr<Igc3DDialog> dialog;
  std::unique_ptr<Igc3DView> bare;
  Igc3DView *view = nullptr;
  if (window) {
    dialog = std::make_unique<Igc3DDialog>();
    // The unique_ptr owns this dialog, so closing it must not delete it as well.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->resize(size);
    dialog->show();
    view = dialog->getView();
  } else {
    bare = std::make_unique<Igc3DView>();
    bare->resize(size);
    bare->show();
    view = bare.get();
  }
  // Screen positions depend on the final size of the view, so they are read after the window is up
  // and has been painted.
  QVERIFY(QTest::qWaitForWindowExposed(view->window()));
  view->repaint();

  const std::vector<Igc3DTrack::Point> &points = view->getTrack()->trackPoints();
  // Without this, an empty track would pass the loop below unchecked.
  QVERIFY(points.size() > 2);
  const QRect shown = view->rect();
  for (size_t i = 0; i < points.size(); ++i) {
    const Igc3DTrack::Point &p = points[i];
    const QPoint at(Igc3DScene::pixel(p.screenX), Igc3DScene::pixel(p.screenY));
    QVERIFY2(shown.contains(at), qPrintable(QString("point %1 at %2, %3 in %4 x %5")
                                               .arg(i).arg(at.x()).arg(at.y()).arg(shown.width()).arg(shown.height())));
    if (p.shadowProjected)
      QVERIFY(shown.contains(QPoint(Igc3DScene::pixel(p.shadowScreenX), Igc3DScene::pixel(p.shadowScreenY))));
  }
  // The long flight may need a smaller magnification to fit, so its value is left open.
  if (!far)
    QCOMPARE(view->getScene()->magnification, 25.0f);
}

TEVRA_TEST_MAIN(TestIgc3D)
#include "tst_igc3d.moc"
