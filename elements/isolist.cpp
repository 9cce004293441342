/*
 * Sorts by the entries' operator<, which puts higher elevations first.
 */
#include "elements/isolist.h"

#include <algorithm>

IsoList::~IsoList() = default;

void IsoList::sort()
{
  std::sort(begin(), end());
}
