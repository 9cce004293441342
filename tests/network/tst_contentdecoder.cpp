#include "network/contentdecoder.h"

#include "httptestserver.h"
#include "mixedtext.h"
#include "testenv.h"

#include <QtTest>

namespace {

// The body fed in slices of the given length; empty with the fault when
// the decoder refused it.
QByteArray decoded(const QByteArray &encoding, const QByteArray &body, qsizetype slice, QString &fault)
{
  ContentDecoder decoder;
  if (!decoder.start(encoding)) {
    fault = QStringLiteral("not read");
    return {};
  }
  QByteArray out;
  for (qsizetype offset = 0; offset < body.size(); offset += slice) {
    if (!decoder.feed(body.mid(offset, slice), out)) {
      fault = decoder.fault();
      return {};
    }
  }
  if (!decoder.finish()) {
    fault = decoder.fault();
    return {};
  }
  return out;
}

} // namespace

// The content encodings of downloads, unpacked as they arrive.
class TestContentDecoder : public QObject
{
  Q_OBJECT

private slots:
  void unpacksWhateverTheSlices_data()
  {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("text");
    const QByteArray text = mixedText(100000, 3);
    const QByteArray stream = HttpTestServer::zlib(text);
    QTest::newRow("gzip") << QByteArray("gzip") << HttpTestServer::gzip(text) << text;
    QTest::newRow("x-gzip, upper case") << QByteArray(" X-GZIP ") << HttpTestServer::gzip(text) << text;
    QTest::newRow("deflate, zlib form") << QByteArray("deflate") << stream << text;
    QTest::newRow("deflate, raw") << QByteArray("deflate") << stream.mid(2, stream.size() - 6) << text;
    QTest::newRow("two gzip members") << QByteArray("gzip")
                                      << HttpTestServer::gzip(text.left(30000)) + HttpTestServer::gzip(text.mid(30000))
                                      << text;
    QTest::newRow("empty gzip") << QByteArray("gzip") << HttpTestServer::gzip(QByteArray()) << QByteArray();
  }

  void unpacksWhateverTheSlices()
  {
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, text);
    for (const qsizetype slice : {qsizetype(1), qsizetype(7), qsizetype(4096), body.size() + 1}) {
      QString fault;
      QVERIFY2(decoded(encoding, body, slice, fault) == text, qPrintable(QString("slice %1: %2").arg(slice).arg(fault)));
      QVERIFY(fault.isEmpty());
    }
  }

  void refusals_data()
  {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("fault");
    const QByteArray text = mixedText(20000, 3);
    const QByteArray packed = HttpTestServer::gzip(text);
    QTest::newRow("brotli") << QByteArray("br") << packed << "not read";
    QTest::newRow("two encodings") << QByteArray("gzip, gzip") << packed << "not read";
    QTest::newRow("cut") << QByteArray("gzip") << packed.left(packed.size() / 2)
                         << "decompression failed: the compressed data ends early";
    QTest::newRow("one byte") << QByteArray("deflate") << QByteArray("x") << "decompression failed: the compressed data ends early";
    QTest::newRow("no stream at all") << QByteArray("gzip") << text << "decompression failed: incorrect header check";
    QTest::newRow("data after a deflate stream") << QByteArray("deflate") << HttpTestServer::zlib(text) + "tail"
                                                 << "decompression failed: data after the end of the compressed stream";
    QTest::newRow("bomb") << QByteArray("deflate") << HttpTestServer::zlib(QByteArray(20 * 1024 * 1024, 'z'))
                          << "too large: it unpacks to more than 40 times the bytes that came";
  }

  void refusals()
  {
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(QString, fault);
    for (const qsizetype slice : {qsizetype(3), qsizetype(65536)}) {
      QString found;
      QVERIFY(decoded(encoding, body, slice, found).isEmpty());
      QCOMPARE(found, fault);
    }
  }

  // Plain bodies need no decoder.
  void identity()
  {
    ContentDecoder decoder;
    QVERIFY(decoder.start(QByteArray()));
    QVERIFY(!decoder.active());
    QVERIFY(decoder.start("identity"));
    QVERIFY(!decoder.active());
    QVERIFY(decoder.finish());
  }
};

TEVRA_TEST_MAIN(TestContentDecoder)
#include "tst_contentdecoder.moc"
