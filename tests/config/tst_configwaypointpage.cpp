/*
 * Exercises the waypoint page of the settings dialog through its widgets, then the static
 * TevraConfig calls that use the same two settings. The save test seeds the global settings, opens
 * the dialog, works the mode buttons and the path field, presses Save and compares what was
 * stored. The chooser test swaps in a recording file chooser, and the last test needs no dialog
 * but a real file on disk. The modes used are 0 for empty, 1 for last used and 2 for a specific
 * file.
 */
#include "configfixture.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const char modeKey[] = "/Waypoints/DefaultWaypointCatalog";
const char nameKey[] = "/Waypoints/DefaultCatalogName";

// Records where the file chooser starts and what it offers.
class ChooserProbe : public ScriptedUserInteraction
{
public:
  // Notes the arguments, then hands the call to the base class, which still supplies the answer,
  // so a test scripts the result through paths.
  QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                       FileListing listing) override
  {
    captions << caption;
    folders << dir;
    filters << filter;
    return ScriptedUserInteraction::openFileName(parent, caption, dir, filter, listing);
  }

  QStringList captions;
  QStringList folders;
  QStringList filters;
};

// Finds a mode's radio button by its exact visible text. The caller uses the result unchecked, so
// the click column must spell the labels as the page does; another text gives a null pointer.
QRadioButton *modeButton(ConfigFixture &f, const QString &text)
{
  for (QRadioButton *button : f.pageWidget("WaypointPage")->findChildren<QRadioButton *>())
    if (button->text() == text)
      return button;
  return nullptr;
}

// Gives the id of the ticked button, which is the mode number the page stores. QButtonGroup
// returns -1 when none is ticked, as in the row with the stored mode 7.
int checkedMode(ConfigFixture &f)
{
  return f.pageWidget("WaypointPage")->findChild<QButtonGroup *>()->checkedId();
}

} // namespace

class TestConfigWaypointPage : public QObject
{
  Q_OBJECT

private slots:
  // QtTest runs this before each data row too, so no stored mode or name reaches the next row.
  void init() { globalSettings->clear(); }

  // What Save stores for each mode, starting from the stored one.
  void saveByMode_data()
  {
    QTest::addColumn<QVariant>("storedMode");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("click");   // radio button or "Default"; empty: untouched
    QTest::addColumn<QString>("typed");   // path typed after the click; null: none
    QTest::addColumn<int>("checkedAfterClick");
    QTest::addColumn<bool>("pathEnabled");
    QTest::addColumn<int>("savedMode");
    QTest::addColumn<QString>("savedName");
    // A null string and "" differ here: null leaves the path field alone, while "" is typed into
    // it and clears it, as the row "specific, empty path" needs.
    const QString none;
    QTest::newRow("fresh, untouched") << QVariant() << "" << "" << none << 1 << false << 1 << "";
    QTest::newRow("last used kept") << QVariant(1) << "/wp/alps.tevrawp" << "" << none << 1 << false << 1
                                    << "/wp/alps.tevrawp";
    QTest::newRow("specific to last used") << QVariant(2) << "/wp/alps.tevrawp" << "Last used" << none << 1 << false
                                           << 1 << "";
    QTest::newRow("empty") << QVariant(1) << "/wp/alps.tevrawp" << "Empty" << none << 0 << false << 0 << "";
    QTest::newRow("specific, typed") << QVariant(0) << "" << "Specific" << "/wp/jura.cup" << 2 << true << 2
                                     << "/wp/jura.cup";
    QTest::newRow("specific, empty path") << QVariant(1) << "/wp/alps.tevrawp" << "Specific" << "" << 2 << true << 2
                                          << "";
    QTest::newRow("default on specific") << QVariant(2) << "/wp/alps.tevrawp" << "Default" << none << 1 << false << 1
                                         << "";
    QTest::newRow("default on last used") << QVariant(1) << "/wp/alps.tevrawp" << "Default" << none << 1 << false
                                          << 1 << "/wp/alps.tevrawp";
    // A mode this version does not know is shown as no choice and kept.
    QTest::newRow("unknown mode") << QVariant(7) << "/wp/alps.tevrawp" << "" << none << -1 << false << 7
                                  << "/wp/alps.tevrawp";
  }

