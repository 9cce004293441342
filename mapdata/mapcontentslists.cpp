/*
 * Gives access by list ID and index to the map's element lists, empties them for a reload, and
 * turns them into what the map view paints. For a redraw, prepareMapLayers() collects the
 * contours, lines, rings and spots to paint and works out the pixel reach of contours and lines on
 * worker threads; the paint methods then only read these collections and skip what lies outside
 * their clip. The collections hold plain pointers into the element lists, so they are good only
 * until those lists are emptied. rebuildIsoList() derives from the same contours the sorted list
 * that findElevation() searches. The reload slots read no files: they clear, set pending flags and
 * leave the loading to proofeSection().
 */
#include "mapdata/mapcontents.h"

#include "base/globalsettings.h"
#include "base/layerbands.h"
#include "base/logcategories.h"
#include "base/redrawguard.h"
#include "base/taskgroup.h"
#include "base/userinteraction.h"
#include "elements/airfield.h"
#include "elements/airspace.h"
#include "elements/basemapelement.h"
#include "elements/isohypse.h"
#include "elements/isolist.h"
#include "elements/lineelement.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/sortableairspacelist.h"
#include "elements/waypoint.h"
#include "geo/distance.h"
#include "geo/mapmatrix.h"
#include "geo/projectionbase.h"
#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"
#include "geo/wgspoint.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/mapdatadownloads.h"
#include "mapdata/contourindex.h"
#include "mapdata/openaippoiloader.h"
#include "mapdata/welt2000.h"
#include "looks/mapconfig.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// Drops the result of drawMapElement(). The cities need it, so drawList() loops over them itself.
template <class T>
void drawElements(QPainter *painter, const std::vector<std::unique_ptr<T>> &list)
{
  for (const auto &element : list)
    element->drawMapElement(painter);
}

template <class T>
void printElements(QPainter *painter, bool isText, const std::vector<std::unique_ptr<T>> &list)
{
  for (const auto &element : list)
    element->printMapElement(painter, isText);
}

} // namespace

// ---------------------------------------------------------------------------
// The lists

int MapContents::getListLength(int listID) const
{
  switch (listID) {
  case AirfieldList:
    return int(airfieldList.size());
  case GliderfieldList:
    return int(gliderfieldList.size());
  case OutLandingList:
    return int(outLandingList.size());
  case RadioList:
    return int(radioList.size());
  case AirspaceList:
    return airspaceList->size();
  case SpotList:
    return int(spotList.size());
  case ReservedList:
    return int(reservedList.size());
  case CityList:
    return int(cityList.size());
  case VillageList:
    return int(villageList.size());
  case LandmarkList:
    return int(landmarkList.size());
  case HighwayList:
    return int(highwayList.size());
  case RoadList:
    return int(roadList.size());
  case RailList:
    return int(railList.size());
  case HotspotList:
    return int(hotspotList.size());
  case RiverList:
    return int(riverList.size());
  case LakeList:
    return int(lakeList.size());
  case TopoList:
    return int(topoList.size());
  // FlightList also ends here: the flight is not held in a list of this class, so its length is 0
  // although drawList() accepts the ID.
  default:
    return 0;
  }
}

// The list keeps ownership. Since each element has its own allocation, the pointer survives growth
// of the list, but not its clearing. listID serves only the warning text.
template <class T>
T *MapContents::elementAt(const ElementList<T> &list, int listID, int index)
{
  if (index < 0 || size_t(index) >= list.size()) {
    qWarning("MapContents: Index %d is outside the map element list %d!", index, listID);
    return nullptr;
  }
  return list[size_t(index)].get();
}

// Answers area and line lists itself and passes point lists on. An unknown ID or an index out of
// range gives a warning and null, so callers must test the result.
BaseMapElement *MapContents::getElement(int listID, int index)
{
  switch (listID) {
  case AirspaceList:
    return getAirspace(index);
  case CityList:
    return elementAt(cityList, listID, index);
  case HighwayList:
    return elementAt(highwayList, listID, index);
  case RoadList:
    return elementAt(roadList, listID, index);
  case RailList:
    return elementAt(railList, listID, index);
  case RiverList:
    return elementAt(riverList, listID, index);
  case LakeList:
    return elementAt(lakeList, listID, index);
  case TopoList:
    return elementAt(topoList, listID, index);
  // A new point list needs a case both here and in getSinglePoint(); with only one of them it is
  // reported as unknown on one of the two ways.
  case AirfieldList:
  case GliderfieldList:
  case OutLandingList:
  case RadioList:
  case SpotList:
  case ReservedList:
  case VillageList:
  case LandmarkList:
  case HotspotList:
    return getSinglePoint(listID, index);
  default:
    qWarning("Tevra: Trying to access unknown map element list");
    return nullptr;
  }
}

