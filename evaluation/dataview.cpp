/*
 * Renders the current flight element of the map contents as HTML tables and turns clicks on their
 * links into signals. Rendering writes each row's list index, or a fixed word for the group name,
 * into the link; a click brings that text back, where it is checked against the element current at
 * that moment. A handled click ends by rendering the panel again, because receivers of the signals
 * may have changed the element. The HTML source is kept beside the browser, and the two are set
 * and cleared together.
 */
#include "evaluation/dataview.h"

#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tasks/flightheadertexts.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "geo/wgspoint.h"
#include "mapdata/mapcontents.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QUrl>

namespace {

// Names with characters such as a less-than sign or an ampersand would otherwise be read as markup
// and break the table.
QString escaped(const QString &text)
{
  return text.toHtmlEscaped();
}

// The time at which the flight was at the point: OLC fix, sector 1, sector 2
// or FAI sector, the first that is set; 0 when none is.
int pointTime(const Waypoint *point)
{
  // The order of the list decides, not the earliest time: with fixTime 0, sector1Time 0,
  // sector2Time 500 and faiSectorTime 480 the result is 500.
  for (int t : {point->fixTime, point->sector1Time, point->sector2Time, point->faiSectorTime})
    if (t != 0)
      return t;
  return 0;
}

// One grey row of the three-column task table: the caption spans two columns, the value takes the
// third. Both strings go in unescaped, so callers pass translated captions and formatted figures,
// not raw names.
QString summaryRow(const QString &caption, const QString &value)
{
  return QStringLiteral("<TR><TD COLSPAN=2 BGCOLOR=#BBBBBB><B>") + caption +
         QStringLiteral(":</B></TD><TD ALIGN=right BGCOLOR=#BBBBBB>") + value + QStringLiteral("</TD></TR>");
}

// A link text that is a whole number in [0, count): the number, else -1.
int checkedIndex(const QString &text, qsizetype count)
{
  // With count 3, "2" gives 2, while "3", "-1", "abc" and an empty text all give -1. With count 0
  // nothing passes.
  bool ok = false;
  const int index = text.toInt(&ok, 10);
  if (!ok || index < 0 || index >= count)
    return -1;
  return index;
}

} // namespace

DataView::DataView(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("DataView"));
  browser = new QTextBrowser(this);
  browser->setObjectName(QStringLiteral("FlightDataBrowser"));
  // With link opening off, a click still emits anchorClicked but the browser keeps its document.
  // Otherwise it would try to load a link such as "2" as a page.
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(browser);
  connect(browser, &QTextBrowser::anchorClicked, this, &DataView::slotWPSelected);
}

DataView::~DataView() = default;

QString DataView::html() const
{
  return shown;
}

void DataView::setText(const QString &text)
{
  // Keeps the source as it was given, since the browser's own toHtml would return rewritten
  // markup.
  shown = text;
  browser->setHtml(text);
  browser->document()->adjustSize();
}

// Clears both copies, so that html() does not go on returning a text that is no longer visible.
void DataView::slotClearView()
{
  shown.clear();
  browser->clear();
}

