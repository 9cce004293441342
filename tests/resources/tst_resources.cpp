/*
 * Checks the pictures compiled in as Qt resources: that they load, have the expected size and
 * transparency, and show what their place in a strip promises. The table-driven checks come in
 * pairs, a _data function filling rows and the function of the same name taking one row per run;
 * the manifest on disk feeds one table, lists in the code the others. The strip checks reduce a
 * frame's covered pixels to an axis or a centroid and compare that angle with the one its index
 * stands for.
 */
#include "app/mainwindow.h"
#include "testenv.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegion>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace {

struct ManifestEntry
{
  QString name;
  QSize frame;
  int frames = 1;
  // Set for pictures that need neither an alpha channel nor a visible pixel; manifestPicture skips
  // both checks for them.
  bool mono = false;
};

// Takes the name from the first field of a line, the frame size from the third and options from
// the rest; the second is not used. Lines with fewer than three fields are passed over, and an
// unreadable file gives an empty list.
QList<ManifestEntry> readManifest()
{
  QList<ManifestEntry> entries;
  QFile file(QStringLiteral(TEVRA_TEST_SOURCE_DIR "/resources/icons.manifest"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return entries;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString text = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
    if (text.isEmpty())
      continue;
    const QStringList fields = text.split(QRegularExpression(QStringLiteral("\\s+")));
    if (fields.size() < 3)
      continue;
    ManifestEntry e;
    e.name = fields[0];
    const QStringList size = fields[2].split(QLatin1Char('x'));
    // 32x16 gives QSize(32, 16); a missing or non-numeric part becomes 0, a size no loaded picture
    // can match.
    e.frame = QSize(size.value(0).toInt(), size.value(1).toInt());
    for (const QString &opt : fields.mid(3)) {
      if (opt.startsWith(QLatin1String("frames=")))
        e.frames = opt.mid(7).toInt();
      else if (opt == QLatin1String("mono"))
        e.mono = true;
    }
    entries.append(e);
  }
  return entries;
}

// Axis of the covered pixels of one frame that lie at least minRadius from
// its centre, as a heading in degrees clockwise from north, 0 to 180.
double axisHeading(const QImage &frame, double minRadius)
{
  // The centre lies between the two middle pixels of an even width, at 15.5 for 32. It serves x
  // and y alike, so the frame must be square.
  const double c = (frame.width() - 1) / 2.0;
  double sxx = 0, syy = 0, sxy = 0, sum = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const double a = qAlpha(frame.pixel(x, y)) / 255.0;
      const double dx = x - c;
      const double dy = y - c;
      if (a == 0 || std::hypot(dx, dy) < minRadius)
        continue;
      sxx += a * dx * dx;
      syy += a * dy * dy;
      sxy += a * dx * dy;
      sum += a;
    }
  }
  if (sum == 0)
    return -1;
  // Angle of the major axis against screen x (y down), turned into a heading.
  const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy) * 180.0 / M_PI;
  // The halved angle lies between -90 and 90. A horizontal bar has angle 0 and so heading 90; a
  // vertical one has angle 90, which adds up to 540 and, modulo 180, gives heading 0.
  return std::fmod(angle + 90.0 + 360.0, 180.0);
}

// Direction from the frame centre to the centroid of its covered pixels, as a
// heading in degrees clockwise from north.
double centroidHeading(const QImage &frame)
{
  const double c = (frame.width() - 1) / 2.0;
  double sx = 0, sy = 0, sum = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const double a = qAlpha(frame.pixel(x, y)) / 255.0;
      sx += a * (x - c);
      sy += a * (y - c);
      sum += a;
    }
  }
  // With x first and y negated, atan2 measures clockwise from north, as y grows downwards. A
  // centroid straight to the left gives -90, which the added 360 turns into 270. Without covered
  // pixels the result is NaN, which fails the caller's tolerance comparison.
  return std::fmod(std::atan2(sx / sum, -sy / sum) * 180.0 / M_PI + 360.0, 360.0);
}

