#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/isohypse.h"
#include "elements/singlepoint.h"
#include "elements/waypoint.h"
#include "tasks/flightheadertexts.h"
#include "tasks/flighttask.h"
#include "base/layerbands.h"
#include "mapwidgetfixture.h"
#include "testenv.h"
#include "tilewriter.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr int ViewTile = 3875; // 46 to 48 N, 10 to 12 E

QPoint deg(double latitude, double longitude)
{
  return TileWriter::degrees(latitude, longitude);
}

bool saveTile(const TileWriter &writer, char letter)
{
  return MapWidgetFixture::writeFile(QStringLiteral("landscape/") + MapContents::tileFileName(ViewTile, letter),
                                     writer.bytes());
}

// Counts finished redraws: each entry is how often the map's 500 ms timers
// had fired when that redraw ended (counted as each timer event arrives,
// before the timer's slots run).
class RedrawLog : public QObject
{
public:
  explicit RedrawLog(Map *map)
  {
    QObject::connect(map, &Map::setStatusBarProgress, this, [this](int percent) {
      if (percent == 100)
        ends << timeouts;
    });
    for (QTimer *timer : map->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
      timer->installEventFilter(this);
  }

  bool eventFilter(QObject *watched, QEvent *event) override
  {
    const auto *timer = qobject_cast<QTimer *>(watched);
    if (event->type() == QEvent::Timer && timer && timer->isSingleShot() && timer->interval() == 500 &&
        static_cast<QTimerEvent *>(event)->timerId() == timer->timerId())
      ++timeouts;
    return false;
  }

  int timeouts = 0;
  QList<int> ends;
};

// Asks the map for a redraw from inside the first question, as a redraw
// timer firing in the event loop of a modal box does.
class RedrawingInteraction : public ScriptedUserInteraction
{
public:
  std::function<void()> onFirstQuestion;

  QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override
  {
    if (onFirstQuestion) {
      auto call = std::move(onFirstQuestion);
      onFirstQuestion = nullptr;
      call();
    }
    return ScriptedUserInteraction::message(icon, parent, title, text, buttons, defaultButton);
  }
};

// A position the fixture's matrix shows exactly at a widget pixel.
WGSPoint positionAt(const MapWidgetFixture &f, const QPoint &pixel)
{
  const QPoint lonLat = f.matrix->invertToWgs(pixel);
  for (int dLat = -12; dLat <= 12; ++dLat)
    for (int dLon = -12; dLon <= 12; ++dLon) {
      const WGSPoint candidate(lonLat.y() + dLat * 150, lonLat.x() + dLon * 150);
      if (f.pixelOf(candidate.lat(), candidate.lon()) == pixel)
        return candidate;
    }
  qWarning() << "no position at" << pixel;
  return WGSPoint(lonLat.y(), lonLat.x());
}

void addWaypoint(const QString &name, const WGSPoint &position)
{
  globalMapContents->mapWaypointList.append(new Waypoint(name, position));
}

QImage shown(Map &map)
{
  return map.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of a rectangle that are nearly black.
int darkPixels(const QImage &image, const QRect &rect)
{
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (qGray(image.pixel(x, y)) < 60)
        ++count;
  return count;
}

// A pixel of a picture that is opaque and far from white, as (x, y).
QPoint opaquePixel(const QImage &icon)
{
  for (int y = icon.height() / 4; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb p = icon.pixel(x, y);
      if (qAlpha(p) == 255 && qGray(p) < 200)
        return QPoint(x, y);
    }
  return QPoint(-1, -1);
}

// A task whose drawing runs out of memory.
class FailingTask : public FlightTask
{
public:
  bool drawMapElement(QPainter *) override { throw std::bad_alloc(); }
};

// An OpenAir file of count small airspaces around the view's centre.
QByteArray smallAirspaces(int count)
{
  QByteArray openAir;
  for (int i = 0; i < count; ++i) {
    openAir += "AC R\nAN R" + QByteArray::number(i) + "\nAL GND\nAH FL95\n";
    for (const char *corner : {"46:50:00 N 010:50:00 E", "46:50:00 N 011:10:00 E", "47:10:00 N 011:10:00 E"})
      openAir += "DP " + QByteArray(corner) + "\n";
  }
  return openAir;
}

} // namespace

class TestMap : public QObject
{
  Q_OBJECT

private slots:
  void flightCaptionLeavesOutEmptyParts_data()
  {
    QTest::addColumn<QString>("pilot");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("caption");
    QTest::newRow("all") << "Anna" << "ASK 21" << "D-1234" << "2016-05-04" << "Anna with ASK 21 (D-1234) on 2016-05-04";
    QTest::newRow("no id") << "Anna" << "ASK 21" << "" << "2016-05-04" << "Anna with ASK 21 on 2016-05-04";
    QTest::newRow("no type") << "Anna" << "" << "D-1234" << "2016-05-04" << "Anna with D-1234 on 2016-05-04";
    QTest::newRow("no glider") << "Anna" << "" << " " << "2016-05-04" << "Anna on 2016-05-04";
    QTest::newRow("no pilot") << "" << "ASK 21" << "D-1234" << "2016-05-04" << "ASK 21 (D-1234) on 2016-05-04";
    QTest::newRow("no date") << "Anna" << "ASK 21" << "D-1234" << "" << "Anna with ASK 21 (D-1234)";
    QTest::newRow("date only") << "" << "" << "" << "2016-05-04" << "2016-05-04";
    QTest::newRow("nothing") << "" << "" << "" << "" << "";
  }

