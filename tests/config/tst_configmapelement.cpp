/*
 * Follows a map element's look from the settings through the editor and its widgets back to the
 * settings, and from there into MapConfig. slotSelectElement() takes the widget values into the
 * look of the element being left before it shows the new one, so tests select again or call
 * slotOk() before they read an edit from look(). Each test starts with cleared settings and a new
 * scripted interaction, whose queued colours stand in for the colour chooser. Rows and arrays
 * count from 0, the levels in the keys from 1.
 */
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "config/configmapelement.h"
#include "lookeditorprobe.h"
#include "looks/mapconfig.h"
#include "looks/mapelementdefaults.h"
#include "testenv.h"

#include <QtTest>

namespace {

using Defaults = MapElementDefaults;

// Print settings share the element's group and differ by a prefix on the item: level 2 of Color is
// /Map/Road/Color2 for the screen and /Map/Road/PrintColor2 for paper.
QString mapKey(const Defaults::Element &element, bool draw, const QString &item, int level)
{
  return QStringLiteral("/Map/") + element.key + (draw ? "/" : "/Print") + item + QString::number(level);
}

// Every item of every level of an element stored with a value unlike its
// default: a look that Defaults must replace field by field.
void storeOddLook(const Defaults::Element &element, bool draw)
{
  for (int level = 1; level <= 4; ++level) {
    globalSettings->setValue(mapKey(element, draw, "Color", level), "#123456");
    globalSettings->setValue(mapKey(element, draw, "PenSize", level), 8);
    globalSettings->setValue(mapKey(element, draw, "PenStyle", level), int(Qt::DashDotDotLine));
    globalSettings->setValue(mapKey(element, draw, "Border", level), false);
    globalSettings->setValue(mapKey(element, draw, "BrushColor", level), "#654321");
    globalSettings->setValue(mapKey(element, draw, "BrushStyle", level), int(Qt::BDiagPattern));
    globalSettings->setValue(mapKey(element, draw, "Opacity", level), 85);
  }
}

// Levels 1 to `levels` of a look against the defaults table.
void compareWithTable(const ElementLook &look, const Defaults::Element &element, bool draw, int levels = 4)
{
  const Defaults::Look &table = draw ? element.draw : element.print;
  // Four levels are present even in a print editor, which shows just two rows.
  QCOMPARE(look.pens.size(), 4);
  for (int i = 0; i < levels; ++i) {
    QCOMPARE(look.pens[i].color(), QColor(table.penColor));
    QCOMPARE(look.pens[i].width(), table.penWidths[size_t(i)]);
    QCOMPARE(look.pens[i].style(), table.penStyle);
    QVERIFY(look.borders[size_t(i)]);
  }
  // Brushes are compared for kinds that have one, and opacity further down for airspaces alone.
  if (Defaults::hasBrush(element.kind)) {
    QCOMPARE(look.brushes.size(), 4);
    for (int i = 0; i < levels; ++i) {
      QCOMPARE(look.brushes[i].color(), QColor(table.brushColor));
      QCOMPARE(look.brushes[i].style(), table.brushStyle);
    }
  }
  if (element.kind == Defaults::Airspace)
    QCOMPARE(look.opacities.mid(0, levels), QList<int>(levels, element.opacity));
}

} // namespace

class TestConfigMapElement : public QObject
{
  Q_OBJECT

private slots:
  void init()
  {
    globalSettings->clear();
    scripted = ScriptedUserInteraction::installNew();
  }

  void cleanup() { UserInteraction::install(nullptr); }

  void defaultsRestoreEveryField_data()
  {
    QTest::addColumn<int>("elementId");
    QTest::addColumn<bool>("draw");
    // Rows come from the table itself, so a new element is covered without touching the test, and
    // the test's lookup by id cannot miss.
    for (const Defaults::Element &element : Defaults::elements()) {
      QTest::addRow("%s screen", element.key) << element.elementId << true;
      QTest::addRow("%s print", element.key) << element.elementId << false;
    }
  }

