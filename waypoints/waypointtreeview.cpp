/*
 * Keeps the open waypoint catalogues and shows the current one as a filtered list with a context
 * menu. The vector catalogs and the entries of catalogBox run in parallel, so a position in the
 * box is the index of its catalogue. Rows point at records the catalogue owns, so a record that
 * leaves the catalogue has to take its row with it. Changes to the current catalogue mark it
 * modified and either refill the list or remove single rows, and waypointCatalogChanged then tells
 * the listeners. Filter settings travel between dialog and catalogue through readFilterDialog()
 * and writeFilterDialog().
 */
#include "waypoints/waypointtreeview.h"

#include "base/applicationfolders.h"
#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "config/tevraconfig.h"
#include "elements/airfield.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "geo/homesite.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "looks/mapconfig.h"
#include "waypoints/uniquewaypointname.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointcatalogfilter.h"
#include "waypoints/waypointdialog.h"
#include "waypoints/waypointimpfilterdialog.h"
#include "waypoints/waypointlistitem.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"
#include "widgets/tevratreewidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString waypointDirectory()
{
  return globalSettings->value(QStringLiteral("/Path/DefaultWaypointDirectory"), ApplicationFolders::dataDirectory())
    .toString();
}

} // namespace

WaypointTreeView::WaypointTreeView(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("WaypointTreeView"));
  setToolTip(tr("<html>Press right mouse button to open the waypoint menu.<br><br>"
                "Press middle mouse button to open the table columns menu.</html>"));
  buildPanel();
  // The menu takes waypointTree as its parent, so the panel has to be built before it.
  buildContextMenu();
  // One dialog serves the panel for its whole life. It holds the filter of the catalogue last
  // shown, and a catalogue newly made or opened here starts with that filter.
  filterDialog = new WaypointImpFilterDialog(this);
}

WaypointTreeView::~WaypointTreeView() = default;

// An index out of range, such as the -1 of an empty box, gives null. The catalogue stays owned by
// the vector.
WaypointCatalog *WaypointTreeView::catalogAt(int index) const
{
  return index >= 0 && index < int(catalogs.size()) ? catalogs[size_t(index)].get() : nullptr;
}

// ---------------------------------------------------------------------------
// Panel and list

void WaypointTreeView::buildPanel()
{
  // Keeps its header under its name; the middle button opens the column menu.
  waypointTree = new TevraTreeWidget("WaypointTreeView", this);
  waypointTree->setObjectName(QStringLiteral("WaypointTreeView"));
  waypointTree->setSortingEnabled(true);
  waypointTree->setAllColumnsShowFocus(true);
  waypointTree->setFocusPolicy(Qt::StrongFocus);
  waypointTree->setRootIsDecorated(false);
  waypointTree->setItemsExpandable(false);
  waypointTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  waypointTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  waypointTree->setAlternatingRowColors(true);
  waypointTree->addRowSpacing(5);
  // Column widths from the visible rows and a sample of 250 others, not
  // from every one of many thousand.
  waypointTree->header()->setResizeContentsPrecision(250);
  waypointTree->setColumnCount(WaypointListItem::ColumnCount);
  waypointTree->setHeaderLabels(WaypointListItem::headerLabels());
  for (int column = 0; column < WaypointListItem::ColumnCount; ++column)
    waypointTree->headerItem()->setTextAlignment(column, Qt::AlignCenter);
  waypointTree->loadConfig();

  // A right click opens the menu without moving the current row.
  connect(waypointTree, &TevraTreeWidget::rightButtonPressed, this,
          [this](QTreeWidgetItem *item, const QPoint &pos) {
            slotShowWaypointMenu(item, waypointTree->viewport()->mapToGlobal(pos));
          });
  // The lambda drops the signal's arguments and calls the overload without a record, which works
  // on the current row.
  connect(waypointTree, &QTreeWidget::itemDoubleClicked, this, [this] { slotEditWaypoint(); });

  auto *top = new QHBoxLayout;
  top->setSpacing(10);
  auto *label = new QLabel(QStringLiteral("%1:").arg(tr("Waypoints")), this);
  label->setMaximumWidth(label->sizeHint().width() + 5);
  top->addWidget(label);
  catalogBox = new QComboBox(this);
  // activated comes from a choice of the user and not from setCurrentIndex(). Code that changes
  // the box therefore has to call slotSwitchWaypointCatalog() itself, and doing so fills the list
  // once, not twice.
  connect(catalogBox, &QComboBox::activated, this, &WaypointTreeView::slotSwitchWaypointCatalog);
  top->addWidget(catalogBox);
  // Under the selector, the width of the list: it names the filter that
  // hides waypoints and wraps rather than widening the panel.
  itemCountLabel = new QLabel(tr("Total Items: 0"), this);
  itemCountLabel->setWordWrap(true);
  auto *openButton = new QPushButton(this);
  openButton->setIcon(PictureCache::get(QStringLiteral("std_fileopen_16.png")));
  openButton->setToolTip(tr("Open a waypoint catalog."));
  openButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(openButton, &QPushButton::clicked, this, &WaypointTreeView::slotOpenWaypointCatalog);
  top->addWidget(openButton);
  auto *filterButton = new QPushButton(tr("Filter"), this);
  filterButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(filterButton, &QPushButton::clicked, this, &WaypointTreeView::slotFilterWaypoints);
  top->addWidget(filterButton);

  auto *layout = new QVBoxLayout(this);
  layout->setSpacing(5);
  layout->addLayout(top);
  layout->addWidget(itemCountLabel);
  layout->addWidget(waypointTree);
}

