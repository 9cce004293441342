/*
 * Surrounds the flight graph with its controls and passes their settings to the view. Each control
 * has a slot that stores the new value and calls slotShowGraph, which hands all settings to the
 * view at once. Settings are loaded before the signals are connected and written back on
 * destruction. A change of the time scale also works out which moment lies in the middle of the
 * visible part, so that the redrawn graph can be scrolled back to it. The viewport size of the
 * last drawing is remembered, so that resize events of the same size cause no second one.
 */
#include "evaluation/evaluationframe.h"

#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/evaluationview.h"
#include "flights/flight.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keeps a stored value inside the range of its control. A missing key gives the fallback; a text
// that is no number becomes 0 and is then raised to low, so a broken time scale ends as 1.
int setting(const char *key, int fallback, int low, int high)
{
  return std::clamp(globalSettings->value(QLatin1String(key), fallback).toInt(), low, high);
}

// The range 0 to 10 matches the limits used when the smoothness settings are loaded; change both
// together.
QSlider *smoothnessSlider(QWidget *parent, const QString &tip)
{
  auto *slider = new QSlider(Qt::Vertical, parent);
  slider->setRange(0, 10);
  slider->setMinimumHeight(60);
  slider->setToolTip(tip);
  return slider;
}

QLabel *centred(const QString &text, QWidget *parent)
{
  auto *label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

} // namespace

