#pragma once

#include "base/descramble.h"

#include <QByteArray>
#include <QMap>

// The inverse of descramble(), as older versions wrote scrambled settings.
inline QByteArray scramble(const QByteArray &plain)
{
  QMap<char, char> inverse;
  for (int byte = 0x21; byte <= 0x7E; ++byte)
    inverse.insert(descramble(QByteArray(1, char(byte))).at(0), char(byte));
  QByteArray scrambled;
  for (const char c : plain)
    scrambled.append(inverse.value(c, c));
  return scrambled;
}