  void saveByMode()
  {
    QFETCH(QVariant, storedMode);
    QFETCH(QString, storedName);
    QFETCH(QString, click);
    QFETCH(QString, typed);
    QFETCH(int, checkedAfterClick);
    QFETCH(bool, pathEnabled);
    QFETCH(int, savedMode);
    QFETCH(QString, savedName);
    if (storedMode.isValid())
      globalSettings->setValue(modeKey, storedMode);
    if (!storedName.isEmpty())
      globalSettings->setValue(nameKey, storedName);

    ConfigFixture f;
    f.open();
    auto *path = f.page<QLineEdit>("WaypointPage", "CatalogPath");
    QCOMPARE(path->text(), storedName);
    if (click == "Default")
      f.page<QPushButton>("WaypointPage", "DefaultCatalog")->click();
    else if (!click.isEmpty())
      modeButton(f, click)->click();
    QCOMPARE(checkedMode(f), checkedAfterClick);
    QCOMPARE(path->isEnabled(), pathEnabled);
    QCOMPARE(f.page<QPushButton>("WaypointPage", "ChooseCatalog")->isEnabled(), pathEnabled);
    // Default takes the page to mode 1. Coming from a stored mode 2 the path is cleared, because
    // it named a chosen file; with a stored mode 1 it is the last used file and stays.
    if (click == "Default")
      QCOMPARE(path->text(), storedMode == QVariant(1) ? storedName : QString());
    if (!typed.isNull())
      path->setText(typed);

    f.press("SaveButton");
    QCOMPARE(globalSettings->value(modeKey).toInt(), savedMode);
    QCOMPARE(globalSettings->value(nameKey, QString()).toString(), savedName);
  }

  // The chooser starts in the waypoint folder as typed on the Paths page.
  void chooserStartsInTheTypedFolder()
  {
    auto probe = std::make_unique<ChooserProbe>();
    // install() takes over the probe, so a plain pointer is kept for queueing paths and reading
    // the records afterwards.
    ChooserProbe *chooser = probe.get();
    ConfigFixture f;
    UserInteraction::install(std::move(probe));
    // Mode 2 enables the choose button; click() on a disabled button does nothing.
    globalSettings->setValue(modeKey, 2);
    f.open();
    // Goes by position: index 2 is the third line edit of the page, so adding or moving a field
    // there changes which folder is typed.
    f.pageWidget("PathPage")->findChildren<QLineEdit *>().at(2)->setText("/typed/waypoints");
    auto *path = f.page<QLineEdit>("WaypointPage", "CatalogPath");
    path->setText("/kept.cup");
    f.page<QPushButton>("WaypointPage", "ChooseCatalog")->click(); // cancelled
    QCOMPARE(path->text(), QString("/kept.cup"));
    chooser->paths << "/typed/waypoints/alps.da4";
    f.page<QPushButton>("WaypointPage", "ChooseCatalog")->click();
    QCOMPARE(path->text(), QString("/typed/waypoints/alps.da4"));
    // Both calls start in the folder that was typed but not yet saved, although the path field
    // held /kept.cup.
    QCOMPARE(chooser->folders, (QStringList{"/typed/waypoints", "/typed/waypoints"}));
    QCOMPARE(chooser->captions.first(), QString("Select a default catalog"));
    const QStringList filters = chooser->filters.first().split(";;");
    QCOMPARE(filters.size(), 9);
    QVERIFY(filters.first().startsWith("All formats (WELT2000.TXT *.da4 "));
    QVERIFY(filters.contains("SeeYou (*.cup *.CUP)"));
    QCOMPARE(checkedMode(f), 2);
  }

  // The waypoint panel's side: recording the last catalogue and asking for
  // the default.
  void defaultCatalogForThePanel_data()
  {
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("exists");
    QTest::newRow("none stored") << QVariant() << true << true;
    QTest::newRow("last used") << QVariant(1) << true << true;
    QTest::newRow("specific") << QVariant(2) << false << true;
    QTest::newRow("empty") << QVariant(0) << false << false;
  }

  void defaultCatalogForThePanel()
  {
    QFETCH(QVariant, mode);
    QFETCH(bool, records);
    QFETCH(bool, exists);
    if (mode.isValid())
      globalSettings->setValue(modeKey, mode);
    const QString catalog = TestEnv::home() + "/alps.tevrawp";
    QFile file(catalog);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(!TevraConfig::existsDefaultWaypointCatalog()); // no name yet
    TevraConfig::setLastUsedWaypointCatalog(catalog);
    QCOMPARE(TevraConfig::getDefaultWaypointCatalog(), records ? catalog : QString());
    // Written directly because in modes 0 and 2 the recording call above left the name unset. With
    // name and file both present, mode 0 still reports no catalogue.
    globalSettings->setValue(nameKey, catalog);
    QCOMPARE(TevraConfig::existsDefaultWaypointCatalog(), exists);
    QVERIFY(QFile::remove(catalog));
    QVERIFY(!TevraConfig::existsDefaultWaypointCatalog());
    globalSettings->setValue(nameKey, TestEnv::home());
    QVERIFY(!TevraConfig::existsDefaultWaypointCatalog()); // a folder is no catalogue
  }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class is complete.
TEVRA_TEST_MAIN(TestConfigWaypointPage)
#include "tst_configwaypointpage.moc"
