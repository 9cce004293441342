/*
 * Checks what MapConfig answers for pens, brushes, borders, opacities, elevation colours and icons
 * against the settings it reads. A test stores its keys first, then has a configuration read, then
 * selects a scale entry and asks. Entries 0 to 3 stand for the screen scales and 4 and 5 for the
 * print scales; penAt(), brushAt() and borderAt() turn an entry into the right index call and
 * look-up. Expected warnings are announced before the call that logs them, since an announced
 * message that does not come fails the test. The settings are emptied around each test function,
 * while the pixmap cache lives on and is cleared inside the icon tests.
 */
#include "base/globalsettings.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"
#include "testenv.h"

#include <QPixmapCache>
#include <QSignalSpy>

#include <memory>

using IntList = QList<int>;

namespace {

QColor rgb(int r, int g, int b)
{
  return QColor(r, g, b);
}

// Selects list entry 0 to 5: 0 to 3 the screen scale index, 4 and 5 the print
// scale index.
void selectEntry(MapConfig &config, int entry)
{
  // The flag passed along with the index chooses between small and normal icons and has no say in
  // which pen or brush is taken, so false serves for each entry.
  if (entry < 4)
    config.slotSetMatrixValues(entry, false);
  else
    config.slotSetPrintMatrixValues(entry - 4);
}

const QPen &penAt(MapConfig &config, int typeId, int entry)
{
  // The selection stays after the return: a later direct look-up on the same configuration answers
  // for this entry until another one is selected.
  selectEntry(config, entry);
  // Entry 5, for example, has set print index 1, so the print look-up has to answer; getDrawPen()
  // would still follow the last screen index.
  return entry < 4 ? config.getDrawPen(typeId) : config.getPrintPen(typeId);
}

const QBrush &brushAt(MapConfig &config, int typeId, int entry)
{
  // Types that have a pen but no brush make this look-up warn, so callers ask only for types with
  // a brush.
  selectEntry(config, entry);
  return entry < 4 ? config.getDrawBrush(typeId) : config.getPrintBrush(typeId);
}

bool borderAt(MapConfig &config, int typeId, int entry)
{
  // For airspaces entries 4 and 5 lead to a warning, as isPrintBorder() does not know these types.
  selectEntry(config, entry);
  return entry < 4 ? config.isBorder(typeId) : config.isPrintBorder(typeId);
}

} // namespace

class TestMapConfig : public QObject
{
  Q_OBJECT

  std::unique_ptr<MapConfig> config;

  // A configuration read from the settings as they stand now.
  MapConfig &readConfig()
  {
    // Destroys the configuration made before, so a reference kept from an earlier call is no
    // longer valid. The new object also starts again at index 0 for the screen and with no print
    // matrix selected.
    config = std::make_unique<MapConfig>();
    config->slotReadConfig();
    return *config;
  }

private slots:
  void init()
  {
    globalSettings->clear();
    // Writes the emptied state out at once, so a test that goes through the settings file does not
    // find keys of the test before.
    globalSettings->sync();
  }

  void cleanup()
  {
    // The configuration goes first, then the settings it was read from are emptied for the next
    // test.
    config.reset();
    globalSettings->clear();
  }

