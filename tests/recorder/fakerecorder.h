/*
 * Stands in for a recorder library so that dialog code can be driven without hardware. A test sets
 * the answer fields, lets the dialog call the driver, then reads back what was recorded. Each
 * transfer operation first goes through enter(), which logs the name and runs the test's callback,
 * and then copies data out of or into plain fields. Failures pass through fail(), which sets the
 * inherited errorText. The open functions and the name and mode queries give fixed answers and
 * leave no trace in the log.
 */
#pragma once

#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "recorder/flightrecorderpluginbase.h"
#include "recorder/recorderconfigdata.h"
#include "recorder/recorderdeclaration.h"
#include "recorder/recorderflightentry.h"

#include <QFile>
#include <QStringList>

#include <functional>

// A driver for the tests: answers from its fields, records every call and
// what it was given. Each result below 1 comes with errorText (set by the
// test) as a real driver's would.
class FakeRecorder : public FlightRecorderPluginBase
{
public:
  FakeRecorder()
  {
    // The fake counts as connected from construction, since no test opens it first. A test for the
    // disconnected state clears this after attaching the driver.
    isConnected = true;
  }

  // What the operations answer.
  int result = 1;            // every operation unless overridden below
  // Separate from result, so that a flight list can be read successfully and the download after it
  // can fail.
  int downloadResult = 1;
  int declarationResult = 1;
  QString failText;          // errorText set on every failure
  QList<RecorderFlightEntry> flights;
  // A count beyond the size of flights is allowed: value(i) then yields default entries.
  int flightsLeftOnFailure = 0; // entries appended before a failing getFlightDir
  QList<QList<Waypoint>> tasksOnRecorder; // each task's points
  QStringList taskNames;
  QList<Waypoint> waypointsOnRecorder;
  RecorderBasicData basic;
  RecorderConfigData config;
  int basicResult = 1;
  int configResult = 1;
  std::function<void()> duringCall; // runs inside every operation (re-entry, disconnect)

  // What it was given.
  QStringList calls;
  // The -1 marks a value no call has set, which keeps it apart from a real index 0 or secure flag
  // 0.
  int downloadIndex = -1;
  int downloadSecure = -1;
  QString downloadPath;
  RecorderDeclaration declaration;
  QStringList declarationPoints;
  QString declarationTask;
  QList<QStringList> tasksWritten; // names of the points of each task sent
  QStringList taskNamesWritten;
  QStringList waypointsWritten;
  RecorderBasicData basicWritten;
  RecorderConfigData configWritten;
  int inputTasksOnRead = -1; // the size of the list readTasks was given
  // A test that checks the closing call must log outside the driver, because calls is destroyed
  // together with it.
  QStringList *closeLog = nullptr; // outlives the driver

  QString getLibName() const override { return "libfake.so"; }
  int getTransferMode() const override { return 1; }
  int openRecorder(const QString &, int) override { return 1; }
  int openRecorderUrl(const QString &) override { return 1; }

  int getFlightDir(QList<RecorderFlightEntry *> *list) override
  {
    enter("getFlightDir");
    // The failing path can leave entries in the caller's list, so a test can check that the caller
    // discards them.
    if (result < 1) {
      for (int i = 0; i < flightsLeftOnFailure; ++i)
        list->append(new RecorderFlightEntry(flights.value(i)));
      return fail(result);
    }
    for (const RecorderFlightEntry &entry : flights)
      list->append(new RecorderFlightEntry(entry));
    return result;
  }
  int downloadFlight(int index, int secure, const QString &path) override
  {
    enter("downloadFlight");
    downloadIndex = index;
    downloadSecure = secure;
    downloadPath = path;
    if (downloadResult < 1)
      return fail(downloadResult);
    // A small file is really written, so a test can check that the target exists. An index outside
    // flights gives an empty name after the AXXX prefix.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write("AXXX" + flights.value(index).longFileName.toLatin1() + "\r\nHFDTE030514\r\n");
    return downloadResult;
  }
  int getBasicData(RecorderBasicData &data) override
  {
    enter("getBasicData");
    if (basicResult != 1)
      return fail(basicResult);
    data = basic;
    return 1;
  }
  int getConfigData(RecorderConfigData &data) override
  {
    enter("getConfigData");
    if (configResult != 1)
      return fail(configResult);
    data = config;
    return 1;
  }
  // Both structures are recorded before the result is looked at, so a refused write can still be
  // inspected.
  int writeConfigData(RecorderBasicData &b, RecorderConfigData &c) override
  {
    enter("writeConfigData");
    basicWritten = b;
    configWritten = c;
    return result < 1 ? fail(result) : result;
  }
  int closeRecorder() override
  {
    calls << "closeRecorder";
    if (closeLog != nullptr)
      *closeLog << "closeRecorder";
    return 1;
  }
  int writeDeclaration(RecorderDeclaration *d, QList<Waypoint *> *points, const QString *name) override
  {
    enter("writeDeclaration");
    return declare(d, points, name);
  }
  int exportDeclaration(RecorderDeclaration *d, QList<Waypoint *> *points, const QString *name) override
  {
    enter("exportDeclaration");
    return declare(d, points, name);
  }
  int readTasks(QList<FlightTask *> *tasks) override
  {
    enter("readTasks");
    inputTasksOnRead = int(tasks->size());
    // The tasks are appended even when result is below 1, which imitates a driver that fails after
    // a partial read. Points and tasks are new objects left to the caller.
    for (int t = 0; t < tasksOnRecorder.size(); ++t) {
      QList<Waypoint *> points;
      for (const Waypoint &point : tasksOnRecorder.at(t))
        points.append(new Waypoint(point));
      tasks->append(new FlightTask(points, true, taskNames.value(t)));
    }
    return result < 1 ? fail(result) : result;
  }
  int writeTasks(QList<FlightTask *> *tasks) override
  {
    enter("writeTasks");
    // Names are copied out at once, as the caller may delete its tasks after the call. Repeated
    // calls add to the earlier entries.
    for (FlightTask *task : *tasks) {
      QStringList names;
      for (const Waypoint *point : task->waypoints())
        names << point->name;
      tasksWritten << names;
      taskNamesWritten << task->getFileName();
    }
    return result < 1 ? fail(result) : result;
  }
  int readWaypoints(QList<Waypoint *> *waypoints) override
  {
    enter("readWaypoints");
    if (result < 1)
      return fail(result);
    for (const Waypoint &point : waypointsOnRecorder)
      waypoints->append(new Waypoint(point));
    return result;
  }
  int writeWaypoints(QList<Waypoint *> *waypoints) override
  {
    enter("writeWaypoints");
    for (const Waypoint *point : *waypoints)
      waypointsWritten << point->name;
    return result < 1 ? fail(result) : result;
  }

private:
  // The name is logged before the callback runs, so a nested driver call would show up after the
  // outer one in calls.
  void enter(const QString &name)
  {
    calls << name;
    if (duringCall)
      duringCall();
  }
  int fail(int value)
  {
    errorText = failText;
    return value;
  }
  // Shared by writing and exporting; calls tells which one was used. The point list is cleared
  // first, so the fields describe the latest declaration alone.
  int declare(RecorderDeclaration *d, QList<Waypoint *> *points, const QString *name)
  {
    declaration = *d;
    declarationPoints.clear();
    for (const Waypoint *point : *points)
      declarationPoints << point->name;
    declarationTask = *name;
    return declarationResult < 1 ? fail(declarationResult) : declarationResult;
  }
};
