#pragma once

#include <QDialog>

class LatEdit;
class LongEdit;

// Asks for a latitude and a longitude and hands them on as the new map
// centre. Not modal; it deletes itself when closed.
class CenterToDialog : public QDialog
{
  Q_OBJECT

public:
  explicit CenterToDialog(QWidget *parent = nullptr);
  ~CenterToDialog() override;

  // The position the fields show at first, in 1/600000 degree.
  void setPosition(int latitude, int longitude);

signals:
  // Both in 1/600000 degree.
  void centerTo(int latitude, int longitude);

private slots:
  // Emits the position and closes; a position the fields do not make is
  // refused with a message and the dialog stays open.
  void slotOk();

private:
  LatEdit *latEdit = nullptr;
  LongEdit *longEdit = nullptr;
};