// Rebuilds the list from the current catalogue. All rows are destroyed and made again, so item
// pointers, the selection and the current row do not outlive a call. The records are untouched.
void WaypointTreeView::slotFillWaypoints()
{
  waypointTree->clear();
  hiddenByType = 0;
  hiddenByGeometry = 0;
  if (!currentCatalog)
    return;
  // The dialog follows the catalogue shown, so the next opening starts from this catalogue's
  // filter.
  writeFilterDialog();

  // Built apart from the view in name order and added at once, so the one
  // sort that switching sorting on makes finds them in order already.
  WaypointCatalogFilter::Hidden hidden;
  QList<const Waypoint *> shown = WaypointCatalogFilter::admittedWithHidden(*currentCatalog, hidden);
  hiddenByType = hidden.byType;
  hiddenByGeometry = hidden.byGeometry;
  // Waypoints of equal name keep the order in which the filter returned them.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Waypoint *a, const Waypoint *b) { return a->name < b->name; });
  QList<QTreeWidgetItem *> rows;
  rows.reserve(shown.size());
  // The pixmap is fetched once for each waypoint type; thousands of rows then share a handful of
  // icons.
  QHash<int, QIcon> icons;
  const auto units = std::make_shared<const WaypointListItem::Units>();
  int rank = 0;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const Waypoint *waypoint = shown.at(i);
    auto icon = icons.find(waypoint->type);
    if (icon == icons.end())
      icon = icons.insert(waypoint->type, QIcon(MapConfig::getPixmap(waypoint->type, false, true)));
    // The filter hands out const pointers, but a row leads to the record that is edited. The cast
    // is allowed because the records belong to currentCatalog, which is not const here.
    auto *row = new WaypointListItem(const_cast<Waypoint *>(waypoint), *icon, units);
    // The names A, B, B, C get the ranks 0, 1, 1, 3: equal names must share a rank, or the row
    // comparison would put one before the other where their names do not.
    if (i == 0 || shown.at(i - 1)->name != waypoint->name)
      rank = int(i);
    row->setNameRank(rank);
    rows.append(row);
  }
  // With sorting on, adding the rows would sort at once by the column chosen before.
  waypointTree->setSortingEnabled(false);
  waypointTree->addTopLevelItems(rows);
  // While sorting is off this moves the indicator alone. Switching sorting on then sorts by the
  // indicated column, so each fill returns to ascending names, whatever column the user had
  // picked.
  waypointTree->header()->setSortIndicator(WaypointListItem::ColName, Qt::AscendingOrder);
  waypointTree->setSortingEnabled(true);

  resizeColumns();
  updateItemCounts();
  emit waypointCatalogChanged(currentCatalog);
}

void WaypointTreeView::resizeColumns()
{
  for (int column = 0; column < WaypointListItem::ColumnCount; ++column)
    waypointTree->resizeColumnToContents(column);
}

// The total comes from the catalogue and the filtered number from the rows in the tree, so this
// has to run after rows were added or removed.
void WaypointTreeView::updateItemCounts()
{
  QString text = tr("Total Items: ") + QString::number(currentCatalog ? currentCatalog->count() : 0) +
                 QStringLiteral(" - ") + tr("Filtered Items: ") + QString::number(waypointTree->topLevelItemCount());
  const QString hidden = hiddenText(true);
  if (!hidden.isEmpty())
    text += QStringLiteral(" - ") + hidden;
  itemCountLabel->setText(text);
}

// Names the filters that hide waypoints, for the label with counts and for the message of
// openCatalogFile() without them. The numbers are those the last slotFillWaypoints() stored; a
// filter that hides nothing is left out, and the text is empty when none does.
QString WaypointTreeView::hiddenText(bool withCounts) const
{
  if (!currentCatalog)
    return QString();
  WaypointCatalog &c = *currentCatalog;
  QStringList parts;
  if (hiddenByGeometry > 0) {
    QString filter;
    if (c.filterMode == 2) {
      filter = tr("the area filter: %1 %2 to %3 %4")
                 .arg(WGSPoint::positionText(c.latMin, true), WGSPoint::positionText(c.lonMin, false),
                      WGSPoint::positionText(c.latMax, true), WGSPoint::positionText(c.lonMax, false));
    } else {
      QString centre;
      switch (c.centerKind) {
      case WaypointCatalog::HomeSiteCenter:
        centre = tr("the home site");
        break;
      case WaypointCatalog::MapCenter:
        centre = tr("the map centre");
        break;
      case WaypointCatalog::AirfieldCenter:
        centre = c.airfield;
        break;
      // The remaining kinds, PositionCenter among them, are named by their coordinates.
      default: {
        const WGSPoint point = c.getCenterPoint();
        centre = WGSPoint::positionText(point.lat(), true) + QLatin1Char(' ') +
                 WGSPoint::positionText(point.lon(), false);
        break;
      }
      }
      // The three texts go in with one arg() call, so a "%1" within an airfield's name is not
      // taken for a place to fill.
      filter = tr("the radius filter: %1 %2 around %3")
                 .arg(QString::number(c.radius, 'g', 6), Distance::getUnitText(), centre);
    }
    // The number goes in before the filter text for the same reason: a later arg() would search
    // the inserted text again.
    parts << (withCounts ? tr("%1 hidden by %2").arg(hiddenByGeometry).arg(filter) : filter);
  }
  if (hiddenByType > 0) {
    const QString filter = tr("the type filter");
    parts << (withCounts ? tr("%1 hidden by %2").arg(hiddenByType).arg(filter) : filter);
  }
  return parts.join(withCounts ? QStringLiteral(", ") : tr(" and "));
}

// ---------------------------------------------------------------------------
// Filter dialog

void WaypointTreeView::writeFilterDialog()
{
  // Without a catalogue the dialog keeps what it shows, which the next new catalogue takes over.
  if (!currentCatalog)
    return;
  WaypointCatalog &c = *currentCatalog;
  WaypointImpFilterDialog &d = *filterDialog;
  // With every type shown every type switch is on, so the boxes show what
  // the list shows.
  d.useAll->setChecked(c.showAll);
  d.airfields->setChecked(c.showAll || c.airfields);
  d.gliderfields->setChecked(c.showAll || c.gliderfields);
  d.navaids->setChecked(c.showAll || c.navaids);
  d.outlandings->setChecked(c.showAll || c.outlandings);
  d.obstacles->setChecked(c.showAll || c.obstacles);
  d.landmarks->setChecked(c.showAll || c.landmarks);
  d.hotspots->setChecked(c.showAll || c.hotspots);
  d.setFilter(c.filterMode);
  d.fromLat->setCoordinate(c.latMin);
  d.fromLon->setCoordinate(c.lonMin);
  d.toLat->setCoordinate(c.latMax);
  d.toLon->setCoordinate(c.lonMax);
  const WGSPoint centre = c.getCenterPoint();
  d.posLat->setCoordinate(centre.lat());
  d.posLon->setCoordinate(centre.lon());
  // The dialog remembers a radius for each centre kind, so the kind is chosen before the radius
  // that belongs to it.
  d.selectRadius(c.centerKind);
  // The text has to equal an entry of the radius box, else "Off" is selected. The 'g' format drops
  // trailing zeros: 50.0 is looked up as "50" and 12.5 as "12.5".
  d.setRadius(QString::number(c.radius, 'g', 6));
  d.airfieldRefName = c.airfield;
}

