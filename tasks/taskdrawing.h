#pragma once

class FlightTask;
class MapMatrix;
class QPainter;
class QRect;

// How a task looks on the map and on a page: the observation zones of its
// begin, turn and end points, its legs coloured by role, the closing side of
// a triangle entered on a leg, and for FAI-area planning the areas with
// their iso-distance lines labelled in km. The zones are 3 km sectors and
// 0.5 km cylinders at the current map scale, on the page as well.
class TaskDrawing
{
public:
  // On the map widget through the world matrix. The drawn points and areas
  // widen bounds (widget pixels, top the greatest y); when the task's points
  // are drawn they first replace it.
  static void draw(QPainter *painter, const FlightTask &task, const MapMatrix &matrix,
                   QRect &bounds);
  // On a page through the print matrix.
  static void print(QPainter *painter, const FlightTask &task, const MapMatrix &matrix);
};