// Airfields and radio points come back as their base type; getAirfield(), getGliderfield() and
// getOutlanding() give the same elements with their full type.
SinglePoint *MapContents::getSinglePoint(int listID, int index)
{
  switch (listID) {
  case AirfieldList:
    return elementAt(airfieldList, listID, index);
  case GliderfieldList:
    return elementAt(gliderfieldList, listID, index);
  case OutLandingList:
    return elementAt(outLandingList, listID, index);
  case RadioList:
    return elementAt(radioList, listID, index);
  case SpotList:
    return elementAt(spotList, listID, index);
  case ReservedList:
    return elementAt(reservedList, listID, index);
  case VillageList:
    return elementAt(villageList, listID, index);
  case LandmarkList:
    return elementAt(landmarkList, listID, index);
  case HotspotList:
    return elementAt(hotspotList, listID, index);
  default:
    qWarning("Tevra: Trying to access unknown single point element list");
    return nullptr;
  }
}

Airfield *MapContents::getAirfield(int index)
{
  return elementAt(airfieldList, AirfieldList, index);
}

Airfield *MapContents::getGliderfield(int index)
{
  return elementAt(gliderfieldList, GliderfieldList, index);
}

Airfield *MapContents::getOutlanding(int index)
{
  return elementAt(outLandingList, OutLandingList, index);
}

// Airspaces lie by value in their list, not in allocations of their own. The pointer therefore
// goes into the list itself, and after a sort or reload it may name another airspace or none.
Airspace *MapContents::getAirspace(int index)
{
  if (index < 0 || index >= airspaceList->size()) {
    qWarning("MapContents: Index %d is outside the map element list %d!", index, int(AirspaceList));
    return nullptr;
  }
  return &(*airspaceList)[index];
}

// Only CityList adds to drawnElements, and it appends without clearing, so entries from earlier
// calls stay in front.
void MapContents::drawList(QPainter *painter, int listID, QList<BaseMapElement *> &drawnElements)
{
  switch (listID) {
  case AirfieldList:
    drawElements(painter, airfieldList);
    break;
  case GliderfieldList:
    drawElements(painter, gliderfieldList);
    break;
  case OutLandingList:
    drawElements(painter, outLandingList);
    break;
  case RadioList:
    drawElements(painter, radioList);
    break;
  case AirspaceList:
    for (Airspace &airspace : *airspaceList)
      airspace.drawMapElement(painter);
    break;
  case SpotList:
    drawElements(painter, spotList);
    break;
  case ReservedList:
    drawElements(painter, reservedList);
    break;
  case CityList:
    // The map view keeps the drawn cities for their labels.
    for (const auto &city : cityList)
      if (city->drawMapElement(painter))
        drawnElements.append(city.get());
    break;
  case VillageList:
    drawElements(painter, villageList);
    break;
  case LandmarkList:
    drawElements(painter, landmarkList);
    break;
  case HighwayList:
    drawElements(painter, highwayList);
    break;
  case RoadList:
    drawElements(painter, roadList);
    break;
  case RailList:
    drawElements(painter, railList);
    break;
  case HotspotList:
    drawElements(painter, hotspotList);
    break;
  case RiverList:
    drawElements(painter, riverList);
    break;
  case LakeList:
    drawElements(painter, lakeList);
    break;
  case TopoList:
    drawElements(painter, topoList);
    break;
  // The flight comes from getFlight() at the time of drawing; without a current one nothing is
  // painted and no warning is given.
  case FlightList:
    if (BaseFlightElement *current = getFlight())
      drawFlightElement(painter, current);
    break;
  default:
    qWarning("MapContents::drawList(): unknown listID %d", listID);
    break;
  }
}

// Destroys the points, so pointers handed out for them end here. pointChanges goes up here and
// again when proofeSection() loads the points: a full reload moves it by two.
void MapContents::clearPointLists()
{
  ++pointChanges;
  airfieldList.clear();
  gliderfieldList.clear();
  outLandingList.clear();
  radioList.clear();
  hotspotList.clear();
}

