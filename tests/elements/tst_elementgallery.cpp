/*
 * Renders map elements at the four scale indexes side by side into one picture and compares it
 * pixel by pixel with a stored reference. renderColumn() sets the screen and print scale of the
 * shared fixture and then calls one helper per group; these place their elements at fixed pixels
 * of the column and convert them to map coordinates, so a column looks alike at each scale but for
 * sizes and styles. Small differences are tolerated per channel and in number. On failure the
 * rendering and a difference picture are written to the build directory.
 */
#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/isohypse.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/runway.h"
#include "elements/singlepoint.h"
#include "geo/mapcalc.h"
#include "mapfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <memory>
#include <vector>

// Every element type drawn at each screen scale index, one column per index,
// compared with the reviewed picture tests/data/elements/gallery.png. The
// picture is also the gallery to look at when the look of an element changes.
//
// To accept a changed rendering, look at <build>/tests/elements/gallery-actual.png
// and run the test once with TEVRA_UPDATE_REFERENCES=1.
//
// Rows, top to bottom: point icons (points, navigation aids, airfields), line
// elements, area elements, airspaces, terrain contours, printed airfield
// symbols. The only text is the "H" of the printed heliports.

namespace {

constexpr int columnWidth = 260;
constexpr int columnHeight = 690;
constexpr int separator = 2;
const QColor background(236, 232, 220);
const WGSPoint anywhere(29125200, 5364500);

// Channels may differ by this much without counting.
constexpr int channelTolerance = 32;
// Share of pixels that may differ beyond it (gcc and clang builds, rounding).
constexpr double pixelTolerance = 0.001;

QString referencePath()
{
  return TestEnv::dataPath("elements/gallery.png");
}

QString outputPath(const QString &name)
{
  return QString(TEVRA_TEST_BINARY_DIR) + "/tests/elements/" + name;
}

// A channel must differ by more than the tolerance: 100 against 132 still counts as equal, 100
// against 133 does not. One such channel is enough.
bool differs(QRgb a, QRgb b)
{
  return qAbs(qRed(a) - qRed(b)) > channelTolerance ||
         qAbs(qGreen(a) - qGreen(b)) > channelTolerance ||
         qAbs(qBlue(a) - qBlue(b)) > channelTolerance ||
         qAbs(qAlpha(a) - qAlpha(b)) > channelTolerance;
}

} // namespace

