#pragma once

#include <QList>
#include <QString>

class FlightTask;
class QByteArray;

// Writes task files: an XML document of the type "TevraTask" in UTF-8, with
// a declaration that says so, one element "Task" per task and one
// "Waypoint" per task point. The file is replaced in one step, so a failed
// write leaves the old one whole.
class TaskFileWriter
{
public:
  // The document of the tasks, in their order.
  static QByteArray document(const QList<FlightTask *> &tasks);
  // Writes the document to the path; false with the reason in error when it
  // could not be written.
  static bool write(const QString &path, const QList<FlightTask *> &tasks, QString *error = nullptr);

  // The task name reduced to one safe file-name component: no folder
  // separators, no "." or "..", no control characters; "task" when nothing
  // is left.
  static QString safeFileName(const QString &taskName);
  // The path with ".tevratsk" appended unless it ends so already (in any
  // case of the letters).
  static QString withSuffix(const QString &path);
};
