/*
 * Checks the text and HTML that EvaluationText builds: the line for one fix, the line for the two
 * cursors, the table of flight sections and the full statistics. The statistics test takes a
 * flight from the fixture and compares the text with the flight's own figures for the same range
 * of fixes. The other tests fill a FlightPoint or FlightSection by hand and look for exact markup,
 * so even a changed space or attribute in the output can fail them.
 */
#include "evaluation/evaluationtext.h"

#include "evaluationfixture.h"
#include "records/flightsection.h"
#include "testenv.h"

#include <QRegularExpression>
#include <QtTest>

class TestEvaluationText : public QObject
{
  Q_OBJECT

private slots:
  void fixText_data();
  void fixText();
  void cursorLineColoursBothFixes();
  void headingEveryTenSections();
  void sectionCells_data();
  void sectionCells();
  void statisticsOfAStretch();
  void levelSectionReadsZeroWithoutSign();
};

void TestEvaluationText::fixText_data()
{
  // Height and distance are metres covered in timeStep seconds, and the text derives both rates
  // from them. In the first row 59 / 25 = 2.36 shows as 2.4 m/s, and 675 / 25 * 3.6 gives 97.2
  // km/h.
  QTest::addColumn<int>("heightStep");
  QTest::addColumn<int>("timeStep");
  QTest::addColumn<int>("distanceStep");
  QTest::addColumn<QString>("expected");
  // 13:05:09 UTC, 1520 m.
  QTest::newRow("climbing") << 59 << 25 << 675 << "Time=13:05:09 MSL=1520m Vario=2.4m/s Speed=97.2km/h";
  // Needs a real division: 1 / 3 in whole numbers would show 0.0 instead of 0.3.
  QTest::newRow("a metre in three seconds") << 1 << 3 << 0 << "Time=13:05:09 MSL=1520m Vario=0.3m/s Speed=0.0km/h";
  QTest::newRow("sinking") << -6 << 4 << 100 << "Time=13:05:09 MSL=1520m Vario=-1.5m/s Speed=90.0km/h";
  // Without a time step there is nothing to divide by, so both rates show a dash while their units
  // stay.
  QTest::newRow("no steps") << 0 << 0 << 0 << "Time=13:05:09 MSL=1520m Vario=-m/s Speed=-km/h";
  // -0.03 m/s rounds to zero, without a sign.
  QTest::newRow("a metre lost in thirty seconds") << -1 << 30 << 900 << "Time=13:05:09 MSL=1520m Vario=0.0m/s Speed=108.0km/h";
}

void TestEvaluationText::fixText()
{
  QFETCH(int, heightStep);
  QFETCH(int, timeStep);
  QFETCH(int, distanceStep);
  FlightPoint fix;
  // Counted in seconds: 46800 + 300 + 9 = 47109, which reads 13:05:09.
  fix.time = 13 * 3600 + 5 * 60 + 9;
  fix.pressureAltitude = 1520;
  fix.heightStep = heightStep;
  fix.timeStep = timeStep;
  fix.distanceStep = distanceStep;
  QTEST(EvaluationText::fixText(fix), "expected");
}

void TestEvaluationText::cursorLineColoursBothFixes()
{
  FlightPoint first;
  first.time = 3600;
  FlightPoint second;
  second.time = 7200;
  // Only the times differ between the two fixes, so they tell which one is green and which is red.
  const QString line = EvaluationText::cursorLine(first, second);
  QVERIFY(line.startsWith(QLatin1String("<HTML><TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=3 CELLSPACING=0>")));
  QVERIFY(line.contains(QLatin1String("<FONT COLOR=#00bb00>Time=01:00:00")));
  QVERIFY(line.contains(QLatin1String("<TD ALIGN=right><FONT COLOR=#bb0000>Time=02:00:00")));
  QVERIFY(line.endsWith(QLatin1String("</TD></TR></TABLE></HTML>")));
}

