// The airspace contacts of a flight of 36,000 fixes (ten hours at one fix a
// second) against 5,000 airspaces of an 800 km country: the program's form
// (index built and route checked) beside the plain form of the tests, which
// tests every fix against every outline.
#include "elements/airspace.h"
#include "flights/airspacecontacts.h"
#include "tests/flights/contactfixture.h"
#include "tests/flights/plaincontacts.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int fixCount = 36000;
constexpr int airspaceCount = 5000;
constexpr int sideKm = 800;

ContactFixture::Airspaces &country()
{
  static ContactFixture::Airspaces airspaces = [] {
    ContactFixture::Airspaces list;
    ContactFixture::addCountry(list, airspaceCount, sideKm);
    return list;
  }();
  return airspaces;
}

const QList<FlightPoint> &flight()
{
  static const QList<FlightPoint> route = ContactFixture::countryFlight(fixCount, sideKm);
  return route;
}

void report(benchmark::State &state, const std::vector<AirspaceIntersection> &runs, const QList<FlightPoint> &route)
{
  int marked = 0;
  for (const FlightPoint &fix : route)
    marked += fix.insideAirspace ? 1 : 0;
  state.counters["runs"] = double(runs.size());
  state.counters["marked"] = marked;
}

void BM_Contacts(benchmark::State &state)
{
  const std::vector<Airspace *> airspaces = country().list();
  QList<FlightPoint> route = flight();
  std::vector<AirspaceIntersection> runs;
  for (auto _ : state) {
    runs = AirspaceContacts(airspaces).check(route, AltitudeReference());
    benchmark::DoNotOptimize(runs.data());
  }
  report(state, runs, route);
}
BENCHMARK(BM_Contacts)->Unit(benchmark::kMillisecond);

void BM_ContactsIndexOnly(benchmark::State &state)
{
  const std::vector<Airspace *> airspaces = country().list();
  for (auto _ : state) {
    AirspaceContacts contacts(airspaces);
    benchmark::DoNotOptimize(&contacts);
  }
}
BENCHMARK(BM_ContactsIndexOnly)->Unit(benchmark::kMillisecond);

void BM_ContactsPlain(benchmark::State &state)
{
  const std::vector<Airspace *> airspaces = country().list();
  QList<FlightPoint> route = flight();
  std::vector<AirspaceIntersection> runs;
  for (auto _ : state) {
    runs = PlainContacts::check(route, airspaces, 1013, false);
    benchmark::DoNotOptimize(runs.data());
  }
  report(state, runs, route);
}
BENCHMARK(BM_ContactsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