  void flightCaptionLeavesOutEmptyParts()
  {
    QFETCH(QString, pilot);
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(QString, date);
    QFETCH(QString, caption);
    FlightHeaderTexts texts;
    texts.pilot = pilot;
    texts.gliderType = type;
    texts.gliderId = id;
    texts.date = date;
    QCOMPARE(Map::flightCaption(texts), caption);
  }

  void init();
  void cleanup();

  void requestsCoalesce();
  void requestDuringRedrawFollowsIt();
  void resizeRedraws_data();
  void resizeRedraws();
  void layerOrder();
  void pointsComeAndGo();
  void cityLabels_data();
  void cityLabels();
  void waypointLabels_data();
  void waypointLabels();
  void noCatalogueEmptiesWaypoints();
  void cursorFlags();
  void bandsDrawAsOne_data();
  void bandsDrawAsOne();
  void elevationFollowsReloadedContours();
  void keptLayersFollowTheirInputs();
  void waypointsLeaveNothingBehind();
  void failedDrawingEndsTheRedraw_data();
  void failedDrawingEndsTheRedraw();
  void changesAskedInsideARedrawWaitForIt();
  void exportImage_data();
  void exportImage();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestMap::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestMap::cleanup()
{
  UserInteraction::install(nullptr);
  scripted = nullptr;
}

void TestMap::requestsCoalesce()
{
  MapWidgetFixture f;
  RedrawLog log(f.map.get());

  // A request starts the 500 ms timer; the next one starts it again.
  f.map->slotScheduleRedrawMap();
  QTimer *timer = MapWidgetFixture::runningTimer(*f.map, 500);
  QVERIFY(timer);
  QTest::qWait(100);
  const int left = timer->remainingTime();
  f.map->slotScheduleRedrawMap();
  QVERIFY2(timer->remainingTime() > left, qPrintable(QString::number(left)));
  QVERIFY(log.ends.isEmpty());

  // One redraw, when the timer fires.
  QTRY_COMPARE_WITH_TIMEOUT(log.ends.size(), 1, 3000);
  QCOMPARE(log.ends.first(), 1);
  QTest::qWait(700);
  QCOMPARE(log.ends.size(), 1);
}

void TestMap::requestDuringRedrawFollowsIt()
{
  MapWidgetFixture f;
  auto *interaction = new RedrawingInteraction;
  UserInteraction::install(std::unique_ptr<UserInteraction>(interaction));
  scripted = interaction;
  RedrawLog log(f.map.get());

  // The missing map folders make the loading ask, and a redraw is asked
  // for while the question is open.
  QVERIFY(QDir(MapWidgetFixture::mapRoot()).removeRecursively());
  int finishedDuringQuestion = -1;
  interaction->onFirstQuestion = [&] {
    f.map->slotRedrawMap();
    finishedDuringQuestion = int(log.ends.size());
  };

  f.map->slotRedrawMap();
  QCOMPARE(finishedDuringQuestion, 0); // not nested
  QCOMPARE(log.ends.size(), 1);

  // Not lost: one more redraw, 500 ms after the first one ended.
  QVERIFY(MapWidgetFixture::runningTimer(*f.map, 500));
  QTRY_COMPARE_WITH_TIMEOUT(log.ends.size(), 2, 3000);
  QCOMPARE(log.ends, (QList<int>{0, 1}));
  QTest::qWait(700);
  QCOMPARE(log.ends.size(), 2);
}

void TestMap::resizeRedraws_data()
{
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("redraws");

  QTest::newRow("400 by 300") << QSize(400, 300) << 1;
  QTest::newRow("no height") << QSize(400, 0) << 0;
  QTest::newRow("no width") << QSize(0, 300) << 0;
}

void TestMap::resizeRedraws()
{
  QFETCH(QSize, size);
  QFETCH(int, redraws);

  MapWidgetFixture f;
  RedrawLog log(f.map.get());
  QResizeEvent event(size, f.map->size());
  QCoreApplication::sendEvent(f.map.get(), &event);
  // Deferred to the event loop, not run at once.
  QVERIFY(log.ends.isEmpty());
  QTest::qWait(100);
  QCOMPARE(log.ends.size(), redraws);
}

void TestMap::layerOrder()
{
  MapWidgetFixture f;
  const int h = f.map->height();

  // Terrain of 500 m over the whole view and a lake west of the centre.
  QVERIFY(saveTile(TileWriter('G', ViewTile).contour(500, TileWriter::square(deg(47.0, 11.0), 2.0)), 'G'));
  QVERIFY(saveTile(TileWriter('T', ViewTile), 'T'));
  QVERIFY(saveTile(TileWriter('M', ViewTile).area(49, "See", TileWriter::square(deg(47.0, 10.75), 0.2)), 'M'));
  // An airspace over the east half of the lake and beyond.
  QVERIFY(MapWidgetFixture::writeFile("airspaces/layers.txt", "AC D\nAN LAYERS\nAL GND\nAH 5000ft MSL\n"
                                                              "DP 46:54:00 N 010:45:00 E\n"
                                                              "DP 47:06:00 N 010:45:00 E\n"
                                                              "DP 47:06:00 N 011:21:00 E\n"
                                                              "DP 46:54:00 N 011:21:00 E\n"));
  // Two thermals inside the airspace.
  QVERIFY(MapWidgetFixture::writeFile(
    "points/layers_hot.aip",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n<HOTSPOTS>\n"
    "<HOTSPOT><NAME>ONE</NAME><GEOLOCATION><LAT>47.05</LAT><LON>11.10</LON><ELEV UNIT=\"M\">900</ELEV>"
    "</GEOLOCATION></HOTSPOT>\n"
    "<HOTSPOT><NAME>TWO</NAME><GEOLOCATION><LAT>46.95</LAT><LON>11.25</LON><ELEV UNIT=\"M\">900</ELEV>"
    "</GEOLOCATION></HOTSPOT>\n</HOTSPOTS>\n</OPENAIP>\n"));

  QVERIFY(f.config->isBorder(49));
  QVERIFY(f.config->isBorder(24));
  f.map->slotRedrawMap();
  QCOMPARE(f.contents->getListLength(MapContents::HotspotList), 2);
  QCOMPARE(globalMapContents->airspaceRegionList.size(), 1);

  // The icons of the thermals as drawn: an opaque pixel of each.
  const QImage icon = f.config->getPixmap(62, true).toImage().convertToFormat(QImage::Format_ARGB32);
  const QPoint inIcon = opaquePixel(icon);
  QVERIFY(inIcon.x() >= 0);
  auto iconPixel = [&](int index) {
    // Thermals stand on their point.
    const QPoint p = f.contents->getSinglePoint(MapContents::HotspotList, index)->getMapPosition();
    return QPoint(p.x() - icon.width() / 2 + inIcon.x(), p.y() - icon.height() + inIcon.y());
  };
  const QPoint thermalOne = iconPixel(0);
  const QPoint thermalTwo = iconPixel(1);

  // A waypoint whose label (right margin) covers the second thermal, and one
  // at the bottom-left whose label lies under the scale bar.
  addWaypoint("XXXX", positionAt(f, thermalTwo + QPoint(22, 0)));
  const WGSPoint lowLeft = positionAt(f, QPoint(0, h - 6));
  addWaypoint("X", lowLeft);
  const QPoint lowLeftPixel = f.pixelOf(lowLeft.lat(), lowLeft.lon());
  f.map->slotRedrawMap();
  const QImage image = shown(*f.map);

  auto at = [&](double latitude, double longitude) { return image.pixel(f.pixelOf(latitude, longitude)); };
  const int level = f.contents->getIsohypse(ViewTile, 'G', 0)->getElevationIndex();
  const QRgb terrain = f.config->getIsoColor(level).rgb();
  const QRgb lake = f.config->getDrawBrush(49).color().rgb();
  QVERIFY(terrain != f.config->getIsoColor(0).rgb());

  // Terrain, map lines over it, airspace over them.
  QCOMPARE(at(47.12, 10.55), terrain);
  QCOMPARE(at(47.05, 10.70), lake);
  QVERIFY(at(47.05, 10.80) != lake);
  QVERIFY(at(47.05, 10.95) != terrain);
  // Points over the airspace, waypoint labels over points.
  QCOMPARE(image.pixel(thermalOne), icon.pixel(inIcon) | 0xff000000u);
  QCOMPARE(image.pixel(thermalTwo), qRgb(255, 255, 255));
  // The scale bar over the waypoint label; just above the bar, the label.
  QCOMPARE(image.pixel(lowLeftPixel.x() + 21, h - 7), qRgb(255, 255, 255));
  QCOMPARE(image.pixel(lowLeftPixel.x() + 21, h - 5), qRgb(0, 0, 0));
}

// The points' layer is left alone while no point is loaded; points loaded
// later show, and once they are gone again the picture is the one before.
void TestMap::pointsComeAndGo()
{
  MapWidgetFixture f;
  QVERIFY(saveTile(TileWriter('G', ViewTile).contour(500, TileWriter::square(deg(47.0, 11.0), 2.0)), 'G'));
  QVERIFY(saveTile(TileWriter('T', ViewTile), 'T'));
  f.map->slotRedrawMap();
  f.map->slotRedrawMap();
  const QImage before = shown(*f.map);

  const QString file = QStringLiteral("points/come_hot.aip");
  auto showPoint = [&](const char *latitude, const char *longitude) {
    const QByteArray aip = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" "
                                      "DATAFORMAT=\"1.1\">\n<HOTSPOTS>\n<HOTSPOT><NAME>ONE</NAME><GEOLOCATION><LAT>") +
                           latitude + "</LAT><LON>" + longitude +
                           "</LON><ELEV UNIT=\"M\">900</ELEV></GEOLOCATION></HOTSPOT>\n</HOTSPOTS>\n</OPENAIP>\n";
    if (!MapWidgetFixture::writeFile(file, aip))
      return QImage();
    f.contents->slotReloadPointData();
    f.map->slotRedrawMap();
    return shown(*f.map);
  };
  // The pixels where a picture differs from the one without points.
  auto changed = [&before](const QImage &image) {
    QSet<QPair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != before.pixel(x, y))
          pixels.insert({x, y});
    return pixels;
  };
  const QSet<QPair<int, int>> first = changed(showPoint("47.05", "11.10"));
  QCOMPARE(f.contents->getListLength(MapContents::HotspotList), 1);
  QVERIFY(!first.isEmpty());
  // Moved: the icon is drawn on a cleared layer, none is left where it was.
  const QSet<QPair<int, int>> moved = changed(showPoint("46.95", "11.25"));
  QVERIFY(!moved.isEmpty());
  QVERIFY(!moved.intersects(first));

