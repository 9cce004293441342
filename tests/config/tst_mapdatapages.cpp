/*
 * Checks the point and airspace pages of the settings dialog: how entries are shown, checked,
 * stored and announced, and what the download buttons do. Tests seed the global settings and the
 * data folder, open the dialog, change widgets found by object name and press Save or Cancel.
 * recordSignals collects the dialog's signals so that a test can compare what a Save announced, in
 * order. The file tables fill when their page is clicked, so tests of them go through clickPage
 * first. The last test drives the dialog of a real main window against a local HTTP server and
 * follows the files into the tables.
 */
#include "app/mainwindow.h"
#include "config/fileselectiontable.h"
#include "configfixture.h"
#include "geo/distance.h"
#include "httptestserver.h"
#include "network/downloadmanager.h"
#include "testenv.h"
#include "widgets/longedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

QString served()
{
  return TestEnv::home() + "/served";
}

// Creates missing parent folders and replaces an existing file; the data is flushed when the file
// object goes out of scope. A failing QVERIFY2 leaves this helper but not the calling test, which
// goes on with the failure recorded.
void write(const QString &path, const QByteArray &data)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(data);
}

QByteArray openAipFile(const QByteArray &container)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n<" + container +
         ">\n</" + container + ">\n</OPENAIP>\n";
}

// Calls the dialog's page slot directly, after finding the top-level entry whose user data holds
// the key. This makes the page current and refills its file table, dropping unsaved ticks. An
// unknown key passes silently.
void clickPage(TevraConfig *dialog, const QString &key)
{
  auto *tree = dialog->findChild<QTreeWidget *>();
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
      dialog->slotPageClicked(tree->topLevelItem(i), 0);
}

// "Name=value": the child of that object name gets the value as its kind of
// widget takes it.
void apply(TevraConfig *dialog, const QString &step)
{
  // Splits at the first '=' and keeps all that follows, blanks included: "OpenAipCountries=de "
  // gives the value "de " with its trailing blank, which one row of saveDecisions depends on.
  const QString name = step.section('=', 0, 0);
  const QString value = step.section('=', 1);
  if (name == "Longitude") {
    dialog->findChild<QWidget *>("IdentityPage")->findChild<LongEdit *>()->setCoordinate(value.toInt());
    return;
  }
  QObject *child = dialog->findChild<QObject *>(name);
  QVERIFY2(child, qPrintable(name));
  if (auto *spin = qobject_cast<QSpinBox *>(child))
    spin->setValue(value.toInt());
  else if (auto *check = qobject_cast<QCheckBox *>(child))
    check->setChecked(value == "1");
  else if (auto *edit = qobject_cast<QLineEdit *>(child))
    edit->setText(value);
  else if (auto *combo = qobject_cast<QComboBox *>(child))
    combo->setCurrentIndex(value.toInt());
  else
    QFAIL(qPrintable("no widget to set: " + name));
}

// The names of the dialog's point and airspace signals, in the order emitted.
QStringList *recordSignals(TevraConfig *dialog, QObject *context)
{
  // The list belongs to context and is freed when context is destroyed, so it may be read as long
  // as context lives. A test that reads it after Save passes its own QObject, because the dialog
  // is gone by then. One context can serve several calls: each call adds a new list and leaves the
  // earlier ones in place.
  auto *names = new QStringList;
  QObject::connect(context, &QObject::destroyed, [names] { delete names; });
  const std::pair<void (TevraConfig::*)(), const char *> watched[] = {
      {&TevraConfig::reloadPointData, "reloadPointData"},
      {&TevraConfig::checkOpenAipPointData4Update, "checkOpenAipPointData4Update"},
      {&TevraConfig::checkWelt20004Update, "checkWelt20004Update"},
      {&TevraConfig::checkOpenAipAsData4Update, "checkOpenAipAsData4Update"},
      {&TevraConfig::airspaceFileListChanged, "airspaceFileListChanged"},
  };
  // A structured binding cannot be captured directly before C++20, so the name is copied into the
  // lambda as a QString.
  for (const auto &[signal, name] : watched)
    QObject::connect(dialog, signal, context, [names, name = QString(name)] { *names << name; });
  QObject::connect(dialog, &TevraConfig::downloadOpenAipPointFiles, context, [names] { *names << "downloadPoints"; });
  QObject::connect(dialog, &TevraConfig::downloadWelt2000, context, [names] { *names << "downloadWelt2000"; });
  QObject::connect(dialog, &TevraConfig::downloadOpenAipAirspaces, context,
                   [names] { *names << "downloadAirspaces"; });
  return names;
}

