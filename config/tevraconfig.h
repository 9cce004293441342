#pragma once

#include <QDialog>
#include <QString>

class ConfigAirspacePage;
class ConfigFlightPage;
class ConfigIdentityPage;
class ConfigMapElementPage;
class ConfigPathPage;
class ConfigPointsPage;
class ConfigProjectionPage;
class ConfigScalePage;
class ConfigUnitPage;
class ConfigWaypointPage;
class QGridLayout;
class QShowEvent;
class QTreeWidget;
class QTreeWidgetItem;

// The program's configuration dialog: a tree of page entries on the left,
// the page shown beside it, "&Save" and "&Cancel". Every page reads its
// settings when the dialog is built; nothing is stored before Save, which
// writes every page's keys in a fixed order and announces the changes by
// signals. A new dialog is built for every opening; it deletes itself when
// it closes and stores its geometry.
class TevraConfig : public QDialog
{
  Q_OBJECT

public:
  // What the waypoint panel offers as its default catalogue
  // ("/Waypoints/DefaultWaypointCatalog").
  enum DefaultCatalogMode { Empty = 0, LastUsed = 1, Specific = 2 };

  explicit TevraConfig(QWidget *parent = nullptr);
  ~TevraConfig() override;

  // Installs the translations of a language code (empty or "en": none).
  // True when nothing had to be loaded or both files were loaded.
  static bool setLanguage(const QString &code);

  // A value stored in scrambled form by earlier versions, in the clear.
  static QByteArray descramble(const QByteArray &stored);

  // The untranslated key of the page now shown.
  QString currentPageKey() const;

  // The default catalogue, for the waypoint panel: whether one is set and
  // its file exists, its path as stored, and the record of the catalogue
  // opened last (kept only while the mode is LastUsed).
  static bool existsDefaultWaypointCatalog();
  static QString getDefaultWaypointCatalog();
  static void setLastUsedWaypointCatalog(const QString &path);

  // The country entries; a wrong one is shown a warning and answers false.
  bool checkOpenAipCountryInput(const QString &text);
  bool checkWelt2000CountryInput(const QString &text);

signals:
  void scaleChanged(int lower, int upper);
  void configOk();
  void saveConfig();
  void newDrawType(int type);
  void downloadWelt2000(bool askUser);
  void checkWelt20004Update();
  void reloadPointData();
  void airspaceFileListChanged();
  void downloadOpenAipAirspaces(bool askUser);
  void downloadOpenAipPointFiles(bool askUser);
  void checkOpenAipPointData4Update();
  void checkOpenAipAsData4Update();
  void setMapElements2Default();
  void scaleThresholdChanged(int index, int value);

public slots:
  void slotPageClicked(QTreeWidgetItem *item, int column);
  // Refill the file tables of the points and airspaces pages, also after
  // downloads that finished while the dialog is open.
  void slotLoadOpenAipPointFilesIntoTable();
  void slotLoadAirspaceFilesIntoTable();

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

private slots:
  void slotOk();

private:
  // The page builders, in the order the constructor runs them.
  void addIdentityPage();
  void addPathPage();
  void addMapElementPage();
  void addScalePage();
  void addFlightPage();
  void addProjectionPage();
  void addPointsPage();
  void addAirspacePage();
  void addWaypointPage();
  void addUnitPage();

  // Stores the airspace file selection; emits airspaceFileListChanged() when
  // it changed.
  void saveAirspaceFileList();

  // Adds the page's tree entry and puts the page, hidden, into the page cell.
  QTreeWidgetItem *addPage(QWidget *page, const QString &text, const char *key, const char *icon);

  // The page of a tree key; null for an unknown key.
  QWidget *pageOf(const QString &key) const;

  QGridLayout *layout = nullptr;
  QTreeWidget *pageTree = nullptr;
  QWidget *currentPage = nullptr;
  bool fitPending = false; // grow to the shown page at the next layout request

  ConfigIdentityPage *identityPage = nullptr;
  ConfigMapElementPage *mapElementPage = nullptr;
  ConfigFlightPage *flightPage = nullptr;
  ConfigPathPage *pathPage = nullptr;
  ConfigProjectionPage *projectionPage = nullptr;
  ConfigScalePage *scalePage = nullptr;
  ConfigPointsPage *pointsPage = nullptr;
  ConfigAirspacePage *airspacePage = nullptr;
  ConfigWaypointPage *waypointPage = nullptr;
  ConfigUnitPage *unitPage = nullptr;
};