  // Stored looks are read as stored; Defaults puts back every field of the
  // one defaults table, pen styles and the widths of every level included.
  void defaultsRestoreEveryField()
  {
    QFETCH(int, elementId);
    QFETCH(bool, draw);
    const Defaults::Element &element = *Defaults::findByElementId(elementId);
    storeOddLook(element, draw);

    ConfigMapElement editor(nullptr, draw);
    editor.slotSelectElement(elementId);
    const ElementLook &stored = *editor.look(elementId);
    // Width 8 at the fourth level shows that the print editor, too, reads levels 3 and 4.
    QCOMPARE(stored.pens[3].width(), 8);
    QCOMPARE(stored.pens[0].style(), Qt::DashDotDotLine);
    QVERIFY(!stored.borders[0]);

    editor.slotDefaultElements();
    compareWithTable(*editor.look(elementId), element, draw);

    // The shown widgets hold the defaults too, so Save writes them (the
    // print editor its two levels).
    editor.slotOk();
    ConfigMapElement reread(nullptr, draw);
    // The print editor's slotOk() writes levels 1 and 2, so the print keys of levels 3 and 4 still
    // hold the odd look and are left out of the comparison.
    compareWithTable(*reread.look(elementId), element, draw, draw ? 4 : 2);
  }

  void nothingStoredReadsTheTable()
  {
    ConfigMapElement editor(nullptr, true);
    for (const Defaults::Element &element : Defaults::elements())
      compareWithTable(*editor.look(element.elementId), element, true);
    // Ids outside the table have no look, and look() answers null.
    QVERIFY(!editor.look(19));
    QVERIFY(!editor.look(34));
  }

  void defaultsDropUnsavedEditsOfTheShownElement()
  {
    ConfigMapElement editor(nullptr, true);
    LookEditorProbe probe(editor);
    editor.slotSelectElement(15); // Control D
    probe.widths[0]->setValue(9);
    probe.opacities[2]->setValue(5);
    editor.slotDefaultElements();
    QCOMPARE(probe.widths[0]->value(), 3);
    QCOMPARE(probe.opacities[2]->value(), 50);
    // Leaving the element takes the widget values into its look; had Defaults renewed the look but
    // not the widgets, the 9 and the 5 would come back here.
    editor.slotSelectElement(6);
    QCOMPARE(editor.look(15)->pens[0].width(), 3);
    QCOMPARE(editor.look(15)->opacities, QList<int>(4, 50));
  }

  // The draw flags are written by the chain rule; the print editor writes
  // its two levels only; colours are written as #rrggbb without alpha.
  void writesTheKeys()
  {
    ConfigMapElement draw(nullptr, true);
    LookEditorProbe probe(draw);
    draw.slotSelectElement(0); // Road
    // By the chain rule a level is written as drawn if its own box and those above it are on. With
    // box 2 off, levels 2 to 4 are written false although boxes 3 and 4 are still checked.
    probe.rowBoxes[1]->setChecked(false);
    // The alpha of 40 must not reach the settings: 255 is ff and 100 is 64, which gives #ff6464.
    scripted->colors << QColor(255, 100, 100, 40);
    probe.penColors[0]->click();
    QCOMPARE(scripted->colorsOffered.value(0), QColor(255, 100, 100));
    draw.slotOk();

    QCOMPARE(globalSettings->value("/Map/Road/Border1").toBool(), true);
    QCOMPARE(globalSettings->value("/Map/Road/Border2").toBool(), false);
    QCOMPARE(globalSettings->value("/Map/Road/Border3").toBool(), false);
    QCOMPARE(globalSettings->value("/Map/Road/Border4").toBool(), false);
    QCOMPARE(globalSettings->value("/Map/Road/Color1").toString(), QString("#ff6464"));
    // The flags in memory stay as the user left them.
    QCOMPARE(draw.look(0)->borders, (std::array<bool, 4>{true, false, true, true}));
    // Items that a kind does not use get no key: Road has neither brush nor opacity, River no
    // opacity. The Airspace-A key is there although Road was selected, so slotOk() writes more
    // than the shown element.
    QVERIFY(!globalSettings->contains("/Map/Road/BrushColor1"));
    QVERIFY(!globalSettings->contains("/Map/Road/Opacity1"));
    QVERIFY(globalSettings->contains("/Map/Airspace-A/Opacity4"));
    QVERIFY(!globalSettings->contains("/Map/River/Opacity1"));

    ConfigMapElement print(nullptr, false);
    print.slotSelectElement(6);
    print.slotOk();
    QVERIFY(globalSettings->contains("/Map/Airspace-A/PrintColor2"));
    QVERIFY(globalSettings->contains("/Map/Airspace-A/PrintOpacity2"));
    QVERIFY(!globalSettings->contains("/Map/Airspace-A/PrintColor3"));
    QVERIFY(!globalSettings->contains("/Map/Airspace-A/PrintBorder3"));
  }