void TestEvaluationText::headingEveryTenSections()
{
  // Eleven sections are the fewest that need a second heading: ten rows, the spacer, the heading
  // and one more row.
  std::vector<FlightSection> sections(11);
  for (size_t i = 0; i < sections.size(); ++i) {
    sections[i].state = i % 2 == 0 ? Straight : CirclingLeft;
    sections[i].startTime = 36000 + int(i) * 60;
    sections[i].endTime = sections[i].startTime + 60;
    sections[i].duration = 60;
  }
  const QString table = EvaluationText::sectionsTable(sections);
  const QString heading = QStringLiteral("<TR>                           <TH align='left'><I>Type");
  QCOMPARE(table.count(heading), 2);
  QCOMPARE(table.count(QLatin1String("<TR><TD colspan=11>&nbsp;</TD></TR>")), 1);
  // The spacer stands right before the second heading, after ten rows.
  const qsizetype second = table.indexOf(heading, table.indexOf(heading) + 1);
  QVERIFY(table.mid(0, second).endsWith(QLatin1String("<TR><TD colspan=11>&nbsp;</TD></TR>")));
  QCOMPARE(table.mid(0, second).count(QLatin1String("<TR><TD align=\"left\"><pre>")), 10);
  // With no sections the table ends right after its title, without column headings.
  QVERIFY(EvaluationText::sectionsTable({}).endsWith(QLatin1String("Flight sections</TH></TR></TABLE>")));
}

void TestEvaluationText::sectionCells_data()
{
  QTest::addColumn<int>("state");
  QTest::addColumn<float>("glideRatio");
  QTest::addColumn<float>("distance");
  QTest::addColumn<float>("circles");
  QTest::addColumn<int>("duration");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("speed");
  QTest::addColumn<QString>("ratio");
  QTest::addColumn<QString>("vario");
  const QString dash = QString(QChar(0x2013));
  // The ratio is rounded to a whole number, 999.6 to 1000, while 1001 in the next row already
  // reads inf.
  QTest::newRow("glide 999.6") << 0 << 999.6f << 20.0f << 0.0f << 600 << "Straight" << "120.0 km/h" << "1000"
                               << "-0.3";
  QTest::newRow("glide 1001") << 0 << 1001.0f << 20.0f << 0.0f << 600 << "Straight" << "120.0 km/h" << "inf"
                              << "-0.3";
  QTest::newRow("climbing straight") << 0 << -35.0f << 20.0f << 0.0f << 600 << "Straight" << "120.0 km/h"
                                     << "-35" << "-0.3";
  // A ratio of 0 is shown as a dash, since without a height difference there is no ratio to give.
  QTest::newRow("no height difference") << 0 << 0.0f << 20.0f << 0.0f << 600 << "Straight" << "120.0 km/h"
                                        << dash << "-0.3";
  // Without a duration speed and vario become dashes, though the ratio of 40 still shows.
  QTest::newRow("no time") << 0 << 40.0f << 0.5f << 0.0f << 0 << "Straight" << dash << "40" << dash;
  // Circling leaves speed and ratio blank although the section carries both values. The circles
  // are rounded to one decimal, 3.26 to 3.3.
  QTest::newRow("left thermal") << 1 << 0.0f << 0.5f << 3.26f << 600 << "Circling (3.3 left)" << ""
                                << "" << "-0.3";
  QTest::newRow("right thermal") << 2 << 0.0f << 0.5f << 1.0f << 600 << "Circling (1.0 right)" << ""
                                 << "" << "-0.3";
}

