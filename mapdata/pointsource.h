#pragma once

// Where the map's airfields, navaids and hotspots come from: the setting
// "/Points/Source", openAIP until another is chosen. A number that names
// no source is kept as it stands and loads no points.
class PointSource
{
public:
  enum Kind : int { OpenAip = 0, Welt2000 = 1 };

  static Kind stored();
  static void store(int source);
};
