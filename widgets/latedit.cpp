/*
 * Binds CoordEdit to latitudes: both calls pass true, which pads degrees to two digits.
 */
#include "widgets/latedit.h"

LatEdit::LatEdit(QWidget *parent, int hemisphereSign) : CoordEdit(parent)
{
  setObjectName(QStringLiteral("LatEdit"));
  setUp(true, hemisphereSign);
}

void LatEdit::setCoordinate(int value)
{
  CoordEdit::setCoordinate(value, true);
}
