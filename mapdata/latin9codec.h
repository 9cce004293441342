#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// ISO 8859-15 ("Latin-9") text, which Qt 6 has no codec for. Latin-9 is
// Latin-1 with eight code points replaced (the euro sign, S, s, Z, z with
// caron, the OE ligatures and Y with diaeresis); the rest maps byte to code
// point one to one.
class Latin9Codec
{
public:
  // Every byte gives one character; nothing fails.
  static QString toUnicode(QByteArrayView bytes);

  // Characters without a Latin-9 byte become '?'; allMapped, when given,
  // tells whether there was none.
  static QByteArray fromUnicode(QStringView text, bool *allMapped = nullptr);

  // The Latin-9 byte of one character, or -1 when it has none.
  static int byteOf(char16_t character);
};
