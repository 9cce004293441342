#pragma once

#include "elements/outlineregion.h"
#include "tasks/baseflightelement.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class Airfield;
class Airspace;
class BaseFlightElement;
class ContourIndex;
class BaseMapElement;
class Distance;
class Flight;
class FlightGroup;
class FlightTask;
class IsoList;
class Isohypse;
class LineElement;
class MapDataDownloads;
class ProjectionBase;
class QAction;
class QFile;
class QIODevice;
class QPainter;
class QPoint;
class QRect;
class QWidget;
class RadioPoint;
class SinglePoint;
class SortableAirspaceList;
class Waypoint;

// The one holder of everything the map shows: the map elements, one list per
// kind, the terrain contours of the loaded tiles with the bookkeeping of which
// tiles are read, and the open flights, flight groups and tasks.
//
// The element lists own their elements, each in an allocation of its own, so
// an address handed out by getElement() stays valid while the list grows and
// until a reload clears the list.
class MapContents : public QObject
{
  Q_OBJECT

public:
  // The element lists. 0, 18, 19 and everything above 20 name no list.
  enum ListID {
    AirfieldList = 1,
    GliderfieldList = 2,
    OutLandingList = 3,
    RadioList = 4,
    AirspaceList = 5,
    SpotList = 6,
    ReservedList = 7, // nothing fills it
    CityList = 8,
    VillageList = 9,
    LandmarkList = 10,
    HighwayList = 11,
    RoadList = 12,
    RailList = 13,
    HotspotList = 14,
    RiverList = 15,
    LakeList = 16,
    TopoList = 17,
    FlightList = 20
  };

  // The three files of a map tile.
  enum TileType { GroundTile = 'G', TerrainTile = 'T', MapTile = 'M' };

  // Bits of a partly read tile (tileLoadFlags).
  enum TileFlag { GroundRead = 1, TerrainRead = 2, MapRead = 4, AllRead = 7 };

  // How far a tile reader got with one file.
  enum class TileReadResult {
    Read,       // to its end
    ReadPartly, // stopped at a damaged record; what came before it is kept
    WrongMagic, // not a tile file at all
    Refused     // wrong letter, format, section or a cut header; nothing added
  };

  // Tiles are 2 by 2 degrees: 90 rows of 180 columns.
  static constexpr int TileUnits = 1200000;
  static constexpr int TileColumns = 180;
  static constexpr int TileRows = 90;
  static constexpr int TileCount = TileColumns * TileRows;

  explicit MapContents(QObject *parent = nullptr);
  ~MapContents() override;

  static MapContents *instance();

  // Number of elements of list 1 to 17; 0 for any other id.
  int getListLength(int listID) const;

  // The element at index of list 1 to 17, still owned by the holder; null
  // (with a warning) for another id or an index outside the list.
  BaseMapElement *getElement(int listID, int index);
  // The same for the point lists 1, 2, 3, 4, 6, 7, 9, 10 and 14.
  SinglePoint *getSinglePoint(int listID, int index);
  Airfield *getAirfield(int index);
  Airfield *getGliderfield(int index);
  Airfield *getOutlanding(int index);
  Airspace *getAirspace(int index);

  // The open flights, flight groups and tasks in the order they were opened,
  // and the current one (null and -1 when none). The holder owns them; the
  // pointers stay valid until the element is closed.
  BaseFlightElement *getFlight() const;
  int getCurrentFlightIndex() const { return currentFlightIndex; }
  QList<BaseFlightElement *> getFlightList() const;

  // Appends a flight, a flight group or a task, which the holder owns from
  // then on, makes it current and announces it (newFlightAdded,
  // newFlightGroupAdded or newTaskAdded, then currentFlightChanged).
  // Returns the element. Defined here so that the element's class need be
  // known only where it is made.
  template <class Element>
  Element *appendFlight(std::unique_ptr<Element> element)
  {
    static_assert(std::is_base_of_v<BaseFlightElement, Element>);
    Element *added = element.get();
    if (added == nullptr)
      return nullptr;
    addFlightElement(std::move(element), true);
    announceFlightElement(added);
    emit currentFlightChanged();
    return added;
  }

  // Reads a task file (not yet open; the caller closes it): every task in
  // it is appended and announced (newTaskAdded), the first becomes current.
  // True when the document type was right, also when it holds no task;
  // every refusal is a warning box.
  bool loadTask(QFile &file);

  // "TASK%03d" of the task counter, which every call raises (from 1).
  QString genTaskName();
  // Whether an open task has exactly that file name.
  bool taskNameInUse(const QString &name) const;
  // The name when no open task has it, otherwise the first generated name
  // that none has.
  QString getUniqueTaskName(const QString &name);