// Leaves loadedTiles and tileLoadState alone. A caller that wants the elements back must empty
// those too, or proofeSection() takes the tiles as read and the lists stay empty.
void MapContents::clearMapElementLists()
{
  ++tileChanges;
  spotList.clear();
  reservedList.clear();
  cityList.clear();
  villageList.clear();
  landmarkList.clear();
  highwayList.clear();
  roadList.clear();
  railList.clear();
  riverList.clear();
  lakeList.clear();
  topoList.clear();
}

void MapContents::slotReloadPointData()
{
  // When the guard takes the call, nothing may be cleared yet; the lambda runs this same slot
  // again from its start.
  if (RedrawGuard::deferred([this] { slotReloadPointData(); }))
    return;
  clearPointLists();
  // An empty list alone does not make proofeSection() load points, as it does for airspaces, so
  // without this flag they would stay gone.
  pointsReloadPending = true;
  emit contentsChanged();
}

void MapContents::slotReloadAirspaceData()
{
  if (RedrawGuard::deferred([this] { slotReloadAirspaceData(); }))
    return;
  // The regions name airspaces of the list below, so both are emptied together.
  airspaceRegionList.clear();
  airspaceList->clear();
  ++airspaceChanges;
  // The flights' contacts named the airspaces just dropped.
  updateFlightAirspaceIntersections();
  airspacesReloadPending = true;
  emit contentsChanged();
}

// Drops airspaces, points, tile elements and contours together with all records of which tiles
// were read, so that the next proofeSection() starts from nothing.
void MapContents::slotReloadMapData()
{
  if (RedrawGuard::deferred([this] { slotReloadMapData(); }))
    return;
  airspaceRegionList.clear();
  airspaceList->clear();
  ++airspaceChanges;
  updateFlightAirspaceIntersections();
  clearPointLists();
  clearMapElementLists();
  isoMapT.clear();
  isoMapG.clear();
  // New contours may be allocated at the addresses of those just freed. The raised generation
  // keeps rebuildIsoList() from taking equal pointers for the same contours.
  ++contourGeneration;
  loadedTiles.clear();
  tileLoadState.clear();
  // Forgetting the missing and failed files lets the next pass look for them again.
  missingTileFiles.clear();
  downloadHelper->forgetFailedTiles();
  pointsReloadPending = true;
  airspacesReloadPending = true;
  emit contentsChanged();
}

// ---------------------------------------------------------------------------
// Drawing, printing and the terrain elevation

void MapContents::drawTerrain(QPainter *painter, const QRect &rect)
{
  // Must come first: both calls below read paintedContours and the reaches filled in here.
  prepareMapLayers(true);
  paintTerrain(painter, rect);
  rebuildIsoList();
}

// Returns the drawn cities in list order. The pairs in also are extra elements whose reach is
// written to rectangles owned by the caller; with tiles false only these are mapped and the
// painted collections stay as they were.
QList<BaseMapElement *> MapContents::prepareMapLayers(bool tiles,
                                                      const std::vector<std::pair<const LineElement *, QRect *>> &also)
{
  QList<BaseMapElement *> cities;
  if (tiles) {
    paintedContours.clear();
    paintedLines.clear();
    paintedRings.clear();
    // paintTerrain() keeps this order, so terrain contours are painted over ground contours.
    for (const ContourMap *map : {&isoMapG, &isoMapT})
      for (const auto &[tile, contours] : *map)
        for (const auto &iso : contours)
          if (!iso->outline.isEmpty() && iso->isVisible())
            paintedContours.push_back({iso.get(), QRect(), double(iso->outline.size()), LayerBands::OpaqueFill});
    // The order of the lists is the order of painting: forests and the like lie at the bottom,
    // railways on top.
    for (const ElementList<LineElement> *list :
         {&topoList, &cityList, &riverList, &lakeList, &roadList, &highwayList, &railList})
      for (const auto &line : *list)
        if (line->isDrawn()) {
          // The reach stays null until the workers fill it. Only areas get a fill weight; an open
          // line counts by its points alone.
          paintedLines.push_back({line.get(), QRect(), double(line->outline.size()),
                                  line->isArea ? LayerBands::OpaqueFill : 0.0});
          if (list == &cityList)
            cities.append(line.get());
        }
  }
  // Mapped on the workers, each element by one of them.
  std::vector<std::pair<const LineElement *, QRect *>> mapped;
  if (tiles) {
    mapped.reserve(paintedContours.size() + paintedLines.size() + also.size());
    // Takes addresses inside the two vectors, so neither may grow from here until the wait below
    // has returned. prepareSpots(), running meanwhile, appends only to the rings and spots.
    for (std::vector<PaintedElement> *painted : {&paintedContours, &paintedLines})
      for (PaintedElement &p : *painted)
        mapped.emplace_back(p.element, &p.reach);
  }
  mapped.insert(mapped.end(), also.begin(), also.end());
  TaskGroup mapping;
  // The number of points is given as the cost of an item. Each item writes a rectangle of its own,
  // so the workers need no lock.
  mapping.runEach(
    qsizetype(mapped.size()), [&mapped](qsizetype i) { return double(mapped[size_t(i)].first->outline.size()); },
    [&mapped](qsizetype i) { *mapped[size_t(i)].second = mapped[size_t(i)].first->paintedReach(); });
  if (tiles)
    prepareSpots();
  // The workers use the local vector by reference and write the reaches, so nothing may return or
  // read a reach before this.
  mapping.wait();
  return cities;
}

