#pragma once

#include <QCoreApplication>
#include <QString>

class QObject;
class QRegularExpressionValidator;
class QWidget;

// The country entries of the points and airspaces pages: two-letter codes,
// each separated from the next by exactly one blank, comma or semicolon.
// Only an entry that is such a list as a whole is used for a download or
// stored by Save, so every code of it is a plain pair of letters.
class CountryEntry
{
  Q_DECLARE_TR_FUNCTIONS(CountryEntry)

public:
  enum Source { OpenAip, Welt2000 };

  // A validator for a line edit: refuses what cannot become such a list.
  static QRegularExpressionValidator *newValidator(QObject *owner);

  // True when text is a complete list. Otherwise shows the warning of the
  // source (parent: the dialog) and answers false; an empty text fails.
  static bool check(QWidget *parent, Source source, const QString &text);
};
