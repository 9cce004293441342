// Start-up of a batch image export: from the start of main to the first
// composed map picture, with the phases on the way, over a map folder of
// written tiles around the default map centre.
//
//   ./build/bench/bench_startup               runs itself ten times, one
//                                             start per process, and prints
//                                             the median of every phase;
//                                             then times whole batch runs
//                                             of ../tevra when it is there
//   ./build/bench/bench_startup --write-map D writes the map folder D (with
//                                             "landscape/" below it) and ends
//
// Each measured start runs in a fresh temporary home.
#include "../tests/support/tilewriter.h"

#include "app/commandline.h"
#include "base/globalsettings.h"
#include "app/mainwindow.h"
#include "base/silentuserinteraction.h"
#include "app/startup.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

QPoint degrees(double latitude, double longitude)
{
  return TileWriter::degrees(latitude, longitude);
}

// A closed, slightly wobbling ring around a centre (degrees).
QList<QPoint> ring(double latitude, double longitude, double radius, int n, int seed)
{
  // The two waves add up to at most 0.25, so the distance from the centre stays between 0.75 and
  // 1.25 times the radius and the outline cannot cross itself. The seed only shifts the waves.
  // Longitude is stretched by 1.5 because a degree of it is about two thirds as long as one of
  // latitude near 48 degrees north.
  QList<QPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double wobble = 1.0 + 0.18 * std::sin(3.0 * a + seed) + 0.07 * std::cos(7.0 * a + seed);
    points << degrees(latitude + radius * wobble * std::cos(a), longitude + radius * wobble * std::sin(a) * 1.5);
  }
  // Repeating the first point closes the ring, so n = 96 returns 97 points. It needs n to be at
  // least 1.
  points << points.first();
  return points;
}

// A random walk: each step turns by at most 30 degrees either way, which gives a winding line
// instead of a scribble. The start itself is not in the list, and nothing holds the line inside
// its tile.
QList<QPoint> track(QRandomGenerator &random, double latitude, double longitude, int n, double step)
{
  QList<QPoint> points;
  double heading = random.bounded(360) * M_PI / 180.0;
  for (int i = 0; i < n; ++i) {
    heading += (random.bounded(61) - 30) * M_PI / 180.0;
    latitude += step * std::cos(heading);
    longitude += step * 1.5 * std::sin(heading);
    points << degrees(latitude, longitude);
  }
  return points;
}

// The three files of one tile of 2 by 2 degrees.
bool writeTile(const QString &folder, int tile)
{
  // Tiles count eastwards in rows of 180 from the north-west. Tile 3695 is row 20, column 95, so
  // its south-west corner is 48 north, 10 east.
  const double south = 88.0 - 2.0 * (tile / 180);
  const double west = -180.0 + 2.0 * (tile % 180);
  // Seeded by the tile number, so each start gets the same map and the times stay comparable. All
  // features below draw from this one sequence; adding or removing a draw changes everything after
  // it.
  QRandomGenerator random{quint32(tile)};

  static const qint16 levels[] = {200, 300, 400, 500, 600, 700, 800, 900, 1000, 1250, 1500};
  TileWriter g('G', tile);
  for (int hill = 0; hill < 6; ++hill) {
    const double lat = south + 0.25 + random.bounded(150) / 100.0;
    const double lon = west + 0.25 + random.bounded(150) / 100.0;
    // Between 4 and 10 contours, which stays inside the 11 levels. The radius shrinks evenly but
    // never reaches zero: with top = 4 it goes from 0.32 down to 0.128. All contours of a hill
    // share one seed, hence one shape, so they nest without touching.
    const int top = 4 + random.bounded(7);
    for (int level = 0; level < top; ++level)
      g.contour(levels[level], ring(lat, lon, 0.32 * (1.0 - double(level) / (top + 1)), 96, hill + tile));
  }
  // Saved without any content; only the G and M files get features.
  TileWriter t('T', tile);

  TileWriter m('M', tile);
  // The point carries latitude in x and longitude in y, in steps of 0.001 degree from the
  // south-west corner.
  auto somewhere = [&]() { return QPointF(south + random.bounded(2000) / 1000.0, west + random.bounded(2000) / 1000.0); };
  for (int i = 0; i < 40; ++i) {
    const QPointF p = somewhere();
    m.village(QStringLiteral("Village %1").arg(i), degrees(p.x(), p.y()));
  }
  for (int i = 0; i < 8; ++i) {
    const QPointF p = somewhere();
    m.area(42, QStringLiteral("Town %1-%2").arg(tile).arg(i), ring(p.x(), p.y(), 0.025, 16, i));
  }
  for (int i = 0; i < 6; ++i) {
    const QPointF p = somewhere();
    m.area(49, QStringLiteral("Lake %1").arg(i), ring(p.x(), p.y(), 0.02, 16, i));
  }
  for (int i = 0; i < 4; ++i) {
    const QPointF p = somewhere();
    m.area(60, QString(), ring(p.x(), p.y(), 0.06, 24, i));
  }
  for (int i = 0; i < 5; ++i) {
    const QPointF p = somewhere();
    m.river(50, QStringLiteral("River %1").arg(i), track(random, p.x(), p.y(), 40, 0.02));
  }
  for (int i = 0; i < 12; ++i) {
    const QPointF p = somewhere();
    m.line(i % 4 == 0 ? 45 : 46, track(random, p.x(), p.y(), 25, 0.03));
  }
  for (int i = 0; i < 3; ++i) {
    const QPointF p = somewhere();
    m.line(47, track(random, p.x(), p.y(), 30, 0.03));
  }
  for (int i = 0; i < 20; ++i) {
    const QPointF p = somewhere();
    m.spot(degrees(p.x(), p.y()));
  }
  // The names come from MapContents, so they follow the program's own scheme. The folder is joined
  // as it is and must end with a slash. The first failed save stops the rest.
  return g.save(folder + MapContents::tileFileName(tile, 'G'))
         && t.save(folder + MapContents::tileFileName(tile, 'T'))
         && m.save(folder + MapContents::tileFileName(tile, 'M'));
}

