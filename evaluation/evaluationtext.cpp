/*
 * Turns fixes, flight sections and the flight's list of statistics texts into the HTML that the
 * evaluation window shows. The functions keep no state between calls; they read their arguments
 * and return a finished string. fullText fetches the statistics and the sections for the same pair
 * of fix indexes and puts the two tables one after the other. Small helpers settle how numbers
 * read, so that rounding noise, missing durations and infinite ratios come out the same way in the
 * cursor line and the tables.
 */
#include "evaluation/evaluationtext.h"

#include "flights/flight.h"
#include "records/flightpoint.h"
#include "records/flightsection.h"
#include "geo/mapcalc.h"

#include <QChar>
#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace {

// Looks texts up in the context "EvaluationDialog", so a translation filed under another context
// is not found and the source text is shown instead.
QString tr(const char *text)
{
  return QCoreApplication::translate("EvaluationDialog", text);
}

// What a figure that cannot be computed reads.
QString notComputable()
{
  // An en dash, which stays distinct from the minus sign of a negative figure.
  return QString(QChar(0x2013));
}

// The value in a printf format; a value that rounds to zero reads without a
// sign ("0.0", not "-0.0").
QString fixed(const char *format, double value)
{
  // Compiled once and shared by later calls. With "%.1f", -0.04 gives "-0.0", which holds no digit
  // from 1 to 9 and loses its sign, while -0.06 gives "-0.1" and keeps it. Units in the format
  // must therefore contain no such digit.
  static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
  // asprintf ignores the locale, which keeps the decimal point; adding 0.0 turns a negative zero
  // into a plain one.
  const QString text = QString::asprintf(format, value + 0.0);
  if (text.startsWith(QLatin1Char('-')) && !text.contains(nonZeroDigit))
    return text.mid(1);
  return text;
}

QString clock(int time)
{
  return formatTime(std::time_t(time), true, true);
}

// The numbers are indexes into s, not values. QStringList::value returns an empty string for an
// index out of range, so a short list leaves cells blank instead of failing.
QString statisticsRow(const QString &label, const QStringList &s, int time, int climb, int gain,
                      int loss, int net)
{
  return QStringLiteral("<TR><TD>") + label + QStringLiteral("</TD><TD ALIGN=left>") + s.value(time) +
         QStringLiteral("</TD><TD ALIGN=right>") + s.value(climb) + QStringLiteral("</TD><TD ALIGN=right>") +
         s.value(gain) + QStringLiteral("</TD><TD ALIGN=right>") + s.value(loss) +
         QStringLiteral("</TD><TD ALIGN=right>") + s.value(net) +
         QStringLiteral("</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>");
}

// Closes the heading cell before it and opens the next one, so it fits only between two cells of
// an open row.
const QString headSeparator = QStringLiteral("</I></TH>                           <TH align='%1'><I>");

QString sectionHeading()
{
  QString row = QStringLiteral("<TR>                           <TH align='left'><I>") + tr("Type");
  const struct
  {
    const char *label;
    const char *align;
  } heads[] = {{"Start", "center"},     {"End", "center"},       {"Time", "center"},
               {"Alt. Gain", "right"},  {"Alt. Loss", "right"},  {"Alt. Netto", "right"},
               {"Distance", "right"},   {"Speed", "center"},     {"L/D", "right"},
               {"Vario", "center"}};
  // Ten headings after "Type" make eleven columns, the number that the colspans and the cells of
  // each row in sectionsTable rely on. A new column has to be added in all these places.
  for (const auto &head : heads)
    row += headSeparator.arg(QLatin1String(head.align)) + tr(head.label);
  return row + QStringLiteral("</I></TH></TR>");
}

QString typeText(const FlightSection &section)
{
  const QString turns = QString::number(double(section.circles), 'f', 1);
  // The three circling states carry the number of turns with one decimal; any other state reads as
  // straight, without a count.
  switch (section.state) {
  case CirclingLeft:
    return tr("Circling (%1 left)").arg(turns);
  case CirclingRight:
    return tr("Circling (%1 right)").arg(turns);
  case CirclingMixed:
    return tr("Circling (%1 mixed)").arg(turns);
  default:
    return QStringLiteral("Straight");
  }
}

} // namespace

