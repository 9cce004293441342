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
    QTest::newRow("UTF-8 without mark") << QByteArray("\xC5\x81\xC3\xB3" "d\xC5\xBA") << QString::fromUtf8("Łódź");
    QTest::newRow("ISO 8859-15") << QByteArray("\xA4 \xA6umava Gr\xFC\xDF") << QString::fromUtf8("€ Šumava Grüß");
    QTest::newRow("cut UTF-8 is ISO 8859-15") << QByteArray("ab\xC3") << QString::fromUtf8("abÃ");
    QTest::newRow("ASCII") << QByteArray("plain") << QStringLiteral("plain");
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
    QTest::newRow("Latin-1 sign ISO 8859-15 gave away") << QString::fromUtf8("¤") << false;
    QTest::newRow("looks like UTF-8 in ISO 8859-15") << QString::fromUtf8("Ã©") << false;
  }
  void encodeReadsBack()
  {
    QFETCH(QString, text);
    QFETCH(bool, latin9);
    const QByteArray bytes = WaypointTextCodec::encode(text);
    QCOMPARE(WaypointTextCodec::decode(bytes), text);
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
    QTest::newRow("long line in pieces") << "abcdefg\nh" << 3 << QStringList{"abc", "def", "g", "h"};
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
