/*
 * Answers a tap or click on the map with an information pop-up or a context menu. Both turn a
 * widget position into a map object through shared hit tests that walk the lists in
 * globalMapContents and compare drawn positions. The menu entries and their slots share popupPos:
 * showMapMenu() chooses entries for the object found there, and the chosen slot repeats the search
 * at the same place. So createPopupMenus() has to run before showMapMenu(), and popupPos has to
 * stay unchanged until the slot has run. New waypoints come from a dialog built by a replaceable
 * factory and addressed through Qt's meta-object system.
 */
#include "mapview/map.h"

#include "base/globalsettings.h"
#include "base/picturecache.h"
#include "base/userinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/waypoint.h"
#include "tasks/baseflightelement.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "geo/distance.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "mapview/mapgrid.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"
#include "widgets/whatsthat.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <cstdlib>

namespace {

// How long an information pop-up stays (ms).
constexpr int AutomaticInfoTime = 20000;
constexpr int RequestedInfoTime = 60000;

// The lists searched for map points, in this order.
constexpr std::array<int, 5> pointLists{MapContents::GliderfieldList, MapContents::AirfieldList,
                                        MapContents::OutLandingList, MapContents::RadioList,
                                        MapContents::HotspotList};

// The first point of the point lists drawn at most within pixels away from
// a widget position, in x and in y; null when none.
SinglePoint *drawnPointNear(const QPoint &pos, int within)
{
  // The first hit wins, not the nearest one: a gliderfield 14 pixels away is returned before an
  // airfield directly under the position, because its list is searched earlier. The limit is
  // inclusive, so with within = 15 an offset of 15 matches and 16 does not.
  MapContents *contents = globalMapContents;
  for (const int list : pointLists) {
    const int count = contents->getListLength(list);
    for (int i = 0; i < count; ++i) {
      SinglePoint *point = contents->getSinglePoint(list, i);
      if (!point)
        continue;
      const QPoint at = point->getMapPosition();
      if (std::abs(at.x() - pos.x()) <= within && std::abs(at.y() - pos.y()) <= within)
        return point;
    }
  }
  return nullptr;
}

// Holds the one factory that all maps share. The static local is constructed on the first call, so
// the factory can be set before a map exists; until then it is empty and createWaypointDialog()
// returns null.
Map::WaypointDialogFactory &waypointDialogFactory()
{
  static Map::WaypointDialogFactory factory;
  return factory;
}

} // namespace

// ---------------------------------------------------------------------------
// Information pop-ups

void Map::showMapInfo(const QPoint &pos, bool automatic)
{
  // The searches below run from the most specific object to the most general and stop at the first
  // one that has something to show. Changing their order changes what hides what: a city outline,
  // for example, would cover the waypoints lying inside it.
  const int displayTime = automatic ? AutomaticInfoTime : RequestedInfoTime;
  auto show = [&](const QString &text) {
    auto *popup = new WhatsThat(this, text, displayTime, mapToGlobal(pos));
    popup->show();
  };
  MapContents *contents = globalMapContents;

  if (SinglePoint *point = drawnPointNear(pos, 15)) {
    show(point->getInfoString());
    return;
  }

  // The points of the current flight's task, with the times the flight
  // reached them.
  BaseFlightElement *flight = contents->getFlight();
  // Only a single flight is asked for task points here; other kinds of flight element go straight
  // on to the catalogue search.
  if (flight && flight->getTypeID() == int(MapElementType::Flight)) {
    const QString text = taskPointInfoText(flight->getWPList(), pos);
    if (!text.isEmpty()) {
      show(text);
      return;
    }
  }

  if (const Waypoint *waypoint = findCatalogWaypoint(pos)) {
    show(waypointInfoText(waypoint));
    return;
  }

  // City outlines are kept in projected map coordinates, so the position is converted back once
  // instead of mapping each polygon to the widget.
  const QPoint mapPoint = globalMapMatrix->invertToMap(pos);
  for (BaseMapElement *element : std::as_const(drawnCities)) {
    const auto *city = dynamic_cast<LineElement *>(element);
    if (city && city->getProjectedPolygon().containsPoint(mapPoint, Qt::OddEvenFill)) {
      show(element->getInfoString());
      return;
    }
  }

  // Last resort, which shows nothing if no airspace lies under the position either.
  showAirspaceInfo(pos, automatic);
}

