#pragma once

#include "widgets/coordedit.h"

// A latitude entry: hemisphere N or S, at most 90 degrees.
class LatEdit : public CoordEdit
{
  Q_OBJECT

public:
  // A negative hemisphere sign preselects S, any other N.
  explicit LatEdit(QWidget *parent = nullptr, int hemisphereSign = 1);

  void setCoordinate(int value);
};