// The reverse of writeFilterDialog(). The catalogue is a parameter because a new one takes the
// dialog's values before it is shown. Neither the list nor the modified mark changes here; that is
// left to the caller.
void WaypointTreeView::readFilterDialog(WaypointCatalog *catalog)
{
  if (!catalog)
    return;
  WaypointCatalog &c = *catalog;
  const WaypointImpFilterDialog &d = *filterDialog;
  c.showAll = d.useAll->isChecked();
  c.airfields = d.airfields->isChecked();
  c.gliderfields = d.gliderfields->isChecked();
  c.navaids = d.navaids->isChecked();
  c.outlandings = d.outlandings->isChecked();
  c.obstacles = d.obstacles->isChecked();
  c.landmarks = d.landmarks->isChecked();
  c.hotspots = d.hotspots->isChecked();
  c.filterMode = d.getFilter();
  c.latMin = d.fromLat->getCoordinate();
  c.latMax = d.toLat->getCoordinate();
  c.lonMin = d.fromLon->getCoordinate();
  c.lonMax = d.toLon->getCoordinate();
  // The centre kind decides which of the dialog's fields are read, so it is stored before the
  // switch.
  c.centerKind = d.getCenterRef();
  switch (c.centerKind) {
  case WaypointCatalog::PositionCenter:
    c.setCenterPoint(WGSPoint(d.posLat->getCoordinate(), d.posLon->getCoordinate()));
    break;
  case WaypointCatalog::HomeSiteCenter:
    c.getCenterPoint(); // reads the home site from the settings
    break;
  case WaypointCatalog::MapCenter:
    // Takes the centre the map has at this moment, or (0, 0) while there is no map matrix.
    c.setCenterPoint(globalMapMatrix ? globalMapMatrix->getMapCenter(false) : WGSPoint(0, 0));
    break;
  case WaypointCatalog::AirfieldCenter:
    // Name and position are stored together: the name is what hiddenText() shows and
    // writeFilterDialog() hands back, the position is the centre itself.
    c.airfield = d.airfieldRefName;
    c.setCenterPoint(d.getAirfieldRef());
    break;
  default:
    c.setCenterPoint(WGSPoint(0, 0));
    break;
  }
  c.radius = d.getRadius();
  // The corners may be entered in either order. From latitude 48 to latitude 46 is stored as
  // latMin 46 and latMax 48, and the dialog shows the ordered values after the next fill.
  if (c.latMin > c.latMax)
    std::swap(c.latMin, c.latMax);
  if (c.lonMin > c.lonMax)
    std::swap(c.lonMin, c.lonMax);
}

void WaypointTreeView::slotFilterWaypoints()
{
  if (!currentCatalog)
    return;
  // Cancel leaves catalogue and list as they are. A changed filter does not mark the catalogue as
  // modified, for no waypoint has changed.
  if (UserInteraction::instance().execDialog(*filterDialog) == QDialog::Accepted) {
    readFilterDialog(currentCatalog);
    slotFillWaypoints();
  }
}

// ---------------------------------------------------------------------------
// Catalogues

void WaypointTreeView::appendCatalog(std::unique_ptr<WaypointCatalog> catalog)
{
  // The count before the insertion is the position the new entry gets, in the box as well as in
  // the vector. Both have to grow together, or later look-ups by index would reach another
  // catalogue.
  const int index = catalogBox->count();
  // The path has to be read before the move below, which leaves the pointer null.
  catalogBox->addItem(catalog->path);
  catalogs.push_back(std::move(catalog));
  catalogBox->setCurrentIndex(index);
  slotSwitchWaypointCatalog(index);
}

void WaypointTreeView::slotNewWaypointCatalog()
{
  auto catalog = std::make_unique<WaypointCatalog>();
  // This has to come before appendCatalog(): its fill writes the catalogue's filter into the
  // dialog, and the defaults of the new catalogue would replace the settings to be taken over.
  readFilterDialog(catalog.get());
  appendCatalog(std::move(catalog));
}

void WaypointTreeView::slotAddCatalog(WaypointCatalog *catalog)
{
  if (!catalog)
    return;
  // The catalogue is ours from here on.
  appendCatalog(std::unique_ptr<WaypointCatalog>(catalog));
}

// Builds the filter string of the file dialog, whose entries are separated by ";;". allFormats is
// joined on as it is, so it must begin with the space and the bracket and end with ";;".
QString WaypointTreeView::fileFilter(const QString &allFormats)
{
  return tr("All formats") + allFormats + tr("Tevra") + QStringLiteral(" (*.tevrawp *.TEVRAWP);;") + tr("Pelmora") +
         QStringLiteral(" (*.pmw *.PMW);;") + tr("Cambridge") + QStringLiteral(" (*.dat *.DAT);;") +
         tr("Filser txt") + QStringLiteral(" (*.txt *.TXT);;") + tr("Filser da4") +
         QStringLiteral(" (*.da4 *.DA4);;") + tr("SeeYou") + QStringLiteral(" (*.cup *.CUP);;") + tr("Volkslogger") +
         QStringLiteral(" (*.dbt *.DBT);;") + tr("Welt2000") + QStringLiteral(" (WELT2000.TXT)");
}

void WaypointTreeView::slotOpenWaypointCatalog()
{
  const QString name = UserInteraction::instance().openFileName(
    this, tr("Open waypoint catalog"), waypointDirectory(),
    fileFilter(QStringLiteral(" (WELT2000.TXT *.da4 *.DA4 *.dat *.DAT *.dbt *.DBT *.cup *.CUP *.tevrawp *.TEVRAWP "
                              "*.pmw *.PMW *.txt *.TXT);;")));
  // An empty name means that the user cancelled.
  if (!name.isEmpty())
    openCatalogFile(name);
}

