/*
 * Edits the pilot's personal data and the home site. The constructor fills the fields from the
 * settings, and saveHomesite and savePersonalData write them back when called. A site picked in
 * the airfield list or passed as a map point ends in slotTakeSite, which changes the fields but
 * stores nothing. The language is not written here: loadLanguageList notes the stored code, and
 * chosenLanguage tells the caller which code to store.
 */
#include "config/configidentitypage.h"

#include "base/globalsettings.h"
#include "config/airfieldselectionlist.h"
#include "config/languagesettings.h"
#include "elements/singlepoint.h"
#include "geo/homesite.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit *textEntry(QWidget *parent)
{
  auto *edit = new QLineEdit(parent);
  edit->setMinimumWidth(150);
  return edit;
}
} // namespace

ConfigIdentityPage::ConfigIdentityPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("IdentityPage"));

  auto *pilotGroup = new QGroupBox(tr("Pilot"), this);
  auto *pilotForm = new QFormLayout(pilotGroup);
  pilotForm->setSpacing(10);
  forenameEdit = textEntry(pilotGroup);
  forenameEdit->setObjectName(QStringLiteral("Forename"));
  surnameEdit = textEntry(pilotGroup);
  surnameEdit->setObjectName(QStringLiteral("Surname"));
  birthdayEdit = textEntry(pilotGroup);
  birthdayEdit->setObjectName(QStringLiteral("Birthday"));
  languageBox = new QComboBox(pilotGroup);
  languageBox->setObjectName(QStringLiteral("Language"));
  // activated is emitted only when the user picks an entry, not when loadLanguageList selects one
  // by program, so the flag stands for a real choice. Picking the entry already shown counts as
  // well.
  connect(languageBox, &QComboBox::activated, this, [this] { languageChosen = true; });
  pilotForm->addRow(tr("Forename") + ':', forenameEdit);
  pilotForm->addRow(tr("Surname") + ':', surnameEdit);
  pilotForm->addRow(tr("Birthday") + ':', birthdayEdit);
  pilotForm->addRow(tr("Language") + ':', languageBox);

  auto *homeGroup = new QGroupBox(tr("Homesite"), this);
  auto *homeForm = new QFormLayout(homeGroup);
  homeForm->setSpacing(10);
  homeNameEdit = textEntry(homeGroup);
  homeNameEdit->setObjectName(QStringLiteral("Homesite"));
  countryEdit = textEntry(homeGroup);
  countryEdit->setObjectName(QStringLiteral("Country"));
  // The limit also cuts text set by program, such as the country of a picked site, whereas the
  // validator guards what is typed.
  countryEdit->setMaxLength(2);
  countryEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{2}")), this));
  countryEdit->setToolTip(tr("Add country as two letter code according to ISO 3166-1-alpha-2"));
  connect(countryEdit, &QLineEdit::textEdited, this, &ConfigIdentityPage::slotTextEditedCountry);
  latitudeEdit = new LatEdit(homeGroup, 1);
  latitudeEdit->setMinimumWidth(150);
  longitudeEdit = new LongEdit(homeGroup, 1);
  longitudeEdit->setMinimumWidth(150);
  airfieldList = new AirfieldSelectionList(homeGroup);
  airfieldList->groupBox->setTitle(tr("Homesite choice"));
  connect(airfieldList, &AirfieldSelectionList::takeThisPoint, this, &ConfigIdentityPage::slotTakeSite);
  homeForm->addRow(tr("Homesite") + ':', homeNameEdit);
  homeForm->addRow(tr("Country") + ':', countryEdit);
  homeForm->addRow(tr("Latitude") + ':', latitudeEdit);
  homeForm->addRow(tr("Longitude") + ':', longitudeEdit);
  homeForm->addRow(QString(), airfieldList);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pilotGroup);
  layout->addSpacing(20);
  layout->addWidget(homeGroup);
  layout->addStretch(10);

  homeNameEdit->setText(globalSettings->value(QStringLiteral("/Homesite/Name"), QString()).toString());
  countryEdit->setText(globalSettings->value(QStringLiteral("/Homesite/Country"), QString()).toString());
  // The position is read and written through HomeSite, while the name and country keys are handled
  // directly.
  const WGSPoint home = HomeSite::position();
  latitudeEdit->setCoordinate(home.lat());
  longitudeEdit->setCoordinate(home.lon());
  forenameEdit->setText(globalSettings->value(QStringLiteral("/PersonalData/PreName"), QString()).toString());
  surnameEdit->setText(globalSettings->value(QStringLiteral("/PersonalData/SurName"), QString()).toString());
  birthdayEdit->setText(globalSettings->value(QStringLiteral("/PersonalData/Birthday"), QString()).toString());
  loadLanguageList();
}