  // Draws one list. For the city list the drawn cities are appended to
  // drawnElements, which the caller clears beforehand.
  void drawList(QPainter *painter, int listID, QList<BaseMapElement *> &drawnElements);

  // Reads the tiles of the visible area (or of the print area) that are not
  // read yet, then the airspaces and the points when they are due. Guarded
  // against re-entry: a question shown while it runs runs an event loop, in
  // which the map's redraw may call it again.
  void proofeSection(bool isPrint = false);

  // Draws the contours of the loaded tiles and rebuilds the elevation
  // look-up list from them, on this thread as the bands do.
  void drawTerrain(QPainter *painter, const QRect &rect);

  // The terrain and map line layers drawn in bands on several threads:
  // prepareMapLayers maps every shown contour and line (with tiles), and the
  // elements of also (each reach to its rectangle), spread over the workers,
  // places the villages, landmarks and spots and returns the cities drawn
  // (with tiles; else it keeps what it prepared for them before). Then, until
  // the next change of the matrix or the lists, paintTerrain and
  // paintMapLines only read, and may run for every band at once: the same
  // pixels as drawing the lists from TopoList to LandmarkList. The spots (icons) come after them: paintSpots draws them
  // from pictures prepareMapLayers took of their icons, so the bands may
  // draw them too; drawList draws them with the icons themselves.
  // rebuildIsoList makes the elevation look-up list of the contours
  // prepared; the bands may run meanwhile.
  QList<BaseMapElement *> prepareMapLayers(bool tiles,
                                           const std::vector<std::pair<const LineElement *, QRect *>> &also = {});
  void rebuildIsoList();
  // The spots and rings of prepareMapLayers; icons are made here.
  void prepareSpots();
  // Adds what drawing the prepared contours and lines may cost to the row
  // steps of view they reach, for bands of about equal cost (see
  // LayerBands::addRowCost).
  void addRowCosts(std::vector<double> &rowSteps, const QRect &view) const;
  void paintTerrain(QPainter *painter, const QRect &clip) const;
  void paintMapLines(QPainter *painter) const;
  void paintSpots(QPainter *painter) const;

  // Terrain elevation (metres) at a projected map point from the contours
  // drawn last, -1 where none lies (the band then stays as it was). With an
  // error band the answer is the middle of the band's interval and the band
  // its half width.
  int findElevation(const QPoint &coord, Distance *errorDist = nullptr);

  // Loads the print area and prints every element list.
  void printContents(QPainter *painter, bool isText);

  // The tile numbers of a geographic border (x longitude, y latitude, corner
  // 1 north-west), row by row from the north, each row from the west. Only
  // valid numbers 0 .. TileCount - 1; columns wrap at the date line.
  static QList<int> tilesOfBorder(const QRect &border);

  // "%c_%.5d.tvr"
  static QString tileFileName(int tile, char letter);

  // The tile readers: read map root + "/landscape/" + the file name of the
  // tile and append to the contour maps or the element lists. True when the
  // file was read (a file cut short or damaged counts as read as far as it
  // goes, so that its records are not appended twice).
  bool readTerrainFile(int tile, int letter);
  bool __readBinaryFile(int tile, char letter);

  // The same on an open device (path only names it in messages).
  TileReadResult readTerrainData(QIODevice &device, int tile, int letter, const QString &path);
  TileReadResult readMapData(QIODevice &device, int tile, char letter, const QString &path);

  // Asks once per run whether missing data may be downloaded: 0 ask
  // (cancelled), 1 download, 2 never.
  int askUserForDownload(const QString &what);
  // Requests one tile file; false when map downloads are off.
  bool downloadMapFile(const QString &file, const QString &directory);

  // The downloads and update checks (owned by the holder).
  MapDataDownloads *downloads() const { return downloadHelper; }

  // Whether a device starts with the magic number of a tile file.
  static bool hasTileMagic(QIODevice &device);
  // Why a device is not the whole tile file of that tile and letter (its
  // header and every record to the end); empty when it is.
  static QString tileFault(QIODevice &device, int tile, char letter);

  static QString getMapRootDirectory();
  bool checkMapDirectories();
  bool createMapDirectories();
  static QString getLanguage();
  static void addDir(QStringList &list, const QString &path, const QString &filter);

