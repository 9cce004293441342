#include "flights/igcbrecord.h"

#include <array>

namespace {

// What each character of the fixed part may be.
enum Class : char {
  Letter,    // 'B'
  Digit,     // 0-9
  ZeroToTwo, // 0-2
  ZeroToOne, // 0-1
  ZeroToSix, // 0-6
  NorthSouth,
  EastWest,
  Validity,  // A or V
  Altitude,  // 0-9, ',' or '-'
};

constexpr std::array<Class, IgcBRecord::FixedLength> layout{
  Letter,
  ZeroToTwo, Digit, ZeroToSix, Digit, ZeroToSix, Digit,                  // time
  Digit, Digit, ZeroToSix, Digit, Digit, Digit, Digit, NorthSouth,       // latitude
  ZeroToOne, Digit, Digit, ZeroToSix, Digit, Digit, Digit, Digit, EastWest, // longitude
  Validity,
  Altitude, Digit, Digit, Digit, Digit,                                  // pressure altitude
  Altitude, Digit, Digit, Digit, Digit,                                  // GNSS altitude
};

bool fits(Class type, char c)
{
  switch (type) {
  case Letter:
    return c == 'B';
  case Digit:
    return c >= '0' && c <= '9';
  case ZeroToTwo:
    return c >= '0' && c <= '2';
  case ZeroToOne:
    return c >= '0' && c <= '1';
  case ZeroToSix:
    return c >= '0' && c <= '6';
  case NorthSouth:
    return c == 'N' || c == 'S';
  case EastWest:
    return c == 'E' || c == 'W';
  case Validity:
    return c == 'A' || c == 'V';
  case Altitude:
    return (c >= '0' && c <= '9') || c == ',' || c == '-';
  }
  return false;
}

// Digits only: matches() has checked them.
int number(const char *text, int count)
{
  int value = 0;
  for (int i = 0; i < count; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

// An altitude field: "-" and four digits is negative; a comma in front is
// no number and gives 0.
int altitude(const char *text)
{
  if (text[0] == '-')
    return -number(text + 1, 4);
  if (text[0] == ',')
    return 0;
  return number(text, 5);
}

// For every position of the fixed part the characters it takes, as one
// look-up: the check runs for every fix of a file.
using CharacterTable = std::array<std::array<bool, 256>, IgcBRecord::FixedLength>;

const CharacterTable &characterTable()
{
  static const CharacterTable table = [] {
    CharacterTable t{};
    for (size_t i = 0; i < t.size(); ++i)
      for (int c = 0; c < 256; ++c)
        t[i][size_t(c)] = fits(layout[i], char(c));
    return t;
  }();
  return table;
}

} // namespace

bool IgcBRecord::matches(const char *line, qsizetype length)
{
  if (length < FixedLength)
    return false;
  const CharacterTable &table = characterTable();
  bool all = true;
  for (size_t i = 0; i < size_t(FixedLength); ++i)
    all &= table[i][static_cast<unsigned char>(line[i])];
  return all;
}

IgcBRecord IgcBRecord::read(const char *line)
{
  IgcBRecord r;
  r.hour = number(line + 1, 2);
  r.minute = number(line + 3, 2);
  r.second = number(line + 5, 2);
  r.latitudeDegrees = number(line + 7, 2);
  r.latitudeMinutes = number(line + 9, 5);
  r.south = line[14] == 'S';
  r.longitudeDegrees = number(line + 15, 3);
  r.longitudeMinutes = number(line + 18, 5);
  r.west = line[23] == 'W';
  r.valid = line[24] == 'A';
  r.pressureAltitude = altitude(line + 25);
  r.gnssAltitude = altitude(line + 30);
  return r;
}

bool IgcBRecord::isPlausible() const
{
  constexpr int fullCircle = 180 * 600000;
  return hour < 24 && minute < 60 && second < 60 && latitudeMinutes < 60000 && longitudeMinutes < 60000 &&
         latitudeDegrees * 600000 + latitudeMinutes * 10 <= fullCircle / 2 &&
         longitudeDegrees * 600000 + longitudeMinutes * 10 <= fullCircle;
}

int IgcBRecord::latitude() const
{
  const int value = latitudeDegrees * 600000 + latitudeMinutes * 10;
  return south ? -value : value;
}

int IgcBRecord::longitude() const
{
  const int value = longitudeDegrees * 600000 + longitudeMinutes * 10;
  return west ? -value : value;
}
