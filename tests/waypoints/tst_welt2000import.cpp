/*
 * Checks the Welt2000 reader in two ways: single records go straight to Welt2000Import::read()
 * through readRecord(), and whole files go through WaypointCatalog::load(), which first asks for
 * the countries to keep. The record tests overwrite columns of the base record from
 * welt2000Record() and compare the waypoint that comes out. The file tests queue a scripted answer
 * in ui before they load, since the question comes up during the load. init() gives each test row
 * a new ui and no stored filter, while dir serves the whole run.
 */
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypointfixture.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/welt2000import.h"

#include <QBuffer>
#include <QInputDialog>
#include <QTemporaryDir>

using namespace WaypointFixture;
using Patches = QList<QPair<int, QByteArray>>;

class TestWelt2000Import : public QObject
{
  Q_OBJECT

private slots:
  void init();

  void countryCodes_data();
  void countryCodes();
  void countryQuestion_data();
  void countryQuestion();
  void importByCountry();
  void records_data();
  void records();
  void elevation_data();
  void elevation();
  void frequency_data();
  void frequency();
  void runways_data();
  void runways();

private:
  // The one waypoint of a record of country DE, or null.
  std::unique_ptr<Waypoint> readRecord(const QByteArray &record);
  void answerCountries(const QString &entry);

  QTemporaryDir dir;
  ScriptedUserInteraction *ui = nullptr;
};

void TestWelt2000Import::init()
{
  ui = ScriptedUserInteraction::installNew();
  // Qt Test calls init() before each data row too, so a filter stored by one row cannot become the
  // preset of a later one.
  globalSettings->remove(QStringLiteral("/Waypoints/Welt2000Filter"));
}

void TestWelt2000Import::answerCountries(const QString &entry)
{
  // Must be queued before the load that asks. The cast is unchecked, so the step has to meet a
  // QInputDialog.
  ui->dialogs << [entry](QDialog &dialog) {
    auto &input = static_cast<QInputDialog &>(dialog);
    input.setTextValue(entry);
    return int(QDialog::Accepted);
  };
}

std::unique_ptr<Waypoint> TestWelt2000Import::readRecord(const QByteArray &record)
{
  // The buffer works on bytes itself, so bytes has to outlive it.
  QByteArray bytes = record + "\r\n";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  WaypointCatalog catalog(QStringLiteral("record"));
  // Passing DE directly goes round the country question, so no dialog step is needed.
  Welt2000Import::read(buffer, {QStringLiteral("DE")}, catalog);
  if (catalog.count() != 1)
    return nullptr;
  // Taken out of the catalogue, which ends with this function, so that the caller owns the
  // waypoint.
  return catalog.takeWaypoint(0);
}

void TestWelt2000Import::countryCodes_data()
{
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("codes");
  // The codes come back in upper case and sorted, not in the order typed. A longer word gives no
  // code, and a repeated code counts once.
  QTest::newRow("mixed separators") << "de, at;ch" << QStringList{"AT", "CH", "DE"};
  QTest::newRow("no code") << "germany" << QStringList{};
  QTest::newRow("twice") << "de de" << QStringList{"DE"};
}

void TestWelt2000Import::countryCodes()
{
  QFETCH(QString, entry);
  QFETCH(QStringList, codes);
  QCOMPARE(Welt2000Import::countryCodes(entry), codes);
}

void TestWelt2000Import::countryQuestion_data()
{
  QTest::addColumn<QString>("entry"); // "-": cancelled
  QTest::addColumn<bool>("result");
  QTest::addColumn<bool>("warning");
  // Empty where the setting must keep its earlier value.
  QTest::addColumn<QString>("stored");

  QTest::newRow("cancelled") << "-" << false << false << "";
  QTest::newRow("empty") << "" << false << false << "";
  QTest::newRow("no valid code") << "germany" << false << true << "";
  // The text is stored with its double and trailing blanks, not rebuilt from the codes found in
  // it.
  QTest::newRow("stored as typed") << "de,  xx " << true << false << "de,  xx ";
}

