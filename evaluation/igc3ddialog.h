#pragma once

#include <QDialog>
#include <QString>

class Igc3DView;

// The non-modal window of the 3-D flight view; deleted when closed.
class Igc3DDialog : public QDialog
{
  Q_OBJECT

public:
  explicit Igc3DDialog(QWidget *parent = nullptr);
  ~Igc3DDialog() override;

  Igc3DView *getView() const { return view; }

signals:
  void flightChanged();
  void igc3dHelp(QString &text);

public slots:
  void slotShowFlightData();

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  Igc3DView *view = nullptr;
};
