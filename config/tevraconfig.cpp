/*
 * Runs the settings dialog: a tree of page names beside a grid cell in which the pages lie on top
 * of each other, one visible at a time. A click turns the item's key into a page through pageOf(),
 * refreshes some pages and swaps the visible one. Save runs through slotOk(): check the country
 * entries, compare with the stored values, let the pages write, then announce by signals what has
 * to be reloaded. The functions at the end work on the stored default catalogue alone and share
 * its two settings with the waypoint page.
 */
#include "config/tevraconfig.h"

#include "base/descramble.h"
#include "base/logcategories.h"

#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "config/configairspacepage.h"
#include "config/configflightpage.h"
#include "config/configidentitypage.h"
#include "config/configmapelement.h"
#include "config/configmapelementpage.h"
#include "config/configpathpage.h"
#include "config/configpointspage.h"
#include "config/configprojectionpage.h"
#include "config/configscalepage.h"
#include "config/configunitpage.h"
#include "config/configwaypointpage.h"
#include "config/countryentry.h"
#include "config/languagesettings.h"
#include "geo/homesite.h"
#include "mapdata/pointsource.h"
#include "widgets/rowdelegate.h"

#include <QFileInfo>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

TevraConfig::TevraConfig(QWidget *parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("TevraConfig"));
  setWindowTitle(tr("Tevra Configuration"));
  // Not modal: the main window shows it beside the map, one at a time.
  setAttribute(Qt::WA_DeleteOnClose);
  setSizeGripEnabled(true);

  layout = new QGridLayout(this);

  pageTree = new QTreeWidget(this);
  pageTree->setObjectName(QStringLiteral("PageTree"));
  pageTree->setRootIsDecorated(false);
  pageTree->setItemsExpandable(false);
  pageTree->setSortingEnabled(true);
  pageTree->setSelectionMode(QAbstractItemView::SingleSelection);
  pageTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  pageTree->setColumnCount(1);
  pageTree->setFocusPolicy(Qt::StrongFocus);
  pageTree->setHeaderLabel(tr("Menu"));
  pageTree->headerItem()->setTextAlignment(0, Qt::AlignCenter);
  pageTree->setItemDelegate(new RowDelegate(pageTree, 10));
  layout->addWidget(pageTree, 0, 0);
  // Pages change on itemClicked only; moving the current item with the keys or by setCurrentItem()
  // leaves the shown page as it is.
  connect(pageTree, &QTreeWidget::itemClicked, this, &TevraConfig::slotPageClicked);

  auto *saveButton = new QPushButton(tr("&Save"));
  saveButton->setObjectName(QStringLiteral("SaveButton"));
  auto *cancelButton = new QPushButton(tr("&Cancel"));
  cancelButton->setObjectName(QStringLiteral("CancelButton"));
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addSpacing(40);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons, 1, 1, 1, 2);
  layout->setColumnStretch(2, 10);
  connect(saveButton, &QPushButton::clicked, this, &TevraConfig::slotOk);
  connect(cancelButton, &QPushButton::clicked, this, &TevraConfig::close);

  // The Map Elements page comes before the Map Scales page: the thresholds
  // that the scales page announces while it loads reach the look editor.
  addIdentityPage();
  addPathPage();
  addMapElementPage();
  addScalePage();
  addFlightPage();
  addProjectionPage();
  addPointsPage();
  addAirspacePage();
  addWaypointPage();
  addUnitPage();

  pageTree->sortByColumn(0, Qt::AscendingOrder);
  pageTree->resizeColumnToContents(0);
  identityPage->setVisible(true);
  // slotPageClicked() hides currentPage without a null test, so a page must be set before the
  // first click.
  currentPage = identityPage;

  // With nothing stored the array is empty and restoreGeometry() changes nothing. A stored size
  // too small for the page is grown after showing, through fitPending.
  restoreGeometry(globalSettings->value(QStringLiteral("/TevraConfig/Geometry")).toByteArray());
}

TevraConfig::~TevraConfig()
{
  // Reached after Save as well as after Cancel, since both end in the deletion of the dialog, so
  // the size is kept either way.
  globalSettings->setValue(QStringLiteral("/TevraConfig/Geometry"), saveGeometry());
}

QByteArray TevraConfig::descramble(const QByteArray &stored)
{
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::descramble(stored);
}

bool TevraConfig::setLanguage(const QString &code)
{
  return LanguageSettings::install(code);
}