// Writes a table as text, one string per row, so that order, names and ticks are compared
// together. Row 0 is the "Check/Uncheck all" row and files start at row 1. Column 0 must hold an
// item in each row.
QStringList rows(const QTableWidget *table)
{
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row)
    texts << (table->item(row, 0)->checkState() == Qt::Checked ? "[x] " : "[ ] ") + table->item(row, 0)->text();
  return texts;
}

} // namespace

class TestMapDataPages : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // Downloads have to reach the server on this machine directly, so a proxy set in the
    // environment is dropped in both spellings.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
  }

  void init()
  {
    // Runs before each data row as well. The unit is static state that welt2000RadiusUnit changes,
    // so it goes back to 2, kilometres; files left by an earlier test would turn up in the tables.
    globalSettings->clear();
    Distance::setUnit(2);
    QDir(TestEnv::home() + "/Tevra").removeRecursively();
  }

  void freshPages()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    auto *source = dialog->findChild<QComboBox *>("PointSource");
    QCOMPARE(source->currentIndex(), 0);
    // isHidden() tells whether the group itself was hidden. isVisible() would not do, since it is
    // also false for a group on a page that is not showing.
    QVERIFY(!dialog->findChild<QGroupBox *>("OpenAipGroup")->isHidden());
    QVERIFY(dialog->findChild<QGroupBox *>("Welt2000Group")->isHidden());
    for (const char *name : {"OpenAipRadius", "Welt2000Radius"})
      QCOMPARE(dialog->findChild<QSpinBox *>(name)->text(), QString("Off"));
    for (const char *name : {"OpenAipUpdates", "Welt2000Updates", "AirspaceUpdates"})
      QVERIFY(dialog->findChild<QCheckBox *>(name)->isChecked());
    for (const char *name : {"OpenAipPeriod", "Welt2000Period", "AirspacePeriod"}) {
      auto *period = dialog->findChild<QSpinBox *>(name);
      QVERIFY(period->isEnabled());
      QCOMPARE(period->text(), QString("30 days"));
    }
    QVERIFY(dialog->findChild<QLineEdit *>("AirspaceCountries")->text().isEmpty());
    // The tool tip names the files as they are called.
    QVERIFY(dialog->findChild<QTableWidget *>("PointFiles")->toolTip().contains("*_wpt.aip containing Airfield points"));

    // Each period box has its own suffix; unchecking updates disables it.
    dialog->findChild<QSpinBox *>("AirspacePeriod")->setValue(1);
    QCOMPARE(dialog->findChild<QSpinBox *>("AirspacePeriod")->text(), QString("1 day"));
    QCOMPARE(dialog->findChild<QSpinBox *>("OpenAipPeriod")->text(), QString("30 days"));
    dialog->findChild<QCheckBox *>("OpenAipUpdates")->setChecked(false);
    QVERIFY(!dialog->findChild<QSpinBox *>("OpenAipPeriod")->isEnabled());

    source->setCurrentIndex(1);
    QVERIFY(dialog->findChild<QGroupBox *>("OpenAipGroup")->isHidden());
    QVERIFY(!dialog->findChild<QGroupBox *>("Welt2000Group")->isHidden());
  }

  // The Welt2000 reader takes its radius in the distance unit (kilometres,
  // statute miles, else nautical miles); the box says so.
  void welt2000RadiusUnit_data()
  {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("kilometres") << 2 << "100 Km";
    QTest::newRow("statute miles") << 3 << "100 SM";
    QTest::newRow("nautical miles") << 4 << "100 NM";
    // Unit 0 has no case of its own and ends up with nautical miles.
    QTest::newRow("metres") << 0 << "100 NM";
  }

  void welt2000RadiusUnit()
  {
    QFETCH(int, unit);
    QFETCH(QString, shown);
    Distance::setUnit(unit);
    globalSettings->setValue("/Welt2000/HomeRadius", 100);
    ConfigFixture f;
    QCOMPARE(f.open()->findChild<QSpinBox *>("Welt2000Radius")->text(), shown);
  }

  // Save checks the airspace countries, then the openAIP point countries,
  // then the Welt2000 filter; the first wrong one stops it before anything
  // is written.
  void countryEntriesOnSave_data()
  {
    QTest::addColumn<QString>("airspaces");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("welt2000");
    QTest::addColumn<QString>("warning"); // empty: saved
    QTest::addColumn<QStringList>("stored"); // airspaces, points, Welt2000 as stored
    const QString openAip = "Please check the openAIP country entries!";
    const QString welt = "Please check the Welt2000 country entries!";
    QTest::newRow("all empty") << "" << "" << "" << "" << QStringList{"", "", ""};
    QTest::newRow("blanks only") << "   " << " " << "  " << "" << QStringList{"", "", ""};
    // Saving trims the ends and changes the case, lower for openAIP and upper for Welt2000, but
    // leaves the separators as typed: "de;fr at" becomes "DE;FR AT".
    QTest::newRow("separators") << " DE fr " << "de,AT" << "de;fr at" << ""
                                << QStringList{"de fr", "de,at", "DE;FR AT"};
    QTest::newRow("point entry wrong") << "de fr" << "d" << "" << openAip << QStringList();
    QTest::newRow("both openAIP entries wrong") << "de," << "d" << "x" << openAip << QStringList();
    // Codes are parted by exactly one separator, so a second blank is an error although blanks at
    // either end are not.
    QTest::newRow("two blanks") << "" << "de  fr" << "" << openAip << QStringList();
    QTest::newRow("three letters") << "" << "" << "deu" << welt << QStringList();
    QTest::newRow("trailing separator") << "" << "" << "de;" << welt << QStringList();
    // A country becomes part of a requested file name, such as de_wpt.aip, so characters that mean
    // something in a path must not pass.
    QTest::newRow("path characters") << "../" << "" << "" << openAip << QStringList();
  }

  void countryEntriesOnSave()
  {
    QFETCH(QString, airspaces);
    QFETCH(QString, points);
    QFETCH(QString, welt2000);
    QFETCH(QString, warning);
    QFETCH(QStringList, stored);
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    clickPage(dialog, "Points");
    // setText() is not held back by the validator, so wrong entries reach the check that Save
    // makes.
    dialog->findChild<QLineEdit *>("AirspaceCountries")->setText(airspaces);
    dialog->findChild<QLineEdit *>("OpenAipCountries")->setText(points);
    dialog->findChild<QLineEdit *>("Welt2000Countries")->setText(welt2000);
    QSignalSpy ok(dialog, &TevraConfig::configOk);
    const QStringList keysBefore = globalSettings->allKeys();
    f.press("SaveButton");

    if (!warning.isEmpty()) {
      QCOMPARE(f.scripted->asked.size(), 1);
      QCOMPARE(f.scripted->asked.at(0).title, QString("Wrong country entries"));
      QCOMPARE(f.scripted->asked.at(0).icon, QMessageBox::Warning);
      QVERIFY(f.scripted->asked.at(0).text.contains(warning));
      QVERIFY(f.dialog);
      QCOMPARE(f.dialog->currentPageKey(), QString("Points"));
      QCOMPARE(ok.count(), 0);
      QCOMPARE(globalSettings->allKeys(), keysBefore);
      return;
    }
    QVERIFY(f.scripted->asked.isEmpty());
    QVERIFY(!f.dialog);
    QCOMPARE(globalSettings->value("/Airspace/Countries").toString(), stored.at(0));
    QCOMPARE(globalSettings->value("/Points/Countries").toString(), stored.at(1));
    QCOMPARE(globalSettings->value("/Welt2000/CountryFilter").toString(), stored.at(2));
  }

  // The validator refuses what cannot become a list; an unfinished entry
  // can be typed.
  void typingCountries()
  {
    ConfigFixture f;
    auto *edit = f.open()->findChild<QLineEdit *>("OpenAipCountries");
    // Typed key by key: the blank after "de," would be a second separator and is refused, and so
    // is the digit 1. What remains is "de,fr;at;", whose trailing separator is allowed because
    // another code may follow.
    QTest::keyClicks(edit, "de, fr1;at;");
    QCOMPARE(edit->text(), QString("de,fr;at;"));
  }

  // A download button with a wrong entry warns and stores and emits nothing.
  void downloadButtonsCheckTheirEntry_data()
  {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("warning");
    // A blank entry is fine for Save, where it means no countries, but a download needs at least
    // one.
    QTest::newRow("openAIP points empty") << "OpenAipCountries" << "OpenAipDownload" << "openAIP";
    QTest::newRow("Welt2000 empty") << "Welt2000Countries" << "Welt2000Download" << "Welt2000";
    QTest::newRow("airspaces empty") << "AirspaceCountries" << "AirspaceDownload" << "openAIP";
  }

  void downloadButtonsCheckTheirEntry()
  {
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, warning);
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    // Here the dialog is the context, so the list dies with it; the last read comes before Cancel
    // is pressed.
    const QStringList *emitted = recordSignals(dialog, dialog);
    const QStringList keysBefore = globalSettings->allKeys();
    dialog->findChild<QLineEdit *>(entry)->setText("  ");
    dialog->findChild<QPushButton *>(button)->click();
    QCOMPARE(f.scripted->asked.size(), 1);
    QVERIFY(f.scripted->asked.at(0).text.contains("Please check the " + warning + " country entries!"));
    QVERIFY(emitted->isEmpty());
    QCOMPARE(globalSettings->allKeys(), keysBefore);

    // A good entry is stored at once, before the download is asked for.
    dialog->findChild<QLineEdit *>(entry)->setText(" de at ");
    dialog->findChild<QPushButton *>(button)->click();
    QCOMPARE(emitted->size(), 1);
    QVERIFY(emitted->first().startsWith("download"));
    const QString key = entry == "OpenAipCountries"    ? "/Points/Countries"
                        : entry == "Welt2000Countries" ? "/Welt2000/CountryFilter"
                                                       : "/Airspace/Countries";
    QCOMPARE(globalSettings->value(key).toString(), entry == "Welt2000Countries" ? "DE AT" : "de at");
    f.press("CancelButton");
    QCOMPARE(globalSettings->value(key).toString(), entry == "Welt2000Countries" ? "DE AT" : "de at");
  }

  // Every widget of both pages reaches its key.
  void saveWritesThePageKeys()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    // The values differ from the defaults, for instance 12 instead of 30 days, so that a widget
    // with no link to its key would show. The update boxes are unticked before the periods are
    // set: the period boxes are then disabled, yet their values still have to be saved.
    for (const char *change :
         {"PointSource=1", "OpenAipCountries=De", "OpenAipRadius=30", "OpenAipUpdates=0", "OpenAipPeriod=12",
          "Welt2000Countries= fr ", "Welt2000Radius=250", "Welt2000Outlandings=0", "Welt2000Updates=0",
          "Welt2000Period=365", "AirspaceCountries=CH,at", "AirspaceUpdates=0", "AirspacePeriod=1"})
      apply(dialog, change);
    f.press("SaveButton");
    const QList<std::pair<const char *, QVariant>> expected = {
        {"/Points/Source", 1},           {"/Points/Countries", "de"},         {"/Points/HomeRadius", 30},
        {"/Points/EnableUpdates", false}, {"/Points/UpdatePeriod", 12},        {"/Welt2000/CountryFilter", "FR"},
        {"/Welt2000/HomeRadius", 250},   {"/Welt2000/LoadOutlandings", false}, {"/Welt2000/EnableUpdates", false},
        {"/Welt2000/UpdatePeriod", 365}, {"/Airspace/Countries", "ch,at"},    {"/Airspace/EnableUpdates", false},
        {"/Airspace/UpdatePeriod", 1},
    };
    for (const auto &[key, value] : expected)
      QCOMPARE(globalSettings->value(key).toString(), value.toString());
  }

  // What a Save announces of the point and airspace data, at most one point
  // signal.
  void saveDecisions_data()
  {
    QTest::addColumn<QStringList>("storedSettings");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    const QStringList welt{"/Points/Source=1"};
    // The point rows follow one pattern. A change in what gets loaded gives reloadPointData, and
    // that replaces the update check. Otherwise a new period, or updates being switched on, gives
    // the check of the source in use; with updates off a new period gives nothing.
    QTest::newRow("nothing") << none << none << none;
    QTest::newRow("openAIP period, updates on") << none << QStringList{"OpenAipPeriod=7"}
                                                << QStringList{"checkOpenAipPointData4Update"};
    QTest::newRow("openAIP period, updates off")
        << none << QStringList{"OpenAipUpdates=0", "OpenAipPeriod=7"} << none;
    QTest::newRow("openAIP updates switched on")
        << QStringList{"/Points/EnableUpdates=false"} << QStringList{"OpenAipUpdates=1"}
        << QStringList{"checkOpenAipPointData4Update"};
    // The entry is compared as typed: "DE" against the stored "de" counts as a change, although
    // "de" is what Save writes again. The reload also takes the place of the check the new period
    // would have caused.
    QTest::newRow("openAIP countries in capitals")
        << QStringList{"/Points/Countries=de"} << QStringList{"OpenAipCountries=DE", "OpenAipPeriod=7"}
        << QStringList{"reloadPointData"};
    QTest::newRow("openAIP countries with a blank")
        << QStringList{"/Points/Countries=de"} << QStringList{"OpenAipCountries=de "} << QStringList{"reloadPointData"};
    QTest::newRow("openAIP radius") << none << QStringList{"OpenAipRadius=50"} << QStringList{"reloadPointData"};
    // Settings of the source not in use are saved but announce nothing.
    QTest::newRow("Welt2000 setting under openAIP") << none << QStringList{"Welt2000Radius=50", "Welt2000Period=3"}
                                                     << none;
    QTest::newRow("source") << none << QStringList{"PointSource=1", "OpenAipPeriod=7"}
                            << QStringList{"reloadPointData"};
    QTest::newRow("Welt2000 outlandings") << welt << QStringList{"Welt2000Outlandings=0"}
                                          << QStringList{"reloadPointData"};
    QTest::newRow("Welt2000 filter") << welt << QStringList{"Welt2000Countries=DE"} << QStringList{"reloadPointData"};
    QTest::newRow("Welt2000 period") << welt << QStringList{"Welt2000Period=3"}
                                     << QStringList{"checkWelt20004Update"};
    QTest::newRow("Welt2000 period, updates off")
        << welt << QStringList{"Welt2000Updates=0", "Welt2000Period=3"} << none;
    QTest::newRow("unknown source") << QStringList{"/Points/Source=5"}
                                    << QStringList{"OpenAipRadius=50", "Welt2000Radius=50"} << none;
    // A new home position reloads the points even though both radii are off, and again replaces
    // the check for the new period.
    QTest::newRow("home longitude") << none << QStringList{"Longitude=5400000", "OpenAipPeriod=7"}
                                    << QStringList{"reloadPointData"};
    // The update check needs stored airspace countries; without them there is nothing to check, so
    // the next row expects no signal for the same change.
    QTest::newRow("airspace period with countries")
        << QStringList{"/Airspace/Countries=de"} << QStringList{"AirspacePeriod=3"}
        << QStringList{"checkOpenAipAsData4Update"};
    QTest::newRow("airspace period without countries") << none << QStringList{"AirspacePeriod=3"} << none;
    QTest::newRow("airspace countries only") << none << QStringList{"AirspaceCountries=de"} << none;
    // Point and airspace decisions are independent, so both signals come, the point one first. The
    // update switch goes off and on again, which leaves it as stored; the period of 9 is what
    // causes the check.
    QTest::newRow("point and airspace")
        << QStringList{"/Airspace/Countries=de"} << QStringList{"OpenAipRadius=10", "AirspaceUpdates=0",
                                                                "AirspacePeriod=9", "AirspaceUpdates=1"}
        << QStringList{"reloadPointData", "checkOpenAipAsData4Update"};
  }

  void saveDecisions()
  {
    QFETCH(QStringList, storedSettings);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);
    for (const QString &setting : storedSettings)
      globalSettings->setValue(setting.section('=', 0, 0), setting.section('=', 1));
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    // A context apart from the dialog keeps the list alive after Save. Recording starts after
    // open(), so signals from building the dialog do not count, while any sent by the changes
    // themselves would.
    QObject context;
    const QStringList *emitted = recordSignals(dialog, &context);
    for (const QString &change : changes)
      apply(dialog, change);
    f.press("SaveButton");
    QVERIFY(!f.dialog);
    QCOMPARE(*emitted, expected);
    // A source this version does not offer is written back as it was.
    if (storedSettings.contains("/Points/Source=5"))
      QCOMPARE(globalSettings->value("/Points/Source").toInt(), 5);
    // The tables were never shown: their selections stay as stored.
    QVERIFY(!globalSettings->contains("/Points/FileList"));
    // An unvisited table has no rows, and saving that as a selection would mean loading no files
    // at all.
    QVERIFY(!globalSettings->contains("/Airspace/FileList"));
  }

  void airspaceFileTable()
  {
    const QString folder = MapContents::getMapRootDirectory() + "/airspaces";
    for (const char *name : {"x.txt", "Y.TXT", "z.aip", "W.AIP", "notes.dat"})
      write(folder + '/' + name, "data");
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    auto *table = dialog->findChild<FileSelectionTable *>("AirspaceFiles");
    QCOMPARE(table->rowCount(), 0);
    clickPage(dialog, "Airspaces");
    QCOMPARE(table->horizontalHeaderItem(0)->text(), "Airspace Files in " + folder);
    // With no stored list everything is ticked. Sorting puts capitals before small letters, so
    // W.AIP and Y.TXT come before x.txt.
    QCOMPARE(rows(table),
             (QStringList{"[x] Check/Uncheck all", "[x] W.AIP", "[x] Y.TXT", "[x] x.txt", "[x] z.aip"}));
    // Qt toggles a user-checkable item by itself when its box is clicked, which would come on top
    // of the table's own handling of cellClicked.
    QVERIFY(!(table->item(1, 0)->flags() & (Qt::ItemIsUserCheckable | Qt::ItemIsSelectable)));

    // While "all" is ticked the files are frozen; unticking it unticks all.
    emit table->cellClicked(2, 0);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Checked);
    emit table->cellClicked(0, 0);
    QCOMPARE(rows(table), (QStringList{"[ ] Check/Uncheck all", "[ ] W.AIP", "[ ] Y.TXT", "[ ] x.txt", "[ ] z.aip"}));
    // Ticks x.txt in row 3, then clicks a row past the last one, 4, which has to be ignored.
    emit table->cellClicked(3, 0);
    emit table->cellClicked(9, 0); // no such row

    // A new visit drops the unsaved ticks.
    clickPage(dialog, "Airspaces");
    // Nothing was saved, so the revisit goes back to all files ticked. The next two clicks untick
    // all and tick x.txt, the one name stored below.
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    emit table->cellClicked(0, 0);
    emit table->cellClicked(3, 0);

    QObject context;
    const QStringList *emitted = recordSignals(dialog, &context);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/Airspace/FileList").toStringList(), QStringList{"x.txt"});
    QCOMPARE(*emitted, QStringList{"airspaceFileListChanged"});

    // A stored name checks only its row; a stored file that is gone drops out.
    globalSettings->setValue("/Airspace/FileList", QStringList{"z.aip", "gone.txt"});
    dialog = f.open();
    emitted = recordSignals(dialog, &context);
    clickPage(dialog, "Airspaces");
    table = dialog->findChild<FileSelectionTable *>("AirspaceFiles");
    QCOMPARE(rows(table), (QStringList{"[ ] Check/Uncheck all", "[ ] W.AIP", "[ ] Y.TXT", "[ ] x.txt", "[x] z.aip"}));
    f.press("SaveButton");
    // Saving writes the rows that are ticked, so gone.txt disappears from the setting, and the
    // shorter list counts as a change.
    QCOMPARE(globalSettings->value("/Airspace/FileList").toStringList(), QStringList{"z.aip"});
    QCOMPARE(*emitted, QStringList{"airspaceFileListChanged"});

    // The same selection again: no signal.
    dialog = f.open();
    emitted = recordSignals(dialog, &context);
    clickPage(dialog, "Airspaces");
    f.press("SaveButton");
    QVERIFY(emitted->isEmpty());

    // Nothing ticked at all is stored as an empty list, which loads nothing.
    dialog = f.open();
    clickPage(dialog, "Airspaces");
    emit dialog->findChild<FileSelectionTable *>("AirspaceFiles")->cellClicked(4, 0);
    f.press("SaveButton");
    // The default "All" would come back if the key were missing, so the empty result proves that
    // an empty list was stored.
    QCOMPARE(globalSettings->value("/Airspace/FileList", QStringList{"All"}).toStringList(), QStringList());
  }

  // The point file selection reloads only when it matters to the source
  // that is saved; with the source it reloads once.
  void pointFileSelection_data()
  {
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("openAIP") << 0 << QStringList{"reloadPointData"};
    QTest::newRow("source changed too") << 1 << QStringList{"reloadPointData"};
  }

  void pointFileSelection()
  {
    QFETCH(int, source);
    QFETCH(QStringList, expected);
    const QString folder = MapContents::getMapRootDirectory() + "/points";
    // The table lists the two .aip files; WELT2000.TXT in the same folder is left out.
    for (const char *name : {"de_wpt.aip", "de_nav.aip", "WELT2000.TXT"})
      write(folder + '/' + name, "data");
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    clickPage(dialog, "Points");
    auto *table = dialog->findChild<FileSelectionTable *>("PointFiles");
    QCOMPARE(table->horizontalHeaderItem(0)->text(), "Point Files in " + folder);
    QCOMPARE(rows(table), (QStringList{"[x] Check/Uncheck all", "[x] de_nav.aip", "[x] de_wpt.aip"}));
    emit table->cellClicked(0, 0);
    emit table->cellClicked(2, 0);
    dialog->findChild<QComboBox *>("PointSource")->setCurrentIndex(source);
    QObject context;
    const QStringList *emitted = recordSignals(dialog, &context);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/Points/FileList").toStringList(), QStringList{"de_wpt.aip"});
    QCOMPARE(*emitted, expected);

    // Under Welt2000 another openAIP selection reloads nothing.
    globalSettings->setValue("/Points/Source", 1);
    dialog = f.open();
    emitted = recordSignals(dialog, &context);
    clickPage(dialog, "Points");
    emit dialog->findChild<FileSelectionTable *>("PointFiles")->cellClicked(1, 0);
    f.press("SaveButton");
    // The list follows the table rows, not the order of ticking: de_nav.aip was added last and
    // comes first.
    QCOMPARE(globalSettings->value("/Points/FileList").toStringList(), (QStringList{"de_nav.aip", "de_wpt.aip"}));
    QVERIFY(emitted->isEmpty());
  }

  // The buttons of the dialog that the main window opens reach the downloads
  // of the map contents, and finished downloads refill the open tables.
  void downloadsFromTheMainWindowsDialog()
  {
    DownloadManager::setPause(0);
    QDir(served()).removeRecursively();
    HttpTestServer server(served());
    QVERIFY(server.listen());
    write(served() + "/de_wpt.aip", openAipFile("WAYPOINTS"));
    write(served() + "/de_nav.aip", openAipFile("NAVAIDS"));
    write(served() + "/de_hot.aip", openAipFile("HOTSPOTS"));
    write(served() + "/de_asp.aip", openAipFile("AIRSPACES"));
    write(served() + "/at_asp.aip", openAipFile("AIRSPACES"));

    ScriptedUserInteraction::installNew();
    MainWindow window;
    // One link ends in a slash and the other does not; requests for both must arrive under
    // /files/.
    globalSettings->setValue("/OpenAip/Link", server.url("/files/"));
    globalSettings->setValue("/Welt2000/Link", server.url("/files"));
    QAction *entry = nullptr;
    for (QAction *action : window.findChildren<QAction *>())
      if (action->text() == "Tevra &Setup...")
        entry = action;
    QVERIFY(entry);
    // The dialog is shown without blocking: the test works it while it is open.
    entry->trigger();
    QPointer<TevraConfig> dialog = window.findChild<TevraConfig *>();
    QVERIFY(dialog && dialog->isVisible());
    exerciseDownloads(*dialog, server);
    // A failing QVERIFY inside the helper returns from the helper alone, so the test has to look
    // for the failure and stop itself.
    if (QTest::currentTestFailed())
      return;
    dialog->findChild<QPushButton *>("CancelButton")->click();
    // The closed dialog is deleted later by a posted event. The test does not return to an event
    // loop here, so that event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    // Cancelled: what the buttons stored stays.
    QCOMPARE(globalSettings->value("/Points/Countries").toString(), QString("de"));
    QCOMPARE(globalSettings->value("/Airspace/Countries").toString(), QString("de at"));
    QCOMPARE(globalSettings->value("/Welt2000/CountryFilter").toString(), QString("DE"));
    QCOMPARE(globalSettings->value("/Welt2000/HomeRadius").toInt(), 120);
    QCOMPARE(globalSettings->value("/Welt2000/LoadOutlandings").toBool(), false);
    UserInteraction::install(nullptr);
  }

