/*
 * Edits which waypoint catalogue counts as the default, held in two global settings: a mode and a
 * file name. The constructor fills the radio buttons and the path field from the stored values,
 * the slots change only these widgets, and nothing is written before save() runs. TevraConfig
 * reads the same two settings and, in the last-used mode, can replace the name while this page
 * exists.
 */
#include "config/configwaypointpage.h"

#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "config/configpathpage.h"
#include "config/tevraconfig.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// TevraConfig spells out both keys again in its catalogue functions; a key changed here must be
// changed there too.
const QString modeKey = QStringLiteral("/Waypoints/DefaultWaypointCatalog");
const QString nameKey = QStringLiteral("/Waypoints/DefaultCatalogName");

// A missing key counts as LastUsed, the same fallback that TevraConfig uses. The number is not
// checked against the enum, so callers must cope with a mode that has no button.
int storedMode()
{
  return globalSettings->value(modeKey, int(TevraConfig::LastUsed)).toInt();
}

QString storedName()
{
  return globalSettings->value(nameKey, QString()).toString();
}

} // namespace

ConfigWaypointPage::ConfigWaypointPage(QWidget *parent, const ConfigPathPage &pathPage)
    : QWidget(parent), paths(pathPage)
{
  setObjectName(QStringLiteral("WaypointPage"));

  auto *group = new QGroupBox(tr("Default Catalog"), this);
  auto *groupLayout = new QVBoxLayout(group);
  modeGroup = new QButtonGroup(this);
  modeGroup->setExclusive(true);
  // The mode itself becomes the button id, so idClicked and checkedId() deliver the value to store
  // without a mapping. QT_TR_NOOP only marks the texts for translation; tr() translates them in
  // the loop.
  const std::pair<const char *, TevraConfig::DefaultCatalogMode> modes[] = {
      {QT_TR_NOOP("Empty"), TevraConfig::Empty},
      {QT_TR_NOOP("Last used"), TevraConfig::LastUsed},
      {QT_TR_NOOP("Specific"), TevraConfig::Specific},
  };
  for (const auto &[text, mode] : modes) {
    auto *button = new QRadioButton(tr(text), group);
    modeGroup->addButton(button, mode);
    groupLayout->addWidget(button);
  }
  connect(modeGroup, &QButtonGroup::idClicked, this, &ConfigWaypointPage::slotSelectDefaultCatalog);

  pathEdit = new QLineEdit(storedName(), group);
  pathEdit->setObjectName(QStringLiteral("CatalogPath"));
  pathEdit->setMinimumWidth(350);
  chooseButton = new QPushButton(group);
  chooseButton->setObjectName(QStringLiteral("ChooseCatalog"));
  chooseButton->setIcon(PictureCache::get(QStringLiteral("std_fileopen_16.png")));
  chooseButton->setToolTip(tr("Press button to make a specific catalog selection."));
  const QSize hint = chooseButton->sizeHint();
  chooseButton->setMinimumSize(hint.width() + 5, hint.height() + 5);
  connect(chooseButton, &QPushButton::clicked, this, &ConfigWaypointPage::slotSearchDefaultWaypoint);
  auto *pathGrid = new QGridLayout;
  pathGrid->setSpacing(10);
  pathGrid->addWidget(pathEdit, 0, 0);
  pathGrid->setColumnStretch(0, 10);
  pathGrid->addWidget(chooseButton, 0, 1);
  groupLayout->addLayout(pathGrid);

  auto *defaultButton = new QPushButton(tr("Default"), this);
  defaultButton->setObjectName(QStringLiteral("DefaultCatalog"));
  defaultButton->setMaximumWidth(defaultButton->sizeHint().width() + 10);
  defaultButton->setMinimumHeight(defaultButton->sizeHint().height() + 2);
  connect(defaultButton, &QPushButton::clicked, this, &ConfigWaypointPage::slotDefaultWaypoint);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(10);
  layout->addWidget(defaultButton, 0, Qt::AlignLeft);

  // Has to come last, since the slot uses the button group, the path field and the chooser button.
  slotSelectDefaultCatalog(storedMode());
}

ConfigWaypointPage::~ConfigWaypointPage() = default;

void ConfigWaypointPage::slotSelectDefaultCatalog(int mode)
{
  // A mode without a button checks nothing and disables the path; on a fresh page checkedId() then
  // stays -1, which save() takes as no choice.
  if (QAbstractButton *button = modeGroup->button(mode))
    button->setChecked(true);
  pathEdit->setEnabled(mode == TevraConfig::Specific);
  chooseButton->setEnabled(mode == TevraConfig::Specific);
}

void ConfigWaypointPage::slotSearchDefaultWaypoint()
{
  const QString filter =
      tr("All formats") +
      QStringLiteral(" (WELT2000.TXT *.da4 *.DA4 *.dat *.DAT *.dbt *.DBT *.cup *.CUP *.tevrawp *.TEVRAWP *.pmw "
                     "*.PMW *.txt *.TXT);;") +
      tr("Tevra") + QStringLiteral(" (*.tevrawp *.TEVRAWP);;") + tr("Pelmora") + QStringLiteral(" (*.pmw *.PMW);;") +
      tr("Cambridge") + QStringLiteral(" (*.dat *.DAT);;") + tr("Filser txt") + QStringLiteral(" (*.txt *.TXT);;") +
      tr("Filser da4") + QStringLiteral(" (*.da4 *.DA4);;") + tr("SeeYou") + QStringLiteral(" (*.cup *.CUP);;") +
      tr("Volkslogger") + QStringLiteral(" (*.dbt *.DBT);;") + tr("Welt2000") + QStringLiteral(" (WELT2000.TXT)");
  const QString chosen = UserInteraction::instance().openFileName(window(), tr("Select a default catalog"),
                                                                  paths.waypointDirectory(), filter);
  if (!chosen.isEmpty())
    pathEdit->setText(chosen);
}

// Touches only the widgets. The stored name is shown again only if it was stored under LastUsed:
// with Specific and "a.cup" stored, the field is cleared, because that file was picked, not opened
// last.
void ConfigWaypointPage::slotDefaultWaypoint()
{
  pathEdit->setText(storedMode() == TevraConfig::LastUsed ? storedName() : QString());
  slotSelectDefaultCatalog(TevraConfig::LastUsed);
}

void ConfigWaypointPage::save()
{
  // Read before the mode is written, because the LastUsed case must still see the previous one.
  const int oldMode = storedMode();
  // A stored mode the page does not offer stays as it was until one is chosen.
  const int mode = modeGroup->checkedId() < 0 ? oldMode : modeGroup->checkedId();
  globalSettings->setValue(modeKey, mode);
  switch (mode) {
  case TevraConfig::Empty:
    globalSettings->setValue(nameKey, QString());
    break;
  // Going from LastUsed to LastUsed leaves the name alone and ignores the field, whose text may be
  // older than a name stored since the page was built.
  case TevraConfig::LastUsed:
    // A newly chosen "Last used" waits for the next catalogue opened.
    if (oldMode != TevraConfig::LastUsed)
      globalSettings->setValue(nameKey, QString());
    break;
  case TevraConfig::Specific:
    globalSettings->setValue(nameKey, pathEdit->text());
    break;
  default:
    break;
  }
}