  // What the editors save is what the map draws with.
  void looksReachTheMapConfiguration()
  {
    ConfigMapElement draw(nullptr, true);
    LookEditorProbe probe(draw);
    draw.slotSelectElement(1); // Motorway
    // Queued before the click, because the click asks for the colour at once.
    scripted->colors << QColor(Qt::red);
    probe.penColors[2]->click();
    probe.widths[2]->setValue(7);
    LookEditorProbe::selectData(probe.penStyles[2], int(Qt::DotLine));
    draw.slotSelectElement(5); // City: its brush colour is editable, its style is not
    scripted->colors << QColor(Qt::blue);
    probe.brushColors[0]->click();

    ConfigMapElement print(nullptr, false);
    LookEditorProbe printProbe(print);
    print.slotSelectElement(5);
    printProbe.widths[1]->setValue(6);

    draw.slotOk();
    print.slotOk();

    // This MapConfig shares nothing with the editors but the settings, so what it returns has been
    // saved.
    MapConfig config;
    config.slotReadConfig();
    // Scale index 2 picks the third level, the row edited above; type 45 is the motorway and 42
    // the city.
    config.slotSetMatrixValues(2, false);
    QCOMPARE(config.getDrawPen(45).color(), QColor(Qt::red));
    QCOMPARE(config.getDrawPen(45).width(), 7);
    QCOMPARE(config.getDrawPen(45).style(), Qt::DotLine);
    // Index 0 picks the first level, which was not edited and keeps its width of 5.
    config.slotSetMatrixValues(0, false);
    QCOMPARE(config.getDrawPen(45).width(), 5);
    QCOMPARE(config.getDrawBrush(42).color(), QColor(Qt::blue));
    config.slotSetPrintMatrixValues(1);
    QCOMPARE(config.getPrintPen(42).width(), 6);

    // And the next editor starts from it.
    ConfigMapElement again(nullptr, true);
    QCOMPARE(again.look(5)->brushes[0].color(), QColor(Qt::blue));
  }

  void editsAreKeptPerElementAndLevel()
  {
    ConfigMapElement print(nullptr, false);
    LookEditorProbe probe(print);
    print.slotSelectElement(7);
    probe.widths[1]->setValue(9);
    // Hidden rows keep their values like the shown ones.
    QVERIFY(probe.widths[2]->isHidden());
    probe.widths[3]->setValue(1);
    // Going to element 8 stores the edits of element 7; element 8 then shows its own width of 3.
    print.slotSelectElement(8);
    QCOMPARE(probe.widths[1]->value(), 3);
    print.slotSelectElement(7);
    QCOMPARE(probe.widths[1]->value(), 9);
    QCOMPARE(print.look(7)->pens[3].width(), 1);

    // A cancelled colour chooser changes nothing.
    const QColor before = print.look(7)->pens[0].color();
    // No colour is queued, so the scripted chooser replies as if cancelled.
    probe.penColors[0]->click();
    // Selecting the same element again takes the widgets into the look, so a changed colour would
    // show.
    print.slotSelectElement(7);
    QCOMPARE(print.look(7)->pens[0].color(), before);
  }

