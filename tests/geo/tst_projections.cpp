/*
 * Checks the Lambert and cylindrical map projections: forward and inverse formulas, validation of
 * the parallels, translation and rotation, and the stream form. The formulas take radians, while
 * parallels and origin are integers of 1/600000 degree; rad() and units() make both from degrees.
 * Parameters are turned down in two ways that the cases keep apart: a value out of range brings
 * the defaults back, whereas parallels that give no usable map leave the current ones in place and
 * log a warning. Qt Test runs a slot once per row of its _data() partner.
 */
#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"
#include "testenv.h"

#include <QBuffer>
#include <QDataStream>

#include <cmath>
#include <memory>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;

double rad(double degrees)
{
  return degrees * pi / 180.0;
}

// One degree is 600000 units, so 54 degrees are 32400000. Rounding is needed for inputs such as
// -0.95, which have no exact binary form: a plain cast could lose a unit.
int units(double degrees)
{
  return int(std::lround(degrees * 600000.0));
}
} // namespace

class TestProjections : public QObject
{
  Q_OBJECT

private slots:
  void lambertDefaults()
  {
    const ProjectionLambert lambert(32400000, 30000000, 0);
    QCOMPARE(lambert.projectionType(), 0);
    // The first call computes rho of the equator: U * sqrt(sin(54) * S + cos^2(54)).
    QVERIFY(std::fabs(lambert.projY(0.0, 0.0) - 1.6160528117) < 1e-10);
    // QCOMPARE allows a relative difference, so against 0.0 just an exact 0 passes: on the origin
    // meridian theta is 0 and x may carry no rounding error.
    for (double lat : {-60.0, 0.0, 48.5, 89.0})
      QCOMPARE(lambert.projX(rad(lat), 0.0), 0.0);

    // theta = 2N * lambda with N = S / 4.
    const double theta = std::atan2(lambert.projX(rad(48.0), 1.0), lambert.projY(rad(48.0), 1.0));
    // S = sin(54) + sin(50) = 1.57506, hence N = 0.393765, and a longitude of 1 gives theta =
    // 0.787531.
    QVERIFY(std::fabs(theta - 2.0 * 0.39376535937348134) < 1e-15);
    // rho(phi1) = U * cos(phi1).
    const double rho54 = std::hypot(lambert.projX(rad(54.0), 0.3), lambert.projY(rad(54.0), 0.3));
    QVERIFY(std::fabs(rho54 - 1.2697917378906773 * std::cos(rad(54.0))) < 1e-15);
    // Both standard parallels keep their length: n * rho = cos(phi).
    const double n = 1.5750614374939254 / 2.0;
    // One radian of longitude is an arc of n * rho on the map and cos(phi) on the unit sphere.
    const double rho50 = std::hypot(lambert.projX(rad(50.0), 0.0), lambert.projY(rad(50.0), 0.0));
    QVERIFY(std::fabs(n * rho50 - std::cos(rad(50.0))) < 1e-15);
  }

  void roundTrip_data()
  {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("parallel1");
    QTest::addColumn<int>("parallel2");
    QTest::addColumn<int>("origin");
    const struct {
      const char *name;
      // The cylinder takes one parameter, so its p2 and origin stay 0. In the southern row the
      // sines add up to -0.985, which makes n negative.
      int type, p1, p2, origin;
    } projections[] = {{"lambert default", 0, 32400000, 30000000, 0},
                       {"lambert 30 60 origin 10", 0, units(30), units(60), units(10)},
                       {"lambert southern", 0, units(-20), units(-40), units(-60)},
                       {"cylinder 45", 1, 27000000, 0, 0},
                       {"cylinder 0", 1, 0, 0, 0}};
    for (const auto &p : projections)
      QTest::newRow(p.name) << p.type << p.p1 << p.p2 << p.origin;
  }

