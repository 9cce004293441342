#pragma once

// Seeded generated flights for tests and benchmarks: a glider recording a
// fix every second, and the degenerate shapes that trip up searches over
// fixes. The same seed gives the same flight on every machine (mt19937 and
// our own conversions; no library distributions).

#include "records/flightpoint.h"

#include <QList>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

class FlightGenerator
{
public:
  explicit FlightGenerator(quint32 seed = 1) : random(seed) {}
  FlightGenerator(FlightGenerator &&) = default;
  FlightGenerator &operator=(FlightGenerator &&) = default;

  // The fixes in flight order; they belong to the generator.
  const QList<FlightPoint *> &route() const { return list; }
  // Every `interval`-th fix, its time moved by `shift` seconds: the flight
  // as a recorder logging at that interval hands it over (recorded fields
  // only, no derived values or states).
  QList<FlightPoint> logged(int interval = 1, int shift = 0) const
  {
    QList<FlightPoint> fixes;
    for (qsizetype i = 0; i < list.size(); i += interval) {
      const FlightPoint &recorded = *list.at(i);
      FlightPoint fix;
      fix.position = recorded.position;
      fix.pressureAltitude = recorded.pressureAltitude;
      fix.gnssAltitude = recorded.gnssAltitude;
      fix.time = recorded.time + shift;
      fixes.append(fix);
    }
    return fixes;
  }
  int size() const { return int(list.size()); }

  // Appends a fix one second after the last one (position units, metres).
  void add(double lat, double lon, double altitude = 1000.0, int state = Straight)
  {
    while (lon > 108000000.0)
      lon -= 216000000.0;
    while (lon <= -108000000.0)
      lon += 216000000.0;
    auto fix = std::make_unique<FlightPoint>();
    fix->position.setPos(int(std::lround(lat)), int(std::lround(lon)));
    fix->time = 1700000000 + int(list.size());
    fix->timeStep = list.isEmpty() ? 0 : 1;
    fix->pressureAltitude = int(std::lround(altitude));
    fix->gnssAltitude = fix->pressureAltitude + 40;
    fix->heightStep = list.isEmpty() ? 0 : fix->pressureAltitude - list.last()->pressureAltitude;
    fix->state = state;
    list.append(fix.get());
    owned.push_back(std::move(fix));
  }

  // A cross-country flight: glides of 8 to 40 km with a wandering heading,
  // thermals of 3 to 12 circles of 100 to 200 m radius drifting with the
  // wind, now and then a turn point; positions at the recorder's resolution
  // of 1/1000 minute.
  static FlightGenerator realistic(int count, quint32 seed, double lat = 51.5, double lon = 10.0)
  {
    FlightGenerator g(seed);
    const double windDirection = g.uniform(0.0, 2.0 * pi);
    const double windSpeed = g.uniform(2.0, 8.0);
    const double windNorth = windSpeed * std::cos(windDirection);
    const double windEast = windSpeed * std::sin(windDirection);
    double north = 0.0, east = 0.0, altitude = 1200.0;
    double legHeading = g.uniform(0.0, 2.0 * pi);
    double heading = legHeading;
    const auto place = [&](int state) {
      const double latUnits = lat * 600000.0 + north * unitsPerMetre;
      const double lonUnits = lon * 600000.0 + east * unitsPerMetre / std::cos(latUnits / 600000.0 * pi / 180.0);
      g.add(std::round(latUnits / 10.0) * 10.0, std::round(lonUnits / 10.0) * 10.0, altitude, state);
    };
    // Some time on the ground first: the same position with a little noise.
    const int ground = int(g.uniform(0.0, 120.0));
    for (int s = 0; s < ground && g.size() < count; ++s) {
      north = g.uniform(-2.0, 2.0);
      east = g.uniform(-2.0, 2.0);
      place(Straight);
    }
    while (g.size() < count) {
      // Glide.
      const double speed = g.uniform(28.0, 40.0);
      const double sink = g.uniform(0.8, 1.5);
      const double length = g.uniform(8000.0, 40000.0);
      double wander = 0.0;
      for (double flown = 0.0; flown < length && g.size() < count; flown += speed) {
        wander = 0.97 * wander + g.uniform(-0.015, 0.015);
        heading = legHeading + wander;
        north += speed * std::cos(heading) + windNorth;
        east += speed * std::sin(heading) + windEast;
        altitude = std::max(300.0, altitude - sink);
        place(Straight);
      }
      // Thermal.
      const double radius = g.uniform(100.0, 200.0);
      const double circleSpeed = g.uniform(23.0, 28.0);
      const double turn = (g.uniform(0.0, 1.0) < 0.5 ? -1.0 : 1.0) * circleSpeed / radius;
      const double climb = g.uniform(1.0, 3.5);
      const double seconds = g.uniform(3.0, 12.0) * 2.0 * pi / std::abs(turn);
      for (double s = 0.0; s < seconds && g.size() < count; s += 1.0) {
        heading += turn;
        north += circleSpeed * std::cos(heading) + windNorth;
        east += circleSpeed * std::sin(heading) + windEast;
        altitude += climb;
        place(turn < 0.0 ? CirclingLeft : CirclingRight);
      }
      // Next glide: on along the leg, or round a turn point.
      if (g.uniform(0.0, 1.0) < 0.25)
        legHeading += (g.uniform(0.0, 1.0) < 0.5 ? -1.0 : 1.0) * g.uniform(pi / 3.0, 5.0 * pi / 6.0);
      else
        legHeading += g.uniform(-0.25, 0.25);
    }
    return g;
  }