  QVERIFY(QFile::remove(MapWidgetFixture::mapRoot() + QLatin1Char('/') + file));
  f.contents->slotReloadPointData();
  f.map->slotRedrawMap();
  QCOMPARE(f.contents->getListLength(MapContents::HotspotList), 0);
  QCOMPARE(shown(*f.map), before);
}

void TestMap::cityLabels_data()
{
  QTest::addColumn<double>("scale");
  QTest::addColumn<QString>("secondName");
  QTest::addColumn<bool>("firstLabel");
  QTest::addColumn<bool>("secondLabel");

  QTest::newRow("100 m per pixel") << 100.0 << "Dorf" << true << true;
  QTest::newRow("100.5 m per pixel") << 100.5 << "Dorf" << false << false;
  // A city of two tiles is labelled once, at the first.
  QTest::newRow("same name") << 100.0 << "Stadt" << true << false;
}

void TestMap::cityLabels()
{
  QFETCH(double, scale);
  QFETCH(QString, secondName);
  QFETCH(bool, firstLabel);
  QFETCH(bool, secondLabel);

  MapWidgetFixture f(QSize(400, 300), scale);
  QVERIFY(saveTile(TileWriter('M', ViewTile)
                     .area(42, "Stadt", TileWriter::square(deg(47.04, 11.05), 0.2))
                     .area(42, secondName, TileWriter::square(deg(46.96, 10.92), 0.2)),
                   'M'));
  f.map->slotRedrawMap();
  const QImage image = shown(*f.map);

  // The names start at the centre of their areas, clear of the grid lines.
  auto labelArea = [&](double latitude, double longitude) {
    const QPoint start = f.pixelOf(latitude, longitude);
    return QRect(start.x(), start.y() - 6, 25, 10);
  };
  QCOMPARE(darkPixels(image, labelArea(47.04, 11.05)) > 0, firstLabel);
  QCOMPARE(darkPixels(image, labelArea(46.96, 10.92)) > 0, secondLabel);
}

