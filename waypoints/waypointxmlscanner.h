#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <span>

// A quick reader of the catalogue document in the one layout WaypointXmlFile
// writes: UTF-8, an optional XML declaration, the document type
// "TevraWaypoint" without declarations, that root holding nothing but blanks
// and empty "Waypoint" elements, attribute values with the five named
// entities and character references. It steps through the Waypoint elements
// and gives the values of the attributes asked for, as an XML reader would.
//
// It fails at anything else, even where that is well-formed XML (comments,
// instructions, CDATA, text, other elements, a byte order mark, another
// encoding, invalid UTF-8, tabs or line ends in a value, ...);
// what it gave until then is void and the caller turns to a full XML reader.
class WaypointXmlScanner
{
public:
  static constexpr int MaxNames = 32;

  // names: the attributes of a Waypoint element to give, at most MaxNames;
  // they must outlive the scanner.
  WaypointXmlScanner(const QByteArray &bytes, std::span<const QLatin1StringView> names);

  // To the next Waypoint element; false at the end of the document and
  // once the scan has failed.
  bool next();
  bool failed() const { return failure; }

  // Of the current element: whether it has the attribute names[index], and
  // its value (valid until the next step).
  bool has(int index) const { return (seen >> index) & 1u; }
  QStringView value(int index) const { return values[index]; }

private:
  bool fail();
  bool atText(QLatin1StringView text) const;
  // Whether text comes next; passes over it when it does.
  bool take(QLatin1StringView text);
  bool skipBlanks();
  bool prolog();
  bool declaration();
  bool documentType();
  // The attributes of a start tag up to its "/>" or ">"; closed tells
  // which. element: a Waypoint element, whose values are kept.
  bool attributes(bool element, bool &closed);
  bool attributeValue(QStringView &value, QString &decoded);
  bool reference(QString &decoded);

  QString text;
  const char16_t *data = nullptr;
  qsizetype size = 0;
  qsizetype pos = 0;
  std::span<const QLatin1StringView> names;
  bool failure = false;
  bool finished = false;
  quint32 seen = 0;
  QStringView values[MaxNames];
  QString decoded[MaxNames];
};