// Builds the graph area and the controls side by side with the cursor label beneath, then loads
// the settings and connects the signals. The window is only passed on to the view.
EvaluationFrame::EvaluationFrame(QWidget *parent, EvaluationDialog *window) : QWidget(parent)
{
  auto *splitter = new QSplitter(Qt::Horizontal, this);
  scrollArea = new QScrollArea(splitter);
  // A permanent horizontal bar keeps the viewport height the same whether or not the graph is
  // wider than the area.
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  scrollArea->setBackgroundRole(QPalette::Light);
  scrollArea->setAutoFillBackground(true);
  // Room for the curves above the 60 pixels of scale and labels, also in
  // the optimisation wizard's small page.
  scrollArea->setMinimumHeight(220);
  view = new EvaluationView(scrollArea, window);
  // The scroll area owns the view from here on, so it must not be deleted separately.
  scrollArea->setWidget(view);
  // Dragging the splitter resizes the viewport without resizing this frame, so resizeEvent alone
  // would miss it.
  scrollArea->viewport()->installEventFilter(this);

  auto *controls = new QWidget(splitter);
  auto *controlLayout = new QHBoxLayout(controls);
  controlLayout->setContentsMargins(0, 0, 0, 0);
  auto *grid = new QGridLayout;
  grid->setContentsMargins(5, 5, 5, 5);
  grid->setSpacing(5);
  grid->addWidget(centred(tr("Smoothness"), controls), 0, 1, 1, 3);
  altitudeSlider = smoothnessSlider(controls, tr("Changes the altitude smoothness."));
  varioSlider = smoothnessSlider(controls, tr("Changes the variometer smoothness."));
  speedSlider = smoothnessSlider(controls, tr("Changes the speed smoothness."));
  grid->addWidget(altitudeSlider, 1, 1);
  grid->addWidget(varioSlider, 1, 2);
  grid->addWidget(speedSlider, 1, 3);
  altitudeSwitch = new QCheckBox(controls);
  altitudeSwitch->setToolTip(tr("Switches on/off altitude drawing."));
  varioSwitch = new QCheckBox(controls);
  varioSwitch->setToolTip(tr("Switches on/off variometer drawing."));
  speedSwitch = new QCheckBox(controls);
  speedSwitch->setToolTip(tr("Switches on/off speed drawing."));
  grid->addWidget(altitudeSwitch, 2, 1);
  grid->addWidget(varioSwitch, 2, 2);
  grid->addWidget(speedSwitch, 2, 3);
  grid->addWidget(centred(tr("A"), controls), 3, 1);
  grid->addWidget(centred(tr("V"), controls), 3, 2);
  grid->addWidget(centred(tr("S"), controls), 3, 3);
  // The empty first column and last row take the spare room, which pushes the controls to the
  // right and to the top.
  grid->setColumnStretch(0, 10);
  grid->setRowStretch(4, 5);

  auto *column = new QVBoxLayout;
  column->setContentsMargins(5, 5, 5, 5);
  timeBox = new QSpinBox(controls);
  // The lower limit is 1 because slotShowGraph divides by this value.
  timeBox->setRange(1, 60);
  timeBox->setSingleStep(1);
  timeBox->setSuffix(QStringLiteral("s"));
  timeBox->setToolTip(tr("Time distance between two drawing points in seconds."));
  varioBox = new QSpinBox(controls);
  varioBox->setRange(0, 25);
  varioBox->setSingleStep(1);
  varioBox->setSuffix(QStringLiteral("m/s"));
  // The special text replaces the lowest value, so 0 reads as "Auto". The speed box works the same
  // way.
  varioBox->setSpecialValueText(tr("Auto"));
  varioBox->setToolTip(tr("Adjusts variometer scale."));
  speedBox = new QSpinBox(controls);
  speedBox->setRange(0, 350);
  speedBox->setSingleStep(25);
  speedBox->setSuffix(QStringLiteral("km/h"));
  speedBox->setSpecialValueText(tr("Auto"));
  speedBox->setToolTip(tr("Adjusts speed scale."));
  column->addWidget(centred(tr("Time Scale"), controls));
  column->addWidget(timeBox);
  column->addWidget(centred(tr("Vario Scale"), controls));
  column->addWidget(varioBox);
  column->addWidget(centred(tr("Speed Scale"), controls));
  column->addWidget(speedBox);
  column->addStretch(10);
  controlLayout->addLayout(grid);
  controlLayout->addLayout(column);

  // Keeps the graph from being dragged away completely; the controls may still be collapsed.
  splitter->setCollapsible(0, false);
  splitter->setSizes({600, controls->minimumSizeHint().width()});

  cursorLabel = new QLabel(this);
  cursorLabel->setFixedHeight(35);
  cursorLabel->setMinimumWidth(200);
  cursorLabel->setBackgroundRole(QPalette::Light);
  cursorLabel->setAutoFillBackground(true);
  cursorLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  layout->addWidget(cursorLabel);

  // Settings first, connections after: loading triggers no slot.
  timeScale = previousTimeScale = setting("/Evaluation/ScaleTime", 10, 1, 60);
  // The limits here repeat those of the spin boxes and sliders. If they differed, a control would
  // clamp the value on its own and the member would no longer match what is displayed.
  speedScale = setting("/Evaluation/ScaleSpeed", 0, 0, 350);
  varioScale = setting("/Evaluation/ScaleVario", 0, 0, 25);
  varioSmoothness = setting("/Evaluation/VarioSmoothness", 0, 0, 10);
  speedSmoothness = setting("/Evaluation/SpeedSmoothness", 0, 0, 10);
  altitudeSmoothness = setting("/Evaluation/AltitudeSmoothness", 0, 0, 10);
  timeBox->setValue(timeScale);
  speedBox->setValue(speedScale);
  varioBox->setValue(varioScale);
  varioSlider->setValue(varioSmoothness);
  speedSlider->setValue(speedSmoothness);
  altitudeSlider->setValue(altitudeSmoothness);
  varioSwitch->setChecked(globalSettings->value(QStringLiteral("/Evaluation/Vario"), true).toBool());
  speedSwitch->setChecked(globalSettings->value(QStringLiteral("/Evaluation/Speed"), true).toBool());
  altitudeSwitch->setChecked(globalSettings->value(QStringLiteral("/Evaluation/Altitude"), true).toBool());

  // clicked reports user actions only, unlike toggled, which setChecked would emit as well. The
  // switches have no member of their own; slotShowGraph reads their state directly.
  for (QCheckBox *box : {varioSwitch, altitudeSwitch, speedSwitch})
    connect(box, &QCheckBox::clicked, this, &EvaluationFrame::slotShowGraph);
  connect(varioSlider, &QSlider::valueChanged, this, &EvaluationFrame::slotVarioSmoothness);
  connect(speedSlider, &QSlider::valueChanged, this, &EvaluationFrame::slotSpeedSmoothness);
  connect(altitudeSlider, &QSlider::valueChanged, this, &EvaluationFrame::slotBaroSmoothness);
  connect(timeBox, &QSpinBox::valueChanged, this, &EvaluationFrame::slotScaleTime);
  connect(speedBox, &QSpinBox::valueChanged, this, &EvaluationFrame::slotScaleSpeed);
  connect(varioBox, &QSpinBox::valueChanged, this, &EvaluationFrame::slotScaleVario);
}

// The keys must match those read in the constructor. The switches can still be asked here, because
// child widgets are deleted only after this body, in the base class destructor.
EvaluationFrame::~EvaluationFrame()
{
  globalSettings->setValue(QStringLiteral("/Evaluation/ScaleTime"), timeScale);
  globalSettings->setValue(QStringLiteral("/Evaluation/ScaleSpeed"), speedScale);
  globalSettings->setValue(QStringLiteral("/Evaluation/ScaleVario"), varioScale);
  globalSettings->setValue(QStringLiteral("/Evaluation/VarioSmoothness"), varioSmoothness);
  globalSettings->setValue(QStringLiteral("/Evaluation/AltitudeSmoothness"), altitudeSmoothness);
  globalSettings->setValue(QStringLiteral("/Evaluation/SpeedSmoothness"), speedSmoothness);
  globalSettings->setValue(QStringLiteral("/Evaluation/Vario"), varioSwitch->isChecked());
  globalSettings->setValue(QStringLiteral("/Evaluation/Altitude"), altitudeSwitch->isChecked());
  globalSettings->setValue(QStringLiteral("/Evaluation/Speed"), speedSwitch->isChecked());
}

