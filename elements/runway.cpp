/*
 * Holds the values of a runway and translates between surface ids and their names. The three
 * static look-ups share one hash and one sorted list, filled by whichever of them runs first; each
 * tests for an empty hash before it reads. The tables are not rebuilt afterwards, so the names
 * stay in the language loaded at that time.
 */
#include "elements/runway.h"

#include "base/logcategories.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>

QHash<int, QString> Runway::surfaceNameHash;
QStringList Runway::sortedSurfaceNameList;

Runway::Runway(float length, const QPair<unsigned short, unsigned short> &heading, int surface,
               bool isOpen, bool isBidirectional, float width)
  : length(length),
    heading(heading),
    surface(surface),
    isOpen(isOpen),
    isBidirectional(isBidirectional),
    width(width)
{
}

Runway::Runway(float length, unsigned short heading1, unsigned short heading2, int surface,
               bool isOpen, bool isBidirectional, float width)
  : Runway(length, qMakePair(heading1, heading2), surface, isOpen, isBidirectional, width)
{
}

Runway::~Runway() = default;

void Runway::buildSurfaceNameTable()
{
  // English texts are the translation keys of the context "QObject".
  static const char *const names[] = {
    QT_TRANSLATE_NOOP("QObject", "Unknown"),
    QT_TRANSLATE_NOOP("QObject", "Grass"),
    QT_TRANSLATE_NOOP("QObject", "Asphalt"),
    QT_TRANSLATE_NOOP("QObject", "Concrete"),
    QT_TRANSLATE_NOOP("QObject", "Sand"),
  };

  // The names get their ids by their place in the array, so it must keep the order of
  // RunwaySurface: Sand, the fifth, gets 4.
  int id = RunwaySurface::Unknown;
  for (const char *text : names)
    surfaceNameHash.insert(id++, QCoreApplication::translate("QObject", text));

  // A QHash iterates in no defined order, so the names are collected first and then sorted.
  sortedSurfaceNameList.clear();
  for (auto it = surfaceNameHash.cbegin(); it != surfaceNameHash.cend(); ++it)
    sortedSurfaceNameList.append(it.value());
  std::sort(sortedSurfaceNameList.begin(), sortedSurfaceNameList.end());
}

QString Runway::surfaceIdToText(int id, const QString &defaultText)
{
  if (surfaceNameHash.isEmpty())
    buildSurfaceNameTable();

  // Id 0 has a name of its own, so defaultText is returned only for ids outside the table, such as
  // 7.
  const auto it = surfaceNameHash.constFind(id);
  return it != surfaceNameHash.cend() ? it.value() : defaultText;
}

int Runway::textToSurfaceId(const QString &text)
{
  if (surfaceNameHash.isEmpty())
    buildSurfaceNameTable();

  // Searches by value, so text must be the translated name, as surfaceIdToText gives it.
  for (auto it = surfaceNameHash.cbegin(); it != surfaceNameHash.cend(); ++it) {
    if (it.value() == text)
      return it.key();
  }
  // Also the id of Unknown, so the result does not tell an unmatched text from that surface.
  return 0;
}

const QStringList &Runway::sortedSurfaceNames()
{
  if (surfaceNameHash.isEmpty())
    buildSurfaceNameTable();

  return sortedSurfaceNameList;
}

void Runway::printData() const
{
  qCDebug(lcMap) << "RWY-Heading=" << heading.first << "/" << heading.second << "Length=" << length
           << "Width=" << width << "Sfc=" << surface << "Open=" << isOpen
           << "BiDir=" << isBidirectional;
}