// Places the points on the map. Villages and landmarks painted without an icon go to paintedRings,
// which paintMapLines() draws; spots go to paintedSpots for paintSpots(). Villages and landmarks
// with an icon are placed but not collected.
void MapContents::prepareSpots()
{
  // Here, beside the mapping, which does not touch them: the icons are
  // pixmaps, made on this thread only.
  paintedSpots.clear();
  // The pictures of the icons and the icons' sizes, by type.
  QHash<int, std::pair<QImage, QSize>> iconPictures;
  for (ElementList<SinglePoint> *list : {&villageList, &landmarkList, &spotList})
    for (const auto &point : *list) {
      if (!point->placeOnMap())
        continue;
      if (list != &spotList) {
        if (point->paintsWithoutIcon())
          paintedRings.push_back(point.get());
        continue;
      }
      PaintedSpot spot{point.get(), QImage(), QPointF()};
      if (!point->paintsWithoutIcon()) {
        // Each type's icon is converted once: 300 spots of one type cost one conversion, and their
        // QImage copies share the same pixels.
        auto picture = iconPictures.find(point->getTypeID());
        if (picture == iconPictures.end()) {
          const QPixmap icon = point->icon();
          picture = iconPictures.insert(point->getTypeID(), {icon.toImage(), icon.size()});
        }
        spot.icon = picture->first;
        spot.topLeft = point->iconTopLeft(picture->second);
      }
      paintedSpots.push_back(std::move(spot));
    }
}

void MapContents::rebuildIsoList()
{
  // Its paths are in map coordinates, so the same contours give the same
  // list.
  std::vector<const LineElement *> contours;
  contours.reserve(paintedContours.size());
  // A contour with a null reach has no place on the map and would not be found at any point.
  for (const PaintedElement &p : paintedContours)
    if (!p.reach.isNull())
      contours.push_back(p.element);
  // A hit is an index into the list, so it is reset even when the list is then kept.
  lastIsoHit = -1;
  if (isoListGeneration == contourGeneration && contours == isoListContours)
    return;
  // While this is set, findElevation() answers with its last height and does not touch the
  // half-built list.
  isoListBusy = true;
  // The index answers with positions in isoList, so it may not outlive the entries it was built
  // for.
  contourIndex->clear();
  isoList->clear();
  for (const LineElement *element : contours) {
    // The cast holds because paintedContours is filled only from the two contour maps.
    const auto *iso = static_cast<const Isohypse *>(element);
    isoList->append(IsoListEntry(iso->regionPath(), iso->getElevation()));
  }
  // findElevation() takes the first hit as the highest contour, which is true only after this
  // sort.
  isoList->sort();
  isoListBusy = false;
  isoListContours = std::move(contours);
  isoListGeneration = contourGeneration;
}

// Counts contours and lines by the reaches from prepareMapLayers(); rings and spots are left out.
void MapContents::addRowCosts(std::vector<double> &rowSteps, const QRect &view) const
{
  for (const std::vector<PaintedElement> *painted : {&paintedContours, &paintedLines})
    for (const PaintedElement &p : *painted)
      LayerBands::addRowCost(rowSteps, view, p.reach, p.points, p.fillWeight);
}

