#pragma once

class FlightTask;
class QPainter;

// The one-page "Flight planning" sheet of a task: type, distances and the
// task points with their positions. The constructor does the whole print
// (dialog included); the task is read, never changed.
class TaskDataPrint
{
public:
  explicit TaskDataPrint(FlightTask *task);
  virtual ~TaskDataPrint();

  // Draws the sheet; the painter is active on a device of screen resolution.
  static void printSheet(QPainter *painter, FlightTask *task);
};