  // Every "/Map/" group with empty settings, each of the six entries.
  void groupDefaults_data()
  {
    // The type id for the pen also serves for the border and opacity look-ups of the row.
    QTest::addColumn<int>("penType");
    QTest::addColumn<QColor>("screenPen");
    QTest::addColumn<QColor>("printPen");
    QTest::addColumn<IntList>("widths");
    QTest::addColumn<IntList>("penStyles");
    // A value of -1 marks a group without a brush; the three brush columns are then placeholders
    // and not compared.
    QTest::addColumn<int>("brushType");
    QTest::addColumn<QColor>("screenBrush");
    QTest::addColumn<QColor>("printBrush");
    QTest::addColumn<IntList>("brushStyles");
    // Four values, one for each screen index, or none for types without an opacity. An empty list
    // also tells the test that the print border may be asked for.
    QTest::addColumn<IntList>("opacities");

    // Style numbers are the values of the Qt enums. In a pen column 1 is SolidLine, 2 DashLine and
    // 3 DotLine; in a brush column 0 is NoBrush and 1 SolidPattern, which lets this list serve for
    // both.
    const IntList solid{1, 1, 1, 1, 1, 1};
    const IntList dashed{2, 2, 2, 2, 2, 2};
    // The order in each list is the four screen entries, from index 0 to 3, followed by the two
    // print entries.
    const IntList lineWidths{2, 2, 1, 1, 2, 2};
    const IntList asWidths{4, 3, 3, 2, 4, 3};
    const IntList asNarrow{4, 3, 2, 1, 4, 3};
    const IntList ten{10, 10, 10, 10};
    const QColor none;

    QTest::newRow("Road") << 46 << rgb(255, 100, 100) << rgb(255, 100, 100) << lineWidths << solid
                          << -1 << none << none << IntList{} << IntList{};
    QTest::newRow("Trail") << 58 << rgb(255, 100, 100) << rgb(255, 100, 100) << lineWidths << solid
                           << -1 << none << none << IntList{} << IntList{};
    QTest::newRow("Canal") << 51 << rgb(70, 195, 70) << rgb(70, 195, 70) << lineWidths << solid
                           << -1 << none << none << IntList{} << IntList{};
    QTest::newRow("Rail") << 47 << rgb(80, 80, 80) << rgb(80, 80, 80) << lineWidths << dashed << -1
                          << none << none << IntList{} << IntList{};
    QTest::newRow("Rail_D") << 57 << rgb(80, 80, 80) << rgb(80, 80, 80) << lineWidths << dashed
                            << -1 << none << none << IntList{} << IntList{};
    QTest::newRow("Aerial Cable") << 48 << rgb(80, 80, 80) << rgb(80, 80, 80) << lineWidths
                                  << dashed << -1 << none << none << IntList{} << IntList{};
    QTest::newRow("Highway") << 45 << rgb(255, 100, 100) << rgb(255, 100, 100)
                             << IntList{5, 3, 2, 1, 5, 3} << solid << -1 << none << none
                             << IntList{} << IntList{};
    // Groups that fill areas use the same type id for the pen and for the brush.
    QTest::newRow("City") << 42 << rgb(0, 0, 0) << rgb(0, 0, 0) << IntList{1, 1, 1, 1, 1, 1}
                          << solid << 42 << rgb(255, 250, 100) << rgb(255, 250, 100) << solid
                          << IntList{};
    // Forest has different colours on screen and in print, and different patterns too: 7 is
    // Qt::Dense6Pattern, 6 is Qt::Dense5Pattern.
    QTest::newRow("Forest") << 60 << rgb(0, 170, 127) << rgb(12, 86, 35)
                            << IntList{1, 1, 1, 1, 2, 2} << solid << 60 << rgb(130, 233, 147)
                            << rgb(12, 86, 35) << IntList{7, 7, 7, 7, 6, 6} << IntList{};
    // Pen and brush both turn from near white on the screen to black in print; 11 is
    // Qt::CrossPattern.
    QTest::newRow("Glacier") << 40 << rgb(255, 250, 250) << rgb(0, 0, 0)
                             << IntList{2, 1, 1, 1, 2, 2} << solid << 40 << rgb(255, 250, 250)
                             << rgb(0, 0, 0) << IntList{11, 11, 11, 11, 11, 11} << IntList{};
    QTest::newRow("Pack Ice") << 56 << rgb(127, 212, 255) << rgb(127, 212, 255)
                              << IntList{2, 1, 1, 1, 2, 2} << solid << 56 << rgb(127, 212, 255)
                              << rgb(127, 212, 255) << IntList{11, 11, 11, 11, 11, 11} << IntList{};
    // One settings group serves two ids: 49, the lake, has a brush as well, while 50, the river,
    // has just the pen.
    QTest::newRow("River (lake)") << 49 << rgb(70, 70, 195) << rgb(70, 70, 195) << lineWidths
                                  << solid << 49 << rgb(70, 70, 195) << rgb(70, 70, 195) << solid
                                  << IntList{};
    QTest::newRow("River (river)") << 50 << rgb(70, 70, 195) << rgb(70, 70, 195) << lineWidths
                                   << solid << -1 << none << none << IntList{} << IntList{};
    QTest::newRow("River_T (lake)")
        << 55 << rgb(255, 250, 100) << rgb(255, 250, 100) << IntList{2, 2, 2, 2, 2, 2} << solid
        << 55 << rgb(255, 250, 100) << rgb(255, 250, 100) << solid << IntList{};
    // Split like the other river group, with the brush belonging to id 55 alone.
    QTest::newRow("River_T (river)")
        << 54 << rgb(255, 250, 100) << rgb(255, 250, 100) << IntList{2, 2, 2, 2, 2, 2} << solid
        << -1 << none << none << IntList{} << IntList{};

    // Gathers what airspace rows have in common: one id for pen and brush, and the same colours on
    // the screen and in print. The loop below spreads a row over the ten columns.
    struct AirspaceRow
    {
      const char *name;
      int type;
      QColor pen;
      IntList widths;
      IntList styles;
      QColor brush;
      IntList brushStyles;
      // Stays empty for the two FAI areas, which getAsOpacity() does not know.
      IntList opacities;
    };
    const QColor asBlue = rgb(0, 0, 128);
    const QColor asFill = rgb(138, 169, 235);
    const QColor asLight = rgb(203, 217, 246);
    // Danger and prohibited areas have an id each, 30 and 68, with equal defaults. The FIR row has
    // brush style 0, so its brush keeps a colour but fills nothing.
    const AirspaceRow airspaces[] = {
        {"Airspace-A", 21, asBlue, asWidths, solid, asFill, solid, ten},
        {"Airspace-B", 22, asBlue, asWidths, solid, asFill, solid, ten},
        {"Airspace-C", 23, asBlue, asWidths, solid, asFill, solid, ten},
        {"Airspace-D", 24, asBlue, asWidths, solid, asFill, solid, ten},
        {"Airspace-E-Low", 25, asBlue, asWidths, solid, asLight, solid, ten},
        {"Airspace-E", 26, asBlue, asWidths, solid, asLight, solid, ten},
        {"Airspace-F", 27, asBlue, asWidths, solid, asLight, solid, ten},
        {"Airspace-FIR", 70, rgb(50, 205, 50), asWidths, IntList{3, 3, 3, 3, 3, 3},
         rgb(50, 205, 50), IntList{0, 0, 0, 0, 0, 0}, ten},
        {"Airspace-CTR-C", 28, asBlue, asWidths, IntList{3, 3, 3, 3, 1, 1}, rgb(255, 160, 162),
         solid, ten},
        {"Airspace-CTR-D", 29, asBlue, IntList{3, 2, 1, 1, 4, 3}, dashed, rgb(255, 160, 162), solid,
         IntList{50, 50, 50, 50}},
        {"Airspace-Danger", 30, rgb(255, 0, 0), asNarrow, solid, rgb(255, 51, 51), solid, ten},
        {"Airspace-Danger (prohibited)", 68, rgb(255, 0, 0), asNarrow, solid, rgb(255, 51, 51),
         solid, ten},
        {"Airspace-Low-Flight", 31, rgb(180, 0, 0), asWidths, solid, rgb(180, 0, 0), solid, ten},
        {"Airspace-Restricted", 32, rgb(255, 0, 0), asNarrow, solid, rgb(255, 51, 51), solid, ten},
        {"Airspace-TMZ", 33, asBlue, asWidths, solid, asFill, solid, ten},
        {"Airspace-Glider-Sector", 66, rgb(255, 51, 0), asWidths, solid, rgb(255, 100, 0), solid,
         ten},
        {"Airspace-Wave-Window", 69, rgb(0, 0, 200), asWidths, solid, rgb(0, 0, 200), solid, ten},
        {"Airspace-RMZ", 73, rgb(0, 128, 128), asWidths, dashed, rgb(150, 215, 215), solid, ten},
        {"Airspace-G", 74, rgb(70, 110, 170), asNarrow, IntList(6, int(Qt::DashDotLine)), asLight, solid, ten},
        {"FAIAreaLow500", 64, rgb(255, 0, 0), asWidths, solid, rgb(255, 0, 0), solid, IntList{}},
        {"FAIAreaHigh500", 65, rgb(0, 255, 0), asWidths, solid, rgb(0, 255, 0), solid, IntList{}},
    };
    // The values must be streamed in the order in which the columns were added; pen and brush
    // colour go in twice, for the screen and for print.
    for (const AirspaceRow &r : airspaces)
      QTest::newRow(r.name) << r.type << r.pen << r.pen << r.widths << r.styles << r.type << r.brush
                            << r.brush << r.brushStyles << r.opacities;
  }