// Shorter way round between two angles that repeat after period: 350 and 10 with a period of 360
// differ by 340 one way and 20 the other, so the result is 20.
double angleDifference(double a, double b, double period)
{
  const double d = std::fmod(std::fabs(a - b), period);
  return std::min(d, period - d);
}

bool hasInk(const QImage &image)
{
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) != 0)
        return true;
  return false;
}

} // namespace

class TestResources : public QObject
{
  Q_OBJECT

private slots:
  // QPixmap caches pictures loaded by path. Emptying the cache before each run makes every row
  // load its picture anew instead of receiving an earlier copy.
  void init() { QPixmapCache::clear(); }

  // Every picture of the manifest is compiled in, loads and has its size.
  void manifestPicture_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mono");
    const QList<ManifestEntry> entries = readManifest();
    // Fails before any row is added, since an empty table would leave the pictures unchecked
    // without naming the cause.
    QVERIFY2(entries.size() > 100, "the manifest could not be read");
    for (const ManifestEntry &e : entries)
      QTest::newRow(qPrintable(e.name)) << QStringLiteral(":/") + e.name
                                        << QSize(e.frame.width() * e.frames, e.frame.height()) << e.mono;
  }

  void manifestPicture()
  {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, mono);
    const QPixmap pixmap(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    QCOMPARE(pixmap.size(), size);
    if (!mono) {
      const QImage image = pixmap.toImage();
      QVERIFY(image.hasAlphaChannel());
      QVERIFY(hasInk(image));
    }
  }

  // The icon of every type the map configuration names exists in both sets.
  void mapIcon_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QStringList icons = {"airport",     "milairport",  "civmilair",   "airfield_c",   "closed",
                               "civheliport", "milheliport", "ambheliport", "glider",       "glider_winch",
                               "ul",          "paraglider",  "jump",        "balloon",      "outlanding",
                               "vor",         "vordme",      "vortac",      "ndb",          "compoint",
                               "obstacle",    "obst_light",  "obst_group",  "obst_group_light",
                               "waypoint",    "village",     "landmark",    "thermal",      "empty"};
    const QStringList strips = {"airport", "airfield", "civmilair", "glider", "glider_winch"};
    // Both folders hold the same names: icons are squares of 32 or 16 pixels, strips 18 such
    // squares in a row, 576x32 or 288x16.
    for (const bool small : {false, true}) {
      const QString folder = small ? QStringLiteral(":/mapicons/small/") : QStringLiteral(":/mapicons/");
      const int h = small ? 16 : 32;
      for (const QString &icon : icons)
        QTest::newRow(qPrintable(folder + icon)) << folder + icon + ".xpm" << QSize(h, h);
      for (const QString &strip : strips)
        QTest::newRow(qPrintable(folder + strip + "-18")) << folder + strip + "-18.png" << QSize(18 * h, h);
    }
  }

  void mapIcon()
  {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap pixmap(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    QCOMPARE(pixmap.size(), size);
  }

  // XPM has no partial transparency: the icons are either covered or clear.
  void mapIconsHaveTwoLevelAlpha()
  {
    for (const char *path : {":/mapicons/airport.xpm", ":/mapicons/small/thermal.xpm"}) {
      const QImage image = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const int a = qAlpha(image.pixel(x, y));
          QVERIFY2(a == 0 || a == 255, path);
        }
    }
  }

  // Every picture the widgets ask for by name loads without a warning.
  void namedPicture_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const QStringList sized = {
      "airfield_32.png",        "centerflight_16.png",    "centertask_16.png",       "centerto_16.png",
      "centerto_22.png",        "centerwaypoint_16.png",  "declaration_48.png",      "edit_unit_32x32.png",
      "flightpath_32.png",      "igc_16.png",             "igc_48.png",              "movemap_e_22.png",
      "movemap_n_22.png",       "movemap_ne_22.png",      "movemap_nw_22.png",       "movemap_s_22.png",
      "movemap_se_22.png",      "movemap_sw_22.png",      "movemap_w_22.png",        "projection_32.png",
      "qt_logo_32x32.png",      "recorder_icon_32.png",   "std_1rightarrow_16.png",  "std_2leftarrow_16.png",
      "std_2rightarrow_16.png", "std_back_16.png",        "std_blend_16.png",        "std_cancel_16.png",
      "std_configure_16.png",   "std_configure_48.png",   "std_connect_no_16.png",   "std_contexthelp_16.png",
      "std_down_16.png",        "std_editcopy_16.png",    "std_editdelete_16.png",   "std_exit_16.png",
      "std_fileclose_16.png",   "std_filenew_16.png",     "std_fileopen_16.png",     "std_fileopen_32.png",
      "std_fileprint_16.png",   "std_filesave_16.png",    "std_filesaveas_16.png",   "std_finish_16.png",
      "std_forward_16.png",     "std_gohome_16.png",      "std_gohome_22.png",       "std_history_16.png",
      "std_idea_16.png",        "std_identity_32.png",    "std_image_16.png",        "std_info_16.png",
      "std_media-tape_48.png",  "std_move_16.png",        "std_player_pause_16.png", "std_player_stop_16.png",
      "std_reload_16.png",      "std_save_all_16.png",    "std_start_16.png",        "std_up_16.png",
      "std_vectorgfx_16.png",   "std_view_detailed_16.png", "std_view_tree_16.png",  "std_viewmag+_16.png",
      "std_viewmag-_16.png",    "std_viewmag_32.png",     "std_viewmagfit_16.png",   "std_wizard_16.png",
      "task_16.png",            "task_48.png",            "tevra_16.png",            "tevra_32.png",
      "waypoint_16.png",        "waypoint_32.png",        "waypoint_48.png"};
    // The number before the extension is the edge length: edit_unit_32x32.png gives 32 from the
    // part before the x, and std_1rightarrow_16.png gives 16, its 1 being too far from the end.
    const QRegularExpression sizeInName(QStringLiteral("_(\\d+)(x\\d+)?\\.png$"));
    for (const QString &name : sized) {
      const int edge = sizeInName.match(name).captured(1).toInt();
      QTest::newRow(qPrintable(name)) << name << QSize(edge, edge);
    }
    QTest::newRow("flag_green.png") << "flag_green.png" << QSize(32, 32);
    QTest::newRow("flag_red.png") << "flag_red.png" << QSize(32, 32);
    QTest::newRow("gliders.png") << "gliders.png" << QSize(24 * 40, 40);
    QTest::newRow("std_down.png") << "std_down.png" << QSize(22, 22);
    for (const char *pen : {"solid.png", "dashed.png", "dotted.png", "dashdot.png", "dashdotdot.png"})
      QTest::newRow(pen) << pen << QSize(40, 12);
  }

  void namedPicture()
  {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // The pattern matches any message, so a warning during the lookup fails the row even if the
    // size is right. It must be set before the call.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QCOMPARE(MainWindow::getPixmap(name).size(), size);
  }

  // Frame k of a runway strip shows the runway axis k * 10 degrees clockwise
  // from north: frame 0 north-south, frame 9 east-west.
  void runwayStripFrames_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("tolerance");
    for (const char *strip : {"airport", "airfield", "civmilair", "glider", "glider_winch"}) {
      // Frames of 32 pixels may be off by 4 degrees, those of 16 by 8, because an axis drawn with
      // fewer pixels comes out coarser.
      QTest::newRow(strip) << QStringLiteral(":/mapicons/%1-18.png").arg(QLatin1String(strip)) << 4.0;
      QTest::newRow(qPrintable(QStringLiteral("small/%1").arg(QLatin1String(strip))))
        << QStringLiteral(":/mapicons/small/%1-18.png").arg(QLatin1String(strip)) << 8.0;
    }
  }

  void runwayStripFrames()
  {
    QFETCH(QString, path);
    QFETCH(double, tolerance);
    const QImage strip = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const int h = strip.height();
    QCOMPARE(strip.width(), 18 * h);
    for (int k = 0; k < 18; ++k) {
      // Frame 3 of a 32 pixel strip starts at x = 96 and must show 30 degrees; the ring below then
      // has a radius of 11.52 pixels.
      const QImage frame = strip.copy(k * h, 0, h, h);
      // Only the runway reaches beyond the ring.
      const double heading = axisHeading(frame, 0.72 * h / 2.0);
      // An axis reads the same from both ends, hence the period of 180: frame 0 measured as 178 is
      // 2 degrees off.
      QVERIFY2(angleDifference(heading, k * 10.0, 180.0) <= tolerance,
               qPrintable(QStringLiteral("frame %1: axis %2").arg(k).arg(heading)));
    }
  }

  // Cell k of the animation strip shows the glider headed k * 15 degrees
  // clockwise from north: the wings across the heading, the nose ahead.
  void gliderStripCells()
  {
    const QImage strip = QImage(QStringLiteral(":/pics/gliders.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(strip.size(), QSize(24 * 40, 40));
    for (int k = 0; k < 24; ++k) {
      const QImage cell = strip.copy(k * 40, 0, 40, 40);
      const double heading = k * 15.0;
      // Radius 0 takes in the whole glider, whose major axis is expected along the wings. Cell 6
      // heads 90 degrees, so its wings belong at 180, which equals 0 under the period of 180.
      const double wings = axisHeading(cell, 0.0);
      QVERIFY2(angleDifference(wings, heading + 90.0, 180.0) <= 5.0,
               qPrintable(QStringLiteral("cell %1: wings %2").arg(k).arg(wings)));
      // The wing axis cannot tell opposite headings apart: cells 0 and 12 share it. The centroid
      // has a direction, so it is compared over the full 360 degrees, with a wider tolerance.
      const double nose = centroidHeading(cell);
      QVERIFY2(angleDifference(nose, heading, 360.0) <= 20.0,
               qPrintable(QStringLiteral("cell %1: nose %2").arg(k).arg(nose)));
    }
  }

  // The cursor flags stand on their pole foot: the green one's at the lower
  // right corner, the red one's at the lower left.
  void cursorFlags()
  {
    const QImage green = MainWindow::getPixmap(QStringLiteral("flag_green.png")).toImage();
    const QImage red = MainWindow::getPixmap(QStringLiteral("flag_red.png")).toImage();
    // In a picture 32 pixels square, row 31 is the bottom and columns 1 and 30 lie one pixel in
    // from the sides. The clear opposite corner rules out a mirrored flag.
    QVERIFY(qAlpha(green.pixel(30, 31)) > 0);
    QCOMPARE(qAlpha(green.pixel(1, 31)), 0);
    QVERIFY(qAlpha(red.pixel(1, 31)) > 0);
    QCOMPARE(qAlpha(red.pixel(30, 31)), 0);
  }

  // The splash mask covers the splash picture except its rounded corners.
  void splashMask()
  {
    const QPixmap splash(QStringLiteral(":/pics/splash.png"));
    const QBitmap mask(QStringLiteral(":/pics/splash_mask.png"));
    QVERIFY(!splash.isNull());
    QVERIFY(!mask.isNull());
    QCOMPARE(mask.size(), splash.size());
    // The region consists of the set bits of the mask. A point near the top edge is tested too, so
    // a mask covering just the middle fails.
    const QRegion shape(mask);
    QVERIFY(shape.contains(QPoint(splash.width() / 2, splash.height() / 2)));
    QVERIFY(shape.contains(QPoint(splash.width() / 2, 1)));
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(splash.width() - 1, splash.height() - 1)));
  }
};

TEVRA_TEST_MAIN(TestResources)
#include "tst_resources.moc"
