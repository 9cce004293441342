/*
 * Puts one list of map elements above two look editors, one for the screen and one for print. A
 * new list index goes to two slots, which turn it into the element id kept as the entry's item
 * data and hand that id to their editor, so both editors follow the same choice. A reset first
 * asks the user and then reaches both editors through the signal setMapElements2Default. The page
 * touches no settings itself: edits stay in the editors' memory until their slotOk() runs.
 */
#include "config/configmapelementpage.h"

#include "base/userinteraction.h"
#include "config/configmapelement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The texts are compile-time constants that are merely marked for translation. tr() looks them up
// when the page is built, so the context in the marks has to stay the class name.
struct ListEntry
{
  const char *text; // null: a separator line
  // Independent of the position in the list: "Airspace G" stands at index 7 but has id 33.
  int elementId;
};

// Not sorted: the order of the list as the user sees it.
constexpr ListEntry entries[] = {
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace A"), 6},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace B"), 7},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace C"), 8},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace D"), 9},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace E (low)"), 10},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace E"), 11},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace F"), 12},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace G"), 33},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Airspace FIR"), 13},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Control C"), 14},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Control D"), 15},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Danger/Prohibited"), 16},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Glider Sector"), 21},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Low Flight Area"), 17},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Restricted"), 18},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "RMZ"), 32},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "TMZ"), 20},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "WaveWindow"), 22},
    {nullptr, ConfigMapElementPage::SeparatorId},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Aerial Cable"), 26},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Canal"), 4},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "City"), 5},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Forest"), 23},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Motorway"), 1},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Road"), 0},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Railway"), 2},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Railway Double"), 25},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "River / Lake"), 3},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Temporarily River / Lake"), 27},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Glacier"), 28},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Pack Ice"), 29},
    {nullptr, ConfigMapElementPage::SeparatorId},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "FAI Area <500 km"), 30},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "FAI Area >500 km"), 31},
    {QT_TRANSLATE_NOOP("ConfigMapElementPage", "Trail"), 24},
};

} // namespace

ConfigMapElementPage::ConfigMapElementPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("MapPage"));

  auto *group = new QGroupBox(tr("Visible Map Elements"), this);
  elementBox = new QComboBox(group);
  elementBox->setObjectName(QStringLiteral("ElementList"));
  // The id travels with the entry, so entries can be reordered without touching the slots, as long
  // as "Airspace A" stays first. A separator is an ordinary entry that the user can select;
  // SeparatorId lets the slots tell it apart.
  for (const ListEntry &entry : entries)
    elementBox->addItem(QIcon(), entry.text ? tr(entry.text) : QStringLiteral("-------------"), entry.elementId);

  drawWidget = new ConfigMapElement(this, true);
  drawWidget->setObjectName(QStringLiteral("configDrawWidget"));
  printWidget = new ConfigMapElement(this, false);
  printWidget->setObjectName(QStringLiteral("configPrintWidget"));

  auto *tabs = new QTabWidget(group);
  tabs->setObjectName(QStringLiteral("tabView"));
  tabs->addTab(drawWidget, tr("Display"));
  tabs->addTab(printWidget, tr("Print"));
  tabs->setTabEnabled(0, true);

  auto *grid = new QGridLayout(group);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->addWidget(elementBox, 0, 0);
  grid->addWidget(tabs, 1, 0, 1, 2);
  grid->setColumnStretch(1, 10);

  auto *defaultButton = new QPushButton(tr("Defaults"), this);
  defaultButton->setToolTip(tr("All map elements are set to their default values."));
  defaultButton->setMaximumWidth(defaultButton->sizeHint().width() + 10);
  defaultButton->setMinimumHeight(defaultButton->sizeHint().height() + 2);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(10);
  layout->addWidget(defaultButton, 0, Qt::AlignLeft);

  connect(defaultButton, &QPushButton::clicked, this, &ConfigMapElementPage::slotSetMapElements2Default);
  connect(this, &ConfigMapElementPage::setMapElements2Default, drawWidget, &ConfigMapElement::slotDefaultElements);
  connect(this, &ConfigMapElementPage::setMapElements2Default, printWidget, &ConfigMapElement::slotDefaultElements);
  // Connected after the list is filled and the editors exist: the first addItem() makes its entry
  // current and emits this signal, which would reach the slots while the editor pointers are still
  // null. Since that signal goes unheard, the first element has to be selected by hand below.
  connect(elementBox, &QComboBox::currentIndexChanged, this, &ConfigMapElementPage::slotSelectDrawElement);
  connect(elementBox, &QComboBox::currentIndexChanged, this, &ConfigMapElementPage::slotSelectPrintElement);

  // The list opens on its first entry, "Airspace A".
  drawWidget->slotSelectElement(6);
  printWidget->slotSelectElement(6);
}

ConfigMapElementPage::~ConfigMapElementPage() = default;

// Index 7 gives id 33, for example. At index 18, the first separator, the editor is left alone and
// keeps showing the element chosen before.
void ConfigMapElementPage::slotSelectDrawElement(int index)
{
  const int id = elementBox->itemData(index).toInt();
  if (id != SeparatorId)
    drawWidget->slotSelectElement(id);
}

// Same lookup for the print editor; both slots have to skip the same entries, or the two tabs
// would show different elements.
void ConfigMapElementPage::slotSelectPrintElement(int index)
{
  const int id = elementBox->itemData(index).toInt();
  if (id != SeparatorId)
    printWidget->slotSelectElement(id);
}

// "No" is the preselected answer, and anything but "Yes" leaves both editors as they are. After
// "Yes" the built-in looks are in the editors' memory, not yet in the settings.
void ConfigMapElementPage::slotSetMapElements2Default()
{
  const QString text = QStringLiteral("<html>") +
                       tr("Please note that all map elements are reset to their default values!") +
                       QStringLiteral("<br><br>") + tr("Do you really want that?") + QStringLiteral("</html>");
  const auto answer = UserInteraction::question(window(), tr("Reset to Defaults?"), text,
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes)
    emit setMapElements2Default();
}
