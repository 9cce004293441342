#pragma once

#include "elements/isolistentry.h"

#include <QList>

// The contours drawn last with their elevations, for the elevation look-up;
// sorted from the highest elevation down.
class IsoList : public QList<IsoListEntry>
{
public:
  IsoList() = default;
  IsoList(const IsoList &) = default;
  IsoList &operator=(const IsoList &) = default;
  virtual ~IsoList();

  // Orders the entries by falling elevation (ties in any order).
  void sort();
};
