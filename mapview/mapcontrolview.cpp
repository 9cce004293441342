/*
 * Builds the panel that moves the map and chooses its scale, and converts between slider positions
 * and scales. The nine buttons act directly on globalMapMatrix. A change of the slider's position
 * goes through slotShowScaleChange() to the display; releasing the slider makes slotSetScale()
 * send the displayed value as scaleChanged. In the other direction slotShowMapData() puts the
 * matrix's scale into the display and the slider.
 */
#include "mapview/mapcontrolview.h"

#include "geo/mapmatrix.h"
#include "base/picturecache.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLCDNumber>
#include <QPushButton>
#include <QSlider>

#include <array>

MapControlView::MapControlView(QWidget *parent)
  : QWidget(parent)
{
  setObjectName(QStringLiteral("MapControlView"));
  setWhatsThis(tr("<html><b>The map control help</b><br><br>The map control provides the following "
                  "actions:<ul><li><i>Moving</i> the map by pressing an arrow button.<li><i>Center</i> the map "
                  "to the <i>Home</i> position by pressing the house button.<li><i>Zooming</i> the map by "
                  "moving the slider.</ul><br><br></html>"));

  // The buttons in compass order, the home button in the middle.
  struct Button
  {
    const char *icon;
    void (MapMatrix::*slot)();
  };
  // The order decides the layout: the loop below puts entry i at row 1 + i / 3 and column 1 + i %
  // 3, so east (i = 5) lands in row 2, column 3. Index 4 has to stay the home button, which gets
  // the tool tip.
  static const std::array<Button, 9> buttons{{
    {"movemap_nw_22.png", &MapMatrix::slotMoveMapNW},
    {"movemap_n_22.png", &MapMatrix::slotMoveMapN},
    {"movemap_ne_22.png", &MapMatrix::slotMoveMapNE},
    {"movemap_w_22.png", &MapMatrix::slotMoveMapW},
    {"std_gohome_22.png", &MapMatrix::slotCenterToHome},
    {"movemap_e_22.png", &MapMatrix::slotMoveMapE},
    {"movemap_sw_22.png", &MapMatrix::slotMoveMapSW},
    {"movemap_s_22.png", &MapMatrix::slotMoveMapS},
    {"movemap_se_22.png", &MapMatrix::slotMoveMapSE},
  }};

  auto *navigation = new QFrame(this);
  auto *navigationLayout = new QGridLayout(navigation);
  navigationLayout->setContentsMargins(0, 0, 0, 0);
  navigationLayout->setSpacing(2);
  QList<QPushButton *> pushButtons;
  for (int i = 0; i < int(buttons.size()); ++i) {
    auto *button = new QPushButton(navigation);
    button->setIcon(PictureCache::get(QLatin1String(buttons[i].icon)));
    if (i == 4)
      button->setToolTip(tr("Center to Home position"));
    button->setFixedHeight(button->sizeHint().height() + 4);
    button->setFixedWidth(button->sizeHint().width() + 4);
    navigationLayout->addWidget(button, 1 + i / 3, 1 + i % 3);
    pushButtons.append(button);
  }
  // Stretch around keeps the buttons together in the middle.
  for (int k : {0, 4}) {
    navigationLayout->setColumnStretch(k, 1);
    navigationLayout->setRowStretch(k, 1);
  }
  for (int k : {1, 2, 3}) {
    navigationLayout->setColumnStretch(k, 0);
    navigationLayout->setRowStretch(k, 0);
  }

  auto *sizeTitle = new QLabel(tr("Height/Width [km]:"), this);
  sizeTitle->setMinimumHeight(sizeTitle->sizeHint().height() + 5);

  sizeLabel = new QLabel(QStringLiteral("125/130"), this);
  sizeLabel->setMargin(5);
  sizeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  sizeLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  sizeLabel->setBackgroundRole(QPalette::Light);
  sizeLabel->setAutoFillBackground(true);

  auto *scaleTitle = new QLabel(tr("Scale:"), this);
  scaleTitle->setMinimumHeight(scaleTitle->sizeHint().height() + 10);

  scaleDisplay = new QLCDNumber(5, this);
  scaleDisplay->setBackgroundRole(QPalette::Light);
  scaleDisplay->setAutoFillBackground(true);

  auto *changeTitle = new QLabel(tr("Change Scale:"), this);
  changeTitle->setMinimumSize(changeTitle->sizeHint());

  scaleSlider = new QSlider(Qt::Horizontal, this);
  scaleSlider->setMinimum(1);
  scaleSlider->setMaximum(2);
  scaleSlider->setPageStep(1);
  // The slider bounds this to 1. The signals are connected further down, so these first values do
  // not reach the slots.
  scaleSlider->setValue(0);
  scaleSlider->setMinimumHeight(scaleSlider->sizeHint().height());

  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(10);
  layout->addWidget(navigation, 0, 0, 3, 1);
  layout->addWidget(sizeTitle, 0, 1, 1, 2, Qt::AlignCenter);
  layout->addWidget(sizeLabel, 1, 1, 1, 2);
  layout->addWidget(scaleTitle, 2, 1);
  layout->addWidget(scaleDisplay, 2, 2);
  layout->addWidget(changeTitle, 3, 0);
  layout->addWidget(scaleSlider, 3, 1, 1, 3);
  layout->setColumnStretch(4, 10);
  layout->setRowStretch(4, 10);

  connect(scaleSlider, &QSlider::valueChanged, this, &MapControlView::slotShowScaleChange);
  connect(scaleSlider, &QSlider::sliderReleased, this, &MapControlView::slotSetScale);
  // The buttons are connected once, here, so the map matrix has to exist before the panel is
  // built.
  if (globalMapMatrix) {
    for (int i = 0; i < int(buttons.size()); ++i)
      connect(pushButtons[i], &QPushButton::clicked, globalMapMatrix, buttons[i].slot);
  } else {
    qWarning("MapControlView: no map matrix to move");
  }
}

