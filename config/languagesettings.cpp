/*
 * Finds translation files and loads them into two translators that stay alive for the whole
 * process, one for the program's own texts and one for those of Qt. install() checks the code,
 * then searches an ordered folder list for each of the two files and takes the first that loads.
 * availableCodes() draws the languages to offer from the same program folders.
 */
#include "config/languagesettings.h"

#include "base/applicationfolders.h"
#include "base/logcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// Created on first need, without parent; they live to the end of the process
// and are only removed from and installed into the application.
QTranslator *&guiTranslator()
{
  // Returned by reference, so that loadInto() can create the translator in place and later calls
  // find it.
  static QTranslator *translator = nullptr;
  return translator;
}

QTranslator *&libraryTranslator()
{
  static QTranslator *translator = nullptr;
  return translator;
}

void removeTranslator(QTranslator *translator)
{
  if (translator)
    QCoreApplication::removeTranslator(translator);
}

// Loads file from the first folder that has it and installs the translator.
bool loadInto(QTranslator *&translator, const QString &file, const QStringList &folders, const QString &code,
              const char *what)
{
  if (!translator)
    translator = new QTranslator;
  for (const QString &folder : folders) {
    if (translator->load(file, folder)) {
      QCoreApplication::installTranslator(translator);
      qCDebug(lcConfig).noquote() << "Using" << what << "translation file" << ('"' + folder + '/' + file + '"')
                         << "for language" << ('"' + code + '"');
      return true;
    }
  }
  qWarning().noquote() << what << "translation file not found:"
                       << ('"' + folders.value(0) + '/' + file + '"');
  return false;
}

} // namespace

bool LanguageSettings::isValidCode(const QString &code)
{
  static const QRegularExpression pattern(QStringLiteral("^[a-z]{2}(_[A-Z]{2})?$"));
  return pattern.match(code).hasMatch();
}

QStringList LanguageSettings::programFolders()
{
  QStringList folders;
  folders.append(ApplicationFolders::installRoot() + QStringLiteral("/translations"));
  const QString build = QStringLiteral(TEVRA_BUILD_TRANSLATIONS_DIR);
  // Compared as QDir, so that two spellings of one folder, such as one with a trailing slash, do
  // not list it twice.
  if (QDir(build) != QDir(folders.first()))
    folders.append(build);
  return folders;
}

QStringList LanguageSettings::availableCodes()
{
  QStringList codes{QStringLiteral("en")};
  for (const QString &folder : programFolders()) {
    const QDir dir(folder);
    if (!dir.exists())
      continue;
    const QStringList files = dir.entryList({QStringLiteral("tevra_*.qm")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
      // "tevra_" + two letters + ".qm"; other lengths are skipped.
      const QString code = file.mid(6, 2);
      // "tevra_de.qm" has 6 + 2 + 3 = 11 characters and yields "de"; "tevra_pt_BR.qm" has 14 and
      // is left out, although install() takes such a code.
      if (file.size() == 11 && isValidCode(code))
        codes.append(code);
    }
    // The first existing folder ends the search even if it holds no translation file.
    break;
  }
  codes.sort(Qt::CaseSensitive);
  return codes;
}

bool LanguageSettings::install(const QString &code)
{
  // English is the language of the source texts, so it needs no file.
  if (code.isEmpty() || code == QLatin1String("en")) {
    removeTranslator(guiTranslator());
    removeTranslator(libraryTranslator());
    return true;
  }
  if (!isValidCode(code)) {
    qWarning().noquote() << "Language code not accepted:" << ('"' + code + '"');
    return false;
  }

  const QStringList folders = programFolders();
  bool result = loadInto(guiTranslator(), QStringLiteral("tevra_") + code + QStringLiteral(".qm"), folders, code,
                         "GUI");
  QStringList libraryFolders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  libraryFolders += folders;
  // Tried even when the program's file was missing; one success stays installed although the
  // result is then false.
  if (!loadInto(libraryTranslator(), QStringLiteral("qt_") + code + QStringLiteral(".qm"), libraryFolders, code,
                "Library"))
    result = false;
  return result;
}