void TestMap::waypointLabels_data()
{
  QTest::addColumn<int>("x");
  QTest::addColumn<bool>("onCenterLongitude");
  QTest::addColumn<int>("whiteAt"); // offset of a white label pixel from x, 0 for none

  QTest::newRow("10 px outside the left edge") << -10 << false << 18 + 3;
  QTest::newRow("11 px outside the left edge") << -11 << false << 0;
  QTest::newRow("west of the centre") << 100 << false << 18 + 3;
  // At or east of the centre the label goes to the left.
  QTest::newRow("on the centre longitude") << 0 << true << -(18 + 3);
}

void TestMap::waypointLabels()
{
  QFETCH(int, x);
  QFETCH(bool, onCenterLongitude);
  QFETCH(int, whiteAt);

  MapWidgetFixture f;
  // Away from the grid lines: the meridians 10.5 and 11 E sit at -1 and 189.
  f.matrix->setMapCenter(MapWidgetFixture::CenterLatitude, int(11.03 * 600000));
  f.matrix->createMatrix(f.map->size());
  WGSPoint position = positionAt(f, QPoint(x, 100));
  if (onCenterLongitude)
    position = WGSPoint(position.lat(), int(11.03 * 600000));
  addWaypoint("Alpha", position);
  const QPoint p = f.pixelOf(position.lat(), position.lon());
  if (!onCenterLongitude)
    QCOMPARE(p.x(), x);
  const int row = p.y();

  f.map->slotRedrawMap();
  const QImage image = shown(*f.map);

  const QRgb white = qRgb(255, 255, 255);
  if (whiteAt != 0) {
    QCOMPARE(image.pixel(p.x() + whiteAt, row), white);
    // Nothing on the other side.
    if (const int other = p.x() - whiteAt; other >= 0)
      QVERIFY(image.pixel(other, row) != white);
  } else {
    for (int i = 0; i < 40; ++i)
      QVERIFY(image.pixel(i, row) != white);
  }
}

void TestMap::noCatalogueEmptiesWaypoints()
{
  MapWidgetFixture f;
  addWaypoint("One", WGSPoint(MapWidgetFixture::CenterLatitude, MapWidgetFixture::CenterLongitude));
  addWaypoint("Two", WGSPoint(MapWidgetFixture::CenterLatitude, MapWidgetFixture::CenterLongitude + 6000));
  f.map->slotRedrawMap();
  const QImage before = shown(*f.map);

  RedrawLog log(f.map.get());
  QSignalSpy changed(f.map.get(), &Map::changed);
  f.map->slotWaypointCatalogChanged(nullptr);
  QVERIFY(globalMapContents->mapWaypointList.isEmpty());
  QCOMPARE(log.ends.size(), 1);
  QVERIFY(changed.count() >= 1);
  QVERIFY(shown(*f.map) != before);
}

