/*
 * Holds the hand-written check IgcBRecord::matches to the verdict of igcBRecordPattern on 200000
 * altered copies of one valid record. It then takes nine records of valid form and compares
 * isPlausible with a table, since form alone lets hour 24 or minute 60 through. The random seed is
 * fixed, so a failing line comes back on the next run.
 */
#include "flights/igcbrecord.h"

#include "flights/flightfilelines.h"
#include "igcpattern.h"
#include "testenv.h"

#include <QRandomGenerator>
#include <QtTest>

// The hand-written check against the pattern it stands for.
class TestIgcBRecord : public QObject
{
  Q_OBJECT

private:
  static bool plain(const QByteArray &line)
  {
    return igcBRecordPattern().match(FlightFileLines::decode(line.constData(), line.size())).hasMatch();
  }

private slots:
  void agreesWithThePattern()
  {
    // Lines near the pattern: a valid record with characters replaced by
    // ones from the borders of every character class, cut short or grown.
    const QByteArray good = "B1015004807123N01130456EA0100001020";
    // The zero byte is added apart, as a QByteArray made from a C string ends at the first zero.
    const QByteArray alphabet = QByteArray("0123456789,-+ NSEWAVBbX:\x7f\xc3\xa4") + QByteArray(1, '\0');
    QRandomGenerator random(12);
    int accepted = 0;
    for (int run = 0; run < 200000; ++run) {
      QByteArray line = good;
      const int changes = int(random.bounded(4));
      for (int c = 0; c < changes; ++c)
        line[int(random.bounded(good.size()))] = alphabet.at(int(random.bounded(alphabet.size())));
      // bounded() leaves out its limit, so with + 1 the cut falls at 0 to 35 and an empty line can
      // occur.
      if (random.bounded(8) == 0)
        line.truncate(int(random.bounded(good.size() + 1)));
      if (random.bounded(8) == 0)
        line += "ENL123\xe4";
      const bool fast = IgcBRecord::matches(line.constData(), line.size());
      // Shown as hex, since the line may hold zero and other unprintable bytes.
      QVERIFY2(fast == plain(line), line.toHex().constData());
      accepted += fast ? 1 : 0;
    }
    // Both outcomes were seen often.
    QVERIFY(accepted > 20000 && accepted < 180000);
    // Fixed edge cases: empty, far too short, and the right length with no digits or no leading B.
    for (const QByteArray &line : {QByteArray(), QByteArray("B"), QByteArray(35, 'B'), QByteArray(35, '0')})
      QCOMPARE(IgcBRecord::matches(line.constData(), line.size()), plain(line));
  }

  void plausibility_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("real") << QByteArray("B2359594807123S17959999WA0100001020") << true;
    // 90 and 180 degrees exactly still pass; a thousandth of a minute more fails in the last two
    // rows.
    QTest::newRow("pole and date line") << QByteArray("B0000009000000N18000000EA0100001020") << true;
    QTest::newRow("hour 24") << QByteArray("B2400004807123N01130456EA0100001020") << false;
    QTest::newRow("minute 60") << QByteArray("B1060004807123N01130456EA0100001020") << false;
    QTest::newRow("second 60") << QByteArray("B1000604807123N01130456EA0100001020") << false;
    QTest::newRow("latitude minutes 60") << QByteArray("B1000004860000N01130456EA0100001020") << false;
    QTest::newRow("longitude minutes 60") << QByteArray("B1000004807123N01160000EA0100001020") << false;
    QTest::newRow("latitude 90 and a bit") << QByteArray("B1000009000001N01130456EA0100001020") << false;
    QTest::newRow("longitude 180 and a bit") << QByteArray("B1000004807123N18000001EA0100001020") << false;
  }

  void plausibility()
  {
    QFETCH(QByteArray, line);
    QFETCH(bool, plausible);
    // read() gets no length, so the form is checked first.
    QVERIFY(IgcBRecord::matches(line.constData(), line.size()));
    QCOMPARE(IgcBRecord::read(line.constData()).isPlausible(), plausible);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestIgcBRecord)
#include "tst_igcbrecord.moc"
