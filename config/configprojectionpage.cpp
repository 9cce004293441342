/*
 * Lets the user pick a map projection and edit its parameters. The constructor loads the type and
 * four kept values from the settings. slotSelectProjection then moves numbers between those values
 * and the entries: it takes back what the entries show for the old type, then fills them for the
 * new one. Both projections share the first entry, so shown records whose numbers are on display.
 * saveParameters writes the kept values, not the entries, so typed numbers are stored only if
 * slotSelectProjection has committed them before.
 */
#include "config/configprojectionpage.h"

#include "base/globalsettings.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int defaultParallel1 = 32400000;
constexpr int defaultParallel2 = 30000000;
constexpr int defaultOrigin = 0;
constexpr int defaultCylinderParallel = 27000000;
// The map matrix starts with the Lambert projection when none is stored; the
// page offers the same, so that an untouched Save keeps the projection.
constexpr int defaultType = 0;
} // namespace

ConfigProjectionPage::ConfigProjectionPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("MapProjectionPage"));

  auto *typeGroup = new QGroupBox(tr("Type of Projection"), this);
  auto *typeGrid = new QGridLayout(typeGroup);
  typeGrid->setSpacing(10);
  typeBox = new QComboBox(this);
  typeBox->setObjectName(QStringLiteral("ProjectionType"));
  typeBox->addItem(tr("Conical orthomorphic (Lambert)"));
  typeBox->addItem(tr("Cylindrical Equidistant (Plate Carr\u00e9)"));
  typeGrid->addWidget(typeBox, 0, 0);
  typeGrid->setColumnStretch(1, 10);
  // activated fires when the user picks an item, not on setCurrentIndex, so code that sets the
  // index has to call slotSelectProjection itself.
  connect(typeBox, &QComboBox::activated, this, &ConfigProjectionPage::slotSelectProjection);

  auto *setupGroup = new QGroupBox(tr("Setup Projection"), this);
  auto *form = new QFormLayout(setupGroup);
  form->setSpacing(10);
  firstEdit = new LatEdit(setupGroup, 1);
  secondEdit = new LatEdit(setupGroup, 1);
  originEdit = new LongEdit(setupGroup, 1);
  // The list type is spelled out because LatEdit and LongEdit pointers differ, and no common type
  // could be deduced from the braces.
  for (QWidget *edit : std::initializer_list<QWidget *>{firstEdit, secondEdit, originEdit})
    edit->setMinimumWidth(150);
  // Both labels are members because hiding an entry of the form leaves its label visible;
  // slotSelectProjection hides the two together.
  secondLabel = new QLabel(tr("2. Standard Parallel") + ':', setupGroup);
  originLabel = new QLabel(tr("Origin Longitude") + ':', setupGroup);
  form->addRow(tr("1. Standard Parallel") + ':', firstEdit);
  form->addRow(secondLabel, secondEdit);
  form->addRow(originLabel, originEdit);

  auto *defaultButton = new QPushButton(tr("Default"), this);
  defaultButton->setMaximumWidth(defaultButton->sizeHint().width() + 10);
  defaultButton->setMinimumHeight(defaultButton->sizeHint().height() + 2);
  connect(defaultButton, &QPushButton::clicked, this, &ConfigProjectionPage::slotDefaultProjection);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(typeGroup);
  layout->addSpacing(20);
  layout->addWidget(setupGroup);
  layout->addStretch(10);
  layout->addWidget(defaultButton, 0, Qt::AlignLeft);

  lambertParallel1 = globalSettings->value(QStringLiteral("/LambertProjection/Parallel1"), defaultParallel1).toInt();
  lambertParallel2 = globalSettings->value(QStringLiteral("/LambertProjection/Parallel2"), defaultParallel2).toInt();
  lambertOrigin = globalSettings->value(QStringLiteral("/LambertProjection/Origin"), defaultOrigin).toInt();
  cylinderParallel =
      globalSettings->value(QStringLiteral("/CylindricalProjection/Parallel"), defaultCylinderParallel).toInt();
  const int type = globalSettings->value(QStringLiteral("/MapData/ProjectionType"), defaultType).toInt();
  typeBox->setCurrentIndex(type);
  // shown is still NoType here, so this call fills the entries without first copying their initial
  // content over the values just loaded.
  slotSelectProjection(type);
}

ConfigProjectionPage::~ConfigProjectionPage() = default;

int ConfigProjectionPage::selectedType() const
{
  return typeBox->currentIndex();
}

void ConfigProjectionPage::slotSelectProjection(int type)
{
  // The commit comes first, as refilling the entries below would lose the numbers typed for the
  // old type. NoType matches neither branch and leaves the kept values alone.
  if (shown == Lambert) {
    lambertParallel1 = firstEdit->getCoordinate();
    lambertParallel2 = secondEdit->getCoordinate();
    lambertOrigin = originEdit->getCoordinate();
  } else if (shown == Cylindrical) {
    cylinderParallel = firstEdit->getCoordinate();
  }

  const bool lambert = type == Lambert;
  // Another type, such as NoType, leaves rows and entries as they are, so the call only commits.
  if (type == Lambert || type == Cylindrical) {
    secondEdit->setVisible(lambert);
    secondLabel->setVisible(lambert);
    originEdit->setVisible(lambert);
    originLabel->setVisible(lambert);
  }
  if (type == Lambert) {
    firstEdit->setCoordinate(lambertParallel1);
    secondEdit->setCoordinate(lambertParallel2);
    originEdit->setCoordinate(lambertOrigin);
  } else if (type == Cylindrical) {
    firstEdit->setCoordinate(cylinderParallel);
  }
  shown = type;
}

// Resets the parameters of both projections, not just the selected one, and returns to Lambert.
// The settings stay unchanged until a save.
void ConfigProjectionPage::slotDefaultProjection()
{
  lambertParallel1 = defaultParallel1;
  lambertParallel2 = defaultParallel2;
  lambertOrigin = defaultOrigin;
  cylinderParallel = defaultCylinderParallel;
  // Otherwise the call below would commit the old entries over the defaults: with Lambert shown,
  // lambertParallel1 would lose its 32400000 again.
  shown = NoType;
  typeBox->setCurrentIndex(defaultType);
  slotSelectProjection(defaultType);
}

void ConfigProjectionPage::saveType()
{
  globalSettings->setValue(QStringLiteral("/MapData/ProjectionType"), typeBox->currentIndex());
}

void ConfigProjectionPage::saveParameters()
{
  globalSettings->setValue(QStringLiteral("/LambertProjection/Parallel1"), lambertParallel1);
  globalSettings->setValue(QStringLiteral("/LambertProjection/Parallel2"), lambertParallel2);
  globalSettings->setValue(QStringLiteral("/LambertProjection/Origin"), lambertOrigin);
  globalSettings->setValue(QStringLiteral("/CylindricalProjection/Parallel"), cylinderParallel);
}

// Stores the setting at once, without saveParameters, and does not refresh the entry.
void ConfigProjectionPage::takeHomeLatitude(int latitude)
{
  cylinderParallel = latitude;
  globalSettings->setValue(QStringLiteral("/CylindricalProjection/Parallel"), cylinderParallel);
}
