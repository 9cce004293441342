/*
 * Prints flight and task reports through the real print classes and reads the resulting PDFs back
 * with the poppler command line tools, so the checks see what a reader of the sheet would see.
 * Each test builds a flight or a task, queues a scripted answer for the print dialog, lets the
 * print object live for one short scope and then examines the PDF in the data directory. The
 * helpers at the top turn a PDF into text, a page count or a pair of colliding words. The tests
 * share the PDF file names, the scripted dialog object and the static coordinate format.
 */
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "reports/flightdataprint.h"
#include "tasks/flightheader.h"
#include "tasks/flighttask.h"
#include "base/applicationfolders.h"
#include "reports/taskdataprint.h"
#include "geo/wgspoint.h"
#include "../flights/qnhflight.h"
#include "../flights/syntheticroute.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include <memory>

namespace {

// The text of a PDF, page by page, as poppler reads it.
QString pdfText(const QString &path)
{
  // The -layout option keeps the columns of a table row on one text line, which lineWith() relies
  // on to check several cells of one row. The final "-" sends the text to standard output. A tool
  // that cannot start, takes over 20 seconds or reports an error gives a null text, so a check for
  // expected words then fails.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(20000) || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of pdfinfo and returns -1 if that line never appears, a
// value no expected page count equals.
int pdfPages(const QString &path)
{
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {path});
  if (!process.waitForFinished(20000))
    return -1;
  for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:")))
      return line.mid(6).trimmed().toInt();
  return -1;
}

// The first two words of the PDF whose boxes overlap on one line, or an
// empty text: a word printed over another cannot be read.
QString overlappingWords(const QString &path)
{
  // With -bbox the tool writes one word element with its box for each word. A failed run returns a
  // non-empty message, because an empty result means that nothing overlaps. Boxes of all pages go
  // into one list without their page, so this is meant for sheets of a single page.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!process.waitForFinished(20000) || process.exitCode() != 0)
    return QStringLiteral("no pdftotext output");
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression word(
    QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QList<QPair<QRectF, QString>> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                  m.captured(5)});
  }
  for (qsizetype i = 0; i < words.size(); ++i)
    for (qsizetype j = i + 1; j < words.size(); ++j) {
      // Boxes that merely touch must not count. The shared area has to be wider than 0.5 and
      // higher than half of the first word: for a word 10 high, a shared height of 6 is an
      // overlap, while 3 is only two tightly set lines.
      const QRectF both = words[i].first.intersected(words[j].first);
      if (both.width() > 0.5 && both.height() > 0.5 * words[i].first.height())
        return words[i].second + QStringLiteral(" / ") + words[j].second;
    }
  return QString();
}

// Returns the first line that contains the word, matched with case, so the word must not occur
// earlier in the sheet. Without a match the result is null, which fails a check for content but
// satisfies a check for absence.
QString lineWith(const QString &text, const QString &word)
{
  for (const QString &line : text.split(QLatin1Char('\n')))
    if (line.contains(word))
      return line;
  return QString();
}

// A flight with a five point task whose second coordinate alternates, so the legs zigzag. The
// route has two parts of 600 seconds, one climbing at 1.0 and one turning and sinking at 0.5,
// which gives the 20 minutes between the 10:00:00 and 10:20:00 that flightReport() expects.
std::unique_ptr<Flight> flight()
{
  FlightHeader header;
  header.date = QStringLiteral("01.07.2026");
  header.pilot = QStringLiteral("Pia Pilot");
  header.gliderType = QStringLiteral("ASK 21");
  header.gliderId = QStringLiteral("D-1234");
  for (int i = 0; i < 5; ++i)
    header.task.push_back(std::make_unique<Waypoint>(QStringLiteral("PT%1").arg(i),
                                                     WGSPoint(28800000 + 30000 * i, 4800000 + 20000 * (i % 2))));
  return Flight::create(TestEnv::home() + QStringLiteral("/report.igc"),
                        SyntheticRoute::fly({{600, 0.0, 1.0}, {600, 3.0, -0.5}}), header);
}

} // namespace

// Qt Test runs initTestCase() once, then init() before each test function and before each data
// row. A function named with _data supplies the rows for the test of the same name.
class TestReports : public QObject
{
  Q_OBJECT

  ScriptedUserInteraction *scripted = nullptr;
  // The directory where the tests look for the printed PDFs, set once in initTestCase().
  QString folder;

private slots:
  void initTestCase()
  {
    QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/pdftotext")), "pdftotext (poppler-utils) is needed");
    folder = ApplicationFolders::dataDirectory();
    QVERIFY(QDir().mkpath(folder));
  }

  void init()
  {
    // A fresh object for each run keeps dialog answers left over from one test from being used by
    // the next.
    scripted = ScriptedUserInteraction::installNew();
  }

