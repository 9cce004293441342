// The right-hand side of the task editor: the selectable points of one
// source, their search, and the task point made from a row.

#include "taskeditor/taskeditor.h"

#include "elements/airfield.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/waypoint.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "widgets/tevratreewidget.h"

#include <QComboBox>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Row data of a selectable row: its index in the editor's point copies.
constexpr int PointCopyRole = Qt::UserRole;

// The fields every point of the map contents gives its task point.
Waypoint pointOf(const SinglePoint &element)
{
  // The map position isn't filled here; pointOfCurrentRow() projects it when a row is taken. ICAO
  // code, frequency and runways keep the defaults of Waypoint unless one of the overloads below
  // adds them.
  Waypoint point;
  point.name = element.getShortName();
  point.description = element.getName();
  point.country = element.getCountry();
  point.type = element.getTypeID();
  point.position = element.getWGSPosition();
  point.elevation = element.getElevation();
  point.comment = element.getComment();
  return point;
}

Waypoint pointOf(const Airfield &airfield)
{
  // The cast picks the SinglePoint overload for the common fields. Without it the call would
  // resolve to this very function and recurse without end.
  Waypoint point = pointOf(static_cast<const SinglePoint &>(airfield));
  point.icao = airfield.icao;
  point.frequency = airfield.frequency;
  point.runways = airfield.runways;
  return point;
}

Waypoint pointOf(const RadioPoint &navaid)
{
  Waypoint point = pointOf(static_cast<const SinglePoint &>(navaid));
  point.icao = navaid.icao;
  point.frequency = navaid.frequency;
  // Replaces the comment the common overload has set: radio description first, then a blank line,
  // then the navaid's own comment.
  point.comment = navaid.getRadioDescription() + QStringLiteral("\n\n") + navaid.getComment();
  return point;
}

// The waypoints the map contents hold for the map: the default source.
QList<const Waypoint *> mapWaypoints()
{
  QList<const Waypoint *> points;
  // Without map contents the list stays empty, which initSourceCombo() takes as having no
  // waypoints to offer.
  if (globalMapContents)
    for (const Waypoint *point : globalMapContents->mapWaypointList)
      points.append(point);
  return points;
}

int listLength(int listID)
{
  // Zero for absent map contents keeps the loops below from running, so they can dereference
  // globalMapContents without a check of their own.
  return globalMapContents ? globalMapContents->getListLength(listID) : 0;
}

} // namespace

// While this function is empty it tests false, and both the source combo and the loading fall back
// to mapWaypoints().
TaskEditor::CatalogSource TaskEditor::catalogSource;

void TaskEditor::setCatalogSource(CatalogSource source)
{
  catalogSource = std::move(source);
}

// Has to run before initSourceCombo() and the slots below, which use the widgets made here. The
// source combo stays empty and unconnected until initSourceCombo() fills it.
QWidget *TaskEditor::createSearchSide()
{
  auto *side = new QWidget(this);
  auto *column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);

  auto *searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(0, 0, 0, 0);
  sourceCombo = new QComboBox(side);
  sourceCombo->setToolTip(tr("Select list to be used as waypoint source."));
  searchColumn = new QComboBox(side);
  searchColumn->setToolTip(tr("Select list column to be searched"));
  // Shows 1 to 4 for the columns 0 to 3. The search passes the combo index straight on as the
  // column number, so the entries must keep the order of the list's columns: entry "3" has index
  // 2, the ICAO column.
  for (int i = 0; i < 4; ++i)
    searchColumn->addItem(QString::number(i + 1), i);
  searchColumn->setCurrentIndex(0);
  searchEntry = new QLineEdit(side);
  searchEntry->setToolTip(tr("Enter a search string, to navigate to a certain list entry."));
  searchEntry->setMinimumWidth(12 * QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')));
  auto *clear = new QPushButton(tr("Clear"), side);
  clear->setToolTip(tr("Click Clear to remove the search string."));
  searchRow->addWidget(new QLabel(tr("WP Source:"), side));
  searchRow->addWidget(sourceCombo);
  searchRow->addStretch(5);
  searchRow->addWidget(searchColumn);
  searchRow->addWidget(searchEntry);
  searchRow->addWidget(clear);
  column->addLayout(searchRow);

  waypointList = new TevraTreeWidget("TaskEditor-Waypoints", side);
  waypointList->setSortingEnabled(true);
  waypointList->setAllColumnsShowFocus(true);
  waypointList->setFocusPolicy(Qt::StrongFocus);
  waypointList->setRootIsDecorated(false);
  waypointList->setSelectionMode(QAbstractItemView::SingleSelection);
  waypointList->setSelectionBehavior(QAbstractItemView::SelectRows);
  waypointList->setAlternatingRowColors(true);
  waypointList->addRowSpacing(5);
  waypointList->setColumnCount(4);
  const QStringList headers{tr("Name"), tr("Description"), tr("ICAO"), tr("Country")};
  waypointList->setHeaderLabels(headers);
  for (int i = 0; i < headers.size(); ++i)
    waypointList->headerItem()->setTextAlignment(i, Qt::AlignCenter);
  waypointList->sortByColumn(WpName, Qt::AscendingOrder);
  waypointList->loadConfig();
  column->addWidget(waypointList);

  // textEdited reports typing but not changes made by code, so clearing the entry from
  // slotClearSearchInput() starts no search.
  connect(searchEntry, &QLineEdit::textEdited, this, &TaskEditor::slotSearchInputEdited);
  connect(searchEntry, &QLineEdit::returnPressed, this, &TaskEditor::slotTakeFoundItem);
  connect(searchColumn, &QComboBox::currentIndexChanged, this, &TaskEditor::slotSearchColumnIndexChanged);
  connect(clear, &QPushButton::clicked, this, &TaskEditor::slotClearSearchInput);
  return side;
}

