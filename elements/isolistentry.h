#pragma once

#include <memory>

class QPainterPath;

// One drawn contour for the elevation look-up: its closed outline in
// projected map coordinates and its elevation. The entry owns its path;
// copies are deep.
class IsoListEntry
{
public:
  explicit IsoListEntry(std::unique_ptr<QPainterPath> path, int elevation = 0);
  // Takes over path, which may be null: the form the contour drawing hands
  // its new outlines in.
  explicit IsoListEntry(QPainterPath *path = nullptr, int elevation = 0);
  IsoListEntry(const IsoListEntry &other);
  IsoListEntry(IsoListEntry &&other) noexcept;
  IsoListEntry &operator=(const IsoListEntry &other);
  IsoListEntry &operator=(IsoListEntry &&other) noexcept;
  virtual ~IsoListEntry();

  // Higher elevations first.
  bool operator<(const IsoListEntry &other) const { return elevation > other.elevation; }

  std::unique_ptr<QPainterPath> path; // may be null
  int elevation;                      // metres
};