void TestMap::cursorFlags()
{
  MapWidgetFixture f;
  f.map->slotRedrawMap();
  const QImage plain = shown(*f.map);

  auto changedIn = [&](const QImage &image, const QRect &rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (image.pixel(x, y) != plain.pixel(x, y))
          return true;
    return false;
  };
  // The green flag stands left of its point, the red one right of it.
  const QPoint a(200, 150), b(100, 150);
  f.map->slotDrawCursor(f.matrix->invertToMap(a), f.matrix->invertToMap(b));
  QImage flags = shown(*f.map);
  QVERIFY(changedIn(flags, QRect(a.x() - 32, a.y() - 32, 32, 32)));
  QVERIFY(changedIn(flags, QRect(b.x(), b.y() - 32, 32, 32)));
  QVERIFY(!changedIn(flags, QRect(a.x() + 2, a.y() + 2, 30, 30)));

  // A redraw keeps them.
  f.map->slotRedrawMap();
  QCOMPARE(shown(*f.map), flags);

  f.map->slotDrawCursor(QPoint(-100, -100), QPoint(-100, -100));
  QCOMPARE(shown(*f.map), plain);

  // Flags drawn again elsewhere show without the hidden ones.
  const QPoint c(400, 300);
  f.map->slotDrawCursor(f.matrix->invertToMap(c), f.matrix->invertToMap(c));
  flags = shown(*f.map);
  QVERIFY(changedIn(flags, QRect(c.x() - 32, c.y() - 32, 32, 32)));
  QVERIFY(!changedIn(flags, QRect(0, 0, 330, 250)));
}

// The terrain, map line and airspace layers drawn in bands on several
// threads, and composed in bands, are the map drawn in one piece, pixel for
// pixel: at scales where the elements reach beyond the view and where they
// all lie within it, with the default looks and with wide and translucent
// airspace pens, solid, dashed and dotted; at 1,080 rows also with the
// default bands.
void TestMap::bandsDrawAsOne_data()
{
  QTest::addColumn<double>("scale");
  QTest::addColumn<int>("bands");
  QTest::addColumn<bool>("widePens");
  QTest::addColumn<int>("height");
  for (const bool wide : {false, true}) {
    for (double scale : {80.0, 200.0, 1000.0})
      for (int bands : {2, 3, 8})
        QTest::addRow("%g m/px, %d bands%s", scale, bands, wide ? ", wide pens" : "")
          << scale << bands << wide << 420;
    for (double scale : {200.0, 1000.0})
      QTest::addRow("%g m/px, 1080 rows, default bands%s", scale, wide ? ", wide pens" : "")
        << scale << 0 << wide << 1080;
  }
}