class TestElementGallery : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapFixture> map;

  QPolygon rectPolygon(const QRect &r) const
  {
    return map->mapPolygon(QPolygon({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}));
  }

  void drawPoints(QPainter &painter)
  {
    std::vector<std::unique_ptr<SinglePoint>> points;
    // Six cells to a row, 42 pixels apart and 38 down: index 7 is the second cell of the second
    // row, at (67, 76).
    const auto cell = [](int index) { return QPoint(25 + (index % 6) * 42, 38 + (index / 6) * 38); };
    // Runs on through all the loops below. An element added in the middle therefore moves those
    // after it and changes the reference picture. The 33 cells in use end at y = 228, so a large
    // icon just clears the first line element at y = 250.
    int index = 0;

    for (int type : {int(MapElementType::Village), int(MapElementType::Turnpoint),
                     int(MapElementType::Thermal), int(MapElementType::Obstacle),
                     int(MapElementType::ObstacleGroup), int(MapElementType::CompPoint)}) {
      points.push_back(std::make_unique<SinglePoint>("P", "", type, anywhere,
                                                     map->mapPoint(cell(index++))));
    }
    for (int landmarkType : {0, 5}) {
      points.push_back(std::make_unique<SinglePoint>("L", "", int(MapElementType::Landmark),
                                                     anywhere, map->mapPoint(cell(index++)),
                                                     0.0f, "", "", 0, landmarkType));
    }
    for (int type : {int(MapElementType::Vor), int(MapElementType::VorDme),
                     int(MapElementType::Vortac), int(MapElementType::Ndb),
                     int(MapElementType::Tacan)}) {
      points.push_back(std::make_unique<RadioPoint>("R", "", "", type, anywhere,
                                                    map->mapPoint(cell(index++)), 0.0f, "",
                                                    0.0f, "", 0.0f, 0.0f, false));
    }
    // Airfields 1 to 15; the rotatable ones with runway 04/22, then a few
    // more directions and the winch variant.
    struct Field
    {
      // A negative heading stands for an airfield without a runway; otherwise the opposite end is
      // heading + 18, as 4 gives 04/22.
      int type;
      int heading;
      bool winch;
    };
    std::vector<Field> fields;
    for (int type = 1; type <= 15; ++type)
      fields.push_back({type, 4, false});
    fields.push_back({int(MapElementType::Gliderfield), 4, true});
    fields.push_back({int(MapElementType::Gliderfield), 9, false});
    fields.push_back({int(MapElementType::Airport), 36, false});
    fields.push_back({int(MapElementType::Airfield), -1, false});
    fields.push_back({int(MapElementType::CivMilAirport), 13, false});
    for (const Field &field : fields) {
      auto airfield = std::make_unique<Airfield>("A", "", "", field.type, anywhere,
                                                 map->mapPoint(cell(index++)), 0.0f, 0.0f, "DE",
                                                 "", field.winch, false, true, 0.0f);
      if (field.heading >= 0)
        airfield->runways.append(Runway(800.0f, {ushort(field.heading), ushort(field.heading + 18)},
                                        RunwaySurface::Grass, true, true, 30.0f));
      points.push_back(std::move(airfield));
    }

    for (const auto &point : points)
      point->drawMapElement(&painter);
  }

  void drawLines(QPainter &painter)
  {
    // Nine lines, 15 pixels apart, take y from 250 to 370. Each swings 6 pixels up and down; a
    // tenth type would still fit above the areas at 395.
    int y = 250;
    for (int type : {int(MapElementType::Highway), int(MapElementType::Road),
                     int(MapElementType::Trail), int(MapElementType::Railway),
                     int(MapElementType::RailwayDouble), int(MapElementType::AerialRailway),
                     int(MapElementType::Canal), int(MapElementType::River),
                     int(MapElementType::RiverTemporary)}) {
      const QPolygon line = map->mapPolygon(
        QPolygon({QPoint(10, y), QPoint(80, y - 6), QPoint(160, y + 6), QPoint(250, y)}));
      LineElement element("L", type, line);
      element.drawMapElement(&painter);
      y += 15;
    }
  }

  void drawAreas(QPainter &painter)
  {
    // Eight areas, 26 wide at steps of 32: the last begins at x = 230 and ends at 255, inside the
    // column of 260. Another one would need a second row.
    int x = 6;
    for (int type : {int(MapElementType::City), int(MapElementType::Lake),
                     int(MapElementType::LakeTemporary), int(MapElementType::Forest),
                     int(MapElementType::Glacier), int(MapElementType::PackIce),
                     int(MapElementType::FAIAreaLow500), int(MapElementType::FAIAreaHigh500)}) {
      LineElement element("A", type, rectPolygon(QRect(x, 395, 26, 30)));
      element.drawMapElement(&painter);
      x += 32;
    }
  }

  void drawAirspaces(QPainter &painter, const QRect &clip)
  {
    std::vector<int> types;
    // Relies on the airspace ids from AirA to Tmz being consecutive. A type inserted between them
    // appears by itself, but shifts the ones after it.
    for (int type = int(MapElementType::AirA); type <= int(MapElementType::Tmz); ++type)
      types.push_back(type);
    for (int type : {int(MapElementType::GliderSector), int(MapElementType::Prohibited),
                     int(MapElementType::WaveWindow), int(MapElementType::AirFIR)})
      types.push_back(type);

    int index = 0;
    for (int type : types) {
      // Nine to a row, 28 pixels apart and 34 down: index 10 starts at (34, 474). The extra
      // airspace after the loop takes the next free cell by the same sum.
      const QRect r(6 + (index % 9) * 28, 440 + (index / 9) * 34, 24, 28);
      Airspace airspace("AS", type, rectPolygon(r), 100.0f, AirspaceLimitType::FL, 0.0f,
                        AirspaceLimitType::GND, index, "DE");
      airspace.drawRegion(&painter, clip);
      ++index;
    }
    // From FL 200 up a solid airspace shows its outline only.
    const QRect r(6 + (index % 9) * 28, 440 + (index / 9) * 34, 24, 28);
    Airspace high("AS", int(MapElementType::AirC), rectPolygon(r), 250.0f, AirspaceLimitType::FL,
                  100.0f, AirspaceLimitType::FL, index, "DE");
    high.drawRegion(&painter, clip);
    // A clip set while drawing the airspaces must not cut off what is drawn next.
    painter.setClipping(false);
  }

  void drawContours(QPainter &painter, const QRect &clip)
  {
    const WGSPoint centre = map->matrix.getMapCenter();
    const int tile = tileNumber(centre.lat() / 600000.0, centre.lon() / 600000.0);
    // Ten rectangles inside one another, each 12 pixels narrower per side and 3 lower. Level 0 is
    // 240 by 60, level 9 still 24 by 6. They are filled from the outside in; the other way round
    // the large ones would cover the rest.
    for (int level = 0; level < 10; ++level) {
      const QRect r = QRect(10, 515, 240, 60).adjusted(level * 12, level * 3, -level * 12,
                                                       -level * 3);
      Isohypse contour(rectPolygon(r), short(level * 100), uchar(level * 4 + 1), ushort(tile),
                       'T');
      const QColor color = map->config.getIsoColor(level * 4 + 1);
      // paintRegion() is given no colour, so pen and brush must be set before it. The index level
      // * 4 + 1 has to be the same as in the contour, running from 1 to 37.
      painter.setPen(QPen(color, 1.0));
      painter.setBrush(QBrush(color, Qt::SolidPattern));
      // The highest with its line as well.
      if (contour.paintRegion(&painter, clip) && level == 9)
        painter.drawPolyline(map->matrix.map(contour.outline));
    }
    painter.setClipping(false);
  }

  void printAirfields(QPainter &painter)
  {
    // The print matrix must have been created before, which renderColumn() does. Its inverse turns
    // the wanted pixel into the map point that prints there.
    const QTransform toMap = map->matrix.getPrintMatrix().inverted();
    int index = 0;
    for (int type = 1; type <= 10; ++type) {
      // Five to a row, 50 pixels apart both ways: type 7 has index 6 and stands at (80, 655).
      const QPoint at(30 + (index % 5) * 50, 605 + (index / 5) * 50);
      Airfield airfield("A", "", "", type, anywhere, toMap.map(at), 0.0f, 0.0f, "DE", "", false,
                        false, true, 0.0f);
      airfield.printMapElement(&painter, false);
      ++index;
    }
  }

  QImage renderColumn(int scaleIndex)
  {
    // Has to come first: the helpers convert their pixels with the scale in force, and the print
    // matrix is made for the same index. Switching later would put the elements elsewhere.
    map->setScaleIndex(scaleIndex);
    map->matrix.createPrintMatrix(MapFixture::scaleOfIndex(scaleIndex), map->viewSize);

    QImage column = map->blankImage(background);
    QPainter painter(&column);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The printed heliports write an "H": aliased, so that it is the same
    // glyph bitmap wherever the font is.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The scale index as one to four marks in the corner.
    for (int i = 0; i <= scaleIndex; ++i)
      painter.fillRect(QRect(4 + i * 6, 4, 4, 4), Qt::black);

    drawPoints(painter);
    drawLines(painter);
    drawAreas(painter);
    drawAirspaces(painter, column.rect());
    drawContours(painter, column.rect());
    printAirfields(painter);
    return column;
  }

