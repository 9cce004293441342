#pragma once

class MapContents;

// Making and editing flight groups of the open flights, through the flight
// selection dialog. The map contents hold the groups; they cannot make one
// themselves, as groups sit above them.
class FlightGroupEditing
{
public:
  // Offers every open flight; accepted, appends a group of the chosen
  // flights named "Group-%1" (a counter of the run, from 001) and makes it
  // current. Answers whether a group was made.
  static bool newFlightGroup(MapContents &contents);
  // When the current element is a group: its flights chosen, the other open
  // flights available; accepted, the chosen ones become its flights and the
  // change is announced. Answers whether the group changed.
  static bool editFlightGroup(MapContents &contents);
};
