/*
 * Reads and writes a task record's flags and indexes directly in the caller's image.
 */
#include "waypoints/da4taskrecord.h"

#include <QtEndian>

#include <cstring>

namespace {

// Ten flags take bytes 2 to 11 and ten indexes bytes 12 to 31, so point 9 ends exactly at Size.
constexpr int FlagOffset = 2;
constexpr int IndexOffset = 12;

} // namespace

void DA4TaskRecord::clear()
{
  std::memset(data, 0, Size);
}

bool DA4TaskRecord::isUsed(int point) const
{
  return data[FlagOffset + point] == 1;
}

int DA4TaskRecord::waypointIndex(int point) const
{
  return qFromBigEndian<quint16>(data + IndexOffset + 2 * point);
}

void DA4TaskRecord::setWaypoint(int point, int index)
{
  data[FlagOffset + point] = 1;
  qToBigEndian<quint16>(quint16(index), data + IndexOffset + 2 * point);
}

bool DA4TaskRecord::isEmpty() const
{
  for (int point = 0; point < MaxPoints; ++point) {
    if (isUsed(point))
      return false;
  }
  return true;
}
