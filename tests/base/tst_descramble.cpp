/*
 * Checks that descramble() permutes the printable bytes 0x21 to 0x7E among themselves and leaves
 * other bytes as they are. scramble() from the test helper supplies the stored form, so the round
 * trip holds only while the two stay inverse to each other.
 */
#include "base/descramble.h"
#include "scrambling.h"
#include "testenv.h"

#include <algorithm>

class TestDescramble : public QObject
{
  Q_OBJECT

private slots:
  void printableBytesArePermuted();
  void roundTrip_data();
  void roundTrip();
  void otherBytesPassUnchanged_data();
  void otherBytesPassUnchanged();
};

void TestDescramble::printableBytesArePermuted()
{
  // Every printable byte maps to a printable byte, no two to the same one,
  // so every stored text has exactly one meaning.
  QByteArray all;
  for (int byte = 0x21; byte <= 0x7E; ++byte)
    all.append(char(byte));
  QByteArray mapped = descramble(all);
  QCOMPARE(mapped.size(), all.size());
  QVERIFY(mapped != all);
  // The input was built in ascending order, so sorting a permutation of it restores it exactly;
  // two bytes sharing a target would leave a value missing.
  std::sort(mapped.begin(), mapped.end());
  QCOMPARE(mapped, all);
}

void TestDescramble::roundTrip_data()
{
  QTest::addColumn<QByteArray>("plain");
  QTest::newRow("openAIP address") << QByteArray("https://storage.googleapis.com/29f98e10-a489-4c82-ae5e-489dbcd4912f");
  QTest::newRow("quotes and backslash") << QByteArray("a\"b\\c'd~!");
  QTest::newRow("with blanks") << QByteArray("one two\tthree");
}

void TestDescramble::roundTrip()
{
  QFETCH(QByteArray, plain);
  const QByteArray stored = scramble(plain);
  QVERIFY(stored != plain);
  QCOMPARE(descramble(stored), plain);
}

void TestDescramble::otherBytesPassUnchanged_data()
{
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("blank and line ends") << QByteArray(" \r\n\t ");
  // The length is given because the literal starts with a zero byte, where the constructor would
  // otherwise end the text.
  QTest::newRow("zero and control bytes") << QByteArray("\x00\x01\x1f", 3);
  QTest::newRow("DEL and high bytes") << QByteArray("\x7f\x80\xc3\xa4\xff");
}

void TestDescramble::otherBytesPassUnchanged()
{
  QFETCH(QByteArray, bytes);
  QCOMPARE(descramble(bytes), bytes);
  // Mixed with printable bytes they keep their places.
  const QByteArray mixed = "A" + bytes + "z";
  const QByteArray result = descramble(mixed);
  QCOMPARE(result.size(), mixed.size());
  // The "A" takes index 0, so the bytes start at 1.
  QCOMPARE(result.mid(1, bytes.size()), bytes);
}

TEVRA_TEST_GUILESS_MAIN(TestDescramble)
#include "tst_descramble.moc"
