/*
 * Loads the airspace files chosen in the settings into one list, and builds the table that turns
 * the class words of such a file into map element types. Loading collects the files of the
 * airspaces folder, narrows them to the selection and hands each to the OpenAir or the openAIP
 * reader by its suffix. The type table starts from built-in words for the suffix, which two
 * optional mapping files in the same folder may then override. The mutex, the set of known ids and
 * the keyword map are shared state that outlives a single call.
 */
#include "mapdata/airspacehelper.h"

#include "base/logcategories.h"
#include "mapdata/filelistselection.h"

#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "elements/sortableairspacelist.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapdata/openaip.h"
#include "mapdata/openairparser.h"
#include "platform/regularfile.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>
#include <QTextStream>

namespace ASH {

// Held for the whole of loadAirspaces(), so that two loads never run side by side and clear the
// known ids under each other. It is not recursive: starting a load from within a load on the same
// thread would block for ever.
QMutex loadMutex;
QSet<int> knownAirspaceIds;
// Filled from keywordTable when the first mapping line with a class and a value is met, then kept
// for later calls.
QMap<QString, int> airspaceKeywordMap;

} // namespace ASH

namespace {

struct TableEntry
{
  const char *word;
  MapElementType type;
};

// The words a user may write to the right of "=" in a mapping file, matched with their case. A
// type without a row here cannot be chosen there.
constexpr TableEntry keywordTable[] = {
    {"AirA", MapElementType::AirA},
    {"AirB", MapElementType::AirB},
    {"AirC", MapElementType::AirC},
    {"AirD", MapElementType::AirD},
    {"AirE", MapElementType::AirE},
    {"AirF", MapElementType::AirF},
    {"ControlC", MapElementType::ControlC},
    {"ControlD", MapElementType::ControlD},
    {"Danger", MapElementType::Danger},
    {"LowFlight", MapElementType::LowFlight},
    {"Restricted", MapElementType::Restricted},
    {"Tmz", MapElementType::Tmz},
    {"GliderSector", MapElementType::GliderSector},
    {"Prohibited", MapElementType::Prohibited},
    {"WaveWindow", MapElementType::WaveWindow},
    {"AirFIR", MapElementType::AirFIR},
    {"AirUkn", MapElementType::AirUkn},
    {"Rmz", MapElementType::Rmz},
    {"AirG", MapElementType::AirG},
};

// OpenAir classes (the text after "AC ").
constexpr TableEntry openAirTable[] = {
    {"A", MapElementType::AirA},         {"B", MapElementType::AirB},
    {"C", MapElementType::AirC},         {"D", MapElementType::AirD},
    {"E", MapElementType::AirE},         {"F", MapElementType::AirF},
    {"UKN", MapElementType::AirUkn},     {"GP", MapElementType::Restricted},
    {"R", MapElementType::Restricted},   {"P", MapElementType::Prohibited},
    {"TRA", MapElementType::Restricted}, {"Q", MapElementType::Danger},
    {"CTR", MapElementType::ControlD},   {"TMZ", MapElementType::Tmz},
    {"W", MapElementType::WaveWindow},   {"GSEC", MapElementType::GliderSector},
    {"RMZ", MapElementType::Rmz},        {"G", MapElementType::AirG},
    {"GS", MapElementType::GliderSector}, {"UNC", MapElementType::AirUkn},
};

// openAIP airspace categories.
constexpr TableEntry openAipTable[] = {
    {"A", MapElementType::AirA},
    {"B", MapElementType::AirB},
    {"C", MapElementType::AirC},
    {"D", MapElementType::AirD},
    {"E", MapElementType::AirE},
    {"F", MapElementType::AirF},
    {"FIR", MapElementType::AirFIR},
    {"CTR", MapElementType::ControlD},
    {"DANGER", MapElementType::Danger},
    {"RESTRICTED", MapElementType::Restricted},
    {"PROHIBITED", MapElementType::Prohibited},
    {"TMA", MapElementType::ControlD},
    {"TMZ", MapElementType::Tmz},
    {"GLIDING", MapElementType::GliderSector},
    {"WAVE", MapElementType::WaveWindow},
    {"OTH", MapElementType::AirUkn},
    {"RMZ", MapElementType::Rmz},
    {"G", MapElementType::AirG},
};

// Adds to what the map already holds; a word that is there already gets the new type. The array is
// taken by reference so that its length is known to the loop.
template <size_t N> void fill(QMap<QString, int> &map, const TableEntry (&table)[N])
{
  for (const TableEntry &entry : table)
    map.insert(QString::fromLatin1(entry.word), int(entry.type));
}

// Skipped and CannotOpen are kept apart because the caller goes on to the next mapping file after
// the first but stops after the second.
enum class MappingFileResult { Read, Skipped, CannotOpen };

// Applies one mapping file to the map. Lines "class = Keyword"; "*" and "#"
// begin comment lines and comments after the value.
MappingFileResult applyMappingFile(const QString &path, QMap<QString, int> &map)
{
  const QFileInfo info(path);
  // Mapping files are optional, so a missing one is passed over without a warning.
  if (!info.exists() || !info.isFile() || !info.isReadable())
    return MappingFileResult::Skipped;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qWarning() << "ASH: Cannot open airspace mapping file" << path << "!";
    return MappingFileResult::CannotOpen;
  }