void MapContents::paintTerrain(QPainter *painter, const QRect &clip) const
{
  const MapConfig *config = globalMapConfig;
  if (!config)
    return;
  for (const PaintedElement &p : paintedContours) {
    // QRect::intersects() is false for a null rectangle, so contours off the map drop out here
    // too.
    if (!p.reach.intersects(clip))
      continue;
    const auto *iso = static_cast<const Isohypse *>(p.element);
    const QColor color = config->isoColor(iso->getElevationIndex());
    painter->setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    iso->paintRegion(painter, clip);
  }
}

void MapContents::paintMapLines(QPainter *painter) const
{
  const QRect clip = LineElement::paintedArea(painter);
  for (const PaintedElement &p : paintedLines)
    if (p.reach.intersects(clip))
      p.element->drawMapElement(painter);
  // A ring with its pen stays within 8 pixels of its point.
  const QRect reach = clip.adjusted(-8, -8, 8, 8);
  // With a clip starting at x = 100 the widened area starts at 92, so a ring centred at 93 is
  // still painted where it reaches into the clip.
  for (const SinglePoint *point : paintedRings)
    if (reach.contains(point->getMapPosition()))
      point->paintPlaced(painter);
}

void MapContents::paintSpots(QPainter *painter) const
{
  const QRect clip = LineElement::paintedArea(painter);
  const QRect ringReach = clip.adjusted(-8, -8, 8, 8);
  // The size tested below is the device-independent one: an icon of 32 by 32 pixels at a pixel
  // ratio of 2 covers only 16 by 16 on the map.
  for (const PaintedSpot &spot : paintedSpots) {
    if (spot.point->paintsWithoutIcon()) {
      if (ringReach.contains(spot.point->getMapPosition()))
        spot.point->paintPlaced(painter);
    } else if (!spot.icon.isNull() &&
               QRectF(spot.topLeft, spot.icon.deviceIndependentSize()).adjusted(-1, -1, 1, 1).intersects(clip)) {
      // What drawPixmap draws of the icon.
      painter->drawImage(spot.topLeft, spot.icon);
    }
  }
}

// Without errorDist the result is the height of the contour itself; with it, the middle of the
// height band above that contour, and errorDist gets half the band's width. While the list is
// being rebuilt, or when no contour holds the point (-1), errorDist is left untouched.
int MapContents::findElevation(const QPoint &coord, Distance *errorDist)
{
  if (isoListBusy) {
    qCDebug(lcMapData, "findElevation: Busy rebuilding the isomap. Returning last known result...");
    return lastElevation;
  }

  // The highest contour holding the point: the first in the list, which is
  // sorted from the highest down.
  const int hit = contourIndex->firstContaining(*isoList, QPointF(coord));

  // No contour holds the point: no terrain data there, so no height (and
  // no band around one).
  if (hit < 0) {
    lastElevation = -1;
    return -1;
  }

  lastIsoHit = hit;
  lastElevation = isoList->at(hit).elevation;
  const int v = lastElevation;
  if (!errorDist)
    return v;
  // The bands widen with height: contour 40 gives 52 with 12.5 m either way, 250 gives 275 with 25
  // m (250 to 300), 600 gives 650 with 50 m, and 1250 gives 1375 with 125 m. lastElevation keeps
  // the contour's own height.
  if (v < 100) {
    errorDist->setMeters(12.5);
    return v + 12;
  }
  if (v < 500) {
    errorDist->setMeters(25.0);
    return v + 25;
  }
  if (v < 1000) {
    errorDist->setMeters(50.0);
    return v + 50;
  }
  errorDist->setMeters(125.0);
  return v + 125;
}

void MapContents::printContents(QPainter *painter, bool isText)
{
  // Loads the tiles of the print border before anything is printed. If a load is already running,
  // the call returns at once and what is in the lists so far gets printed.
  proofeSection(true);

  printElements(painter, isText, spotList);
  printElements(painter, isText, reservedList);
  printElements(painter, isText, cityList);
  printElements(painter, isText, villageList);
  printElements(painter, isText, landmarkList);
  printElements(painter, isText, highwayList);
  printElements(painter, isText, roadList);
  printElements(painter, isText, railList);
  printElements(painter, isText, riverList);
  printElements(painter, isText, lakeList);
  printElements(painter, isText, topoList);
  for (Airspace &airspace : *airspaceList)
    airspace.printMapElement(painter, isText);
  printElements(painter, isText, radioList);
  printElements(painter, isText, hotspotList);
  printElements(painter, isText, airfieldList);
  printElements(painter, isText, gliderfieldList);
  printElements(painter, isText, outLandingList);
  printFlightElements(painter, isText);
}
