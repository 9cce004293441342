/*
 * Conversion between Latin-9 bytes and Unicode text is checked in both directions. The eight bytes
 * that differ from Latin-1 are tested one by one, the full range of 256 as a round trip, and
 * characters without a byte must come out as a question mark with the success flag cleared.
 */
#include "mapdata/latin9codec.h"
#include "testenv.h"

class TestLatin9Codec : public QObject
{
  Q_OBJECT

private slots:
  // The eight bytes where Latin-9 differs from Latin-1, both ways.
  void replacedBytes_data()
  {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("euro") << 0xA4 << 0x20AC;
    QTest::newRow("S caron") << 0xA6 << 0x0160;
    QTest::newRow("s caron") << 0xA8 << 0x0161;
    QTest::newRow("Z caron") << 0xB4 << 0x017D;
    QTest::newRow("z caron") << 0xB8 << 0x017E;
    QTest::newRow("OE") << 0xBC << 0x0152;
    QTest::newRow("oe") << 0xBD << 0x0153;
    QTest::newRow("Y diaeresis") << 0xBE << 0x0178;
  }

  void replacedBytes()
  {
    QFETCH(int, byte);
    QFETCH(int, character);
    const QByteArray bytes(1, char(byte));
    const QString text = Latin9Codec::toUnicode(bytes);
    QCOMPARE(text.size(), 1);
    QCOMPARE(int(text.at(0).unicode()), character);

    // The flag starts with the opposite of the expected value, so the codec has to set it.
    bool all = false;
    QCOMPARE(Latin9Codec::fromUnicode(QString(QChar(character)), &all), bytes);
    QVERIFY(all);

    // The Latin-1 character that had this byte has none in Latin-9.
    QCOMPARE(Latin9Codec::fromUnicode(QString(QChar(byte)), &all), QByteArray("?"));
    QVERIFY(!all);
  }

  // Every other byte is its own code point, and every byte reads back.
  void allBytesRoundTrip()
  {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
      bytes.append(char(b));
    // Exactly eight changed positions, together with the table of replacedBytes(), pin down the
    // mapping of the full range.
    const QString text = Latin9Codec::toUnicode(bytes);
    QCOMPARE(text.size(), 256);
    int changed = 0;
    for (int b = 0; b < 256; ++b) {
      if (text.at(b).unicode() != b)
        ++changed;
    }
    QCOMPARE(changed, 8);
    bool all = false;
    QCOMPARE(Latin9Codec::fromUnicode(text, &all), bytes);
    QVERIFY(all);
  }

  void unmappedCharacters()
  {
    bool all = true;
    // A letter beyond Latin-9, and a character outside the BMP (one '?').
    const QString text = QStringLiteral("Łódź \U0001F6E9 Zürich");
    // The literal is split because a hex escape takes in as many hex digits as follow: \xF3 and
    // the d would merge into one number. The last question mark before Zürich stands for a
    // surrogate pair, two code units in the QString.
    QCOMPARE(Latin9Codec::fromUnicode(text, &all), QByteArray("?\xF3"
                                                              "d? ? Z\xFC"
                                                              "rich"));
    QVERIFY(!all);
  }

  void text()
  {
    const QByteArray bytes("Ko\xBE"
                           "arski \xA4 5, M\xFC"
                           "nchen");
    QCOMPARE(Latin9Codec::toUnicode(bytes), QStringLiteral("Ko\u0178arski € 5, München"));
    QCOMPARE(Latin9Codec::fromUnicode(Latin9Codec::toUnicode(bytes)), bytes);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestLatin9Codec)
#include "tst_latin9codec.moc"
