#pragma once

#include "elements/airspace.h"

#include <deque>

// The airspace list: Airspace values kept in the order of Airspace::operator<
// after sort().
//
// Appending never moves the elements already in the list, so the addresses
// that MapContents hands out (and the map view keeps for its pop-ups) stay
// valid until the list is cleared or sorted. The list is filled first and then
// sorted once per load, before any address is handed out.
class SortableAirspaceList
{
public:
  using Storage = std::deque<Airspace>;
  using iterator = Storage::iterator;
  using const_iterator = Storage::const_iterator;

  SortableAirspaceList() = default;

  void append(const Airspace &airspace) { items.push_back(airspace); }
  void append(Airspace &&airspace) { items.push_back(std::move(airspace)); }
  SortableAirspaceList &operator<<(const Airspace &airspace)
  {
    append(airspace);
    return *this;
  }

  int size() const { return static_cast<int>(items.size()); }
  int count() const { return size(); }
  bool isEmpty() const { return items.empty(); }
  void clear() { items.clear(); }

  // The index must lie in 0 .. size() - 1.
  const Airspace &at(int index) const { return items[static_cast<size_t>(index)]; }
  Airspace &operator[](int index) { return items[static_cast<size_t>(index)]; }
  const Airspace &operator[](int index) const { return at(index); }
  Airspace &first() { return items.front(); }
  Airspace &last() { return items.back(); }

  // Ascending by Airspace::operator<; equal airspaces keep no particular order.
  void sort();

  iterator begin() { return items.begin(); }
  iterator end() { return items.end(); }
  const_iterator begin() const { return items.begin(); }
  const_iterator end() const { return items.end(); }

private:
  Storage items;
};