// Adds a catalogue for the file, reads it and makes it the current one. A name without a file is
// accepted as well and gives an empty catalogue under that name.
void WaypointTreeView::openCatalogFile(const QString &name)
{
  if (name.isEmpty())
    return;
  const int index = catalogBox->count();
  catalogs.push_back(std::make_unique<WaypointCatalog>(name));
  // The plain pointer stays good when the vector grows, because the vector moves the owning
  // pointers and not the catalogues.
  WaypointCatalog *catalog = catalogs.back().get();
  currentCatalog = catalog;
  // The dialog still holds the filter of the catalogue shown before. It is passed on here, ahead
  // of the fill that writes the dialog anew.
  readFilterDialog(catalog);
  catalogBox->addItem(catalog->path);
  catalogBox->setCurrentIndex(index);
  // The name is remembered before the reading, so it is kept even when the file is missing or
  // cannot be read.
  TevraConfig::setLastUsedWaypointCatalog(name);
  // A failed or partial reading keeps what was read; the reader told the user.
  if (QFileInfo::exists(name))
    catalog->load(name);
  qCDebug(lcFiles).noquote() << "New Waypoint Catalog" << QLatin1Char('"') + catalog->path + QLatin1Char('"')
                     << "added with" << catalog->count() << "items";
  // This fill also sets the counts of hidden waypoints that hiddenText() needs for the message
  // below.
  slotSwitchWaypointCatalog(index);
  // A list left empty by the filter looks like an empty catalogue: said
  // once, when it opens.
  if (currentCatalog == catalog && catalog->count() > 0 && waypointTree->topLevelItemCount() == 0)
    UserInteraction::information(
      this, tr("All waypoints hidden"),
      QStringLiteral("<html><B>%1</B><BR>").arg(catalog->path.toHtmlEscaped()) +
        tr("All %n waypoint(s) of this catalog are hidden by %1. The Filter button of the waypoint panel changes "
           "the filter.",
           nullptr, catalog->count())
          .arg(hiddenText(false).toHtmlEscaped()) +
        QStringLiteral("</html>"));
}

void WaypointTreeView::slotOpenDefaultWaypointCatalog()
{
  if (TevraConfig::existsDefaultWaypointCatalog())
    openCatalogFile(TevraConfig::getDefaultWaypointCatalog());
}

// An empty name stands for a catalogue without a file.
void WaypointTreeView::slotSetWaypointCatalogName(const QString &name)
{
  if (name.isEmpty())
    slotNewWaypointCatalog();
  else
    openCatalogFile(name);
}

// Expects the box to be at index already. An index outside the vector leaves no current catalogue
// and an empty list.
void WaypointTreeView::slotSwitchWaypointCatalog(int index)
{
  currentCatalog = catalogAt(index);
  slotFillWaypoints();
}

void WaypointTreeView::slotSaveWaypointCatalog()
{
  // save() can change the path, for instance when a file name is asked for, so the entry takes its
  // text from the catalogue again. After a failed or cancelled save the old text stays.
  if (currentCatalog && currentCatalog->save(false))
    catalogBox->setItemText(catalogBox->currentIndex(), currentCatalog->path);
}

void WaypointTreeView::slotSaveWaypointCatalogAs()
{
  if (currentCatalog && currentCatalog->save(true))
    catalogBox->setItemText(catalogBox->currentIndex(), currentCatalog->path);
}

