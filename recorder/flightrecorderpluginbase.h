#pragma once

#include "recorder/recorderbasicdata.h"
#include "recorder/recordercapabilities.h"

#include <QList>
#include <QObject>
#include <QString>

class FlightTask;
class Waypoint;
struct RecorderConfigData;
struct RecorderDeclaration;
struct RecorderFlightEntry;

// The one way the recorder dialog talks to a flight recorder. A driver
// derives from this class, fills isConnected and capabilities and answers
// each operation with an int (below 1 a failure, unless an operation says
// otherwise), leaving a readable sentence in errorText when it fails.
// Every call runs on the GUI thread and blocks until the driver returns.
class FlightRecorderPluginBase : public QObject
{
  Q_OBJECT

public:
  explicit FlightRecorderPluginBase(QObject *parent = nullptr);
  ~FlightRecorderPluginBase() override;

  // The text of the last failure; empties it, so each failure is told once.
  QString lastError();
  void setParameter(int value) { parameter = value; }

  // Operations of the loading step; the dialog does not call them.
  virtual QString getLibName() const = 0;
  virtual int getTransferMode() const = 0;
  virtual int openRecorder(const QString &port, int speed) = 0;
  virtual int openRecorderUrl(const QString &url) = 0;

  // Appends one new entry per stored flight to the list (emptied by the
  // caller, who owns the entries).
  virtual int getFlightDir(QList<RecorderFlightEntry *> *flightList) = 0;
  // Writes flight index (0-based) to fileName; secure 1 signed, 0 fast.
  // Above 0 is success.
  virtual int downloadFlight(int flightIndex, int secure, const QString &fileName) = 0;
  // Exactly 1 is success for these three.
  virtual int getBasicData(RecorderBasicData &data) = 0;
  virtual int getConfigData(RecorderConfigData &data) = 0;
  virtual int writeConfigData(RecorderBasicData &basicData, RecorderConfigData &configData) = 0;
  virtual int closeRecorder() = 0;
  // -2 not implemented, below 1 a failure. The waypoints stay the caller's.
  virtual int writeDeclaration(RecorderDeclaration *declaration, QList<Waypoint *> *taskPoints,
                               const QString *taskName) = 0;
  virtual int exportDeclaration(RecorderDeclaration *declaration, QList<Waypoint *> *taskPoints,
                                const QString *taskName) = 0;
  // Appends new tasks to the list; the caller owns them.
  virtual int readTasks(QList<FlightTask *> *tasks) = 0;
  // The tasks stay the caller's; the driver keeps none of them.
  virtual int writeTasks(QList<FlightTask *> *tasks) = 0;
  // Appends new waypoints to the list; the caller owns them.
  virtual int readWaypoints(QList<Waypoint *> *waypoints) = 0;
  // The waypoints stay the caller's; the driver neither keeps nor deletes them.
  virtual int writeWaypoints(QList<Waypoint *> *waypoints) = 0;

  bool isConnected = false;
  RecorderCapabilities capabilities;
  RecorderBasicData basicData; // the driver's own copy; the dialog never reads it

signals:
  void progress(bool finished, int done, int total);
  void newSpeed(int speed);

protected:
  QString errorText;
  int parameter = 0;
};