  // What is loaded, for inspection.
  bool isTileLoaded(int tile) const { return loadedTiles.contains(tile); }
  // TileFlag bits of a partly read tile; 0 when nothing or everything is read.
  int tileLoadFlags(int tile) const { return tileLoadState.value(tile, 0); }
  int loadedTileCount() const { return int(loadedTiles.size()); }
  // Counted up whenever the lists a map layer draws may have changed: the
  // tiles' contours, lines and spots, the airspaces, the points. A layer
  // drawn at the same counts (and matrix and configuration) shows the same.
  quint64 tileGeneration() const { return tileChanges; }
  quint64 airspaceGeneration() const { return airspaceChanges; }
  quint64 pointGeneration() const { return pointChanges; }
  // Counted up whenever the open flight elements or the current one
  // changed; a change inside an element redraws its layer itself
  // (Map::slotRedrawFlight).
  quint64 flightGeneration() const { return flightChanges; }
  // The contours of a tile read from its 'G' or 'T' file.
  int isohypseCount(int tile, char letter) const;
  const Isohypse *getIsohypse(int tile, char letter, int index) const;
  // The outlines of the contours drawn last, highest first.
  const IsoList &getIsoList() const { return *isoList; }

  // The outlines of the drawn airspaces, filled by the map view with each
  // drawing of the airspace layer; the pointers name airspaces of the
  // airspace list and do not own them.
  QList<QPair<OutlineRegion, Airspace *>> airspaceRegionList;

  // The waypoints of the current catalogue that the map shows; owned by the
  // holder, refilled by the map view through setMapWaypoints.
  QList<Waypoint *> mapWaypointList;
  // Makes mapWaypointList copies of the given records, deleting the copies
  // it held before.
  void setMapWaypoints(const QList<const Waypoint *> &shown);

signals:
  void loadingMessage(const QString &message);
  void currentFlightChanged();
  void newTaskAdded(FlightTask *task);
  void taskHelp(QString &text);
  void errorOnMapLoading();
  void activatePlanning();
  void contentsChanged();
  void newFlightAdded(Flight *flight);
  void newFlightGroupAdded(FlightGroup *group);
  void closingFlight(BaseFlightElement *element);
  void clearFlightCursor();
  void airspacesLoaded();
  void airspacesDownloaded();
  void pointsDownloaded();

public slots:
  // Closes the current flight element: takes it out of every flight group,
  // announces it (clearFlightCursor, closingFlight) and deletes it; the last
  // remaining element becomes current.
  void slotCloseFlight();
  // The element at the index held by the action's data becomes current.
  void slotSetFlight(QAction *action);
  // An open element becomes current; any other is ignored.
  void slotSetFlight(BaseFlightElement *element);
  // Appends a new empty task with a generated name, makes it current and
  // announces it with the help text of the task planning.
  void slotNewTask();
  // Appends a task read elsewhere (the holder owns it from then on) without
  // making it current.
  void slotAppendTask(FlightTask *task);
  // Every open flight element recomputes its map positions.
  void reProject();
  // Empties every element list and the contours, so that the next
  // proofeSection reads everything again (after a change of projection).
  void slotReloadMapData();
  // Reruns the airspace contacts of every open flight: after the airspaces
  // were loaded, and after they were dropped (so no contact names a
  // dropped airspace).
  void updateFlightAirspaceIntersections();
  void slotDownloadWelt2000(bool askUser);
  void slotReloadPointData();
  void slotDownloadOpenAipAirspaceFiles(bool askUser);
  void slotReloadAirspaceData();
  void slotDownloadOpenAipPointFiles(bool askUser);
  void slotCheckOpenAipPointData4Update();
  void slotCheckOpenAipAsData4Update();
  void slotCheckWelt20004Update();

private slots:
  void slotGetOpenAipPoints();
  void slotGetOpenAipAirspaces();

private:
  // Reads and checks the header of a tile file; Read when the records follow.
  static TileReadResult readHeader(QIODevice &device, int tile, int letter, int formatId, bool terrain,
                            const QString &path);
  void markTileRead(int tile, int flag);

  // The airspace and point loaders; the holder keeps what they read.
  int loadAirspaceFiles();
  // Tells the user once how many airspaces of which unknown classes a load
  // left out (class word to number).
  void reportLeftOutAirspaces(const QMap<QString, int> &leftOut);
  int loadOpenAipPoints();
  bool loadWelt2000Points();

  // A missing tile file: the question and the download, unless there is no
  // tile server or the tile failed before in this run.
  void offerTileDownload(const QString &fileName, const QString &directory);
  // Downloads, after the question: handed to the download helper.
  bool requestMapFileDownload(const QString &file, const QString &directory);
  void requestWelt2000Download();
  void requestOpenAipAirspaceDownload();
  void requestOpenAipPointDownload();

