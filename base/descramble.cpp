#include "base/descramble.h"

namespace {

// Output byte for each input byte from '!' to '~', in code order. A
// permutation of the same range, so every scrambled text has one meaning.
constexpr char substitution[] =
  "2Ol+He$A^{:Wt3Pm,If%B_|;Xu4Qn-Jg&C`}<Yv5Ro.Kh'Da~=Zw6Sp/Li(Eb!>[x7Tq0Mj)Fc\"?\\y8Ur1Nk*Gd#@]z9Vs";

static_assert(sizeof(substitution) == 94 + 1, "one entry per printable ASCII character");

} // namespace

QByteArray descramble(const QByteArray &stored)
{
  QByteArray plain;
  plain.reserve(stored.size());
  for (const char c : stored) {
    const auto byte = static_cast<unsigned char>(c);
    plain.append(byte >= 0x21 && byte <= 0x7E ? substitution[byte - 0x21] : c);
  }
  return plain;
}
