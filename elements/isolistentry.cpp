#include "elements/isolistentry.h"

#include <QPainterPath>

#include <utility>

IsoListEntry::IsoListEntry(QPainterPath *path, int elevation)
  : path(path),
    elevation(elevation)
{
}

IsoListEntry::IsoListEntry(const IsoListEntry &other)
  : path(other.path ? new QPainterPath(*other.path) : nullptr),
    elevation(other.elevation)
{
}

IsoListEntry::IsoListEntry(IsoListEntry &&other) noexcept
  : path(std::exchange(other.path, nullptr)),
    elevation(other.elevation)
{
}

IsoListEntry &IsoListEntry::operator=(const IsoListEntry &other)
{
  if (this == &other)
    return *this;

  QPainterPath *copy = other.path ? new QPainterPath(*other.path) : nullptr;
  delete path;
  path = copy;
  elevation = other.elevation;
  return *this;
}

IsoListEntry &IsoListEntry::operator=(IsoListEntry &&other) noexcept
{
  if (this == &other)
    return *this;

  delete path;
  path = std::exchange(other.path, nullptr);
  elevation = other.elevation;
  return *this;
}

IsoListEntry::~IsoListEntry()
{
  delete path;
}