// Turns the time of the view's first cursor into a fix index. A negative search result becomes 0,
// and so does a missing flight, so a result of 0 does not prove that a fix was found.
int EvaluationFrame::getTaskStart() const
{
  if (flight == nullptr)
    return 0;
  return std::max(0, flight->searchPointByTime(int(view->getFirstCursor())));
}

// The counterpart for the second cursor, with the same fallback to 0 rather than to the last fix.
int EvaluationFrame::getTaskEnd() const
{
  if (flight == nullptr)
    return 0;
  return std::max(0, flight->searchPointByTime(int(view->getSecondCursor())));
}

QString EvaluationFrame::cursorText() const
{
  return cursorLabel->text();
}

// Stores the pointer without taking ownership. Null is allowed and still redraws, so that the view
// is updated when the flight goes away.
void EvaluationFrame::slotShowFlight(Flight *shown)
{
  flight = shown;
  slotShowGraph();
}

void EvaluationFrame::slotUpdateCursorText(const QString &text)
{
  cursorLabel->setText(text);
}

// The one way to a new drawing, used by the slots and the resize handlers. With a flight present
// it also scrolls horizontally to the focus time.
void EvaluationFrame::slotShowGraph()
{
  // Noted before drawing, so that a resize handler that meets this same size does not start
  // another drawing.
  graphArea = scrollArea->viewport()->size();
  view->showGraph(varioSwitch->isChecked(), speedSwitch->isChecked(), altitudeSwitch->isChecked(),
                  varioSmoothness, speedSmoothness, altitudeSmoothness, timeScale, speedScale, varioScale);
  if (flight != nullptr && flight->getTypeID() == int(MapElementType::Flight)) {
    // Seconds since the start divided by seconds per pixel, plus 100 pixels of left margin: 600 s
    // at a scale of 10 gives x = 160. The 64-bit type keeps the subtraction from overflowing.
    const qint64 x = (qint64(focusTime) - flight->getStartTime()) / timeScale + 100;
    // Limits x to what a widget's width can be before narrowing it to int. The last two arguments
    // ask for 50 pixels of room around the point.
    scrollArea->ensureVisible(int(std::clamp<qint64>(x, 0, QWIDGETSIZE_MAX)), 0, 50, 50);
  }
}

// Unlike the scale slots, the smoothness slots redraw without a flight too.
void EvaluationFrame::slotVarioSmoothness(int value)
{
  varioSmoothness = value;
  slotShowGraph();
}

void EvaluationFrame::slotBaroSmoothness(int value)
{
  altitudeSmoothness = value;
  slotShowGraph();
}

void EvaluationFrame::slotSpeedSmoothness(int value)
{
  speedSmoothness = value;
  slotShowGraph();
}

// The value is stored in any case, so a scale chosen before a flight is loaded applies to the
// first drawing.
void EvaluationFrame::slotScaleSpeed(int value)
{
  speedScale = value;
  if (flight != nullptr)
    slotShowGraph();
}

void EvaluationFrame::slotScaleVario(int value)
{
  varioScale = value;
  if (flight != nullptr)
    slotShowGraph();
}

// Changes the scale around the middle of the visible part: pixel to time with the old scale, then
// time to pixel with the new one in slotShowGraph.
void EvaluationFrame::slotScaleTime(int value)
{
  // Guards the later division, whatever value the slot is called with.
  timeScale = std::clamp(value, 1, 60);
  if (flight == nullptr) {
    // With nothing drawn there is no middle to keep, but both scales must agree before the next
    // change.
    previousTimeScale = timeScale;
    return;
  }
  // The inverse of the formula in slotShowGraph, using the scale the graph is still drawn with.
  // Scrolled to 400 in an area 600 wide at 10 s per pixel, the middle is (400 + 300 - 100) * 10 =
  // 6000 s after the start. At a new scale of 20 that moment lies at x = 400.
  const qint64 middle = flight->getStartTime() +
                        (qint64(scrollArea->horizontalScrollBar()->value()) + scrollArea->width() / 2 - 100) *
                          previousTimeScale;
  // The middle can fall into the left margin or beyond the end of the curve. std::clamp requires
  // that the start time is not after the end time.
  const qint64 clamped = std::clamp<qint64>(middle, flight->getStartTime(), flight->getEndTime());
  focusTime = flight->getPointByTime(int(clamped)).time;
  // Only now, since the calculation above needed the old scale.
  previousTimeScale = timeScale;
  slotShowGraph();
}

void EvaluationFrame::resizeEvent(QResizeEvent *event)
{
  QWidget::resizeEvent(event);
  // The area of a shown frame has its new size already (and the graph, by
  // the event filter); one of a frame being shown may not yet.
  if (scrollArea->viewport()->size() != graphArea)
    slotShowGraph();
}

// Watches the viewport's resize events but does not consume them: the base class decides the
// result, so the scroll area still handles its own events.
bool EvaluationFrame::eventFilter(QObject *watched, QEvent *event)
{
  if (watched == scrollArea->viewport() && event->type() == QEvent::Resize &&
      scrollArea->viewport()->size() != graphArea)
    slotShowGraph();
  return QWidget::eventFilter(watched, event);
}
