/*
 * Narrows a list of file paths to the names chosen in the settings; entries with a folder part are
 * dropped before the comparison.
 */
#include "mapdata/filelistselection.h"

#include <QDebug>
#include <QFileInfo>

namespace FileListSelection {

bool isBareFileName(const QString &entry)
{
  return !entry.isEmpty() && entry != QLatin1String(".") && entry != QLatin1String("..") &&
         !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\')) &&
         !entry.contains(QChar(0));
}

void keepSelected(QStringList &files, const QStringList &selection, const char *ignoredWarning)
{
  if (!selection.isEmpty() && selection.first() == QLatin1String("All"))
    return;
  QStringList names;
  for (const QString &entry : selection) {
    if (isBareFileName(entry))
      names.append(entry);
    else
      qWarning() << ignoredWarning << entry;
  }
  // Runs backwards so that removing an item does not shift those still to be checked; an empty
  // selection removes every file.
  for (qsizetype i = files.size() - 1; i >= 0; --i) {
    if (!names.contains(QFileInfo(files.at(i)).fileName()))
      files.removeAt(i);
  }
}

} // namespace FileListSelection