// Rows 19 to 22 and columns 91 to 97: 44 to 52 degrees north, 2 to 16
// degrees east, well around the default map centre.
bool writeMap(const QString &root)
{
  const QString folder = root + QStringLiteral("/landscape/");
  if (!QDir().mkpath(folder))
    return false;
  for (const char *sub : {"airspaces", "points"})
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
  // The numbering is the one writeTile() takes apart again: 4 rows by 7 columns make the 28 tiles
  // named in the printed report. The first failing tile ends the work.
  for (int row = 19; row <= 22; ++row)
    for (int column = 91; column <= 97; ++column)
      if (!writeTile(folder, row * 180 + column))
        return false;
  return true;
}

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// One start as main makes it, in this process; prints "phase milliseconds"
// lines. The timer starts before the application object.
int measureOnce(int argc, char **argv, const QString &taskFile)
{
  // Phases are all read from this one clock, so each figure is the time since the start and not
  // the length of that phase.
  QElapsedTimer clock;
  clock.start();
  std::vector<std::pair<const char *, qint64>> phases;

  QApplication app(argc, argv);
  qInstallMessageHandler(dropMessages);
  phases.emplace_back("application", clock.nsecsElapsed());

  Startup::initialise(QString::fromLocal8Bit(argv[0]));
  const CommandLine line = CommandLine::parse(
    {QStringLiteral("tevra"), QStringLiteral("--batch"), QStringLiteral("--export-png"),
     QStringLiteral("file:") + QDir::homePath() + QStringLiteral("/out.png"), QStringLiteral("-w"),
     QStringLiteral("1280"), QStringLiteral("-h"), QStringLiteral("800"), taskFile});
  // Installed before the main window is created, so that it is already in place for whatever the
  // start-up asks.
  UserInteraction::install(std::make_unique<SilentUserInteraction>());

  qint64 firstPicture = -1;
  MainWindow *window = Startup::createMainWindow(false);
  phases.emplace_back("main window shown", clock.nsecsElapsed());
  // Only the first report of 100 percent counts; later redraws leave the value alone. Progress
  // reported while the window was being created is not seen, as the connection is made after it.
  QObject::connect(globalMap, &Map::setStatusBarProgress, globalMap, [&](int percent) {
    if (percent == 100 && firstPicture < 0)
      firstPicture = clock.nsecsElapsed();
  });

  const auto exitCode = Startup::processCommandLine(*window, line);
  // Taken before the window is torn down, so that closing does not count.
  const qint64 written = clock.nsecsElapsed();
  // Without a report of 100 percent the phase is left out instead of printed with a false time.
  if (firstPicture >= 0)
    phases.emplace_back("first composed picture", firstPicture);
  phases.emplace_back("image written", written);
  // The window has to go before the application object, which is destroyed on return. The
  // connected lambda refers to locals of this function, and they are still alive here.
  delete window;
  globalMainWindow = nullptr;

  // The parent process splits these lines at the tab, so a phase name must not contain one.
  for (const auto &[name, nanoseconds] : phases)
    std::printf("%s\t%.2f\n", name, nanoseconds / 1e6);
  // A command line that yields no exit code counts as a failure, and the parent stops at any code
  // but 0.
  return exitCode.value_or(1);
}