void TaskEditor::initSourceCombo()
{
  sourceCombo->clear();
  // Asks the catalogue just to learn whether it has points; the rows come from a second call when
  // the source is loaded.
  const bool hasWaypoints = !(catalogSource ? catalogSource() : mapWaypoints()).isEmpty();
  if (hasWaypoints)
    sourceCombo->addItem(QIcon(), tr("Waypoints"), int(WaypointSource));
  if (listLength(MapContents::AirfieldList) > 0 || listLength(MapContents::GliderfieldList) > 0)
    sourceCombo->addItem(QIcon(), tr("Airfields"), int(AirfieldSource));
  if (listLength(MapContents::OutLandingList) > 0)
    sourceCombo->addItem(QIcon(), tr("Outlandings"), int(OutlandingSource));
  if (listLength(MapContents::HotspotList) > 0)
    sourceCombo->addItem(QIcon(), tr("Hotspots"), int(HotspotSource));
  if (listLength(MapContents::RadioList) > 0)
    sourceCombo->addItem(QIcon(), tr("Navaids"), int(NavaidSource));
  if (sourceCombo->count() == 0) {
    // The placeholder carries NoSource, and the return leaves the combo unconnected, so nothing is
    // loaded for it.
    sourceCombo->addItem(tr("No point data found"), int(NoSource));
    return;
  }
  // Connected after the filling: the first item added to an empty combo becomes current and would
  // otherwise trigger a load while the sources are still being collected.
  connect(sourceCombo, &QComboBox::currentIndexChanged, this, &TaskEditor::slotLoadSelectableWaypoints);
  // Adding the first item normally has made index 0 current already. Setting it again would emit
  // no signal, hence the direct call in the other branch.
  if (sourceCombo->currentIndex() != 0)
    sourceCombo->setCurrentIndex(0);
  else
    slotLoadSelectableWaypoints(0);
}

void TaskEditor::appendRow(const Waypoint &point)
{
  // The copy goes in first, so its index is the new size minus one: with three points stored, the
  // fourth gets index 3. The row carries that index along when sorting moves it, so copies must
  // not be reordered or erased singly while rows exist.
  selectablePoints.push_back(point);
  auto *item = new QTreeWidgetItem;
  item->setData(WpName, PointCopyRole, int(selectablePoints.size() - 1));
  item->setText(WpName, point.name);
  // A negative type has no pixmap to look up; the row then shows its name alone.
  if (point.type >= 0)
    item->setIcon(WpName, MapConfig::getPixmap(point.type, false, true));
  item->setText(WpDescription, point.description);
  item->setText(WpIcao, point.icao);
  item->setText(WpCountry, point.country);
  item->setTextAlignment(WpName, Qt::AlignLeft | Qt::AlignVCenter);
  item->setTextAlignment(WpDescription, Qt::AlignLeft | Qt::AlignVCenter);
  item->setTextAlignment(WpIcao, Qt::AlignCenter);
  item->setTextAlignment(WpCountry, Qt::AlignCenter);
  waypointList->addTopLevelItem(item);
}

void TaskEditor::appendAirfieldRows(int listID)
{
  // The cast skips null elements and those of another class, so the row count can be lower than
  // the list length.
  for (int i = 0; i < listLength(listID); ++i)
    if (const auto *airfield = dynamic_cast<const Airfield *>(globalMapContents->getElement(listID, i)))
      appendRow(pointOf(*airfield));
}

