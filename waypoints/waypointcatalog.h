#pragma once

#include "geo/wgspoint.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;
class QIODevice;
class Waypoint;

// A named list of waypoints backed by a file, with the settings of the
// filter through which the map and the waypoint panel look at it. Owns its
// waypoints. The one entry point for reading and writing catalogue files:
// load() and save() pick the format by the end of the file name; every
// reader hands each waypoint it builds to insertWaypoint(), which settles
// name clashes with the user.
//
// Waypoints enter only through insertWaypoint() or appendWaypoint() and leave through
// removeWaypoint(), takeWaypoint() or clear(), so the name index stays true.
// Code that renames a waypoint in place calls rebuildNameIndex().
class WaypointCatalog
{
  Q_DECLARE_TR_FUNCTIONS(WaypointCatalog)

public:
  // What the radius filter is centred on.
  enum CenterKind { PositionCenter = 0, HomeSiteCenter = 1, MapCenter = 2, AirfieldCenter = 3 };

  // A name without a suffix gets ".tevrawp"; a name without a folder lies in
  // the waypoint folder of the settings. An empty name generates "unnamedN".
  explicit WaypointCatalog(const QString &catalogName = QString());
  virtual ~WaypointCatalog();

  WaypointCatalog(const WaypointCatalog &) = delete;
  WaypointCatalog &operator=(const WaypointCatalog &) = delete;

  // The login name of the user, looked up once; "<Unknown user>" when none
  // is known.
  static QString userName();

  // For the home-site centre, first reads the home site from the settings.
  WGSPoint getCenterPoint();
  void setCenterPoint(const WGSPoint &point) { centerPoint = point; }

  // The waypoint of exactly that name, and its index in the list (-1 and
  // null when there is none).
  Waypoint *findWaypoint(const QString &name, int &index);
  Waypoint *findWaypoint(const QString &name);

  // Removes and deletes the waypoint of that name; false when there is none.
  bool removeWaypoint(const QString &name);

  // Takes ownership of waypoint in every case. A new name is appended; an
  // equal record of the same name is dropped; a different one asks the user
  // whether to replace the old one (while a file is read, also whether to
  // do so for every clash left in it, which is then not asked again).
  // False (the user aborted) tells the caller to insert no more.
  bool insertWaypoint(Waypoint *waypoint);

  // Appends without asking, also when the name is taken (a copy or a move
  // from another catalogue); the first waypoint of a name stays the one
  // findWaypoint answers.
  void appendWaypoint(std::unique_ptr<Waypoint> waypoint);

  // The index of that very record; -1 when it is not in the catalogue.
  int indexOf(const Waypoint *waypoint) const { return int(waypoints.indexOf(waypoint)); }

  // Whether a waypoint of exactly that name is in the catalogue.
  bool containsName(const QString &name) { return findWaypoint(name) != nullptr; }

  // Removes the waypoint at index without deleting it; the caller owns it.
  std::unique_ptr<Waypoint> takeWaypoint(int index);

  // Deletes every waypoint.
  void clear();

  // Room for count waypoints in all, before a large file is read.
  void reserve(int total);

  // After a waypoint of the list was renamed in place.
  void rebuildNameIndex();

  // The waypoints in insertion order; the catalogue owns them.
  const QList<Waypoint *> &getWaypointList() const { return waypoints; }
  int count() const { return int(waypoints.size()); }

  // Splits one line of a comma-separated file at the commas outside double
  // quotes; a doubled quote inside a quoted field is a quote. The line is
  // trimmed in place; quotes stay in the fields (see unquoteCsvField). ok is
  // false when a quoted field is not closed; the fields before it are
  // returned. A comma at the end of the line adds no empty field.
  static QStringList splitCsvLine(QString &line, bool &ok);

  // A field of splitCsvLine without its enclosing quotes, doubled quotes
  // made single; any other quote is dropped.
  static QString unquoteCsvField(const QString &field);

  // The field as a writer puts it: in double quotes, inner quotes doubled,
  // when it holds a comma or a quote (or always, with force).
  static QString quoteCsvField(const QString &field, bool force = false);

  // A name as the formats of 8-character names hold it: upper case, cut
  // to 8 characters (never between the halves of a surrogate pair).
  static QString shortName(const QString &name);

