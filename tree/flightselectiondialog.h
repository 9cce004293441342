#pragma once

#include <QDialog>
#include <QList>

class BaseFlightElement;
class QListWidget;
class QShowEvent;

// Chooses the member flights of a flight group: the available and the
// selected flights, with buttons that move flights between the two lists and
// order the selection. The caller fills both lists before the dialog shows
// and reads the selection, in its order, after it was accepted. No flight is
// owned.
class FlightSelectionDialog : public QDialog
{
  Q_OBJECT

public:
  explicit FlightSelectionDialog(QWidget *parent = nullptr);
  ~FlightSelectionDialog() override;

  QList<BaseFlightElement *> availableFlights;
  QList<BaseFlightElement *> selectedFlights;

  QListWidget *availableList() const { return available; }
  QListWidget *selectedList() const { return selected; }

public slots:
  void slotAddOne();
  void slotAddAll();
  void slotMoveOne();
  void slotMoveAll();
  void slotMoveUp();
  void slotMoveDown();
  void slotAccept();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void createDialog();
  // Moves the current row of one list with its flight to the end of the other.
  static void moveOne(QListWidget *fromList, QList<BaseFlightElement *> &from, QListWidget *toList,
                      QList<BaseFlightElement *> &to);
  static void moveAll(QListWidget *fromList, QList<BaseFlightElement *> &from, QListWidget *toList,
                      QList<BaseFlightElement *> &to);
  void swapSelected(int row, int other);

  QListWidget *available = nullptr;
  QListWidget *selected = nullptr;
};