// Looks the key up backwards: each item's key goes through pageOf() until one gives the shown
// page. The items are sorted by their translated texts, so their position cannot serve as an
// index.
QString TevraConfig::currentPageKey() const
{
  const QList<QTreeWidgetItem *> items = pageTree->findItems(QStringLiteral("*"), Qt::MatchWildcard);
  for (QTreeWidgetItem *item : items) {
    const QString key = item->data(0, Qt::UserRole).toString();
    if (pageOf(key) == currentPage)
      return key;
  }
  return {};
}

// ---------------------------------------------------------------------------
// Pages

QTreeWidgetItem *TevraConfig::addPage(QWidget *page, const QString &text, const char *key, const char *icon)
{
  auto *item = new QTreeWidgetItem;
  item->setText(0, text);
  // The key is not translated and must match a name in pageOf() exactly; otherwise a click on the
  // item is only logged. It may differ from the text, as "Waypoints" does from "Waypoint Catalog".
  item->setData(0, Qt::UserRole, QLatin1String(key));
  item->setIcon(0, PictureCache::get(QLatin1String(icon)));
  pageTree->addTopLevelItem(item);

  page->setVisible(false);
  // Every page takes the same cell. This works because a hidden widget claims no room in the
  // layout.
  layout->addWidget(page, 0, 1, 1, 2);
  return item;
}

void TevraConfig::addIdentityPage()
{
  identityPage = new ConfigIdentityPage(this);
  pageTree->setCurrentItem(addPage(identityPage, tr("Identity"), "Identity", "std_identity_32.png"));
}

void TevraConfig::addPathPage()
{
  pathPage = new ConfigPathPage(this);
  addPage(pathPage, tr("Paths"), "Paths", "std_fileopen_32.png");
}

void TevraConfig::addMapElementPage()
{
  mapElementPage = new ConfigMapElementPage(this);
  addPage(mapElementPage, tr("Map Elements"), "Map Elements", "tevra_32.png");

  ConfigMapElement *draw = mapElementPage->drawEditor();
  ConfigMapElement *print = mapElementPage->printEditor();
  connect(mapElementPage, &ConfigMapElementPage::setMapElements2Default, this,
          &TevraConfig::setMapElements2Default);
  // Thresholds go to the draw editor only, while Save reaches both editors.
  connect(this, &TevraConfig::scaleThresholdChanged, draw, &ConfigMapElement::slotScaleThresholdChanged);
  connect(this, &TevraConfig::saveConfig, draw, &ConfigMapElement::slotOk);
  connect(this, &TevraConfig::saveConfig, print, &ConfigMapElement::slotOk);
}

void TevraConfig::addScalePage()
{
  scalePage = new ConfigScalePage(this);
  addPage(scalePage, tr("Map Scales"), "Map Scales", "std_viewmag_32.png");
  // Connected before load(), or the thresholds announced there would be lost.
  connect(scalePage, &ConfigScalePage::scaleThresholdChanged, this, &TevraConfig::scaleThresholdChanged);
  scalePage->load();
}

void TevraConfig::addFlightPage()
{
  flightPage = new ConfigFlightPage(this);
  addPage(flightPage, tr("Flight Display"), "Flight Display", "flightpath_32.png");
}

void TevraConfig::addProjectionPage()
{
  projectionPage = new ConfigProjectionPage(this);
  addPage(projectionPage, tr("Map Projection"), "Map Projection", "projection_32.png");
}

void TevraConfig::addPointsPage()
{
  pointsPage = new ConfigPointsPage(this);
  addPage(pointsPage, tr("Points"), "Points", "airfield_32.png");
  connect(pointsPage, &ConfigPointsPage::downloadOpenAipPointFiles, this, &TevraConfig::downloadOpenAipPointFiles);
  connect(pointsPage, &ConfigPointsPage::downloadWelt2000, this, &TevraConfig::downloadWelt2000);
}

void TevraConfig::addAirspacePage()
{
  airspacePage = new ConfigAirspacePage(this);
  addPage(airspacePage, tr("Airspaces"), "Airspaces", "std_move_16.png");
  connect(airspacePage, &ConfigAirspacePage::downloadOpenAipAirspaces, this, &TevraConfig::downloadOpenAipAirspaces);
}

void TevraConfig::addWaypointPage()
{
  // The page keeps a reference to the path page, which must therefore exist already.
  waypointPage = new ConfigWaypointPage(this, *pathPage);
  addPage(waypointPage, tr("Waypoint Catalog"), "Waypoints", "waypoint_32.png");
}

void TevraConfig::addUnitPage()
{
  unitPage = new ConfigUnitPage(this);
  addPage(unitPage, tr("Units"), "Units", "edit_unit_32x32.png");
}