ConfigIdentityPage::~ConfigIdentityPage() = default;

void ConfigIdentityPage::loadLanguageList()
{
  languageBox->clear();
  storedLanguage = globalSettings->value(QStringLiteral("/PersonalData/Language"), QStringLiteral("en")).toString();
  languageBox->addItems(LanguageSettings::availableCodes());
  // A stored code without an entry leaves the box on its first row. With "de" and "en" available
  // and "fr" stored, the box shows "de", but chosenLanguage still returns "fr" until the user
  // picks an entry.
  const int index = languageBox->findText(storedLanguage, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0)
    languageBox->setCurrentIndex(index);
  // A refill drops an earlier choice, so chosenLanguage returns the stored code again.
  languageChosen = false;
}

QString ConfigIdentityPage::chosenLanguage() const
{
  return languageChosen ? languageBox->currentText() : storedLanguage;
}

// Gives the integer form that saveHomesite passes unchanged to WGSPoint.
int ConfigIdentityPage::homeLatitude() const
{
  return latitudeEdit->getCoordinate();
}

int ConfigIdentityPage::homeLongitude() const
{
  return longitudeEdit->getCoordinate();
}

// Takes the values out of the point at once and keeps no pointer to it. A null point leaves the
// fields as they are.
void ConfigIdentityPage::slotTakeThisPoint(const SinglePoint *point)
{
  if (!point)
    return;
  slotTakeSite(point->getName(), point->getCountry(), point->getWGSPosition());
}

void ConfigIdentityPage::slotTakeSite(const QString &name, const QString &country, const WGSPoint &position)
{
  homeNameEdit->setText(name);
  // setText does not emit textEdited, so the country is not turned to upper case here;
  // saveHomesite does that when it writes.
  countryEdit->setText(country);
  latitudeEdit->setCoordinate(position.lat());
  longitudeEdit->setCoordinate(position.lon());
}

void ConfigIdentityPage::slotTextEditedCountry(const QString &text)
{
  // Does not call itself again, because setText emits only textChanged and this slot hangs on
  // textEdited.
  countryEdit->setText(text.toUpper());
}

void ConfigIdentityPage::saveHomesite()
{
  globalSettings->setValue(QStringLiteral("/Homesite/Name"), homeNameEdit->text());
  // Covers countries that were set by program and so never passed through slotTextEditedCountry.
  globalSettings->setValue(QStringLiteral("/Homesite/Country"), countryEdit->text().toUpper());
  HomeSite::setPosition(WGSPoint(homeLatitude(), homeLongitude()));
}

void ConfigIdentityPage::savePersonalData()
{
  // The old names have to be read before the lines below overwrite them, or namesChanged could
  // never become true.
  const QString oldForename = globalSettings->value(QStringLiteral("/PersonalData/PreName"), QString()).toString();
  const QString oldSurname = globalSettings->value(QStringLiteral("/PersonalData/SurName"), QString()).toString();
  globalSettings->setValue(QStringLiteral("/PersonalData/PreName"), forenameEdit->text());
  globalSettings->setValue(QStringLiteral("/PersonalData/SurName"), surnameEdit->text());
  globalSettings->setValue(QStringLiteral("/PersonalData/Birthday"), birthdayEdit->text());

  // The name the recorder declares: written when the names changed, or when
  // none is stored yet, so that an untouched Save keeps a name stored before.
  const QString pilotName = (forenameEdit->text() + QLatin1Char(' ') + surnameEdit->text()).simplified();
  // Compares the raw field texts, so an added blank counts as a change, although simplified()
  // removes it from the pilot name. With only one of the names entered, simplified() also drops
  // the joining blank.
  const bool namesChanged = oldForename != forenameEdit->text() || oldSurname != surnameEdit->text();
  const bool stored = globalSettings->contains(QStringLiteral("/PersonalData/PilotName"));
  // Clearing both names stores an empty pilot name, since they changed. Names that were empty
  // before and still are write nothing when no pilot name is stored.
  if (namesChanged || (!stored && !pilotName.isEmpty()))
    globalSettings->setValue(QStringLiteral("/PersonalData/PilotName"), pilotName);
}
