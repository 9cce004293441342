#pragma once

#include "elements/waypoint.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class QIODevice;

// Reads a task file (XML of the document type "TevraTask"): every element
// "Task" in document order with its point elements. Only element children
// are points (comments and text between them are not); numbers are read
// with a decimal point whatever the locale, elevation and frequency as
// decimals. A missing or bad attribute reads as 0 or an empty text, a runway
// value whose bytes are no designators (1 to 36) as no direction. A point
// whose latitude or longitude is no integer or lies beyond 90 or 180 degrees
// is unreadable and left out.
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

  enum class Problem {
    None,
    TooLarge,  // more than MaxBytes
    TooDeep,   // elements nested deeper than MaxDepth
    NotParsed, // no well-formed XML: parseError() says where
    WrongType  // documentType() names the type found
  };

  // The largest task file read, and the deepest nesting of its elements
  // (a task file nests three). Checked before the document is built: the
  // parser's time grows with the square of the depth.
  static constexpr qint64 MaxBytes = 16 * 1024 * 1024;
  static constexpr int MaxDepth = 16;

  // Parses the device. False when the text is too large, nests too deep, is
  // no well-formed XML or its document type is not "TevraTask"; problem()
  // then tells which.
  bool read(QIODevice &device);

  Problem problem() const { return found; }
  QString parseError() const { return error; }
  QString documentType() const { return foundType; }
  std::vector<Task> &tasks() { return taskList; }
  // Points left out because their position does not read or is out of range.
  int unreadablePoints() const { return unreadable; }

private:
  Problem found = Problem::None;
  QString error;
  QString foundType;
  std::vector<Task> taskList;
  int unreadable = 0;
};