QString EvaluationText::fixText(const FlightPoint &fix)
{
  const double vario = computeVario(fix);
  const float speed = computeSpeed(fix);
  // An empty fix has no steps: neither figure exists.
  const bool noSteps = fix.timeStep <= 0;
  // A figure that is not finite gets the same placeholder as a fix without steps, so "nan" or
  // "inf" cannot reach the line.
  const QString climb = noSteps || !std::isfinite(vario) ? QStringLiteral("-m/s")
                                                        : fixed("%.1fm/s", vario);
  const QString fast = noSteps || !std::isfinite(speed)
                         ? QStringLiteral("-km/h")
                         : fixed("%.1fkm/h", double(speed));
  return tr("Time=") + clock(fix.time) + tr(" MSL=") + QString::number(fix.mslAltitude()) +
         QStringLiteral("m") + tr(" Vario=") + climb + tr(" Speed=") + fast;
}

QString EvaluationText::cursorLine(const FlightPoint &first, const FlightPoint &second)
{
  return QStringLiteral("<HTML><TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=3 CELLSPACING=0>"
                        "<TR><TD ALIGN=left><FONT COLOR=#00bb00>") +
         fixText(first) + QStringLiteral("</TD><TD ALIGN=right><FONT COLOR=#bb0000>") + fixText(second) +
         QStringLiteral("</TD></TR></TABLE></HTML>");
}

// The first twenty texts come in groups of four, ordered right, left, mixed, total: times at 0 to
// 3, vario at 4 to 7, gain at 8 to 11, loss at 12 to 15, net at 16 to 19. A row thus steps by
// four, as "left" does with 1, 5, 9, 13, 17. Entries 20 to 26 belong to straight flight and 27 to
// 29 to the whole stretch.
QString EvaluationText::statisticsTable(const QStringList &s)
{
  QString text = QStringLiteral("<TABLE BORDER=0 CELLPADDING=3 CELLSPACING=0>");
  text += QStringLiteral("<TR><TH align='left'>") + tr("Circling") + QStringLiteral("&nbsp;</TH>");
  for (const char *label : {"Time", "Vario", "Alt. Gain", "Alt. Loss", "Alt. Netto"})
    text += QStringLiteral("<TH align='center'><I>") + tr(label) + QStringLiteral("</I></TH>");
  text += QStringLiteral("<TH>&nbsp;</TH><TH>&nbsp;</TH></TR>");
  text += statisticsRow(tr("total:"), s, 3, 7, 11, 15, 19);
  text += statisticsRow(tr("right:"), s, 0, 4, 8, 12, 16);
  text += statisticsRow(tr("left:"), s, 1, 5, 9, 13, 17);
  text += statisticsRow(tr("mixed:"), s, 2, 6, 10, 14, 18);
  text += QStringLiteral("<TR><TD colspan=\"8\">&nbsp;</TD></TR>");

  text += QStringLiteral("<TR><TH align=left>") + tr("Straight") + QStringLiteral("&nbsp;</TH>");
  for (const char *label : {"Time", "Distance", "Alt. Gain", "Alt. Loss", "Alt. Netto", "Speed"})
    text += QStringLiteral("<TH align='center'><I>") + tr(label) + QStringLiteral("</I></TH>");
  text += QStringLiteral("<TH align='center'><I>") + tr("L/D ratio") + QStringLiteral("</I></TH></TR>");
  // The straight figures are stored in another order than the columns: time is 26, distance 25,
  // then 22 to 24 for the heights, speed 21 and the ratio 20.
  text += QStringLiteral("<TR><TD>&nbsp;</TD><TD ALIGN=left>") + s.value(26) +
          QStringLiteral("</TD><TD ALIGN=center>") + s.value(25) + QStringLiteral("</TD><TD ALIGN=right>") +
          s.value(22) + QStringLiteral("</TD><TD ALIGN=right>") + s.value(23) +
          QStringLiteral("</TD><TD ALIGN=right>") + s.value(24) + QStringLiteral("</TD><TD ALIGN=center>") +
          s.value(21) + QStringLiteral("</TD><TD ALIGN=center>") + s.value(20) + QStringLiteral("</TD></TR>");
  text += QStringLiteral("<TR><TD colspan=\"8\"></TD></TR>");
  text += QStringLiteral("<TR><TH align=left>") + tr("Total") + QStringLiteral("&nbsp;</TH><TD ALIGN=left>") +
          s.value(27) + QStringLiteral("</TD><TD>&nbsp;</TD><TD ALIGN=right>") + s.value(28) +
          QStringLiteral("</TD><TD ALIGN=right>") + s.value(29) +
          QStringLiteral("</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR></TABLE><BR><HR><BR>");
  return text;
}