  void flightReport()
  {
    std::unique_ptr<Flight> printed = flight();
    QVERIFY(printed);
    // Times of the task rows: a leg of 100 km in an hour, one at the same
    // time, one earlier than the row before, then 100 km in the next hour.
    const QList<Waypoint *> points = printed->getOriginalWPList();
    QCOMPARE(points.size(), 5);
    // 36000 seconds after midnight is 10:00:00.
    const int t0 = 36000;
    const int times[] = {t0, t0 + 3600, t0 + 3600, t0 + 1800, t0 + 5400};
    const double legs[] = {0.0, 100.0, 50.0, 50.0, 100.0};
    for (int i = 0; i < 5; ++i) {
      // The other times are cleared and both sector times get the same value, so a row's time does
      // not depend on which of the two the report takes.
      points[i]->fixTime = 0;
      points[i]->sector2Time = 0;
      points[i]->sector1Time = times[i];
      points[i]->faiSectorTime = times[i];
      points[i]->legDistance = legs[i];
    }

    // Only a print dialog with the expected title is accepted; anything else is rejected.
    scripted->dialogs.append([](QDialog &dialog) {
      return qobject_cast<QPrintDialog *>(&dialog) && dialog.windowTitle() == "Print Flight" ? int(QDialog::Accepted)
                                                                                             : int(QDialog::Rejected);
    });
    { FlightDataPrint print(printed.get()); }
    const QString path = folder + QStringLiteral("/tevra-flight.pdf");
    QCOMPARE(pdfPages(path), 1);
    const QString text = pdfText(path);
    QVERIFY2(text.contains("Flight Analysis:"), qPrintable(text));
    QVERIFY(lineWith(text, "Date:").contains("01.07.2026"));
    QVERIFY(lineWith(text, "Pilot:").contains("Pia Pilot"));
    QVERIFY(lineWith(text, "Glider:").contains("ASK 21 / D-1234"));
    QVERIFY(text.contains("report.igc"));
    // "ff" may come back as a ligature.
    QVERIFY(lineWith(text, "Take").contains("10:00:00"));
    QVERIFY(lineWith(text, "Landing:").contains("10:20:00"));
    const QString type = lineWith(text, "Type:");
    QVERIFY2(type.contains(printed->getTaskTypeString(true)), qPrintable(type));
    QVERIFY(type.contains("Track: " + printed->getTotalDistanceString(true)));

    // 100 km in 3600 seconds. PT4 gives the same speed, as its time is 3600 seconds after PT3,
    // from t0 + 1800 to t0 + 5400.
    QVERIFY(lineWith(text, "PT1").contains("100.0 km/h"));
    // No speed from a row at the same time, nor from an earlier one.
    QVERIFY(lineWith(text, "PT2").contains("50.0 km"));
    // The distance check before this one proves that the row was found, since a missing row would
    // contain no speed either.
    QVERIFY(!lineWith(text, "PT2").contains("km/h"));
    QVERIFY2(!lineWith(text, "PT3").contains("km/h"), qPrintable(lineWith(text, "PT3")));
    QVERIFY(lineWith(text, "PT4").contains("100.0 km/h"));
    QVERIFY(!text.contains("Optimized Task"));
  }

  void altitudesAboveSeaLevel_data() { QnhFlight::addCases(); }

  // The fix rows print the MSL altitude: a pressure altitude made MSL by the
  // QNH, a GNSS altitude as recorded, which the sheet names.
  void altitudesAboveSeaLevel()
  {
    QFETCH(bool, gnss);
    QFETCH(int, qnh);
    QFETCH(int, correction);
    // From 1000 m up to 1600 m as recorded, then down to 1300 m.
    const QString file = TestEnv::home() + QStringLiteral("/flights/%1.igc").arg(QTest::currentDataTag());
    std::unique_ptr<Flight> printed =
      QnhFlight::open(file, SyntheticRoute::fly({{600, 0.0, 1.0}, {600, 3.0, -0.5}}), FlightHeader(), gnss, qnh);
    QVERIFY(printed);
    scripted->dialogs.append([](QDialog &) { return int(QDialog::Accepted); });
    { FlightDataPrint print(printed.get()); }
    const QString path = folder + QStringLiteral("/tevra-flight.pdf");
    const QString text = pdfText(path);
    // The word boundaries demand the whole number: 600 m is not found inside 1600 m.
    const auto metres = [](int value) { return QRegularExpression(QStringLiteral("\\b%1 m\\b").arg(value)); };
    // The correction moves every expected height equally: with a correction of 100, the sheet must
    // show 1700 m and 1400 m.
    QVERIFY2(lineWith(text, "max. Altitude:").contains(metres(1600 + correction)), qPrintable(text));
    QVERIFY2(lineWith(text, "Landing:").contains(metres(1300 + correction)), qPrintable(text));
    // Comparing with the flag checks both ways: the label must be there for GNSS altitudes and
    // absent for pressure altitudes.
    QVERIFY2(lineWith(text, "Duration:").contains("GNSS") == gnss, qPrintable(text));
    QCOMPARE(overlappingWords(path), QString());
  }

