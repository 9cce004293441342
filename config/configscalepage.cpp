/*
 * Edits seven map scales with sliders whose steps MapControlView converts to and from metres per
 * pixel. One table describes the scales, and its index is shared by the slider, display and ratio
 * arrays. The constructor only builds the widgets; load fills in the stored scales and then
 * connects the sliders. From then on a slider move runs through its slot to showValue and, for
 * limits and thresholds, out through scaleThresholdChanged. save reads the displays, so it needs
 * load to have run, or it would write their initial zeros.
 */
#include "config/configscalepage.h"

#include "base/globalsettings.h"
#include "mapview/map.h"
#include "mapview/mapcontrolview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The two positions are slider steps, while defaultValue is in metres per pixel.
struct ScaleRow
{
  const char *key;
  const char *label;
  const char *suffix;
  int minimumPosition;
  int defaultPosition;
  int defaultValue;
  int signalIndex; // -1: not announced
};

// The order has to match enum Row, since the loops cast their index with Row(i). Border1, for
// example, is index 4: step 40 and 200 m per pixel by default, announced as 1.
constexpr ScaleRow rows[] = {
    {"/Scale/LowerLimit", QT_TRANSLATE_NOOP("ConfigScalePage", "Lower limit"), ":", 1, 1, 5, 0},
    {"/Scale/UpperLimit", QT_TRANSLATE_NOOP("ConfigScalePage", "Upper limit"), ":", 1, 105, 1500, 4},
    {"/Scale/SwitchScale", QT_TRANSLATE_NOOP("ConfigScalePage", "Use small icons"), ":", 2, 45, 250, -1},
    {"/Scale/WaypointLabel", QT_TRANSLATE_NOOP("ConfigScalePage", "Draw waypoint labels"), ":", 2, 60, 400, -1},
    {"/Scale/Border1", QT_TRANSLATE_NOOP("ConfigScalePage", "Threshold"), " #1:", 2, 40, 200, 1},
    {"/Scale/Border2", QT_TRANSLATE_NOOP("ConfigScalePage", "Threshold"), " #2:", 2, 70, 500, 2},
    {"/Scale/Border3", QT_TRANSLATE_NOOP("ConfigScalePage", "Threshold"), " #3:", 2, 95, 1000, 3},
};

} // namespace

ConfigScalePage::ConfigScalePage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("MapScalePage"));

  auto *rangeGroup = new QGroupBox(tr("Scale Range (Meters per Pixel)"), this);
  auto *rangeGrid = new QGridLayout(rangeGroup);
  auto *thresholdGroup = new QGroupBox(tr("Scale Thresholds (Meters per Pixel)"), this);
  auto *thresholdGrid = new QGridLayout(thresholdGroup);
  for (QGridLayout *grid : {rangeGrid, thresholdGrid}) {
    grid->setSpacing(10);
    grid->setColumnStretch(1, 10);
  }

  for (size_t i = 0; i < RowCount; ++i) {
    const bool range = i <= UpperLimit;
    QGroupBox *group = range ? rangeGroup : thresholdGroup;
    QGridLayout *grid = range ? rangeGrid : thresholdGrid;
    // Threshold rows count from the top of their own group: SwitchScale, index 2, lands in grid
    // row 0 and Border3, index 6, in row 4.
    const int gridRow = range ? int(i) : int(i) - 2;

    auto *slider = new QSlider(Qt::Horizontal, group);
    // Skips the 7 characters of "/Scale/", so the first slider is named LowerLimit.
    slider->setObjectName(QLatin1String(rows[i].key).mid(7));
    slider->setRange(rows[i].minimumPosition, 105);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    if (i == LowerLimit)
      slider->setMinimumWidth(200);
    if (i != UpperLimit && i != SwitchScale) {
      slider->setMinimumHeight(slider->sizeHint().height() + 5);
      slider->setMaximumHeight(slider->sizeHint().height() + 20);
    }
    auto *display = new QLCDNumber(5, group);
    display->setMinimumWidth(display->sizeHint().width() + 10);
    display->setBackgroundRole(QPalette::Light);
    display->setAutoFillBackground(true);
    display->setSegmentStyle(QLCDNumber::Flat);
    auto *ratio = new QLabel(group);

    grid->addWidget(new QLabel(tr(rows[i].label) + QLatin1String(rows[i].suffix), group), gridRow, 0);
    grid->addWidget(slider, gridRow, 1);
    grid->addWidget(display, gridRow, 2);
    grid->addWidget(ratio, gridRow, 3);
    sliders[i] = slider;
    displays[i] = display;
    ratios[i] = ratio;
  }

  auto *defaultButton = new QPushButton(tr("Default"), this);
  defaultButton->setMaximumWidth(defaultButton->sizeHint().width() + 10);
  defaultButton->setMinimumHeight(defaultButton->sizeHint().height() + 2);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(rangeGroup);
  layout->addWidget(thresholdGroup);
  layout->addStretch(10);
  layout->addWidget(defaultButton, 0, Qt::AlignLeft);

  connect(defaultButton, &QPushButton::clicked, this, &ConfigScalePage::slotDefaultScale);
}

