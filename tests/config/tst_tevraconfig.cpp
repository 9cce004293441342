/*
 * Drives the settings dialog of the program with Qt Test: a test opens it through ConfigFixture,
 * changes widgets by code, presses Save or Cancel, and then looks at the stored keys, the running
 * units and the emitted signals. Settings, units and the installed language are shared by the
 * whole process, so init() puts them into a known state before a test starts. Message boxes,
 * colour and folder choosers are answered from queues in the fixture's scripted object, which must
 * be filled before the click that needs them. The helpers at the top take a text snapshot of the
 * settings for before-and-after comparison, switch pages and write small translation files.
 */
#include "app/mainwindow.h"
#include "base/colorsetting.h"
#include "config/configmapelement.h"
#include "config/languagesettings.h"
#include "configfixture.h"
#include "geo/altitude.h"
#include "geo/projectionbase.h"
#include "geo/distance.h"
#include "geo/wgspoint.h"
#include "lookeditorprobe.h"
#include "mapdata/mapcontents.h"
#include "mapdata/mapdatadownloads.h"
#include "mapview/map.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Every setting the program reads that the dialog writes, as its readers see
// it (with the readers' defaults), plus the looks the map draws with.
QStringList effectiveSettings()
{
  // The type of defaultValue matters as much as its value: it decides below how the stored value
  // is turned into text.
  struct Key
  {
    const char *key;
    QVariant defaultValue;
  };
  const QString data = QDir::homePath() + "/Tevra";
  // Coordinates are whole numbers with 600000 to the degree, so 27000000 is 45 degrees and
  // 32400000 is 54 degrees. A default here has to be the one used by the code that reads the key.
  // Otherwise a missing key and the same key written by the dialog would look like a change.
  const QList<Key> keys = {
      {"/Units/Altitude", 0},
      {"/Units/Distance", 2},
      {"/Units/Position", 0},
      {"/MapData/ProjectionType", 0},
      {"/LambertProjection/Parallel1", 32400000},
      {"/LambertProjection/Parallel2", 30000000},
      {"/LambertProjection/Origin", 0},
      {"/CylindricalProjection/Parallel", 27000000},
      {"/Scale/LowerLimit", 5},
      {"/Scale/UpperLimit", 1500},
      {"/Scale/SwitchScale", 250},
      {"/Scale/WaypointLabel", 400},
      {"/Scale/Border1", 200},
      {"/Scale/Border2", 500},
      {"/Scale/Border3", 1000},
      {"/Homesite/Name", QString()},
      {"/Homesite/Country", QString()},
      {"/Homesite/Latitude", 29125200},
      {"/Homesite/Longitude", 5364500},
      {"/PersonalData/PreName", QString()},
      {"/PersonalData/SurName", QString()},
      {"/PersonalData/Birthday", QString()},
      {"/PersonalData/PilotName", QString()},
      {"/PersonalData/Language", "??"},
      {"/Path/DefaultFlightDirectory", data},
      {"/Path/DefaultTaskDirectory", data},
      {"/Path/DefaultWaypointDirectory", data},
      {"/FlightPathLine/Altitude", 4},
      {"/FlightPathLine/Cycling", 4},
      {"/FlightPathLine/Speed", 4},
      {"/FlightPathLine/Vario", 4},
      {"/FlightPathLine/Solid", 4},
      {"/FlightPathLine/Engine", 4},
      {"/Points/Source", 0},
      {"/Points/HomeRadius", 0},
      {"/Points/EnableUpdates", true},
      {"/Points/UpdatePeriod", 30},
      {"/Points/FileList", QStringList{"All"}},
      {"/Welt2000/HomeRadius", 0},
      {"/Welt2000/LoadOutlandings", true},
      {"/Welt2000/EnableUpdates", true},
      {"/Welt2000/UpdatePeriod", 30},
      {"/Airspace/EnableUpdates", true},
      {"/Airspace/UpdatePeriod", 30},
      {"/Airspace/FileList", QStringList{"All"}},
      {"/Waypoints/DefaultWaypointCatalog", 1},
  };
  QStringList values;
  for (const Key &k : keys) {
    // A missing key takes the default, so a key that Save adds with its default value gives the
    // same line as before.
    const QVariant v = globalSettings->value(k.key, k.defaultValue);
    QString text = v.toString();
    // Brings the value to the type of its default before printing it. A number or flag held as
    // text in the settings file then prints like one set in memory, and a file list is joined with
    // '|' because toString() gives nothing for a list of several entries.
    if (k.defaultValue.typeId() == QMetaType::Int)
      text = QString::number(v.toInt());
    else if (k.defaultValue.typeId() == QMetaType::Bool)
      text = v.toBool() ? "true" : "false";
    else if (k.defaultValue.typeId() == QMetaType::QStringList)
      text = v.toStringList().join('|');
    values << QString("%1=%2").arg(k.key, text);
  }
  values << "map=" + MapContents::getMapRootDirectory();
  // The country entries as the downloads and the Welt2000 reader take them.
  values << "point countries=" + MapDataDownloads::countryCodes("/Points/Countries").join(',');
  values << "airspace countries=" + MapDataDownloads::countryCodes("/Airspace/Countries").join(',');
  // Upper case on both sides of the comparison, so a filter stored as "de fr" may come back as "DE
  // FR" without counting as a change.
  values << "Welt2000 filter=" + globalSettings->value("/Welt2000/CountryFilter", QString()).toString().toUpper();
  // The name is only asked for when a default catalogue exists; otherwise the fixed word "none"
  // stands in the list.
  values << "default catalogue=" +
                (TevraConfig::existsDefaultWaypointCatalog() ? TevraConfig::getDefaultWaypointCatalog() : "none");
  const QList<std::pair<const char *, QColor>> colors = {
      {"/FlightColor/LeftTurn", QColor(255, 50, 0)},  {"/FlightColor/RightTurn", QColor(50, 255, 0)},
      {"/FlightColor/MixedTurn", QColor(200, 0, 200)}, {"/FlightColor/Straight", QColor(0, 50, 255)},
      {"/FlightColor/Solid", QColor(0, 100, 200)},     {"/FlightColor/EngineNoise", QColor(255, 255, 255)},
  };
  // name() prints a colour as #rrggbb, so it doesn't matter in which form the setting was stored.
  // QColor(0, 100, 200), for example, gives #0064c8.
  for (const auto &[key, color] : colors)
    values << QString(key) + '=' + ColorSetting::read(key, color).name();

  // The looks of every element type at every screen and print level; the
  // warnings of types without a look are not the point here.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  // A separate object that reads the settings as they are now, so the snapshot doesn't depend on
  // what another map configuration has loaded earlier.
  MapConfig config;
  config.slotReadConfig();
  // A type adds ten lines, two for each of four screen levels and one for each of two print
  // levels, which makes 750 lines for the 75 type ids. The order is fixed, so two snapshots can be
  // compared index by index.
  for (int typeId = 0; typeId < 75; ++typeId) {
    for (int level = 0; level < 4; ++level) {
      // The getters below take only the type id and answer for the level chosen here, so this call
      // has to come first.
      config.slotSetMatrixValues(level, false);
      const QPen pen = config.getDrawPen(typeId);
      values << QString("%1/%2 pen %3 %4 %5 %6 %7 %8")
                    .arg(typeId)
                    .arg(level)
                    .arg(pen.color().name())
                    .arg(pen.width())
                    .arg(int(pen.style()))
                    .arg(config.getDrawBrush(typeId).color().name())
                    .arg(int(config.getDrawBrush(typeId).style()))
                    .arg(config.isBorder(typeId));
      values << QString("%1/%2 opacity %3").arg(typeId).arg(level).arg(config.getAsOpacity(typeId));
    }
    for (int print = 0; print < 2; ++print) {
      // Selects the print level in the same way; the print getters have no level argument either.
      config.slotSetPrintMatrixValues(print);
      const QPen pen = config.getPrintPen(typeId);
      values << QString("%1/print%2 %3 %4 %5 %6 %7 %8")
                    .arg(typeId)
                    .arg(print)
                    .arg(pen.color().name())
                    .arg(pen.width())
                    .arg(int(pen.style()))
                    .arg(config.getPrintBrush(typeId).color().name())
                    .arg(int(config.getPrintBrush(typeId).style()))
                    .arg(config.isPrintBorder(typeId));
    }
  }
  // The old handler has to come back before the function returns. With the silent one left in
  // place, warnings would no longer reach Qt Test, and tests that announce a warning with
  // ignoreMessage() would fail because it never arrives.
  qInstallMessageHandler(previous);
  return values;
}

