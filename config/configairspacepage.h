#pragma once

#include <QString>
#include <QWidget>

class FileSelectionTable;
class QCheckBox;
class QLineEdit;
class UpdatePeriodBox;

// The airspace data of the map: the countries whose openAIP airspace files
// are downloaded, how often they are checked for updates, and which OpenAir
// and openAIP files of the airspaces folder are loaded.
class ConfigAirspacePage : public QWidget
{
  Q_OBJECT

public:
  explicit ConfigAirspacePage(QWidget *parent);
  ~ConfigAirspacePage() override;

  // The countries entry, trimmed, for Save's check.
  QString countries() const;

  // Writes the countries and the two update keys.
  void save();

  // Stores the file selection (nothing while the table was never filled);
  // true when it changed.
  bool saveAirspaceFileList();

  // Countries are entered, updates are on and their state or period changed.
  bool updateCheckDue() const;

  FileSelectionTable *fileTable() const { return table; }

public slots:
  void slotAsOpenAipUpdateStateChanged(int state);
  void slotAsOpenAipUpdatePeriodChanged(int value);
  void slotLoadAirspaceFilesIntoTable();
  void slotToggleAsCheckBox(int row, int column);
  void slotDownloadOpenAipAs();

signals:
  void downloadOpenAipAirspaces(bool askUser);

private:
  QLineEdit *countryEdit = nullptr;
  QCheckBox *updateBox = nullptr;
  UpdatePeriodBox *periodBox = nullptr;
  FileSelectionTable *table = nullptr;

  // The values read when the page was built.
  bool openingUpdates = true;
  int openingPeriod = 30;
};