  void longNamesStayReadable()
  {
    // The same long name at every point puts the most strain on the name column, and its spaces
    // make it several words for the overlap check.
    const QString longName = QStringLiteral("HAHNWEIDE KIRCHHEIM TECK");
    std::unique_ptr<Flight> printed = flight();
    QVERIFY(printed);
    for (Waypoint *point : printed->getOriginalWPList())
      point->name = longName;
    scripted->dialogs.append([](QDialog &) { return int(QDialog::Accepted); });
    { FlightDataPrint print(printed.get()); }
    const QString flightSheet = folder + QStringLiteral("/tevra-flight.pdf");
    QVERIFY(QFile::exists(flightSheet));
    QCOMPARE(overlappingWords(flightSheet), QString());

    QList<Waypoint *> points;
    for (int i = 0; i < 3; ++i)
      points << new Waypoint(longName, WGSPoint(28800000 + 60000 * i, 4800000));
    FlightTask task(points, false, QStringLiteral("Planned"));
    scripted->dialogs.append([](QDialog &) { return int(QDialog::Accepted); });
    { TaskDataPrint print(&task); }
    const QString taskSheet = folder + QStringLiteral("/tevra-task.pdf");
    QCOMPARE(overlappingWords(taskSheet), QString());
    // The whole name and the whole position are on the task sheet.
    const QString row = lineWith(pdfText(taskSheet), QStringLiteral("HAHNWEIDE"));
    QVERIFY2(row.contains(longName), qPrintable(row));
    QVERIFY2(row.contains(WGSPoint::positionText(points.first()->position.lat(), true)), qPrintable(row));
  }

  void cancelledPrintLeavesTheFile()
  {
    const QString path = folder + QStringLiteral("/tevra-task.pdf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Known content stands in for an earlier printout. Closing the file writes it to disk before
    // the print starts, and the same QFile is opened again afterwards to read what is left.
    old.write("old");
    old.close();
    FlightTask task(QList<Waypoint *>{new Waypoint(QStringLiteral("A"), WGSPoint(28800000, 4800000))}, false,
                    QStringLiteral("T"));
    scripted->dialogs.append([](QDialog &) { return int(QDialog::Rejected); });
    { TaskDataPrint print(&task); }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
  }

  void taskReport_data()
  {
    QTest::addColumn<int>("format");
    QTest::newRow("degrees, minutes, seconds") << int(DegreesMinutesSeconds);
    QTest::newRow("decimal minutes") << int(DegreesDecimalMinutes);
    QTest::newRow("decimal degrees") << int(DecimalDegrees);
  }

  void taskReport()
  {
    QFETCH(int, format);
    // The format is static, so the printed sheet and the positionText() calls below that build the
    // expected text both follow it.
    WGSPoint::coordinateFormat = format;
    QList<Waypoint *> points;
    for (int i = 0; i < 4; ++i)
      points << new Waypoint(QStringLiteral("TP%1").arg(i), WGSPoint(28800000 + 60000 * i, 4800000 + 30000 * (i % 2)));
    FlightTask task(points, false, QStringLiteral("Planned"));
    scripted->dialogs.append([](QDialog &dialog) {
      return dialog.windowTitle() == "Print Task" ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    { TaskDataPrint print(&task); }
    const QString path = folder + QStringLiteral("/tevra-task.pdf");
    QCOMPARE(pdfPages(path), 1);
    const QString text = pdfText(path);
    QVERIFY2(text.contains("Flight planning:"), qPrintable(text));
    QVERIFY(text.contains("Tevra " TEVRA_VERSION));
    QVERIFY(lineWith(text, "Task Type:").contains(task.getTaskTypeString()));
    QVERIFY(lineWith(text, "Total Distance:").contains(task.getTotalDistanceString()));
    QVERIFY(lineWith(text, "Task Distance:").contains(task.getTaskDistanceString()));
    // Expected positions come from the task's own points, and each row must hold both latitude and
    // longitude.
    for (const Waypoint *point : task.getWPList()) {
      const QString row = lineWith(text, point->name);
      QVERIFY2(row.contains(WGSPoint::positionText(point->position.lat(), true)), qPrintable(row));
      QVERIFY(row.contains(WGSPoint::positionText(point->position.lon(), false)));
    }
    // The static format outlives the data row, so it is set back here.
    WGSPoint::coordinateFormat = DegreesMinutesSeconds;
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
TEVRA_TEST_MAIN(TestReports)
#include "tst_reports.moc"
