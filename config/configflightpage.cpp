/*
 * Edits the line widths and colours of flight paths. Two constant tables tie settings keys to
 * labels, and their row index is also the index into the widget arrays and, for colours, the id in
 * the button group. The chosen colours live in the colors array and the buttons merely show them,
 * whereas the widths live in the spin boxes alone. The constructor reads the settings, the slots
 * change the page, and only save() writes.
 */
#include "config/configflightpage.h"

#include "base/colorsetting.h"
#include "base/globalsettings.h"
#include "base/userinteraction.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The label is stored untranslated: QT_TRANSLATE_NOOP marks it for the translation files, and tr()
// translates it when the page is built.
struct ColorRow
{
  const char *key;
  const char *label;
  QRgb defaultColor;
};

// Indexed by colour id.
constexpr ColorRow colorRows[] = {
    {"/FlightColor/LeftTurn", QT_TRANSLATE_NOOP("ConfigFlightPage", "Left turn"), qRgb(255, 50, 0)},
    {"/FlightColor/RightTurn", QT_TRANSLATE_NOOP("ConfigFlightPage", "Right turn"), qRgb(50, 255, 0)},
    {"/FlightColor/MixedTurn", QT_TRANSLATE_NOOP("ConfigFlightPage", "Mixed turn"), qRgb(200, 0, 200)},
    {"/FlightColor/Straight", QT_TRANSLATE_NOOP("ConfigFlightPage", "Straight"), qRgb(0, 50, 255)},
    {"/FlightColor/Solid", QT_TRANSLATE_NOOP("ConfigFlightPage", "Solid"), qRgb(0, 100, 200)},
    {"/FlightColor/EngineNoise", QT_TRANSLATE_NOOP("ConfigFlightPage", "Engine noise"), qRgb(255, 255, 255)},
};

// Has no default of its own, since all widths share defaultWidth.
struct WidthRow
{
  const char *key;
  const char *label;
};

// The loops run to WidthCount and not to the length of this table, so it needs at least that many
// rows.
constexpr WidthRow widthRows[] = {
    {"/FlightPathLine/Altitude", QT_TRANSLATE_NOOP("ConfigFlightPage", "Altitude")},
    {"/FlightPathLine/Cycling", QT_TRANSLATE_NOOP("ConfigFlightPage", "Cycling")},
    {"/FlightPathLine/Speed", QT_TRANSLATE_NOOP("ConfigFlightPage", "Speed")},
    {"/FlightPathLine/Vario", QT_TRANSLATE_NOOP("ConfigFlightPage", "Vario")},
    {"/FlightPathLine/Solid", QT_TRANSLATE_NOOP("ConfigFlightPage", "Solid")},
    {"/FlightPathLine/Engine", QT_TRANSLATE_NOOP("ConfigFlightPage", "Engine")},
};

constexpr int defaultWidth = 4;

QPushButton *defaultButton(const QString &text, QWidget *parent)
{
  auto *button = new QPushButton(text, parent);
  button->setMaximumWidth(button->sizeHint().width() + 10);
  button->setMinimumHeight(button->sizeHint().height() + 2);
  return button;
}

} // namespace

