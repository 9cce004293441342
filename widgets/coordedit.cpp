#include "widgets/coordedit.h"

#include "geo/wgspoint.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {

QLineEdit *makeField(QWidget *parent, QHBoxLayout *layout, const QString &unit)
{
  auto *field = new QLineEdit(parent);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(field);
  layout->addSpacing(5);
  layout->addWidget(new QLabel(unit, parent));
  layout->addSpacing(10);
  return field;
}

void restrict(QLineEdit *field, const QString &mask, const QString &pattern, QObject *owner)
{
  field->setInputMask(mask);
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), owner));
}

// A fixed-point number with at least `width` characters, padded with leading
// zeros. The padding follows the rounded text, so 9.9999996 becomes
// "10.00000" and never "010.00000".
QString padded(double value, int decimals, int width)
{
  return QString::number(value, 'f', decimals).rightJustified(width, QLatin1Char('0'));
}

int fieldWidth(const QFontMetrics &metrics, const char *sample)
{
  return metrics.horizontalAdvance(QLatin1String(sample));
}

} // namespace

CoordEdit::CoordEdit(QWidget *parent) : QWidget(parent), format(WGSPoint::coordinateFormat)
{
  setObjectName(QStringLiteral("CoordEdit"));
  auto *layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);

  degreeBox = makeField(this, layout, QStringLiteral("\u00b0"));
  if (format == DegreesMinutesSeconds || format == DegreesDecimalMinutes)
    minuteBox = makeField(this, layout, QStringLiteral("'"));
  if (format == DegreesMinutesSeconds)
    secondBox = makeField(this, layout, QStringLiteral("\""));

  directionBox = new QComboBox(this);
  layout->addWidget(directionBox);
  layout->addStretch(10);

  if (format != DecimalDegrees) {
    for (QLineEdit *field : {degreeBox, minuteBox, secondBox})
      if (field)
        connect(field, &QLineEdit::textEdited, this, &CoordEdit::slot_textEdited);
  }
}

CoordEdit::~CoordEdit() = default;

void CoordEdit::setUp(bool isLatitude, int hemisphereSign)
{
  const QString degreePattern0 = isLatitude ? QStringLiteral("([0-8][0-9])|90")
                                            : QStringLiteral("(0[0-9][0-9])|(1[0-7][0-9])|180");
  const QString degreeMask0 = isLatitude ? QStringLiteral("99") : QStringLiteral("999");
  switch (format) {
  case DegreesMinutesSeconds:
    restrict(degreeBox, degreeMask0, degreePattern0, this);
    restrict(minuteBox, QStringLiteral("99"), QStringLiteral("[0-5][0-9]"), this);
    restrict(secondBox, QStringLiteral("99"), QStringLiteral("[0-5][0-9]"), this);
    break;
  case DegreesDecimalMinutes:
    restrict(degreeBox, degreeMask0, degreePattern0, this);
    restrict(minuteBox, QStringLiteral("99.999"), QStringLiteral("[0-5][0-9]\\.[0-9]{3}"), this);
    break;
  default:
    if (isLatitude)
      restrict(degreeBox, QStringLiteral("99.99999"), QStringLiteral("([0-8][0-9]\\.[0-9]{5})|(90\\.00000)"),
               this);
    else
      restrict(degreeBox, QStringLiteral("999.99999"),
               QStringLiteral("(0[0-9][0-9]\\.[0-9]{5})|([0-1][0-7][0-9]\\.[0-9]{5})|(180\\.00000)"), this);
    break;
  }

  if (isLatitude)
    directionBox->addItems({QStringLiteral(" N"), QStringLiteral(" S")});
  else
    directionBox->addItems({QStringLiteral(" E"), QStringLiteral(" W")});

  setCoordinate(0, isLatitude);
  directionBox->setCurrentIndex(hemisphereSign < 0 ? 1 : 0);
}

