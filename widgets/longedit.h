#pragma once

#include "widgets/coordedit.h"

// A longitude: hemisphere E or W, at most 180 degrees.
class LongEdit : public CoordEdit
{
  Q_OBJECT

public:
  // A negative hemisphere sign selects W.
  explicit LongEdit(QWidget *parent = nullptr, int hemisphereSign = 1);

  void setCoordinate(int value);
};