QWidget *TevraConfig::pageOf(const QString &key) const
{
  if (key == QLatin1String("Identity"))
    return identityPage;
  if (key == QLatin1String("Paths"))
    return pathPage;
  if (key == QLatin1String("Map Elements"))
    return mapElementPage;
  if (key == QLatin1String("Map Scales"))
    return scalePage;
  if (key == QLatin1String("Flight Display"))
    return flightPage;
  if (key == QLatin1String("Map Projection"))
    return projectionPage;
  if (key == QLatin1String("Points"))
    return pointsPage;
  if (key == QLatin1String("Airspaces"))
    return airspacePage;
  if (key == QLatin1String("Waypoints"))
    return waypointPage;
  if (key == QLatin1String("Units"))
    return unitPage;
  return nullptr;
}

void TevraConfig::slotLoadOpenAipPointFilesIntoTable()
{
  pointsPage->slotLoadOpenAipPointFilesIntoTable();
}

void TevraConfig::slotLoadAirspaceFilesIntoTable()
{
  airspacePage->slotLoadAirspaceFilesIntoTable();
}

void TevraConfig::slotPageClicked(QTreeWidgetItem *item, int)
{
  if (!item)
    return;
  const QString key = item->data(0, Qt::UserRole).toString();
  QWidget *page = pageOf(key);
  if (!page) {
    qWarning().noquote() << "TevraConfig::slotPageClicked: Unknown item" << ('"' + key + '"') << "received!";
    return;
  }
  // Pages refreshed from the stored settings on every visit.
  if (page == identityPage)
    identityPage->loadLanguageList();
  else if (page == pointsPage)
    slotLoadOpenAipPointFilesIntoTable();
  else if (page == airspacePage)
    slotLoadAirspaceFilesIntoTable();

  // Hide first, then show: when the item of the current page is clicked again both calls hit the
  // same widget, and the reverse order would leave it hidden.
  currentPage->setVisible(false);
  page->setVisible(true);
  currentPage = page;
  fitPending = true;
}

// Only the shown page counts in the layout: a page that needs more room than
// the dialog has grows it when it is shown. Its size hints are settled by the
// layout request that follows, so the growing waits for that.
bool TevraConfig::event(QEvent *event)
{
  const bool handled = QDialog::event(event);
  // The wish to grow is kept until the dialog is visible and cleared before the resize, so layout
  // requests caused by the resize do not come back here.
  if (event->type() == QEvent::LayoutRequest && fitPending && isVisible()) {
    fitPending = false;
    // Grows each side on its own and never shrinks: 700 x 500 with a hint of 650 x 620 becomes 700
    // x 620.
    resize(size().expandedTo(sizeHint()));
  }
  return handled;
}

void TevraConfig::showEvent(QShowEvent *event)
{
  // Return or Enter presses no button: Save and Cancel react to a click or,
  // with the keyboard focus, to the space bar only.
  const QList<QPushButton *> buttons = findChildren<QPushButton *>();
  for (QPushButton *button : buttons) {
    button->setDefault(false);
    button->setAutoDefault(false);
  }
  fitPending = true;
  QDialog::showEvent(event);
}

// ---------------------------------------------------------------------------
// Save