// Lists each point as a name and time row plus a coordinate row, with a leg row before every point
// but the first. The totals at the end depend on the kind of task. A null task gives an empty
// string.
QString DataView::taskTableHtml(FlightTask *task) const
{
  if (task == nullptr)
    return QString();
  QString text = QStringLiteral("<TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0>"
                                "                      <TR><TD COLSPAN=3 BGCOLOR=#BBBBBB><B>") +
                 tr("Task") + QStringLiteral(":</B></TD></TR>");
  const QList<Waypoint *> points = task->getWPList();
  // Null only for the first point, which has no leg leading to it.
  const Waypoint *previous = nullptr;
  for (qsizetype n = 0; n < points.size(); ++n) {
    const Waypoint *point = points.at(n);
    const int t = pointTime(point);
    if (previous != nullptr) {
      const int tPrevious = pointTime(previous);
      // No speed without both times, nor over no time or back in time (a
      // point reached, by another of its times, before the one before it).
      const bool bothTimes = t != 0 && tPrevious != 0;
      // The division by t - tPrevious below relies on this test: it runs only when the difference
      // is positive.
      const bool timed = bothTimes && t > tPrevious;
      // Pads the course to three digits, so 7 is shown as 007.
      const QString degrees = QString::asprintf(
          "%03d", roundedCourse(courseDegrees(point->position.lat(), point->position.lon(),
                                              previous->position.lat(), previous->position.lon())));
      // Adding 0.0 turns a negative zero into a plain one, which would otherwise print with a
      // minus sign. The same is done for the other figures printed with decimals.
      QString leg = QString::asprintf("%.2f km / ", point->legDistance + 0.0) + degrees + QStringLiteral("\u00b0 / ");
      // Kilometres per second times 3600: a leg of 25 km flown in 900 s gives 100.0 km/h. If a
      // time is missing the speed reads 0.0; if both are known but do not increase, a dash stands
      // in its place.
      leg += timed ? QString::asprintf("%.1f km/h", point->legDistance / double(t - tPrevious) * 3600.0 + 0.0)
                   : QString(bothTimes ? QStringLiteral("\u2013 km/h") : QStringLiteral("0.0 km/h"));
      text += QStringLiteral("<TR><TD ALIGN=center COLSPAN=3 BGCOLOR=#EEEEEE>") + leg + QStringLiteral("</TD></TR>");
    }
    const QString time = t != 0 ? formatTime(std::time_t(t), true, true) : QStringLiteral("--");
    // The link is the point's index in the list, which slotWPSelected reads back. Reordering or
    // skipping rows is fine only if this number stays the list index.
    text += QStringLiteral("<TR><TD COLSPAN=2><A HREF=") + QString::asprintf("%d", int(n)) + QStringLiteral(">") +
            escaped(point->name) + QStringLiteral("</A></TD><TD ALIGN=right>") + time + QStringLiteral("</TD></TR>");
    QString lat = WGSPoint::positionText(point->position.lat(), true);
    QString lon = WGSPoint::positionText(point->position.lon(), false);
    // Non-breaking spaces keep a coordinate from being wrapped in the middle.
    lat.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    lon.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    text += QStringLiteral("<TR><TD NOWRAP COLSPAN=2>&nbsp;") + lat + QStringLiteral("&nbsp;</TD><TD ALIGN=right>&nbsp;") +
            lon + QStringLiteral("&nbsp;</TD></TR>");
    previous = point;
  }

  // An optimised task shows speed and OLC points, a task with a planning type shows one leg and
  // the FAI distance, and the rest show both distances and whole points.
  if (task->getTaskType() == FlightTask::OLCOptimized) {
    text += summaryRow(tr("Total Distance"), task->getTotalDistanceString());
    text += QStringLiteral("        ") + summaryRow(tr("Task Distance"), task->getTaskDistanceString());
    text += QStringLiteral("        ") +
            summaryRow(tr("Average Speed"), QString::asprintf("%.2f", task->getAverageSpeed() + 0.0));
    text += QStringLiteral("        ") +
            summaryRow(tr("Points"), QString::asprintf("%.2f", task->getOlcPoints() + 0.0));
  } else if (task->getPlanningType() != 0) {
    // Takes the leg that ends at the third point, so at least three points are needed before index
    // 2 may be read.
    const QString leg =
      points.size() < 3 ? QStringLiteral("--") : QString::asprintf("%.2f km", points.at(2)->legDistance + 0.0);
    text += summaryRow(tr("Leg Distance"), leg);
    text += QStringLiteral("              ") + summaryRow(tr("FAI Distance"), task->getFAIDistanceString());
  } else {
    text += summaryRow(tr("total Distance"), task->getTotalDistanceString());
    text += QStringLiteral("            ") + summaryRow(tr("Task Distance"), task->getTaskDistanceString());
    text += QStringLiteral("            ") + summaryRow(tr("Points"), QString::asprintf("%d", task->getPoints()));
  }
  return text + QStringLiteral("</TABLE>");
}

