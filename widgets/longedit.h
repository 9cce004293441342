#pragma once

#include "widgets/coordedit.h"

// A longitude entry: hemisphere E or W, at most 180 degrees.
class LongEdit : public CoordEdit
{
  Q_OBJECT

public:
  // A negative hemisphere sign preselects W, any other E.
  explicit LongEdit(QWidget *parent = nullptr, int hemisphereSign = 1);

  void setCoordinate(int value);
};
