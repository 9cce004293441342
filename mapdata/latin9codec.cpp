#include "mapdata/latin9codec.h"

namespace {

// The bytes where Latin-9 differs from Latin-1, and what they stand for.
struct Replacement
{
  unsigned char byte;
  char16_t character;
};

constexpr Replacement replacements[] = {
    {0xA4, u'\u20AC'}, // euro sign
    {0xA6, u'\u0160'}, // S caron
    {0xA8, u'\u0161'}, // s caron
    {0xB4, u'\u017D'}, // Z caron
    {0xB8, u'\u017E'}, // z caron
    {0xBC, u'\u0152'}, // OE
    {0xBD, u'\u0153'}, // oe
    {0xBE, u'\u0178'}, // Y diaeresis
};

char16_t characterOf(unsigned char byte)
{
  if (byte >= 0xA4 && byte <= 0xBE) {
    for (const Replacement &r : replacements) {
      if (r.byte == byte)
        return r.character;
    }
  }
  return char16_t(byte);
}

} // namespace

QString Latin9Codec::toUnicode(QByteArrayView bytes)
{
  QString text(bytes.size(), Qt::Uninitialized);
  char16_t *out = reinterpret_cast<char16_t *>(text.data());
  for (qsizetype i = 0; i < bytes.size(); ++i)
    out[i] = characterOf(static_cast<unsigned char>(bytes[i]));
  return text;
}

int Latin9Codec::byteOf(char16_t character)
{
  for (const Replacement &r : replacements) {
    if (r.character == character)
      return r.byte;
    // The Latin-1 characters whose bytes Latin-9 gave away have no byte.
    if (r.byte == character)
      return -1;
  }
  return character <= 0xFF ? int(character) : -1;
}

QByteArray Latin9Codec::fromUnicode(QStringView text, bool *allMapped)
{
  QByteArray bytes;
  bytes.reserve(text.size());
  bool all = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const int b = c < 0xA4 ? int(c) : byteOf(c);
    if (b >= 0) {
      bytes.append(char(b));
      continue;
    }
    // A surrogate pair is one character: one '?' for both halves.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
    bytes.append('?');
    all = false;
  }
  if (allMapped)
    *allMapped = all;
  return bytes;
}