  // The flight elements (mapcontentsflights.cpp).
  void drawFlightElement(QPainter *painter, BaseFlightElement *element);
  void printFlightElements(QPainter *painter, bool isText);
  void deleteFlightElements();
  void addFlightElement(std::unique_ptr<BaseFlightElement> element, bool makeCurrent);
  void announceFlightElement(Flight *flight);
  void announceFlightElement(FlightGroup *group);
  void announceFlightElement(FlightTask *task);

  void clearPointLists();
  void clearMapElementLists();

  static QWidget *dialogParent();

  template <class T>
  using ElementList = std::vector<std::unique_ptr<T>>;
  using ContourMap = std::map<int, std::vector<std::unique_ptr<Isohypse>>>;

  template <class T>
  static T *elementAt(const ElementList<T> &list, int listID, int index);
  ContourMap &contourMap(int letter);
  const ContourMap *contourMap(int letter) const;

  // The element lists (1 to 17).
  ElementList<Airfield> airfieldList;
  ElementList<Airfield> gliderfieldList;
  ElementList<Airfield> outLandingList;
  ElementList<RadioPoint> radioList;
  ElementList<SinglePoint> hotspotList;
  std::unique_ptr<SortableAirspaceList> airspaceList;
  ElementList<SinglePoint> spotList;
  ElementList<SinglePoint> reservedList;
  ElementList<LineElement> cityList;
  ElementList<SinglePoint> villageList;
  ElementList<SinglePoint> landmarkList;
  ElementList<LineElement> highwayList;
  ElementList<LineElement> roadList;
  ElementList<LineElement> railList;
  ElementList<LineElement> riverList;
  ElementList<LineElement> lakeList;
  ElementList<LineElement> topoList;

  // Contours by tile number, from the 'T' and the 'G' files. A tile that
  // gave no contour has no entry.
  ContourMap isoMapT;
  ContourMap isoMapG;

  // Flights, flight groups and tasks in opening order.
  std::vector<std::unique_ptr<BaseFlightElement>> flightList;
  // Index of the current flight element in flightList; -1 when none.
  int currentFlightIndex = -1;

  QSet<int> loadedTiles;               // all three files read
  QMap<int, quint8> tileLoadState;     // TileFlag bits of partly read tiles
  // Tile files found missing, not looked for again while the landscape
  // folder keeps the time of its last change, two seconds or more ago (a
  // download or a copy into it changes that).
  QSet<QString> missingTileFiles;
  QDateTime landscapeModified;

  QString selectedMapDirectory;

  bool askBeforeDownload = true;
  bool pointsReloadPending = true;
  bool airspacesReloadPending = true;

  // Outlines of the contours drawn last, highest first, and the grid over
  // them that findElevation searches.
  std::unique_ptr<IsoList> isoList;
  std::unique_ptr<ContourIndex> contourIndex;

  // What prepareMapLayers found shown, in drawing order, each with the
  // widget pixels its drawing may reach (the bands skip the rest at once)
  // and what its cost in the bands comes from: its number of points, and
  // the weight of its fill (LayerBands::addRowCost).
  struct PaintedElement
  {
    LineElement *element;
    QRect reach;
    double points;
    double fillWeight;
  };
  std::vector<PaintedElement> paintedContours;
  std::vector<PaintedElement> paintedLines;
  std::vector<const SinglePoint *> paintedRings;
  // A placed spot with the picture of its icon (null for a ring) and the
  // widget position of the picture's top left corner.
  struct PaintedSpot
  {
    const SinglePoint *point;
    QImage icon;
    QPointF topLeft;
  };
  std::vector<PaintedSpot> paintedSpots;
  // The contours the elevation look-up list was last made of by
  // rebuildIsoList, and the state of the contour lists then: counted up
  // whenever contours are read or dropped.
  std::vector<const LineElement *> isoListContours;
  quint64 contourGeneration = 0;
  quint64 isoListGeneration = ~quint64(0);
  quint64 tileChanges = 0;
  quint64 airspaceChanges = 0;
  quint64 pointChanges = 0;
  quint64 flightChanges = 0;

  // State of findElevation: the last answer and the index in isoList of the
  // entry that gave it (-1 for none). No bound is kept from one look-up to
  // the next.
  int lastElevation = -1;
  bool isoListBusy = true;
  int lastIsoHit = -1;

  // Elevation in metres to the level index of its terrain colour.
  QHash<qint16, quint8> isoLevelIndex;

  MapDataDownloads *downloadHelper = nullptr; // Qt child

  bool sectionBusy = false; // proofeSection is running

  // Raised by genTaskName; never reset while the program runs.
  static int taskCounter;
};

// True when both describe the same projection with the same parameters.
bool projectionsEqual(const ProjectionBase *a, const ProjectionBase *b);

// The one map contents, created by the main window.
extern MapContents *globalMapContents;