  // A logger left standing before take-off: the first fix of a realistic
  // flight recorded standing times, then the flight.
  static FlightGenerator standingThenFlying(int standing, int count, quint32 seed)
  {
    const FlightGenerator flight = realistic(count - standing, seed);
    FlightGenerator g(seed);
    const FlightPoint *start = flight.route().first();
    for (int i = 0; i < standing; ++i)
      g.add(start->position.lat(), start->position.lon(), start->pressureAltitude);
    for (const FlightPoint *fix : flight.route())
      g.add(fix->position.lat(), fix->position.lon(), fix->pressureAltitude, fix->state);
    return g;
  }

  // Every fix at one position.
  static FlightGenerator stationary(int count, double lat = 48.0, double lon = 11.0)
  {
    FlightGenerator g;
    for (int i = 0; i < count; ++i)
      g.add(lat * 600000.0, lon * 600000.0);
    return g;
  }

  // Equal steps in position units: along a meridian when lonStep is 0.
  static FlightGenerator straightLine(int count, double latStep, double lonStep, double lat = 47.0,
                                      double lon = 8.0)
  {
    FlightGenerator g;
    for (int i = 0; i < count; ++i)
      g.add(lat * 600000.0 + i * latStep, lon * 600000.0 + i * lonStep);
    return g;
  }

  // Fixes on one meridian, going back and forth at random, with repeats.
  static FlightGenerator collinear(int count, quint32 seed)
  {
    FlightGenerator g(seed);
    const double lon = 13.0 * 600000.0;
    for (int i = 0; i < count; ++i)
      g.add(50.0 * 600000.0 + std::round(g.uniform(-50.0, 50.0)) * 500.0, lon);
    return g;
  }

  // A realistic flight with every fix recorded one to four times.
  static FlightGenerator repeated(int count, quint32 seed)
  {
    const FlightGenerator base = realistic(count, seed);
    FlightGenerator g(seed + 1);
    for (const FlightPoint *fix : base.route()) {
      const int times = 1 + int(g.uniform(0.0, 4.0));
      for (int t = 0; t < times && g.size() < count; ++t)
        g.add(fix->position.lat(), fix->position.lon(), fix->pressureAltitude);
      if (g.size() >= count)
        break;
    }
    return g;
  }

  // Uniform positions in a square of the given side (degrees); with
  // grid > 0 the positions snap to a grid of that many units, so that
  // equal positions and exact ties occur.
  static FlightGenerator scattered(int count, quint32 seed, double sideDegrees, double grid = 0.0,
                                   double lat = 45.0, double lon = 5.0)
  {
    FlightGenerator g(seed);
    const double side = sideDegrees * 600000.0;
    for (int i = 0; i < count; ++i) {
      double dLat = g.uniform(-side / 2.0, side / 2.0);
      double dLon = g.uniform(-side / 2.0, side / 2.0);
      if (grid > 0.0) {
        dLat = std::round(dLat / grid) * grid;
        dLon = std::round(dLon / grid) * grid;
      }
      g.add(lat * 600000.0 + dLat, lon * 600000.0 + dLon);
    }
    return g;
  }

  // Round a circle back to the start, possibly several times.
  static FlightGenerator loop(int count, double radiusKm, double turns = 1.0)
  {
    FlightGenerator g;
    const double lat = 46.0 * 600000.0, lon = 7.0 * 600000.0;
    const double r = radiusKm * 1000.0 * unitsPerMetre;
    for (int i = 0; i < count; ++i) {
      const double a = 2.0 * pi * turns * i / (count - 1);
      g.add(lat + r * std::sin(a), lon + (r - r * std::cos(a)) / std::cos(46.0 * pi / 180.0));
    }
    return g;
  }

  // Short legs back and forth between two parallel lines a few km apart.
  static FlightGenerator zigzag(int count, quint32 seed)
  {
    FlightGenerator g(seed);
    const double width = g.uniform(2000.0, 8000.0) * unitsPerMetre;
    const int legFixes = 20 + int(g.uniform(0.0, 60.0));
    const double advance = g.uniform(5.0, 30.0) * unitsPerMetre;
    for (int i = 0; i < count; ++i) {
      const int leg = i / legFixes;
      const double along = double(i % legFixes) / legFixes;
      const double across = (leg % 2 == 0 ? along : 1.0 - along) * width;
      g.add(52.0 * 600000.0 + i * advance, 4.0 * 600000.0 + across);
    }
    return g;
  }

  // Steps of the given length in random directions, from a start position.
  static FlightGenerator randomWalk(int count, quint32 seed, double stepMetres, double lat = 60.0,
                                    double lon = 25.0)
  {
    FlightGenerator g(seed);
    double latUnits = lat * 600000.0, lonUnits = lon * 600000.0;
    for (int i = 0; i < count; ++i) {
      g.add(latUnits, lonUnits);
      const double a = g.uniform(0.0, 2.0 * pi);
      latUnits += stepMetres * unitsPerMetre * std::cos(a);
      lonUnits += stepMetres * unitsPerMetre * std::sin(a) / std::cos(latUnits / 600000.0 * pi / 180.0);
    }
    return g;
  }

  // Uniform in [low, high).
  double uniform(double low, double high) { return low + (high - low) * (double(random()) / 4294967296.0); }

  static constexpr double pi = 3.14159265358979323846;
  // Position units per metre on the 6371 km sphere.
  static constexpr double unitsPerMetre = 600000.0 / (6371000.0 * pi / 180.0);

private:
  std::mt19937 random;
  std::vector<std::unique_ptr<FlightPoint>> owned;
  QList<FlightPoint *> list;
};
