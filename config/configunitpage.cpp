/*
 * Offers combo boxes for the altitude, distance and position units and puts the choice into
 * effect. unitBox fills each box with texts whose item data is the unit's number and preselects
 * the stored one; chosen turns the selection back into that number. save writes the three numbers
 * to the settings and hands them to Altitude, Distance and WGSPoint.
 */
#include "config/configunitpage.h"

#include "base/globalsettings.h"
#include "geo/altitude.h"
#include "geo/distance.h"
#include "geo/wgspoint.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The settings hold the item data, not the box index, so reordering the entries does not change
// what a stored number means. defaultValue applies while key is not stored.
QComboBox *unitBox(QWidget *parent, const char *name, const QList<std::pair<QString, int>> &entries,
                   const char *key, int defaultValue)
{
  auto *box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(false);
  for (const auto &[text, value] : entries)
    box->addItem(text, value);
  // A stored value the page does not offer leaves the box without a choice.
  box->setCurrentIndex(box->findData(globalSettings->value(QLatin1String(key), defaultValue).toInt()));
  return box;
}

// Without a selection the index is -1 and the result 0, so a save replaces a stored number that
// the box does not offer by 0.
int chosen(const QComboBox *box)
{
  return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

} // namespace

ConfigUnitPage::ConfigUnitPage(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("UnitPage"));

  auto *group = new QGroupBox(tr("Units"), this);
  altitudeBox = unitBox(group, "UnitAltitude", {{tr("meters"), int(Altitude::Meters)}, {tr("feet"), int(Altitude::Feet)}},
                        "/Units/Altitude", int(Altitude::Meters));
  distanceBox = unitBox(group, "UnitDistance",
                        {{tr("kilometers"), int(Distance::Kilometers)},
                         {tr("statute miles"), int(Distance::StatuteMiles)},
                         {tr("nautical miles"), int(Distance::NauticalMiles)}},
                        "/Units/Distance", int(Distance::Kilometers));
  positionBox = unitBox(group, "UnitPosition",
                        {{QStringLiteral("ddd\u00b0mm'ss\""), int(DegreesMinutesSeconds)},
                         {QStringLiteral("ddd\u00b0mm.mmm'"), int(DegreesDecimalMinutes)},
                         {QStringLiteral("ddd.ddddd\u00b0"), int(DecimalDegrees)}},
                        "/Units/Position", int(DegreesMinutesSeconds));

  auto *form = new QFormLayout(group);
  form->setSpacing(10);
  form->addRow(tr("Altitude") + ':', altitudeBox);
  form->addRow(tr("Distance") + ':', distanceBox);
  form->addRow(tr("Position") + ':', positionBox);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(10);
}

ConfigUnitPage::~ConfigUnitPage() = default;

// Sets the units of the running program along with the settings, so the change does not wait until
// the settings are read again.
void ConfigUnitPage::save()
{
  const int altitude = chosen(altitudeBox);
  const int distance = chosen(distanceBox);
  const int position = chosen(positionBox);
  globalSettings->setValue(QStringLiteral("/Units/Altitude"), altitude);
  globalSettings->setValue(QStringLiteral("/Units/Distance"), distance);
  globalSettings->setValue(QStringLiteral("/Units/Position"), position);
  Altitude::altitudeUnit = altitude;
  Distance::setUnit(distance);
  WGSPoint::coordinateFormat = position;
}
