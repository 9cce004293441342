/*
 * Exercises MapMatrix, which joins a projection, a scale and a centre into the transforms between
 * geographic, map, view and print coordinates. Usually a test writes its settings first and then
 * calls makeMatrix(), because slotInitMatrix() reads the settings and createMatrix() builds the
 * transform for the view from them. Signal spies are attached after that setup where a test counts
 * the signals of later calls. Positions returned as QPoint or QRect carry longitude in x and
 * latitude in y, with 600000 units to a degree. cleanup() drops the matrix and empties the
 * settings, so no test depends on another.
 */
#include "base/globalsettings.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "geo/projectionbase.h"
#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"
#include "testenv.h"

#include <QLoggingCategory>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {
const QSize viewSize(800, 600);
}

class TestMapMatrix : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapMatrix> matrix;

  // A matrix initialised from the current settings, built for the view.
  void makeMatrix()
  {
    // On a second call, as in storeOptions(), the new matrix is constructed before the old one is
    // destroyed.
    matrix = std::make_unique<MapMatrix>();
    matrix->slotInitMatrix();
    matrix->createMatrix(viewSize);
  }

private slots:
  void initTestCase()
  {
    // The debug lines these tests read are in tevra.map, off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.map.debug=true"));
  }
  // Qt Test runs this after each data row as well as after each plain test, so settings written
  // for one row do not reach the next.
  void cleanup()
  {
    matrix.reset();
    globalSettings->clear();
    GlobalSettings::reset();
  }

  void defaults()
  {
    matrix = std::make_unique<MapMatrix>();
    // A matrix that is only constructed has scale 0 and an invalid view size; it becomes usable
    // through slotInitMatrix() and then createMatrix().
    QCOMPARE(matrix->getScale(), 0.0);
    QCOMPARE(matrix->getViewBorder(), QRect(QPoint(5349456, 29126344), QPoint(5379397, 29124144)));
    QCOMPARE(matrix->getViewSize(), QSize(-1, -1));

    QSignalSpy projectionSpy(matrix.get(), &MapMatrix::projectionChanged);
    QSignalSpy changedSpy(matrix.get(), &MapMatrix::matrixChanged);
    matrix->slotInitMatrix();
    // Starting with the default projection is not a change, so nothing is emitted.
    // projectionChange() covers the cases that do emit.
    QCOMPARE(projectionSpy.count(), 0);
    QCOMPARE(changedSpy.count(), 0);
    QCOMPARE(matrix->getScale(), 200.0);
    QCOMPARE(matrix->getMapCenter(), WGSPoint(29125200, 5364500));
    const auto *lambert = dynamic_cast<const ProjectionLambert *>(matrix->getProjection());
    QVERIFY(lambert);
    QCOMPARE(lambert->getStandardParallel1(), 32400000);
    QCOMPARE(lambert->getStandardParallel2(), 30000000);
    // Index 0 is the lower limit, 1 to 3 are the borders between the scale ranges, 4 is the upper
    // limit and 5 the switch scale.
    const double borders[6] = {5, 200, 500, 1000, 1500, 250};
    for (int i = 0; i < 6; ++i)
      QCOMPARE(matrix->getScale(i), borders[i]);

    QSignalSpy valuesSpy(matrix.get(), &MapMatrix::displayMatrixValues);
    matrix->createMatrix(viewSize);
    QCOMPARE(valuesSpy.count(), 1);
    // The signal carries the scale index and the switch flag. The scale of 200 does not exceed the
    // first border, also 200, so the index is 0, and it is not above the switch scale of 250, so
    // the flag is true.
    QCOMPARE(valuesSpy.at(0).at(0).toInt(), 0);
    QCOMPARE(valuesSpy.at(0).at(1).toBool(), true);
    QCOMPARE(changedSpy.count(), 0);
    QCOMPARE(matrix->getHomeCoord(), WGSPoint(29125200, 5364500));
  }

  void mapRoundTrip_data()
  {
    QTest::addColumn<int>("projectionType");
    QTest::newRow("lambert") << 0;
    QTest::newRow("cylinder") << 1;
  }

  void mapRoundTrip()
  {
    QFETCH(int, projectionType);
    globalSettings->setValue(QStringLiteral("/MapData/ProjectionType"), projectionType);
    makeMatrix();
    QCOMPARE(matrix->getProjection()->projectionType(), projectionType);

    // One map unit is 5 m: about 27 units of latitude, 41 of longitude here.
    const QPoint back = matrix->mapToWgs(matrix->wgsToMap(29125200, 5364500));
    QVERIFY2(std::abs(back.x() - 5364500) <= 41 && std::abs(back.y() - 29125200) <= 27,
             qPrintable(QStringLiteral("%1 %2").arg(back.x()).arg(back.y())));
    QCOMPARE(matrix->wgsToMap(WGSPoint(29125200, 5364500)), matrix->wgsToMap(29125200, 5364500));

    // The centre lands in the middle of the view, and back.
    const QPoint center = matrix->map(matrix->wgsToMap(matrix->getMapCenter()));
    QVERIFY(std::abs(center.x() - 400) <= 1 && std::abs(center.y() - 300) <= 1);
    // Within a pixel of 200 m.
    const QPoint centerWgs = matrix->invertToWgs(QPoint(400, 300));
    // 200 m are about 1080 units of latitude, but about 1630 of longitude, since a degree of
    // longitude is shorter at this latitude.
    QVERIFY2(std::abs(centerWgs.x() - 5364500) < 1700 && std::abs(centerWgs.y() - 29125200) < 1100,
             qPrintable(QStringLiteral("%1 %2").arg(centerWgs.x()).arg(centerWgs.y())));

    // The geographic border holds the centre; north is up, west left.
    const QRect border = matrix->getViewBorder();
    QVERIFY(border.left() < 5364500 && 5364500 < border.right());
    QVERIFY(border.bottom() < 29125200 && 29125200 < border.top());
    // 800 pixels of 200 m: 160 km, 2.0 to 2.2 degrees of longitude at the top edge.
    QVERIFY(std::abs((border.right() - border.left()) - 1260000) < 100000);

    QVERIFY(matrix->isVisible(matrix->wgsToMap(29125200, 5364500)));
    // One degree north is about 111 km away, while the view reaches 300 pixels of 200 m, or 60 km,
    // from its centre.
    QVERIFY(!matrix->isVisible(matrix->wgsToMap(29125200 + 600000, 5364500)));
  }

  // Far from the origin meridian the cone's angle passes a right angle: the
  // inverse and the rotation must still find the right quadrant.
  void aroundTheGlobe_data()
  {
    QTest::addColumn<int>("projectionType");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // The places cover both hemispheres and both sides of the 180 degree meridian, and each is run
    // with both projections.
    const struct {
      const char *name;
      double lat, lon;
    } places[] = {{"Freudenstadt", 48.463, 8.411},  {"Tokyo", 35.7, 139.7},
                  {"Perth", -31.95, 115.86},        {"Sydney", -33.87, 151.21},
                  {"Christchurch", -43.53, 172.64}, {"Fresno", 36.74, -119.79},
                  {"179.9 E", -17.0, 179.9},        {"179.9 W", 65.0, -179.9}};
    for (int type : {0, 1}) {
      for (const auto &place : places)
        QTest::addRow("%s %s", type == 0 ? "lambert" : "cylinder", place.name)
          << type << place.lat << place.lon;
    }
  }

  void aroundTheGlobe()
  {
    QFETCH(int, projectionType);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    // Rounded and not truncated, since a product such as -31.95 * 600000 may fall just short of
    // the whole number.
    const int lat = int(std::lround(latitude * 600000.0));
    const int lon = int(std::lround(longitude * 600000.0));
    // Metres between a position and a QPoint(longitude, latitude).
    const auto metres = [](int lat, int lon, const QPoint &p) {
      return haversineDistance(lat, lon, p.y(), p.x()) * 1000.0;
    };

    globalSettings->setValue(QStringLiteral("/MapData/ProjectionType"), projectionType);
    globalSettings->setValue(QStringLiteral("/MapData/CenterLatitude"), lat);
    globalSettings->setValue(QStringLiteral("/MapData/CenterLongitude"), lon);
    makeMatrix();

    const QPoint back = matrix->mapToWgs(matrix->wgsToMap(lat, lon));
    QVERIFY2(metres(lat, lon, back) <= 5.0, qPrintable(QStringLiteral("%1 %2").arg(back.y()).arg(back.x())));

    // The centre pixel reads the centre, within a pixel of 200 m.
    const QPoint centre = matrix->map(matrix->wgsToMap(lat, lon));
    QVERIFY(std::abs(centre.x() - 400) <= 1 && std::abs(centre.y() - 300) <= 1);
    // The diagonal of a 200 m pixel is about 283 m, so 300 m allows an error of one pixel in both
    // directions.
    QVERIFY(metres(lat, lon, matrix->invertToWgs(QPoint(400, 300))) < 300.0);

    // North is up and east is right: 0.05 degrees of latitude and 0.1 of
    // longitude are more than 10 pixels here, even where the cone squeezes
    // the meridians.
    const QPoint north = matrix->map(matrix->wgsToMap(lat + 30000, lon));
    const QPoint east = matrix->map(matrix->wgsToMap(lat, lon + 60000));
    // Pixel rows count downwards, so a point to the north has the smaller y. The limit of 5 pixels
    // sideways allows for rounding and slightly curved parallels but not for a rotated map.
    QVERIFY2(centre.y() - north.y() > 10 && std::abs(north.x() - centre.x()) < 5,
             qPrintable(QStringLiteral("north at %1 %2").arg(north.x()).arg(north.y())));
    QVERIFY2(east.x() - centre.x() > 10 && std::abs(east.y() - centre.y()) < 5,
             qPrintable(QStringLiteral("east at %1 %2").arg(east.x()).arg(east.y())));

    // The border (and so the tiles asked for) holds the centre.
    const QRect border = matrix->getViewBorder();
    // These are plain comparisons of integers. At 179.9 E the view reaches past 180 degrees, and a
    // right border that wrapped round to a negative longitude would fail here.
    QVERIFY(border.left() < lon && lon < border.right());
    QVERIFY(border.bottom() < lat && lat < border.top());
  }

  void zoom_data()
  {
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("signal");
    // Zooming in divides the scale by 1.25 times the factor and zooming out multiplies it by 1.25:
    // 200 / 1.25 = 160, 1000 / 2.5 = 400 and 200 * 1.25 = 250. Results beyond a limit stop there,
    // as 6 / 1.25 = 4.8 becomes 5.
    QTest::newRow("in from 200") << 200.0 << true << 1.0 << 160.0 << true;
    // matrixChanged follows a real change of scale, so a zoom that already stands at the limit
    // stays silent.
    QTest::newRow("in at the lower limit") << 5.0 << true << 1.0 << 5.0 << false;
    QTest::newRow("in from 6 stops at 5") << 6.0 << true << 1.0 << 5.0 << true;
    QTest::newRow("in by factor 2") << 1000.0 << true << 2.0 << 400.0 << true;
    QTest::newRow("out from 1400 stops at 1500") << 1400.0 << false << 1.0 << 1500.0 << true;
    QTest::newRow("out at the upper limit") << 1500.0 << false << 1.0 << 1500.0 << false;
    QTest::newRow("out from 200") << 200.0 << false << 1.0 << 250.0 << true;
    // Zero would divide by zero or collapse the scale, and a negative factor would turn its sign;
    // such calls leave the scale alone and emit nothing.
    QTest::newRow("in with factor 0") << 200.0 << true << 0.0 << 200.0 << false;
    QTest::newRow("out with factor 0") << 200.0 << false << 0.0 << 200.0 << false;
    QTest::newRow("out with negative factor") << 200.0 << false << -1.0 << 200.0 << false;
  }

  void zoom()
  {
    QFETCH(double, start);
    QFETCH(bool, zoomIn);
    QFETCH(double, factor);
    QFETCH(double, expected);
    QFETCH(bool, signal);
    makeMatrix();
    // Set before the spy exists, so that this change is not counted.
    matrix->slotSetScale(start);
    QSignalSpy spy(matrix.get(), &MapMatrix::matrixChanged);
    // A factor of 1 stands for the call without an argument, which covers that form of the slots
    // too.
    if (zoomIn)
      factor == 1.0 ? matrix->slotZoomIn() : matrix->slotZoomIn(factor);
    else
      factor == 1.0 ? matrix->slotZoomOut() : matrix->slotZoomOut(factor);
    QCOMPARE(matrix->getScale(), expected);
    QCOMPARE(spy.count(), signal ? 1 : 0);
  }

  void setScale()
  {
    makeMatrix();
    QSignalSpy spy(matrix.get(), &MapMatrix::matrixChanged);
    matrix->slotSetScale(1000.0);
    QCOMPARE(matrix->getScale(), 1000.0);
    QCOMPARE(matrix->getScaleIndex(), 2);
    QVERIFY(!matrix->isSwitchScale());
    QCOMPARE(spy.count(), 1);
    // Zero, negative and NaN scales are ignored, not clamped: the scale stays at 1000 and no
    // further signal comes.
    matrix->slotSetScale(0.0);
    matrix->slotSetScale(-5.0);
    matrix->slotSetScale(std::nan(""));
    QCOMPARE(matrix->getScale(), 1000.0);
    QCOMPARE(spy.count(), 1);
  }

  // The scale stays within the limits of the settings, so the world matrix
  // can always be inverted.
  void setScaleLimits_data()
  {
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("expected");
    QTest::newRow("3000 above the upper limit") << 3000.0 << 1500.0;
    QTest::newRow("huge") << 1e170 << 1500.0;
    QTest::newRow("largest double") << 1.7976931348623157e308 << 1500.0;
    QTest::newRow("below the lower limit") << 1.0 << 5.0;
    QTest::newRow("tiny") << 1e-300 << 5.0;
  }

  void setScaleLimits()
  {
    QFETCH(double, scale);
    QFETCH(double, expected);
    makeMatrix();
    QSignalSpy spy(matrix.get(), &MapMatrix::matrixChanged);
    matrix->slotSetScale(scale);
    QCOMPARE(matrix->getScale(), expected);
    QCOMPARE(spy.count(), 1);
    const QPoint centre = matrix->invertToWgs(QPoint(400, 300));
    // 10000 units are one minute of arc. A centre pixel that still reads close to the map centre
    // shows that the inverse works even at the extreme input scales.
    QVERIFY(std::abs(centre.x() - 5364500) < 10000 && std::abs(centre.y() - 29125200) < 10000);
  }

  void scaleIndex_data()
  {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("switchScale");
    // The index counts the borders 200, 500 and 1000 that the scale exceeds. A scale equal to a
    // border still belongs to the range below it, so 1000 gives 2 and 1001 gives 3. The switch
    // flag likewise still holds at exactly 250 and is lost at 251.
    QTest::newRow("200") << 200.0 << 0 << true;
    QTest::newRow("250") << 250.0 << 1 << true;
    QTest::newRow("251") << 251.0 << 1 << false;
    QTest::newRow("500") << 500.0 << 1 << false;
    QTest::newRow("1000") << 1000.0 << 2 << false;
    QTest::newRow("1001") << 1001.0 << 3 << false;
  }

  void scaleIndex()
  {
    QFETCH(double, scale);
    QFETCH(int, index);
    QFETCH(bool, switchScale);
    makeMatrix();
    QSignalSpy spy(matrix.get(), &MapMatrix::displayMatrixValues);
    matrix->slotSetScale(scale);
    QCOMPARE(matrix->getScaleIndex(), index);
    QCOMPARE(matrix->isSwitchScale(), switchScale);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), index);
    QCOMPARE(spy.at(0).at(1).toBool(), switchScale);
  }

  void negativeScaleIndex()
  {
    makeMatrix();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("getScale\\(\\): Negative index")));
    // A negative index still yields a usable scale. Here 200 is both the current scale and the
    // first border.
    QCOMPARE(matrix->getScale(-1), 200.0);
  }

  void storedScaleClamped()
  {
    globalSettings->setValue(QStringLiteral("/MapData/MapScale"), 2000.0);
    makeMatrix();
    QCOMPARE(matrix->getScale(), 1500.0);
  }

  void scaleSettings_data()
  {
    QTest::addColumn<QList<int>>("borders"); // lower, 1, 2, 3, switch, upper
    QTest::addColumn<QList<int>>("expected"); // getScale(0) .. getScale(5)
    QTest::addColumn<bool>("warning");
    const QList<int> defaults{5, 200, 500, 1000, 1500, 250};
    // The settings list the switch scale before the upper limit, while getScale() has them at 5
    // and 4; so the last two values change places between the columns.
    QTest::newRow("custom") << QList<int>{10, 100, 300, 900, 200, 3000}
                            << QList<int>{10, 100, 300, 900, 3000, 200} << false;
    // One bad value discards the whole set. Keeping the good ones could mix them with defaults
    // into borders that no longer ascend.
    QTest::newRow("zero lower limit") << QList<int>{0, 200, 500, 1000, 250, 1500} << defaults << true;
    QTest::newRow("negative border") << QList<int>{5, -200, 500, 1000, 250, 1500} << defaults << true;
    QTest::newRow("not ascending") << QList<int>{5, 600, 500, 1000, 250, 1500} << defaults << true;
    QTest::newRow("upper below lower") << QList<int>{500, 600, 700, 1000, 250, 100} << defaults << true;
    QTest::newRow("zero switch scale") << QList<int>{5, 200, 500, 1000, 0, 1500} << defaults << true;
  }

  void scaleSettings()
  {
    QFETCH(QList<int>, borders);
    QFETCH(QList<int>, expected);
    QFETCH(bool, warning);
    const char *keys[6] = {"/Scale/LowerLimit", "/Scale/Border1", "/Scale/Border2",
                           "/Scale/Border3", "/Scale/SwitchScale", "/Scale/UpperLimit"};
    for (int i = 0; i < 6; ++i)
      globalSettings->setValue(QLatin1String(keys[i]), borders.at(i));
    if (warning)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid scale settings")));
    makeMatrix();
    for (int i = 0; i < 6; ++i)
      QCOMPARE(matrix->getScale(i), double(expected.at(i)));
    QVERIFY(matrix->getScale() >= matrix->getScale(0) && matrix->getScale() <= matrix->getScale(4));
  }

  void unreadableScaleSettings()
  {
    globalSettings->setValue(QStringLiteral("/Scale/Border2"), QStringLiteral("lots"));
    // NaN needs its own check: comparisons with it are false, so a plain clamp could let it
    // through. For the same reason the final range check would fail on a NaN.
    globalSettings->setValue(QStringLiteral("/MapData/MapScale"), QStringLiteral("nan"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid scale settings")));
    makeMatrix();
    QCOMPARE(matrix->getScale(2), 500.0);
    QVERIFY(matrix->getScale() >= 5.0 && matrix->getScale() <= 1500.0);
  }

  void projectionChange()
  {
    makeMatrix();
    QSignalSpy spy(matrix.get(), &MapMatrix::projectionChanged);
    // Reading unchanged settings again must not emit, or receivers would redo their work for
    // nothing.
    matrix->slotInitMatrix();
    QCOMPARE(spy.count(), 0);

    globalSettings->setValue(QStringLiteral("/MapData/ProjectionType"), 1);
    QTest::ignoreMessage(QtDebugMsg, "Map projection changed to Cylinder");
    matrix->slotInitMatrix();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(matrix->getProjection()->projectionType(), 1);

    // A new parameter of the same kind of projection counts as a change too, although no message
    // names a new projection.
    globalSettings->setValue(QStringLiteral("/CylindricalProjection/Parallel"), 20000000);
    matrix->slotInitMatrix();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(dynamic_cast<const ProjectionCylindric *>(matrix->getProjection())->getStandardParallel(),
             20000000);

    globalSettings->setValue(QStringLiteral("/MapData/ProjectionType"), 0);
    globalSettings->setValue(QStringLiteral("/LambertProjection/Origin"), 600000);
    QTest::ignoreMessage(QtDebugMsg, "Map projection changed to Lambert");
    matrix->slotInitMatrix();
    // Type and origin changed together, yet the signal comes once.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(dynamic_cast<const ProjectionLambert *>(matrix->getProjection())->getOrigin(), 600000);

    // Parallels without a cone in the settings: the defaults stay.
    globalSettings->setValue(QStringLiteral("/LambertProjection/Parallel1"), 18000000);
    // These are 30 N and 30 S. Parallels equally far from the equator flatten the cone into a
    // cylinder: its constant becomes 0, and the Lambert formulas divide by it. The pair is refused
    // with a warning and no signal.
    globalSettings->setValue(QStringLiteral("/LambertProjection/Parallel2"), -18000000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("give no cone")));
    matrix->slotInitMatrix();
    QCOMPARE(spy.count(), 3);
    matrix->createMatrix(viewSize);
  }

  void visibleRect()
  {
    // Lowered from 5, as otherwise the scale of 1.0 below would be raised to the limit.
    globalSettings->setValue(QStringLiteral("/Scale/LowerLimit"), 1);
    makeMatrix();
    matrix->slotSetScale(1.0);
    const QPoint c = matrix->wgsToMap(matrix->getMapCenter());
    // The rectangle is centred on the map centre, so it overlaps the view at both scales. That it
    // counts as visible at 2.0 but not at 1.0 shows that overlap alone does not decide.
    const QRect wide(c.x() - 3000, c.y() - 10, 6000, 20);
    QVERIFY(!matrix->isVisible(wide));
    matrix->slotSetScale(2.0);
    QVERIFY(matrix->isVisible(wide));
    QVERIFY(!matrix->isVisible(wide.translated(10000000, 0)));
  }

  void centerToRect_data()
  {
    QTest::addColumn<double>("widthFactor");
    QTest::addColumn<int>("lowerLimit");
    QTest::addColumn<int>("upperLimit");
    QTest::addColumn<double>("expectedScale");
    // The rectangle is the view size times the factor, so a full fit needs 200 times the factor:
    // 1.06 gives 212 and 0.5 gives 100. Small deviations are ignored to keep the scale steady,
    // which is why 1.04 leaves it at 200.
    QTest::newRow("view size") << 1.0 << 5 << 1500 << 200.0;
    QTest::newRow("1.04 keeps") << 1.04 << 5 << 1500 << 200.0;
    QTest::newRow("1.06 scales") << 1.06 << 5 << 1500 << 212.0;
    QTest::newRow("half") << 0.5 << 5 << 1500 << 100.0;
    // The fit would be far below 1, so the lower limit decides; the next row shows that it comes
    // from the settings.
    QTest::newRow("tiny stops at the lower limit") << 0.001 << 5 << 1500 << 5.0;
    QTest::newRow("tiny, lower limit 20") << 0.001 << 20 << 1500 << 20.0;
    // Flights on two continents: the largest scale, not beyond it.
    QTest::newRow("wider than the largest scale") << 20.0 << 5 << 1500 << 1500.0;
    QTest::newRow("far wider") << 2000.0 << 5 << 1500 << 1500.0;
    QTest::newRow("wider, upper limit 1000") << 20.0 << 5 << 1000 << 1000.0;
  }

  void centerToRect()
  {
    QFETCH(double, widthFactor);
    QFETCH(int, lowerLimit);
    QFETCH(int, upperLimit);
    QFETCH(double, expectedScale);
    globalSettings->setValue(QStringLiteral("/Scale/LowerLimit"), lowerLimit);
    globalSettings->setValue(QStringLiteral("/Scale/UpperLimit"), upperLimit);
    makeMatrix();
    const int width = int(std::lround(800 * widthFactor));
    const int height = int(std::lround(600 * widthFactor));
    const QRect rect(100, 50, width, height);
    // An empty reference size stands for the size given to createMatrix(), here 800 by 600.
    const double scale = matrix->centerToRect(rect, QSize(0, 0), false);
    QCOMPARE(scale, expectedScale);
    QCOMPARE(matrix->getScale(), expectedScale);
  }

  void centerToRectCentres()
  {
    makeMatrix();
    // Read before centerToRect() moves the map. Pixel 200, 150 is the middle of the rectangle
    // passed below, which is given in view pixels.
    const QPoint target = matrix->invertToWgs(QPoint(200, 150));
    matrix->centerToRect(QRect(QPoint(100, 100), QPoint(300, 200)), viewSize, true);
    // Rebuilt for the new centre and scale before the inverse is read again.
    matrix->createMatrix(viewSize);
    const QPoint centre = matrix->invertToWgs(QPoint(400, 300));
    QVERIFY(std::abs(centre.x() - target.x()) < 400 && std::abs(centre.y() - target.y()) < 400);
  }

  // Without a view size the scale cannot be fitted: it stays, and the
  // matrix can still be built.
  void centerToRectWithoutSize()
  {
    matrix = std::make_unique<MapMatrix>();
    matrix->slotInitMatrix();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("centerToRect\\(\\): no view size")));
    // createMatrix() has not run yet, so there is no view size to fall back on. The current scale
    // comes back unchanged instead of the result of a division by zero.
    QCOMPARE(matrix->centerToRect(QRect(0, 0, 100, 100), QSize(0, 0), true), 200.0);
    matrix->createMatrix(viewSize);

    // One side of the reference is enough.
    QCOMPARE(matrix->centerToRect(QRect(0, 0, 1600, 10), QSize(800, 0), false), 400.0);
    // The fit is relative to the current scale, which the call before raised to 400: 300 of 600
    // pixels halve it to 200.
    QCOMPARE(matrix->centerToRect(QRect(0, 0, 10, 300), QSize(0, 600), false), 200.0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("centerToRect\\(\\): no view size")));
    // A negative size does not fall back on the view size, even though createMatrix() has set one
    // by now.
    QCOMPARE(matrix->centerToRect(QRect(0, 0, 10, 300), QSize(-1, -1), false), 200.0);
    matrix->createMatrix(viewSize);
  }

  void move()
  {
    makeMatrix();
    const WGSPoint start = matrix->getMapCenter();
    const QRect border = matrix->getViewBorder();
    QSignalSpy spy(matrix.get(), &MapMatrix::matrixChanged);

    matrix->slotMoveMapN();
    // A step moves the map by half a view: the old northern border becomes the new centre.
    QCOMPARE(matrix->getMapCenter().lat(), border.top());
    matrix->slotMoveMapS();
    // The parallels curve: the south border is the lower bottom corner.
    QVERIFY(std::abs(matrix->getMapCenter().lat() - start.lat()) < 5000);

    matrix->slotMoveMapE();
    QVERIFY(matrix->getMapCenter().lon() > start.lon());
    matrix->slotMoveMapW();
    QVERIFY(std::abs(matrix->getMapCenter().lon() - start.lon()) < 5000);

    matrix->slotMoveMapNW();
    matrix->slotMoveMapSE();
    matrix->slotMoveMapNE();
    matrix->slotMoveMapSW();
    QVERIFY(std::abs(matrix->getMapCenter().lat() - start.lat()) < 10000);
    QVERIFY(std::abs(matrix->getMapCenter().lon() - start.lon()) < 10000);
    // Each of the eight moves emits once, the diagonal ones included.
    QCOMPARE(spy.count(), 8);

    globalSettings->setValue(QStringLiteral("/Homesite/Latitude"), 30000000);
    globalSettings->setValue(QStringLiteral("/Homesite/Longitude"), -600000);
    // The home position was written after makeMatrix(), so the slot has to read the settings when
    // it is called.
    matrix->slotCenterToHome();
    QCOMPARE(matrix->getMapCenter(), WGSPoint(30000000, -600000));

    matrix->slotCenterTo(1, 2);
    QCOMPARE(matrix->getMapCenter(), WGSPoint(1, 2));
    QCOMPARE(spy.count(), 10);
  }

  void storeOptions()
  {
    makeMatrix();
    matrix->slotCenterTo(28000000, 6000000);
    matrix->slotSetScale(333.0);
    matrix->writeMatrixOptions();
    GlobalSettings::reset();
    makeMatrix();
    // The second matrix can know these values only through the settings that writeMatrixOptions()
    // stored. 333 lies within the limits, so it comes back without clamping.
    QCOMPARE(matrix->getMapCenter(), WGSPoint(28000000, 6000000));
    QCOMPARE(matrix->getScale(), 333.0);
  }

  void printMatrix()
  {
    makeMatrix();
    QSignalSpy spy(matrix.get(), &MapMatrix::printMatrixValues);
    const QSize page(1000, 1400);
    matrix->createPrintMatrix(100.0, page);
    QCOMPARE(spy.count(), 1);
    // The print index has borders of its own: 100 gives 1 here and 50 gives 0, whereas in the view
    // a scale of 100 would still have index 0.
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(matrix->getMapCenter(true), matrix->getMapCenter());
    const QPoint c = matrix->print(matrix->wgsToMap(matrix->getMapCenter(true)));
    // The print matrix puts the shared centre in the middle of the page, 1000 / 2 and 1400 / 2,
    // independent of the 800 by 600 view.
    QVERIFY(std::abs(c.x() - 500) <= 1 && std::abs(c.y() - 700) <= 1);
    const QRect border = matrix->getPrintBorder();
    QVERIFY(border.left() < 5364500 && 5364500 < border.right());
    QVERIFY(border.bottom() < 29125200 && 29125200 < border.top());

    matrix->createPrintMatrix(50.0, page);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestMapMatrix)
#include "tst_mapmatrix.moc"
