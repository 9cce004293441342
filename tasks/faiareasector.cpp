/*
 * Lets a distance and its drawing element be copied as one value: copying clones the element, or
 * keeps null, so no two sectors share one.
 */
#include "tasks/faiareasector.h"

#include "elements/lineelement.h"

FaiAreaSector::FaiAreaSector(double distance, std::unique_ptr<LineElement> element)
  : distance(distance), lineElement(std::move(element))
{
}

FaiAreaSector::FaiAreaSector(const FaiAreaSector &other)
  : distance(other.distance),
    lineElement(other.lineElement ? std::make_unique<LineElement>(*other.lineElement) : nullptr)
{
}

FaiAreaSector &FaiAreaSector::operator=(const FaiAreaSector &other)
{
  if (this != &other) {
    distance = other.distance;
    lineElement = other.lineElement ? std::make_unique<LineElement>(*other.lineElement) : nullptr;
  }
  return *this;
}

// Defaulted here, where LineElement is complete, because the unique_ptr must be able to delete it.
FaiAreaSector::FaiAreaSector(FaiAreaSector &&other) noexcept = default;
FaiAreaSector &FaiAreaSector::operator=(FaiAreaSector &&other) noexcept = default;
FaiAreaSector::~FaiAreaSector() = default;