QString EvaluationText::glideRatioText(const FlightSection &section)
{
  // The section keeps 0 for a ratio without height difference; a real ratio
  // over a positive distance is never 0.
  if (!std::isfinite(section.glideRatio) || (section.glideRatio == 0.0f && section.distanceKm > 0.0f))
    return notComputable();
  // The limit applies to the whole part: 1000.4 still prints as "1000", while 1001 and -1001 both
  // read "inf".
  const double truncated = std::trunc(double(section.glideRatio));
  if (truncated < -1000.0 || truncated > 1000.0)
    return tr("inf");
  return fixed("%.0f", double(section.glideRatio));
}

QString EvaluationText::sectionsTable(const std::vector<FlightSection> &sections)
{
  QString text = QStringLiteral("<TABLE border='0' cellpadding='3' cellspacing='0'>"
                                "                       <TR><TH align=left colspan=11>") +
                 tr("Flight sections") + QStringLiteral("</TH></TR>");
  const QString cell = QStringLiteral("<TD align='right'>");
  for (size_t n = 0; n < sections.size(); ++n) {
    const FlightSection &section = sections[n];
    // Headings are repeated every ten sections, with a blank row before each but the first: n = 0
    // gives a heading alone, n = 10 a spacer and a heading. Without sections just the title row
    // remains.
    if (n % 10 == 0) {
      if (n != 0)
        text += QStringLiteral("<TR><TD colspan=11>&nbsp;</TD></TR>");
      text += sectionHeading();
    }
    // Speed and glide ratio are filled in for straight sections alone; circling ones get empty
    // cells so that the columns stay aligned.
    const bool straight = section.state == Straight;
    // Guards the figures that are rates over time: with a duration of 0 the vario, and the speed
    // of a straight section, read as a dash.
    const bool timed = section.duration > 0;
    text += QStringLiteral("<TR><TD align=\"left\"><pre>") + typeText(section) + QStringLiteral("</pre></TD>");
    text += cell + clock(section.startTime) + QStringLiteral("</TD>");
    text += cell + clock(section.endTime) + QStringLiteral("</TD>");
    text += cell + formatDuration(section.duration, false, true, true) + QStringLiteral("</TD>");
    text += cell + QString::asprintf("%i", section.altitudeGain) + QStringLiteral(" m</TD>");
    text += cell + QString::asprintf("%i", section.altitudeLoss) + QStringLiteral(" m</TD>");
    // The net height is a sum, so a loss has to arrive with a minus sign: a gain of 300 and a loss
    // of -120 give 180 m.
    text += cell + QString::asprintf("%i", section.altitudeGain + section.altitudeLoss) +
            QStringLiteral(" m</TD>");
    text += cell + QString::asprintf("%.1f", double(section.distanceKm) + 0.0) + QStringLiteral(" km</TD>");
    QString speed;
    if (straight)
      speed = timed ? QString::asprintf("%.1f %s", double(section.speed) + 0.0, "km/h") : notComputable();
    text += cell + speed + QStringLiteral("</TD>");
    text += cell + (straight ? glideRatioText(section) : QString()) + QStringLiteral("</TD>");
    text += cell + (timed ? fixed("%.1f", double(section.vario)) : notComputable()) +
            QStringLiteral(" m/s</TD>");
    text += QStringLiteral("</TR>");
  }
  return text + QStringLiteral("</TABLE>");
}

QString EvaluationText::fullText(const Flight &flight, int first, int second)
{
  return statisticsTable(flight.getStatistics(first, second)) +
         sectionsTable(flight.getFlightSections(first, second));
}