private:
  // Downloads points, airspaces and Welt2000 data in turn through the open dialog. The order
  // matters, since server.paths() keeps growing and is compared by position. The point folder must
  // be empty at the start, as the first check of the table shows.
  void exerciseDownloads(TevraConfig &dialog, HttpTestServer &server)
  {
    clickPage(&dialog, "Points");
    auto *points = dialog.findChild<FileSelectionTable *>("PointFiles");
    QCOMPARE(rows(points), QStringList{"[x] Check/Uncheck all"});
    // The spy exists before the click so that an early signal is not lost; wait() runs the event
    // loop in which the download takes place.
    QSignalSpy pointsDone(globalMapContents, &MapContents::pointsDownloaded);
    dialog.findChild<QLineEdit *>("OpenAipCountries")->setText(" DE ");
    dialog.findChild<QPushButton *>("OpenAipDownload")->click();
    QVERIFY(pointsDone.wait(10000));
    QCOMPARE(server.paths(), (QStringList{"/files/de_wpt.aip", "/files/de_nav.aip", "/files/de_hot.aip"}));
    // The finished download refills the table without another clickPage. Rows are sorted by name,
    // so they differ from the order of the requests above.
    QCOMPARE(rows(points),
             (QStringList{"[x] Check/Uncheck all", "[x] de_hot.aip", "[x] de_nav.aip", "[x] de_wpt.aip"}));

    clickPage(&dialog, "Airspaces");
    QSignalSpy airspacesDone(globalMapContents, &MapContents::airspacesDownloaded);
    dialog.findChild<QLineEdit *>("AirspaceCountries")->setText("de at");
    dialog.findChild<QPushButton *>("AirspaceDownload")->click();
    QVERIFY(airspacesDone.wait(10000));
    // mid(3) skips the three point files requested before. One airspace file is asked for per
    // country, in the order typed.
    QCOMPARE(server.paths().mid(3), (QStringList{"/files/de_asp.aip", "/files/at_asp.aip"}));
    QCOMPARE(rows(dialog.findChild<FileSelectionTable *>("AirspaceFiles")),
             (QStringList{"[x] Check/Uncheck all", "[x] at_asp.aip", "[x] de_asp.aip"}));

    clickPage(&dialog, "Points");
    dialog.findChild<QComboBox *>("PointSource")->setCurrentIndex(1);
    dialog.findChild<QLineEdit *>("Welt2000Countries")->setText("de");
    dialog.findChild<QSpinBox *>("Welt2000Radius")->setValue(120);
    dialog.findChild<QCheckBox *>("Welt2000Outlandings")->setChecked(false);
    dialog.findChild<QPushButton *>("Welt2000Download")->click();
    // The server folder holds no WELT2000.TXT, so the request itself is what is waited for, not a
    // finished download.
    QTRY_VERIFY_WITH_TIMEOUT(server.paths().contains("/files/WELT2000.TXT"), 10000);
  }
};

TEVRA_TEST_MAIN(TestMapDataPages)
#include "tst_mapdatapages.moc"