// Finds a top-level entry by the key in its user data, not by its visible text, because the two
// can differ: the page shown as "Waypoint Catalog" has the key "Waypoints". Gives null for an
// unknown key.
QTreeWidgetItem *treeItem(TevraConfig *dialog, const QString &key)
{
  auto *tree = dialog->findChild<QTreeWidget *>();
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
      return tree->topLevelItem(i);
  return nullptr;
}

// Calls the dialog's slot directly instead of simulating a mouse click, so the tree need not be
// visible. The key must exist, since a null item from treeItem() would be passed on unchecked.
void clickPage(TevraConfig *dialog, const QString &key)
{
  dialog->slotPageClicked(treeItem(dialog, key), 0);
}

// A translation file as lrelease writes it, holding one message: source
// in context translated as translation (none: an empty but loadable file).
void writeTranslation(const QString &folder, const QString &name, const QByteArray &context = {},
                      const QByteArray &source = {}, const QString &translation = {})
{
  // Appends a number with its highest byte first, as the .qm format wants it on every machine.
  // 258, which is 0x102, becomes the bytes 0, 0, 1, 2.
  auto be32 = [](QByteArray &out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out += char((value >> shift) & 0xff);
  };
  // A section of the file is one tag byte, the length of the data in four bytes, and then the data
  // itself.
  auto block = [&be32](QByteArray &out, char tag, const QByteArray &data) {
    out += tag;
    be32(out, quint32(data.size()));
    out += data;
  };
  // The signature at the start of a .qm file. The length is given explicitly, so the array takes
  // exactly 16 bytes and doesn't search for a terminating zero.
  QByteArray file("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16);
  // Without a source text the file ends after the signature. That is enough for tests that only
  // need the file to exist and load.
  if (!source.isEmpty()) {
    QByteArray message;
    message += char(3); // translation, UTF-16 big endian
    QByteArray utf16;
    // Writes the high byte of each UTF-16 unit first, so U+00FC becomes the bytes 0x00 and 0xfc.
    for (const QChar c : translation) {
      utf16 += char(c.unicode() >> 8);
      utf16 += char(c.unicode() & 0xff);
    }
    // The length counts bytes, not characters: a translation of four characters is announced as 8.
    be32(message, quint32(utf16.size()));
    message += utf16;
    message += char(7); // context
    be32(message, quint32(context.size()));
    message += context;
    message += char(6); // source text
    be32(message, quint32(source.size()));
    message += source;
    message += char(1); // end
    // The ELF hash of the source text, by which QTranslator looks up a message. It has to match
    // Qt's own calculation, or the message would never be found. After the two letters "Me" it is
    // 0x4d * 16 + 0x65 = 0x535.
    uint hash = 0;
    for (const char c : source) {
      hash = (hash << 4) + uchar(c);
      // Once bits reach the top four places they are folded back into bits 4 to 7 and then
      // cleared, so the next shift by four loses nothing.
      if (const uint g = hash & 0xf0000000)
        hash ^= g >> 24;
      hash &= ~0xf0000000u;
    }
    QByteArray hashes;
    // Qt replaces a hash of zero by 1 when it looks up a message, so the table has to do the same.
    be32(hashes, hash ? hash : 1);
    // Offset of the message within the message section. It is 0 because the file holds just one
    // message.
    be32(hashes, 0);
    block(file, '\x42', hashes);
    block(file, '\x69', message);
  }
  // Creates missing parent folders too, which is needed because init() removes the whole
  // installation folder.
  QDir().mkpath(folder);
  QFile out(folder + '/' + name);
  // On failure QVERIFY marks the test as failed but returns from this helper only; the calling
  // test carries on.
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(file);
}

QStringList comboTexts(const QComboBox *box)
{
  QStringList texts;
  for (int i = 0; i < box->count(); ++i)
    texts << box->itemText(i);
  return texts;
}

} // namespace

// Qt Test runs the private slots as test functions, except for init(), which it calls before them,
// and the slots ending in _data, which supply the rows for the test of the same name.
class TestTevraConfig : public QObject
{
  Q_OBJECT

private slots:
  // Runs before each test function and each data row. The clean-up belongs here rather than at the
  // end of a test, because a failed QVERIFY or QCOMPARE leaves the test at once and would skip it.
  void init()
  {
    globalSettings->clear();
    WGSPoint::coordinateFormat = 0;
    Altitude::altitudeUnit = 0;
    // Unit 2 is also the default that effectiveSettings() assumes for /Units/Distance, so cleared
    // settings and the running unit agree.
    Distance::setUnit(2);
    TevraConfig::setLanguage("en");
    installRoot = TestEnv::home() + "/install";
    // Drops translations written by an earlier test. The folder isn't created again here, so a
    // test that calls no writeTranslation() runs without one.
    QDir(installRoot).removeRecursively();
    globalSettings->setValue("/Path/InstallRoot", installRoot);
  }

  // Checks the tree's entries and their order, the page shown first, and that a click on an entry
  // switches to its page. An unknown key must leave the current page alone.
  void pagesInTheTree()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    auto *tree = dialog->findChild<QTreeWidget *>();
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      texts << tree->topLevelItem(i)->text(0);
    QCOMPARE(texts, (QStringList{"Airspaces", "Flight Display", "Identity", "Map Elements", "Map Projection",
                                 "Map Scales", "Paths", "Points", "Units", "Waypoint Catalog"}));
    QCOMPARE(dialog->currentPageKey(), QString("Identity"));