  void roundTrip()
  {
    QFETCH(int, type);
    QFETCH(int, parallel1);
    QFETCH(int, parallel2);
    QFETCH(int, origin);
    std::unique_ptr<ProjectionBase> projection;
    if (type == 0)
      projection = std::make_unique<ProjectionLambert>(parallel1, parallel2, origin);
    else
      projection = std::make_unique<ProjectionCylindric>(parallel1);
    QCOMPARE(projection->projectionType(), type);

    // 108000000 units are pi. The longitudes below are relative to the origin, so an origin of 10
    // degrees covers -20 to 55 degrees.
    const double originLon = origin * pi / 108000000.0;
    for (double lat : {-70.0, -30.0, 0.0, 12.5, 48.542, 80.0}) {
      for (double lon : {-30.0, -1.0, 0.0, 8.9408, 45.0}) {
        const double phi = rad(lat);
        const double lambda = originLon + rad(lon);
        const double x = projection->projX(phi, lambda);
        const double y = projection->projY(phi, lambda);
        QVERIFY(std::isfinite(x) && std::isfinite(y));
        double px = 0.0, py = 0.0;
        // project() delivers both coordinates in one call. They are compared with == because
        // QCOMPARE would let small differences pass.
        projection->project(phi, lambda, px, py);
        // Bit for bit: the map coordinates must not depend on the call used.
        QVERIFY(px == x && py == y);
        QVERIFY2(std::fabs(projection->invertLat(x, y) - phi) < 1e-12, qPrintable(QString::number(lat)));
        QVERIFY2(std::fabs(projection->invertLon(x, y) - lambda) < 1e-12, qPrintable(QString::number(lon)));
      }
    }
  }

  void lambertParameters()
  {
    ProjectionLambert lambert(32400000, 30000000, 0);
    const double equator = lambert.projY(0.0, 0.0);
    // Once the origin has moved, theta at longitude 0 is no longer 0 and y is rho * cos(theta).
    // hypot gives rho itself, which can be compared with the y taken at origin 0.
    auto equatorRadius = [&lambert] {
      return std::hypot(lambert.projX(0.0, 0.0), lambert.projY(0.0, 0.0));
    };

    // 100 degrees is out of range: the defaults stay, nothing changed.
    QVERIFY(!lambert.setParameters(60000000, 30000000, 0));
    QCOMPARE(lambert.getStandardParallel1(), 32400000);
    QCOMPARE(lambert.getStandardParallel2(), 30000000);

    QVERIFY(lambert.setParameters(units(40), units(60), 0));
    QVERIFY(!lambert.setParameters(units(40), units(60), 0));
    QVERIFY(lambert.projY(0.0, 0.0) != equator);
    QVERIFY(lambert.setParameters(units(40), units(60), units(5)));
    QCOMPARE(lambert.getOrigin(), units(5));

    // Out of range from other values: back to the defaults, which is a change.
    QVERIFY(lambert.setParameters(-60000000, 0, units(5)));
    // The second parallel, 0, was in range by itself. Kept beside 54 degrees it would give a
    // radius of 2.47 instead of 1.616, so one bad value resets the pair.
    QCOMPARE(equatorRadius(), equator);
  }

  // Parallels whose sines add up to 0 give no cone; they are refused.
  void lambertDegenerateParallels_data()
  {
    QTest::addColumn<int>("parallel1");
    QTest::addColumn<int>("parallel2");
    // Here S is 0 and the factor U = 2 / S has no value.
    QTest::newRow("30 and -30") << units(30) << units(-30);
    QTest::newRow("both 0") << 0 << 0;
    QTest::newRow("90 and -90") << 54000000 << -54000000;
    // A cone so flat that the map plane no longer fits the map coordinates.
    QTest::newRow("1 and -0.95") << units(1) << units(-0.95);
    // For 1 and -0.95, S is 0.00087 and U about 2292; times 6371000 / 5 that is 2.9e9 map units,
    // more than a 32-bit int holds. Here S is 1.5e-6, and the radius at the south pole, 2 * sqrt(2
    // / S), is about as large.
    QTest::newRow("90 and -89.9") << 54000000 << units(-89.9);
  }

