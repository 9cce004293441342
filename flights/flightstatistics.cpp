#include "flights/flightstatistics.h"

#include "records/flightpoint.h"
#include "records/flightsection.h"
#include "geo/mapcalc.h"

#include <QChar>
#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// What a figure that cannot be computed reads.
const QString notComputable = QString(QChar(0x2013));

// a / b, or nothing when b is 0 or the result is not a finite number.
std::optional<double> quotient(double a, double b)
{
  if (b == 0.0)
    return std::nullopt;
  const double q = a / b;
  if (!std::isfinite(q))
    return std::nullopt;
  return q + 0.0; // no "-0"
}

// The value in the C number format, put into the (translated) pattern of
// its unit.
QString number(const char *format, std::optional<double> value, const QString &pattern)
{
  if (!value)
    return notComputable;
  QString text = QString::asprintf(format, *value);
  // A small negative value rounds to "-0": it reads 0.
  static const QRegularExpression negativeZero(QStringLiteral("^-0(\\.0*)?$"));
  if (negativeZero.match(text).hasMatch())
    text.remove(0, 1);
  return pattern.arg(text);
}

QString metresPerSecond(std::optional<double> value)
{
  return number("%.2f", value, QObject::tr("%1 m/s"));
}

int clampToInt(qint64 value)
{
  return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()));
}

QString duration(qint64 seconds)
{
  return formatDuration(clampToInt(seconds), false, true, true);
}

QString durationShare(qint64 seconds, qint64 whole)
{
  const std::optional<double> share = quotient(double(seconds), double(whole));
  const QString percent =
    share ? QString::asprintf("%.1f%%", *share * 100.0 + 0.0) : notComputable;
  return QStringLiteral("%1 <small>(%2)</small>").arg(duration(seconds), percent);
}

QString metres(qint64 value)
{
  return number("%.0f", double(value), QObject::tr("%1 m"));
}

// Sums of one flight state.
struct StateSums
{
  qint64 time = 0;
  qint64 gain = 0;
  qint64 loss = 0;
  qint64 distance = 0;

  void add(const FlightPoint &fix, int seconds)
  {
    time += seconds;
    distance += fix.distanceStep;
    if (fix.heightStep > 0)
      gain += fix.heightStep;
    else
      loss += fix.heightStep;
  }
};

// The time step of fix i, but 0 for a fix at the second of its neighbour:
// the derived step of such a fix is 1 s that did not pass, and a recorder
// that writes each fix twice would otherwise double every duration.
int stepSeconds(const QList<FlightPoint> &route, int i)
{
  const qint64 passed = i > 0 ? qint64(route.at(i).time) - route.at(i - 1).time
                              : route.size() > 1 ? qint64(route.at(1).time) - route.at(0).time : 0;
  return passed < 1 ? 0 : route.at(i).timeStep;
}

// The last index of a range: end cut to the last fix.
int lastOfRange(const QList<FlightPoint> &route, int end)
{
  return std::min<qsizetype>(end, route.size() - 1);
}

} // namespace

