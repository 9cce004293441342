/*
 * Edits the look of the map elements on several scale levels: pen, brush, draw flag and opacity,
 * with isDraw choosing between the draw and the print set. The looks of all elements are held in
 * memory, and one set of row widgets shows one element at a time. slotSelectElement first takes
 * the widget values into the look of the element shown so far and then shows the next one; slotOk
 * does this once more and writes all looks. The row rules only enable and disable widgets and
 * never change a value.
 */
#include "config/configmapelement.h"

#include "base/colorsetting.h"
#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "mapview/map.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {

using Defaults = MapElementDefaults;

// Small enough to leave a rim inside the colour buttons of 55 by 24 pixels.
constexpr int swatchWidth = 45;
constexpr int swatchHeight = 14;

// One level is spread over four separate grids, so equal margins and spacing help its widgets to
// line up across the groups.
QGridLayout *groupGrid(QGroupBox *group)
{
  auto *grid = new QGridLayout(group);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(5);
  return grid;
}

// The item data of the entry a style box shows; 0 when none is selected.
int selectedStyle(const QComboBox *box)
{
  // 0 is Qt::NoPen as well as Qt::NoBrush. The pen box has no entry for NoPen, so such a pen
  // leaves it without a selection and is read back as NoPen.
  return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

// Counts the distance from the start of the table, so the argument must be a reference into the
// table itself; a copy of an element would give a meaningless index.
size_t groupIndex(const Defaults::Element &element)
{
  return static_cast<size_t>(&element - Defaults::elements().data());
}

} // namespace