private slots:
  void initTestCase()
  {
    // The print symbols ask for "helvetica"; a font that Debian's Qt
    // installations have, whatever fontconfig would pick for that name.
    QFont::insertSubstitution("helvetica", "DejaVu Sans");
    // With empty settings the elements show their default colours and pens, so the picture does
    // not depend on what was stored before.
    GlobalSettings::get().clear();
    map = std::make_unique<MapFixture>(QSize(columnWidth, columnHeight));
  }

  void cleanupTestCase()
  {
    map.reset();
  }

  void gallery()
  {
    // Every element asks only for the looks its type has.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot handle type identifier")));
    // Four columns and three gaps: 4 * 260 + 3 * 2 = 1046 pixels wide.
    QImage gallery(4 * columnWidth + 3 * separator, columnHeight,
                   QImage::Format_ARGB32_Premultiplied);
    // A fixed resolution of 96 dpi (3780 * 0.0254), so the saved picture does not take over that
    // of the screen.
    gallery.setDotsPerMeterX(3780);
    gallery.setDotsPerMeterY(3780);
    // Stays visible in the gaps between the columns as dark separators.
    gallery.fill(QColor(60, 60, 60));
    {
      QPainter painter(&gallery);
      for (int index = 0; index < 4; ++index)
        painter.drawImage(index * (columnWidth + separator), 0, renderColumn(index));
    }
    // Both pictures are brought to the same format without alpha before their pixels are compared.
    gallery = gallery.convertToFormat(QImage::Format_RGB32);

    QDir().mkpath(outputPath(QString()));
    // Does not end the test: the new reference is read back and compared below, which shows that
    // it was saved properly.
    if (qEnvironmentVariableIntValue("TEVRA_UPDATE_REFERENCES") == 1) {
      QVERIFY(QDir().mkpath(QFileInfo(referencePath()).absolutePath()));
      QVERIFY(gallery.save(referencePath()));
    }

    const QImage reference = QImage(referencePath()).convertToFormat(QImage::Format_RGB32);
    // A file that is missing or cannot be read gives a null image, which stays null through the
    // conversion.
    if (reference.isNull()) {
      gallery.save(outputPath("gallery-actual.png"));
      QFAIL(qPrintable("No reference picture " + referencePath() + "; the rendering is in " +
                       outputPath("gallery-actual.png")));
    }
    // Ends the test if the sizes differ, so the loops below never read outside the reference.
    QCOMPARE(reference.size(), gallery.size());

    // The difference picture: the rendering faded, differing pixels red.
    QImage difference(gallery.size(), QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < gallery.height(); ++y) {
      for (int x = 0; x < gallery.width(); ++x) {
        const QRgb actual = gallery.pixel(x, y);
        if (differs(actual, reference.pixel(x, y))) {
          ++differing;
          difference.setPixel(x, y, qRgb(255, 0, 0));
        } else {
          // Squeezes the brightness into 192 to 255, light enough for the red pixels to stand out.
          const int grey = 192 + qGray(actual) / 4;
          difference.setPixel(x, y, qRgb(grey, grey, grey));
        }
      }
    }

    // 1046 * 690 = 721740 pixels, of which a thousandth, rounded down to 721, may differ.
    const int allowed = int(pixelTolerance * gallery.width() * gallery.height());
    if (differing > allowed) {
      gallery.save(outputPath("gallery-actual.png"));
      difference.save(outputPath("gallery-diff.png"));
      QFAIL(qPrintable(QString("%1 pixels differ from the reference (%2 allowed); see %3 and %4")
                         .arg(differing)
                         .arg(allowed)
                         .arg(outputPath("gallery-actual.png"), outputPath("gallery-diff.png"))));
    }
  }
};

TEVRA_TEST_MAIN(TestElementGallery)
#include "tst_elementgallery.moc"
