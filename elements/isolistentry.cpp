/*
 * Makes the entries copyable although each solely owns its path: copying duplicates the path,
 * moving hands it over.
 */
#include "elements/isolistentry.h"

#include <QPainterPath>

namespace {

std::unique_ptr<QPainterPath> copyOf(const std::unique_ptr<QPainterPath> &path)
{
  return path ? std::make_unique<QPainterPath>(*path) : nullptr;
}

} // namespace

IsoListEntry::IsoListEntry(std::unique_ptr<QPainterPath> path, int elevation)
  : path(std::move(path)),
    elevation(elevation)
{
}

// Ownership passes with the call, so the caller must not delete the path.
IsoListEntry::IsoListEntry(QPainterPath *path, int elevation)
  : IsoListEntry(std::unique_ptr<QPainterPath>(path), elevation)
{
}

IsoListEntry::IsoListEntry(const IsoListEntry &other)
  : path(copyOf(other.path)),
    elevation(other.elevation)
{
}

IsoListEntry::IsoListEntry(IsoListEntry &&other) noexcept = default;

IsoListEntry &IsoListEntry::operator=(const IsoListEntry &other)
{
  if (this != &other) {
    path = copyOf(other.path);
    elevation = other.elevation;
  }
  return *this;
}

IsoListEntry &IsoListEntry::operator=(IsoListEntry &&other) noexcept = default;

// Defined here, where QPainterPath is complete, as the unique_ptr needs to delete it.
IsoListEntry::~IsoListEntry() = default;