  void copyIntoTheRowBelow()
  {
    ConfigMapElement editor(nullptr, true);
    LookEditorProbe probe(editor);
    editor.slotSelectElement(6);
    probe.rowBoxes[1]->setChecked(false);
    probe.widths[0]->setValue(6);
    LookEditorProbe::selectData(probe.penStyles[0], int(Qt::DashLine));
    LookEditorProbe::selectData(probe.brushStyles[0], int(Qt::CrossPattern));
    probe.opacities[0]->setValue(35);
    scripted->colors << QColor(1, 2, 3);
    probe.brushColors[0]->click();

    // Copies row 1 into row 2; selecting the element again brings the widget values into the look
    // read below.
    editor.slotSetSecond();
    editor.slotSelectElement(6);
    const ElementLook &look = *editor.look(6);
    QCOMPARE(look.pens[1].width(), 6);
    QCOMPARE(look.pens[1].style(), Qt::DashLine);
    QCOMPARE(look.brushes[1].style(), Qt::CrossPattern);
    QCOMPARE(look.brushes[1].color(), QColor(1, 2, 3));
    QCOMPARE(look.opacities[1], 35);
    // The row below takes the values though it is off, and stays off.
    QVERIFY(!look.borders[1]);
    // The copy reaches one row down: row 3 keeps its width.
    QCOMPARE(look.pens[2].width(), 3);
  }

  // Which widgets are open depends on the element's kind: of these rows only the airspace has
  // opacity, a city's brush style is fixed, and a road has no brush at all.
  void rowRules_data()
  {
    QTest::addColumn<int>("elementId");
    QTest::addColumn<bool>("penStyle");
    QTest::addColumn<bool>("brushColor");
    QTest::addColumn<bool>("brushStyle");
    QTest::addColumn<bool>("opacity");
    QTest::newRow("airspace") << 6 << true << true << true << true;
    QTest::newRow("forest") << 23 << false << true << true << false;
    QTest::newRow("city") << 5 << false << true << false << false;
    QTest::newRow("road") << 0 << true << false << false << false;
    QTest::newRow("glacier") << 28 << true << true << true << false;
  }

  void rowRules()
  {
    QFETCH(int, elementId);
    QFETCH(bool, penStyle);
    QFETCH(bool, brushColor);
    QFETCH(bool, brushStyle);
    QFETCH(bool, opacity);
    ConfigMapElement editor(nullptr, true);
    LookEditorProbe probe(editor);
    editor.slotSelectElement(elementId);
    for (int row = 0; row < 4; ++row) {
      QVERIFY(probe.widths[row]->isEnabled());
      QCOMPARE(probe.penStyles[row]->isEnabled(), penStyle);
      QCOMPARE(probe.brushColors[row]->isEnabled(), brushColor);
      QCOMPARE(probe.brushStyles[row]->isEnabled(), brushStyle);
      QCOMPARE(probe.opacities[row]->isEnabled(), opacity);
    }

    // Row 1 off closes every row, without unchecking the boxes below.
    probe.rowBoxes[0]->setChecked(false);
    for (int row = 0; row < 4; ++row) {
      QVERIFY(!probe.widths[row]->isEnabled());
      QVERIFY(!probe.brushColors[row]->isEnabled());
      QVERIFY(!probe.opacities[row]->isEnabled());
      QVERIFY(probe.rowBoxes[row]->isChecked() == (row != 0));
    }
    QVERIFY(!probe.rowBoxes[1]->isEnabled());
    // The boxes below stayed checked, so turning the first on again opens the rows down to the
    // last, under the same rules as before.
    probe.rowBoxes[0]->setChecked(true);
    QCOMPARE(probe.penStyles[3]->isEnabled(), penStyle);
    QCOMPARE(probe.opacities[3]->isEnabled(), opacity);
  }

