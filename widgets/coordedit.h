#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QShowEvent;

// One geographic coordinate as a row of fields in the position format of the
// program (WGSPoint::coordinateFormat, taken once at construction): degrees,
// minutes and seconds; degrees and decimal minutes; or decimal degrees, and
// the hemisphere. A value given with setCoordinate comes back unchanged as
// long as the fields show what it put there. LatEdit and LongEdit are the
// two concrete forms.
class CoordEdit : public QWidget
{
  Q_OBJECT

public:
  explicit CoordEdit(QWidget *parent = nullptr);
  ~CoordEdit() override;

  // Shows a value (1/600000 degree) and records it.
  void setCoordinate(int value, bool isLatitude);

  // The coordinate the fields show (1/600000 degree). Unchanged fields give
  // the value last set. Fields that make no coordinate within the range of
  // the widget (see checkInput) give the value last set as well, never 0.
  int getCoordinate() const;

  // Whether a field or the hemisphere differs from what setCoordinate put
  // there.
  bool isInputChanged() const;

  // Whether the fields make a coordinate within 90 degrees (latitude) or 180
  // degrees (longitude); otherwise false with a message for the user.
  bool checkInput(QString *message = nullptr) const;

  // The fields, for dialogs that focus or inspect them; minute and seconds
  // are null in the formats without them.
  QLineEdit *degreeField() const { return degreeBox; }
  QLineEdit *minuteField() const { return minuteBox; }
  QLineEdit *secondField() const { return secondBox; }
  QComboBox *directionField() const { return directionBox; }
  int format() const { return coordinateFormat; }

public slots:
  // After an edit: at the largest degree value the lower fields are zeroed.
  void slot_textEdited(const QString &text);

protected:
  void showEvent(QShowEvent *event) override;

  // Set by LatEdit and LongEdit: the largest value of the degree field and
  // the names of the coordinate for messages.
  void setRange(int maximumDegrees, const QString &name);

  // An input mask and a regular-expression validator for a field (null:
  // nothing to do); the minute and seconds fields get theirs from
  // setLowerFieldRules.
  void setFieldRule(QLineEdit *field, const QString &mask, const QString &pattern);
  void setLowerFieldRules();

  // The text degreeToNum reads, assembled from the fields.
  QString assembledText() const;

  QLineEdit *degreeBox = nullptr;
  QLineEdit *minuteBox = nullptr;
  QLineEdit *secondBox = nullptr;
  QComboBox *directionBox = nullptr;

  int lastValue = 0;
  QString degreeText;
  QString minuteText;
  QString secondText;
  QString directionText;

private:
  int coordinateFormat = 0;
  int maximumDegrees = 180;
  QString coordinateName;
};
