/*
 * Binds CoordEdit to longitudes: both calls pass false, which pads degrees to three digits.
 */
#include "widgets/longedit.h"

LongEdit::LongEdit(QWidget *parent, int hemisphereSign) : CoordEdit(parent)
{
  setObjectName(QStringLiteral("LongEdit"));
  setUp(false, hemisphereSign);
}

void LongEdit::setCoordinate(int value)
{
  CoordEdit::setCoordinate(value, false);
}
