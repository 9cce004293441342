/*
 * Turns a waypoint record into a row of the list. data() answers texts, alignment and the name
 * icon on demand: the texts come from columnTexts(), which formats the record with the units
 * shared by the rows of a fill, and they are kept after the first request. operator<() sorts by
 * the record's numbers where a column stands for a number, and by the places given through
 * setNameRank() where two rows of one fill still carry the names they were ranked by.
 */
#include "waypoints/waypointlistitem.h"

#include "elements/basemapelement.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "geo/wgspoint.h"
#include "looks/mapconfig.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTreeWidget>

#include <cmath>

namespace {

// QTreeWidgetItem is no QObject and brings no tr(), so the translation context is given by hand.
QString tr(const char *text)
{
  return QCoreApplication::translate("WaypointTreeView", text);
}

// QString::number(value, 'f', 0), quicker for the whole numbers most
// elevations are.
QString wholeNumberText(double value)
{
  // Below 1e15 a double holds whole numbers exactly and qint64 cannot overflow, so 345.0 goes this
  // way and 1131.9 the other, giving "1132". Zero is left to the general way because an integer
  // would drop the sign of a negative zero.
  if (value != 0.0 && value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(qint64(value));
  return QString::number(value, 'f', 0);
}

} // namespace

WaypointListItem::Units::Units()
  : feet(Altitude::altitudeUnit == Altitude::Feet), altitudeUnit(Altitude::getUnitText()), yes(tr("Yes")),
    unknown(tr("unknown"))
{
}

// A row made alone looks up its own icon and units. As it shares its units with no other row, it
// is compared by its name and not by rank.
WaypointListItem::WaypointListItem(Waypoint *waypoint)
  : WaypointListItem(waypoint, QIcon(MapConfig::getPixmap(waypoint->type, false, true)),
                     std::make_shared<const Units>())
{
}

WaypointListItem::WaypointListItem(Waypoint *waypoint, const QIcon &icon, std::shared_ptr<const Units> units)
  : QTreeWidgetItem(Type), record(waypoint), units(std::move(units)), nameIcon(icon)
{
}

void WaypointListItem::setNameRank(int rank)
{
  nameRank = rank;
  // The copy shares its character data with the record's name, and holding it keeps that memory
  // from being freed and used again. operator<() can therefore tell a renamed record by comparing
  // two pointers.
  rankedName = record->name;
}

const QStringList &WaypointListItem::cellTexts() const
{
  // The texts stay for the life of the row: a later change of the record or of the altitude unit
  // shows after the next fill.
  if (!textsMade) {
    texts = columnTexts(*record, *units);
    textsMade = true;
  }
  return texts;
}

Qt::Alignment WaypointListItem::columnAlignment(int column)
{
  switch (column) {
  case ColCountry:
  case ColLatitude:
  case ColLongitude:
  case ColLandable:
  case ColRunway:
    return Qt::AlignCenter;
  case ColElevation:
  case ColFrequency:
  case ColLength:
    return Qt::AlignRight | Qt::AlignVCenter;
  default:
    return {};
  }
}

QVariant WaypointListItem::data(int column, int role) const
{
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment alignment = columnAlignment(column);
    // An invalid variant leaves the cell to the view's default alignment.
    return alignment ? QVariant(int(alignment)) : QVariant();
  }
  if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < ColumnCount)
    return cellTexts().at(column);
  if (role == Qt::DecorationRole && column == ColName && !nameIcon.isNull()) {
    // An icon set on the item itself goes before the one of the waypoint's type.
    const QVariant own = QTreeWidgetItem::data(column, role);
    return own.isValid() ? own : QVariant(nameIcon);
  }
  return QTreeWidgetItem::data(column, role);
}

WaypointListItem::~WaypointListItem() = default;

bool WaypointListItem::operator<(const QTreeWidgetItem &other) const
{
  const QTreeWidget *tree = treeWidget();
  if (other.type() != Type)
    return QTreeWidgetItem::operator<(other);
  const Waypoint &a = *record;
  const Waypoint &b = *static_cast<const WaypointListItem &>(other).record;
  // A row outside a tree has no sort column and compares by name.
  const int column = tree ? tree->sortColumn() : ColName;
  // The numbers, not their texts: 500 m comes before 1000 m, south before
  // north; equal values keep the name order.
  const auto byValue = [&a, &b](double x, double y) { return x != y ? x < y : a.name < b.name; };
  // A waypoint without a runway counts as length 0 and so sorts among the shortest.
  const auto length = [](const Waypoint &w) { return w.runways.isEmpty() ? 0.0 : double(w.runways.first().length); };
  switch (column) {
  case ColName: {
    // Ranks mean something within one fill alone, and a common units object is the sign that two
    // rows come from the same one.
    const auto &o = static_cast<const WaypointListItem &>(other);
    // A renamed record holds another string than the one ranked.
    if (units == o.units && nameRank >= 0 && o.nameRank >= 0 && a.name.constData() == rankedName.constData() &&
        b.name.constData() == o.rankedName.constData())
      return nameRank < o.nameRank;
    return a.name < b.name;
  }
  case ColLatitude:
    return byValue(a.position.lat(), b.position.lat());
  case ColLongitude:
    return byValue(a.position.lon(), b.position.lon());
  case ColElevation:
    return byValue(a.elevation, b.elevation);
  case ColFrequency:
    return byValue(a.frequency, b.frequency);
  case ColLength:
    return byValue(length(a), length(b));
  default:
    return QTreeWidgetItem::operator<(other);
  }
}

QStringList WaypointListItem::headerLabels()
{
  return {tr("Name"),      tr("Description"), tr("Country"),   tr("ICAO"),      tr("Type"),
          tr("Latitude"),  tr("Longitude"),   tr("Elevation"), tr("Frequency"), tr("Landable"),
          tr("Runway"),    tr("Length"),      tr("Surface"),   tr("Comment")};
}

QStringList WaypointListItem::columnTexts(const Waypoint &w, const Units &units)
{
  QStringList texts;
  texts.reserve(ColumnCount);
  // The texts must follow the order of the Column enum, since data() uses the column as the index
  // into this list.
  texts << w.name << w.description << w.country << w.icao
        << BaseMapElement::typeIdToText(w.type, units.unknown)
        << WGSPoint::positionText(w.position.lat(), true) << WGSPoint::positionText(w.position.lon(), false);

  const double elevation = units.feet ? Altitude(double(w.elevation)).getFeet() : double(w.elevation);
  texts << wholeNumberText(elevation) + QLatin1Char(' ') + units.altitudeUnit;
  texts << (w.frequency > 0.0f ? QString::number(double(w.frequency), 'f', 3) : QString());

  const Runway *runway = w.runways.isEmpty() ? nullptr : &w.runways.first();
  texts << (runway && runway->isOpen ? units.yes : QString());
  // A first heading of 0 stands for no known direction; the runway and surface cells then stay
  // empty, while landable and length are still shown.
  const bool hasHeading = runway && runway->heading.first != 0;
  // Both headings are padded to two digits: 8 and 26 give "08/26".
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