// The prefix keeps the two sets apart in the settings, as the key of each value contains it.
ConfigMapElement::ConfigMapElement(QWidget *parent, bool draw)
  : QWidget(parent), isDraw(draw), keyPrefix(draw ? QStringLiteral("/") : QStringLiteral("/Print"))
{
  if (isDraw)
    baseTexts = {tr("Threshold #1"), tr("Threshold #2"), tr("Threshold #3"), tr("Scale limit")};
  else
    baseTexts = {QStringLiteral("1:500.000"), tr("Scale limit"), QString(), tr("Scale limit")};

  readSettings();
  // Must run before the row loop, where fillStyleBoxes puts these pictures into the brush boxes.
  makeBrushPictures();

  auto *drawGroup = new QGroupBox(tr("Draw up to"), this);
  QGridLayout *drawGrid = groupGrid(drawGroup);
  auto *penGroup = new QGroupBox(tr("Pen"), this);
  QGridLayout *penGrid = groupGrid(penGroup);
  auto *brushGroup = new QGroupBox(tr("Brush"), this);
  QGridLayout *brushGrid = groupGrid(brushGroup);
  auto *copyGroup = new QGroupBox(tr("Copy"), this);
  copyGroup->setToolTip(tr("Press this button to copy all content of this line into the line below."));
  QGridLayout *copyGrid = groupGrid(copyGroup);

  for (int row = 0; row < Rows; ++row) {
    const auto r = static_cast<size_t>(row);

    rowBoxes[r] = new QCheckBox(baseTexts[r], drawGroup);
    drawGrid->addWidget(rowBoxes[r], row, 0);

    penColorButtons[r] = new QPushButton(penGroup);
    penColorButtons[r]->setFixedSize(55, 24);
    penColorButtons[r]->setToolTip(tr("Select your desired pen color."));
    // The row is captured by value, so each button keeps its own number after the loop has moved
    // on.
    connect(penColorButtons[r], &QPushButton::clicked, this, [this, row] { choosePenColor(row); });
    penGrid->addWidget(penColorButtons[r], row, 0);

    widthBoxes[r] = new QSpinBox(penGroup);
    widthBoxes[r]->setRange(1, 9);
    widthBoxes[r]->setMinimumWidth(35);
    widthBoxes[r]->setButtonSymbols(QSpinBox::PlusMinus);
    widthBoxes[r]->setToolTip(tr("Select your desired pen width."));
    penGrid->addWidget(widthBoxes[r], row, 1);

    penStyleBoxes[r] = new QComboBox(penGroup);
    penStyleBoxes[r]->setMinimumWidth(row == 0 ? 60 : 35);
    penStyleBoxes[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    penStyleBoxes[r]->setToolTip(tr("Select your desired pen style."));
    penGrid->addWidget(penStyleBoxes[r], row, 2);

    brushColorButtons[r] = new QPushButton(brushGroup);
    brushColorButtons[r]->setFixedSize(55, 24);
    brushColorButtons[r]->setToolTip(tr("Select your desired brush color."));
    connect(brushColorButtons[r], &QPushButton::clicked, this, [this, row] { chooseBrushColor(row); });
    brushGrid->addWidget(brushColorButtons[r], row, 0);

    brushStyleBoxes[r] = new QComboBox(brushGroup);
    brushStyleBoxes[r]->setMinimumWidth(row == 0 ? 60 : 35);
    brushStyleBoxes[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    brushStyleBoxes[r]->setToolTip(tr("Select solid pattern brush to enable airspace structure filling."));
    brushGrid->addWidget(brushStyleBoxes[r], row, 1);
    // Filled before the signal is connected: the first item added changes the current index, and
    // checkOpacity would then use the opacity box of this row, which is created further down.
    fillStyleBoxes(row);
    connect(brushStyleBoxes[r], &QComboBox::currentIndexChanged, this, [this, row] { checkOpacity(row); });

    opacityBoxes[r] = new QSpinBox(brushGroup);
    opacityBoxes[r]->setRange(0, 100);
    opacityBoxes[r]->setSingleStep(5);
    opacityBoxes[r]->setButtonSymbols(QSpinBox::PlusMinus);
    opacityBoxes[r]->setSuffix(QStringLiteral(" %"));
    opacityBoxes[r]->setEnabled(false);
    opacityBoxes[r]->setToolTip(
        tr("The opacity value should be in the range 0 to 100. 0 is fully transparent and 100 is fully opaque."));
    brushGrid->addWidget(opacityBoxes[r], row, 2);

    // The last row has none below it to copy into and gets no button. applyRow uses the same
    // condition before it touches a copy button.
    if (row < Rows - 1) {
      copyButtons[r] = new QPushButton(copyGroup);
      copyButtons[r]->setIcon(PictureCache::get(QStringLiteral("std_down.png")));
      copyButtons[r]->setFixedSize(30, 30);
      copyGrid->addWidget(copyButtons[r], row, 0);
    }
  }
  drawGrid->setColumnStretch(1, 10);
  penGrid->setColumnStretch(4, 10);
  brushGrid->setColumnStretch(2, 10);
  copyGrid->setRowStretch(4, 10);

  connect(rowBoxes[0], &QCheckBox::toggled, this, &ConfigMapElement::slotToggleFirst);
  connect(rowBoxes[1], &QCheckBox::toggled, this, &ConfigMapElement::slotToggleSecond);
  connect(rowBoxes[2], &QCheckBox::toggled, this, &ConfigMapElement::slotToggleThird);
  connect(rowBoxes[3], &QCheckBox::toggled, this, &ConfigMapElement::slotToggleForth);
  connect(copyButtons[0], &QPushButton::clicked, this, &ConfigMapElement::slotSetSecond);
  connect(copyButtons[1], &QPushButton::clicked, this, &ConfigMapElement::slotSetThird);
  connect(copyButtons[2], &QPushButton::clicked, this, &ConfigMapElement::slotSetForth);

  auto *layout = new QHBoxLayout(this);
  layout->addWidget(drawGroup);
  layout->addWidget(penGroup);
  layout->addWidget(brushGroup);
  layout->addWidget(copyGroup);
  layout->addStretch(10);

  // The print set shows two rows. The widgets of the other rows are hidden but still exist, so the
  // loops over all rows need no special case. The first copy button stays, as it copies row 0 into
  // row 1.
  if (!isDraw) {
    for (size_t r = 2; r < Rows; ++r) {
      // The list type is spelled out because the pointers have different types, from which the
      // loop could not deduce a common one.
      for (QWidget *w : std::initializer_list<QWidget *>{rowBoxes[r], penColorButtons[r], widthBoxes[r],
                                                         penStyleBoxes[r], brushColorButtons[r],
                                                         brushStyleBoxes[r], opacityBoxes[r]})
        w->hide();
    }
    copyButtons[1]->hide();
    copyButtons[2]->hide();
  }
}

ConfigMapElement::~ConfigMapElement() = default;

// ---------------------------------------------------------------------------
// Elements

const MapElementDefaults::Element *ConfigMapElement::editable(int id)
{
  // Gives null for an id that has no element. slotDefaultElements counts on this when it sets
  // shownElement to -1.
  return Defaults::findByElementId(id);
}

// Decides which widgets applyRow opens. Lines get no brush widgets, cities a brush colour but no
// styles, forests brush colour and style but no pen style, and the remaining elements get them
// all. An unknown id is treated as a line.
ConfigMapElement::RuleClass ConfigMapElement::ruleClass(int id)
{
  const Defaults::Element *element = editable(id);
  if (!element || element->kind == Defaults::Line)
    return LineRules;
  if (element->elementId == Defaults::element(Defaults::City).elementId)
    return CityRules;
  if (element->elementId == Defaults::element(Defaults::Forest).elementId)
    return ForestRules;
  return AirspaceLikeRules;
}

ElementLook &ConfigMapElement::lookOf(const MapElementDefaults::Element &element)
{
  return looks[groupIndex(element)];
}

// Changes made to the element on show are still in the widgets and are missing here until
// slotSelectElement or slotOk takes them over.
const ElementLook *ConfigMapElement::look(int elementId) const
{
  const Defaults::Element *element = editable(elementId);
  return element ? &looks[groupIndex(*element)] : nullptr;
}

// ---------------------------------------------------------------------------
// Settings

QString ConfigMapElement::key(const MapElementDefaults::Element &element, const char *item, int level) const
{
  // For a table key X and level 1, the pen colour is stored as "/Map/X/Color1" in the draw set and
  // as "/Map/X/PrintColor1" in the print set. Levels count from 1, while the lists and arrays
  // count from 0.
  return QStringLiteral("/Map/") + QLatin1String(element.key) + keyPrefix + QLatin1String(item) +
         QString::number(level);
}

void ConfigMapElement::readSettings()
{
  for (const Defaults::Element &element : Defaults::elements()) {
    const Defaults::Look &defaults = isDraw ? element.draw : element.print;
    ElementLook &look = lookOf(element);
    // The lists below are filled with append, so a repeated read has to start from an empty look
    // or the new entries would land behind the old ones.
    look = ElementLook();
    for (int level = 1; level <= Rows; ++level) {
      const QColor color = ColorSetting::read(key(element, "Color", level), QColor(defaults.penColor));
      const int width =
          globalSettings->value(key(element, "PenSize", level), defaults.penWidths[size_t(level - 1)]).toInt();
      const int style = globalSettings->value(key(element, "PenStyle", level), int(defaults.penStyle)).toInt();
      QPen pen(color);
      pen.setWidth(width);
      pen.setStyle(Qt::PenStyle(style));
      look.pens.append(pen);
    }
    // Elements without a brush keep an empty brush list, and only airspaces get opacities. Code
    // that indexes these lists must test the kind first, as the other methods do.
    if (Defaults::hasBrush(element.kind)) {
      for (int level = 1; level <= Rows; ++level) {
        const QColor color = ColorSetting::read(key(element, "BrushColor", level), QColor(defaults.brushColor));
        const int style =
            globalSettings->value(key(element, "BrushStyle", level), int(defaults.brushStyle)).toInt();
        look.brushes.append(QBrush(color, Qt::BrushStyle(style)));
      }
    }
    for (int level = 1; level <= Rows; ++level)
      look.borders[size_t(level - 1)] = globalSettings->value(key(element, "Border", level), true).toBool();
    if (element.kind == Defaults::Airspace) {
      for (int level = 1; level <= Rows; ++level)
        look.opacities.append(globalSettings->value(key(element, "Opacity", level), element.opacity).toInt());
    }
  }
}

void ConfigMapElement::writeLook(const MapElementDefaults::Element &element, const ElementLook &look)
{
  // A level counts as drawn only when it and every lower level are drawn.
  bool drawn = true;
  // writtenLevels() must not exceed Rows, the number of entries each list holds.
  for (int level = 1; level <= writtenLevels(); ++level) {
    const auto i = static_cast<qsizetype>(level - 1);
    const QPen &pen = look.pens[i];
    // Flags of on, on, off, on are written as true, true, false, false. The look in memory keeps
    // its own flags.
    drawn = drawn && look.borders[size_t(i)];
    ColorSetting::write(key(element, "Color", level), pen.color());
    globalSettings->setValue(key(element, "PenSize", level), pen.width());
    globalSettings->setValue(key(element, "PenStyle", level), int(pen.style()));
    globalSettings->setValue(key(element, "Border", level), drawn);
  }
  if (Defaults::hasBrush(element.kind)) {
    for (int level = 1; level <= writtenLevels(); ++level) {
      const QBrush &brush = look.brushes[level - 1];
      ColorSetting::write(key(element, "BrushColor", level), brush.color());
      globalSettings->setValue(key(element, "BrushStyle", level), int(brush.style()));
    }
  }
  if (element.kind == Defaults::Airspace) {
    for (int level = 1; level <= writtenLevels(); ++level)
      globalSettings->setValue(key(element, "Opacity", level), look.opacities[level - 1]);
  }
}

void ConfigMapElement::slotOk()
{
  // Selecting the shown element again takes its pending widget values into its look; without this
  // step the last edits would be missing from what is written.
  slotSelectElement(shownElement);
  for (const Defaults::Element &element : Defaults::elements())
    writeLook(element, lookOf(element));
}

// Every field of every element from the one defaults table: pens (colour,
// width and style), brushes, draw flags and opacities.
void ConfigMapElement::setDefaults()
{
  for (const Defaults::Element &element : Defaults::elements()) {
    const Defaults::Look &defaults = isDraw ? element.draw : element.print;
    ElementLook &look = lookOf(element);
    for (int i = 0; i < Rows; ++i) {
      QPen pen(QColor(defaults.penColor));
      pen.setWidth(defaults.penWidths[size_t(i)]);
      pen.setStyle(defaults.penStyle);
      // Replaces entries by index, which works only because readSettings has already filled the
      // lists with one entry per row.
      look.pens[i] = pen;
      look.borders[size_t(i)] = true;
      if (Defaults::hasBrush(element.kind))
        look.brushes[i] = QBrush(QColor(defaults.brushColor), defaults.brushStyle);
      if (element.kind == Defaults::Airspace)
        look.opacities[i] = element.opacity;
    }
  }
}

void ConfigMapElement::slotDefaultElements()
{
  setDefaults();
  // With no element marked as shown, takeLook returns at once. Otherwise slotSelectElement would
  // copy the old widget values over the defaults just set for that element.
  shownElement = -1;
  slotSelectElement(currentElement);
}

// ---------------------------------------------------------------------------
// Widgets

void ConfigMapElement::fillStyleBoxes(int row)
{
  // The entries carry a picture and no text, with the Qt style as item data. Looks are matched by
  // this data and not by position, so a new order here leaves stored styles valid.
  static const struct
  {
    const char *picture;
    Qt::PenStyle style;
  } penStyles[] = {
      {"solid.png", Qt::SolidLine},     {"dashed.png", Qt::DashLine},
      {"dotted.png", Qt::DotLine},      {"dashdot.png", Qt::DashDotLine},
      {"dashdotdot.png", Qt::DashDotDotLine},
  };
  QComboBox *pens = penStyleBoxes[size_t(row)];
  pens->setIconSize(PictureCache::get(QStringLiteral("solid.png")).size());
  for (const auto &entry : penStyles)
    pens->addItem(PictureCache::get(QLatin1String(entry.picture)), QString(), int(entry.style));

  QComboBox *brushes = brushStyleBoxes[size_t(row)];
  brushes->setIconSize(QSize(22, 22));
  // The loop number serves as picture index, as item data and as Qt::BrushStyle value alike, so
  // the box offers the styles from 0 up to the number of pictures less one.
  for (int style = 0; style < int(brushPictures.size()); ++style)
    brushes->addItem(brushPictures[size_t(style)], QString(), style);
}

void ConfigMapElement::makeBrushPictures()
{
  for (int style = 0; style < int(brushPictures.size()); ++style) {
    QPixmap picture(22, 22);
    // A new QPixmap has undefined content, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QBrush(Qt::black, Qt::BrushStyle(style)));
    painter.drawRect(2, 2, 17, 17);
    // Painting ends before the pixmap is assigned, so the array can share its data and need not
    // copy a pixmap that is still being painted on.
    painter.end();
    brushPictures[size_t(style)] = picture;
  }
}

// Changes only what the button shows. The colour itself is kept in penColors or brushColors, and
// callers have to update both.
void ConfigMapElement::setSwatch(QPushButton *button, const QColor &color)
{
  QPixmap swatch(swatchWidth, swatchHeight);
  swatch.fill(color);
  button->setIcon(swatch);
  button->setIconSize(swatch.size());
}

void ConfigMapElement::takeLook(int id)
{
  const Defaults::Element *element = editable(id);
  if (!element)
    return;
  ElementLook &look = lookOf(*element);
  // Takes every row, also disabled and hidden ones, so the values of a level that is switched off
  // are kept.
  for (int i = 0; i < Rows; ++i) {
    const auto r = size_t(i);
    look.borders[r] = rowBoxes[r]->isChecked();
    QPen pen(penColors[r]);
    pen.setWidth(widthBoxes[r]->value());
    pen.setStyle(Qt::PenStyle(selectedStyle(penStyleBoxes[r])));
    look.pens[i] = pen;
    // For an element without a brush, the brush widgets may still hold the values of an element
    // shown earlier, and these must not be taken.
    if (Defaults::hasBrush(element->kind))
      look.brushes[i] = QBrush(brushColors[r], Qt::BrushStyle(selectedStyle(brushStyleBoxes[r])));
    if (element->kind == Defaults::Airspace)
      look.opacities[i] = opacityBoxes[r]->value();
  }
}

// Needs the id of a known element, since the pointer is used without a test; slotSelectElement
// checks it beforehand.
void ConfigMapElement::showLook(int id)
{
  const Defaults::Element *element = editable(id);
  const ElementLook &look = lookOf(*element);
  for (int i = 0; i < Rows; ++i) {
    const auto r = size_t(i);
    const QPen &pen = look.pens[i];
    // Emits toggled when the state changes, so the row rules already run in the middle of this
    // loop, while later rows still show the previous element. slotSelectElement applies the rules
    // again at the end.
    rowBoxes[r]->setChecked(look.borders[r]);
    penColors[r] = pen.color();
    setSwatch(penColorButtons[r], penColors[r]);
    widthBoxes[r]->setValue(pen.width());
    // A style without an entry gives index -1, which clears the selection.
    penStyleBoxes[r]->setCurrentIndex(penStyleBoxes[r]->findData(int(pen.style())));
    if (Defaults::hasBrush(element->kind)) {
      const QBrush &brush = look.brushes[i];
      brushColors[r] = brush.color();
      setSwatch(brushColorButtons[r], brushColors[r]);
      brushStyleBoxes[r]->setCurrentIndex(brushStyleBoxes[r]->findData(int(brush.style())));
    }
    if (element->kind == Defaults::Airspace)
      opacityBoxes[r]->setValue(look.opacities[i]);
  }
}

void ConfigMapElement::slotSelectElement(int id)
{
  // Set first, because showing the look fires slots that read currentElement to choose the row
  // rules.
  currentElement = id;
  for (QSpinBox *box : opacityBoxes)
    box->setEnabled(false);

  // Has to come before showLook, which overwrites the widgets and with them any edits not yet
  // taken.
  takeLook(shownElement);
  if (editable(id))
    showLook(id);
  else
    qWarning() << "ConfigDrawElement::slotSelectElement: Can not handle Id=" << id;
  // Set for an unknown id as well, so the next call does not take the widget values into the look
  // of an earlier element.
  shownElement = id;

  // setChecked emits nothing when the state stays the same, so two elements with equal flags would
  // keep the rules of the first. This call applies the rules of the new element to all rows.
  slotToggleFirst(rowBoxes[0]->isChecked());
}

// ---------------------------------------------------------------------------
// Row rules

void ConfigMapElement::applyRow(int row, bool on)
{
  const auto r = size_t(row);
  penColorButtons[r]->setEnabled(on);
  widthBoxes[r]->setEnabled(on);
  // A level can be drawn only when the one before it is, so this row decides whether the check box
  // of the next one can be used.
  if (row < Rows - 1) {
    rowBoxes[r + 1]->setEnabled(on);
    copyButtons[r]->setEnabled(on);
  }

  const RuleClass rules = ruleClass(currentElement);
  penStyleBoxes[r]->setEnabled(on && (rules == LineRules || rules == AirspaceLikeRules));
  brushColorButtons[r]->setEnabled(on && rules != LineRules);
  brushStyleBoxes[r]->setEnabled(on && (rules == ForestRules || rules == AirspaceLikeRules));
  // Comes last because checkOpacity asks whether the brush style box is enabled, which is settled
  // just above.
  checkOpacity(row);
}

// An opacity box is open only for an airspace row that is on and filled with
// the solid pattern. Its value is kept either way.
void ConfigMapElement::checkOpacity(int row)
{
  const auto r = size_t(row);
  const Defaults::Element *element = editable(currentElement);
  const bool airspace = element && element->kind == Defaults::Airspace;
  opacityBoxes[r]->setEnabled(airspace && brushStyleBoxes[r]->isEnabled() &&
                              selectedStyle(brushStyleBoxes[r]) == Qt::SolidPattern);
}

// The caller settles the state of the first row, and each later row is on only while all before it
// are. Called with row 1 on and row 2 unchecked, it opens row 1 and closes rows 2 and 3, even if
// row 3 is checked; the check marks themselves stay.
void ConfigMapElement::applyRowsFrom(int row, bool on)
{
  for (int r = row; r < Rows; ++r) {
    if (r > row)
      on = on && rowBoxes[size_t(r)]->isChecked();
    applyRow(r, on);
  }
}

void ConfigMapElement::slotToggleFirst(bool on)
{
  applyRowsFrom(0, on);
}

// The box may be toggled by program while an earlier level is off, as showLook does, so the
// earlier boxes count too. The slots for the third and fourth rows work the same way.
void ConfigMapElement::slotToggleSecond(bool on)
{
  applyRowsFrom(1, on && rowBoxes[0]->isChecked());
}

void ConfigMapElement::slotToggleThird(bool on)
{
  applyRowsFrom(2, on && rowBoxes[0]->isChecked() && rowBoxes[1]->isChecked());
}

void ConfigMapElement::slotToggleForth(bool on)
{
  applyRowsFrom(3, on && rowBoxes[0]->isChecked() && rowBoxes[1]->isChecked() && rowBoxes[2]->isChecked());
}

// ---------------------------------------------------------------------------
// Copying and colours

void ConfigMapElement::copyRow(int from, int to)
{
  // The draw flag is not copied. Brush and opacity are copied for every element, and takeLook
  // leaves out what the element's kind does not have.
  const auto f = size_t(from);
  const auto t = size_t(to);
  penColors[t] = penColors[f];
  setSwatch(penColorButtons[t], penColors[t]);
  widthBoxes[t]->setValue(widthBoxes[f]->value());
  // Copying the index is enough, since fillStyleBoxes gives all rows the same entries in the same
  // order.
  penStyleBoxes[t]->setCurrentIndex(penStyleBoxes[f]->currentIndex());
  brushColors[t] = brushColors[f];
  setSwatch(brushColorButtons[t], brushColors[t]);
  brushStyleBoxes[t]->setCurrentIndex(brushStyleBoxes[f]->currentIndex());
  opacityBoxes[t]->setValue(opacityBoxes[f]->value());
}

void ConfigMapElement::slotSetSecond()
{
  copyRow(0, 1);
}

void ConfigMapElement::slotSetThird()
{
  copyRow(1, 2);
}

void ConfigMapElement::slotSetForth()
{
  copyRow(2, 3);
}

void ConfigMapElement::choosePenColor(int row)
{
  const auto r = size_t(row);
  const QColor color = UserInteraction::instance().color(this, penColors[r], tr("Pen color"));
  // An invalid colour means that none was chosen. A valid one goes into the row state here and
  // reaches the look with the next takeLook.
  if (!color.isValid())
    return;
  penColors[r] = color;
  setSwatch(penColorButtons[r], color);
}

void ConfigMapElement::chooseBrushColor(int row)
{
  const auto r = size_t(row);
  const QColor color = UserInteraction::instance().color(this, brushColors[r], tr("Brush color"));
  if (!color.isValid())
    return;
  brushColors[r] = color;
  setSwatch(brushColorButtons[r], color);
}

// ---------------------------------------------------------------------------
// Threshold labels

void ConfigMapElement::slotScaleThresholdChanged(int number, int value)
{
  // The number counts from 1, unlike the row index. The labels of the print set stay as they were
  // built.
  if (!isDraw || number < 1 || number > Rows)
    return;
  const auto r = size_t(number - 1);
  // Built from the base text and not from the current label, so a new ratio replaces the old one
  // instead of being added behind it. Passing both values in one arg() call keeps a percent sign
  // in the first from being read as a place marker.
  rowBoxes[r]->setText(QStringLiteral("%1 (%2)").arg(baseTexts[r], Map::scaleRatioText(this, value)));
}
