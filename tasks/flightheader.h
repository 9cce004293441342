#pragma once

#include "elements/waypoint.h"
#include "tasks/flightheadertexts.h"

#include <memory>
#include <vector>

// What a flight reader collects about a flight besides its fixes: the
// recorder's header texts, the declared task and the QNH. The reader fills
// it and hands it to Flight::create, which copies what it keeps.
class FlightHeader : public FlightHeaderTexts
{
public:
  // The declared task points in file order; the flight builds its original
  // task from copies of them.
  std::vector<std::unique_ptr<Waypoint>> task;
  // hPa
  int qnh = 1013;
};
