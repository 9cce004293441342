#pragma once

#include <QString>
#include <QStringList>

// The file lists of the settings ("/Airspace/FileList", "/Points/FileList")
// choose files of one folder by their bare names, or all of them with the
// single first entry "All".
namespace FileListSelection {

// Whether an entry names a file of the folder and nothing else: no folder
// part, not "." or "..", no NUL.
bool isBareFileName(const QString &entry);

// Keeps the files whose names the selection lists, unless its first entry is
// "All". An entry that is no bare file name is ignored with the warning
// ignoredWarning followed by the entry.
void keepSelected(QStringList &files, const QStringList &selection, const char *ignoredWarning);

} // namespace FileListSelection
