#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QShowEvent;

// One geographic coordinate as the user reads and types it, in the position
// format of the whole program (WGSPoint::coordinateFormat, taken once at
// construction): degrees, minutes and seconds; degrees and decimal minutes;
// or decimal degrees, followed by the hemisphere. The value is an integer in
// 1/600000 degree; a value passes through unchanged as long as the fields
// still show what setCoordinate put there. Use LatEdit or LongEdit.
class CoordEdit : public QWidget
{
  Q_OBJECT

public:
  ~CoordEdit() override;

  // The coordinate the fields show now (south and west negative).
  int getCoordinate();

  // Whether a field or the hemisphere differs from what setCoordinate showed.
  bool isInputChanged();

protected:
  explicit CoordEdit(QWidget *parent);

  // Shows value in the fields and remembers it.
  void setCoordinate(int value, bool isLatitude);

  // Masks, validators and hemisphere texts of the concrete forms.
  void setUp(bool isLatitude, int hemisphereSign);

  void showEvent(QShowEvent *event) override;

private slots:
  void slot_textEdited(const QString &text);

private:
  const int format;

  QLineEdit *degreeBox = nullptr;
  QLineEdit *minuteBox = nullptr; // formats 0 and 1
  QLineEdit *secondBox = nullptr; // format 0
  QComboBox *directionBox = nullptr;

  int lastValue = 0;
  QString degreeText;
  QString minuteText;
  QString secondText;
  QString directionText;
};