void DataView::slotSetFlightData()
{
  // Clearing first means that the early return without an element leaves an empty panel rather
  // than the previous one.
  slotClearView();
  BaseFlightElement *element = globalMapContents != nullptr ? globalMapContents->getFlight() : nullptr;
  if (element == nullptr)
    return;

  QString text;
  // The type ID is what makes each static_cast below valid, so a case must cast to the class its
  // ID stands for. An unlisted type leaves the text empty.
  switch (element->getTypeID()) {
  case int(MapElementType::Task):
    text = taskTableHtml(static_cast<FlightTask *>(element));
    break;
  case int(MapElementType::Flight): {
    auto *flight = static_cast<Flight *>(element);
    const QStringList h = flight->getHeader();
    text = QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>");
    text += QStringLiteral("<TR><TD>") + tr("File") + QStringLiteral(":</TD><TD>") +
            escaped(QFileInfo(flight->getFileName()).fileName()) + QStringLiteral("</TD></TR>");
    // value() returns an empty string for an index beyond the list, so a short header gives blank
    // cells instead of an out-of-range access.
    text += QStringLiteral("<TR><TD>") + tr("Date") + QStringLiteral(":</TD><TD>") + escaped(h.value(3)) +
            QStringLiteral("</TD></TR>");
    text += QStringLiteral("<TR><TD>") + tr("Pilot") + QStringLiteral(":</TD><TD> ") + escaped(h.value(0)) +
            QStringLiteral("</TD></TR>");
    text += QStringLiteral("<TR><TD>") + tr("Glider") + QStringLiteral(":</TD><TD>") +
            escaped(FlightHeaderTexts::joined({h.value(2), h.value(1)}, QStringLiteral(" / "))) +
            QStringLiteral("</TD></TR>");
    text += QStringLiteral("</TABLE><BR>");
    if (flight->getWPList().isEmpty())
      text += QStringLiteral("<EM>") + tr("Flight contains no waypoints") + QStringLiteral("</EM>");
    else
      text += taskTableHtml(flight->getTask(false));
    break;
  }
  case int(MapElementType::FlightGroup): {
    auto *group = static_cast<FlightGroup *>(element);
    // The group name links to a word instead of a number, so it cannot be mistaken for a flight's
    // index.
    text = QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\t      <TR><TD>") + tr("Flight group") +
           QStringLiteral(":</TD><TD><A HREF=EDITGROUP>") + escaped(group->getFileName()) +
           QStringLiteral("</A></TD></TR>\t      </TABLE><HR NOSHADE>");
    const QList<Flight *> flights = group->getFlightList();
    if (flights.isEmpty()) {
      text += tr("Click on the group name to start editing");
      // Leaves the switch only; the heading and the hint still reach setText below.
      break;
    }
    text += QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\t\t\t   <TR><TD COLSPAN=3 BGCOLOR=#BBBBBB><B>") +
            tr("Flights") + QStringLiteral(":</B></TD></TR>");
    for (qsizetype i = 0; i < flights.size(); ++i) {
      Flight *flight = flights.at(i);
      // The link carries the flight's index in the group, and the duration further down is held at
      // 0 if the end time lies before the start time.
      text += QStringLiteral("<TR><TD><A HREF=") + QString::asprintf("%d", int(i)) + QStringLiteral(">") +
              escaped(QFileInfo(flight->getFileName()).fileName()) + QStringLiteral("</A></TD><TD ALIGN=right>") +
              escaped(flight->getHeader().value(3)) + QStringLiteral("</TD></TR>\t\t\t      <TR><TD>") +
              flight->getTotalDistanceString(false) + QStringLiteral("</TD><TD ALIGN=right>") +
              formatTime(std::time_t(qMax(0, flight->getEndTime() - flight->getStartTime())), false, true) +
              QStringLiteral("</TD></TR>");
    }
    text += QStringLiteral("</TABLE>");
    break;
  }
  default:
    break;
  }
  setText(text);
}

// Shows a task while it is being put together, with a prompt chosen by the number of points so
// far: none asks for the start point, one for the begin of the task, more for the next waypoint. A
// null task leaves the panel as it is.
void DataView::slotShowTaskText(FlightTask *task)
{
  if (task == nullptr)
    return;
  QString text = QStringLiteral("<HTML><B>") + tr("Task-Type: ") + QStringLiteral("</B>") +
                 task->getTaskTypeString() + QStringLiteral("<BR>");
  const qsizetype count = task->getWPList().size();
  if (count > 0)
    text += taskTableHtml(task);
  if (count == 0)
    text += tr("Please select the <b>start point</b> of the task at the map!") + QStringLiteral("<br>");
  else if (count == 1)
    text += QStringLiteral("<b>") + tr("Begin of task") + QStringLiteral("?</b>");
  else
    text += QStringLiteral("<b>") + tr("Next waypoint") + QStringLiteral("?</b>");
  setText(text + QStringLiteral("</HTML>\n"));
}

// Interprets the link by the type of the current element: in a group a number selects a flight, in
// a flight or task it selects a waypoint. An index that fails the check emits nothing, but the
// panel is still rebuilt.
void DataView::slotWPSelected(const QUrl &link)
{
  BaseFlightElement *element = globalMapContents != nullptr ? globalMapContents->getFlight() : nullptr;
  if (element == nullptr)
    return;
  const QString text = link.toString();
  switch (element->getTypeID()) {
  case int(MapElementType::FlightGroup): {
    if (text == QLatin1String("EDITGROUP")) {
      emit editFlightGroup();
    } else {
      // The local list keeps the index check and the access on the same set of flights.
      const QList<Flight *> flights = static_cast<FlightGroup *>(element)->getFlightList();
      const int index = checkedIndex(text, flights.size());
      if (index >= 0)
        emit flightSelected(flights.at(index));
    }
    break;
  }
  case int(MapElementType::Flight):
  case int(MapElementType::Task): {
    const int index = checkedIndex(text, element->getWPList().size());
    if (index >= 0)
      emit wpSelected(index);
    break;
  }
  default:
    break;
  }
  // The element may have changed through a signal: show the current one.
  slotSetFlightData();
}