  void opacityFollowsTheSolidBrush()
  {
    ConfigMapElement editor(nullptr, true);
    LookEditorProbe probe(editor);
    editor.slotSelectElement(9);
    probe.opacities[1]->setValue(40);
    // Opacity applies to a solid brush. Another pattern disables the field but keeps its 40, ready
    // for when the solid brush returns.
    LookEditorProbe::selectData(probe.brushStyles[1], int(Qt::Dense3Pattern));
    QVERIFY(!probe.opacities[1]->isEnabled());
    QCOMPARE(probe.opacities[1]->value(), 40);
    LookEditorProbe::selectData(probe.brushStyles[1], int(Qt::SolidPattern));
    QVERIFY(probe.opacities[1]->isEnabled());

    // Row 3 off closes rows 3 and 4 only.
    probe.rowBoxes[2]->setChecked(false);
    QVERIFY(probe.opacities[1]->isEnabled());
    QVERIFY(!probe.opacities[2]->isEnabled());
    QVERIFY(!probe.widths[3]->isEnabled());
  }

  // A pen style without an entry is kept as 0; values outside a box's range
  // are kept clamped.
  void valuesWithoutAnEntry()
  {
    globalSettings->setValue("/Map/Rail/PenStyle1", int(Qt::NoPen));
    globalSettings->setValue("/Map/Rail/PenSize2", 40);
    ConfigMapElement editor(nullptr, true);
    LookEditorProbe probe(editor);
    editor.slotSelectElement(2);
    QCOMPARE(probe.penStyles[0]->currentIndex(), -1);
    editor.slotOk();
    QCOMPARE(globalSettings->value("/Map/Rail/PenStyle1").toInt(), 0);
    // The stored 40 is cut to 9, the top of the width box, and slotOk() writes that 9 back.
    QCOMPARE(globalSettings->value("/Map/Rail/PenSize2").toInt(), 9);
  }

  void thresholdLabels()
  {
    ConfigMapElement draw(nullptr, true);
    ConfigMapElement print(nullptr, false);
    LookEditorProbe drawProbe(draw);
    LookEditorProbe printProbe(print);
    // Indices 0 and 5 leave the first label alone. Index 4 sets the fourth label, and in the print
    // editor index 1 sets the first, so these indices count rows from 1.
    draw.slotScaleThresholdChanged(0, 100);
    draw.slotScaleThresholdChanged(5, 100);
    QCOMPARE(drawProbe.rowBoxes[0]->text(), QString("Threshold #1"));
    draw.slotScaleThresholdChanged(4, 1500);
    QVERIFY(drawProbe.rowBoxes[3]->text().startsWith("Scale limit ("));
    print.slotScaleThresholdChanged(1, 200);
    QCOMPARE(printProbe.rowBoxes[0]->text(), QString("1:500.000"));
  }

  void unknownIdKeepsTheWidgets()
  {
    ConfigMapElement editor(nullptr, true);
    LookEditorProbe probe(editor);
    editor.slotSelectElement(6);
    probe.widths[0]->setValue(8);
    // The expected warning has to be announced before the call that logs it; the test fails if it
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, "ConfigDrawElement::slotSelectElement: Can not handle Id= 19");
    editor.slotSelectElement(19);
    QCOMPARE(probe.widths[0]->value(), 8);
    // The edit was taken into Airspace A when it was left.
    QCOMPARE(editor.look(6)->pens[0].width(), 8);
    // Id 19 has no look, so the brush button is disabled even though it was open for Airspace A.
    QVERIFY(!probe.brushColors[0]->isEnabled());
  }

private:
  // Set anew by init() for each test, and not read once cleanup() has put the default interaction
  // back.
  ScriptedUserInteraction *scripted = nullptr;
};

TEVRA_TEST_MAIN(TestConfigMapElement)
#include "tst_configmapelement.moc"
