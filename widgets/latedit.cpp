#include "widgets/latedit.h"

#include "geo/wgspoint.h"

#include <QComboBox>

LatEdit::LatEdit(QWidget *parent, int hemisphereSign)
  : CoordEdit(parent)
{
  setObjectName(QStringLiteral("LatEdit"));
  setRange(90, tr("latitude"));
  if (format() == DecimalDegrees)
    setFieldRule(degreeBox, QStringLiteral("99.99999"), QStringLiteral("([0-8][0-9]\\.[0-9]{5})|(90\\.00000)"));
  else
    setFieldRule(degreeBox, QStringLiteral("99"), QStringLiteral("([0-8][0-9])|90"));
  setLowerFieldRules();
  directionBox->addItem(QStringLiteral(" N"));
  directionBox->addItem(QStringLiteral(" S"));
  setCoordinate(0);
  directionBox->setCurrentIndex(hemisphereSign < 0 ? 1 : 0);
}

void LatEdit::setCoordinate(int value)
{
  CoordEdit::setCoordinate(value, true);
}