  void groupDefaults()
  {
    QFETCH(int, penType);
    QFETCH(QColor, screenPen);
    QFETCH(QColor, printPen);
    QFETCH(IntList, widths);
    QFETCH(IntList, penStyles);
    QFETCH(int, brushType);
    QFETCH(QColor, screenBrush);
    QFETCH(QColor, printBrush);
    QFETCH(IntList, brushStyles);
    QFETCH(IntList, opacities);

    // One configuration answers for all six entries, so moving from entry to entry must not depend
    // on a new read.
    MapConfig &mc = readConfig();
    for (int entry = 0; entry < 6; ++entry) {
      const QPen &pen = penAt(mc, penType, entry);
      QCOMPARE(pen.color(), entry < 4 ? screenPen : printPen);
      QCOMPARE(pen.width(), widths[entry]);
      QCOMPARE(int(pen.style()), penStyles[entry]);
      QCOMPARE(pen.capStyle(), Qt::SquareCap);
      QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
      // Asking for a brush where the group has none would give the warning and the empty fallback
      // instead of a default.
      if (brushType >= 0) {
        const QBrush &brush = brushAt(mc, brushType, entry);
        QCOMPARE(brush.color(), entry < 4 ? screenBrush : printBrush);
        QCOMPARE(int(brush.style()), brushStyles[entry]);
      }
      // Airspaces have no print border: that look-up warns (tested apart).
      if (entry < 4 || opacities.isEmpty())
        QVERIFY(borderAt(mc, penType, entry));
    }
    // Opacity has no print entries, so the index is set directly and runs over the four screen
    // scales.
    for (int index = 0; index < opacities.size(); ++index) {
      mc.slotSetMatrixValues(index, false);
      QCOMPARE(mc.getAsOpacity(penType), opacities[index]);
    }
  }

  void elevationColorDefaults()
  {
    // Level 0 is the colour below sea level, level 1 that of 0 m; the last one, 50, belongs to
    // 8750 m.
    const int expected[51][3] = {
        {230, 255, 255}, {165, 214, 126}, {185, 220, 131}, {193, 225, 138}, {208, 234, 151},
        {222, 243, 164}, {237, 252, 178}, {237, 248, 175}, {236, 241, 169}, {236, 235, 165},
        {236, 230, 160}, {236, 225, 156}, {236, 219, 151}, {236, 214, 147}, {236, 208, 142},
        {235, 198, 133}, {235, 187, 124}, {235, 176, 115}, {235, 165, 106}, {235, 155, 98},
        {226, 155, 91},  {217, 155, 98},  {207, 149, 112}, {202, 143, 113}, {211, 167, 150},
        {221, 198, 187}, {228, 220, 217}, {228, 228, 234}, {221, 221, 237}, {217, 217, 239},
        {211, 211, 242}, {206, 206, 245}, {199, 199, 248}, {192, 194, 250}, {184, 184, 255},
        {187, 187, 255}, {185, 185, 255}, {182, 182, 255}, {179, 179, 255}, {175, 175, 255},
        {172, 172, 255}, {169, 169, 255}, {166, 166, 255}, {163, 163, 255}, {160, 160, 255},
        {157, 157, 255}, {154, 154, 255}, {151, 151, 255}, {148, 148, 255}, {145, 145, 255},
        {142, 142, 255},
    };
    MapConfig &mc = readConfig();
    // There are 51 levels, 0 to 50. uncheckedIndexes() covers the first level past the end.
    for (int level = 0; level < 51; ++level)
      QCOMPARE(mc.getIsoColor(level),
               rgb(expected[level][0], expected[level][1], expected[level][2]));
  }

