#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QFile;
class QFileInfo;

// Turns a flight recorder file into a Flight and hands it to the map
// contents. The main window makes one loader per file it opens as a
// flight, calls openFlight once and destroys it. Every refusal is a warning
// box through the user interaction seam; while a file is read a progress
// form shows and can cancel.
class FlightLoader : public QObject
{
  Q_OBJECT

public:
  explicit FlightLoader(QObject *parent = nullptr);
  ~FlightLoader() override;

  // file names the file and is not open. True when a flight was read and
  // appended to the map contents; the file is left for its owner to close.
  bool openFlight(QFile &file);

  // The largest flight file read: a day of fixes logged every second is
  // under 10 MB, so a larger file is no flight (and would fill the memory).
  static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

  // Recorder makers by their three-letter IGC code; filled by the first
  // loader of a run.
  static QHash<QString, QString> manufacturers;

  // The readers; only openFlight calls them, with the file open.
  bool openIGC(QFile &file, QFileInfo &info);
  bool openGardownFile(QFile &file, QFileInfo &info);

private slots:
  void slot_CancelLoad();

private:
  static void warnNoFlight(const QFile &file);
};
