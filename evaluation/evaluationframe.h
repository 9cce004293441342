#pragma once

#include <QSize>
#include <QWidget>

#include <ctime>

class EvaluationDialog;
class EvaluationView;
class Flight;
class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;
class QSpinBox;

// The graph half of the evaluation window: the graph in a horizontally
// scrolling area, its scales, smoothness sliders and curve switches (kept in
// the settings under "/Evaluation") and the cursor line below.
class EvaluationFrame : public QWidget
{
  Q_OBJECT

public:
  EvaluationFrame(QWidget *parent, EvaluationDialog *window);
  ~EvaluationFrame() override;

  EvaluationView *getView() const { return view; }
  QScrollArea *getScrollArea() const { return scrollArea; }
  // Index of the fix nearest the green (start) or red (end) cursor; 0
  // without a flight.
  int getTaskStart() const;
  int getTaskEnd() const;
  QString cursorText() const;

public slots:
  void slotShowFlight(Flight *flight);
  void slotUpdateCursorText(const QString &text);
  void slotShowGraph();
  void slotVarioSmoothness(int value);
  void slotBaroSmoothness(int value);
  void slotSpeedSmoothness(int value);
  void slotScaleSpeed(int value);
  void slotScaleVario(int value);
  void slotScaleTime(int value);

protected:
  void resizeEvent(QResizeEvent *event) override;
  // Follows the size of the graph's area: when the window was hidden, the
  // area gets its size only after the frame's resize.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QScrollArea *scrollArea = nullptr;
  EvaluationView *view = nullptr;
  QLabel *cursorLabel = nullptr;
  QCheckBox *varioSwitch = nullptr;
  QCheckBox *altitudeSwitch = nullptr;
  QCheckBox *speedSwitch = nullptr;
  QSlider *varioSlider = nullptr;
  QSlider *altitudeSlider = nullptr;
  QSlider *speedSlider = nullptr;
  QSpinBox *timeBox = nullptr;
  QSpinBox *varioBox = nullptr;
  QSpinBox *speedBox = nullptr;
  int varioSmoothness = 0;
  int speedSmoothness = 0;
  int altitudeSmoothness = 0;
  int timeScale = 10;
  int previousTimeScale = 10;
  int varioScale = 0;
  int speedScale = 0;
  std::time_t focusTime = 0;
  QSize graphArea; // the area's size the graph was last built for
  Flight *flight = nullptr; // not owned
};