void TestMap::bandsDrawAsOne()
{
  QFETCH(double, scale);
  QFETCH(int, bands);
  QFETCH(bool, widePens);
  QFETCH(int, height);
  MapWidgetFixture f(QSize(640, height), scale);
  if (widePens) {
    // At every scale index: solid and opaque, dashed and translucent,
    // dotted and opaque, dashed and translucent over a translucent fill.
    const struct
    {
      const char *group;
      int width;
      int alpha;
      int style;
    } pens[] = {{"Airspace-C", 7, 255, int(Qt::SolidLine)},
                {"Airspace-D", 5, 120, int(Qt::DashLine)},
                {"Airspace-FIR", 6, 255, int(Qt::DotLine)},
                {"Airspace-CTR-D", 9, 90, int(Qt::DashDotLine)},
                {"Airspace-Restricted", 8, 160, int(Qt::SolidLine)}};
    for (const auto &pen : pens)
      for (int index = 1; index <= 4; ++index) {
        const QString key = QStringLiteral("/Map/%1/").arg(QLatin1String(pen.group));
        globalSettings->setValue(key + QStringLiteral("Color%1").arg(index), QColor(200, 40, 90, pen.alpha));
        globalSettings->setValue(key + QStringLiteral("PenSize%1").arg(index), pen.width);
        globalSettings->setValue(key + QStringLiteral("PenStyle%1").arg(index), pen.style);
      }
    f.config->slotReadConfig();
  }

  QRandomGenerator random(28);
  // Terrain and map elements of every kind the bands draw, over the tile of
  // the view, with spots among them: in one band they are drawn after the
  // bands with their icons, in several by the bands from pictures of them.
  // At 80 m/px city labels follow the bands, so the bands do not compose.
  auto somewhere = [&random](double spread) {
    return deg(47.0 + (random.generateDouble() - 0.5) * spread, 11.0 + (random.generateDouble() - 0.5) * spread);
  };
  auto wander = [&](int n, double step) {
    QList<QPoint> points{somewhere(1.8)};
    for (int k = 1; k < n; ++k)
      points << points.last() + QPoint(int((random.generateDouble() - 0.5) * step * 600000),
                                       int((random.generateDouble() - 0.5) * step * 600000));
    return points;
  };
  TileWriter terrain('G', ViewTile);
  for (int hill = 0; hill < 6; ++hill) {
    const QPoint top = somewhere(1.6);
    for (int level = 0; level < 4; ++level)
      terrain.contour(qint16(250 * (level + 1)), TileWriter::square(top, 0.5 - 0.1 * level));
  }
  QVERIFY(saveTile(terrain, 'G'));
  TileWriter lines('M', ViewTile);
  for (int i = 0; i < 60; ++i) {
    lines.village(QStringLiteral("V%1").arg(i), somewhere(2.0));
    lines.landmark(QStringLiteral("L%1").arg(i), somewhere(2.0), quint8(i % 20));
    lines.spot(somewhere(2.0));
    lines.line(quint8(45 + i % 3), wander(12, 0.08));
  }
  for (int i = 0; i < 15; ++i) {
    lines.river(50, QStringLiteral("R%1").arg(i), wander(20, 0.05));
    lines.area(quint8(i % 3 == 0 ? 42 : (i % 3 == 1 ? 49 : 60)), QStringLiteral("A%1").arg(i),
               TileWriter::square(somewhere(1.8), 0.1));
  }
  QVERIFY(saveTile(lines, 'M'));

  const char *classes[] = {"C", "D", "R", "Q", "P", "CTR", "TMZ", "W", "E", "F", "GSEC"};
  QByteArray openAir;
  for (int i = 0; i < 150; ++i) {
    // Spread over the view and a little beyond, some reaching far out.
    const double spread = scale / 1000.0;
    const double lat = 47.0 + (random.generateDouble() - 0.5) * 4.5 * spread;
    const double lon = 11.0 + (random.generateDouble() - 0.5) * 9.0 * spread;
    const double radius = (0.02 + random.generateDouble() * (i % 10 == 0 ? 3.0 : 0.3)) * spread;
    // The far ones with the points of a large outline, for the dashed pens.
    const int n = (i % 10 == 0 ? 400 : 8) + random.bounded(120);
    openAir += "AC " + QByteArray(classes[i % std::size(classes)]) + "\nAN S" + QByteArray::number(i) +
               "\nAL GND\nAH " + (i % 5 == 0 ? "FL245" : "FL95") + "\n";
    for (int k = 0; k < n; ++k) {
      const double a = 2.0 * M_PI * k / n;
      // The far ones jagged, so that their points stay.
      const double r = radius * (1.0 + 0.2 * std::sin(3.0 * a + i) + (i % 10 == 0 && k % 2 == 1 ? 0.03 : 0.0));
      const double pLat = lat + r * std::cos(a);
      const double pLon = lon + 1.5 * r * std::sin(a);
      auto dms = [](double v, int width) {
        const int s = int(std::lround(v * 3600.0));
        return QByteArray::number(s / 3600).rightJustified(width, '0') + ':' +
               QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
               QByteArray::number(s % 60).rightJustified(2, '0');
      };
      openAir += "DP " + dms(pLat, 2) + " N " + dms(pLon, 3) + " E\n";
    }
  }
  QVERIFY(MapWidgetFixture::writeFile("airspaces/bands.txt", openAir));

  LayerBands::setBandCount(1);
  f.map->slotRedrawMap();
  QVERIFY(globalMapContents->airspaceRegionList.size() > 20);
  QVERIFY(globalMapContents->getListLength(MapContents::VillageList) == 60);
  const QImage whole = shown(*f.map);
  LayerBands::setBandCount(bands);
  // Other bands draw the layers again; the redraw after it keeps them.
  f.map->slotRedrawMap();
  const QImage inBands = shown(*f.map);
  f.map->slotRedrawMap();
  const QImage again = shown(*f.map);
  // After a move the bands map and dash the outlines anew.
  globalMapMatrix->slotCenterTo(globalMapMatrix->getMapCenter(false).lat() + 1200,
                                globalMapMatrix->getMapCenter(false).lon());
  f.map->slotRedrawMap();
  const QImage movedInBands = shown(*f.map);
  LayerBands::setBandCount(1);
  f.map->slotRedrawMap();
  const QImage movedWhole = shown(*f.map);
  LayerBands::setBandCount(0);
  QCOMPARE(inBands, whole);
  QCOMPARE(again, whole);
  QCOMPARE(movedInBands, movedWhole);
}

// The elevation look-up list is kept while the redraws show the same
// contours, and made anew from contours read again.
void TestMap::elevationFollowsReloadedContours()
{
  MapWidgetFixture f(QSize(400, 300), 200.0);
  const QPoint centre = globalMapMatrix->wgsToMap(WGSPoint(47 * 600000, 11 * 600000));
  QVERIFY(saveTile(TileWriter('G', ViewTile).contour(500, TileWriter::square(deg(47.0, 11.0), 0.5)), 'G'));
  f.map->slotRedrawMap();
  QCOMPARE(globalMapContents->findElevation(centre), 500);
  f.map->slotRedrawMap();
  QCOMPARE(globalMapContents->findElevation(centre), 500);

  QVERIFY(saveTile(TileWriter('G', ViewTile).contour(1500, TileWriter::square(deg(47.0, 11.0), 0.5)), 'G'));
  globalMapContents->slotReloadMapData();
  f.map->slotRedrawMap();
  QCOMPARE(globalMapContents->findElevation(centre), 1500);
}