void TaskEditor::slotLoadSelectableWaypoints(int index)
{
  if (sourceCombo->count() == 0 || index < 0 || index >= sourceCombo->count())
    return;
  const int source = sourceCombo->itemData(index).toInt();
  if (source == NoSource)
    return;

  // Rows and copies are emptied together because the rows refer to the copies by index; clearing
  // one alone would leave rows pointing at wrong or absent points.
  waypointList->clear();
  selectablePoints.clear();
  // Rows sort as they come in; sorted once at the end instead.
  waypointList->setSortingEnabled(false);
  switch (source) {
  case WaypointSource:
    // The returned list lives until the loop ends, and appendRow() copies each point, so no
    // pointer is kept beyond it.
    for (const Waypoint *point : catalogSource ? catalogSource() : mapWaypoints())
      if (point)
        appendRow(*point);
    break;
  case AirfieldSource:
    // Both lists share one vector and the indexes run on: after 10 airfield rows the first gliding
    // site gets index 10.
    appendAirfieldRows(MapContents::AirfieldList);
    appendAirfieldRows(MapContents::GliderfieldList);
    break;
  case OutlandingSource:
    appendAirfieldRows(MapContents::OutLandingList);
    break;
  case NavaidSource:
    for (int i = 0; i < listLength(MapContents::RadioList); ++i)
      if (const auto *navaid = dynamic_cast<const RadioPoint *>(globalMapContents->getElement(MapContents::RadioList, i)))
        appendRow(pointOf(*navaid));
    break;
  case HotspotSource:
    for (int i = 0; i < listLength(MapContents::HotspotList); ++i)
      if (const SinglePoint *spot = globalMapContents->getSinglePoint(MapContents::HotspotList, i))
        appendRow(pointOf(*spot));
    break;
  default:
    qWarning() << "TaskEditor::slotLoadSelectableWaypoints(): Unknown list item" << source;
    waypointList->setSortingEnabled(true);
    return;
  }
  waypointList->setSortingEnabled(true);
  // Each load ends up sorted by name, whichever column the user had sorted by before.
  waypointList->sortItems(WpName, Qt::AscendingOrder);
  waypointList->slotResizeColumns2Content();
}

void TaskEditor::slotSearchInputEdited(const QString &text)
{
  if (waypointList->topLevelItemCount() == 0)
    return;
  if (text.trimmed().isEmpty()) {
    waypointList->setCurrentItem(waypointList->topLevelItem(0));
    return;
  }
  // Matches the start of the cell text without regard to case, so "ab" finds "Abc" but not "Cab".
  // Of several matches the topmost in the current sort order becomes current.
  const QList<QTreeWidgetItem *> found =
    waypointList->findItems(text, Qt::MatchStartsWith, searchColumn->currentIndex());
  if (found.isEmpty()) {
    // No row stays current, so Return and Add take nothing that was not found.
    waypointList->clearSelection();
    waypointList->setCurrentItem(nullptr);
    return;
  }
  waypointList->setCurrentItem(found.first());
  waypointList->scrollToItem(found.first());
}

void TaskEditor::slotSearchColumnIndexChanged(int)
{
  // Repeats the search in the newly chosen column. With a blank entry the current row stays as it
  // is.
  if (waypointList->topLevelItemCount() > 0 && !searchEntry->text().trimmed().isEmpty())
    slotSearchInputEdited(searchEntry->text());
}

void TaskEditor::slotClearSearchInput()
{
  searchEntry->clear();
  if (waypointList->topLevelItemCount() > 0)
    waypointList->setCurrentItem(waypointList->topLevelItem(0));
}

void TaskEditor::slotTakeFoundItem()
{
  // Return counts only with a search text, so pressing it in a blank entry doesn't add the row
  // that happens to be current.
  if (waypointList->topLevelItemCount() > 0 && !searchEntry->text().trimmed().isEmpty())
    slotAddWaypoint();
}

// Makes a fresh copy owned by the caller, so the same row can be taken repeatedly and each task
// point can change on its own.
std::unique_ptr<Waypoint> TaskEditor::pointOfCurrentRow() const
{
  const QTreeWidgetItem *item = waypointList->currentItem();
  if (item == nullptr)
    return nullptr;
  bool ok = false;
  // A row without a stored index would convert to 0 and pass for the first point; ok tells the two
  // apart.
  const int index = item->data(WpName, PointCopyRole).toInt(&ok);
  if (!ok || index < 0 || size_t(index) >= selectablePoints.size()) {
    qWarning("TaskEditor::slotAddWaypoint(): Item data not handled!");
    return nullptr;
  }
  auto point = std::make_unique<Waypoint>(selectablePoints[size_t(index)]);
  // Projected on taking rather than on loading, so the position fits the projection in force now,
  // even if it changed while the rows were shown.
  if (globalMapMatrix)
    point->mapPosition = globalMapMatrix->wgsToMap(point->position);
  return point;
}