// Lists every task point within 24 pixels instead of stopping at the first, since several can
// share a place, such as take-off and landing on the same airfield. An empty result tells the
// caller that none was near and the search should go on.
QString Map::taskPointInfoText(const QList<Waypoint *> &taskPoints, const QPoint &pos)
{
  QString text = QStringLiteral("<HTML><B>") + tr("Waypoint:") + QStringLiteral("</B><UL>");
  bool found = false;
  for (const Waypoint *point : taskPoints) {
    const QPoint at = globalMapMatrix->map(point->mapPosition);
    if (std::abs(at.x() - pos.x()) > 24 || std::abs(at.y() - pos.y()) > 24)
      continue;
    found = true;
    QString time;
    QString label;
    // A time of 0 means that the sector was not reached. The first time set decides, in the order
    // sector 1, sector 2, FAI sector: with sector1Time = 0 and both others set, the sector 2 time
    // is shown.
    if (point->sector1Time != 0) {
      time = formatTime(point->sector1Time, false, true);
      label = tr("Sector 1");
    } else if (point->sector2Time != 0) {
      time = formatTime(point->sector2Time, false, true);
      label = tr("Sector 2");
    } else if (point->faiSectorTime != 0) {
      time = formatTime(point->faiSectorTime, false, true);
      label = tr("FAI-Sector");
    } else {
      time = QStringLiteral("&nbsp;") + tr("not reached");
    }
    // The role in the task replaces the sector label but leaves the time alone. A begin point
    // reached in sector 1 therefore shows its sector 1 time next to "Begin of task".
    switch (point->taskPointType) {
    case TaskPointTypes::TakeOffPoint: label = tr("Take Off"); break;
    case TaskPointTypes::BeginPoint: label = tr("Begin of task"); break;
    case TaskPointTypes::EndPoint: label = tr("End of task"); break;
    case TaskPointTypes::LandingPoint: label = tr("Landing"); break;
    default: break;
    }
    // The name is escaped because the pop-up text is HTML; a "<" in it would otherwise be read as
    // the start of a tag.
    text += QStringLiteral("<LI><B>") + point->name.toHtmlEscaped() + QStringLiteral("</B>  &nbsp;") + time +
            QStringLiteral(" / ") + label + QStringLiteral("<BR>") +
            WGSPoint::positionText(point->position.lat(), true) + QStringLiteral(" / ") +
            WGSPoint::positionText(point->position.lon(), false) + QStringLiteral("</LI>");
  }
  return found ? text + QStringLiteral("</UL></HTML>") : QString();
}

// Collects all airspaces under the position, as they can lie above one another, and gives each a
// table row. The regions are in widget coordinates, so pos is tested without conversion. They
// match the screen only as long as the map has not moved since they were drawn.
void Map::showAirspaceInfo(const QPoint &pos, bool automatic)
{
  QString text = QStringLiteral("<html><table border=1><tr><th align=left>") + tr("Airspace&nbsp;Structure") +
                 QStringLiteral("</th></tr>");
  bool found = false;
  // The outlines of the last redraw, in drawing order.
  for (const auto &[region, airspace] : std::as_const(globalMapContents->airspaceRegionList)) {
    if (!airspace || !region.contains(QPointF(pos)))
      continue;
    text += QStringLiteral("<tr><td align=left>") + airspace->getInfoText(true) + QStringLiteral("</td></tr>");
    found = true;
  }
  if (!found)
    return;
  text += QStringLiteral("</table></html>");
  auto *popup = new WhatsThat(this, text, automatic ? AutomaticInfoTime : RequestedInfoTime, mapToGlobal(pos));
  popup->show();
}

