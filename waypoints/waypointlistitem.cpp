#include "waypoints/waypointlistitem.h"

#include "elements/basemapelement.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "geo/wgspoint.h"
#include "mapview/mapconfig.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString tr(const char *text)
{
  return QCoreApplication::translate("WaypointTreeView", text);
}

} // namespace

WaypointListItem::WaypointListItem(Waypoint *waypoint) : QTreeWidgetItem(columnTexts(*waypoint)), record(waypoint)
{
  setIcon(ColName, MapConfig::getPixmap(waypoint->type, false, true));
  for (int column : {ColCountry, ColLatitude, ColLongitude, ColLandable, ColRunway})
    setTextAlignment(column, Qt::AlignCenter);
  for (int column : {ColElevation, ColFrequency, ColLength})
    setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

WaypointListItem::~WaypointListItem() = default;

QStringList WaypointListItem::headerLabels()
{
  return {tr("Name"),      tr("Description"), tr("Country"),   tr("ICAO"),      tr("Type"),
          tr("Latitude"),  tr("Longitude"),   tr("Elevation"), tr("Frequency"), tr("Landable"),
          tr("Runway"),    tr("Length"),      tr("Surface"),   tr("Comment")};
}

QStringList WaypointListItem::columnTexts(const Waypoint &w)
{
  QStringList texts;
  texts.reserve(ColumnCount);
  texts << w.name << w.description << w.country << w.icao
        << BaseMapElement::typeIdToText(w.type, tr("unknown"))
        << WGSPoint::positionText(w.position.lat(), true) << WGSPoint::positionText(w.position.lon(), false);

  const double elevation = Altitude::altitudeUnit == Altitude::Feet ? Altitude(double(w.elevation)).getFeet()
                                                                     : double(w.elevation);
  texts << QString::number(elevation, 'f', 0) + QLatin1Char(' ') + Altitude::getUnitText();
  texts << (w.frequency > 0.0f ? QString::number(double(w.frequency), 'f', 3) : QString());

  const Runway *runway = w.runways.isEmpty() ? nullptr : &w.runways.first();
  texts << (runway && runway->isOpen ? tr("Yes") : QString());
  const bool hasHeading = runway && runway->heading.first != 0;
  texts << (hasHeading ? QStringLiteral("%1/%2")
                           .arg(runway->heading.first, 2, 10, QLatin1Char('0'))
                           .arg(runway->heading.second, 2, 10, QLatin1Char('0'))
                       : QString());
  texts << (runway && runway->length > 0.0f ? QString::number(double(runway->length), 'f', 0) + QStringLiteral(" m")
                                            : QString());
  texts << (hasHeading ? Runway::surfaceIdToText(runway->surface, QString()) : QString());
  texts << w.comment;
  return texts;
}
