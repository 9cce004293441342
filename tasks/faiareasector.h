#pragma once

#include <memory>

class LineElement;

// One FAI area or iso-distance line of a task: the total task distance it
// stands for (km) and the element that draws it. Owns its element; copies
// copy the element.
class FaiAreaSector
{
public:
  FaiAreaSector(double distance, std::unique_ptr<LineElement> element);
  FaiAreaSector(const FaiAreaSector &other);
  FaiAreaSector &operator=(const FaiAreaSector &other);
  FaiAreaSector(FaiAreaSector &&other) noexcept;
  FaiAreaSector &operator=(FaiAreaSector &&other) noexcept;
  ~FaiAreaSector();

  double distance = 0.0;
  std::unique_ptr<LineElement> lineElement;
};
