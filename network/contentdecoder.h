#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>

// Unpacks a body sent with a content encoding ("gzip", "x-gzip" or
// "deflate", the zlib form or the raw one) as it arrives, so that the
// transfer sees the bytes that came and the bytes they unpack to. It refuses
// a stream that is broken, one that does not end and one that unpacks too
// far: beyond SafetyThreshold at more than MaxRatio times the bytes that came
// (the rule of Qt's own decompression).
class ContentDecoder
{
  Q_DECLARE_TR_FUNCTIONS(ContentDecoder)

public:
  static constexpr qint64 SafetyThreshold = 10 * 1024 * 1024;
  static constexpr qint64 MaxRatio = 40;

  ContentDecoder();
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder &) = delete;
  ContentDecoder &operator=(const ContentDecoder &) = delete;

  // The encodings a request asks for.
  static QByteArray acceptedEncodings() { return QByteArrayLiteral("gzip, deflate"); }

  // Prepares for the encoding a response names (its Content-Encoding). An
  // empty one and "identity" need no decoding (active() stays false); false
  // for an encoding it does not read.
  bool start(const QByteArray &encoding);
  bool active() const { return decoding; }

  // Unpacks the next bytes of the body and appends them to out; false once
  // the stream is broken or unpacks too far (fault() says why).
  bool feed(const QByteArray &in, QByteArray &out);
  // After the last bytes: false when the stream did not end.
  bool finish();

  QString fault() const { return why; }

private:
  struct Stream;
  bool begin();

  std::unique_ptr<Stream> stream;
  bool decoding = false;
  bool gzip = false;
  bool started = false;
  bool ended = false;
  QByteArray pending; // the first bytes, until the form of a deflate stream shows
  qint64 bytesIn = 0;
  qint64 bytesOut = 0;
  QString why;
};
