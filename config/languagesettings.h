#pragma once

#include <QString>
#include <QStringList>

// The translations of the user interface: the program's own files
// "tevra_" + code + ".qm" and the toolkit's "qt_" + code + ".qm". The
// program's files lie in "translations" below the installation root, with
// the build tree's folder as fallback; the toolkit's in Qt's own folder,
// with the program's folders as fallback. A code is used in a file path only
// when it is two lower-case letters, optionally followed by "_" and two
// upper-case letters.
class LanguageSettings
{
public:
  static bool isValidCode(const QString &code);

  // Where the program's translation files are looked for, in order.
  static QStringList programFolders();

  // "en" and the codes of the readable "tevra_xx.qm" files of the first
  // program folder that exists, sorted; only "en" when there is none.
  static QStringList availableCodes();

  // Installs the translations of code; an empty code or "en" removes both.
  // True when nothing had to be loaded or both files were loaded.
  static bool install(const QString &code);
};
