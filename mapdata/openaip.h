#pragma once

#include "geo/wgspoint.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

class Airfield;
class Airspace;
class Altitude;
class QFile;
class QIODevice;
class QXmlStreamReader;
class RadioPoint;
class SinglePoint;
class SortableAirspaceList;

// Reader of the XML files of the openAIP data service: airspaces ("*_asp.aip"
// in the folder "airspaces"), and hotspots ("*_hot.aip"), navigation aids
// ("*_nav.aip") and airfields ("*_wpt.aip") in the folder "points".
//
// Every file has the root OPENAIP (attributes VERSION and DATAFORMAT), one
// container element and the records of one kind. The files are read with the
// stream reader of Qt in one pass; a bad record is logged and dropped, the
// file goes on. The readers append to the caller's list, which owns what is
// appended, also when a reader fails later in the file.
//
// One object may read any number of files one after another. The point
// readers keep the short names given within one object, so the loaders use
// a new object per file. Not thread-safe: the callers hold their own locks.
class OpenAip
{
  Q_DECLARE_TR_FUNCTIONS(OpenAip)

public:
  OpenAip();
  virtual ~OpenAip();

  OpenAip(const OpenAip &) = delete;
  OpenAip &operator=(const OpenAip &) = delete;

  // Checks the kind of an openAIP file without reading its records: true for
  // an OPENAIP root of a supported data format ("1.0", "1.1"); dataFormat
  // gets the DATAFORMAT and rootElement the name of the container.
  bool getRootElement(const QString &path, QString &format, QString &rootElement);

  // Appends the airspaces of an openAIP airspace file to list. errorInfo gets
  // a user text on failure. True when the file was read to its end.
  bool readAirspaces(const QString &path, SortableAirspaceList &list, QString &errorInfo);

  // The point readers. With useFiltering the home-radius filter of the
  // settings applies (airfields: heliports are dropped as well).
  bool readHotspots(const QString &path, QList<SinglePoint> &list, QString &errorInfo,
                    bool useFiltering);
  bool readNavAids(const QString &path, QList<RadioPoint> &list, QString &errorInfo,
                   bool useFiltering);
  bool readAirfields(const QString &path, QList<Airfield> &list, QString &errorInfo,
                     bool useFiltering);

  // The same readers on an open device (a QBuffer in tests and fuzzers);
  // path names the file in messages and, for airspaces, selects the type
  // mapping. The file-level pre-checks (suffix, empty file) are not made.
  bool readAirspaces(QIODevice &device, const QString &path, SortableAirspaceList &list,
                     QString &errorInfo);
  bool readHotspots(QIODevice &device, const QString &path, QList<SinglePoint> &list,
                    QString &errorInfo, bool useFiltering);
  bool readNavAids(QIODevice &device, const QString &path, QList<RadioPoint> &list,
                   QString &errorInfo, bool useFiltering);
  bool readAirfields(QIODevice &device, const QString &path, QList<Airfield> &list,
                     QString &errorInfo, bool useFiltering);

  // Home position (MapMatrix::getHomeCoord) and "/Points/HomeRadius" (km,
  // 0 = no limit) for the point filter.
  void loadUserFilterValues();

  // Lower case with an upper-case first letter after a blank, "/", "-" or
  // "(" and at the start: "AD-DAHRA (NORTH)/WEST" gives "Ad-Dahra (North)/West".
  static void capitalizeName(QString &name);

  // Up to 8 letters and digits of name, unique among the short names this
  // object has given (the last character turned into 1 .. 9 when taken).
  QString createShortName(const QString &name);

  // Length text with the unit "M" or "FT" (any case) in metres; false for
  // anything else.
  static bool convertLengthToMeters(const QString &value, const QString &unit, float &length);
  static bool convertLengthToMeters(const QString &value, const QString &unit, int &length);

  // The airspace records dropped because the type mapping does not know
  // their category, by category, over every file this reader has read.
  const QMap<QString, int> &leftOutCategories() const { return leftOutAirspaces; }

  const QString &getVersion() const { return version; }
  const QString &getDataFormat() const { return dataFormat; }

private:
  // Opens a reader's file; on failure sets errorInfo and warns under the
  // reader's name.
  static bool openForReading(QFile &file, QString &errorInfo, const char *reader);

  // Names of one kind of file for the common frame.
  struct FrameNames {
    QLatin1StringView container;
    QLatin1StringView record;
    const char *formatPrefix;   // the wrong-format warning
    const char *xmlErrorPrefix; // the XML-error warning
  };

  // Root OPENAIP with VERSION and DATAFORMAT, then the container, then every
  // record element wherever it stands, handed to onRecord on its start
  // element. False for a wrong frame or an XML error, with errorInfo set.
  bool readFrame(QXmlStreamReader &xml, const QString &path, const FrameNames &names,
                 QString &errorInfo, const std::function<void(QXmlStreamReader &)> &onRecord);

  // The element readers; each starts on the start element it names.
  static bool readVersionAndFormat(QXmlStreamReader &xml, QString &version, QString &dataFormat);

  bool readAirspaceRecord(QXmlStreamReader &xml, Airspace &airspace);
  static bool readAltitudeReference(QXmlStreamReader &xml, int &reference);
  static bool readAirspaceAltitude(QXmlStreamReader &xml, QString &unit, Altitude &altitude);
  static bool readAirspaceGeometrie(QXmlStreamReader &xml, Airspace &airspace);

  // The point record readers give true when the record holds a valid
  // position.
  bool readHotspotRecord(QXmlStreamReader &xml, SinglePoint &point);
  bool readNavAidRecord(QXmlStreamReader &xml, RadioPoint &point);
  static bool readNavAidRadio(QXmlStreamReader &xml, RadioPoint &point);
  static bool readParams(QXmlStreamReader &xml, RadioPoint &point);

  bool readAirfieldRecord(QXmlStreamReader &xml, Airfield &airfield);
  static bool readAirfieldRadio(QXmlStreamReader &xml, Airfield &airfield);
  static bool readAirfieldRunway10(QXmlStreamReader &xml, Airfield &airfield);
  static bool readAirfieldRunway11(QXmlStreamReader &xml, Airfield &airfield);

  // True when LAT and LON gave a position in range, which is then stored
  // with its projection; out-of-range coordinates are logged.
  static bool readGeoLocation(QXmlStreamReader &xml, SinglePoint &point);

  // Whether the point passes the home-radius filter.
  bool isInHomeRadius(const SinglePoint &point) const;

  QSet<QString> supportedDataFormats;
  WGSPoint homePosition;
  double homeRadius = 0.0; // km, 0 = no filter
  QString version;
  QString dataFormat;
  QMap<QString, int> airspaceTypeMapping;
  QMap<QString, int> leftOutAirspaces;
  QSet<QString> shortNameSet;
};