void TestWelt2000Import::countryQuestion()
{
  QFETCH(QString, entry);
  QFETCH(bool, result);
  QFETCH(bool, warning);
  QFETCH(QString, stored);

  const QString path = dir.path() + QStringLiteral("/WELT2000.TXT");
  QVERIFY(writeFile(path, welt2000Record() + "\n"));
  // A known earlier filter serves two checks: the dialog must open with it, and a cancelled or
  // refused entry must leave it in place.
  globalSettings->setValue(QStringLiteral("/Waypoints/Welt2000Filter"), QStringLiteral("fr"));
  QString preset;
  if (entry != QLatin1String("-")) {
    ui->dialogs << [entry, &preset](QDialog &dialog) {
      auto &input = static_cast<QInputDialog &>(dialog);
      preset = input.textValue();
      input.setTextValue(entry);
      return int(QDialog::Accepted);
    };
  }

  WaypointCatalog catalog(QStringLiteral("question"));
  QCOMPARE(catalog.load(path), result);
  // Holds for the cancelled row too, although no step is queued for it.
  QCOMPARE(ui->dialogTitles, QStringList{"Country filter"});
  QCOMPARE(catalog.count(), result ? 1 : 0);
  QCOMPARE(catalog.onDisk, result);
  QCOMPARE(ui->asked.size(), warning ? 1 : 0);
  if (entry != QLatin1String("-"))
    QCOMPARE(preset, QStringLiteral("fr"));
  QCOMPARE(globalSettings->value(QStringLiteral("/Waypoints/Welt2000Filter")).toString(),
           stored.isEmpty() ? QStringLiteral("fr") : stored);
}

void TestWelt2000Import::importByCountry()
{
  // The comment lines end in a bare newline and the records in CR LF, so both line ends must be
  // read. The last record has its name and country in lower case.
  const QByteArray bytes = "# comment\n$ more\n" + welt2000Record({{0, "DEPT 1"}}) + "\r\n" +
                           welt2000Record({{0, "ATPT 1"}, {60, "AT"}}) + "\r\n" +
                           welt2000Record({{0, "FRPT 1"}, {60, "FR"}}) + "\r\n" +
                           welt2000Record({{0, "chpt 1"}, {60, "ch"}}) + "\r\n";
  answerCountries(QStringLiteral("ch at de"));
  const auto catalog = readBytes(dir.path(), QStringLiteral("welt2000.txt"), bytes);
  QVERIFY(catalog);
  // The order is that of the file, not of the entry "ch at de"; FR was not asked for and is left
  // out.
  QCOMPARE(names(*catalog), (QStringList{"DEPT 1", "ATPT 1", "CHPT 1"}));
  QCOMPARE(catalog->getWaypointList().at(2)->country, QStringLiteral("CH"));
  QCOMPARE(catalog->path, dir.path() + QStringLiteral("/welt2000.txt"));
}