MapControlView::~MapControlView() = default;

// Each branch meets the one before at its bound (200, 500, 1000, 1500), so the scale has no jump:
// position 40 gives 200 and 41 gives 210. scaleToSlider() uses the same bounds; change both
// together.
int MapControlView::sliderToScale(int position)
{
  if (position <= 40)
    return 5 * position;
  if (position <= 70)
    return 10 * position - 200;
  if (position <= 95)
    return 20 * position - 900;
  if (position <= 105)
    return 50 * position - 3750;
  // Beyond the limits the configuration offers, on in steps of 100.
  return 1500 + 100 * (position - 105);
}

// Integer division drops what lies between two steps: 345 gives 145 / 10 + 40 = 54, and position
// 54 stands for 340.
int MapControlView::scaleToSlider(double scale)
{
  const int t = int(scale);
  if (scale <= 200)
    return t / 5;
  if (scale <= 500)
    return (t - 200) / 10 + 40;
  if (scale <= 1000)
    return (t - 500) / 20 + 70;
  if (scale <= 1500)
    return (t - 1000) / 50 + 95;
  return (t - 1500) / 100 + 105;
}

void MapControlView::slotShowMapData(QSize size)
{
  const double scale = globalMapMatrix ? globalMapMatrix->getScale() : 0.0;
  sizeLabel->setText(QStringLiteral("<html><TT>%1/%2</TT></html>")
                       .arg(QString::number(size.height() * scale / 1000.0, 'f', 1),
                            QString::number(size.width() * scale / 1000.0, 'f', 1)));
  // Comes before setValue(), which signals only a changed position: 207 belongs to position 40, so
  // a slider already there leaves 207 on display, while one coming from elsewhere replaces it by
  // 200.
  scaleDisplay->display(scale);
  // A new position shows the scale of that position instead.
  scaleSlider->setValue(scaleToSlider(scale));
}

void MapControlView::slotShowScaleChange(int position)
{
  const int shown = sliderToScale(position);
  scaleDisplay->display(shown);
  if (!globalMapMatrix)
    return;
  // Holds the slider at the matrix's limits. setValue() runs this slot again for the new position,
  // which corrects the display; the nesting ends because an unchanged position signals nothing.
  if (shown > globalMapMatrix->getScale(4))
    scaleSlider->setValue(scaleToSlider(globalMapMatrix->getScale(4)));
  if (shown < globalMapMatrix->getScale(0))
    scaleSlider->setValue(scaleToSlider(globalMapMatrix->getScale(0)));
}

// Reads the display, not the slider, so a release without a move sends the exact scale shown, such
// as 207, instead of the rounded 200.
void MapControlView::slotSetScale()
{
  emit scaleChanged(scaleDisplay->value());
}

// A current position outside the new range is moved into it, which changes the display but sends
// no scaleChanged.
void MapControlView::slotSetMinMaxValue(int lowerLimit, int upperLimit)
{
  scaleSlider->setMinimum(scaleToSlider(lowerLimit));
  scaleSlider->setMaximum(scaleToSlider(upperLimit));
}
