#pragma once

// A view of one 32-byte task record of a Filser DA4 image; it holds a
// pointer into the image, which the caller keeps alive. Task point p (0 to
// 9) is used when its flag byte is 1; its waypoint record index is a
// big-endian 16-bit number.
class DA4TaskRecord
{
public:
  static constexpr int Size = 32;
  static constexpr int MaxPoints = 10;

  explicit DA4TaskRecord(char *data) : data(data) {}

  void clear();
  bool isUsed(int point) const;
  int waypointIndex(int point) const;
  // Marks the point used and sets its index.
  void setWaypoint(int point, int index);
  // No point is used.
  bool isEmpty() const;

private:
  char *data; // not owned
};
