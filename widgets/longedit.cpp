#include "widgets/longedit.h"

#include "geo/wgspoint.h"

#include <QComboBox>

LongEdit::LongEdit(QWidget *parent, int hemisphereSign)
  : CoordEdit(parent)
{
  setObjectName(QStringLiteral("LongEdit"));
  setRange(180, tr("longitude"));
  if (format() == DecimalDegrees)
    setFieldRule(degreeBox, QStringLiteral("999.99999"),
                 QStringLiteral("(0[0-9][0-9]\\.[0-9]{5})|([0-1][0-7][0-9]\\.[0-9]{5})|(180\\.00000)"));
  else
    setFieldRule(degreeBox, QStringLiteral("999"), QStringLiteral("(0[0-9][0-9])|(1[0-7][0-9])|180"));
  setLowerFieldRules();
  directionBox->addItem(QStringLiteral(" E"));
  directionBox->addItem(QStringLiteral(" W"));
  setCoordinate(0);
  directionBox->setCurrentIndex(hemisphereSign < 0 ? 1 : 0);
}

void LongEdit::setCoordinate(int value)
{
  CoordEdit::setCoordinate(value, false);
}