QString Map::waypointInfoText(const Waypoint *w)
{
  QString text = QStringLiteral("<HTML><TABLE BORDER=0><TR>");
  // The picture always comes from the program's own icons.
  const QString pixmap = w->type < 0 || w->type == int(MapElementType::Landmark)
                           ? QString()
                           : MapConfig::getPixmapName(w->type, false, false);
  if (!pixmap.isEmpty())
    text += QStringLiteral("<TD><IMG SRC= %1/%2></TD>").arg(MapConfig::getIconPath(), pixmap);
  else
    text += QStringLiteral("<TD></TD>");

  text += QStringLiteral("<TD>") + tr("Waypoint:") + QLatin1Char(' ') + w->name.toHtmlEscaped();
  if (!w->icao.isEmpty())
    text += QStringLiteral(" (%1)").arg(w->icao.toHtmlEscaped());
  text += QStringLiteral("</TD></TR>");

  if (w->type >= 0)
    text += QStringLiteral("<TR><TD></TD><TD>") + BaseMapElement::typeIdToText(w->type, tr("unknown")) +
            QStringLiteral("</TD></TR>");

  text += QStringLiteral("<TR><TD></TD><TD><FONT SIZE=-1> %1 m").arg(QString::number(w->elevation));
  // A frequency of 0 stands for none and is left out. Others get three decimals, so 122.5 appears
  // as 122.500.
  if (w->frequency > 0)
    text += QStringLiteral("<BR>%1").arg(QString::number(w->frequency, 'f', 3));
  text += QStringLiteral("<BR>") + WGSPoint::positionText(w->position.lat(), true) + QStringLiteral("<BR>") +
          WGSPoint::positionText(w->position.lon(), false) + QStringLiteral("</FONT></TD></TR></TABLE></HTML>");
  return text;
}

// Returns the catalogue's own object, not a copy, so the caller must not delete it. The match is
// strict: an offset of 7 pixels in x and y is a hit, 8 is not. Where waypoints overlap, the first
// in the list is taken.
Waypoint *Map::findCatalogWaypoint(const QPoint &pos)
{
  for (Waypoint *waypoint : std::as_const(globalMapContents->mapWaypointList)) {
    const QPoint at = globalMapMatrix->map(waypoint->mapPosition);
    if (std::abs(at.x() - pos.x()) < 8 && std::abs(at.y() - pos.y()) < 8)
      return waypoint;
  }
  return nullptr;
}

// Fills out from the point found and returns true; without a hit, out stays untouched. Offsets are
// whole pixels, so "closer than radius" equals "at most radius - 1": the menu's 16 reaches exactly
// as far as the 15 used by showMapInfo().
bool Map::findMapPoint(int radius, const QPoint &pos, Waypoint *out)
{
  // Closer than radius.
  const SinglePoint *point = drawnPointNear(pos, radius - 1);
  if (!point)
    return false;

  // The short name drops spaces, is cut to 8 characters and then put in capitals: "New Field East"
  // becomes "NEWFIELD". The full name is kept in the description.
  out->name = point->getName().remove(QLatin1Char(' ')).left(8).toUpper();
  out->description = point->getName();
  out->country = point->getCountry();
  out->type = point->getTypeID();
  out->position = point->getWGSPosition();
  out->mapPosition = point->getPosition();
  out->elevation = point->getElevation();
  out->comment = point->getComment();
  // Every branch sets the ICAO code, frequency and runways, so a waypoint that already held data
  // keeps none of its old values. For a radio point, the comment copied above is replaced by the
  // radio description.
  if (const auto *airfield = dynamic_cast<const Airfield *>(point)) {
    out->icao = airfield->icao;
    out->frequency = airfield->frequency;
    out->runways = airfield->runways;
  } else if (const auto *radio = dynamic_cast<const RadioPoint *>(point)) {
    out->icao = radio->icao;
    out->frequency = radio->frequency;
    out->comment = radio->getRadioDescription();
    out->runways.clear();
  } else {
    out->icao.clear();
    out->frequency = 0.0f;
    out->runways.clear();
  }
  return true;
}

// ---------------------------------------------------------------------------
// The context menu

