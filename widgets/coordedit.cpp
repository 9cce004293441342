/*
 * Shows a coordinate as text fields with a hemisphere box and turns edited text back into an
 * integer. The constructor creates only the fields its format needs, so minuteBox and secondBox
 * may be null. setCoordinate() fills the fields and keeps a copy of each text; isInputChanged()
 * compares with these copies, and getCoordinate() returns the stored value while they match.
 * Edited text has to pass checkInput(), which uses the limit and name from setRange(), before its
 * converted value is returned.
 */
#include "widgets/coordedit.h"

#include "geo/wgspoint.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include <cstdlib>

namespace {

QLineEdit *makeField(QWidget *parent)
{
  auto *field = new QLineEdit(parent);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return field;
}

void fixWidth(QWidget *widget, int width)
{
  widget->setMinimumWidth(width);
  widget->setMaximumWidth(width);
}

// A field text that reads as a number from 0 up to (not including) 60.
bool belowSixty(const QString &text)
{
  // An empty or partly unreadable text fails the conversion and so the test; "59.999" passes, "60"
  // does not.
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && value >= 0.0 && value < 60.0;
}

} // namespace

CoordEdit::CoordEdit(QWidget *parent)
  : QWidget(parent)
{
  setObjectName(QStringLiteral("CoordEdit"));
  coordinateFormat = WGSPoint::coordinateFormat;
  // Anything outside the known formats falls back here, so the default branch of the later
  // switches means decimal degrees and nothing else.
  if (coordinateFormat < DegreesMinutesSeconds || coordinateFormat > DecimalDegrees)
    coordinateFormat = DegreesMinutesSeconds;

  auto *layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);

  auto addField = [&](QLineEdit *field, const QString &unit) {
    layout->addWidget(field);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(unit, this));
    layout->addSpacing(10);
  };

  degreeBox = makeField(this);
  addField(degreeBox, QStringLiteral("\u00B0"));
  if (coordinateFormat != DecimalDegrees) {
    minuteBox = makeField(this);
    addField(minuteBox, QStringLiteral("'"));
  }
  if (coordinateFormat == DegreesMinutesSeconds) {
    secondBox = makeField(this);
    addField(secondBox, QStringLiteral("\""));
  }
  directionBox = new QComboBox(this);
  layout->addWidget(directionBox);
  layout->addStretch(10);

  // textEdited is emitted for typing but not for setText(), so the slot can rewrite fields without
  // calling itself. Decimal degrees have no lower fields to reset.
  if (coordinateFormat != DecimalDegrees) {
    for (QLineEdit *field : {degreeBox, minuteBox, secondBox})
      if (field)
        connect(field, &QLineEdit::textEdited, this, &CoordEdit::slot_textEdited);
  }
}

CoordEdit::~CoordEdit() = default;

void CoordEdit::setRange(int degrees, const QString &name)
{
  maximumDegrees = degrees;
  coordinateName = name;
}

