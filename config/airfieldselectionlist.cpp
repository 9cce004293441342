/*
 * Offers the map's gliding sites and airfields by name and hands the chosen one on by signal. Each
 * fill builds a hash from name to country and position beside the combo box, so confirming a row
 * reads these copies and does not go back to the map. Typing only moves the current row of the
 * box; the Set button, or Return in the search entry, emits takeThisPoint for that row.
 */
#include "config/airfieldselectionlist.h"

#include "elements/singlepoint.h"
#include "mapdata/mapcontents.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

AirfieldSelectionList::AirfieldSelectionList(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("AirfieldSelectionList"));

  groupBox = new QGroupBox(this);

  searchEntry = new QLineEdit(groupBox);
  searchEntry->setToolTip(tr("Enter a search string, to navigate to a certain list entry."));
  connect(searchEntry, &QLineEdit::returnPressed, this, &AirfieldSelectionList::slotReturnPressed);
  connect(searchEntry, &QLineEdit::textEdited, this, &AirfieldSelectionList::slotTextEdited);

  selectionBox = new QComboBox(groupBox);
  selectionBox->setEditable(false);

  auto *clearButton = new QPushButton(tr("Clear"), groupBox);
  clearButton->setToolTip(tr("Click Clear to remove the search string."));
  connect(clearButton, &QPushButton::clicked, this, &AirfieldSelectionList::slotClearSearchEntry);

  auto *setButton = new QPushButton(tr("Set"), groupBox);
  setButton->setToolTip(tr("Click Set to take over the selected list entry."));
  connect(setButton, &QPushButton::clicked, this, &AirfieldSelectionList::slotSetSelectedEntry);

  auto *grid = new QGridLayout(groupBox);
  grid->addWidget(searchEntry, 0, 0);
  grid->addWidget(clearButton, 0, 1);
  grid->addWidget(selectionBox, 1, 0);
  grid->addWidget(setButton, 1, 1);
  grid->setColumnStretch(0, 5);

  auto *layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(groupBox);
}

AirfieldSelectionList::~AirfieldSelectionList() = default;

void AirfieldSelectionList::showEvent(QShowEvent *event)
{
  fillSelectionList();
  QWidget::showEvent(event);
}

void AirfieldSelectionList::fillSelectionList()
{
  // Read before the box is cleared, so that the choice can be restored below.
  const QString selected = selectionBox->currentText();
  sites.clear();
  searchEntry->clear();
  selectionBox->clear();

  QStringList names;
  if (globalMapContents) {
    // QHash::insert replaces the value of an existing key, so the list read last decides. A name
    // in both lists gets two equal rows, and both of them give the airfield's data.
    for (const int list : {int(MapContents::GliderfieldList), int(MapContents::AirfieldList)}) {
      const int length = globalMapContents->getListLength(list);
      for (int i = 0; i < length; ++i) {
        const SinglePoint *point = globalMapContents->getSinglePoint(list, i);
        if (!point)
          continue;
        const QString name = point->getName();
        names.append(name);
        sites.insert(name, Site{point->getCountry(), point->getWGSPosition()});
      }
    }
  }
  names.sort(Qt::CaseSensitive);
  selectionBox->addItems(names);

  // A name that is gone falls back to the first row. In an empty box no row becomes current.
  const int index = selectionBox->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
  selectionBox->setCurrentIndex(index >= 0 ? index : 0);
}

void AirfieldSelectionList::slotClearSearchEntry()
{
  searchEntry->clear();
  // clear() emits textChanged but not textEdited, so slotTextEdited does not run and the row has
  // to be reset here.
  selectionBox->setCurrentIndex(0);
}

void AirfieldSelectionList::slotTextEdited(const QString &text)
{
  // An empty text matches the first row; a text without a match leaves the current row alone.
  for (int i = 0; i < selectionBox->count(); ++i) {
    if (selectionBox->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
      selectionBox->setCurrentIndex(i);
      return;
    }
  }
}

void AirfieldSelectionList::slotSetSelectedEntry()
{
  const QString name = selectionBox->currentText();
  if (name.isEmpty())
    return;
  const auto it = sites.constFind(name);
  if (it == sites.cend())
    return;
  emit takeThisPoint(name, it->country, it->position);
}

void AirfieldSelectionList::slotReturnPressed()
{
  slotSetSelectedEntry();
}
