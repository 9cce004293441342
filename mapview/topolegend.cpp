/*
 * Builds a scrolling column of coloured labels, one for each terrain level, and frames the one
 * that matches a given elevation. A single table of lower bounds feeds the row texts and the hash
 * that turns an elevation into a level. The constructor must fill both the hash and the row list,
 * since the selection and recolouring slots look levels up there.
 */
#include "mapview/topolegend.h"

#include "looks/mapconfig.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <array>

namespace {

// Lower bounds of the terrain levels in metres.
constexpr std::array<short, TopoLegend::LevelCount> levelBounds{
  -1,   0,    10,   25,   50,   75,   100,  150,  200,  250,  300,  350,  400,  450,  500,  600,  700,
  800,  900,  1000, 1250, 1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250, 3500, 3750, 4000, 4250, 4500,
  4750, 5000, 5250, 5500, 5750, 6000, 6250, 6500, 6750, 7000, 7250, 7500, 7750, 8000, 8250, 8500, 8750};

QPalette levelPalette(int level)
{
  QPalette palette;
  // Without a configuration the row keeps the default palette.
  if (globalMapConfig)
    palette.setColor(QPalette::Window, globalMapConfig->getIsoColor(level));
  return palette;
}

} // namespace

TopoLegend::TopoLegend(QWidget *parent)
  : QWidget(parent)
{
  for (int i = 0; i < LevelCount; ++i)
    levelOfBound.insert(levelBounds[i], short(i));

  auto *layout = new QHBoxLayout(this);
  auto *content = new QWidget(this);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  QFont legendFont = font();
  legendFont.setPointSizeF(9.5);
  setFont(legendFont);
  const QFontMetrics metrics(legendFont);

  if (!globalMapConfig)
    qWarning("TopoLegend: no map configuration, the rows have no terrain colours");
  // Built from the highest level down, so level 50 lands at index 0 of rows; row() relies on this
  // order.
  for (int level = LevelCount - 1; level >= 0; --level) {
    auto *label = new QLabel(levelText(level), content);
    label->setAlignment(Qt::AlignHCenter);
    label->setMinimumWidth(metrics.horizontalAdvance(label->text()) + 10);
    label->setBackgroundRole(QPalette::Window);
    // A label paints its Window colour only when it fills its own background.
    label->setAutoFillBackground(true);
    label->setPalette(levelPalette(level));
    column->addWidget(label, 0);
    rows.append(label);
  }

  setMinimumWidth(180);
  setMaximumWidth(200);
  setMinimumHeight(180);

  scrollArea = new QScrollArea(this);
  scrollArea->setWidget(content);
  scrollArea->setWidgetResizable(true);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(scrollArea);
  setLayout(layout);
}

TopoLegend::~TopoLegend() = default;

int TopoLegend::levelBound(int level)
{
  return level >= 0 && level < LevelCount ? levelBounds[level] : -1;
}

QString TopoLegend::levelText(int level)
{
  // Out-of-range levels fall into the two end texts; in between, level 2 gives "10 - 25 m" from
  // its own bound and the next.
  if (level <= 0)
    return tr("< 0 m (water)");
  if (level >= LevelCount - 1)
    return QStringLiteral(">= %1 m").arg(levelBounds[LevelCount - 1]);
  return QStringLiteral("%1 - %2 m").arg(levelBounds[level]).arg(levelBounds[level + 1]);
}

QLabel *TopoLegend::row(int level) const
{
  return level >= 0 && level < LevelCount ? rows.at(LevelCount - 1 - level) : nullptr;
}

// Bounds are matched exactly: 500 gives level 14, while 510 is not in the hash and gives level 0.
void TopoLegend::slotSelectElevation(int elevation)
{
  if (!isVisible())
    return;
  // Only the bounds themselves name a level; an elevation beyond 16 bits
  // is none of them.
  const int index = elevation == short(elevation) ? levelOfBound.value(short(elevation), 0) : 0;
  if (index == selected)
    return;

  if (QLabel *label = row(index)) {
    scrollArea->ensureVisible(10, label->y(), 50, 50);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  // selected is still the old level here; at -1 row() returns null and there is nothing to
  // unframe.
  if (QLabel *previous = row(selected))
    previous->setFrameStyle(QFrame::NoFrame);
  selected = index;
}

void TopoLegend::slotUpdateElevationColors()
{
  for (int level = LevelCount - 1; level >= 0; --level)
    row(level)->setPalette(levelPalette(level));
}
