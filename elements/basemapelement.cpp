/*
 * Keeps the name, type id, country and section shared by map elements and translates type ids to
 * display names and back. The look-ups share one static table: whichever runs first on an empty
 * table calls buildTypeNameTable(), which fills the id hash and derives the sorted list from it.
 * The table is not rebuilt later, so the names stay in the language loaded at that moment.
 * Drawing, printing and the info text are defaults for subclasses to override.
 */
#include "elements/basemapelement.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>

MapMatrix *BaseMapElement::mapMatrix = nullptr;
MapConfig *BaseMapElement::mapConfig = nullptr;
QHash<int, QString> BaseMapElement::typeNameHash;
QStringList BaseMapElement::sortedTypeNameList;

// Placeholder texts; type id 0 is the name table's "(not selected)" entry.
BaseMapElement::BaseMapElement()
  : name(QStringLiteral("???")),
    typeID(0),
    country(QStringLiteral("??")),
    sectionID(0)
{
}

// The initialisers read the parameters, not the members of the same name; a country "deu" is
// stored as "DE".
BaseMapElement::BaseMapElement(const QString &name, int typeID, unsigned short sectionID,
                               const QString &country)
  : name(name),
    typeID(typeID),
    country(country.toUpper().left(2)),
    sectionID(sectionID)
{
}

BaseMapElement::~BaseMapElement() = default;

bool BaseMapElement::drawMapElement(QPainter *)
{
  return true;
}

void BaseMapElement::printMapElement(QPainter *, bool)
{
  qWarning("BaseMapElement::printMapElement is not implemented!");
}

QString BaseMapElement::getName() const
{
  return name;
}

void BaseMapElement::setName(const QString &newName)
{
  name = newName;
}

int BaseMapElement::getTypeID() const
{
  return typeID;
}

void BaseMapElement::setTypeID(int newTypeID)
{
  typeID = newTypeID;
}

QString BaseMapElement::getInfoString()
{
  return QString();
}

void BaseMapElement::setSectionID(unsigned short newSectionID)
{
  sectionID = newSectionID;
}

unsigned short BaseMapElement::getSectionID() const
{
  return sectionID;
}

QString BaseMapElement::getCountry() const
{
  return country;
}

void BaseMapElement::setCountry(const QString &newCountry)
{
  // The same normalising as in the constructor; a text shorter than 2 characters stays that short.
  country = newCountry.toUpper().left(2);
}

bool BaseMapElement::isDrawable() const
{
  return true;
}

// Must run before elements are drawn or tested for visibility: LineElement and Isohypse follow the
// pointers without a null test.
void BaseMapElement::setMapGlobals(MapMatrix *matrix, MapConfig *config)
{
  mapMatrix = matrix;
  mapConfig = config;
}

// Ids without a row, such as the airspace classes 21 to 33, get the caller's default text from
// typeIdToText().
void BaseMapElement::buildTypeNameTable()
{
  // English texts are the translation keys of the context "QObject".
  static const struct
  {
    int id;
    // The macro only marks the text for extraction; the loop below translates it at run time.
    const char *text;
  } names[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "(not selected)")},
    {1, QT_TRANSLATE_NOOP("QObject", "Int. Airport")},
    {2, QT_TRANSLATE_NOOP("QObject", "Airport")},
    {3, QT_TRANSLATE_NOOP("QObject", "Mil. Airport")},
    {4, QT_TRANSLATE_NOOP("QObject", "Civil/Mil. Airport")},
    {5, QT_TRANSLATE_NOOP("QObject", "Airfield")},
    {6, QT_TRANSLATE_NOOP("QObject", "Closed Airfield")},
    {7, QT_TRANSLATE_NOOP("QObject", "Civil Heliport")},
    {8, QT_TRANSLATE_NOOP("QObject", "Mil. Heliport")},
    {9, QT_TRANSLATE_NOOP("QObject", "Ambul. Airport")},
    {10, QT_TRANSLATE_NOOP("QObject", "Gliderfield")},
    {11, QT_TRANSLATE_NOOP("QObject", "Ultralight")},
    {12, QT_TRANSLATE_NOOP("QObject", "Hang glider")},
    {13, QT_TRANSLATE_NOOP("QObject", "Parachute")},
    {14, QT_TRANSLATE_NOOP("QObject", "Balloon")},
    {15, QT_TRANSLATE_NOOP("QObject", "Outlanding")},
    {16, QT_TRANSLATE_NOOP("QObject", "VOR")},
    {17, QT_TRANSLATE_NOOP("QObject", "VOR/DME")},
    {18, QT_TRANSLATE_NOOP("QObject", "VORTAC")},
    {19, QT_TRANSLATE_NOOP("QObject", "NDB")},
    {20, QT_TRANSLATE_NOOP("QObject", "Comp. Reporting Point")},
    {34, QT_TRANSLATE_NOOP("QObject", "Obstacle")},
    {35, QT_TRANSLATE_NOOP("QObject", "Obstacle lighted")},
    {36, QT_TRANSLATE_NOOP("QObject", "Obstacle group")},
    {37, QT_TRANSLATE_NOOP("QObject", "Obstacle group lighted")},
    {42, QT_TRANSLATE_NOOP("QObject", "City")},
    {43, QT_TRANSLATE_NOOP("QObject", "Village")},
    {44, QT_TRANSLATE_NOOP("QObject", "Landmark")},
    {46, QT_TRANSLATE_NOOP("QObject", "Road")},
    {47, QT_TRANSLATE_NOOP("QObject", "Railway")},
    {48, QT_TRANSLATE_NOOP("QObject", "Aerial railway")},
    {61, QT_TRANSLATE_NOOP("QObject", "Turnpoint")},
    {62, QT_TRANSLATE_NOOP("QObject", "Thermal")},
    {67, QT_TRANSLATE_NOOP("QObject", "Empty Point")},
    {72, QT_TRANSLATE_NOOP("QObject", "TACAN")},
  };

  for (const auto &entry : names)
    typeNameHash.insert(entry.id, QCoreApplication::translate("QObject", entry.text));

  sortedTypeNameList.clear();
  for (auto it = typeNameHash.cbegin(); it != typeNameHash.cend(); ++it)
    sortedTypeNameList.append(it.value());
  // A QHash has no defined order, so the list gets its order only here.
  std::sort(sortedTypeNameList.begin(), sortedTypeNameList.end());
}

QString BaseMapElement::typeIdToText(int typeId, const QString &defaultText)
{
  if (typeNameHash.isEmpty())
    buildTypeNameTable();

  const auto it = typeNameHash.constFind(typeId);
  return it != typeNameHash.cend() ? it.value() : defaultText;
}

int BaseMapElement::textToTypeId(const QString &text)
{
  if (typeNameHash.isEmpty())
    buildTypeNameTable();

  // The hash is keyed by id, so a text needs a walk over the values; it must match the translated
  // name, case included.
  for (auto it = typeNameHash.cbegin(); it != typeNameHash.cend(); ++it) {
    if (it.value() == text)
      return it.key();
  }
  // Also the id of "(not selected)", so an unknown text reads as no selection.
  return 0;
}

const QStringList &BaseMapElement::sortedTypeNames()
{
  if (typeNameHash.isEmpty())
    buildTypeNameTable();

  return sortedTypeNameList;
}
