/*
 * Sorts the airspaces in place, moving values between the deque's slots.
 */
#include "elements/sortableairspacelist.h"

#include <algorithm>

void SortableAirspaceList::sort()
{
  std::sort(items.begin(), items.end());
}