  void lambertDegenerateParallels()
  {
    QFETCH(int, parallel1);
    QFETCH(int, parallel2);
    const QRegularExpression warning(QStringLiteral("give no cone"));

    ProjectionLambert lambert(units(40), units(60), 0);
    const double x = lambert.projX(rad(50.0), 0.2);
    // ignoreMessage() covers one matching message and fails the test if none comes, so it is
    // repeated before each call that has to warn.
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(!lambert.setParameters(parallel1, parallel2, 0));
    QCOMPARE(lambert.getStandardParallel1(), units(40));
    QCOMPARE(lambert.getStandardParallel2(), units(60));
    // Comparing x as well shows that the factors derived from the parallels are untouched, not
    // just the stored numbers.
    QCOMPARE(lambert.projX(rad(50.0), 0.2), x);

    // The origin is still taken.
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(lambert.setParameters(parallel1, parallel2, units(3)));
    QCOMPARE(lambert.getOrigin(), units(3));

    // A new projection with such parallels keeps the defaults.
    QTest::ignoreMessage(QtWarningMsg, warning);
    const ProjectionLambert fresh(parallel1, parallel2, 0);
    QCOMPARE(fresh.getStandardParallel1(), 32400000);
    QCOMPARE(fresh.getStandardParallel2(), 30000000);
    const double y = fresh.projY(rad(48.0), 0.1);
    QVERIFY(std::isfinite(y));
    QVERIFY(std::fabs(fresh.invertLat(fresh.projX(rad(48.0), 0.1), y) - rad(48.0)) < 1e-12);
  }

  // A flat but usable cone near the equator is taken: the whole globe stays
  // within the map coordinates.
  void lambertFlatCone()
  {
    ProjectionLambert lambert(units(40), units(60), 0);
    // S = 0.01745 gives U = 114.6. The radius peaks at the south pole with about 115.6, or 1.47e8
    // map units, below the limit of 2^30 - 1.
    QVERIFY(lambert.setParameters(units(1), 0, 0));
    QCOMPARE(lambert.getStandardParallel1(), units(1));
    for (double lat : {-90.0, -60.0, 0.0, 60.0, 90.0}) {
      const double x = lambert.projX(rad(lat), pi);
      const double y = lambert.projY(rad(lat), pi);
      // In map units (5 m), with room for the difference of two of them.
      QVERIFY(std::hypot(x, y) * 6371000.0 / 5.0 < 1073741823.0);
      // The radius depends on the sine of the latitude, which is flat at the poles: an error of
      // 1e-14 in the sine becomes about 1.4e-7 in the angle. The 1e-12 of roundTrip() can't be
      // held there.
      QVERIFY(std::fabs(lambert.invertLat(x, y) - rad(lat)) < 1e-6);
    }
  }

  // A standard parallel at a pole shrinks every longitude to x = 0: refused.
  void cylinderCollapsingParallel_data()
  {
    QTest::addColumn<int>("parallel");
    QTest::newRow("90") << 54000000;
    QTest::newRow("-90") << -54000000;
    // cos(89.9) is 0.0017 and not 0, so the refusal starts before the pole itself.
    QTest::newRow("89.9") << units(89.9);
  }

  void cylinderCollapsingParallel()
  {
    QFETCH(int, parallel);
    const QRegularExpression warning(QStringLiteral("no usable map"));

    ProjectionCylindric cylinder(units(30));
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(!cylinder.setParameters(parallel));
    QCOMPARE(cylinder.getStandardParallel(), units(30));
    QVERIFY(std::fabs(cylinder.projX(0.0, 1.0) - std::cos(rad(30.0))) < 1e-15);

    QTest::ignoreMessage(QtWarningMsg, warning);
    const ProjectionCylindric fresh(parallel);
    QCOMPARE(fresh.getStandardParallel(), 27000000);
    // Longitude on the cylinder depends on x alone, so y = 0 does, although x was computed at
    // latitude 0.3.
    QVERIFY(std::fabs(fresh.invertLon(fresh.projX(0.3, 1.0), 0.0) - 1.0) < 1e-12);
  }

  void cylinder()
  {
    ProjectionCylindric cylinder(27000000);
    QCOMPARE(cylinder.projectionType(), 1);
    QVERIFY(std::fabs(cylinder.projX(0.5, 1.0) - 0.70710678) < 1e-8);
    QCOMPARE(cylinder.projY(0.5, 1.0), -0.5);
    QCOMPARE(cylinder.getRotationArc(1000, -2000), 0.0);
    // 801 halved and rounded down is 400, less 10 makes 390. Lambert leaves out the 10 in x, see
    // lambertTranslation().
    QCOMPARE(cylinder.getTranslationX(801, 10), 390);
    QCOMPARE(cylinder.getTranslationY(601, 10), 290);

    QVERIFY(cylinder.setParameters(units(30)));
    QVERIFY(!cylinder.setParameters(units(30)));
    // Out of range: 45 degrees.
    QVERIFY(cylinder.setParameters(54000001));
    // 54000001 is one unit beyond 90 degrees. The next call is out of range too, but ends at the
    // 45 degrees already set and therefore returns false.
    QCOMPARE(cylinder.getStandardParallel(), 27000000);
    QVERIFY(!cylinder.setParameters(-60000000));
  }