void Map::createPopupMenus()
{
  // Builds the menu once; showMapMenu() later only changes texts and visibility. The entries whose
  // text holds %1 start hidden, because the placeholder is filled in only when an object has been
  // found.
  mapMenu = new QMenu(this);
  mapMenu->setTitle(tr("Map Menu"));

  QAction *title = mapMenu->addAction(tr("Map Menu"));
  title->setData(-1);
  title->setEnabled(false);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  title->setFont(titleFont);
  mapMenu->addSeparator();

  // Serves entries that lead to a Map member without arguments. The zoom entries are connected
  // separately, as they call globalMapMatrix with a factor.
  auto add = [this](const char *icon, const QString &text, void (Map::*slot)()) {
    QAction *action = mapMenu->addAction(PictureCache::get(QLatin1String(icon)), text);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };

  mpShowItemInfoAction = add("std_info_16.png", tr("Show item info"), &Map::slotMpShowMapItemInfo);
  mpShowAirspaceInfoAction = add("std_info_16.png", tr("Show airspace info"), &Map::slotMpShowAirspaceInfo);
  mapMenu->addSeparator();
  mpAddAsWaypointAction = add("std_filenew_16.png", tr("Add %1 as waypoint"), &Map::slotMpAddAsWaypoint);
  mpAddAsWaypointAction->setVisible(false);
  mpNewWaypointAction = add("std_filenew_16.png", tr("New waypoint here"), &Map::slotMpNewWaypoint);
  mpEditWaypointAction = add("std_wizard_16.png", tr("Edit waypoint %1"), &Map::slotMpEditWaypoint);
  mpEditWaypointAction->setVisible(false);
  mpDeleteWaypointAction = add("std_editdelete_16.png", tr("Delete waypoint %1"), &Map::slotMpDeleteWaypoint);
  mpDeleteWaypointAction->setVisible(false);
  mapMenu->addSeparator();
  mpNewTaskAction = mapMenu->addAction(PictureCache::get(QStringLiteral("std_filenew_16.png")), tr("New task"));
  connect(mpNewTaskAction, &QAction::triggered, this, &Map::newTask);
  mapMenu->addSeparator();
  mpCenterMapAction = add("centerto_22.png", tr("Center map"), &Map::slotMpCenterMap);
  mpZoomInAction = mapMenu->addAction(PictureCache::get(QStringLiteral("std_viewmag+_16.png")), tr("Zoom In"));
  connect(mpZoomInAction, &QAction::triggered, this, [] { globalMapMatrix->slotZoomIn(1.0); });
  mpZoomOutAction = mapMenu->addAction(PictureCache::get(QStringLiteral("std_viewmag-_16.png")), tr("Zoom Out"));
  connect(mpZoomOutAction, &QAction::triggered, this, [] { globalMapMatrix->slotZoomOut(1.0); });
}

void Map::showMapMenu()
{
  // The catalogue is searched first, so a point already stored there is offered for editing or
  // deletion and not for adding again. Otherwise a drawn map point offers "Add", and an empty
  // place offers "New waypoint". Each branch sets the visibility of all four entries, since the
  // menu keeps its state from the last time.
  if (const Waypoint *waypoint = findCatalogWaypoint(popupPos)) {
    mpNewWaypointAction->setVisible(false);
    mpAddAsWaypointAction->setVisible(false);
    // "&" in a name from a file would make a shortcut of the next letter.
    QString name = waypoint->name;
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    mpEditWaypointAction->setText(tr("Edit waypoint %1").arg(name));
    mpDeleteWaypointAction->setText(tr("Delete waypoint %1").arg(name));
    mpEditWaypointAction->setVisible(true);
    mpDeleteWaypointAction->setVisible(true);
  } else {
    mpEditWaypointAction->setVisible(false);
    mpDeleteWaypointAction->setVisible(false);
    Waypoint found;
    if (findMapPoint(16, popupPos, &found)) {
      mpAddAsWaypointAction->setText(tr("Add %1 as waypoint").arg(found.name.replace(QLatin1Char('&'), QLatin1String("&&"))));
      mpAddAsWaypointAction->setVisible(true);
      mpNewWaypointAction->setVisible(false);
    } else {
      mpAddAsWaypointAction->setVisible(false);
      mpNewWaypointAction->setVisible(true);
    }
  }
  UserInteraction::instance().execMenu(*mapMenu, mapToGlobal(popupPos));
}

void Map::slotMpShowMapItemInfo()
{
  // Stopped first, so that a timer still running cannot fire after the information asked for here.
  infoTimer->stop();
  showMapInfo(popupPos, false);
}

void Map::slotMpShowAirspaceInfo()
{
  infoTimer->stop();
  showAirspaceInfo(popupPos, false);
}

void Map::slotMpAddAsWaypoint()
{
  // If the point is no longer found, nothing is emitted and the unique_ptr frees the waypoint.
  auto waypoint = std::make_unique<Waypoint>();
  // The receiver takes the waypoint.
  if (findMapPoint(16, popupPos, waypoint.get()))
    emit waypointSelected(waypoint.release());
}