namespace FlightStatistics {

QStringList statistics(const QList<FlightPoint> &route, int start, int end)
{
  StateSums right, left, mixed, straight;
  qint64 total = 0;
  if (!route.isEmpty()) {
    const int last = std::max(0, lastOfRange(route, end));
    start = std::clamp(start, 0, last);
    // Every step from fix start to fix last, each with the state of the
    // fix it leaves.
    for (int i = start + 1; i <= last; ++i) {
      const FlightPoint &fix = route.at(i);
      const int seconds = stepSeconds(route, i);
      switch (route.at(i - 1).state) {
      case CirclingRight:
        right.add(fix, seconds);
        break;
      case CirclingLeft:
        left.add(fix, seconds);
        break;
      case CirclingMixed:
        mixed.add(fix, seconds);
        break;
      default:
        straight.add(fix, seconds);
        break;
      }
    }
    total = qint64(route.at(last).time) - qint64(route.at(start).time);
  }

  const qint64 circlingTime = right.time + left.time + mixed.time;
  const qint64 straightTime = total - circlingTime;
  const qint64 circlingGain = right.gain + left.gain + mixed.gain;
  const qint64 circlingLoss = right.loss + left.loss + mixed.loss;

  QStringList texts;
  texts << durationShare(right.time, circlingTime) << durationShare(left.time, circlingTime)
        << durationShare(mixed.time, circlingTime) << durationShare(circlingTime, total);

  texts << metresPerSecond(quotient(double(right.gain + right.loss), double(right.time)))
        << metresPerSecond(quotient(double(left.gain + left.loss), double(left.time)))
        << metresPerSecond(quotient(double(mixed.gain + mixed.loss), double(mixed.time)))
        << metresPerSecond(quotient(double(circlingGain + circlingLoss), double(circlingTime)));

  texts << metres(right.gain) << metres(left.gain) << metres(mixed.gain) << metres(circlingGain);
  texts << metres(right.loss) << metres(left.loss) << metres(mixed.loss) << metres(circlingLoss);
  texts << metres(right.gain + right.loss) << metres(left.gain + left.loss)
        << metres(mixed.gain + mixed.loss) << metres(circlingGain + circlingLoss);

  const std::optional<double> glide =
    quotient(double(straight.distance), double(straight.gain + straight.loss));
  texts << number("%.0f", glide ? std::optional<double>(-*glide + 0.0) : std::nullopt,
                  QStringLiteral("%1"));
  const std::optional<double> speed = quotient(double(straight.distance), double(straightTime));
  texts << number("%.1f", speed ? std::optional<double>(*speed * 3.6) : std::nullopt,
                  QObject::tr("%1 km/h"));
  texts << metres(straight.gain) << metres(straight.loss)
        << metres(straight.gain + straight.loss);
  texts << number("%.0f", double(straight.distance) / 1000.0, QObject::tr("%1 km"));
  texts << durationShare(straightTime, total);
  texts << duration(total);
  texts << metres(circlingGain + straight.gain) << metres(circlingLoss + straight.loss);
  return texts;
}

std::vector<FlightSection> sections(const QList<FlightPoint> &route, int start, int end)
{
  std::vector<FlightSection> found;
  if (route.isEmpty())
    return found;
  const int last = lastOfRange(route, end);
  start = std::max(start, 0);
  if (start >= last)
    return found;

  // The open section: from its first fix, the steps out of its fixes.
  int first = start;
  int state = route.at(start).state;
  StateSums sums;
  double turned = 0.0;

  for (int i = start + 1; i <= last; ++i) {
    const FlightPoint &fix = route.at(i);
    sums.add(fix, stepSeconds(route, i));
    turned += fix.bearingChange;
    if (fix.state == state && i != last)
      continue;

    const FlightPoint &begin = route.at(first);
    FlightSection section;
    section.state = state;
    section.startTime = begin.time;
    section.endTime = fix.time;
    section.duration = clampToInt(sums.time);
    section.distanceKm =
      state == Straight ? float(double(sums.distance) / 1000.0) : float(distance(&begin, &fix));
    section.speed =
      float(quotient(double(section.distanceKm), double(section.duration)).value_or(0.0) * 3600.0);
    section.glideRatio = float(quotient(double(section.distanceKm) * 1000.0,
                                        double(begin.pressureAltitude) - double(fix.pressureAltitude))
                                 .value_or(0.0));
    section.circles = float(std::fabs(turned) / (2.0 * std::numbers::pi));
    section.vario =
      float(quotient(double(fix.pressureAltitude) - double(begin.pressureAltitude), double(section.duration))
              .value_or(0.0));
    section.altitudeGain = clampToInt(sums.gain);
    section.altitudeLoss = clampToInt(sums.loss);
    found.push_back(section);

    first = i;
    state = fix.state;
    sums = StateSums();
    turned = 0.0;
  }
  return found;
}

int searchPointByTime(const QList<FlightPoint> &route, int time)
{
  const qsizetype n = route.size();
  if (n == 0)
    return -1;
  const qint64 firstTime = route.first().time;
  const qint64 span = qint64(route.last().time) - firstTime;
  const qint64 sinceFirst = qint64(time) - firstTime;

  // First guess from the mean fix interval. With more fixes than seconds
  // (one fix a second or faster) the whole seconds of the mean are 0: the
  // guess then comes from the share of the span.
  qint64 guess = 0;
  const qint64 meanInterval = span / n;
  if (meanInterval > 0)
    guess = std::clamp<qint64>(sinceFirst / meanInterval, 0, n - 1);
  else if (span > 0)
    guess = qint64(std::clamp(double(sinceFirst) / double(span) * double(n), 0.0, double(n - 1)));

  const qint64 guessTime = route.at(guess).time;
  const qsizetype direction = time > guessTime ? 1 : -1;
  const qsizetype endIndex = direction > 0 ? n - 1 : 0;
  auto away = [&route, time](qsizetype i) {
    return std::llabs(qint64(route.at(i).time) - qint64(time));
  };

  qsizetype i = guess;
  while (i != endIndex) {
    const qsizetype next = i + direction;
    if (next == endIndex)
      return int(endIndex);
    if (away(next) > away(i))
      return int(i);
    i = next;
  }
  return int(endIndex);
}

} // namespace FlightStatistics
