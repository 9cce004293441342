/*
 * Checks lists of country codes with one shared pattern: loosely while the user types, through the
 * validator of a line edit, and strictly in check(), which also tells the user what is wrong.
 */
#include "config/countryentry.h"

#include "base/userinteraction.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
const QRegularExpression &pattern()
{
  static const QRegularExpression countries(QStringLiteral("[A-Za-z]{2}([ ,;][A-Za-z]{2})*"));
  return countries;
}
} // namespace

QRegularExpressionValidator *CountryEntry::newValidator(QObject *owner)
{
  return new QRegularExpressionValidator(pattern(), owner);
}

bool CountryEntry::check(QWidget *parent, Source source, const QString &text)
{
  QRegularExpressionValidator validator(pattern());
  QString input = text;
  int position = 0;
  // Only a complete list passes: "de at;ch" is Acceptable, whereas "de," is merely Intermediate,
  // which a line edit lets the user type on but which fails here.
  if (validator.validate(input, position) == QValidator::Acceptable)
    return true;

  const QString first = source == OpenAip ? tr("Please check the openAIP country entries!")
                                          : tr("Please check the Welt2000 country entries!");
  UserInteraction::warning(parent, tr("Wrong country entries"),
                           QStringLiteral("<html>") + first + QStringLiteral("<br><br>") +
                               tr("The expected format is a two letter country code separated by spaces") +
                               QStringLiteral("</html>"));
  return false;
}