  void elevationColorKeys_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("level");
    // The level is the position in the colour list, not a fixed multiple of the height, so rows
    // sit where the spacing changes.
    QTest::newRow("below sea level") << "SubTerrain" << 0;
    QTest::newRow("0 m") << "0M" << 1;
    QTest::newRow("500 m") << "500M" << 14;
    QTest::newRow("600 m") << "600M" << 15;
    // Between 500 m and 1000 m lie five steps of 100 m, levels 14 to 19. From there each step is
    // 250 m: (8750 - 1000) / 250 = 31, and 19 + 31 = 50.
    QTest::newRow("1000 m") << "1000M" << 19;
    QTest::newRow("1250 m") << "1250M" << 20;
    QTest::newRow("8750 m") << "8750M" << 50;
  }

  void elevationColorKeys()
  {
    QFETCH(QString, key);
    QFETCH(int, level);
    globalSettings->setValue("/ElevationColors/" + key, "#010203");
    MapConfig &mc = readConfig();
    QCOMPARE(mc.getIsoColor(level), rgb(1, 2, 3));
    // The neighbour must keep its own colour, which shows a key that lands one level off or in
    // several levels. Level 0 has nothing below it, so level 1 is compared there.
    QVERIFY(mc.getIsoColor(level == 0 ? 1 : level - 1) != rgb(1, 2, 3));
  }

  // Distinct stored widths show which entry each look-up takes.
  void entrySelection()
  {
    // Listed in entry order, so the loop gives entry i the width 11 + i, from 11 on index 0 to 16
    // for the second print scale.
    const char *items[] = {"PenSize1", "PenSize2",      "PenSize3",
                           "PenSize4", "PrintPenSize1", "PrintPenSize2"};
    for (int i = 0; i < 6; ++i)
      globalSettings->setValue(QStringLiteral("/Map/Road/") + items[i], 11 + i);
    MapConfig &mc = readConfig();

    // The print look-up answers entry 0 until the first print matrix is built.
    QCOMPARE(mc.getPrintPen(46).width(), 11);
    for (int index = 0; index < 4; ++index) {
      mc.slotSetMatrixValues(index, false);
      QCOMPARE(mc.getDrawPen(46).width(), 11 + index);
    }
    // Print index 0 is entry 4 of the list, hence 11 + 4 = 15.
    mc.slotSetPrintMatrixValues(0);
    QCOMPARE(mc.getPrintPen(46).width(), 15);
    mc.slotSetPrintMatrixValues(1);
    QCOMPARE(mc.getPrintPen(46).width(), 16);
    // Screen and print indexes are independent.
    mc.slotSetMatrixValues(2, true);
    // Screen index 2 is entry 2, width 13. The print pen still answers entry 5, the selection made
    // before.
    QCOMPARE(mc.getDrawPen(46).width(), 13);
    QCOMPARE(mc.getPrintPen(46).width(), 16);
  }

  void storedValues_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("entry");
    // Names the property that storedValues() compares: width, color, style, brushColor,
    // brushStyle, border or opacity. Another word makes the test fail.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("third pen size")
        << "/Map/Road/PenSize3" << QVariant(4) << 46 << 2 << "width" << QVariant(4);
    // The key of the third scale must leave the fourth at its default of 1.
    QTest::newRow("fourth pen size kept")
        << "/Map/Road/PenSize3" << QVariant(4) << 46 << 3 << "width" << QVariant(1);
    QTest::newRow("zero width") << "/Map/Road/PenSize1" << QVariant(0) << 46 << 0 << "width"
                                << QVariant(0);
    // A text that is no number converts to 0, and 0 is a width in range. The result is therefore 0
    // and not the default of 2.
    QTest::newRow("width no number")
        << "/Map/Road/PenSize1" << QVariant("wide") << 46 << 0 << "width" << QVariant(0);
    // Group names may contain a blank, which is part of the key.
    QTest::newRow("aerial cable colour text") << "/Map/Aerial Cable/Color1" << QVariant("#ff0000")
                                              << 48 << 0 << "color" << QVariant(rgb(255, 0, 0));
    QTest::newRow("colour value") << "/Map/Canal/PrintColor2" << QVariant(rgb(1, 2, 3)) << 51 << 5
                                  << "color" << QVariant(rgb(1, 2, 3));
    QTest::newRow("named colour") << "/Map/Highway/Color4" << QVariant("blue") << 45 << 3 << "color"
                                  << QVariant(rgb(0, 0, 255));
    // An unknown colour name gives an invalid colour; unlike a number out of range, it does not
    // bring back the default.
    QTest::newRow("colour no name") << "/Map/Highway/Color4" << QVariant("nonsense") << 45 << 3
                                    << "color" << QVariant(QColor());
    // There are just two print entries, so a third print colour changes nothing and the default
    // stays.
    QTest::newRow("third print colour unused")
        << "/Map/Airspace-A/PrintColor3" << QVariant("#ff0000") << 21 << 5 << "color"
        << QVariant(rgb(0, 0, 128));
    QTest::newRow("pen style") << "/Map/Rail/PrintPenStyle1" << QVariant(4) << 47 << 4 << "style"
                               << QVariant(4);
    // Style 0 is Qt::NoPen, a valid choice that hides the line.
    QTest::newRow("no pen") << "/Map/Rail/PenStyle2" << QVariant(0) << 47 << 1 << "style"
                            << QVariant(0);
    QTest::newRow("brush colour") << "/Map/City/BrushColor2" << QVariant("#102030") << 42 << 1
                                  << "brushColor" << QVariant(rgb(16, 32, 48));
    QTest::newRow("print brush style")
        << "/Map/City/PrintBrushStyle2" << QVariant(0) << 42 << 5 << "brushStyle" << QVariant(0);
    // 14 is Qt::DiagCrossPattern, the last plain pattern. The gradients start at 15, which
    // outOfRange() expects to be refused.
    QTest::newRow("brush style 14")
        << "/Map/Forest/BrushStyle1" << QVariant(14) << 60 << 0 << "brushStyle" << QVariant(14);
    QTest::newRow("forest border 2")
        << "/Map/Forest/Border2" << QVariant(false) << 60 << 1 << "border" << QVariant(false);
    // The counterpart of the row above: the border of the third scale stays on when the second is
    // switched off.
    QTest::newRow("forest border 2, others")
        << "/Map/Forest/Border2" << QVariant(false) << 60 << 2 << "border" << QVariant(true);
    QTest::newRow("print border") << "/Map/Glacier/PrintBorder2" << QVariant(false) << 40 << 5
                                  << "border" << QVariant(false);
    QTest::newRow("opacity") << "/Map/Airspace-CTR-D/Opacity3" << QVariant(70) << 29 << 2
                             << "opacity" << QVariant(70);
    // 100 here and 0 in the next row are the ends of the accepted range and must be kept as they
    // are.
    QTest::newRow("opacity bounds")
        << "/Map/Airspace-FIR/Opacity1" << QVariant(100) << 70 << 0 << "opacity" << QVariant(100);
    // Id 68 has no group of its own and reads the keys of the danger areas.
    QTest::newRow("opacity of prohibited")
        << "/Map/Airspace-Danger/Opacity4" << QVariant(0) << 68 << 3 << "opacity" << QVariant(0);
  }

  void storedValues()
  {
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(int, typeId);
    QFETCH(int, entry);
    QFETCH(QString, what);
    QFETCH(QVariant, expected);

    // The value has to be stored before the reset and the configuration made after it, or the test
    // would not show what comes back from the file.
    globalSettings->setValue(key, value);
    // Through the settings file, as after a restart.
    GlobalSettings::reset();
    // Values read back from a file may have become text, so the configuration must convert them to
    // numbers, booleans and colours.
    MapConfig &mc = readConfig();

    if (what == "width")
      QCOMPARE(penAt(mc, typeId, entry).width(), expected.toInt());
    else if (what == "color")
      QCOMPARE(penAt(mc, typeId, entry).color(), expected.value<QColor>());
    else if (what == "style")
      QCOMPARE(int(penAt(mc, typeId, entry).style()), expected.toInt());
    else if (what == "brushColor")
      QCOMPARE(brushAt(mc, typeId, entry).color(), expected.value<QColor>());
    else if (what == "brushStyle")
      QCOMPARE(int(brushAt(mc, typeId, entry).style()), expected.toInt());
    else if (what == "border")
      QCOMPARE(borderAt(mc, typeId, entry), expected.toBool());
    else if (what == "opacity") {
      // There is no helper for the opacity, as it exists for the screen entries alone; the index
      // is set here before the look-up.
      mc.slotSetMatrixValues(entry, false);
      QCOMPARE(mc.getAsOpacity(typeId), expected.toInt());
    } else
      QFAIL("unknown check");
  }

  void waypointLabelScale_data()
  {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("labels");
    // Labels show up to and including the limit, which is 400 without a stored key. An invalid
    // QVariant in the first column means that no key is stored.
    QTest::newRow("default, at 400") << QVariant() << 400.0 << true;
    QTest::newRow("default, above 400") << QVariant() << 400.5 << false;
    QTest::newRow("stored 1000, at 1000") << QVariant(1000) << 1000.0 << true;
    QTest::newRow("stored 1000, above") << QVariant(1000) << 1001.0 << false;
    // A scale of 200 lies below the default of 400 but above the stored 100, so labels would
    // appear if the key were ignored.
    QTest::newRow("stored 100, at 200") << QVariant(100) << 200.0 << false;
  }

  void waypointLabelScale()
  {
    QFETCH(QVariant, stored);
    QFETCH(double, scale);
    QFETCH(bool, labels);
    if (stored.isValid())
      globalSettings->setValue("/Scale/WaypointLabel", stored);
    MapMatrix matrix;
    // The answer depends on the scale of the global matrix, so it has to point to one with the
    // scale set before drawWpLabels() is called.
    globalMapMatrix = &matrix;
    matrix.slotSetScale(scale);
    QCOMPARE(readConfig().drawWpLabels(), labels);
    globalMapMatrix = nullptr;
  }

  void outOfRange_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("what");
    // What a refused value gives way to: the default of the very entry, as in
    // groupDefaults_data(), for example 5 for the first highway width and 3 for the second print
    // width.
    QTest::addColumn<int>("expected");

    QTest::newRow("negative width")
        << "/Map/Highway/PenSize1" << QVariant(-3) << 45 << 0 << "width" << 5;
    QTest::newRow("negative print width")
        << "/Map/Highway/PrintPenSize2" << QVariant(-1) << 45 << 5 << "width" << 3;
    // 6 is Qt::CustomDashLine, which needs a dash pattern that the settings do not carry. The
    // default of the rail group, 2, is used instead.
    QTest::newRow("custom dash style")
        << "/Map/Rail/PenStyle1" << QVariant(6) << 47 << 0 << "style" << 2;
    QTest::newRow("unknown pen style")
        << "/Map/Road/PrintPenStyle1" << QVariant(99) << 46 << 4 << "style" << 1;
    QTest::newRow("negative pen style")
        << "/Map/Road/PenStyle3" << QVariant(-1) << 46 << 2 << "style" << 1;
    // 15 is Qt::LinearGradientPattern and 24, in the next row, is Qt::TexturePattern. Such brushes
    // need a gradient or a picture and can't be made from a colour and a style number.
    QTest::newRow("gradient brush style")
        << "/Map/Forest/BrushStyle2" << QVariant(15) << 60 << 1 << "brushStyle" << 7;
    QTest::newRow("texture brush style")
        << "/Map/Forest/PrintBrushStyle1" << QVariant(24) << 60 << 4 << "brushStyle" << 6;
    // One above the upper end of the range; the default of this group is 50, so the usual 10 would
    // be wrong.
    QTest::newRow("opacity above 100")
        << "/Map/Airspace-CTR-D/Opacity1" << QVariant(101) << 29 << 0 << "opacity" << 50;
    QTest::newRow("negative opacity")
        << "/Map/Airspace-A/Opacity4" << QVariant(-5) << 21 << 3 << "opacity" << 10;
  }

  void outOfRange()
  {
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(int, typeId);
    QFETCH(int, entry);
    QFETCH(QString, what);
    QFETCH(int, expected);

    globalSettings->setValue(key, value);
    // The warning must name the refused value, the full key and the value used instead. The key is
    // escaped because characters in it could have a meaning in a regular expression, and the end
    // is anchored so that 5 does not match 50.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MapConfig::slotReadConfig\\(\\): .* " +
                                                          QString::number(value.toInt()) + " in " +
                                                          QRegularExpression::escape(key) +
                                                          " out of range, using " +
                                                          QString::number(expected) + "$"));
    MapConfig &mc = readConfig();

    if (what == "width")
      QCOMPARE(penAt(mc, typeId, entry).width(), expected);
    else if (what == "style")
      QCOMPARE(int(penAt(mc, typeId, entry).style()), expected);
    else if (what == "brushStyle")
      QCOMPARE(int(brushAt(mc, typeId, entry).style()), expected);
    else {
      // What is left after width and the two styles is the opacity, which goes by the screen index
      // alone.
      mc.slotSetMatrixValues(entry, false);
      QCOMPARE(mc.getAsOpacity(typeId), expected);
    }
  }

  // Type ids outside a look-up's table warn and answer the fixed fallback.
  void unknownTypes_data()
  {
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<int>("typeId");
    // Compared as the whole text, so these strings must match the logged message to the letter,
    // including blanks and brackets.
    QTest::addColumn<QString>("warning");

    QTest::newRow("pen of spot height")
        << "pen" << 38 << "MapConfig::__getPen(): Cannot handle type identifier 38";
    QTest::newRow("pen of negative id")
        << "pen" << -1 << "MapConfig::__getPen(): Cannot handle type identifier -1";
    QTest::newRow("print pen of flight")
        << "printPen" << 52 << "MapConfig::__getPen(): Cannot handle type identifier 52";
    QTest::newRow("brush of highway")
        << "brush" << 45 << "MapConfig::__getBrush: Cannot handle type identifier 45";
    // The id has a pen but no brush, as a river is a line; the lake id 49 of the same group does
    // have one. Ids 54 and 55 are split in the same way.
    QTest::newRow("brush of river")
        << "brush" << 50 << "MapConfig::__getBrush: Cannot handle type identifier 50";
    QTest::newRow("brush of temporary river")
        << "brush" << 54 << "MapConfig::__getBrush: Cannot handle type identifier 54";
    QTest::newRow("print brush of airport")
        << "printBrush" << 1 << "MapConfig::__getBrush: Cannot handle type identifier 1";
    QTest::newRow("border of airport")
        << "border" << 1 << "MapConfig::isBorder(): Cannot handle type identifier 1";
    QTest::newRow("border of 999")
        << "border" << 999 << "MapConfig::isBorder(): Cannot handle type identifier 999";
    // Airspaces have a border on the screen and none in print, so the same id is known to one
    // look-up and unknown to the other.
    QTest::newRow("print border of airspace A")
        << "printBorder" << 21 << "MapConfig::isPrintBorder(): Cannot handle type identifier 21";
    QTest::newRow("print border of FIR")
        << "printBorder" << 70 << "MapConfig::isPrintBorder(): Cannot handle type identifier 70";
    // An FAI area has pen, brush and borders like an airspace, but no opacity.
    QTest::newRow("opacity of FAI area")
        << "opacity" << 64 << "MapConfig::getAsOpacity(): unknow  Airspace Type 64";
    QTest::newRow("opacity of road")
        << "opacity" << 46 << "MapConfig::getAsOpacity(): unknow  Airspace Type 46";
  }

  void unknownTypes()
  {
    QFETCH(QString, lookup);
    QFETCH(int, typeId);
    QFETCH(QString, warning);

    // Distinct road widths show that the pen fallback follows the index.
    globalSettings->setValue("/Map/Road/PenSize3", 7);
    globalSettings->setValue("/Map/Road/PrintPenSize2", 9);
    MapConfig &mc = readConfig();
    // Screen index 2 and print index 1 lead to PenSize3 and PrintPenSize2, the two widths stored
    // above. With index 0 a fallback stuck to the first entry would go unnoticed.
    mc.slotSetMatrixValues(2, false);
    mc.slotSetPrintMatrixValues(1);

    // Must stand before the look-up, which logs the warning.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    if (lookup == "pen") {
      const QPen &pen = mc.getDrawPen(typeId);
      // The fallback for an unknown pen is the road pen at the current index: width 7 from
      // PenSize3, in the default road colour.
      QCOMPARE(pen.width(), 7);
      QCOMPARE(pen.color(), rgb(255, 100, 100));
    } else if (lookup == "printPen") {
      QCOMPARE(mc.getPrintPen(typeId).width(), 9);
    } else if (lookup == "brush") {
      // An unknown brush fills nothing, so a wrong id can't cover the map.
      QCOMPARE(mc.getDrawBrush(typeId).style(), Qt::NoBrush);
    } else if (lookup == "printBrush") {
      QCOMPARE(mc.getPrintBrush(typeId).style(), Qt::NoBrush);
    } else if (lookup == "border") {
      // Unknown types count as having a border, in print as well.
      QVERIFY(mc.isBorder(typeId));
    } else if (lookup == "printBorder") {
      QVERIFY(mc.isPrintBorder(typeId));
    } else {
      // 10 is also the default of most airspace groups.
      QCOMPARE(mc.getAsOpacity(typeId), 10);
    }
  }

  void knownTypesDoNotWarn()
  {
    MapConfig &mc = readConfig();
    // From here to the end of the function a warning of whatever text fails the test. It is set
    // after the read, so it guards just the look-ups.
    QTest::failOnWarning(QRegularExpression(".*"));
    QCOMPARE(mc.getDrawBrush(49).color(), rgb(70, 70, 195));
    QCOMPARE(mc.getAsOpacity(29), 50);
    QVERIFY(mc.isBorder(21));
    // 64 is one of the two FAI areas, which do have a print border, unlike the airspaces.
    QVERIFY(mc.isPrintBorder(64));
    QCOMPARE(mc.getPrintPen(68).color(), rgb(255, 0, 0));
  }

  // Look-ups before the first read, and indexes beyond a list, answer neutral
  // values instead of reading past the end.
  void uncheckedIndexes()
  {
    // Made without readConfig(), so its lists are still empty and even index 0 has nothing to
    // answer.
    MapConfig mc;
    QTest::ignoreMessage(QtWarningMsg, "MapConfig::__getPen(): no pen 0 for type identifier 46");
    QCOMPARE(mc.getDrawPen(46).style(), Qt::NoPen);
    QTest::ignoreMessage(QtWarningMsg, "MapConfig::__getBrush: no brush 0 for type identifier 42");
    QCOMPARE(mc.getDrawBrush(42).style(), Qt::NoBrush);
    QTest::ignoreMessage(QtWarningMsg,
                         "MapConfig::getAsOpacity(): no opacity 0 for type identifier 21");
    QCOMPARE(mc.getAsOpacity(21), 10);
    QTest::ignoreMessage(QtWarningMsg, "MapConfig::getIsoColor(): no colour for level 0");
    QCOMPARE(mc.getIsoColor(0).alpha(), 0);

    mc.slotReadConfig();
    QTest::ignoreMessage(QtWarningMsg, "MapConfig::getIsoColor(): no colour for level 51");
    QColor &beyond = mc.getIsoColor(51);
    QCOMPARE(beyond.alpha(), 0);
    beyond = Qt::red; // a caller changing the answer does not change the next one
    QTest::ignoreMessage(QtWarningMsg, "MapConfig::getIsoColor(): no colour for level -1");
    QCOMPARE(mc.getIsoColor(-1).alpha(), 0);

    QTest::ignoreMessage(QtWarningMsg,
                         "MapConfig::slotSetMatrixValues(): scale index 7 out of range");
    // An index too large is brought down to the last entry, 3, after the warning.
    mc.slotSetMatrixValues(7, true);
    QCOMPARE(mc.getDrawPen(45).width(), 1); // highway at index 3
    QTest::ignoreMessage(QtWarningMsg,
                         "MapConfig::slotSetMatrixValues(): scale index -2 out of range");
    // A negative index is raised to 0, where the highway has width 5.
    mc.slotSetMatrixValues(-2, true);
    QCOMPARE(mc.getDrawPen(45).width(), 5);
    QTest::ignoreMessage(QtWarningMsg,
                         "MapConfig::slotSetPrintMatrixValues(): print scale 3 out of range");
    // Print indexes are 0 and 1, so 3 becomes 1 and the answer is entry 5 with width 3.
    mc.slotSetPrintMatrixValues(3);
    QCOMPARE(mc.getPrintPen(45).width(), 3);
  }

  void rereading()
  {
    MapConfig &mc = readConfig();
    // Created after the first read, so the counts below start from 0. The signal comes at each
    // read, also when nothing has changed.
    QSignalSpy changed(&mc, &MapConfig::configChanged);
    globalSettings->setValue("/Map/Road/Color1", "#123456");
    mc.slotReadConfig();
    QCOMPARE(changed.count(), 1);
    mc.slotReadConfig();
    QCOMPARE(changed.count(), 2);

    // Lists are replaced, not appended to.
    QVERIFY(mc.getIsoColor(50).isValid());
    // If a read added its 51 colours to the old ones, level 51 would now exist and the announced
    // warning would not come.
    QTest::ignoreMessage(QtWarningMsg, "MapConfig::getIsoColor(): no colour for level 51");
    mc.getIsoColor(51);
    mc.slotSetMatrixValues(0, false);
    QCOMPARE(mc.getDrawPen(46).color(), rgb(0x12, 0x34, 0x56));
    mc.slotSetPrintMatrixValues(1);
    // Color1 is the key of the first screen entry alone, so the print pen keeps the default.
    QCOMPARE(mc.getPrintPen(46).color(), rgb(255, 100, 100));

    // A removed key gives the default again at the next read.
    globalSettings->remove("/Map/Road/Color1");
    mc.slotReadConfig();
    QCOMPARE(mc.getDrawPen(46).color(), rgb(255, 100, 100));
  }

  void configChangedAfterLists()
  {
    globalSettings->setValue("/Map/Airspace-E/Opacity2", 33);
    MapConfig mc;
    // Chosen before the read and kept through it: index 1 goes with Opacity2.
    mc.slotSetMatrixValues(1, false);
    // Stays -1 if the signal is not sent, which the comparison with 33 would show.
    int seen = -1;
    // The function runs inside the emit, as both objects live in one thread, and so sees the lists
    // as they are at that moment. 33 proves that they were filled before the signal; receivers may
    // look up values at once.
    connect(&mc, &MapConfig::configChanged, this, [&] { seen = mc.getAsOpacity(26); });
    mc.slotReadConfig();
    QCOMPARE(seen, 33);
  }

  void pixmapNames_data()
  {
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("hasWinch");
    QTest::addColumn<bool>("rotatable");
    QTest::addColumn<QString>("name");

    // Names that need neither the winch nor the strip flag. Several ids share a picture, for
    // example 1 and 2, or 18 and 72.
    const struct
    {
      int type;
      const char *base;
    } plain[] = {{1, "airport"},
                 {2, "airport"},
                 {3, "milairport"},
                 {4, "civmilair"},
                 {6, "closed"},
                 {7, "civheliport"},
                 {8, "milheliport"},
                 {9, "ambheliport"},
                 {11, "ul"},
                 {12, "paraglider"},
                 {13, "jump"},
                 {14, "balloon"},
                 {15, "outlanding"},
                 {16, "vor"},
                 {17, "vordme"},
                 {18, "vortac"},
                 {72, "vortac"},
                 {19, "ndb"},
                 {20, "compoint"},
                 {34, "obstacle"},
                 {35, "obst_light"},
                 {36, "obst_group"},
                 {37, "obst_group_light"},
                 {42, "waypoint"},
                 {48, "waypoint"},
                 {61, "waypoint"},
                 {43, "village"},
                 {44, "landmark"},
                 {47, "railway"},
                 {62, "thermal"},
                 {67, "empty"}};
    // The row name joins id and picture, which keeps rows apart where ids share a picture.
    for (const auto &p : plain)
      QTest::newRow(qPrintable(QString("%1 %2").arg(p.type).arg(p.base)))
          << p.type << false << false << QString(p.base) + ".xpm";

    // The winch changes the name for gliding sites alone; the rows for 5 and 1 below set the flag
    // and still get their usual picture.
    QTest::newRow("glider with winch") << 10 << true << false << "glider_winch.xpm";
    QTest::newRow("glider") << 10 << false << false << "glider.xpm";
    // A strip holds 18 pictures side by side, hence the -18 in its name; it is a png where the
    // single icon is an xpm.
    QTest::newRow("glider strip") << 10 << false << true << "glider-18.png";
    QTest::newRow("glider winch strip") << 10 << true << true << "glider_winch-18.png";
    QTest::newRow("airfield strip") << 5 << false << true << "airfield-18.png";
    QTest::newRow("airfield") << 5 << false << false << "airfield_c.xpm";
    QTest::newRow("airfield with winch") << 5 << true << false << "airfield_c.xpm";
    QTest::newRow("airport strip") << 1 << true << true << "airport-18.png";
    QTest::newRow("civmil strip") << 4 << false << true << "civmilair-18.png";
  }

  void pixmapNames()
  {
    QFETCH(int, typeId);
    QFETCH(bool, hasWinch);
    QFETCH(bool, rotatable);
    QFETCH(QString, name);
    // Each id in the table has a mapping, so the warning for unknown ids must not appear.
    QTest::failOnWarning(QRegularExpression(".*"));
    QCOMPARE(MapConfig::getPixmapName(typeId, hasWinch, rotatable), name);
  }

  void pixmapNamesUnknown_data()
  {
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("rotatable");
    QTest::addColumn<QString>("name");
    QTest::newRow("99") << 99 << false << "empty.xpm";
    QTest::newRow("0") << 0 << false << "empty.xpm";
    QTest::newRow("negative") << -4 << false << "empty.xpm";
    QTest::newRow("airspace") << 21 << false << "empty.xpm";
    // The fallback name goes through the same ending as the others, so a strip is asked for as
    // empty-18.png.
    QTest::newRow("road, strip") << 46 << true << "empty-18.png";
  }

  void pixmapNamesUnknown()
  {
    QFETCH(int, typeId);
    QFETCH(bool, rotatable);
    QFETCH(QString, name);
    // The name alone does not tell a missing mapping from id 67, which is mapped to the empty
    // picture; the warning does.
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QString("MapConfig::getPixmapName: No pixmap mapping found for typeId %1")
                       .arg(typeId)));
    QCOMPARE(MapConfig::getPixmapName(typeId, false, rotatable), name);
  }

  void rotatable()
  {
    // Starts below 0 to show that ids outside the table answer false. The five rotatable ids are
    // those whose strips installedIcons() loads.
    for (int typeId = -2; typeId <= 73; ++typeId) {
      const bool expected =
          typeId == 1 || typeId == 2 || typeId == 4 || typeId == 5 || typeId == 10;
      QVERIFY2(MapConfig::isRotatable(typeId) == expected, qPrintable(QString::number(typeId)));
    }
  }

  // The leading colon makes it a path into the Qt resources compiled into the program, not a
  // directory on disk.
  void iconPath() { QCOMPARE(MapConfig::getIconPath(), QString(":/mapicons")); }

  // A missing icon gives a transparent stand-in of the asked size, and is
  // tried again next time.
  void missingIcon_data()
  {
    QTest::addColumn<bool>("small");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("small") << true << ":/mapicons/small/no-such-icon.xpm" << 16;
    QTest::newRow("normal") << false << ":/mapicons/no-such-icon.xpm" << 32;
  }

  void missingIcon()
  {
    QFETCH(bool, small);
    QFETCH(QString, path);
    QFETCH(int, size);
    const QString warning =
        QString("Could not load Pixmap file '%1'. Maybe it was not installed?").arg(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
      QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
      const QPixmap pm = MapConfig::loadPixmap("no-such-icon.xpm", small);
      QCOMPARE(pm.size(), QSize(size, size));
      // The pixel in the middle stands for the whole picture; alpha 0 lets the map show through.
      QCOMPARE(pm.toImage().pixelColor(size / 2, size / 2).alpha(), 0);
    }
    QPixmap cached;
    QVERIFY(!QPixmapCache::find(path, &cached));
  }

  // The icon look-ups pick the path from the type, the winch flag and the icon
  // size; pictures placed in the cache under those paths show which one.
  void iconPaths()
  {
    // The squares get sizes that no real icon has, so the width alone tells which path was used.
    const auto marker = [](int size) {
      QPixmap pm(size, size);
      pm.fill(Qt::red);
      return pm;
    };
    // The key in the cache is the full resource path, and a look-up that finds it there does not
    // load the real icon.
    QPixmapCache::insert(":/mapicons/small/glider_winch.xpm", marker(3));
    QPixmapCache::insert(":/mapicons/glider_winch.xpm", marker(5));
    QPixmapCache::insert(":/mapicons/small/glider-18.png", marker(7));
    QPixmapCache::insert(":/mapicons/glider-18.png", marker(9));
    QPixmapCache::insert(":/mapicons/small/glider.xpm", marker(11));

    MapConfig &mc = readConfig();
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(mc.useSmallIcons()); // zoomed out until told otherwise
    QCOMPARE(mc.getPixmap(10, true).width(), 3);
    // The strip look-up has no size argument and follows the configuration, so it gives 7 here and
    // 9 once zoomed in.
    QCOMPARE(mc.getPixmapRotatable(10, false).width(), 7);
    // The index stays at 0; just the flag changes, and with it the icon size.
    mc.slotSetMatrixValues(0, true);
    QVERIFY(!mc.useSmallIcons());
    QCOMPARE(mc.getPixmap(10, true).width(), 5);
    QCOMPARE(mc.getPixmapRotatable(10, false).width(), 9);
    // The static form takes the size from its last argument, so the small picture is found even
    // though the configuration is set to normal icons.
    QCOMPARE(MapConfig::getPixmap(10, false, true).width(), 11);
    mc.slotSetMatrixValues(0, false);
    QVERIFY(mc.useSmallIcons());
    QCOMPARE(mc.getPixmap(10, true).width(), 3);
    // Takes the red squares out of the cache, where later look-ups under these paths would find
    // them.
    QPixmapCache::clear();
  }

  // The compiled-in icons carry the names the look-ups ask for ("railway"
  // has no picture of its own, the lighted obstacles may lack a small one).
  void installedIcons()
  {
    // Starts from an empty cache, so that a hit further down can only come from a load in this
    // test.
    QPixmapCache::clear();
    QTest::failOnWarning(QRegularExpression(".*"));
    const int mapped[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                          17, 18, 19, 20, 34, 35, 36, 37, 42, 43, 44, 48, 61, 62, 67, 72};
    for (const int typeId : mapped) {
      for (const bool small : {true, false}) {
        if (small && (typeId == 35 || typeId == 37))
          continue;
        const int size = small ? 16 : 32;
        // For types other than 10 both rounds ask for the same picture; for 10 they cover glider
        // and glider_winch.
        for (const bool winch : {false, true}) {
          const QPixmap icon = MapConfig::getPixmap(typeId, winch, small);
          QVERIFY2(icon.size() == QSize(size, size), qPrintable(QString::number(typeId)));
          QPixmap cached;
          QVERIFY2(QPixmapCache::find(MapConfig::getIconPath() + (small ? "/small/" : "/") +
                                          MapConfig::getPixmapName(typeId, winch, false),
                                      &cached),
                   qPrintable(QString::number(typeId)));
        }
      }
    }
    MapConfig &mc = readConfig();
    for (const int typeId : {1, 2, 4, 5, 10}) {
      for (const bool zoomedIn : {false, true}) {
        mc.slotSetMatrixValues(0, zoomedIn);
        // A small strip measures 18 * 16 = 288 by 16 pixels, a normal one 18 * 32 = 576 by 32.
        const int size = zoomedIn ? 32 : 16;
        for (const bool winch : {false, true})
          QCOMPARE(mc.getPixmapRotatable(typeId, winch).size(), QSize(18 * size, size));
      }
    }
  }

  void isoLabelLevel_data()
  {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<int>("level");
    // The rounder the height, the lower the level. The rows fit steps of 1000, 500, 250, 100 and
    // 50 m, the coarsest one that divides the height giving 1 to 5: 1500 is no multiple of 1000
    // but one of 500, so 2. A height that fits none, like 75, gives 0.
    QTest::newRow("1000") << 50.0 << 2000 << 1;
    QTest::newRow("1500") << 50.0 << 1500 << 2;
    QTest::newRow("750") << 50.0 << 750 << 3;
    QTest::newRow("300") << 50.0 << 300 << 4;
    QTest::newRow("150") << 50.0 << 150 << 5;
    QTest::newRow("75") << 50.0 << 75 << 0;
    // Labels need a scale below 100; at 100 and above even 1000 m gives level 0.
    QTest::newRow("just below 100") << 99.9 << 1000 << 1;
    QTest::newRow("at 100") << 100.0 << 1000 << 0;
    QTest::newRow("above 100") << 400.0 << 500 << 0;
  }

  void isoLabelLevel()
  {
    QFETCH(double, scale);
    QFETCH(int, elevation);
    QFETCH(int, level);
    MapMatrix matrix;
    // The level depends on the scale of the global matrix, so this one is put in place and given
    // its scale before the look-up.
    globalMapMatrix = &matrix;
    matrix.slotSetScale(scale);
    QCOMPARE(readConfig().getIsoLabelLevel(elevation), level);
    globalMapMatrix = nullptr;
  }
};

TEVRA_TEST_MAIN(TestMapConfig)
#include "tst_mapconfig.moc"