void TevraConfig::slotOk()
{
  qCDebug(lcConfig) << "TevraConfig::slotOk()";

  // Before anything is written; a wrong entry leaves the dialog open.
  const QString airspaceCountries = airspacePage->countries();
  // An entry may be left blank here, but CountryEntry::check() would reject an empty text, so it
  // is tested only when filled.
  if (!airspaceCountries.isEmpty() && !checkOpenAipCountryInput(airspaceCountries))
    return;
  const QString pointCountries = pointsPage->openAipCountries();
  if (!pointCountries.isEmpty() && !checkOpenAipCountryInput(pointCountries))
    return;
  const QString welt2000Countries = pointsPage->welt2000Countries();
  if (!welt2000Countries.isEmpty() && !checkWelt2000CountryInput(welt2000Countries))
    return;

  // Only hidden, not closed, so WA_DeleteOnClose does not act yet and the pages can still be read
  // below.
  hide();

  // Remembered before NoType is selected, because the home latitude step below asks for the type
  // the user had in view.
  const int shownProjection = projectionPage->shownType();
  projectionPage->slotSelectProjection(ConfigProjectionPage::NoType);

  // The facts of the change decisions, before anything is written.
  const WGSPoint storedHome = HomeSite::position();
  // The saves below replace the stored values; compared after them, old and new would no longer
  // differ and the point data would not be reloaded.
  const bool latitudeChanged = identityPage->homeLatitude() != storedHome.lat();
  const bool longitudeChanged = identityPage->homeLongitude() != storedHome.lon();
  const bool sourceChanged = pointsPage->chosenSource() != PointSource::stored();

  globalSettings->setValue(QStringLiteral("/GeneralOptions/Version"), QStringLiteral("4.1"));

  pathPage->save();
  scalePage->save();
  identityPage->saveHomesite();
  projectionPage->saveType();
  pointsPage->save();
  flightPage->save();
  projectionPage->saveParameters();
  identityPage->savePersonalData();

  const QString storedLanguage =
      globalSettings->value(QStringLiteral("/PersonalData/Language"), QStringLiteral("en")).toString();
  const QString language = identityPage->chosenLanguage();
  if (language != storedLanguage) {
    globalSettings->setValue(QStringLiteral("/PersonalData/Language"), language);
    // Loads the translators at once, but texts that widgets got from tr() earlier do not change by
    // themselves.
    setLanguage(language);
    UserInteraction::information(this, tr("Restart Tevra"),
                                 QStringLiteral("<html>") + tr("You have changed the GUI language.") +
                                     QStringLiteral("<br><br>") +
                                     tr("Please restart Tevra to make the new language available.") +
                                     QStringLiteral("</html>"));
  }

  waypointPage->save();
  airspacePage->save();
  unitPage->save();

  // A longitude change alone does not matter here, and neither does a new latitude under another
  // projection.
  if (latitudeChanged && shownProjection == ConfigProjectionPage::Cylindrical)
    projectionPage->takeHomeLatitude(identityPage->homeLatitude());

  saveAirspaceFileList();

  emit saveConfig();
  emit scaleChanged(scalePage->value(ConfigScalePage::LowerLimit), scalePage->value(ConfigScalePage::UpperLimit));

  // Point data: at most one of reloadPointData(), checkOpenAipPointData4Update()
  // and checkWelt20004Update(). The file selection is stored on every Save.
  const bool fileListReload = pointsPage->savePointFileList();
  // A change outranks the action picked on the page: with a new home longitude and
  // CheckOpenAipUpdate chosen, only reloadPointData() is emitted.
  if (sourceChanged || fileListReload || latitudeChanged || longitudeChanged) {
    emit reloadPointData();
  } else {
    switch (pointsPage->action()) {
    case ConfigPointsPage::Reload:
      emit reloadPointData();
      break;
    case ConfigPointsPage::CheckOpenAipUpdate:
      emit checkOpenAipPointData4Update();
      break;
    case ConfigPointsPage::CheckWelt2000Update:
      emit checkWelt20004Update();
      break;
    case ConfigPointsPage::NoAction:
      break;
    }
  }

  if (airspacePage->updateCheckDue())
    emit checkOpenAipAsData4Update();

  GlobalSettings::syncPrivate();
  emit configOk();
  // This also deletes the dialog, by WA_DeleteOnClose, so whatever a receiver wants to ask of it
  // has to happen during the signals above.
  accept();
}

void TevraConfig::saveAirspaceFileList()
{
  if (airspacePage->saveAirspaceFileList())
    emit airspaceFileListChanged();
}

bool TevraConfig::checkOpenAipCountryInput(const QString &text)
{
  return CountryEntry::check(this, CountryEntry::OpenAip, text);
}

bool TevraConfig::checkWelt2000CountryInput(const QString &text)
{
  return CountryEntry::check(this, CountryEntry::Welt2000, text);
}

// ---------------------------------------------------------------------------
// The default waypoint catalogue

bool TevraConfig::existsDefaultWaypointCatalog()
{
  const int mode = globalSettings->value(QStringLiteral("/Waypoints/DefaultWaypointCatalog"), int(LastUsed)).toInt();
  const QString name = getDefaultWaypointCatalog();
  // All three must hold, so LastUsed and Specific both need a name that leads to an existing file;
  // a folder does not count.
  return mode != Empty && !name.isEmpty() && QFileInfo(name).isFile();
}

// Gives the stored name whatever the mode is and does not look for the file;
// existsDefaultWaypointCatalog() tests both.
QString TevraConfig::getDefaultWaypointCatalog()
{
  return globalSettings->value(QStringLiteral("/Waypoints/DefaultCatalogName"), QString()).toString();
}

// In any other mode the call does nothing: with Specific and "a.cup" stored, passing "b.cup"
// leaves "a.cup" as the default. A missing mode counts as LastUsed.
void TevraConfig::setLastUsedWaypointCatalog(const QString &path)
{
  if (globalSettings->value(QStringLiteral("/Waypoints/DefaultWaypointCatalog"), int(LastUsed)).toInt() == LastUsed)
    globalSettings->setValue(QStringLiteral("/Waypoints/DefaultCatalogName"), path);
}
