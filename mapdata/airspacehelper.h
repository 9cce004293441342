#pragma once

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>

class SortableAirspaceList;

// Loading of the airspace files of the map folder "airspaces" and the
// mapping of the files' airspace class words to map element types.
namespace ASH {

// Held by loadAirspaces for its whole run; it also guards the statics below.
extern QMutex loadMutex;

// openAIP airspace ids read since the start of the current load; the
// openAIP reader fills it and skips ids already in it.
extern QSet<int> knownAirspaceIds;

// Our own airspace type keywords ("AirA", "Danger", ...) for the right-hand
// sides of mapping files; filled on first use.
extern QMap<QString, int> airspaceKeywordMap;

// Appends the airspaces of every selected file of the airspace folder to the
// list and returns the number of files that were read successfully. When
// leftOut is given it gets the airspaces dropped because their class is not
// in the type mapping: class word to number, OpenAir and openAIP together.
int loadAirspaces(SortableAirspaceList &list, QMap<QString, int> *leftOut = nullptr);

// The class word to element type map for one airspace file (path with
// folder): the built-in table of its format ("txt" OpenAir, "aip" openAIP),
// changed by "airspace_mappings.conf" and "<base name>_mappings.conf" beside
// it. An unknown suffix gives an empty map.
QMap<QString, int> initializeAirspaceTypeMapping(const QString &path);

} // namespace ASH