    for (const char *key : {"Paths", "Map Elements", "Map Scales", "Flight Display", "Map Projection", "Points",
                            "Airspaces", "Waypoints", "Units"}) {
      clickPage(dialog, key);
      QCOMPARE(dialog->currentPageKey(), QString(key));
    }
    // An item that belongs to no tree is enough, as the slot is handed the item directly and the
    // key is in its user data.
    QTreeWidgetItem unknown;
    unknown.setData(0, Qt::UserRole, "Gliders");
    // Has to be announced before the call. Qt Test also fails the test if the announced warning
    // doesn't come.
    QTest::ignoreMessage(QtWarningMsg, "TevraConfig::slotPageClicked: Unknown item \"Gliders\" received!");
    dialog->slotPageClicked(&unknown, 0);
    QCOMPARE(dialog->currentPageKey(), QString("Units"));
  }

  // The first row runs on the settings left by init(), where the defaults apply; the second fills
  // in many values that differ from the defaults.
  void untouchedSaveKeepsEveryEffectiveValue_data()
  {
    QTest::addColumn<bool>("customised");
    QTest::newRow("fresh installation") << false;
    QTest::newRow("customised settings") << true;
  }

  // Opening the dialog and saving without a change must leave each reader of the settings with the
  // value it had before. The snapshot is taken before and after, and Save must send none of the
  // reload or update signals.
  void untouchedSaveKeepsEveryEffectiveValue()
  {
    QFETCH(bool, customised);
    if (customised) {
      globalSettings->setValue("/Units/Altitude", 1);
      globalSettings->setValue("/Units/Distance", 4);
      globalSettings->setValue("/Units/Position", 2);
      globalSettings->setValue("/MapData/ProjectionType", 1);
      globalSettings->setValue("/LambertProjection/Parallel1", 31000000);
      globalSettings->setValue("/CylindricalProjection/Parallel", 28000000);
      // Lies between the slider steps 200 and 210, so the slider can't show it. It must be kept,
      // not rounded to 200.
      globalSettings->setValue("/Scale/Border1", 203);
      // Lies above 1500, the value of the slider's last position, and must survive saving as well.
      globalSettings->setValue("/Scale/UpperLimit", 2000);
      globalSettings->setValue("/Scale/SwitchScale", 5);
      globalSettings->setValue("/Homesite/Name", "Hahnweide");
      globalSettings->setValue("/Homesite/Country", "DE");
      globalSettings->setValue("/Homesite/Latitude", 29035560);
      globalSettings->setValue("/Homesite/Longitude", -5364512);
      globalSettings->setValue("/PersonalData/PreName", "Hanna");
      globalSettings->setValue("/PersonalData/SurName", "Reitsch");
      globalSettings->setValue("/PersonalData/PilotName", "H. Reitsch");
      globalSettings->setValue("/PersonalData/Language", "it"); // no translation installed
      globalSettings->setValue("/Path/DefaultMapDirectory", TestEnv::home() + "/maps");
      // This colour is stored as a QColor and the next one as a colour name, so both forms are
      // read back.
      globalSettings->setValue("/FlightColor/Straight", QColor(1, 2, 3));
      globalSettings->setValue("/FlightColor/Solid", "green");
      globalSettings->setValue("/FlightPathLine/Vario", 7);
      globalSettings->setValue("/Map/Highway/Color2", "#010203");
      globalSettings->setValue("/Map/Airspace-F/PenSize4", 2);
      globalSettings->setValue("/Map/Forest/Border3", false);
      globalSettings->setValue("/Map/Forest/Border4", false);
      globalSettings->setValue("/Map/Airspace-C/Opacity2", 55);
      globalSettings->setValue("/Map/Road/PrintPenStyle1", int(Qt::DashDotLine));
      globalSettings->setValue("/Points/Source", 1);
      // The mixed case is deliberate input: the snapshot compares the country list as
      // MapDataDownloads returns it, not the raw string.
      globalSettings->setValue("/Points/Countries", "DE;at");
      globalSettings->setValue("/Points/HomeRadius", 40);
      globalSettings->setValue("/Points/EnableUpdates", false);
      globalSettings->setValue("/Points/UpdatePeriod", 7);
      globalSettings->setValue("/Points/FileList", QStringList{"de_wpt.aip"});
      globalSettings->setValue("/Welt2000/CountryFilter", "de fr");
      globalSettings->setValue("/Welt2000/HomeRadius", 250);
      globalSettings->setValue("/Welt2000/LoadOutlandings", false);
      globalSettings->setValue("/Welt2000/EnableUpdates", false);
      globalSettings->setValue("/Welt2000/UpdatePeriod", 90);
      globalSettings->setValue("/Airspace/Countries", "AT");
      globalSettings->setValue("/Airspace/EnableUpdates", false);
      globalSettings->setValue("/Airspace/UpdatePeriod", 1);
      globalSettings->setValue("/Airspace/FileList", QStringList{"x.txt"});
      const QString catalog = TestEnv::home() + "/alps.tevrawp";
      // Opening the file for writing creates it empty, so the catalogue named in the settings
      // exists when the snapshot is taken.
      QFile file(catalog);
      QVERIFY(file.open(QIODevice::WriteOnly));
      globalSettings->setValue("/Waypoints/DefaultWaypointCatalog", 2);
      globalSettings->setValue("/Waypoints/DefaultCatalogName", catalog);
    }
    // Gives the language box a second entry besides "en" in both rows, so there is another
    // language that an untouched save could wrongly pick.
    writeTranslation(installRoot + "/translations", "tevra_de.qm");
    const QStringList before = effectiveSettings();

    ConfigFixture f;
    // The spies must exist before Save is pressed, because the signals are sent during the click.
    // They can still be read after the dialog is gone, since the recorded calls belong to the spy.
    QSignalSpy reload(f.open(), &TevraConfig::reloadPointData);
    QSignalSpy pointUpdates(f.dialog.data(), &TevraConfig::checkOpenAipPointData4Update);
    QSignalSpy welt2000Updates(f.dialog.data(), &TevraConfig::checkWelt20004Update);
    QSignalSpy airspaceUpdates(f.dialog.data(), &TevraConfig::checkOpenAipAsData4Update);
    QSignalSpy airspaceFiles(f.dialog.data(), &TevraConfig::airspaceFileListChanged);
    QSignalSpy scales(f.dialog.data(), &TevraConfig::scaleChanged);
    QSignalSpy ok(f.dialog.data(), &TevraConfig::configOk);
    f.press("SaveButton");
    // The dialog deletes itself on closing, and the fixture's pointer is then null. From here on
    // only the spies and the settings may be used.
    QVERIFY(!f.dialog);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(reload.count(), 0);
    QCOMPARE(pointUpdates.count() + welt2000Updates.count() + airspaceUpdates.count() + airspaceFiles.count(), 0);
    // The scale limits are announced on Save even when nothing changed. They carry the stored
    // values, so the customised row reports 2000 and not the slider's highest value of 1500.
    QCOMPARE(scales.count(), 1);
    QCOMPARE(scales.at(0).at(0).toInt(), 5);
    QCOMPARE(scales.at(0).at(1).toInt(), customised ? 2000 : 1500);
    QVERIFY(f.scripted->asked.isEmpty()); // no language notice
    QCOMPARE(globalSettings->value("/GeneralOptions/Version").toString(), QString("4.1"));

    const QStringList after = effectiveSettings();
    // Comparing line by line makes a failure show the key and both values rather than just two
    // lists that differ.
    for (int i = 0; i < before.size(); ++i)
      QCOMPARE(after.at(i), before.at(i));
  }

  // Changes something on many pages and also confirms the reset to defaults, then cancels. The
  // stored values and the running units must stay as they were; only the window geometry may be
  // written.
  void cancelWritesNothingButTheGeometry()
  {
    globalSettings->setValue("/Units/Distance", 3);
    globalSettings->sync();
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    f.page<QLineEdit>("IdentityPage", "Forename")->setText("Otto");
    auto *distance = f.page<QComboBox>("UnitPage", "UnitDistance");
    // Looks up the row by the unit's number, so the test doesn't depend on the order in which the
    // units are listed.
    distance->setCurrentIndex(distance->findData(4));
    f.page<QSlider>("MapScalePage", "Border2")->setValue(80);
    f.page<QComboBox>("MapProjectionPage", "ProjectionType")->setCurrentIndex(1);
    dialog->findChild<QComboBox *>("PointSource")->setCurrentIndex(1);
    dialog->findChild<QLineEdit *>("OpenAipCountries")->setText("fr");
    dialog->findChild<QCheckBox *>("AirspaceUpdates")->setChecked(false);
    clickPage(dialog, "Airspaces");
    // Sends the signal of a click on the first cell by hand, which needs no visible table and no
    // mouse position.
    emit dialog->findChild<QTableWidget *>("AirspaceFiles")->cellClicked(0, 0);
    for (QRadioButton *mode : f.pageWidget("WaypointPage")->findChildren<QRadioButton *>())
      if (mode->text() == "Empty")
        mode->click();
    // The answer has to be queued first, because the question is asked and answered within
    // click().
    f.scripted->answers << QMessageBox::Yes;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
      if (button->text() == "Defaults")
        button->click();
    QCOMPARE(f.scripted->asked.size(), 1);
    QCOMPARE(f.scripted->asked.at(0).title, QString("Reset to Defaults?"));

    QSignalSpy ok(dialog, &TevraConfig::configOk);
    const QStringList keysBefore = globalSettings->allKeys();
    f.press("CancelButton");
    QVERIFY(!f.dialog);
    QCOMPARE(ok.count(), 0);
    QStringList keysAfter = globalSettings->allKeys();
    // allKeys() lists keys without the leading slash that setValue() and contains() accept, hence
    // the different spelling here and in the last check.
    keysAfter.removeAll("TevraConfig/Geometry");
    QCOMPARE(keysAfter, keysBefore);
    QCOMPARE(globalSettings->value("/Units/Distance").toInt(), 3);
    // 2 is what init() set. Opening the dialog doesn't apply the stored 3 to the running program,
    // and neither does Cancel.
    QCOMPARE(Distance::getUnit(), 2);
    QVERIFY(globalSettings->contains("/TevraConfig/Geometry"));
  }

  // The size is stored even on Cancel, and the next dialog already has it when it is opened,
  // before it is shown.
  void geometryIsRestored()
  {
    ConfigFixture f;
    f.open()->resize(777, 555);
    f.dialog->show();
    f.press("CancelButton");
    TevraConfig *dialog = f.open();
    QCOMPARE(dialog->size(), QSize(777, 555));
  }

  // Each page's widgets reach their keys; units, projection, scales and looks
  // take effect at once on Save, before the last signal.
  void saveWritesEveryPage()
  {
    // Edits are made first, one page after the other; the receivers are connected just before
    // Save, so they record only what the click sends.
    ConfigFixture f;
    TevraConfig *dialog = f.open();

    f.page<QLineEdit>("IdentityPage", "Forename")->setText("Hanna");
    // The blank at the end is kept in the stored surname, but the pilot name built from both names
    // must come out without it.
    f.page<QLineEdit>("IdentityPage", "Surname")->setText("Reitsch ");
    f.page<QLineEdit>("IdentityPage", "Birthday")->setText("29.3.1912");
    f.page<QLineEdit>("IdentityPage", "Homesite")->setText("Wasserkuppe");
    // Key events instead of setText(), so that the field's handling of typed input takes part: the
    // small letters arrive as capitals.
    QTest::keyClicks(f.page<QLineEdit>("IdentityPage", "Country"), "de");
    QCOMPARE(f.page<QLineEdit>("IdentityPage", "Country")->text(), QString("DE"));

    // The second field is the one for tasks. The folder doesn't exist, and the path is still
    // stored as typed.
    f.pageWidget("PathPage")->findChildren<QLineEdit *>().at(1)->setText("/no/such/tasks");

    auto *altitude = f.page<QComboBox>("UnitPage", "UnitAltitude");
    altitude->setCurrentIndex(altitude->findData(1));
    auto *position = f.page<QComboBox>("UnitPage", "UnitPosition");
    position->setCurrentIndex(position->findData(1));

    f.page<QSpinBox>("FlightPage", "Engine")->setValue(9);
    f.scripted->colors << QColor(0, 255, 0);
    f.page<QPushButton>("FlightPage", "MixedTurn")->click();

    auto *type = f.page<QComboBox>("MapProjectionPage", "ProjectionType");
    type->setCurrentIndex(1);
    // setCurrentIndex() sends no activated signal, as Qt reserves that for a choice made by the
    // user. It is therefore sent by hand after the index has been set.
    emit type->activated(1);

    // Up to position 40 a slider step is worth 5, so position 3 means 15 here and position 30
    // means 150 for the first border.
    f.page<QSlider>("MapScalePage", "LowerLimit")->setValue(3);
    f.page<QSlider>("MapScalePage", "Border1")->setValue(30);

    auto *draw = dialog->findChild<ConfigMapElement *>("configDrawWidget");
    LookEditorProbe probe(*draw);
    probe.widths[0]->setValue(9); // Airspace A, level 1

    QStringList order;
    // One receiver serves both signals, as they carry no arguments; the captured signal tells
    // which word to append. The list then shows the order in which they were sent.
    for (auto signal : {&TevraConfig::saveConfig, &TevraConfig::configOk})
      connect(dialog, signal, this, [&order, signal] { order << (signal == &TevraConfig::configOk ? "ok" : "save"); });
    connect(dialog, &TevraConfig::scaleChanged, this, [&order](int lower, int upper) {
      order << QString("scales %1 %2").arg(lower).arg(upper);
    });
    // Starts with a value that is no unit, so the later check fails if configOk never comes. The
    // unit is read inside the signal to show that it is already in force at that moment, not
    // merely after Save has returned.
    int unitWhenOk = -1;
    connect(dialog, &TevraConfig::configOk, this, [&unitWhenOk] { unitWhenOk = Altitude::altitudeUnit; });
    // Lets the map configuration read the stored looks again when configOk comes. The pen and
    // scale checks at the end depend on this connection.
    connect(dialog, &TevraConfig::configOk, f.config.get(), &MapConfig::slotReadConfig);
    f.press("SaveButton");

    QCOMPARE(order, (QStringList{"save", "scales 15 1500", "ok"}));
    QCOMPARE(unitWhenOk, 1);
    QCOMPARE(WGSPoint::coordinateFormat, 1);
    QCOMPARE(globalSettings->value("/Units/Altitude").toInt(), 1);
    QCOMPARE(globalSettings->value("/PersonalData/PreName").toString(), QString("Hanna"));
    QCOMPARE(globalSettings->value("/PersonalData/SurName").toString(), QString("Reitsch "));
    QCOMPARE(globalSettings->value("/PersonalData/PilotName").toString(), QString("Hanna Reitsch"));
    QCOMPARE(globalSettings->value("/PersonalData/Birthday").toString(), QString("29.3.1912"));
    QCOMPARE(globalSettings->value("/Homesite/Name").toString(), QString("Wasserkuppe"));
    QCOMPARE(globalSettings->value("/Homesite/Country").toString(), QString("DE"));
    QCOMPARE(globalSettings->value("/Path/DefaultTaskDirectory").toString(), QString("/no/such/tasks"));
    QCOMPARE(globalSettings->value("/FlightPathLine/Engine").toInt(), 9);
    QCOMPARE(globalSettings->value("/FlightColor/MixedTurn").toString(), QString("#00ff00"));
    // Only one colour was chosen, yet this untouched one is stored too, with its default
    // QColor(255, 50, 0), which is #ff3200.
    QCOMPARE(globalSettings->value("/FlightColor/LeftTurn").toString(), QString("#ff3200"));
    QCOMPARE(globalSettings->value("/Scale/LowerLimit").toInt(), 15);
    QCOMPARE(globalSettings->value("/Scale/Border1").toInt(), 150);
    QCOMPARE(globalSettings->value("/MapData/ProjectionType").toInt(), 1);
    // Changing to the cylindrical projection without moving the home site keeps the default
    // parallel.
    QCOMPARE(globalSettings->value("/CylindricalProjection/Parallel").toInt(), 27000000);
    QCOMPARE(globalSettings->value("/Map/Airspace-A/PenSize1").toInt(), 9);
    // The map configuration read the looks, which re-initialised the matrix.
    f.config->slotSetMatrixValues(0, false);
    // The pen asked for by type id 21 has the width entered for Airspace A. The look editor counts
    // differently: its shownElementId() is 6 for the element it shows first.
    QCOMPARE(f.config->getDrawPen(21).width(), 9);
    QCOMPARE(f.matrix->getScale(0), 15.0);
    QCOMPARE(f.matrix->getScale(1), 150.0);
    QCOMPARE(f.matrix->getProjection()->projectionType(), int(ProjectionBase::Cylindric));
  }

  // After Save the settings file may be neither readable nor writable for the group and others,
  // while its owner can still read it.
  void settingsFileIsPrivate()
  {
    ConfigFixture f;
    f.open();
    f.press("SaveButton");
    const QFile::Permissions mode = QFile::permissions(globalSettings->fileName());
    QCOMPARE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(mode & QFile::ReadOwner);
    // A later write of the settings keeps the mode.
    globalSettings->setValue("/Units/Altitude", 1);
    globalSettings->sync();
    QCOMPARE(QFile::permissions(globalSettings->fileName()) & QFile::ReadOther, QFile::Permissions());
  }

  // In a QDialog, Return in a line edit normally presses the default button, which would close
  // this dialog in the middle of typing. Both Return and the keypad's Enter must do nothing of
  // that kind.
  void returnPressesNoButton()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    dialog->show();
    QSignalSpy ok(dialog, &TevraConfig::configOk);
    QLineEdit *forename = f.page<QLineEdit>("IdentityPage", "Forename");
    forename->setFocus();
    QTest::keyClick(forename, Qt::Key_Return);
    QTest::keyClick(forename, Qt::Key_Enter);
    // The pointer is tested first because it would be null if a key press had closed the dialog.
    QVERIFY(f.dialog && f.dialog->isVisible());
    QCOMPARE(ok.count(), 0);
  }

  // --- identity and languages ---------------------------------------------

  void homeSiteFromTheLoadedAirfields()
  {
    ConfigFixture f;
    // The points must be loaded before the dialog opens if they are to appear in the airfield
    // list.
    f.loadPoints({{"Aalen", "APT", "DE"}, {"Bopfingen", "GLIDING", "DE"}});
    TevraConfig *dialog = f.open();
    dialog->show();
    auto *list = f.page<QComboBox>("AirfieldSelectionList");
    list->setCurrentIndex(list->findText("Bopfingen"));
    for (QPushButton *button : f.pageWidget("AirfieldSelectionList")->findChildren<QPushButton *>())
      if (button->text() == "Set")
        button->click();
    QCOMPARE(f.page<QLineEdit>("IdentityPage", "Homesite")->text(), QString("Bopfingen"));
    QCOMPARE(f.page<QLineEdit>("IdentityPage", "Country")->text(), QString("DE"));
    // 47.01 degrees times 600000 is about 28206000. The expected value is written as the same
    // product cut to int, so floating-point rounding can't make the two sides differ.
    QCOMPARE(f.page<LatEdit>("IdentityPage")->getCoordinate(), int(47.01 * 600000));

    // A moved home site reloads the points, and in the cylindrical projection
    // its latitude becomes the standard parallel.
    auto *type = f.page<QComboBox>("MapProjectionPage", "ProjectionType");
    type->setCurrentIndex(1);
    emit type->activated(1);
    QSignalSpy reload(dialog, &TevraConfig::reloadPointData);
    f.press("SaveButton");
    QCOMPARE(reload.count(), 1);
    QCOMPARE(globalSettings->value("/Homesite/Latitude").toInt(), int(47.01 * 600000));
    QCOMPARE(globalSettings->value("/CylindricalProjection/Parallel").toInt(), int(47.01 * 600000));
  }

  // Moving the home site by its longitude alone also reloads the points. 6000000 is 10 degrees. In
  // the Lambert projection, the default, the cylindrical parallel must not follow the home site.
  void longitudeAloneReloadsInLambert()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    f.page<LongEdit>("IdentityPage")->setCoordinate(6000000);
    QSignalSpy reload(dialog, &TevraConfig::reloadPointData);
    f.press("SaveButton");
    QCOMPARE(reload.count(), 1);
    // Both outcomes are right here: the key is missing, or it holds the default of 45 degrees.
    QVERIFY(!globalSettings->contains("/CylindricalProjection/Parallel") ||
            globalSettings->value("/CylindricalProjection/Parallel").toInt() == 27000000);
  }

  // With both names empty no pilot name is stored at all. With only a surname the pilot name is
  // that surname, without a blank in front.
  void pilotNameFollowsTheNames()
  {
    ConfigFixture f;
    f.open();
    f.press("SaveButton");
    // Nothing to declare yet.
    QVERIFY(!globalSettings->contains("/PersonalData/PilotName"));
    f.open();
    f.page<QLineEdit>("IdentityPage", "Surname")->setText("Schmidt");
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/PersonalData/PilotName").toString(), QString("Schmidt"));
  }

  void languageListFromTheTranslationFolder()
  {
    const QString folder = installRoot + "/translations";
    // Only tevra_fr.qm should add an entry. A code with a region, one in capitals and a file of
    // the Qt library are left out of the list, and "en" is offered without having a file.
    for (const char *name : {"tevra_fr.qm", "tevra_pt_BR.qm", "tevra_XY.qm", "qt_de.qm"})
      writeTranslation(folder, name);
    // Holds a translation for the title of the restart notice, which shows later that the new
    // language is in use before the notice appears.
    writeTranslation(folder, "tevra_de.qm", "TevraConfig", "Restart Tevra", "Tevra neu starten");
    globalSettings->setValue("/PersonalData/Language", "fr");
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    auto *box = f.page<QComboBox>("IdentityPage", "Language");
    QCOMPARE(comboTexts(box), (QStringList{"de", "en", "fr"}));
    QCOMPARE(box->currentText(), QString("fr"));

    // An unsaved choice is replaced by the stored one on the next visit.
    box->setCurrentIndex(0);
    // The activated signal marks a choice by the user. Leaving the page and coming back must still
    // bring back the stored "fr".
    emit box->activated(0);
    clickPage(dialog, "Paths");
    clickPage(dialog, "Identity");
    QCOMPARE(box->currentText(), QString("fr"));

    // Choosing another language stores and installs it and tells once.
    box->setCurrentIndex(0);
    emit box->activated(0);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/PersonalData/Language").toString(), QString("de"));
    QCOMPARE(f.scripted->asked.size(), 1);
    // Already in the new language.
    QCOMPARE(f.scripted->asked.at(0).title, QString("Tevra neu starten"));
    QCOMPARE(f.scripted->asked.at(0).icon, QMessageBox::Information);

    // The stored language chosen again: nothing.
    f.open();
    f.press("SaveButton");
    // The script keeps collecting over both dialogs, so a count that is still 1 means that the
    // second Save asked nothing.
    QCOMPARE(f.scripted->asked.size(), 1);
    TevraConfig::setLanguage("en");
  }

  // Before the program stored its installation root the translations are
  // looked for beside the program, never in "/translations".
  void translationsWithoutAnInstallationRoot()
  {
    // init() has stored an installation root, so it must be taken out to get the state before the
    // first start.
    globalSettings->remove("/Path/InstallRoot");
    QCOMPARE(LanguageSettings::programFolders().first(),
             QCoreApplication::applicationDirPath() + "/translations");
  }

  // A stored language without its files keeps being the stored one while the
  // box is left alone; without a folder only "en" is offered.
  void missingTranslationsChangeNoLanguage()
  {
    globalSettings->setValue("/PersonalData/Language", "it");
    ConfigFixture f;
    f.open();
    QCOMPARE(comboTexts(f.page<QComboBox>("IdentityPage", "Language")), QStringList{"en"});
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/PersonalData/Language").toString(), QString("it"));
    QVERIFY(f.scripted->asked.isEmpty());

    // Chosen on purpose, "en" is stored.
    f.open();
    auto *box = f.page<QComboBox>("IdentityPage", "Language");
    // "en" is the only entry and already the current one, so its index can't change. The activated
    // signal alone tells the dialog that the user chose it.
    emit box->activated(0);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/PersonalData/Language").toString(), QString("en"));
    QCOMPARE(f.scripted->asked.size(), 1);
  }

  // result is what setLanguage() returns, installs tells whether texts come out translated
  // afterwards. The two can differ: with only the program's file present the call reports failure,
  // but its texts are translated. The warnings are used as regular expressions.
  void setLanguage_data()
  {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("installs");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("empty") << "" << true << false << QStringList();
    QTest::newRow("english") << "en" << true << false << QStringList();
    QTest::newRow("gui and library") << "de" << true << true << QStringList();
    QTest::newRow("gui only") << "zz" << false << true << QStringList{"Library translation file not found"};
    // Here the code is accepted and both files are found missing, whereas the two rows below are
    // refused because of the code itself, with a single warning.
    QTest::newRow("region without files")
        << "pt_BR" << false << false
        << QStringList{"GUI translation file not found", "Library translation file not found"};
    QTest::newRow("capitals") << "EN" << false << false << QStringList{"Language code not accepted"};
    QTest::newRow("path") << "../../etc/x" << false << false << QStringList{"Language code not accepted"};
  }

  // Starts from English, switches to the language of the row and returns to English. Whether a
  // translation is installed is read from the text "Menu", which the test files translate.
  void setLanguage()
  {
    QFETCH(QString, code);
    QFETCH(bool, result);
    QFETCH(bool, installs);
    QFETCH(QStringList, warnings);
    const QString folder = installRoot + "/translations";
    writeTranslation(folder, "tevra_de.qm", "TevraConfig", "Menu", "Men\u00fc");
    // Holds no message; that it can be loaded is enough for the library part to count as found.
    writeTranslation(folder, "qt_de.qm");
    writeTranslation(folder, "tevra_zz.qm", "TevraConfig", "Menu", "Zz");
    QVERIFY(TevraConfig::setLanguage("en"));
    // The expected warnings must be registered before the call that causes them.
    for (const QString &warning : warnings)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

    QCOMPARE(TevraConfig::setLanguage(code), result);
    QCOMPARE(QCoreApplication::translate("TevraConfig", "Menu") != "Menu", installs);
    // Going back to "en" must remove the translation again, so that "Menu" comes out unchanged.
    QVERIFY(TevraConfig::setLanguage("en"));
    QCOMPARE(QCoreApplication::translate("TevraConfig", "Menu"), QString("Menu"));
  }

  // --- scales ------------------------------------------------------------

  void scaleSliderSteps()
  {
    // The step grows with the position: 5 up to position 40 (200), 10 up to 70 (500), 20 up to 95
    // (1000) and 50 up to 105 (1500). Position 75, for example, gives 500 + 5 * 20 = 600.
    ConfigFixture f;
    f.open();
    // Every position maps to a value and back; values between two steps
    // stand at the step below.
    auto *lower = f.page<QSlider>("MapScalePage", "LowerLimit");
    QList<int> values;
    // values starts at index 0 and the positions at 1, so values.at(39) belongs to position 40.
    // Position 1 is where the slider already stands, so its number comes from opening the dialog.
    for (int p = 1; p <= 105; ++p) {
      lower->setValue(p);
      values << f.page<QLCDNumber>("MapScalePage")->intValue();
    }
    QCOMPARE(values.mid(0, 3), (QList<int>{5, 10, 15}));
    QCOMPARE(values.at(39), 200);
    QCOMPARE(values.at(40), 210);
    QCOMPARE(values.at(69), 500);
    QCOMPARE(values.at(70), 520);
    QCOMPARE(values.at(94), 1000);
    QCOMPARE(values.at(95), 1050);
    QCOMPARE(values.at(104), 1500);

    // Beside the number, the ratio of that scale on this screen.
    lower->setValue(3);
    QStringList labels;
    for (QLabel *label : f.pageWidget("MapScalePage")->findChildren<QLabel *>())
      labels << label->text();
    // The expected text comes from the map's own function for the value 15, which is position 3,
    // because the ratio depends on the screen in use.
    const QString ratio = Map::scaleRatioText(f.pageWidget("MapScalePage"), 15);
    QVERIFY(!ratio.isEmpty());
    QVERIFY(labels.contains(ratio));
  }

  // Values that no slider position can show are displayed at a nearby position. Save must write
  // back the original number for the sliders left alone and the slider's value only for the moved
  // ones.
  void storedScalesBetweenSteps()
  {
    globalSettings->setValue("/Scale/Border1", 203);
    globalSettings->setValue("/Scale/Border3", 1040);
    globalSettings->setValue("/Scale/UpperLimit", 2000);
    globalSettings->setValue("/Scale/SwitchScale", 5);
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    // 203 lies between 200 and 210 and is shown at position 40; 1040 lies between 1000 and 1050
    // and is shown at 95; 2000 is above the range and is shown at the last position, 105.
    QCOMPARE(f.page<QSlider>("MapScalePage", "Border1")->value(), 40);
    QCOMPARE(f.page<QSlider>("MapScalePage", "Border3")->value(), 95);
    QCOMPARE(f.page<QSlider>("MapScalePage", "UpperLimit")->value(), 105);
    // The value 5 would be position 1, but this slider stands at 2. The stored 5 must nevertheless
    // survive, as checked after Save.
    QCOMPARE(f.page<QSlider>("MapScalePage", "SwitchScale")->value(), 2);
    // The drawing look editor shows the stored thresholds from the start.
    auto *draw = dialog->findChild<ConfigMapElement *>("configDrawWidget");
    auto *print = dialog->findChild<ConfigMapElement *>("configPrintWidget");
    LookEditorProbe drawProbe(*draw);
    LookEditorProbe printProbe(*print);
    const QString ratio = drawProbe.rowBoxes[0]->text();
    // The ratio between the brackets may be empty, so both forms of the title are accepted.
    QVERIFY(ratio.startsWith("Threshold #1 (") || ratio == "Threshold #1 ()");

    f.page<QSlider>("MapScalePage", "Border2")->setValue(75);
    QVERIFY(drawProbe.rowBoxes[1]->text().startsWith("Threshold #2 ("));
    // Moving a border renames the row in the drawing editor only; the print editor keeps its fixed
    // title.
    QCOMPARE(printProbe.rowBoxes[1]->text(), QString("Scale limit"));

    f.page<QSlider>("MapScalePage", "Border3")->setValue(96);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/Scale/Border1").toInt(), 203);
    QCOMPARE(globalSettings->value("/Scale/UpperLimit").toInt(), 2000);
    QCOMPARE(globalSettings->value("/Scale/SwitchScale").toInt(), 5);
    // Only these two sliders were moved: position 75 is 600 and position 96 is 1050.
    QCOMPARE(globalSettings->value("/Scale/Border2").toInt(), 600);
    QCOMPARE(globalSettings->value("/Scale/Border3").toInt(), 1050);
  }

  // Lower and upper limit may meet but not cross. Moving one past the other takes the other along.
  void limitsPushEachOther()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    QSignalSpy thresholds(dialog, &TevraConfig::scaleThresholdChanged);
    auto *lower = f.page<QSlider>("MapScalePage", "LowerLimit");
    auto *upper = f.page<QSlider>("MapScalePage", "UpperLimit");
    upper->setValue(50);
    lower->setValue(60);
    QCOMPARE(upper->value(), 60);
    // One signal for setting the upper limit to 50, then two for the lower limit at 60, its own
    // and that of the upper limit it pushes. Index 0 is the lower and 4 the upper limit, and
    // position 60 means 400.
    QCOMPARE(thresholds.count(), 3);
    QCOMPARE(thresholds.at(1).at(0).toInt(), 0);
    QCOMPARE(thresholds.at(2).at(0).toInt(), 4);
    QCOMPARE(thresholds.at(2).at(1).toInt(), 400);
    upper->setValue(20);
    QCOMPARE(lower->value(), 20);

    // Clicks whatever buttons the page has, which must lead back to the defaults 5, 1500 and 400,
    // at positions 1, 105 and 60.
    for (QPushButton *button : f.pageWidget("MapScalePage")->findChildren<QPushButton *>())
      button->click();
    QCOMPARE(lower->value(), 1);
    QCOMPARE(upper->value(), 105);
    QCOMPARE(f.page<QSlider>("MapScalePage", "WaypointLabel")->value(), 60);
  }

  // --- paths, projection, flight display, units --------------------------

  void pathChoosers()
  {
    globalSettings->setValue("/Path/DefaultMapDirectory", "/saved/maps");
    ConfigFixture f;
    f.open();
    QList<QLineEdit *> edits = f.pageWidget("PathPage")->findChildren<QLineEdit *>();
    QList<QPushButton *> buttons = f.pageWidget("PathPage")->findChildren<QPushButton *>();
    QCOMPARE(edits.size(), 4);
    QCOMPARE(edits[3]->text(), QString("/saved/maps"));
    edits[0]->clear();
    // No path is queued, which stands for a cancelled chooser, and the field must stay as it was.
    buttons[0]->click(); // cancelled
    QCOMPARE(edits[0]->text(), QString());
    f.scripted->paths << "/chosen/igc";
    buttons[0]->click();
    QCOMPARE(edits[0]->text(), QString("/chosen/igc"));
    edits[3]->setText("/typed");
    buttons[4]->click(); // Default
    QCOMPARE(edits[0]->text(), TestEnv::home() + "/Tevra");
    // Default takes the map folder back to the stored path, not to a folder below Tevra as it does
    // for the first field.
    QCOMPARE(edits[3]->text(), QString("/saved/maps"));
  }

  // Both projection types share the same first latitude field. The page must remember what was
  // entered for each type while switching, and Save stores both sets, including that of the type
  // not selected.
  void projectionKeepsEachTypesValues()
  {
    ConfigFixture f;
    f.open();
    auto *type = f.page<QComboBox>("MapProjectionPage", "ProjectionType");
    QList<LatEdit *> parallels = f.pageWidget("MapProjectionPage")->findChildren<LatEdit *>();
    // Lambert on a fresh installation, as the map matrix starts.
    QCOMPARE(type->currentIndex(), 0);
    // isHidden() instead of isVisible(), because the dialog is never shown here and isVisible()
    // would be false for both fields.
    QVERIFY(!parallels[1]->isHidden());
    QCOMPARE(parallels[0]->getCoordinate(), 32400000);
    parallels[0]->setCoordinate(31200000);
    type->setCurrentIndex(1);
    emit type->activated(1);
    QVERIFY(parallels[1]->isHidden());
    QCOMPARE(parallels[0]->getCoordinate(), 27000000);
    parallels[0]->setCoordinate(25000000);
    type->setCurrentIndex(0);
    emit type->activated(0);
    QCOMPARE(parallels[0]->getCoordinate(), 31200000);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/MapData/ProjectionType").toInt(), 0);
    QCOMPARE(globalSettings->value("/LambertProjection/Parallel1").toInt(), 31200000);
    QCOMPARE(globalSettings->value("/CylindricalProjection/Parallel").toInt(), 25000000);

    f.open();
    for (QPushButton *button : f.pageWidget("MapProjectionPage")->findChildren<QPushButton *>())
      button->click();
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/MapData/ProjectionType").toInt(), 0);
    QCOMPARE(globalSettings->value("/LambertProjection/Parallel1").toInt(), 32400000);
    QCOMPARE(globalSettings->value("/CylindricalProjection/Parallel").toInt(), 27000000);
  }

  // Line widths from the settings are brought into the range 1 to 9 for display, so 12 appears as
  // 9 and 0 as 1. Widths and colours have separate default buttons.
  void flightDisplay()
  {
    globalSettings->setValue("/FlightPathLine/Speed", 12);
    globalSettings->setValue("/FlightPathLine/Solid", 0);
    globalSettings->setValue("/FlightColor/RightTurn", "#00ff00");
    ConfigFixture f;
    f.open();
    QCOMPARE(f.page<QSpinBox>("FlightPage", "Speed")->value(), 9);
    QCOMPARE(f.page<QSpinBox>("FlightPage", "Solid")->value(), 1);
    // No colour is queued, so the choice counts as cancelled. The colour offered to the chooser
    // must be the current one.
    f.page<QPushButton>("FlightPage", "Straight")->click(); // cancelled
    QCOMPARE(f.scripted->colorsOffered, QList<QColor>{QColor(0, 50, 255)});

    QList<QPushButton *> defaults;
    for (QPushButton *button : f.pageWidget("FlightPage")->findChildren<QPushButton *>())
      if (button->text() == "Default")
        defaults << button;
    QCOMPARE(defaults.size(), 2);
    f.scripted->colors << QColor(9, 9, 9);
    f.page<QPushButton>("FlightPage", "Solid")->click();
    // The chosen colour must survive this button, and the customised right-turn colour too, while
    // the widths return to 4.
    defaults[0]->click(); // the widths only
    QCOMPARE(f.page<QSpinBox>("FlightPage", "Speed")->value(), 4);
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/FlightColor/Solid").toString(), QString("#090909"));
    QCOMPARE(globalSettings->value("/FlightColor/RightTurn").toString(), QString("#00ff00"));
    QCOMPARE(globalSettings->value("/FlightPathLine/Solid").toInt(), 4);

    f.open();
    for (QPushButton *button : f.pageWidget("FlightPage")->findChildren<QPushButton *>())
      if (button->text() == "Default")
        button->click();
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/FlightColor/Solid").toString(), QString("#0064c8"));
    QCOMPARE(globalSettings->value("/FlightColor/RightTurn").toString(), QString("#32ff00"));
  }

  // Distance unit 4 is in the list and stays. Altitude unit 2 isn't, so no row is selected, and
  // Save replaces it by 0 in the settings as well as in the running program.
  void unitsNotOffered()
  {
    globalSettings->setValue("/Units/Distance", 4);
    globalSettings->setValue("/Units/Altitude", 2);
    ConfigFixture f;
    f.open();
    QCOMPARE(f.page<QComboBox>("UnitPage", "UnitDistance")->currentText(), QString("nautical miles"));
    QCOMPARE(f.page<QComboBox>("UnitPage", "UnitAltitude")->currentIndex(), -1);
    // Sets the running unit to the value that isn't offered, so the 0 found at the end can only
    // come from saving.
    Altitude::altitudeUnit = 2;
    f.press("SaveButton");
    QCOMPARE(globalSettings->value("/Units/Distance").toInt(), 4);
    QCOMPARE(Distance::getUnit(), 4);
    QCOMPARE(globalSettings->value("/Units/Altitude").toInt(), 0);
    QCOMPARE(Altitude::altitudeUnit, 0);
  }

  // --- map elements page --------------------------------------------------

  void elementListDrivesBothEditors()
  {
    ConfigFixture f;
    TevraConfig *dialog = f.open();
    auto *list = f.page<QComboBox>("MapPage", "ElementList");
    auto *draw = dialog->findChild<ConfigMapElement *>("configDrawWidget");
    auto *print = dialog->findChild<ConfigMapElement *>("configPrintWidget");
    QCOMPARE(list->count(), 35);
    QCOMPARE(draw->shownElementId(), 6);
    QCOMPARE(print->shownElementId(), 6);
    list->setCurrentIndex(list->findText("RMZ"));
    QCOMPARE(draw->shownElementId(), 32);
    list->setCurrentIndex(list->findText("Airspace G"));
    QCOMPARE(draw->shownElementId(), 33);
    list->setCurrentIndex(list->findText("Forest"));
    QCOMPARE(draw->shownElementId(), 23);
    QCOMPARE(print->shownElementId(), 23);
    // Separators count as entries of the box. Selecting one by code must leave both editors on the
    // last real element.
    list->setCurrentIndex(18); // a separator line
    QCOMPARE(draw->shownElementId(), 23);
    QCOMPARE(print->shownElementId(), 23);
    QCOMPARE(list->itemData(list->count() - 1).toInt(), 24);

    // "No" to the reset question keeps the edits.
    LookEditorProbe probe(*draw);
    // No answer is queued in this test, and the scripted reply to the reset question then acts as
    // "No".
    probe.widths[0]->setValue(7);
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
      if (button->text() == "Defaults")
        button->click();
    QCOMPARE(probe.widths[0]->value(), 7);
  }

  // The main window's entry shows the dialog without blocking, one at a
  // time; Save reaches the map configuration and closes it.
  void mainWindowEntryShowsOneDialogWithoutBlocking()
  {
    auto *scripted = ScriptedUserInteraction::installNew();
    MainWindow window;
    QAction *entry = nullptr;
    for (QAction *action : window.findChildren<QAction *>())
      if (action->text() == "Tevra &Setup...")
        entry = action;
    QVERIFY(entry);
    QSignalSpy read(globalMapConfig, &MapConfig::configChanged);
    // trigger() has to return with the dialog open. With a dialog that runs its own event loop the
    // test would hang at this point.
    entry->trigger();
    QList<TevraConfig *> open = window.findChildren<TevraConfig *>();
    QCOMPARE(open.size(), 1);
    QVERIFY(open.first()->isVisible());
    QVERIFY(!open.first()->isModal());
    QVERIFY(scripted->dialogTitles.isEmpty());
    QCOMPARE(read.count(), 0);

    entry->trigger();
    // Comparing the lists of pointers proves that it is still the same dialog, not a new one in
    // place of the first.
    QCOMPARE(window.findChildren<TevraConfig *>(), open);

    open.first()->findChild<QPushButton *>("SaveButton")->click();
    // Closing only schedules the deletion, and no event loop runs inside the test to carry it out.
    // The pending deletions are therefore sent by hand before the window is searched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(read.count(), 1);
    QCOMPARE(globalSettings->value("/GeneralOptions/Version").toString(), QString("4.1"));
    QVERIFY(window.findChildren<TevraConfig *>().isEmpty());

    // Closed, the entry builds a new one.
    entry->trigger();
    open = window.findChildren<TevraConfig *>();
    QCOMPARE(open.size(), 1);
    QVERIFY(open.first()->isVisible());
    open.first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.findChildren<TevraConfig *>().isEmpty());
    // Takes the scripted answers out again, so they don't stay installed for code that runs after
    // this test.
    UserInteraction::install(nullptr);
  }

private:
  // The installation folder below the test's home, set by init() and used by the tests that write
  // translations into it.
  QString installRoot;
};

// Supplies the program's main function for this class. The generated .moc file has to be included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
TEVRA_TEST_MAIN(TestTevraConfig)
#include "tst_tevraconfig.moc"

