#pragma once

#include <QDialog>
#include <QString>

class ConfigFlightPage;
class ConfigIdentityPage;
class ConfigMapElementPage;
class ConfigPathPage;
class ConfigProjectionPage;
class ConfigScalePage;
class ConfigUnitPage;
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
  explicit TevraConfig(QWidget *parent = nullptr);
  ~TevraConfig() override;

  // Installs the translations of a language code (empty or "en": none).
  // True when nothing had to be loaded or both files were loaded.
  static bool setLanguage(const QString &code);

  // A value stored in scrambled form by earlier versions, in the clear.
  static QByteArray descramble(const QByteArray &stored);

  // The default waypoint catalogue: "/Waypoints/DefaultWaypointCatalog" is
  // the mode (0 none, 1 the last one opened, 2 a fixed one; default 1),
  // "/Waypoints/DefaultCatalogName" the file.
  static bool existsDefaultWaypointCatalog();
  static QString getDefaultWaypointCatalog();
  // Remembers the catalogue just opened when the mode is "last used".
  static void setLastUsedWaypointCatalog(const QString &path);

  // The untranslated key of the page now shown.
  QString currentPageKey() const;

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
  void addUnitPage();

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
  // [Points page], [Airspaces page], [Waypoints page]: their members go here.
  ConfigUnitPage *unitPage = nullptr;
};
