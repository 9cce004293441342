#pragma once

class QPainterPath;

// One drawn contour for the elevation look-up: its closed outline in
// projected map coordinates and its elevation. The entry owns its path;
// copies are deep.
class IsoListEntry
{
public:
  // Takes ownership of path, which may be null.
  explicit IsoListEntry(QPainterPath *path = nullptr, int elevation = 0);
  IsoListEntry(const IsoListEntry &other);
  IsoListEntry(IsoListEntry &&other) noexcept;
  IsoListEntry &operator=(const IsoListEntry &other);
  IsoListEntry &operator=(IsoListEntry &&other) noexcept;
  virtual ~IsoListEntry();

  // Higher elevations first.
  bool operator<(const IsoListEntry &other) const { return elevation > other.elevation; }

  QPainterPath *path; // owned, may be null
  int elevation;      // metres
};