// The layers kept between redraws are drawn again when their data, the
// configuration or the matrix changed: after each change the picture is
// the one of drawing every layer anew (with other bands).
void TestMap::keptLayersFollowTheirInputs()
{
  MapWidgetFixture f(QSize(400, 300), 1000.0);
  QVERIFY(MapWidgetFixture::writeFile("airspaces/small.txt", smallAirspaces(3)));
  auto keptIsAnew = [&f]() {
    LayerBands::setBandCount(3);
    f.map->slotRedrawMap();
    const QImage kept = shown(*f.map);
    LayerBands::setBandCount(2);
    f.map->slotRedrawMap();
    const QImage anew = shown(*f.map);
    return kept == anew;
  };
  LayerBands::setBandCount(3);
  f.map->slotRedrawMap();
  const QImage first = shown(*f.map);
  // Other airspaces.
  QVERIFY(QFile::remove(MapWidgetFixture::mapRoot() + QStringLiteral("/airspaces/small.txt")));
  globalMapContents->slotReloadAirspaceData();
  QVERIFY(keptIsAnew());
  QVERIFY(shown(*f.map) != first);
  QVERIFY(MapWidgetFixture::writeFile("airspaces/small.txt", smallAirspaces(3)));
  globalMapContents->slotReloadAirspaceData();
  QVERIFY(keptIsAnew());
  QCOMPARE(shown(*f.map), first);
  // Another look.
  for (int index = 1; index <= 4; ++index)
    globalSettings->setValue(QStringLiteral("/Map/Airspace-Restricted/Color%1").arg(index), QColor(0, 200, 0));
  f.config->slotReadConfig();
  QVERIFY(keptIsAnew());
  QVERIFY(shown(*f.map) != first);
  // The current flight element closed (none was open).
  const QImage before = shown(*f.map);
  globalMapContents->slotCloseFlight();
  QVERIFY(keptIsAnew());
  QCOMPARE(shown(*f.map), before);
  // Another matrix.
  f.matrix->slotZoomIn(1.0);
  QVERIFY(keptIsAnew());
  LayerBands::setBandCount(0);
}

// The waypoint layer is cleared only where it was drawn: labels switched
// off, a waypoint gone and a waypoint moved leave the picture a new widget
// size (all layers made anew) gives.
void TestMap::waypointsLeaveNothingBehind()
{
  MapWidgetFixture f(QSize(400, 300), 200.0);
  auto drawnAnew = [&f]() {
    f.map->resize(401, 300);
    f.map->slotRedrawMap();
    f.map->resize(400, 300);
    f.map->slotRedrawMap();
    return shown(*f.map);
  };
  const int lat = MapWidgetFixture::CenterLatitude;
  const int lon = MapWidgetFixture::CenterLongitude;
  addWaypoint("Alpha", WGSPoint(lat, lon - 60000));
  addWaypoint("Bravo with a long name", WGSPoint(lat + 40000, lon + 45000));
  addWaypoint("Charlie", WGSPoint(lat - 36000, lon + 6000));
  f.map->slotRedrawMap();
  const QImage labelled = shown(*f.map);
  QCOMPARE(labelled, drawnAnew());

  globalSettings->setValue(QStringLiteral("/MapData/ViewWaypointLabels"), false);
  f.map->slotRedrawMap();
  const QImage unlabelled = shown(*f.map);
  QVERIFY(unlabelled != labelled);
  QCOMPARE(unlabelled, drawnAnew());

  globalSettings->setValue(QStringLiteral("/MapData/ViewWaypointLabels"), true);
  f.map->slotRedrawMap();
  QCOMPARE(shown(*f.map), labelled);
  delete globalMapContents->mapWaypointList.takeLast();
  globalMapContents->mapWaypointList.first()->position = WGSPoint(lat + 15000, lon - 15000);
  f.map->slotRedrawMap();
  const QImage changed = shown(*f.map);
  QVERIFY(changed != labelled);
  QCOMPARE(changed, drawnAnew());
}

// A piece of the drawing that throws (here the flight layer, on a worker
// with several bands) ends the redraw: it returns, the map is not left busy
// and the next request draws.
void TestMap::failedDrawingEndsTheRedraw_data()
{
  QTest::addColumn<int>("bands");
  QTest::newRow("one band") << 1;
  QTest::newRow("four bands") << 4;
}

void TestMap::failedDrawingEndsTheRedraw()
{
  QFETCH(int, bands);
  LayerBands::setBandCount(bands);
  MapWidgetFixture f;
  RedrawLog log(f.map.get());
  globalMapContents->appendFlight(std::make_unique<FailingTask>());
  f.map->slotRedrawMap();
  QCOMPARE(log.ends.size(), 1);
  globalMapContents->slotCloseFlight();
  f.map->slotRedrawMap();
  LayerBands::setBandCount(0);
  QCOMPARE(log.ends.size(), 2);
}