// Takes a copy, so sorting leaves the caller's order alone. With an even count it returns the
// upper of the two middle values: of ten, the sixth smallest. An empty list gives 0.
double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Writes a task without any points. Returns an empty path if the file cannot be opened.
QString writeTaskFile(const QString &folder)
{
  const QString path = folder + QStringLiteral("/bench.tevratsk");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return {};
  file.write("<!DOCTYPE TevraTask>\n<TevraTask>\n    <Task Name=\"B\" PlanningType=\"0\" PlanningDirection=\"1\"/>\n"
             "</TevraTask>\n");
  return path;
}

// A fresh home with the map folder at its default place.
bool prepareHome(QProcessEnvironment &environment, const QTemporaryDir &home)
{
  // Both variables are set because an inherited XDG_CONFIG_HOME would take precedence over the new
  // home and lead to the user's own settings.
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
  environment.insert(QStringLiteral("TEVRA_TEST_RUN"), QStringLiteral("1"));
  // No display is needed by default, but a platform chosen by the caller is kept.
  if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return writeMap(home.path() + QStringLiteral("/Tevra/mapdata"));
}

} // namespace

int main(int argc, char **argv)
{
  // Read from argv because the parent process creates no application object that could supply
  // them.
  const QStringList arguments = [&] {
    QStringList list;
    for (int i = 0; i < argc; ++i)
      list << QString::fromLocal8Bit(argv[i]);
    return list;
  }();

  if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--write-map"))
    return writeMap(arguments.at(2)) ? 0 : 1;
  // The mode in which the loop below starts this same program. An argument count of 1 keeps the
  // private option and the task path away from QApplication.
  if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--once"))
    return measureOnce(1, argv, arguments.at(2));

  constexpr int Runs = 10;
  std::map<QString, std::vector<double>> phases;
  std::vector<QString> order;
  // A new process for each start means that no statics or caches of an earlier one shorten it. The
  // home is declared before the process and so removed after it, and the map is written before the
  // child starts its clock.
  for (int run = 0; run < Runs; ++run) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!home.isValid() || !prepareHome(environment, home))
      return 1;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(arguments.at(0), {QStringLiteral("--once"), writeTaskFile(home.path())});
    // Allows two minutes for each start. One failure ends the whole benchmark, so the median never
    // rests on fewer starts than the report names.
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
      std::fprintf(stderr, "measured start failed: %s\n", child.readAllStandardError().constData());
      return 1;
    }
    for (const QByteArray &row : child.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> fields = row.split('\t');
      // Skips the empty piece after the last line break and other output that is not a phase line.
      if (fields.size() != 2)
        continue;
      const QString name = QString::fromUtf8(fields.at(0));
      // The map sorts by name, which would print the first picture ahead of the main window; this
      // list keeps the order in which the phases were reported.
      if (!phases.count(name))
        order.push_back(name);
      phases[name].push_back(fields.at(1).toDouble());
    }
  }
  std::printf("Batch export 1280 x 800 over 28 written tiles, median of %d starts (ms from the start of main):\n",
              Runs);
  for (const QString &name : order)
    std::printf("  %-24s %8.1f\n", qPrintable(name), median(phases[name]));

  // Whole processes of the program itself, start to exit.
  const QString program = QFileInfo(arguments.at(0)).absolutePath() + QStringLiteral("/../tevra");
  // The program itself is optional: without it the phase table is the whole result, and that is a
  // success.
  if (!QFileInfo::exists(program))
    return 0;
  std::vector<double> wall;
  for (int run = 0; run < Runs; ++run) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!home.isValid() || !prepareHome(environment, home))
      return 1;
    QProcess tevra;
    tevra.setProcessEnvironment(environment);
    // The picture has a relative name, so it lands in the temporary home and is removed with it.
    tevra.setWorkingDirectory(home.path());
    QElapsedTimer clock;
    clock.start();
    tevra.start(program, {QStringLiteral("--batch"), QStringLiteral("-e"), QStringLiteral("file:out.png"),
                          QStringLiteral("-w"), QStringLiteral("1280"), QStringLiteral("-h"), QStringLiteral("800"),
                          writeTaskFile(home.path())});
    if (!tevra.waitForFinished(120000) || tevra.exitCode() != 0)
      return 1;
    // Runs from launch to exit, so it includes process loading and shutdown, which the phases
    // above leave out.
    wall.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("  %-24s %8.1f\n", "tevra process, wall", median(wall));
  return 0;
}