void TestWelt2000Import::records_data()
{
  QTest::addColumn<Patches>("patches");
  QTest::addColumn<int>("type"); // -2: skipped
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("icao");
  QTest::addColumn<QString>("comment");
  QTest::addColumn<int>("runways");

  QTest::newRow("airfield") << Patches{} << 5 << "Hilltop Meadow" << "ZZZZ" << "" << 1;
  // The patch fills columns 23 to 26 and leaves the last Z of ZZZZ at 27, so the field reads
  // #GLDZ. It must still give type 10 and no ICAO code.
  QTest::newRow("gliding site #GLD") << Patches{{23, "#GLD"}} << 10 << "Hilltop Meadow" << "" << "" << 1;
  QTest::newRow("gliding site # GLD") << Patches{{23, "# GLD"}} << 10 << "Hilltop Meadow" << "" << "" << 1;
  // GLD lands in columns 20 to 22, right before the # at 23. The code after the # is kept, and the
  // mark stays in the description as Gld.
  QTest::newRow("gliding site GLD#") << Patches{{7, "HILLTOP      GLD#EDXY"}} << 10 << "Hilltop Gld" << "EDXY" << "" << 1;
  QTest::newRow("ultralight # ULM") << Patches{{7, "MUSTERFELD UL   "}, {23, "# ULM"}} << 11 << "Musterfeld UL"
                                    << "" << "" << 1;
  // The 2 replaces the last character of the name, giving HILLT2. The digits of FL07 move to the
  // comment; in the next row *ULM outweighs the 2 and gives type 11.
  QTest::newRow("outlanding with field number") << Patches{{5, "2"}, {24, "FL07"}} << 15 << "Hilltop Meadow" << ""
                                                << "Emergency Field No: 07" << 1;
  QTest::newRow("outlanding ultralight") << Patches{{5, "2"}, {23, "*ULM"}} << 11 << "Hilltop Meadow" << "" << ""
                                         << 1;
  QTest::newRow("military by ICAO") << Patches{{24, "ETSN"}} << 3 << "Hilltop Meadow" << "ETSN" << "" << 1;
  QTest::newRow("military by name") << Patches{{7, "HILLTOP MIL     "}} << 3 << "Hilltop Mil" << "ZZZZ" << "" << 1;
  QTest::newRow("international by ICAO") << Patches{{24, "EDDM"}} << 1 << "Hilltop Meadow" << "EDDM" << "" << 1;
  // Padded to 34 characters, the text covers columns 7 to 40 and so wipes the code, runway and
  // frequency. The double blank shrinks to one and the capitals stay.
  QTest::newRow("landmark") << Patches{{5, "3"}, {7, QByteArray("TV TOWER  ON THE HILL").leftJustified(34)}} << 44
                            << "TV TOWER ON THE HILL"
                            << "" << "" << 0;
  QTest::newRow("marks-only name") << Patches{{7, "!!??  !!        "}} << -2 << "" << "" << "" << 0;
  // An empty text replaces nothing. Column 61 only marks the row for records(), which then cuts
  // off the last character.
  QTest::newRow("61 characters") << Patches{{61, ""}} << -2 << "" << "" << "" << 0;
  QTest::newRow("latitude minutes") << Patches{{48, "x5"}} << -2 << "" << "" << "" << 0;
  QTest::newRow("longitude seconds") << Patches{{58, "4x"}} << -2 << "" << "" << "" << 0;
  QTest::newRow("other country") << Patches{{60, "FR"}} << -2 << "" << "" << "" << 0;
}

void TestWelt2000Import::records()
{
  QFETCH(Patches, patches);
  QFETCH(int, type);
  QFETCH(QString, description);
  QFETCH(QString, icao);
  QFETCH(QString, comment);
  QFETCH(int, runways);

  QByteArray record = welt2000Record(patches);
  if (patches.size() == 1 && patches.first().first == 61)
    record.chop(1);
  const std::unique_ptr<Waypoint> wp = readRecord(record);
  if (type == -2) {
    QVERIFY(!wp);
    return;
  }
  QVERIFY(wp);
  // Taken from the patched record, so a changed column 5 carries over into the expected name.
  QCOMPARE(wp->name, QString::fromLatin1(record.left(6)).trimmed().toUpper());
  QCOMPARE(wp->type, type);
  QCOMPARE(wp->description, description);
  QCOMPARE(wp->icao, icao);
  QCOMPARE(wp->comment, comment);
  QCOMPARE(wp->runways.size(), runways);
  QCOMPARE(wp->elevation, 452.0f);
  QCOMPARE(wp->country, QStringLiteral("DE"));
  // N 05 05 30 is 5 degrees 5.5 minutes, or 3055000 units; E 011 23 45 is 11 degrees 23.75
  // minutes, or 6837500 units.
  QCOMPARE(wp->position, WGSPoint(dm(5, 5.5), dm(11, 23.75)));
  QCOMPARE(wp->importance, short(0));
}