ConfigScalePage::~ConfigScalePage() = default;

// Run it once per page: a second call would connect the sliders again, and each move would then
// run its slot twice.
void ConfigScalePage::load()
{
  std::array<int, RowCount> stored{};
  for (size_t i = 0; i < RowCount; ++i)
    stored[i] = globalSettings->value(QLatin1String(rows[i].key), rows[i].defaultValue).toInt();

  // The positions are set before the sliders are connected, so the displays
  // keep stored values that lie between two slider steps.
  for (size_t i = 0; i < RowCount; ++i) {
    // The slider limits the position to its range, but the display takes the stored number itself,
    // so even a value outside the range survives an untouched save.
    sliders[i]->setValue(MapControlView::scaleToSlider(stored[i]));
    showValue(Row(i), stored[i]);
    // Greater than 0 leaves out the rows marked -1 and also the lower limit, whose index is 0.
    if (rows[i].signalIndex > 0)
      emit scaleThresholdChanged(rows[i].signalIndex, stored[i]);
  }

  connect(sliders[LowerLimit], &QSlider::valueChanged, this, &ConfigScalePage::slotShowLowerLimit);
  connect(sliders[UpperLimit], &QSlider::valueChanged, this, &ConfigScalePage::slotShowUpperLimit);
  connect(sliders[SwitchScale], &QSlider::valueChanged, this, &ConfigScalePage::slotShowSwitchScale);
  connect(sliders[WaypointLabel], &QSlider::valueChanged, this, &ConfigScalePage::slotShowWpLabel);
  connect(sliders[Border1], &QSlider::valueChanged, this, &ConfigScalePage::slotShowReduceScaleA);
  connect(sliders[Border2], &QSlider::valueChanged, this, &ConfigScalePage::slotShowReduceScaleB);
  connect(sliders[Border3], &QSlider::valueChanged, this, &ConfigScalePage::slotShowReduceScaleC);
}

int ConfigScalePage::value(Row row) const
{
  return displays[row]->intValue();
}

void ConfigScalePage::save()
{
  for (size_t i = 0; i < RowCount; ++i)
    globalSettings->setValue(QLatin1String(rows[i].key), double(displays[i]->intValue()));
}

// The displays are written only here, which keeps the ratio text in step with the number that save
// stores.
void ConfigScalePage::showValue(Row row, int value)
{
  displays[row]->display(value);
  ratios[row]->setText(Map::scaleRatioText(this, value));
}

// Pushes the upper limit along when the lower one passes it. With upper at step 45 and lower moved
// to 50, setValue(50) runs slotShowUpperLimit, which announces index 4; its own check finds 50 <
// 50 false, so the chain ends.
void ConfigScalePage::slotShowLowerLimit(int position)
{
  const int lower = sliders[LowerLimit]->value();
  const int upper = sliders[UpperLimit]->value();
  const int value = MapControlView::sliderToScale(position);
  showValue(LowerLimit, value);
  emit scaleThresholdChanged(0, value);
  if (upper < lower)
    sliders[UpperLimit]->setValue(lower);
}

// The mirror case: an upper limit moved below the lower one pulls it down to the same step. Both
// sliders span steps 1 to 105, so either can follow the other to any step.
void ConfigScalePage::slotShowUpperLimit(int position)
{
  const int value = MapControlView::sliderToScale(position);
  showValue(UpperLimit, value);
  emit scaleThresholdChanged(4, value);
  if (sliders[UpperLimit]->value() < sliders[LowerLimit]->value())
    sliders[LowerLimit]->setValue(sliders[UpperLimit]->value());
}

// Changes the display only, as this scale has no signal index.
void ConfigScalePage::slotShowSwitchScale(int position)
{
  showValue(SwitchScale, MapControlView::sliderToScale(position));
}

void ConfigScalePage::slotShowWpLabel(int position)
{
  showValue(WaypointLabel, MapControlView::sliderToScale(position));
}

void ConfigScalePage::slotShowReduceScaleA(int position)
{
  showValue(Border1, MapControlView::sliderToScale(position));
  // value reads back the number showValue has just displayed, so the display has to be set first.
  emit scaleThresholdChanged(1, value(Border1));
}

void ConfigScalePage::slotShowReduceScaleB(int position)
{
  showValue(Border2, MapControlView::sliderToScale(position));
  emit scaleThresholdChanged(2, value(Border2));
}

void ConfigScalePage::slotShowReduceScaleC(int position)
{
  showValue(Border3, MapControlView::sliderToScale(position));
  emit scaleThresholdChanged(3, value(Border3));
}

void ConfigScalePage::slotDefaultScale()
{
  for (size_t i = 0; i < RowCount; ++i) {
    // The slider goes first: its slot fills the display with the step's value, and showValue then
    // puts the exact default there. showValue is also needed when the slider already stands on
    // that step, as setValue then emits nothing.
    sliders[i]->setValue(rows[i].defaultPosition);
    showValue(Row(i), rows[i].defaultValue);
  }
}
