#pragma once

#include <QByteArray>
#include <QtGlobal>

// Letters from a fixed sequence that compress to about half their size, for
// bodies sent with a content encoding. The seed picks the sequence.
inline QByteArray mixedText(int size, quint32 seed)
{
  QByteArray text;
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text.append(char('a' + (seed >> 24) % 16));
  }
  return text;
}
