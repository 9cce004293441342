#pragma once

#include <QByteArray>

// Turns a value stored in scrambled form back into its text: every printable
// ASCII byte (0x21 to 0x7E) is replaced through a fixed substitution table,
// every other byte passes unchanged. The output has the input's length.
//
// Only old settings hold scrambled values ("/OpenAip/Link" of earlier
// versions); values are stored in the clear now.
QByteArray descramble(const QByteArray &stored);