  void lambertTranslation()
  {
    const ProjectionLambert lambert(32400000, 30000000, 0);
    QCOMPARE(lambert.getTranslationX(801, 10), 400);
    QCOMPARE(lambert.getTranslationY(601, 10), 290);
    QCOMPARE(lambert.getRotationArc(1, 1), pi / 4.0);
    QCOMPARE(lambert.getRotationArc(0, 1000), 0.0);
  }

  void stream()
  {
    QByteArray bytes;
    {
      QDataStream out(&bytes, QIODevice::WriteOnly);
      const ProjectionLambert lambert(units(40), units(60), units(7));
      const ProjectionCylindric cylinder(units(30));
      ProjectionBase::writeProjection(out, &lambert);
      ProjectionBase::writeProjection(out, &cylinder);
    }
    // Type byte plus three or one 32-bit integers.
    QCOMPARE(bytes.size(), 1 + 12 + 1 + 4);
    QCOMPARE(bytes.at(0), char(0));
    QCOMPARE(bytes.at(13), char(1));

    QDataStream in(bytes);
    // Each read has to use up exactly its own projection, or the second would miss the type byte
    // at offset 13. The caller owns the result.
    std::unique_ptr<ProjectionBase> first(ProjectionBase::readProjection(in));
    std::unique_ptr<ProjectionBase> second(ProjectionBase::readProjection(in));
    auto *lambert = dynamic_cast<ProjectionLambert *>(first.get());
    auto *cylinder = dynamic_cast<ProjectionCylindric *>(second.get());
    QVERIFY(lambert && cylinder);
    QCOMPARE(lambert->getStandardParallel1(), units(40));
    QCOMPARE(lambert->getStandardParallel2(), units(60));
    QCOMPARE(lambert->getOrigin(), units(7));
    QCOMPARE(cylinder->getStandardParallel(), units(30));
  }

  void streamErrors()
  {
    // The length is given because the literal contains zero bytes, and a plain C string would end
    // at the first.
    QByteArray unknown("\x05\x00\x00\x00\x00", 5);
    QDataStream in(unknown);
    QTest::ignoreMessage(QtWarningMsg, "Unknown projection type!");
    QVERIFY(ProjectionBase::readProjection(in) == nullptr);

    // A stream that ends after the type.
    QByteArray truncated(1, '\0');
    // QDataStream yields 0 past its end, so type 0, Lambert, gets the parallels 0 and 0. That
    // draws the cone warning besides the one about the incomplete stream.
    QDataStream shortIn(truncated);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("give no cone")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("parameters are incomplete")));
    QVERIFY(ProjectionBase::readProjection(shortIn) == nullptr);

    // A stream of zero parallels: refused, the defaults stay.
    QByteArray zeros(13, '\0');
    // 13 bytes are a complete Lambert record, 1 + 3 * 4, so an object comes back, unlike in the
    // truncated case.
    QDataStream zeroIn(zeros);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("give no cone")));
    std::unique_ptr<ProjectionBase> p(ProjectionBase::readProjection(zeroIn));
    auto *lambert = dynamic_cast<ProjectionLambert *>(p.get());
    QVERIFY(lambert);
    QCOMPARE(lambert->getStandardParallel1(), 32400000);
    QVERIFY(std::isfinite(lambert->projX(rad(48.0), 0.1)));

    QByteArray empty;
    // A type byte that can't be read must not pass for type 0, which is Lambert.
    QDataStream emptyIn(empty);
    QTest::ignoreMessage(QtWarningMsg, "Unknown projection type!");
    QVERIFY(ProjectionBase::readProjection(emptyIn) == nullptr);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestProjections)
#include "tst_projections.moc"
