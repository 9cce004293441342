#pragma once

#include "mapdata/pointsource.h"

#include <QString>
#include <QWidget>

class FileSelectionTable;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class UpdatePeriodBox;

// Where the point data of the map comes from and how it stays up to date:
// openAIP files per country or the Welt2000 file, their update periods, the
// downloads of the entered countries and the choice of the point files in
// the map data folder. Keeps the values it opened with for Save's decision.
class ConfigPointsPage : public QWidget
{
  Q_OBJECT

public:
  enum Source { OpenAipSource = PointSource::OpenAip, Welt2000Source = PointSource::Welt2000 };
  // What a Save asks of the point data, besides a reload for reasons outside
  // this page (the source, the file selection, a moved home site).
  enum Action { NoAction, Reload, CheckOpenAipUpdate, CheckWelt2000Update };

  explicit ConfigPointsPage(QWidget *parent);
  ~ConfigPointsPage() override;

  // The country entries, trimmed, for Save's checks.
  QString openAipCountries() const;
  QString welt2000Countries() const;

  // The source read when the page was built, and the one chosen now (a
  // stored source the page does not offer stays chosen until the user
  // picks one).
  int storedSource() const { return openingSource; }
  int chosenSource() const;

  // Writes the point source, the openAIP point keys and the Welt2000 keys.
  void save();

  // Stores the file selection (nothing while the table was never filled);
  // true when a changed selection calls for a reload.
  bool savePointFileList();

  // The source's own rule: a changed radius or country entry reloads; a
  // changed update setting with updates on asks for an update check.
  Action action() const;

  FileSelectionTable *fileTable() const { return table; }

public slots:
  void slotPointSourceChanged(int index);
  void slotWelt2000UpdateStateChanged(int state);
  void slotPointsOpenAipUpdateStateChanged(int state);
  void slotWelt2000UpdatePeriodChanged(int value);
  void slotPointsOpenAipUpdatePeriodChanged(int value);
  void slotLoadOpenAipPointFilesIntoTable();
  void slotTogglePointSourceCheckBox(int row, int column);
  void slotDownloadOpenAipPointData();
  void slotDownloadWelt2000();

signals:
  void downloadOpenAipPointFiles(bool askUser);
  void downloadWelt2000(bool askUser);

private:
  QComboBox *sourceBox = nullptr;
  QGroupBox *welt2000Group = nullptr;
  QGroupBox *openAipGroup = nullptr;
  QLineEdit *welt2000CountryEdit = nullptr;
  QSpinBox *welt2000RadiusBox = nullptr;
  QCheckBox *outlandingsBox = nullptr;
  QCheckBox *welt2000UpdateBox = nullptr;
  UpdatePeriodBox *welt2000PeriodBox = nullptr;
  QLineEdit *openAipCountryEdit = nullptr;
  QSpinBox *openAipRadiusBox = nullptr;
  QCheckBox *openAipUpdateBox = nullptr;
  UpdatePeriodBox *openAipPeriodBox = nullptr;
  FileSelectionTable *table = nullptr;

  // The values read when the page was built.
  int openingSource = 0;
  QString openingWelt2000Countries;
  int openingWelt2000Radius = 0;
  bool openingOutlandings = true;
  bool openingWelt2000Updates = true;
  int openingWelt2000Period = 30;
  QString openingOpenAipCountries;
  int openingOpenAipRadius = 0;
  bool openingOpenAipUpdates = true;
  int openingOpenAipPeriod = 30;
};