// A null field is accepted, so setLowerFieldRules() can pass secondBox in every format. The
// validator is a child of this widget and lives as long as it does.
void CoordEdit::setFieldRule(QLineEdit *field, const QString &mask, const QString &pattern)
{
  if (!field)
    return;
  field->setInputMask(mask);
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void CoordEdit::setLowerFieldRules()
{
  if (coordinateFormat == DegreesDecimalMinutes)
    setFieldRule(minuteBox, QStringLiteral("99.999"), QStringLiteral("[0-5][0-9]\\.[0-9]{3}"));
  else
    setFieldRule(minuteBox, QStringLiteral("99"), QStringLiteral("[0-5][0-9]"));
  setFieldRule(secondBox, QStringLiteral("99"), QStringLiteral("[0-5][0-9]"));
}

void CoordEdit::showEvent(QShowEvent *event)
{
  // The widths follow the font in force at each show. Each case touches only boxes that the
  // constructor made for that format, so no null test is needed.
  const QFontMetrics metrics(font());
  switch (coordinateFormat) {
  case DegreesMinutesSeconds:
    fixWidth(degreeBox, metrics.horizontalAdvance(QStringLiteral("00000")));
    fixWidth(minuteBox, metrics.horizontalAdvance(QStringLiteral("00000")));
    fixWidth(secondBox, metrics.horizontalAdvance(QStringLiteral("00000")));
    break;
  case DegreesDecimalMinutes:
    fixWidth(degreeBox, metrics.horizontalAdvance(QStringLiteral("00000")));
    fixWidth(minuteBox, metrics.horizontalAdvance(QStringLiteral("00.00000")));
    break;
  default:
    fixWidth(degreeBox, metrics.horizontalAdvance(QStringLiteral("000.0000000")));
    break;
  }
  directionBox->setMinimumContentsLength(2);
  QWidget::showEvent(event);
}

namespace {

// A fixed-point number of at least `width` characters, padded with leading
// zeros. The padding follows the rounded text, so 9.9999996 becomes
// "10.00000", never "010.00000".
QString paddedNumber(double value, int decimals, int width)
{
  return QString::number(value, 'f', decimals).rightJustified(width, QLatin1Char('0'));
}

} // namespace

// The fields show absolute values and only the hemisphere carries the sign, since zero degrees
// could not: -300000, half a degree south, shows as 00, 30, 00 with the second hemisphere entry.
void CoordEdit::setCoordinate(int value, bool isLatitude)
{
  lastValue = value;
  const QLatin1Char zero('0');
  switch (coordinateFormat) {
  case DegreesMinutesSeconds: {
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    WGSPoint::splitDegMinSec(value, degrees, minutes, seconds);
    degreeText = QString::number(std::abs(degrees)).rightJustified(isLatitude ? 2 : 3, zero);
    minuteText = QString::number(std::abs(minutes)).rightJustified(2, zero);
    secondText = QString::number(std::abs(seconds)).rightJustified(2, zero);
    break;
  }
  case DegreesDecimalMinutes: {
    int degrees = 0;
    double minutes = 0.0;
    WGSPoint::splitDegDecimalMinutes(value, degrees, minutes);
    degrees = std::abs(degrees);
    // Six characters make two digits, the point and three decimals: 5.25 becomes "05.250".
    minuteText = paddedNumber(std::fabs(minutes), 3, 6);
    // 59.9995 minutes and more round to 60.000: carry into the degrees, so
    // that the fields show a coordinate the validators accept.
    if (minuteText == QLatin1String("60.000")) {
      // For example 4799996 is 7 degrees 59.9996 minutes, which rounds to "60.000" and is shown as
      // 8 degrees 00.000. The degree text must therefore be made after this step.
      ++degrees;
      minuteText = QStringLiteral("00.000");
    }
    degreeText = QString::number(degrees).rightJustified(isLatitude ? 2 : 3, zero);
    break;
  }
  default: {
    double degrees = 0.0;
    WGSPoint::toDecimalDegrees(value, degrees);
    // 7.5 becomes "07.50000" for a latitude and "007.50000" for a longitude.
    degreeText = paddedNumber(std::fabs(degrees), 5, isLatitude ? 8 : 9);
    break;
  }
  }

  degreeBox->setText(degreeText);
  if (minuteBox)
    minuteBox->setText(minuteText);
  if (secondBox)
    secondBox->setText(secondText);
  // The entry for negative values has to be at index 1; zero selects index 0.
  directionBox->setCurrentIndex(value < 0 ? 1 : 0);
  // Read back from the box, so that isInputChanged() compares the box with its own text.
  directionText = directionBox->currentText();
}

// Fields 47, 05 and 30 with N give 47° 05' 30" N, the form handed to degreeToNum().
QString CoordEdit::assembledText() const
{
  QString text;
  switch (coordinateFormat) {
  case DegreesMinutesSeconds:
    text = degreeBox->text() + QStringLiteral("\u00B0 ") + minuteBox->text() + QStringLiteral("' ") +
           secondBox->text() + QLatin1Char('"');
    break;
  case DegreesDecimalMinutes:
    text = degreeBox->text() + QStringLiteral("\u00B0 ") + minuteBox->text() + QLatin1Char('\'');
    break;
  default:
    text = degreeBox->text() + QStringLiteral("\u00B0");
    break;
  }
  return text + QLatin1Char(' ') + directionBox->currentText().trimmed();
}

// Unedited input passes untested, whatever value was set. The message may be null and is written
// only when there is a problem.
bool CoordEdit::checkInput(QString *message) const
{
  if (!isInputChanged())
    return true;

  QString problem;
  if ((minuteBox && !belowSixty(minuteBox->text())) || (secondBox && !belowSixty(secondBox->text()))) {
    problem = secondBox ? tr("The minutes and seconds of the %1 must be whole numbers from 0 to 59.")
                            .arg(coordinateName)
                        : tr("The minutes of the %1 must be a number from 0 to 59.999.").arg(coordinateName);
  } else {
    bool ok = false;
    // The limit itself is allowed: for 90 degrees it is 90 * 600000 = 54000000. The comparison
    // uses 64 bits so that neither the absolute value nor the product can overflow.
    const int value = degreeToNum(assembledText(), &ok);
    if (!ok)
      problem = tr("The %1 is incomplete or not a number: please fill in every field.").arg(coordinateName);
    else if (std::abs(qint64(value)) > qint64(maximumDegrees) * 600000)
      problem = tr("The %1 must not exceed %2\u00B0.").arg(coordinateName).arg(maximumDegrees);
  }
  if (problem.isEmpty())
    return true;
  if (message)
    *message = problem;
  return false;
}

// Converting unedited text would lose what the display rounds away: one second is 600000 / 3600,
// about 167 units, so most values do not fall on a whole second.
int CoordEdit::getCoordinate() const
{
  if (!isInputChanged())
    return lastValue;
  // A text that makes no coordinate in range is refused: the value stays
  // the one last set instead of becoming 0.
  if (!checkInput())
    return lastValue;
  return degreeToNum(assembledText());
}

// Texts are compared, not numbers, so "7" in place of "07" counts as a change.
bool CoordEdit::isInputChanged() const
{
  return degreeBox->text() != degreeText || (minuteBox && minuteBox->text() != minuteText) ||
         (secondBox && secondBox->text() != secondText) || directionBox->currentText() != directionText;
}

// With a limit of 90, the degree text "90" sets the lower fields back to zero after every
// keystroke, also one made in the minutes.
void CoordEdit::slot_textEdited(const QString &)
{
  // At the largest degree value nothing may follow.
  if (degreeBox->text() != QString::number(maximumDegrees))
    return;
  if (coordinateFormat == DegreesDecimalMinutes) {
    minuteBox->setText(QStringLiteral("00.000"));
  } else if (coordinateFormat == DegreesMinutesSeconds) {
    minuteBox->setText(QStringLiteral("00"));
    secondBox->setText(QStringLiteral("00"));
  }
}