void TestEvaluationText::sectionCells()
{
  QFETCH(int, state);
  QFETCH(float, glideRatio);
  QFETCH(float, distance);
  QFETCH(float, circles);
  QFETCH(int, duration);
  FlightSection section;
  section.state = state;
  section.startTime = 36000;
  section.endTime = 36600;
  section.duration = duration;
  section.distanceKm = distance;
  // 20 km in 600 s make 120 km/h. Without a duration this rate and the vario are left at 0.
  section.speed = duration > 0 ? 120.0f : 0.0f;
  section.glideRatio = glideRatio;
  section.circles = circles;
  section.vario = duration > 0 ? -0.3f : 0.0f;
  section.altitudeGain = 12;
  // The loss is stored as a negative number, so the difference in cell 6 is a plain sum: 12 + -200
  // = -188.
  section.altitudeLoss = -200;
  const QString table = EvaluationText::sectionsTable({section});
  const qsizetype row = table.indexOf(QLatin1String("<TR><TD align=\"left\"><pre>"));
  QVERIFY(row > 0);
  // The lazy group stops at the first closing tag, so a match cannot run on into the next cell;
  // the optional parts strip a pre wrapper where a cell has one.
  static const QRegularExpression cellPattern(QStringLiteral("<TD align=[^>]*>(?:<pre>)?(.*?)(?:</pre>)?</TD>"));
  QStringList cells;
  for (auto it = cellPattern.globalMatch(table.mid(row)); it.hasNext();)
    cells << it.next().captured(1);
  // The checks below pick cells by position, so the count of eleven, the same as the spacer row
  // spans, comes first.
  QCOMPARE(cells.size(), 11);
  QTEST(cells.at(0), "type");
  QCOMPARE(cells.at(1), QStringLiteral("10:00:00"));
  QCOMPARE(cells.at(4), QStringLiteral("12 m"));
  QCOMPARE(cells.at(5), QStringLiteral("-200 m"));
  QCOMPARE(cells.at(6), QStringLiteral("-188 m"));
  QTEST(cells.at(8), "speed");
  QTEST(cells.at(9), "ratio");
  // This column holds the number without its unit, so QTEST cannot compare it with the cell
  // directly.
  QFETCH(QString, vario);
  QCOMPARE(cells.at(10), vario + QStringLiteral(" m/s"));
  QVERIFY(!table.contains(QLatin1String("nan")));
}

void TestEvaluationText::levelSectionReadsZeroWithoutSign()
{
  FlightSection section;
  section.duration = 1200;
  section.distanceKm = 30.0f;
  section.speed = 90.0f;
  section.glideRatio = 1000.0f;
  // Rounded to one decimal this would print as -0.0 if the sign were not dropped.
  section.vario = -0.03f; // 36 m lost in 20 minutes
  const QString table = EvaluationText::sectionsTable({section});
  QVERIFY2(table.contains(QLatin1String("<TD align='right'>0.0 m/s</TD>")), qPrintable(table.right(120)));
  QVERIFY(!table.contains(QLatin1String("-0.0")));
}

void TestEvaluationText::statisticsOfAStretch()
{
  EvaluationFixture fixture;
  Flight *flight = fixture.open(EvaluationFixture::mixedRoute());
  QVERIFY(flight);

  // The first straight stretch alone: no circling, so no circling climb,
  // and a glide ratio and speed of its own.
  const QString straight = EvaluationText::fullText(*flight, 0, 250);
  QVERIFY(!straight.contains(QLatin1String("inf")));
  QVERIFY(!straight.contains(QLatin1String("nan")));
  // Entries are known by their position only. Text and list must cover the same fixes, 0 to 250,
  // or their figures would not match.
  const QStringList s = flight->getStatistics(0, 250);
  QVERIFY(straight.contains(QStringLiteral("<TR><TD>total:</TD><TD ALIGN=left>") + s.at(3) +
                            QStringLiteral("</TD><TD ALIGN=right>") + s.at(7) + QStringLiteral("</TD>")));
  // Entry 7 has no value when the range holds no circling, so a dash stands in for it.
  QCOMPARE(s.at(7), QString(QChar(0x2013)));
  // The table puts entry 21 before entry 20, the reverse of their order in the list.
  QVERIFY(straight.contains(QStringLiteral("<TD ALIGN=center>") + s.at(21) + QStringLiteral("</TD><TD ALIGN=center>") +
                            s.at(20) + QStringLiteral("</TD></TR>")));
  QCOMPARE(s.at(20), QStringLiteral("25"));

  // The whole flight: both thermals show as sections in flight order.
  const QString whole = EvaluationText::fullText(*flight, 0, flight->getRouteLength() - 1);
  const qsizetype left = whole.indexOf(QLatin1String("Circling ("), 0);
  QVERIFY(left > 0);
  QVERIFY(whole.indexOf(QLatin1String("left)")) < whole.indexOf(QLatin1String("right)")));
  // The last fix has the index getRouteLength() - 1, so the total is compared over the same whole
  // flight as the text.
  QVERIFY(whole.contains(QStringLiteral("<TH align=left>Total&nbsp;</TH><TD ALIGN=left>") +
                         flight->getStatistics(0, flight->getRouteLength() - 1).at(27)));
}

TEVRA_TEST_MAIN(TestEvaluationText)
#include "tst_evaluationtext.moc"
