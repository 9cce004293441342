/*
 * Checks how waypoint text files are turned from bytes into lines and back. The first table fixes
 * which encoding decode() picks, the second sends texts through encode() and decode() again, the
 * third cuts decoded text into lines. Qt Test runs each function once per row of its _data()
 * partner, and the rows share no state.
 */
#include "testenv.h"
#include "waypoints/waypointtextcodec.h"

class TestWaypointTextCodec : public QObject
{
  Q_OBJECT

private slots:
  void decode_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F") << QString::fromUtf8("Grüß");
    // The literal is split before "d" because d is a hex digit and would otherwise be read as part
    // of \xB3.
    QTest::newRow("UTF-8 without mark") << QByteArray("\xC5\x81\xC3\xB3" "d\xC5\xBA") << QString::fromUtf8("Łódź");
    QTest::newRow("ISO 8859-15") << QByteArray("\xA4 \xA6umava Gr\xFC\xDF") << QString::fromUtf8("€ Šumava Grüß");
    QTest::newRow("cut UTF-8 is ISO 8859-15") << QByteArray("ab\xC3") << QString::fromUtf8("abÃ");
    QTest::newRow("ASCII") << QByteArray("plain") << QStringLiteral("plain");
    // Bytes 0x80 to 0x9F are no text in ISO 8859-15.
    QTest::newRow("Windows-1252") << QByteArray("\x8Akofja Loka \x80 \x9C\xFC") << QString::fromUtf8("Škofja Loka € œü");
  }
  void decode()
  {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(WaypointTextCodec::decode(bytes), text);
  }

  // Whatever the text, what is written reads back as it was.
  void encodeReadsBack_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latin9");
    QTest::newRow("ISO 8859-15") << QString::fromUtf8("€ Grüß") << true;
    QTest::newRow("beyond ISO 8859-15") << QString::fromUtf8("Łódź") << false;
    // In ISO 8859-15 byte 0xA4 is the euro sign, so this sign has no byte there and needs UTF-8.
    QTest::newRow("Latin-1 sign ISO 8859-15 gave away") << QString::fromUtf8("¤") << false;
    // As ISO 8859-15 this would be C3 A9, which decode() would take for the UTF-8 form of "é".
    QTest::newRow("looks like UTF-8 in ISO 8859-15") << QString::fromUtf8("Ã©") << false;
    QTest::newRow("control that reads as Windows-1252") << QString(QChar(0x8A)) + QStringLiteral("x") << false;
  }
  void encodeReadsBack()
  {
    QFETCH(QString, text);
    QFETCH(bool, latin9);
    const QByteArray bytes = WaypointTextCodec::encode(text);
    QCOMPARE(WaypointTextCodec::decode(bytes), text);
    // A row with latin9 true needs a character beyond ASCII, since plain ASCII gives the same
    // bytes both ways.
    QCOMPARE(bytes == text.toUtf8(), !latin9);
  }

  void lines_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "a\r\nb\r\n" << 0 << QStringList{"a", "b"};
    QTest::newRow("CR alone") << "a\rb" << 0 << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\n\nb\n" << 0 << QStringList{"a", "", "b"};
    QTest::newRow("no final line end") << "a\nb" << 0 << QStringList{"a", "b"};
    // Seven characters at 3 a piece give 3 + 3 + 1; a maxLength of 0 sets no limit.
    QTest::newRow("long line in pieces") << "abcdefg\nh" << 3 << QStringList{"abc", "def", "g", "h"};
    QTest::newRow("DOS end-of-file mark") << "a\r\nb\r\n\x1A" << 0 << QStringList{"a", "b"};
    QTest::newRow("mark behind the last line") << "a\nb\x1A" << 0 << QStringList{"a", "b"};
    QTest::newRow("mark and a line end") << "a\n\x1A\r\n" << 0 << QStringList{"a"};
    QTest::newRow("mark inside is text") << "a\x1A\nb" << 0 << QStringList{"a\x1A", "b"};
  }
  void lines()
  {
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QStringList, lines);
    QCOMPARE(WaypointTextCodec::lines(text, maxLength), lines);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestWaypointTextCodec)
#include "tst_waypointtextcodec.moc"