  // What a reader made of a file, told to the user after the reading: a
  // save over the file would drop what could not be read.
  struct ReadReport
  {
    int skipped = 0;        // lines or records that could not be read
    bool records = false;   // skipped counts records, not lines
    bool emptyFile = false; // a well-formed file that holds no waypoint
  };

  // Reads a file into the catalogue by its suffix; the waypoints are added
  // to those already there. A file that gives no waypoint, or of which
  // lines or records were skipped, is told to the user.
  bool load(const QString &fileName);

  // Writes the catalogue; asks for a file name when askName is set, when
  // the catalogue is not on disk yet or when its file is a Welt2000 file
  // (which no writer may overwrite: a Welt2000 name chosen is refused, as
  // is a ".dbt" name, which load() would not read back).
  // A failed save leaves path as it was; a successful one, in any format,
  // leaves the catalogue unmodified and on disk.
  bool save(bool askName);

  // The readers: true when the file was read (also when the user stopped
  // the reading at a name clash).
  bool readXml(const QString &fileName);
  bool readBinary(const QString &fileName);
  bool readFilserTXT(const QString &fileName);
  bool readFilserDA4(const QString &fileName);
  bool readCupFile(const QString &fileName);
  bool readDatFile(const QString &fileName);
  bool readWelt2000(const QString &fileName);

  // The writers replace their file atomically: on any failure the old file
  // stays as it was, the user is told and the result is false.
  bool writeXml();
  bool writeBinary();
  bool writeFilserTXT(const QString &fileName);
  bool writeFilserDA4(const QString &fileName);
  bool writeCup(const QString &fileName);
  bool writeDat(const QString &fileName);

  // The filter fields (edited by the filter dialog).
  bool showAll = true;
  bool airfields = false;
  bool gliderfields = false;
  bool navaids = false;
  bool obstacles = false;
  bool landmarks = false;
  bool outlandings = false;
  bool hotspots = false;
  int latMin = 0;
  int latMax = 0;
  int lonMin = 0;
  int lonMax = 0;
  double radius = 500.0;          // in the user's distance unit; 0: no radius filter
  int centerKind = HomeSiteCenter;
  QString airfield;               // reference airfield of AirfieldCenter

  QString path;                   // full path of the catalogue file
  bool modified = false;          // the waypoints differ from the file
  QString name;
  int filterMode = 0;             // 1 radius, 2 area, 0 neither (never applied)
  bool onDisk = false;            // read from or written to path

private:
  // How a reader reports a file that is missing, empty or not readable.
  enum class OpenMessages { None, Xml, Binary, Text, TextUnreadable };

  bool openForReading(QFile &file, OpenMessages messages) const;
  // Writes through writer into a temporary file that replaces fileName
  // only when everything was written; with showMessages a failure is shown.
  bool writeAtomically(const QString &fileName, bool showMessages,
                       const std::function<bool(QIODevice &)> &writer) const;
  // Opens fileName, runs reader on it under the wait cursor and, when it
  // read the file, makes it the catalogue's file and reports the reading.
  bool readFile(const QString &fileName, OpenMessages messages,
                const std::function<bool(QIODevice &, ReadReport &)> &reader);
  void finishReading(const QString &fileName);
  // Around a reader's run: the answer for all clashes lasts that long.
  void beginReading();
  void endReading();
  // The answer to a clash with incoming: Yes, No, their forms for all (while
  // a file is read) or Abort.
  QMessageBox::StandardButton askAboutClash(const Waypoint &incoming);
  // Tells the user that a reader skipped lines or records, or that the
  // file gave no waypoint (with nothing, the text for that).
  void reportReading(const QString &fileName, const ReadReport &report, const QString &nothing = QString()) const;

  WGSPoint centerPoint;
  QList<Waypoint *> waypoints;
  QHash<QString, Waypoint *> nameIndex;   // first waypoint of each name
  int offered = 0;                        // insertWaypoint calls since a reading began
  bool readingFile = false;
  QMessageBox::StandardButton clashAnswerForAll = QMessageBox::NoButton; // YesToAll or NoToAll

  static QSet<QString> openCatalogPaths;
  static int unnamedCounter;
};