// Closes the current catalogue after asking about unsaved changes, and shows a neighbour. An
// answer that is neither Yes nor No, as well as a save that fails, leaves it open.
void WaypointTreeView::slotCloseWaypointCatalog()
{
  // The search gives the position for the box and the iterator for erase(). It also covers the
  // case of no current catalogue, as null matches none of the owned pointers.
  const auto found = std::find_if(catalogs.begin(), catalogs.end(),
                                  [this](const auto &catalog) { return catalog.get() == currentCatalog; });
  if (found == catalogs.end())
    return;
  const int index = int(found - catalogs.begin());

  if (currentCatalog->modified) {
    const QMessageBox::StandardButton answer = UserInteraction::warning(
      this, tr("Save"),
      QStringLiteral("<html>") + tr("Save changes to<BR><B>%1</B>").arg(currentCatalog->path.toHtmlEscaped()) +
        QStringLiteral("</html>"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
      return;
    if (answer == QMessageBox::Yes && !currentCatalog->save(false))
      return;
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
      return;
  }

  // Cleared before the erase, so that currentCatalog does not point at a destroyed catalogue. The
  // rows still point at its records until the list is cleared below or by the next fill, so
  // nothing in between may read a row.
  currentCatalog = nullptr;
  catalogs.erase(found);
  catalogBox->removeItem(index);

  // With the last catalogue gone there is nothing to switch to: the list is emptied here, and the
  // listeners get null.
  if (catalogBox->count() == 0) {
    waypointTree->clear();
    updateItemCounts();
    emit waypointCatalogChanged(nullptr);
    return;
  }
  // The catalogue that followed moves up to index and is shown. Closing the last of three, at
  // index 2, leaves two, and min(2, 1) selects index 1.
  const int next = std::min(index, catalogBox->count() - 1);
  catalogBox->setCurrentIndex(next);
  slotSwitchWaypointCatalog(next);
}

// Asks about each modified catalogue in turn. True means that all of them were saved or given up;
// false means that the user stopped, and catalogues saved before that stay saved.
bool WaypointTreeView::confirmSaveModifiedCatalog()
{
  for (const auto &catalog : catalogs) {
    if (!catalog->modified)
      continue;
    const QMessageBox::StandardButton answer = UserInteraction::question(
      this, tr("Save changes?"),
      tr("<html>The waypoint file has been modified.<br>Save changes to<BR><B>%1</B></html>")
        .arg(catalog->path.toHtmlEscaped()),
      QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Yes);
    // Discard leaves the modified mark set, so a second call asks about this catalogue again.
    if (answer == QMessageBox::Discard)
      continue;
    if (answer != QMessageBox::Yes)
      return false;
    // A failed save (or a cancelled file name) is retried or ends the
    // question with the program still open: no edit is lost.
    while (!catalog->save(false)) {
      const QMessageBox::StandardButton again = UserInteraction::warning(
        this, tr("Save failed"),
        tr("<html>The waypoint file<BR><B>%1</B><BR>could not be saved.</html>").arg(catalog->path.toHtmlEscaped()),
        QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
      if (again != QMessageBox::Retry)
        return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The menu

void WaypointTreeView::buildContextMenu()
{
  waypointMenu = new QMenu(tr("Waypoints"), waypointTree);
  // Adds one entry and connects it to a slot without arguments. A null icon gives an entry with
  // text alone.
  auto add = [this](const char *icon, const QString &text, void (WaypointTreeView::*slot)()) {
    QAction *action = icon ? waypointMenu->addAction(PictureCache::get(QLatin1String(icon)), text)
                           : waypointMenu->addAction(text);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  actionNewCatalog = add("waypoint_16.png", QCoreApplication::translate("General", "&New catalog"),
                         &WaypointTreeView::slotNewWaypointCatalog);
  actionOpenDefaultCatalog = add("std_fileopen_16.png", QCoreApplication::translate("General", "&Open default catalog"),
                                 &WaypointTreeView::slotOpenDefaultWaypointCatalog);
  actionOpenCatalog = add("std_fileopen_16.png", QCoreApplication::translate("General", "&Open catalog"),
                          &WaypointTreeView::slotOpenWaypointCatalog);
  actionImportFromCatalog = add(nullptr, tr("&Import from catalog"), &WaypointTreeView::slotImportWaypointCatalog);
  actionImportFromMap = add(nullptr, tr("Import from &map"), &WaypointTreeView::slotImportWaypointFromMap);
  actionSaveCatalog = add("std_filesave_16.png", tr("&Save catalog"), &WaypointTreeView::slotSaveWaypointCatalog);
  actionSaveCatalogAs =
    add("std_filesaveas_16.png", tr("&Save catalog as..."), &WaypointTreeView::slotSaveWaypointCatalogAs);
  actionCloseCatalog = add("std_fileclose_16.png", tr("&Close catalog"), &WaypointTreeView::slotCloseWaypointCatalog);
  waypointMenu->addSeparator();
  actionNewWaypoint = add("std_filenew_16.png", tr("New &waypoint"), &WaypointTreeView::slotNewWaypoint);
  // slotEditWaypoint has two overloads; qOverload<> picks the one for the current row.
  actionEditWaypoint = add("std_wizard_16.png", tr("&Edit waypoint"), qOverload<>(&WaypointTreeView::slotEditWaypoint));
  actionDeleteWaypoints =
    add("std_editdelete_16.png", tr("&Delete selected waypoints"), &WaypointTreeView::slotDeleteWaypoints);
  copyToCatalogMenu = waypointMenu->addMenu(PictureCache::get(QStringLiteral("std_editcopy_16.png")),
                                            tr("Copy selected waypoints to &catalog"));
  // The entries of this menu are made anew at each opening, so the menu's own signal is connected
  // once in place of each entry's. The slot finds the target through the index stored in the
  // action.
  connect(copyToCatalogMenu, &QMenu::triggered, this, &WaypointTreeView::slotCopy2Catalog);
  moveToCatalogMenu = waypointMenu->addMenu(PictureCache::get(QStringLiteral("std_move_16.png")),
                                            tr("Move selected waypoints to &catalog"));
  connect(moveToCatalogMenu, &QMenu::triggered, this, &WaypointTreeView::slotMove2Catalog);
  waypointMenu->addSeparator();
  actionCopyToTask = add("std_editcopy_16.png", tr("Copy to &task"), &WaypointTreeView::slotCopyWaypoint2Task);
  actionCenterMap = add("centerwaypoint_16.png", tr("Center map on waypoint"), &WaypointTreeView::slotCenterMap);
  actionSetHome = add("std_gohome_16.png", tr("Set Homesite"), &WaypointTreeView::slotSetHome);
}

// Brings texts, enabled states and target lists up to date, then runs the menu. item is the row
// under the pointer, or null over empty space.
void WaypointTreeView::slotShowWaypointMenu(QTreeWidgetItem *item, const QPoint &position)
{
  const bool open = !catalogs.empty();
  const bool overRow = item != nullptr;
  const bool planning = globalMap && globalMap->taskPlanningState() == PlanningOn;

  actionOpenDefaultCatalog->setEnabled(TevraConfig::existsDefaultWaypointCatalog());
  actionImportFromCatalog->setEnabled(open);
  actionImportFromMap->setEnabled(open);
  // Saving is offered for a catalogue with changes; saving under another name needs no change.
  actionSaveCatalog->setEnabled(open && currentCatalog && currentCatalog->modified);
  actionSaveCatalogAs->setEnabled(open);
  actionCloseCatalog->setEnabled(open);
  actionNewWaypoint->setEnabled(open);
  actionEditWaypoint->setEnabled(overRow);
  // Deleting works on the selection, which may exist without a row under the pointer. Editing,
  // centring and setting the home site need the row itself.
  actionDeleteWaypoints->setEnabled(open && !waypointTree->selectedItems().isEmpty());
  // Copying and moving need a second catalogue as the target.
  copyToCatalogMenu->setEnabled(catalogs.size() > 1);
  moveToCatalogMenu->setEnabled(catalogs.size() > 1);
  actionCopyToTask->setEnabled(overRow && planning);
  actionCenterMap->setEnabled(overRow);
  actionSetHome->setEnabled(overRow);

  if (overRow) {
    QString named = item->text(WaypointListItem::ColDescription);
    if (named.isEmpty())
      named = item->text(WaypointListItem::ColName);
    // "&" in a name from a file would make a shortcut of the next letter.
    named.replace(QLatin1Char('&'), QLatin1String("&&"));
    actionSetHome->setText(tr("Set Homesite") + QStringLiteral(" -> ") + named);
    actionCopyToTask->setText(tr("Copy to &task") + QStringLiteral(" (") + named + QLatin1Char(')'));
    // The row's actions look for the current item, so the row under the pointer becomes current.
    // NoUpdate keeps the selection, which deleting, copying and moving work on.
    waypointTree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  } else {
    // The entries live on between openings, so a name from an earlier row has to be removed.
    actionSetHome->setText(tr("Set Homesite"));
    actionCopyToTask->setText(tr("Copy to &task"));
  }

  // Clearing also deletes the old entries, whose stored indexes may no longer fit after a
  // catalogue was opened or closed.
  copyToCatalogMenu->clear();
  moveToCatalogMenu->clear();
  if (catalogs.size() > 1) {
    for (int i = 0; i < int(catalogs.size()); ++i) {
      if (catalogs[size_t(i)].get() == currentCatalog)
        continue;
      QString path = catalogs[size_t(i)]->path;
      path.replace(QLatin1Char('&'), QLatin1String("&&"));
      // The data is the index into catalogs, not the place in the menu: with three catalogues and
      // the second one current, the two entries carry 0 and 2.
      copyToCatalogMenu->addAction(path)->setData(i);
      moveToCatalogMenu->addAction(path)->setData(i);
    }
  }
  UserInteraction::instance().execMenu(*waypointMenu, position);
}

// ---------------------------------------------------------------------------
// Rows and records

Waypoint *WaypointTreeView::currentRowWaypoint() const
{
  auto *row = dynamic_cast<WaypointListItem *>(waypointTree->currentItem());
  // A row counts while its record is in the current catalogue. Callers take null as nothing to do,
  // whether there is no current row or its record has gone.
  if (!row || !currentCatalog || currentCatalog->indexOf(row->waypoint()) < 0)
    return nullptr;
  return row->waypoint();
}

// The records of the selected rows; rows whose record is not in the current catalogue are left
// out. The pointers stay the catalogue's.
QList<Waypoint *> WaypointTreeView::selectedWaypoints() const
{
  QList<Waypoint *> result;
  if (!currentCatalog)
    return result;
  for (QTreeWidgetItem *item : waypointTree->selectedItems()) {
    auto *row = dynamic_cast<WaypointListItem *>(item);
    if (row && currentCatalog->indexOf(row->waypoint()) >= 0)
      result.append(row->waypoint());
  }
  return result;
}

// Finds the current catalogue's own record for a pointer that may come from elsewhere, such as the
// map. It tries the pointer itself, then a record with equal contents, then one of the same name,
// so a copy that differs from its record can still be matched. Changes have to go to the record
// found here, never to the argument.
Waypoint *WaypointTreeView::catalogRecordOf(const Waypoint *waypoint) const
{
  if (!waypoint || !currentCatalog)
    return nullptr;
  if (currentCatalog->indexOf(waypoint) >= 0)
    return const_cast<Waypoint *>(waypoint);
  // A copy the map holds: the record it was made from.
  for (Waypoint *record : currentCatalog->getWaypointList()) {
    if (*record == *waypoint)
      return record;
  }
  return currentCatalog->findWaypoint(waypoint->name);
}

// ---------------------------------------------------------------------------
// Creating and editing

WaypointDialog *WaypointTreeView::createWaypointDialog(QWidget *parent)
{
  auto *dialog = new WaypointDialog(parent);
  // The dialog passes a new waypoint on through this signal, and slotAddWaypoint() becomes its
  // owner.
  connect(dialog, &WaypointDialog::addWaypoint, this, &WaypointTreeView::slotAddWaypoint);
  return dialog;
}

void WaypointTreeView::slotNewWaypoint()
{
  const std::unique_ptr<WaypointDialog> dialog(createWaypointDialog(this));
  // The result is not needed: a waypoint that was entered has arrived through the signal.
  UserInteraction::instance().execDialog(*dialog);
}

// Needs a current catalogue, which slotAddWaypoint() provides before it calls. The number is
// padded to four digits, 12 becoming 0012, and the search ends at 10000 at the latest.
QString WaypointTreeView::generatedName() const
{
  // Each candidate is one look-up in the name index.
  int counter = 1;
  QString name = QStringLiteral("WPT_%1").arg(counter, 4, 10, QLatin1Char('0'));
  while (currentCatalog->containsName(name) && counter < 10000) {
    ++counter;
    name = QStringLiteral("WPT%1").arg(counter, 4, 10, QLatin1Char('0'));
  }
  return name;
}

// Takes over the waypoint, creates a catalogue if none is open, and gives the waypoint a free name
// where needed. The argument belongs to the catalogue afterwards.
void WaypointTreeView::slotAddWaypoint(Waypoint *waypoint)
{
  if (!waypoint)
    return;
  // A record sent twice (a dialog connected twice) is ours already.
  for (const auto &catalog : catalogs)
    if (catalog->indexOf(waypoint) >= 0)
      return;
  // Ownership starts after the check above. Taken earlier, the return for a record already held
  // would delete it from under its catalogue.
  std::unique_ptr<Waypoint> record(waypoint);
  // slotAddCatalog() makes the new catalogue current as well, so the next test then finds one.
  if (catalogs.empty())
    slotAddCatalog(new WaypointCatalog);
  if (!currentCatalog)
    slotSwitchWaypointCatalog(0);

  // A missing name and one already taken are both replaced by a generated one. The description
  // takes it over if it was empty, and text entered by the user stays.
  if (record->name.isEmpty() || currentCatalog->containsName(record->name)) {
    record->name = generatedName();
    if (record->description.isEmpty())
      record->description = record->name;
  }
  currentCatalog->appendWaypoint(std::move(record));
  currentCatalog->modified = true;
  slotFillWaypoints();
}

void WaypointTreeView::slotEditWaypoint()
{
  editRecord(currentRowWaypoint());
}

// The pointer may be a copy held elsewhere, so the catalogue's own record is looked up first.
void WaypointTreeView::slotEditWaypoint(Waypoint *waypoint)
{
  editRecord(catalogRecordOf(waypoint));
}

// Shows the record in the dialog and writes the entries back after OK. Until then the record is
// untouched, so Cancel has nothing to undo. Null is accepted and does nothing, which lets both
// slots pass on a failed look-up.
void WaypointTreeView::editRecord(Waypoint *record)
{
  if (!record)
    return;
  const std::unique_ptr<WaypointDialog> dialog(createWaypointDialog(this));
  WaypointDialog &d = *dialog;
  d.setWindowTitle(tr("Edit Waypoint"));
  d.nameEdit->setText(record->name);
  d.countryEdit->setText(record->country);
  d.descriptionEdit->setText(record->description);
  d.setWaypointType(record->type);
  d.longitudeEdit->setCoordinate(record->position.lon());
  d.latitudeEdit->setCoordinate(record->position.lat());
  d.setElevation(double(record->elevation));
  d.icaoEdit->setText(record->icao);
  // Padded to seven characters, so 0 becomes "000.000", while 122.5 fills them already as
  // "122.500".
  d.frequencyEdit->setText(QString::number(double(record->frequency), 'f', 3).rightJustified(7, QLatin1Char('0')));
  const Runway runway = record->runways.isEmpty() ? Runway(0.0f, 0, 0, RunwaySurface::Unknown, false, true, 0.0f)
                                                  : record->runways.first();
  // The box index is the heading itself, with 0 for none; a number above 36 has no entry and is
  // shown as none.
  d.runwayBox->setCurrentIndex(runway.heading.first <= 36 ? runway.heading.first : 0);
  d.lengthEdit->setText(QString::number(double(runway.length), 'f', 0));
  d.setSurface(runway.surface);
  d.landableBox->setChecked(runway.isOpen);
  d.commentEdit->setText(record->comment);
  d.editMode = true;

  // An emptied name counts as a cancel, so a record cannot lose its name here.
  if (UserInteraction::instance().execDialog(d) != QDialog::Accepted || d.nameEdit->text().isEmpty())
    return;
  // The dialog was modal: the record is still the catalogue's.
  if (!currentCatalog || currentCatalog->indexOf(record) < 0)
    return;

  record->name = d.nameEdit->text().toUpper();
  record->country = d.countryEdit->text().toUpper();
  record->description = d.descriptionEdit->text();
  record->comment = d.commentEdit->text();
  record->icao = d.icaoEdit->text().toUpper();
  record->type = d.getWaypointType();
  record->position.setPos(d.latitudeEdit->getCoordinate(), d.longitudeEdit->getCoordinate());
  record->elevation = d.getElevation();
  // The C locale reads a decimal point whatever language the user has set. Text that is no number
  // gives 0.
  record->frequency = QLocale::c().toFloat(d.frequencyEdit->text());
  const int heading = d.runwayBox->currentIndex();
  const float length = QLocale::c().toFloat(d.lengthEdit->text());
  if (!record->runways.isEmpty()) {
    // The dialog has no fields for use in both directions and width, so these two are carried over
    // from the old runway. The first runway alone is replaced, and further ones stay as they were.
    const Runway &old = record->runways.first();
    record->runways.first() =
      Runway(length, (unsigned short)(heading), (unsigned short)(WaypointDialog::oppositeHeading(heading)),
             d.getSurface(), d.landableBox->isChecked(), old.isBidirectional, old.width);
  } else if (heading != 0 || length > 0.0f || d.landableBox->isChecked()) {
    // A runway entered for a waypoint that had none is kept, as for a new one.
    record->runways.append(Runway(length, (unsigned short)(heading),
                                  (unsigned short)(WaypointDialog::oppositeHeading(heading)), d.getSurface(),
                                  d.landableBox->isChecked(), true, 0.0f));
  }
  // The name was changed in the record directly, past the catalogue. Without a new index,
  // containsName() would still answer for the old name.
  currentCatalog->rebuildNameIndex();
  currentCatalog->modified = true;
  // The row keeps its texts once made, so the new values become visible through a fill, which also
  // applies the filter and the name order to them.
  slotFillWaypoints();
}

// ---------------------------------------------------------------------------
// Deleting, copying and moving

void WaypointTreeView::slotDeleteWaypoints()
{
  if (!currentCatalog || waypointTree->selectedItems().isEmpty())
    return;
  // Cancel is the default button, so a hasty Enter deletes nothing.
  const QMessageBox::StandardButton answer = UserInteraction::warning(
    this, tr("Delete waypoints?"), tr("<html>All selected waypoints will be deleted.<br>Are you sure?</html>"),
    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (answer != QMessageBox::Ok)
    return;
  // selectedItems() returns a list of its own, so deleting items does not disturb the loop.
  for (QTreeWidgetItem *item : waypointTree->selectedItems()) {
    auto *row = dynamic_cast<WaypointListItem *>(item);
    // takeWaypoint() hands over the ownership. Nobody keeps it here, so the record is destroyed at
    // once, and its row has to follow.
    if (row)
      currentCatalog->takeWaypoint(currentCatalog->indexOf(row->waypoint()));
    delete item;
  }
  // The remaining rows are still right, so the columns are fitted without a fill, and the user's
  // sort order is kept.
  resizeColumns();
  currentCatalog->modified = true;
  updateItemCounts();
  emit waypointCatalogChanged(currentCatalog);
}

// Deletes one waypoint named by a caller, who may hold a copy of it. The message shows the name of
// the record that was found, since that is the one to go.
void WaypointTreeView::slotDeleteWaypoint(Waypoint *waypoint)
{
  Waypoint *record = catalogRecordOf(waypoint);
  if (!record)
    return;
  const QMessageBox::StandardButton answer = UserInteraction::warning(
    UserInteraction::parentWindow(), tr("Delete waypoint?"),
    tr("<html>Waypoint <b>%1</b> will be deleted.<br>Are you sure?</html>").arg(record->name.toHtmlEscaped()),
    QMessageBox::Ok | QMessageBox::Cancel);
  if (answer != QMessageBox::Ok)
    return;
  // Runs backwards because deleting a row moves the later ones up. A record hidden by the filter
  // has no row; the loop then finds nothing and the record is still deleted.
  for (int i = waypointTree->topLevelItemCount() - 1; i >= 0; --i) {
    auto *row = dynamic_cast<WaypointListItem *>(waypointTree->topLevelItem(i));
    if (row && row->waypoint() == record)
      delete row;
  }
  currentCatalog->takeWaypoint(currentCatalog->indexOf(record));
  currentCatalog->modified = true;
  updateItemCounts();
  // The map rebuilds its copies: the one it sent is gone after this.
  emit waypointCatalogChanged(currentCatalog);
}

void WaypointTreeView::slotCopy2Catalog(QAction *action)
{
  // The index was stored in the action when the menu opened; a missing action gives no target.
  WaypointCatalog *target = action ? catalogAt(action->data().toInt()) : nullptr;
  if (!target || target == currentCatalog)
    return;
  for (const Waypoint *record : selectedWaypoints()) {
    // The target gets a copy of its own, so later edits in one catalogue do not reach the other.
    // The list shown does not change, hence no refill and no signal.
    target->appendWaypoint(std::make_unique<Waypoint>(*record));
    target->modified = true;
  }
}

// Moves the selected records to the other catalogue and removes their rows. Unlike copying, this
// changes both catalogues, so both are marked.
void WaypointTreeView::slotMove2Catalog(QAction *action)
{
  WaypointCatalog *target = action ? catalogAt(action->data().toInt()) : nullptr;
  if (!target || target == currentCatalog || waypointTree->selectedItems().isEmpty())
    return;
  for (QTreeWidgetItem *item : waypointTree->selectedItems()) {
    auto *row = dynamic_cast<WaypointListItem *>(item);
    if (!row)
      continue;
    // The index is looked up afresh for each row, since each record taken out shifts the ones
    // behind it.
    const int index = currentCatalog->indexOf(row->waypoint());
    if (index < 0)
      continue;
    // The record itself changes owner and is not copied. Its row must go at once, as it belongs to
    // the list of a catalogue that no longer has the record.
    target->appendWaypoint(currentCatalog->takeWaypoint(index));
    delete item;
  }
  resizeColumns();
  currentCatalog->modified = true;
  target->modified = true;
  updateItemCounts();
  // Listeners are told about the current catalogue, the one shown; the target is announced when
  // the user switches to it.
  emit waypointCatalogChanged(currentCatalog);
}

// ---------------------------------------------------------------------------
// Task, map and home site

void WaypointTreeView::slotCopyWaypoint2Task()
{
  // The receiver gets the catalogue's own record and not a copy; the catalogue stays its owner.
  if (Waypoint *record = currentRowWaypoint())
    emit copyWaypoint2Task(record);
}

void WaypointTreeView::slotCenterMap()
{
  if (const Waypoint *record = currentRowWaypoint())
    emit centerMap(record->position.lat(), record->position.lon());
}

void WaypointTreeView::slotSetHome()
{
  const Waypoint *record = currentRowWaypoint();
  if (!record)
    return;
  globalSettings->setValue(QStringLiteral("/Homesite/Name"), record->name);
  HomeSite::setPosition(record->position);
  globalSettings->setValue(QStringLiteral("/Homesite/Country"), record->country);
  // The map's point data is reloaded after the new position is stored; without map contents this
  // step falls away.
  if (MapContents *contents = MapContents::instance())
    contents->slotReloadPointData();
  // A radius filter around the home site now has another centre, so the choice of rows has to be
  // made again.
  slotFillWaypoints();
}

// ---------------------------------------------------------------------------
// Imports

void WaypointTreeView::slotImportWaypointCatalog()
{
  if (!currentCatalog)
    return;
  // The waypoints read are added to the current catalogue, and no new entry appears in the box.
  const QString name = UserInteraction::instance().openFileName(
    this, tr("Import waypoints from catalog"), waypointDirectory(),
    fileFilter(QStringLiteral(" (WELT2000.TXT *.dat *.DAT *.dbt *.DBT *.cup *.CUP *.tevrawp *.TEVRAWP *.pmw *.PMW "
                              "*.txt *.TXT);;")));
  if (name.isEmpty())
    return;
  // The catalogue stays bound to its own file: saving it never writes the
  // imported one.
  const QString path = currentCatalog->path;
  const bool onDisk = currentCatalog->onDisk;
  const bool read = currentCatalog->load(name);
  // Path and disk state are put back whether or not the reading succeeded.
  currentCatalog->path = path;
  currentCatalog->onDisk = onDisk;
  // A failed reading sets no modified mark, but the list is filled in both cases, because
  // waypoints read before the failure are kept.
  if (read)
    currentCatalog->modified = true;
  slotFillWaypoints();
}

void WaypointTreeView::slotImportWaypointFromMap()
{
  if (!currentCatalog)
    return;
  // Here the filter dialog chooses what to import. After OK its settings are also the catalogue's
  // filter, so the list afterwards shows the same choice.
  if (UserInteraction::instance().execDialog(*filterDialog) != QDialog::Accepted)
    return;
  readFilterDialog(currentCatalog);
  WaypointCatalog &catalog = *currentCatalog;
  // Made after the dialog was read, so that it tests points against the new radius or area.
  const WaypointCatalogFilter geometry(catalog);

  // Pairs each type switch with the map list it stands for; a list is read when its switch or
  // showAll is on.
  const std::pair<bool, int> lists[] = {
    {catalog.airfields, MapContents::AirfieldList},   {catalog.gliderfields, MapContents::GliderfieldList},
    {catalog.navaids, MapContents::RadioList},        {catalog.obstacles, MapContents::SpotList},
    {catalog.landmarks, MapContents::LandmarkList},   {catalog.outlandings, MapContents::OutLandingList},
    {catalog.hotspots, MapContents::HotspotList}};
  MapContents *contents = MapContents::instance();
  for (const auto &[wanted, list] : lists) {
    if (!contents || !(wanted || catalog.showAll))
      continue;
    for (int i = 0; i < contents->getListLength(list); ++i) {
      // List elements that are no single points are passed over, as are points outside the radius
      // or area.
      auto *point = dynamic_cast<SinglePoint *>(contents->getElement(list, i));
      if (!point || !geometry.inside(point->getWGSPosition()))
        continue;
      auto waypoint = std::make_unique<Waypoint>();
      QString name = point->getName();
      // Short name from the long one: "Bad Homburg" loses its space, is cut to eight characters
      // and becomes "BADHOMBU". The full name is kept as the description.
      name.remove(QLatin1Char(' '));
      // Each candidate is one look-up in the name index.
      waypoint->name = UniqueWaypointName::make(
        name.left(8).toUpper(), [&catalog](const QString &candidate) { return catalog.containsName(candidate); },
        100000);
      waypoint->description = point->getName();
      waypoint->country = point->getCountry();
      waypoint->type = point->getTypeID();
      waypoint->position = point->getWGSPosition();
      waypoint->elevation = point->getElevation();
      waypoint->comment = point->getComment();
      waypoint->importance = 2;
      if (const auto *airfield = dynamic_cast<const Airfield *>(point)) {
        waypoint->icao = airfield->icao;
        waypoint->frequency = airfield->frequency;
        waypoint->runways = airfield->runways;
      } else if (const auto *radio = dynamic_cast<const RadioPoint *>(point)) {
        // For a radio point the description of the radio replaces the comment taken over above.
        waypoint->icao = radio->icao;
        waypoint->frequency = radio->frequency;
        waypoint->comment = radio->getRadioDescription();
      }
      // Appended before the next point is named, so that containsName() knows this name and two
      // points with the same first eight letters get different ones.
      catalog.appendWaypoint(std::move(waypoint));
    }
  }
  catalog.modified = true;
  // One fill after all lists, not one for each point, keeps a large import quick and sends a
  // single signal.
  slotFillWaypoints();
}