void CoordEdit::setCoordinate(int value, bool isLatitude)
{
  lastValue = value;
  const int degreeWidth = isLatitude ? 2 : 3;

  switch (format) {
  case DegreesMinutesSeconds: {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    WGSPoint::splitDegMinSec(value, degrees, minutes, seconds);
    degreeText = QStringLiteral("%1").arg(std::abs(degrees), degreeWidth, 10, QLatin1Char('0'));
    minuteText = QStringLiteral("%1").arg(std::abs(minutes), 2, 10, QLatin1Char('0'));
    secondText = QStringLiteral("%1").arg(std::abs(seconds), 2, 10, QLatin1Char('0'));
    break;
  }
  case DegreesDecimalMinutes: {
    int degrees = 0;
    double minutes = 0.0;
    WGSPoint::splitDegDecimalMinutes(value, degrees, minutes);
    degrees = std::abs(degrees);
    minuteText = padded(std::fabs(minutes), 3, 6);
    // 59.9995 minutes and more round to 60.000: carry into the degrees, so
    // that the fields show a coordinate the validators accept.
    if (minuteText == QLatin1String("60.000")) {
      ++degrees;
      minuteText = QStringLiteral("00.000");
    }
    degreeText = QStringLiteral("%1").arg(degrees, degreeWidth, 10, QLatin1Char('0'));
    break;
  }
  default: {
    double degrees = 0.0;
    WGSPoint::toDecimalDegrees(value, degrees);
    degreeText = padded(std::fabs(degrees), 5, isLatitude ? 8 : 9);
    break;
  }
  }

  degreeBox->setText(degreeText);
  if (minuteBox)
    minuteBox->setText(minuteText);
  if (secondBox)
    secondBox->setText(secondText);

  directionBox->setCurrentIndex(value < 0 ? 1 : 0);
  directionText = directionBox->currentText();
}

bool CoordEdit::isInputChanged()
{
  return degreeBox->text() != degreeText || (minuteBox && minuteBox->text() != minuteText) ||
         (secondBox && secondBox->text() != secondText) || directionBox->currentText() != directionText;
}

int CoordEdit::getCoordinate()
{
  if (!isInputChanged())
    return lastValue;

  QString text = degreeBox->text() + QStringLiteral("\u00b0");
  if (format == DegreesMinutesSeconds)
    text += QLatin1Char(' ') + minuteBox->text() + QStringLiteral("' ") + secondBox->text() + QLatin1Char('"');
  else if (format == DegreesDecimalMinutes)
    text += QLatin1Char(' ') + minuteBox->text() + QLatin1Char('\'');
  text += QLatin1Char(' ') + directionBox->currentText().trimmed();
  return degreeToNum(text);
}

void CoordEdit::slot_textEdited(const QString &)
{
  const QString degrees = degreeBox->text();
  if (degrees != QLatin1String("90") && degrees != QLatin1String("180"))
    return;
  if (format == DegreesDecimalMinutes) {
    minuteBox->setText(QStringLiteral("00.000"));
  } else if (format == DegreesMinutesSeconds) {
    minuteBox->setText(QStringLiteral("00"));
    secondBox->setText(QStringLiteral("00"));
  }
}

void CoordEdit::showEvent(QShowEvent *event)
{
  const QFontMetrics metrics(font());
  auto fix = [](QLineEdit *field, int width) {
    if (!field)
      return;
    field->setMinimumWidth(width);
    field->setMaximumWidth(width);
  };
  if (format == DecimalDegrees) {
    fix(degreeBox, fieldWidth(metrics, "000.0000000"));
  } else {
    fix(degreeBox, fieldWidth(metrics, "00000"));
    fix(minuteBox, fieldWidth(metrics, format == DegreesMinutesSeconds ? "00000" : "00.00000"));
    fix(secondBox, fieldWidth(metrics, "00000"));
  }
  directionBox->setMinimumContentsLength(2);
  QWidget::showEvent(event);
}