  qCDebug(lcMapData) << "Parsing mapping file" << path;

  QTextStream in(&file);
  QString line;
  while (in.readLineInto(&line)) {
    line = line.simplified();
    if (line.isEmpty() || line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('#')))
      continue;

    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Also drops lines without "=", where the position is -1. It is counted after the blanks were
    // reduced: in "R = Danger" it is 2, the lowest that passes. An "=" at the very end has no
    // value behind it.
    if (eq < 2 || eq == line.size() - 1)
      continue;

    const QString key = line.left(eq).simplified();
    QString value = line.mid(eq + 1);
    // "R = Danger # our club's rule": the comment is not part of the keyword.
    for (const QChar mark : {QLatin1Char('#'), QLatin1Char('*')}) {
      // Both marks are tried in turn, and the earlier one in the text wins whatever the order:
      // "Danger * a # b" is first cut to "Danger * a" and then to "Danger".
      const qsizetype cut = value.indexOf(mark);
      if (cut >= 0)
        value.truncate(cut);
    }
    // Removes the blanks left around the keyword, which would spoil the exact look-up. A value
    // that was all comment becomes empty and the line is dropped.
    value = value.simplified();
    if (key.isEmpty() || value.isEmpty())
      continue;

    if (ASH::airspaceKeywordMap.isEmpty())
      fill(ASH::airspaceKeywordMap, keywordTable);

    const auto it = ASH::airspaceKeywordMap.constFind(value);
    // An unknown keyword leaves the class with the type it had before; the line is ignored without
    // a message.
    if (it == ASH::airspaceKeywordMap.constEnd())
      continue;

    qCDebug(lcMapData) << "ASH: Airspace type mapping changed by user:" << key << "-->" << value;
    // Replaces the built-in type or adds a new class. When a class is named twice, the later line
    // counts.
    map.insert(key, it.value());
  }
  return MappingFileResult::Read;
}

} // namespace

