#pragma once

#include "elements/waypoint.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// Reads a task file (XML of the document type "TevraTask"): every element
// "Task" in document order with its point elements. Only element children
// are points (comments and text between them are not); numbers are read
// with a decimal point whatever the locale, elevation and frequency as
// decimals. A missing or bad attribute reads as 0 or an empty text.
class TaskFileReader
{
public:
  // One task as the file holds it; the holder names it and makes the
  // FlightTask.
  struct Task
  {
    QString name;
    int planningType = 0;
    int planningDirection = 0;
    std::vector<std::unique_ptr<Waypoint>> points;
  };

  // Parses the device. False when the document type is not "TevraTask"
  // (also when the text is no XML); documentType() then names what was
  // found.
  bool read(QIODevice &device);

  QString documentType() const { return foundType; }
  std::vector<Task> &tasks() { return taskList; }

private:
  QString foundType;
  std::vector<Task> taskList;
};