void TestWelt2000Import::elevation_data()
{
  QTest::addColumn<QByteArray>("columns");
  QTest::addColumn<float>("metres");
  QTest::newRow("452") << QByteArray(" 452") << 452.0f;
  QTest::newRow("below the sea") << QByteArray("-410") << -410.0f;
  // Beyond the range every other format reads: unknown.
  QTest::newRow("9960") << QByteArray("9960") << 0.0f;
}

void TestWelt2000Import::elevation()
{
  QFETCH(QByteArray, columns);
  QFETCH(float, metres);
  const std::unique_ptr<Waypoint> wp = readRecord(welt2000Record({{41, columns}}));
  QVERIFY(wp);
  QCOMPARE(wp->elevation, metres);
}

void TestWelt2000Import::frequency_data()
{
  QTest::addColumn<QByteArray>("columns");
  QTest::addColumn<float>("megahertz");
  QTest::newRow("12345") << QByteArray("12345") << 123.45f;
  // Five columns have no room for a third decimal, so 123.42 is read as 123.425, while 123.45
  // above stays as it is.
  QTest::newRow("12342") << QByteArray("12342") << 123.425f;
  QTest::newRow("10000") << QByteArray("10000") << 0.0f;
  QTest::newRow("13800") << QByteArray("13800") << 0.0f;
  QTest::newRow("blanks") << QByteArray("     ") << 0.0f;
}

void TestWelt2000Import::frequency()
{
  QFETCH(QByteArray, columns);
  QFETCH(float, megahertz);
  const std::unique_ptr<Waypoint> wp = readRecord(welt2000Record({{36, columns}}));
  QVERIFY(wp);
  QCOMPARE(wp->frequency, megahertz);
}

void TestWelt2000Import::runways_data()
{
  QTest::addColumn<QByteArray>("directions");
  QTest::addColumn<QList<int>>("headings"); // pairs
  QTest::addColumn<bool>("open");

  QTest::newRow("09 27") << QByteArray("0927") << QList<int>{9, 27} << true;
  QTest::newRow("09 09") << QByteArray("0909") << QList<int>{9, 9} << true;
  // 14 is not the opposite of 9, so the columns name two runways, each paired with its opposite: 9
  // + 18 = 27 and 14 + 18 = 32. Equal numbers, as in the row above, stay one runway.
  QTest::newRow("09 14") << QByteArray("0914") << QList<int>{9, 27, 14, 32} << true;
  // With one direction missing the runway is kept, but closed and with headings 0.
  QTest::newRow("09 blank") << QByteArray("09  ") << QList<int>{0, 0} << false;
}

void TestWelt2000Import::runways()
{
  QFETCH(QByteArray, directions);
  QFETCH(QList<int>, headings);
  QFETCH(bool, open);
  // The length columns count tens of metres, so 120 becomes the 1200 compared below.
  const std::unique_ptr<Waypoint> wp = readRecord(welt2000Record({{29, "120"}, {32, directions}}));
  QVERIFY(wp);
  // Must come before the loop, which reads two headings per runway and would run past the list if
  // there were more runways than pairs.
  QCOMPARE(wp->runways.size(), headings.size() / 2);
  for (int i = 0; i < wp->runways.size(); ++i) {
    const Runway &rw = wp->runways.at(i);
    QCOMPARE(int(rw.heading.first), headings.at(2 * i));
    QCOMPARE(int(rw.heading.second), headings.at(2 * i + 1));
    QCOMPARE(rw.isOpen, open);
    QCOMPARE(rw.length, 1200.0f);
    QCOMPARE(rw.surface, int(RunwaySurface::Grass));
    QVERIFY(rw.isBidirectional);
  }
}

TEVRA_TEST_MAIN(TestWelt2000Import)
#include "tst_welt2000import.moc"
