/*
 * Turns the stored radio data of a point into text: an HTML table for the pop-up and a
 * comma-separated line for a waypoint's comment. Both test channel, range and declination for
 * being known, but the table puts a dash in the cell where the line leaves the part out. The
 * title, the bracket behind the name and the elevation text come from the helpers of SinglePoint.
 * Printing paints nothing.
 */
#include "elements/radiopoint.h"

#include "geo/distance.h"

#include <QObject>

namespace {

// Closes its cell but not the row, so a dash in the right-hand column still needs the end of the
// row added.
const char *const DashCell = "<b>-</b></td>";

// Rounds to whole degrees and appends the degree sign, character 176: 3.6 becomes 4°.
QString declinationText(float declination)
{
  return QString("%1%2").arg(double(declination), 0, 'f', 0).arg(QChar(176));
}

} // namespace

RadioPoint::RadioPoint() = default;

RadioPoint::RadioPoint(const QString &name, const QString &icao, const QString &shortName,
                       int typeID, const WGSPoint &wgsPosition, const QPoint &position,
                       float frequency, const QString &channel, float elevation,
                       const QString &comment, float range, float declination,
                       bool alignedToTrueNorth)
  : SinglePoint(name, shortName, typeID, wgsPosition, position, elevation, comment, QString(),
                0, 0),
    frequency(frequency),
    channel(channel),
    icao(icao),
    range(range),
    declination(declination),
    alignedToTrueNorth(alignedToTrueNorth)
{
}

RadioPoint::~RadioPoint() = default;

void RadioPoint::printMapElement(QPainter * /*painter*/, bool /*labels*/)
{
}

QString RadioPoint::getInfoString()
{
  // infoTitleStart leaves its center and b tags open; they are closed here, before the table
  // starts.
  QString text = infoTitleStart(false) + infoBracket(icao, getCountry()) + " " +
                 typeIdToText(getTypeID(), QObject::tr("(unknown object)")) + "</b></center>" +
                 "<table cellpadding=5 width=100%>";

  text += "<tr><td>" + QObject::tr("Frequency:") + "</td><td>";
  if (frequency > 0)
    text += "<b>" + QString("%1").arg(double(frequency), 0, 'f', 3) + " " + QObject::tr("MHz") +
            "</b></td>";
  else
    text += DashCell;
  text += "<td>" + QObject::tr("Channel:") + "</td><td>";
  if (!channel.isEmpty())
    text += "<b>" + channel.toHtmlEscaped() + "</b></td></tr>";
  else
    text += QString(DashCell) + "</tr>";

  text += "<tr><td>" + QObject::tr("Declination:") + "</td><td>";
  // Compared with the exact marker value, so zero and negative declinations still appear as
  // numbers.
  if (declination != UnknownDeclination)
    text += "<b>" + declinationText(declination) + "</b></td>";
  else
    text += DashCell;
  text += "<td>" + QObject::tr("True N aligned:") + "</td><td>" + "<b>" +
          (alignedToTrueNorth ? QObject::tr("Yes") : QObject::tr("No")) + "</b></td></tr>";

  text += "<tr><td>" + QObject::tr("Range:") + "</td><td>";
  if (range > 0)
    text += "<b>" + Distance::getText(range, true, 0) + "</b></td>";
  else
    text += DashCell;
  text += "<td>" + QObject::tr("Elevation:") + "</td><td><b>" + elevationText() +
          "</b></td></tr>";

  text += "</table></html>";
  return text;
}

QString RadioPoint::getRadioDescription() const
{
  QString text;
  // The separator goes in only when text already holds a part, so skipped values leave no stray
  // comma: channel 84X alone, not aligned, gives "Channel 84X, Not True N aligned".
  const auto add = [&text](const QString &part) {
    if (!text.isEmpty())
      text += ", ";
    text += part;
  };

  if (!channel.isEmpty())
    add(QObject::tr("Channel ") + channel);
  if (range > 0)
    add(QObject::tr("Range ") + Distance::getText(range, true, 0));
  if (declination != UnknownDeclination)
    add(QObject::tr("Declination %1%2").arg(double(declination), 0, 'f', 0).arg(QChar(176)));
  add((alignedToTrueNorth ? QString() : QObject::tr("Not ")) + QObject::tr("True N aligned"));
  return text;
}