ConfigFlightPage::ConfigFlightPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("FlightPage"));

  // Has to come before the buttons are made, because their loop paints each one with the colour
  // read here.
  for (size_t id = 0; id < ColorCount; ++id)
    colors[id] = ColorSetting::read(QLatin1String(colorRows[id].key), QColor(colorRows[id].defaultColor));

  auto *widthGroup = new QGroupBox(tr("Flight Path Line Width"), this);
  widthGroup->setToolTip(tr("Set pen line width in pixel."));
  auto *widthGrid = new QGridLayout(widthGroup);
  widthGrid->setSpacing(10);
  for (size_t i = 0; i < WidthCount; ++i) {
    auto *box = new QSpinBox(widthGroup);
    // Cuts off the 16 characters of "/FlightPathLine/", so "/FlightPathLine/Altitude" gives the
    // name "Altitude". A key with another prefix needs another number.
    box->setObjectName(QLatin1String(widthRows[i].key).mid(16));
    box->setRange(1, 9);
    box->setSingleStep(1);
    box->setButtonSymbols(QSpinBox::PlusMinus);
    // setValue clamps to the range set above: a stored 12 shows as 9, and the next save() writes
    // 9.
    box->setValue(globalSettings->value(QLatin1String(widthRows[i].key), defaultWidth).toInt());
    widthBoxes[i] = box;
    // Two label and box pairs per grid row: i = 3 gives row 1 and column 2, with its box in column
    // 3.
    const int row = int(i) / 2;
    const int column = int(i) % 2 * 2;
    widthGrid->addWidget(new QLabel(tr(widthRows[i].label) + ':', widthGroup), row, column, Qt::AlignRight);
    widthGrid->addWidget(box, row, column + 1);
  }
  widthGrid->setRowMinimumHeight(3, 10);
  QPushButton *widthDefault = defaultButton(tr("Default"), widthGroup);
  widthGrid->addWidget(widthDefault, 4, 0, Qt::AlignLeft);
  widthGrid->setColumnStretch(4, 10);
  connect(widthDefault, &QPushButton::clicked, this, &ConfigFlightPage::slotDefaultFlightPathLines);

  auto *colorGroup = new QGroupBox(tr("Flight Path Colors"), this);
  auto *colorGrid = new QGridLayout(colorGroup);
  colorGrid->setSpacing(10);
  auto *buttons = new QButtonGroup(this);
  for (size_t id = 0; id < ColorCount; ++id) {
    auto *button = new QPushButton(colorGroup);
    // Cuts off the 13 characters of "/FlightColor/", leaving for example "LeftTurn".
    button->setObjectName(QLatin1String(colorRows[id].key).mid(13));
    button->setFixedSize(92, 24);
    // Stored before the call of setColor, which reaches the button through this array.
    colorButtons[id] = button;
    setColor(int(id), colors[id]);
    buttons->addButton(button, int(id));
    // Filled downwards, three colours to a column pair: id 4 gives row 1 and column 2, with its
    // button in column 3.
    const int row = int(id) % 3;
    const int column = int(id) / 3 * 2;
    colorGrid->addWidget(new QLabel(tr(colorRows[id].label) + ':', colorGroup), row, column, Qt::AlignRight);
    colorGrid->addWidget(button, row, column + 1);
  }
  colorGrid->setRowMinimumHeight(3, 10);
  QPushButton *colorDefault = defaultButton(tr("Default"), colorGroup);
  colorGrid->addWidget(colorDefault, 4, 0, Qt::AlignLeft);
  connect(colorDefault, &QPushButton::clicked, this, &ConfigFlightPage::slotDefaultFlightPathColors);
  connect(buttons, &QButtonGroup::idClicked, this, &ConfigFlightPage::slotSelectFlightTypeColor);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(widthGroup);
  layout->addWidget(colorGroup);
  layout->addStretch(10);
}

ConfigFlightPage::~ConfigFlightPage() = default;

// Keeps the stored colour and the swatch on the button in step, so colour changes go through here
// once the page is built. The id must be a valid index, as it is not checked.
void ConfigFlightPage::setColor(int id, const QColor &color)
{
  colors[size_t(id)] = color;
  QPixmap swatch(82, 14);
  swatch.fill(color);
  colorButtons[size_t(id)]->setIcon(swatch);
  colorButtons[size_t(id)]->setIconSize(swatch.size());
}

void ConfigFlightPage::slotSelectFlightTypeColor(int id)
{
  // colors, colorRows and colorButtons are indexed with the id below, so an id outside 0 to 5 must
  // not get through.
  if (id < 0 || id >= ColorCount)
    return;
  const QColor chosen =
      UserInteraction::instance().color(window(), colors[size_t(id)], tr(colorRows[size_t(id)].label));
  // An invalid colour means that none was chosen, and the present one stays.
  if (chosen.isValid())
    setColor(id, chosen);
}

void ConfigFlightPage::slotDefaultFlightPathLines()
{
  // Changes only the boxes; the settings keep the old widths until save().
  for (QSpinBox *box : widthBoxes)
    box->setValue(defaultWidth);
}

void ConfigFlightPage::slotDefaultFlightPathColors()
{
  for (size_t id = 0; id < ColorCount; ++id)
    setColor(int(id), QColor(colorRows[id].defaultColor));
}

void ConfigFlightPage::save()
{
  for (size_t id = 0; id < ColorCount; ++id)
    ColorSetting::write(QLatin1String(colorRows[id].key), colors[id]);
  for (size_t i = 0; i < WidthCount; ++i)
    globalSettings->setValue(QLatin1String(widthRows[i].key), widthBoxes[i]->value());
}
