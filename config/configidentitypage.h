#pragma once

#include <QString>
#include <QWidget>

class AirfieldSelectionList;
class LatEdit;
class LongEdit;
class QComboBox;
class QLineEdit;
class SinglePoint;
class WGSPoint;

// Who the pilot is and where the home site lies: forename, surname,
// birthday, language of the user interface, and the home site's name,
// country and position, which can be taken from the loaded airfields.
class ConfigIdentityPage : public QWidget
{
  Q_OBJECT

public:
  explicit ConfigIdentityPage(QWidget *parent);
  ~ConfigIdentityPage() override;

  // Refills the language box and selects the stored language.
  void loadLanguageList();

  int homeLatitude() const;
  int homeLongitude() const;

  // The language to store: the one the user chose in the box; while the box
  // was left alone the stored one, also when it has no file to show.
  QString chosenLanguage() const;

  // The page's keys, in the groups in which the dialog's Save writes them.
  void saveHomesite();
  void savePersonalData();

public slots:
  void slotTakeThisPoint(const SinglePoint *point);
  void slotTakeSite(const QString &name, const QString &country, const WGSPoint &position);
  void slotTextEditedCountry(const QString &text);

private:
  QLineEdit *forenameEdit = nullptr;
  QLineEdit *surnameEdit = nullptr;
  QLineEdit *birthdayEdit = nullptr;
  QComboBox *languageBox = nullptr;
  QLineEdit *homeNameEdit = nullptr;
  QLineEdit *countryEdit = nullptr;
  LatEdit *latitudeEdit = nullptr;
  LongEdit *longitudeEdit = nullptr;
  AirfieldSelectionList *airfieldList = nullptr;

  // The stored language as loadLanguageList found it, and whether the user
  // chose an entry since.
  QString storedLanguage;
  bool languageChosen = false;
};
