#pragma once

#include <QList>
#include <QStringList>

#include <vector>

class FlightPoint;
class FlightSection;

// Figures over a stretch of an analysed route (fix indices start .. end,
// end cut to the last fix) and the search of a fix by time. Every step
// between the first and the last fix of the stretch counts once, with the
// flight state of the fix it leaves. A fix recorded at the same second as
// the one before it adds no time.
namespace FlightStatistics {

// Thirty texts of circling and straight flight, in the order of the
// evaluation window: right, left, mixed and all circling time with their
// shares, their mean climb, gains, losses and balances, then the straight
// glide ratio, speed, gain, loss, balance, distance and time, the total time
// and the total gain and loss. A figure that cannot be computed (no circling,
// no time, no altitude change) reads "–".
QStringList statistics(const QList<FlightPoint> &route, int start, int end);

// The runs of equal flight state; each ends at the fix where the next one
// begins, and the last fix of the stretch ends the last one.
std::vector<FlightSection> sections(const QList<FlightPoint> &route, int start, int end);

// Index of a fix near the time: the nearest one, but before the first fix 0
// and after the last fix the last index. -1 for an empty route.
int searchPointByTime(const QList<FlightPoint> &route, int time);

} // namespace FlightStatistics