QMap<QString, int> ASH::initializeAirspaceTypeMapping(const QString &path)
{
  QMap<QString, int> map;
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  // Only the comparison ignores case; the warning shows the suffix as it was written. For an
  // unknown suffix the caller gets an empty map.
  const QString lowerSuffix = suffix.toLower();

  if (lowerSuffix == QLatin1String("txt")) {
    fill(map, openAirTable);
  } else if (lowerSuffix == QLatin1String("aip")) {
    fill(map, openAipTable);
  } else {
    qWarning() << "ASH::initializeAirspaceTypeMapping failed, unknown file suffix" << suffix;
    return map;
  }

  const QString folder = info.path();
  // The order matters: the file for the whole folder comes first, so that the one for this
  // airspace file can override it. baseName() ends at the first dot, so "alps.v2.txt" looks for
  // "alps_mappings.conf".
  const QString mappingFiles[] = {
      folder + QStringLiteral("/airspace_mappings.conf"),
      folder + QLatin1Char('/') + info.baseName() + QStringLiteral("_mappings.conf"),
  };
  for (const QString &mappingFile : mappingFiles) {
    if (applyMappingFile(mappingFile, map) == MappingFileResult::CannotOpen)
      break;
  }
  return map;
}

// Returns the number of files read with success, not of airspaces. The list is not emptied here,
// and leftOut is written only once the files have been gone through: the two early returns leave
// it as it was.
int ASH::loadAirspaces(SortableAirspaceList &list, QMap<QString, int> *leftOut)
{
  QMutexLocker locker(&loadMutex);
  // Started after the lock is taken, so the logged time leaves out any wait for another load.
  QElapsedTimer timer;
  timer.start();

  knownAirspaceIds.clear();

  const QString folder = MapContents::getMapRootDirectory() + QStringLiteral("/airspaces");
  QStringList files;
  MapContents::addDir(files, folder, QStringLiteral("*.txt *.TXT *.aip"));
  if (files.isEmpty()) {
    qWarning("ASH: No Airspace files found in the map directory!");
    return 0;
  }

  // A missing setting gives the single entry "All", while a setting that is present but empty
  // means that nothing is loaded.
  QStringList selection =
      globalSettings
          ->value(QStringLiteral("/Airspace/FileList"), QStringList(QStringLiteral("All")))
          .toStringList();
  // An empty list may come back from the settings file as one empty entry.
  if (selection.size() == 1 && selection.first().isEmpty())
    selection.clear();
  if (selection.isEmpty()) {
    qWarning() << "ASH: No Airspace files defined for loading!";
    return 0;
  }

  FileListSelection::keepSelected(files, selection,
                                  "ASH: Airspace file list entry is no bare file name, ignored:");

  int loaded = 0;
  {
    // Made once, outside the loop, because their counts of left-out classes are read after the
    // last file.
    OpenAirParser openAir;
    OpenAip openAip;

    while (!files.isEmpty()) {
      const QString path = files.takeFirst();
      const QString fileName = QFileInfo(path).fileName();
      // Read whole: a link to a device or a FIFO in the folder would never end.
      if (const QString refusal = RegularFile::refusal(path, MapDataDownloads::MaxOpenAipBytes);
          !refusal.isEmpty()) {
        // A refused file is skipped and the rest still load. The openAIP size limit holds for
        // OpenAir files too.
        qWarning().noquote() << "ASH: Airspace file" << path << refusal;
        continue;
      }
      bool ok = false;
      if (fileName.endsWith(QLatin1String(".TXT")) || fileName.endsWith(QLatin1String(".txt"))) {
        ok = openAir.parse(path, list);
      } else if (fileName.endsWith(QLatin1String(".aip"))) {
        QString errorInfo; // not looked at: the reader has logged what went wrong
        ok = openAip.readAirspaces(path, list, errorInfo);
      }
      // Any other spelling of the suffix (x.Txt, X.AIP) is not read.
      if (ok)
        ++loaded;
    }
    if (leftOut != nullptr) {
      // Old counts go first, then both readers' counts are added up by class word: 2 from one and
      // 3 from the other under the same word give 5.
      leftOut->clear();
      for (const QMap<QString, int> *dropped : {&openAir.leftOutClasses(), &openAip.leftOutCategories()})
        for (auto it = dropped->cbegin(); it != dropped->cend(); ++it)
          (*leftOut)[it.key()] += it.value();
    }
  }

  qCDebug(lcMapData, "ASH: %d Airspace file(s) loaded in %dms", loaded, int(timer.elapsed()));
  return loaded;
}