// A progress slot that asks for an airspace reload, a zoom and an export
// while the bands draw, and lets events run there (as a progress form
// does): the reload and the zoom wait for the end of the redraw, the export
// is refused, and the redraw draws what it started with.
void TestMap::changesAskedInsideARedrawWaitForIt()
{
  LayerBands::setBandCount(4);
  MapWidgetFixture f(QSize(640, 420), 1000.0);
  QVERIFY(MapWidgetFixture::writeFile("airspaces/small.txt", smallAirspaces(40)));
  f.map->slotRedrawMap();
  const int airspaces = globalMapContents->getListLength(MapContents::AirspaceList);
  QCOMPARE(airspaces, 40);
  const double scale = f.matrix->getScale();
  int listInside = -1;
  double scaleInside = -1.0;
  bool exported = true;
  const QString out = TestEnv::home() + QStringLiteral("/inside.png");
  QMetaObject::Connection asking =
    connect(f.map.get(), &Map::setStatusBarProgress, f.map.get(), [&](int percent) {
      if (percent != 50)
        return;
      globalMapContents->slotReloadAirspaceData();
      f.matrix->slotZoomIn(1.0);
      exported = f.map->exportImage(QUrl::fromLocalFile(out), 0, 0);
      QCoreApplication::processEvents();
      listInside = globalMapContents->getListLength(MapContents::AirspaceList);
      scaleInside = f.matrix->getScale();
    });
  f.map->slotRedrawMap();
  disconnect(asking);
  QCOMPARE(listInside, airspaces);
  QCOMPARE(scaleInside, scale);
  QVERIFY(!exported);
  QVERIFY(!QFile::exists(out));
  // The regions are those of the airspaces drawn, listed before the reload.
  QCOMPARE(globalMapContents->airspaceRegionList.size(), 0);
  QCOMPARE(globalMapContents->getListLength(MapContents::AirspaceList), 0);
  QCOMPARE(f.matrix->getScale(), scale / 1.25);
  f.map->slotRedrawMap();
  LayerBands::setBandCount(0);
  QCOMPARE(globalMapContents->getListLength(MapContents::AirspaceList), airspaces);
  QCOMPARE(globalMapContents->airspaceRegionList.size(), airspaces);
}

void TestMap::exportImage_data()
{
  QTest::addColumn<QUrl>("url");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("drawn"); // redrawn before the export
  QTest::addColumn<QSize>("size"); // of the image written; empty when none
  QTest::addColumn<int>("messages");

  const QString out = TestEnv::home() + QStringLiteral("/out.png");
  const QUrl file = QUrl::fromLocalFile(out);
  // The picture of the last redraw has the widget's size: a requested size
  // needs a redraw whatever the current element is.
  QTest::newRow("requested size") << file << 640 << 480 << true << QSize(640, 480) << 0;
  QTest::newRow("smaller") << file << 120 << 90 << true << QSize(120, 90) << 0;
  QTest::newRow("width only") << file << 800 << 0 << true << QSize(400, 300) << 0;
  QTest::newRow("negative") << file << -640 << 480 << true << QSize(400, 300) << 0;
  // A batch run exports before the first redraw.
  QTest::newRow("before any redraw") << file << 0 << 0 << false << QSize(400, 300) << 0;
  QTest::newRow("requested before any redraw") << file << 640 << 480 << false << QSize(640, 480) << 0;
  QTest::newRow("web address") << QUrl("http://example.invalid/out.png") << 0 << 0 << true << QSize() << 0;
  QTest::newRow("no scheme") << QUrl(out) << 0 << 0 << true << QSize() << 0;
  // Below a plain file: no folder there, whoever runs the test.
  QTest::newRow("unwritable") << QUrl::fromLocalFile(TestEnv::home() + QStringLiteral("/plain/out.png")) << 0 << 0
                              << true << QSize() << 1;
}

void TestMap::exportImage()
{
  QFETCH(QUrl, url);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(bool, drawn);
  QFETCH(QSize, size);
  QFETCH(int, messages);

  MapWidgetFixture f;
  const QString out = TestEnv::home() + QStringLiteral("/out.png");
  QFile::remove(out);
  QFile plain(TestEnv::home() + QStringLiteral("/plain"));
  QVERIFY(plain.open(QIODevice::WriteOnly));
  plain.close();
  if (drawn)
    f.map->slotRedrawMap();

  QCOMPARE(f.map->exportImage(url, width, height), size.isValid());
  QCOMPARE(scripted->asked.size(), messages);
  QCOMPARE(f.map->size(), QSize(400, 300));

  if (!size.isValid()) {
    QVERIFY(!QFile::exists(out));
    QCOMPARE(QDir(TestEnv::home()).entryList({"*.png"}, QDir::Files), QStringList());
    return;
  }
  QImage image;
  QVERIFY(image.load(out, "PNG"));
  QCOMPARE(image.size(), size);
  // The caption in the top-left corner.
  int magenta = 0;
  for (int y = 15; y < 35; ++y)
    for (int x = 10; x < 100; ++x)
      if (image.pixel(x, y) == qRgb(255, 0, 255))
        ++magenta;
  QVERIFY(magenta > 10);
}

TEVRA_TEST_MAIN(TestMap)
#include "tst_map.moc"
