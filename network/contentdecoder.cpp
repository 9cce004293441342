/*
 * Inflates a compressed response body piece by piece with zlib. start() resets the state and picks
 * the encoding, feed() takes the bytes in the order they arrive, and finish() tells whether the
 * last stream was complete. The stream itself is opened inside feed(), once two bytes are there.
 * The first fault is kept in why and blocks further work until start() is called again.
 */
#include "network/contentdecoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>

struct ContentDecoder::Stream
{
  z_stream z{};
  bool open = false;

  ~Stream()
  {
    // open is set only after inflateInit2() succeeded, so a stream that never started is not
    // ended.
    if (open)
      inflateEnd(&z);
  }
};

ContentDecoder::ContentDecoder() = default;

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::start(const QByteArray &encoding)
{
  const QByteArray name = encoding.trimmed().toLower();
  stream.reset();
  decoding = false;
  started = false;
  ended = false;
  pending.clear();
  bytesIn = 0;
  bytesOut = 0;
  why.clear();
  if (name.isEmpty() || name == "identity")
    return true;
  if (name == "gzip" || name == "x-gzip")
    gzip = true;
  else if (name == "deflate")
    gzip = false;
  else
    return false;
  decoding = true;
  return true;
}

// Opens the stream once its form is known: gzip, or for deflate the zlib
// form when the first two bytes are a zlib header, else raw deflate.
bool ContentDecoder::begin()
{
  int windowBits = 16 + MAX_WBITS;
  if (!gzip) {
    const int first = quint8(pending.at(0));
    const int second = quint8(pending.at(1));
    // For example 0x78 0x9C passes: low nibble 8 is deflate, high nibble 7 is the largest window,
    // and 0x789C is 30876 = 31 * 996.
    const bool zlibHeader = (first & 0x0f) == Z_DEFLATED && (first >> 4) <= 7 && (first * 256 + second) % 31 == 0;
    // A negative value tells zlib to expect no header or trailer.
    windowBits = zlibHeader ? MAX_WBITS : -MAX_WBITS;
  }
  stream = std::make_unique<Stream>();
  if (inflateInit2(&stream->z, windowBits) != Z_OK) {
    why = tr("decompression failed: %1").arg(QString::fromLatin1(stream->z.msg ? stream->z.msg : "no memory"));
    stream.reset();
    return false;
  }
  stream->open = true;
  started = true;
  return true;
}

bool ContentDecoder::feed(const QByteArray &in, QByteArray &out)
{
  // Callers check active() first: without an encoding to undo this fails and fault() stays empty.
  if (!decoding)
    return false;
  if (!why.isEmpty())
    return false;
  bytesIn += in.size();
  pending += in;
  if (!started) {
    if (pending.size() < 2)
      return true;
    if (!begin())
      return false;
  }

  std::array<unsigned char, 64 * 1024> chunk{};
  qsizetype offset = 0;
  while (offset < pending.size()) {
    if (ended) {
      // A gzip body may hold further members; nothing else follows a stream.
      if (!gzip || inflateReset(&stream->z) != Z_OK) {
        why = tr("decompression failed: data after the end of the compressed stream");
        return false;
      }
      ended = false;
    }
    const qsizetype left = pending.size() - offset;
    // avail_in can be narrower than qsizetype, so a very large buffer goes in over several rounds.
    const uInt given = uInt(std::min<qsizetype>(left, 1 << 30));
    stream->z.next_in = reinterpret_cast<Bytef *>(pending.data() + offset);
    stream->z.avail_in = given;
    int result = Z_OK;
    do {
      stream->z.next_out = chunk.data();
      stream->z.avail_out = uInt(chunk.size());
      result = inflate(&stream->z, Z_NO_FLUSH);
      // Z_BUF_ERROR only means that no progress was possible, for instance when the last call
      // filled chunk exactly and nothing is left.
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
        why = tr("decompression failed: %1")
                .arg(QString::fromLatin1(stream->z.msg ? stream->z.msg : "broken compressed data"));
        return false;
      }
      const qsizetype produced = qsizetype(chunk.size() - stream->z.avail_out);
      out.append(reinterpret_cast<const char *>(chunk.data()), produced);
      bytesOut += produced;
      // With 200 KB received, 40 times is 8000 KB, so the 10 MB threshold is the limit; with 1 MB
      // received it is 40 MB.
      if (bytesOut > SafetyThreshold && bytesOut > MaxRatio * bytesIn) {
        why = tr("too large: it unpacks to more than %1 times the bytes that came").arg(MaxRatio);
        return false;
      }
      if (result == Z_STREAM_END)
        break;
    } while (stream->z.avail_out == 0);
    offset += qsizetype(given - stream->z.avail_in);
    if (result == Z_STREAM_END)
      ended = true;
    else if (stream->z.avail_in > 0) {
      // Input left and room for output, yet nothing taken.
      why = tr("decompression failed: the compressed data does not go on");
      return false;
    }
  }
  pending.clear();
  return true;
}

bool ContentDecoder::finish()
{
  if (!decoding)
    return true;
  if (!why.isEmpty())
    return false;
  // Also catches an empty body and one cut inside a later gzip member, as feed() clears ended when
  // a further member begins.
  if (!ended) {
    why = tr("decompression failed: the compressed data ends early");
    return false;
  }
  return true;
}
