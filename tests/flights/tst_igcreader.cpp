/*
 * Builds small IGC texts in memory, runs them through IgcReader and compares the fixes, header,
 * warning count and outcome with expected values. Most tests are table driven: a _data function
 * fills the rows and the function of the same name checks one row at a time. fix() writes one B
 * record, stamped() a whole flight with bad stamps put in, and read() does the reading and hands
 * back the reader with its outcome. Expected times are seconds since 1970, mostly counted from
 * Jan12th2005. A map fixture stands from initTestCase to cleanupTestCase, as positions are also
 * compared through globalMapMatrix.
 */
#include "flights/igcreader.h"

#include "../elements/mapfixture.h"
#include "elements/waypoint.h"
#include "flights/flightloader.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "testenv.h"

#include <QBuffer>
#include <QDateTime>
#include <QtTest>

#include <memory>

namespace {

// A B record at the time with position 48 07.123 N 011 30.456 E unless
// given, validity A, altitudes 1000 and 1020 m.
QByteArray fix(const char *time, const char *position = "4807123N01130456E", char validity = 'A',
               const char *altitudes = "0100001020", const char *extensions = "")
{
  // With the defaults this gives 1 + 6 + 17 + 1 + 10 = 35 characters, so extensions start at
  // character 36. Lengths are not checked here: a shorter argument moves all that follows to the
  // left, which the rows for broken lines make use of.
  return QByteArray("B") + time + position + validity + altitudes + extensions;
}

// Owns the reader, so references taken from its header or fixes hold as long as this object does.
struct Read
{
  std::unique_ptr<IgcReader> reader;
  IgcReader::Outcome outcome = IgcReader::Outcome::Read;
};

Read read(const QByteArray &text)
{
  // Filled once for all reads. A FlightLoader is constructed before its static table is copied,
  // and the static copy outlives every reader made below.
  static const QHash<QString, QString> makers = [] {
    FlightLoader loader;
    return FlightLoader::manufacturers;
  }();
  // QBuffer takes a pointer to a byte array it may change, so the const text is copied. The copy
  // is declared before the buffer and so outlives it.
  QByteArray bytes = text;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  Read result;
  result.reader = std::make_unique<IgcReader>(QStringLiteral("test.igc"), makers);
  result.outcome = result.reader->read(buffer, nullptr);
  return result;
}

QList<int> times(IgcReader &reader)
{
  QList<int> list;
  for (const FlightPoint &p : reader.fixes())
    list << p.time;
  return list;
}

constexpr int Jan12th2005 = 1105488000; // 2005-01-12 00:00:00 UTC

// hhmmss of the seconds of a day.
QByteArray clock(int seconds)
{
  // 37140 gives 10, 619 % 60 = 19 and 0, so "101900". Seconds must lie below 86400, or the hour
  // passes 23; callers take the remainder first.
  return QString::asprintf("%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60).toLatin1();
}

// A flight of fixes every interval seconds from the time of day start, with
// stamps that do not follow it put in after fix `after` (-1: before the
// first); the text of its fixes after a date record of 2005-01-12 and the
// times the flight's own fixes read.
struct Stamped
{
  QByteArray text;
  QList<int> times;
};

// The default after = -2 matches neither the test for -1 nor any index, so no bad stamp is put in.
Stamped stamped(int start, int count, int interval, int after = -2, const QList<QByteArray> &bad = {})
{
  Stamped result;
  result.text = "HFDTE120105\n";
  if (after == -1)
    for (const QByteArray &stamp : bad)
      result.text += fix(stamp.constData()) + "\n";
  for (int i = 0; i < count; ++i) {
    // t runs on past 86400 while the text gets the remainder. From 86392 at 4 s the third fix is
    // written 000000 but expected at the date plus 86400, the next day.
    const int t = start + i * interval;
    result.text += fix(clock(t % 86400).constData()) + "\n";
    result.times << Jan12th2005 + t;
    if (i == after)
      for (const QByteArray &stamp : bad)
        result.text += fix(stamp.constData()) + "\n";
  }
  return result;
}

} // namespace

class TestIgcReader : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    map = std::make_unique<MapFixture>(QSize(400, 300));
    QTest::failOnWarning(QRegularExpression("Busy rebuilding"));
  }
  void cleanupTestCase() { map.reset(); }

  void fixFields()
  {
    const Read r = read("HFDTE120105\n" + fix("101500", "4807123S01130456W", 'A', "-001201020"));
    QCOMPARE(r.reader->fixes().size(), 1);
    const FlightPoint &p = r.reader->fixes().at(0);
    // Positions count 600000 to the degree, so a thousandth of a minute is 10. 48 07.123 gives
    // 28800000 + 71230 = 28871230, and S and W turn the sign.
    QCOMPARE(p.position.lat(), -(48 * 600000 + 7123 * 10));
    QCOMPARE(p.position.lon(), -(11 * 600000 + 30456 * 10));
    QCOMPARE(p.mapPosition, globalMapMatrix->wgsToMap(p.position));
    // The minus takes one of the five characters of the field: "-0012" is -12, and "01020" after
    // it is the GNSS altitude.
    QCOMPARE(p.pressureAltitude, -12);
    QCOMPARE(p.gnssAltitude, 1020);
    QCOMPARE(p.engineNoise, -1);
    QCOMPARE(p.time, Jan12th2005 + 10 * 3600 + 15 * 60);
    // Recorded UTC clock time, whatever the zone of the run.
    QCOMPARE(formatTime(p.time, true, true), QString("10:15:00"));
  }

  // Which lines give fixes, which warn, which end the read.
  void lines_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("fixes");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<bool>("syntaxError");
    // Validity V and the zero position are left out silently, with no warning and no error, unlike
    // the impossible values further down.
    QTest::newRow("validity V is no fix") << fix("100000", "4807123N01130456E", 'V') << 0 << 0 << false;
    QTest::newRow("zero position is no fix") << fix("100000", "0000000N00000000E") << 0 << 0 << false;
    QTest::newRow("lower-case b passed over") << "b" + fix("100000").mid(1) << 0 << 0 << false;
    QTest::newRow("leading blank passed over") << " " + fix("100000") << 0 << 0 << false;
    // The fix before the bad line is kept and the one after it is not reached, hence one fix and
    // no warning.
    QTest::newRow("letter in altitude ends the read")
      << fix("100000") + "\n" + fix("100001", "4807123N01130456E", 'A', "01X0001020") + "\n" + fix("100002")
      << 1 << 0 << true;
    QTest::newRow("short B record ends the read") << QByteArray("B1000004807123N01130456EA01000") << 0 << 0
                                                  << true;
    // Both altitudes are still five characters long, so the record keeps its 35. This table checks
    // that the line gives a fix, not the altitude itself.
    QTest::newRow("comma altitude reads 0") << fix("100000", "4807123N01130456E", 'A', ",0010,0020") << 1 << 0
                                            << false;
    // The pattern admits these; they give no fix and the read goes on.
    QTest::newRow("time minute 61") << fix("106100") + "\n" + fix("100001") << 1 << 1 << false;
    QTest::newRow("time second 65") << fix("100065") + "\n" + fix("100001") << 1 << 1 << false;
    QTest::newRow("hour 25") << fix("250000") + "\n" + fix("100001") << 1 << 1 << false;
    QTest::newRow("latitude minutes 62") << fix("100000", "4762000N01130456E") + "\n" + fix("100001") << 1 << 1
                                         << false;
    QTest::newRow("longitude minutes 60") << fix("100000", "4707000N01160000E") + "\n" + fix("100001") << 1 << 1
                                          << false;
    QTest::newRow("latitude 95") << fix("100000", "9500000N01130456E") + "\n" + fix("100001") << 1 << 1 << false;
    // The border itself is allowed; compare latitude 95 in the row above.
    QTest::newRow("latitude 90 is real") << fix("100000", "9000000N01130456E") << 1 << 0 << false;
    QTest::newRow("longitude 185") << fix("100000", "4707000N18500000E") + "\n" + fix("100001") << 1 << 1
                                   << false;
    QTest::newRow("other records passed over")
      << "LXXXlog\nGABCDEF\nE100000PEV\nF1000000102\nK100000123\n" + fix("100000") << 1 << 0 << false;
    // Blanks, a tab and CR at the end of a line do no harm, while the leading blank in a row above
    // hides the record.
    QTest::newRow("blank lines, CR LF, blanks at line ends")
      << "\r\n   \r\n" + fix("100000") + "   \r\n" + fix("100004") + "\t\r\n" << 2 << 0 << false;
    // The mark stands before the B of the first line; if it were not passed over, the line would
    // not start as a B record and the fix would be lost.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + fix("100000") << 1 << 0 << false;
    // Times may stay equal from fix to fix; going back is what costs a fix, as the next row shows.
    QTest::newRow("same time repeated is kept") << fix("100000") + "\n" + fix("100000") << 2 << 0 << false;
    QTest::newRow("clock steps back a second: fix dropped")
      << fix("100005") + "\n" + fix("100004") + "\n" + fix("100006") << 2 << 1 << false;
  }

  void lines()
  {
    QFETCH(QByteArray, text);
    QFETCH(int, fixes);
    QFETCH(int, warnings);
    QFETCH(bool, syntaxError);
    // A pattern set with failOnWarning lasts for the running test function, so it is set here
    // again.
    QTest::failOnWarning(QRegularExpression("Busy rebuilding"));
    // The date record comes after the fixes, so they are read with no date known. That does not
    // matter here, as the rows count fixes and leave their times to midnight().
    const Read r = read(text + "\nHFDTE120105\n");
    QCOMPARE(r.outcome == IgcReader::Outcome::SyntaxError, syntaxError);
    QCOMPARE(r.reader->fixes().size(), fixes);
    QCOMPARE(r.reader->warningCount(), warnings);
    if (syntaxError)
      QVERIFY(r.reader->errorLine() > 0);
  }

  // Times of the fixes, and which fixes are dropped for a time that does
  // not fit the ones around it.
  void midnight_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("warnings");
    const int base = Jan12th2005;
    QTest::newRow("passing midnight") << "HFDTE120105\n" + fix("235959") + "\n" + fix("000001")
                                      << QList<int>{base + 86399, base + 86401} << 0;
    // The second day adds 86400 and the third 172800: 01:00:00 becomes 90000 and the last fix,
    // 00:01:00, becomes 172860. The longest steps between fixes are 11 hours.
    QTest::newRow("two midnights")
      << "HFDTE120105\n" + fix("230000") + "\n" + fix("010000") + "\n" + fix("120000") + "\n" + fix("230000") +
           "\n" + fix("000100")
      << QList<int>{base + 82800, base + 90000, base + 129600, base + 169200, base + 172860} << 0;
    // Taken as a midnight, 11:59:59 would land a day later and pull 12:00:01 along; it is dropped
    // and the day stays.
    QTest::newRow("a step back keeps the day")
      << "HFDTE120105\n" + fix("120000") + "\n" + fix("115959") + "\n" + fix("120001")
      << QList<int>{base + 43200, base + 43201} << 1;
    // With no date yet the day starts at 0, so 10:00:00 reads as 36000. The date holds for the
    // fixes after it and does not change the earlier one.
    QTest::newRow("fix before the date") << fix("100000") + "\nHFDTE120105\n" + fix("100001")
                                         << QList<int>{36000, base + 36001} << 0;
    QTest::newRow("date form with a flight number") << "HFDTEDATE:120105,01\n" + fix("000010")
                                                    << QList<int>{base + 10} << 0;
    QTest::newRow("4 s recording") << "HFDTE120105\n" + fix("100000") + "\n" + fix("100004") + "\n" + fix("100008")
                                   << QList<int>{base + 36000, base + 36004, base + 36008} << 0;

    // One fix stamped an hour ahead among ten minutes of 1 s fixes.
    QByteArray text = "HFDTE120105\n";
    QList<int> times;
    // 606 fixes from 12:00:00 to 12:10:05. The stamp 13:00:00 after 12:00:05 lies beyond all of
    // them, so keeping it would cost the 600 fixes that follow.
    for (int t = 43200; t <= 43200 + 605; ++t) {
      text += fix(clock(t).constData()) + "\n";
      if (t == 43205)
        text += fix("130000") + "\n";
      times << base + t;
    }
    QTest::newRow("one fix an hour ahead") << text << times << 1;
    QTest::newRow("one fix six hours ahead")
      << "HFDTE120105\n" + fix("160240") + "\n" + fix("160244") + "\n" + fix("220248") + "\n" + fix("160248") +
           "\n" + fix("160252")
      << QList<int>{base + 57760, base + 57764, base + 57768, base + 57772} << 1;
    // From 14:00:00 on to 01:00:00 is 11 hours, as long as steps taken for real in "two
    // midnights". What tells them apart is the next fix, 14:00:01, which goes on from the first.
    QTest::newRow("one fix eleven hours ahead is no midnight")
      << "HFDTE120105\n" + fix("140000") + "\n" + fix("010000") + "\n" + fix("140001")
      << QList<int>{base + 50400, base + 50401} << 1;
    QTest::newRow("one fix an hour back")
      << "HFDTE120105\n" + fix("140000") + "\n" + fix("130000") + "\n" + fix("140001")
      << QList<int>{base + 50400, base + 50401} << 1;
    // The wrong stamp comes first, so the first fix cannot be trusted as the start: the three that
    // agree with each other win.
    QTest::newRow("first fix six hours ahead")
      << "HFDTE120105\n" + fix("220248") + "\n" + fix("160240") + "\n" + fix("160244") + "\n" + fix("160248")
      << QList<int>{base + 57760, base + 57764, base + 57768} << 1;
    // Bad stamps in a flight logged every 4 s from 10:19:00 unless given (an
    // hour, 900 fixes): the flight keeps every fix of its own and drops the
    // others with one warning.
    const auto row = [](const char *name, int after, const QList<QByteArray> &bad, int start = 37140) {
      // 900 fixes at 4 s from 37140 end at 40736, which is 11:18:56. The expected warning count is
      // 1 even where two stamps are dropped.
      const Stamped s = stamped(start, 900, 4, after, bad);
      QTest::newRow(name) << s.text << s.times << 1;
    };
    // Fix 300 reads 10:39:00. The two stamps after it lie past the end of the flight at 11:18:56,
    // so keeping them would cost the 599 fixes still to come.
    row("two fixes an hour ahead", 300, {"112000", "112004"});
    // The mirror case: 09:20:00 lies before the start at 10:19:00, so keeping these stamps would
    // cost the 301 fixes already read.
    row("two fixes an hour behind", 300, {"092000", "092004"});
    row("one fix six hours behind", 300, {"042000"});
    row("two stamps of 00:00:00 in the flight", 300, {"000000", "000000"});
    // 00:00:00 before 10:19:00 is in time order as it stands, so order alone would not drop it.
    // This row and the next ask that it go all the same.
    row("first fix stamped 00:00:00", -1, {"000000"});
    row("first two fixes stamped 00:00:00", -1, {"000000", "000000"});
    // A flight ending at 14:39:56: 00:00:00 lies less than 12 hours ahead.
    row("last fix stamped 00:00:00", 899, {"000000"}, 49200);
    // Fixes 898 and 899, at 11:18:52 and 11:18:56, still follow. Keeping the two bad stamps
    // instead would also leave 898 + 2 = 900 fixes in order, so the number kept does not decide;
    // the flight's own must win.
    row("last two fixes an hour ahead, then one", 897, {"122000", "122004"});
    // The example file of the format: 16:02:40 to 16:03:10 every 5 s, then
    // a fix at 22:02:48 and two at 16:02:52.
    {
      // Index 6 is the last of the seven fixes, 16:03:10, so all three stamps come at the end.
      // 16:02:52 is a step back of 18 s, and all three go with one warning.
      Stamped s = stamped(57760, 7, 5, 6, {"220248", "160252", "160252"});
      QTest::newRow("example file of the format") << s.text << s.times << 1;
    }
    // Real midnights stay midnights, a bad stamp next to one included.
    {
      // Fix 149 is 23:59:56 and fix 150 is 00:00:00. The stamp 12:00:00 falls right between them
      // and must neither hide the midnight nor add a second one.
      const Stamped s = stamped(85800, 300, 4, 149, {"120000"});
      QTest::newRow("a bad stamp before midnight") << s.text << s.times << 1;
    }
    {
      // Starts at 23:59:52, so the third fix is a true 00:00:00 and stays. A stamp cannot be
      // dropped for reading 00:00:00 alone.
      const Stamped s = stamped(86400 - 8, 5, 4);
      QTest::newRow("midnight at a fix of 00:00:00") << s.text << s.times << 0;
    }
    // One step of six hours, as in "one fix six hours ahead", but here the fixes after it go on
    // from the new time, so it counts as the next day: 86400 + 16980.
    QTest::newRow("midnight after a gap of six hours")
      << "HFDTE120105\n" + fix("224300") + "\n" + fix("044300") + "\n" + fix("044304") + "\n" + fix("044308")
      << QList<int>{base + 81780, base + 86400 + 16980, base + 86400 + 16984, base + 86400 + 16988} << 0;
    QTest::newRow("midnight going on")
      << "HFDTE120105\n" + fix("235954") + "\n" + fix("235958") + "\n" + fix("000002") + "\n" + fix("000006")
      << QList<int>{base + 86394, base + 86398, base + 86402, base + 86406} << 0;
  }

  void midnight()
  {
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, expected);
    QFETCH(int, warnings);
    const Read r = read(text);
    QCOMPARE(times(*r.reader), expected);
    QCOMPARE(r.reader->warningCount(), warnings);
  }

  void flightDate_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("date");
    QTest::addColumn<qint64>("dayBase");
    // The fix that flightDate() adds is stamped 00:00:00, so its time is the start of the day
    // itself.
    QTest::newRow("old form") << QByteArray("HFDTE120105") << "2005-01-12" << qint64(Jan12th2005);
    QTest::newRow("new form") << QByteArray("HFDTEDATE:120105,02") << "2005-01-12" << qint64(Jan12th2005);
    QTest::newRow("new form, blank after the colon") << QByteArray("HFDTEDATE: 030418") << "2018-04-03"
                                                     << qint64(1522713600);
    QTest::newRow("new form, blanks and a number") << QByteArray("HFDTEDATE:  120105,02") << "2005-01-12"
                                                   << qint64(Jan12th2005);
    // Two-digit years split between 80 and 81: 81 is 1981, 80 is 2080.
    QTest::newRow("year 81") << QByteArray("HFDTE010181") << "1981-01-01" << qint64(347155200);
    // Beyond the 32 bits of a fix time: the fix is dropped with a warning.
    QTest::newRow("year 80") << QByteArray("HFDTE010180") << "2080-01-01" << qint64(-1);
    // A date that cannot be read leaves the header date empty and the day at 0, and the fix is
    // still kept.
    QTest::newRow("month 13 ignored") << QByteArray("HFDTE011305") << "" << qint64(0);
    QTest::newRow("cut short ignored") << QByteArray("HFDTE0101") << "" << qint64(0);
  }

  void flightDate()
  {
    QFETCH(QByteArray, record);
    QFETCH(QString, date);
    QFETCH(qint64, dayBase);
    const Read r = read(record + "\n" + fix("000000"));
    QCOMPARE(r.reader->header().date, date);
    // -1 in the table marks a day whose seconds do not fit: 2080-01-01 is 3471292800, above the
    // largest 32-bit value 2147483647. The header date, compared above, is still set.
    if (dayBase < 0) {
      QVERIFY(r.reader->fixes().isEmpty());
      QCOMPARE(r.reader->warningCount(), 1);
      return;
    }
    QCOMPARE(r.reader->fixes().size(), 1);
    QCOMPARE(r.reader->fixes().at(0).time, int(dayBase));
  }

  // A file without pressure altitude flies on its GNSS altitude, and says
  // so; one with pressure altitude keeps it.
  void altitudes_data()
  {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("pressure");
    QTest::addColumn<QList<int>>("altitudes");
    QTest::addColumn<bool>("gnss");
    QTest::newRow("pressure altitude") << QByteArray() << QByteArray("0100001000") << QList<int>{1000, 1000}
                                       << false;
    // Five characters serve both fixes, as left(5) and right(5) of them are the same. Each fix
    // then shows its GNSS altitude, 1020 and 1520.
    QTest::newRow("0 in every fix") << QByteArray() << QByteArray("00000") << QList<int>{1020, 1520} << true;
    QTest::newRow("0 and a sensor named") << QByteArray("HFPRSPRESSALTSENSOR:Intersema MS5534\n")
                                          << QByteArray("00000") << QList<int>{1020, 1520} << true;
    // The header outweighs the values: the fixes carry 1000, yet with no sensor the GNSS altitude
    // is used.
    QTest::newRow("no sensor in the header")
      << QByteArray("HFPRSPRESSALTSENSOR: NONE\n") << QByteArray("01000") << QList<int>{1020, 1520} << true;
    QTest::newRow("sensor not installed")
      << QByteArray("HFPRSPRESSALTSENSOR:Not installed\n") << QByteArray("01000") << QList<int>{1020, 1520}
      << true;
    // Guards against testing for the first letters "No", which would also match this name.
    QTest::newRow("sensor named Nova") << QByteArray("HFPRSPRESSALTSENSOR:Nova\n") << QByteArray("01000")
                                       << QList<int>{1000, 1000} << false;
    // With GNSS at 0 too there is nothing to change to, so the altitudes stay 0 and no other
    // source is named.
    QTest::newRow("no altitude at all") << QByteArray() << QByteArray("00000") << QList<int>{0, 0} << false;
  }

  void altitudes()
  {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, pressure);
    QFETCH(QList<int>, altitudes);
    QFETCH(bool, gnss);
    // Expected altitudes of 0 also mean that GNSS fields of 0 are written, so this row needs no
    // column of its own.
    const bool noGnss = altitudes == QList<int>{0, 0};
    const QByteArray first = pressure.left(5) + (noGnss ? "00000" : "01020");
    const QByteArray second = pressure.right(5) + (noGnss ? "00000" : "01520");
    const Read r = read("HFDTE120105\n" + header + fix("100000", "4807123N01130456E", 'A', first.constData()) +
                        "\n" + fix("100001", "4807123N01130456E", 'A', second.constData()));
    QCOMPARE(r.reader->fixes().size(), 2);
    QList<int> found;
    for (const FlightPoint &p : r.reader->fixes())
      found << p.pressureAltitude;
    QCOMPARE(found, altitudes);
    QCOMPARE(r.reader->fixes().at(1).gnssAltitude, noGnss ? 0 : 1520);
    // altitudeSource has text just where GNSS took the place of pressure.
    QCOMPARE(!r.reader->header().altitudeSource.isEmpty(), gnss);
  }

  void headerTexts()
  {
    // Several records compete for one field. HOPLT must not replace the pilot from HFPLT, nor
    // HFCM2 the copilot from HPCM2, while a later HFGTY or HFGID replaces the earlier one.
    const Read r = read("AFIL01460\n"
                        "HFPLTPILOT: ABC\n"
                        "HOPLTPILOT:Observer\n"
                        "HPCM2CREW2:Second\n"
                        "HFCM2CREW2:Wrong\n"
                        "HFGTYGLIDERTYPE:Duo Discus\n"
                        "HFGIDGLIDERID:D-KXYZ\n"
                        "HFCIDCOMPETITIONID:XY\n"
                        "HFCCLCOMPETITIONCLASS:Club\n"
                        "HFRFWFIRMWAREVERSION:1.2\n"
                        "HFRHWHARDWAREVERSION:3\n"
                        "HFFTYFRTYPE:Recorder\n"
                        "HFGPSu-blox\n"
                        "HFDTMGPSDATUM:WGS84\n"
                        "HFPRSPRESSALTSENSOR:Intersema\n"
                        "HFGTYGLIDERTYPE:\xc3\x9c" "ber Gl\xc3\xa4ser\n"
                        "HFGIDGLIDERID:D-K\xe4X\n");
    const FlightHeader &h = r.reader->header();
    // Three characters after the maker code are kept: 01460 becomes 014.
    QCOMPARE(h.manufacturer, QString("Filser (FIL), 014"));
    // The blank after the colon stays in the name.
    QCOMPARE(h.pilot, QString(" ABC"));
    QCOMPARE(h.copilot, QString("Second"));
    // The literal is split before "ber" because b and e are hex digits and would be read as part
    // of the escape.
    QCOMPARE(h.gliderType, QString::fromUtf8("\xc3\x9c" "ber Gl\xc3\xa4ser"));
    // Not UTF-8: read as Latin-1.
    QCOMPARE(h.gliderId, QString::fromLatin1("D-K\xe4X"));
    QCOMPARE(h.competitionId, QString("XY"));
    QCOMPARE(h.competitionClass, QString("Club"));
    QCOMPARE(h.firmwareVersion, QString("1.2"));
    QCOMPARE(h.hardwareVersion, QString("3"));
    QCOMPARE(h.recorderType, QString("Recorder"));
    // This record has no colon, and the whole line is expected, its code included.
    QCOMPARE(h.gpsManufacturer, QString("HFGPSu-blox"));
    QCOMPARE(h.gpsDatum, QString("WGS84"));
    QCOMPARE(h.pressureSensor, QString("Intersema"));
  }

  void makers_data()
  {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("known") << QByteArray("ALXVABC") << "LXNAV d.o.o. (LXV), ABC";
    // A code that starts with X is shown as XXX, not as written in the file. The expected text
    // must match letter for letter.
    QTest::newRow("X code") << QByteArray("AXYZ123") << "unknow manufacture (XXX), 123";
    // With nothing after the code the comma goes too; in the next row even a code of one letter is
    // shown.
    QTest::newRow("unknown") << QByteArray("AQQQ") << "unknown manufacturer (QQQ)";
    QTest::newRow("cut short") << QByteArray("AF") << "unknown manufacturer (F)";
  }

  void makers()
  {
    QFETCH(QByteArray, record);
    QFETCH(QString, text);
    QCOMPARE(read(record).reader->header().manufacturer, text);
  }

  void extensions_data()
  {
    QTest::addColumn<QByteArray>("iRecord");
    QTest::addColumn<QByteArray>("extensions");
    QTest::addColumn<int>("noise");
    QTest::addColumn<int>("warnings");
    // Five extensions after the fixed 35 characters: FXA SIU ENL TAS GSP.
    const QByteArray five = "I053638FXA3940SIU4143ENL4446TAS4749GSP";
    // Columns count from 1 with the B as column 1. ENL at 41 to 43 is the sixth to eighth
    // character of the extensions: 023, 08, then 080, which reads 80.
    QTest::newRow("five extensions") << five << QByteArray("02308080123456") << 80 << 0;
    QTest::newRow("lower-case code") << QByteArray("I013638enl") << QByteArray("123") << 123 << 0;
    QTest::newRow("no ENL") << QByteArray("I013638FXA") << QByteArray("123") << -1 << 0;
    QTest::newRow("no I record") << QByteArray() << QByteArray("123") << -1 << 0;
    // The field needs 40 characters and the line has 35 + 2 = 37, so there is no value and one
    // warning for both fixes.
    QTest::newRow("ENL past the line end") << QByteArray("I013640ENL") << QByteArray("12") << -1 << 1;
    QTest::newRow("ENL far past the line") << QByteArray("I019999ENL") << QByteArray("12") << -1 << 1;
    // The field lies within the line but holds no number: -1 again, this time without a warning.
    QTest::newRow("ENL not a number") << QByteArray("I013638ENL") << QByteArray("x1y") << -1 << 0;
    QTest::newRow("count 00 empties the list") << QByteArray("I013638ENL\nI00") << QByteArray("123") << -1 << 0;
    // Three entries are announced. The first is whole and is used; the second breaks off after
    // "39", which gives the warning.
    QTest::newRow("I record shorter than its count") << QByteArray("I033638ENL39") << QByteArray("123") << 123
                                                     << 1;
    // The first entry runs from 38 back to 36 and is passed over with a warning; the second, 36 to
    // 38, still counts.
    QTest::newRow("entry with impossible characters") << QByteArray("I023836ENL3638ENL") << QByteArray("045")
                                                      << 45 << 1;
  }

  void extensions()
  {
    QFETCH(QByteArray, iRecord);
    QFETCH(QByteArray, extensions);
    QFETCH(int, noise);
    QFETCH(int, warnings);
    const Read r = read(iRecord + "\n" + fix("100000", "4807123N01130456E", 'A', "0100001020", extensions) +
                        "\n" + fix("100001", "4807123N01130456E", 'A', "0100001020", extensions));
    QCOMPARE(r.reader->fixes().size(), 2);
    // Taken from the second fix, so a value that held for the first fix alone would not pass.
    QCOMPARE(r.reader->fixes().at(1).engineNoise, noise);
    // An extension outside the line is reported once, not for every fix.
    QCOMPARE(r.reader->warningCount(), warnings);
  }

  void manyExtensions()
  {
    // Twelve entries of one character each, columns 36 to 47, all named ENL.
    QByteArray iRecord = "I12";
    for (int k = 0; k < 12; ++k)
      iRecord += QByteArray::number(36 + k).rightJustified(2, '0') + QByteArray::number(36 + k) + "ENL";
    // Must stand before the read. The test also fails if this exact message does not come.
    QTest::ignoreMessage(QtWarningMsg, "Tevra: Too much options in line 1 of igc-file test.igc");
    const Read r = read(iRecord + "\n" + fix("100000", "4807123N01130456E", 'A', "0100001020", "123456789012"));
    // All twelve stored: the last one-character ENL wins.
    QCOMPARE(r.reader->fixes().at(0).engineNoise, 2);
  }

  void declaredTask()
  {
    const Read r = read("C120105101500000000000104\n"             // declaration: no point
                        "C0000000N00000000ETAKEOFF\n"             // zero take-off: copy of the start
                        "C0000000N00000000ETAKEOFF\n"             // a second zero: nothing
                        "C4807000N01130000ESTART\n"
                        "C4830000N01200000ETURN ONE\n"
                        "C4800000N01230000ETURN TWO WITH A LONG NAME\n"
                        "C4807000N01130000EFINISH\n"
                        "C0000000N00000000ELANDING\n"             // zero landing: copy of the finish
                        "C48X\n");                                // too short: no point
    const auto &task = r.reader->header().task;
    // Six points from nine records: the date line, the second zero take-off and the short record
    // give none.
    QCOMPARE(int(task.size()), 6);
    QStringList names;
    for (const auto &point : task)
      names << point->name;
    // The copies carry the name of the point they copy, not TAKEOFF or LANDING, and a name ends
    // after 20 characters.
    QCOMPARE(names, (QStringList{"START", "START", "TURN ONE", "TURN TWO WITH A LONG", "FINISH", "FINISH"}));
    QCOMPARE(task[0]->position, task[1]->position);
    QCOMPARE(task[0]->mapPosition, task[1]->mapPosition);
    // A copy lies on its neighbour, so neither it nor the start adds to the length of the task.
    QCOMPARE(task[0]->legDistance, 0.0);
    QCOMPARE(task[0]->type, -1);
    QCOMPARE(task[1]->legDistance, 0.0);
    QVERIFY(qAbs(task[2]->legDistance - distance(task[1].get(), task[2].get())) < 1e-9);
    // A rough bound besides the exact comparison, which would also pass if distance() itself were
    // off: 23 minutes of latitude and 30 of longitude make about 56 km.
    QVERIFY(task[2]->legDistance > 55.0 && task[2]->legDistance < 58.0);
    QCOMPARE(task[2]->position, WGSPoint(48 * 600000 + 300000, 12 * 600000));
    QCOMPARE(task[2]->mapPosition, globalMapMatrix->wgsToMap(task[2]->position));
    QCOMPARE(task[5]->position, task[4]->position);
    QCOMPARE(task[5]->legDistance, 0.0);
    // The copies at both ends have type -1, while the finish itself has type 0.
    QCOMPARE(task[5]->type, -1);
    QCOMPARE(task[4]->type, 0);
  }

  // The usual declaration with zero take-off and landing is the declared
  // closed triangle: its first leg counts.
  void zeroTakeOffKeepsTheFirstLeg()
  {
    const Read r = read("C0000000N00000000ETAKEOFF\n"
                        "C5100000N00930000ESTART\n"
                        "C5148000N01036000ETP1\n"
                        "C5106000N01124000ETP2\n"
                        "C5100000N00930000EFINISH\n"
                        "C0000000N00000000ELANDING\n");
    // The header holds its points in smart pointers, so the task gets copies; given the same
    // objects, both would delete them.
    QList<Waypoint *> points;
    for (const auto &point : r.reader->header().task)
      points.push_back(new Waypoint(*point)); // the task owns them
    FlightTask task(points, true, QStringLiteral("t"));
    QCOMPARE(task.getWPList().size(), 6);
    QCOMPARE(task.getWPList().at(1)->name, QStringLiteral("START"));
    QCOMPARE(task.getTaskType(), int(FlightTask::Triangle)); // legs 117, 96, 133 km
    // Points 1 to 4 are start, two turn points and finish. Points 0 and 5 are the copies and add
    // nothing, so the string must equal these three legs.
    const double legs = distance(task.getWPList().at(1), task.getWPList().at(2)) +
                        distance(task.getWPList().at(2), task.getWPList().at(3)) +
                        distance(task.getWPList().at(3), task.getWPList().at(4));
    QCOMPARE(task.getTaskDistanceString(), QString::asprintf("%.2f km", legs));
  }

  // A long flight over midnight at 1 s: every fix kept, in order.
  void longFlight()
  {
    QByteArray text = "HFDTE120105\n";
    const int count = 61000;
    for (int i = 0; i < count; ++i) {
      // Starts at 22:13:20 and passes midnight at i = 6400; the last fix is stamped 15:09:59.
      const int t = (80000 + i) % 86400;
      text += fix(QString::asprintf("%02d%02d%02d", t / 3600, t / 60 % 60, t % 60).toLatin1().constData()) + "\r\n";
    }
    const Read r = read(text);
    QCOMPARE(r.reader->fixes().size(), count);
    // The expected time runs on over midnight without the remainder, so a lost or doubled day
    // shows here.
    QCOMPARE(r.reader->fixes().last().time, Jan12th2005 + 80000 + count - 1);
  }

private:
  std::unique_ptr<MapFixture> map;
};

TEVRA_TEST_GUILESS_MAIN(TestIgcReader)
#include "tst_igcreader.moc"