void Map::slotMpEditWaypoint()
{
  // Looked up again instead of keeping a pointer from showMapMenu(), which could dangle if the
  // catalogue changed in between. The signal carries the catalogue's own object.
  if (Waypoint *waypoint = findCatalogWaypoint(popupPos))
    emit waypointEdited(waypoint);
}

void Map::slotMpDeleteWaypoint()
{
  // Only announces the wish to delete; the waypoint is still in the catalogue when the signal goes
  // out, and removing it is up to the receiver.
  if (Waypoint *waypoint = findCatalogWaypoint(popupPos))
    emit waypointDeleted(waypoint);
}

void Map::slotMpNewWaypoint()
{
  // The dialog belongs to this function and is destroyed at its end, so receivers of
  // regWaypointDialog() must not keep the pointer beyond that.
  std::unique_ptr<QDialog> dialog(createWaypointDialog(popupPos));
  if (dialog)
    UserInteraction::instance().execDialog(*dialog);
  // The waypoint panel took the waypoint; the copy is not needed here.
  sentWaypoint.reset();
}

void Map::setWaypointDialogFactory(WaypointDialogFactory factory)
{
  waypointDialogFactory() = std::move(factory);
}

// Returns a dialog prepared for pos, which the caller owns, or null if no factory is set. The
// dialog is known only as a QDialog, so its methods are looked up by signature text. A dialog
// lacking one of them still works, but renaming one there silently skips the matching step here.
QDialog *Map::createWaypointDialog(const QPoint &pos)
{
  const WaypointDialogFactory &factory = waypointDialogFactory();
  QDialog *dialog = factory ? factory(this) : nullptr;
  if (dialog == nullptr)
    return nullptr;

  const QMetaObject *meta = dialog->metaObject();
  if (meta->indexOfMethod("enableApplyButton(bool)") >= 0)
    QMetaObject::invokeMethod(dialog, "enableApplyButton", Q_ARG(bool, false));
  // Connected before anyone else hears of the dialog: the copy is taken
  // while the waypoint certainly exists.
  sentWaypoint.reset();
  const int sent = meta->indexOfSignal("addWaypoint(Waypoint*)");
  const int keep = staticMetaObject.indexOfSlot("slotKeepSentWaypoint(Waypoint*)");
  // Qt calls directly connected slots in the order of connection. This one must therefore come
  // before the signal below, through which others get the dialog and may connect receivers that
  // take over or delete the waypoint.
  if (sent >= 0 && keep >= 0)
    connect(dialog, meta->method(sent), this, staticMetaObject.method(keep));
  emit regWaypointDialog(dialog);

  dialog->setWindowTitle(tr("Create a new Waypoint"));
  // The point holds longitude in x and latitude in y; swapping them would put the waypoint
  // somewhere else without any error.
  const QPoint lonLat = globalMapMatrix->invertToWgs(pos);
  if (auto *longitude = dialog->findChild<LongEdit *>())
    longitude->setCoordinate(lonLat.x());
  if (auto *latitude = dialog->findChild<LatEdit *>())
    latitude->setCoordinate(lonLat.y());
  Distance errorBand;
  const int height = globalMapContents->findElevation(globalMapMatrix->invertToMap(pos), &errorBand);
  // A height of -1 means that no elevation is known, and the dialog then keeps its own value. The
  // error band is needed for the call but not used.
  if (height != -1 && meta->indexOfMethod("setElevation(double)") >= 0)
    QMetaObject::invokeMethod(dialog, "setElevation", Q_ARG(double, double(height)));
  return dialog;
}

void Map::slotKeepSentWaypoint(Waypoint *waypoint)
{
  // Copies the object, so sentWaypoint stays valid whatever the receiver does with the original. A
  // further waypoint sent from the same dialog replaces the earlier copy.
  if (waypoint != nullptr)
    sentWaypoint = std::make_unique<Waypoint>(*waypoint);
}

void Map::slotMpCenterMap()
{
  // The matrix has to be moved first, as the redraw uses it to place everything.
  globalMapMatrix->centerToPoint(popupPos);
  redrawMap();
}
