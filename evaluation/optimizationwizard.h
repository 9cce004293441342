#pragma once

#include <QList>
#include <QWizard>

#include <array>
#include <memory>
#include <vector>

class EvaluationDialog;
class Flight;
#include "records/flightpoint.h"
class Map;
class Optimization;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QWizardPage;

// The OLC optimisation of the current flight: on the first page the user
// sets start and end with the cursors of an embedded evaluation window, on
// the second the engine runs over the fixes between them (with progress and
// a stop button) and shows the best free distance with its nine points.
class OptimizationWizard : public QWizard
{
  Q_OBJECT

public:
  explicit OptimizationWizard(QWidget *parent = nullptr);
  ~OptimizationWizard() override;

  // Runs the wizard modally for the flight and, on Finish with a result,
  // makes the result the flight's optimized task. True when it did.
  static bool optimizeTaskOLC(Flight *flight, Map *map);

  virtual void setupOptimization();
  // The distance in km of the last finished run with its nine fix indices
  // and points; negative when there is none.
  virtual double optimizationResult(int *indices, double *points);

  EvaluationDialog *evaluationWindow() const { return evaluation; }
  QString resultHtml() const { return shownResult; }
  QString startTimeText() const;
  QString endTimeText() const;
  QLabel *heightDifferenceLabel() const { return heightDifference; }
  QPushButton *startButton() const { return start; }
  QPushButton *stopButton() const { return stop; }

public slots:
  virtual void slotStartOptimization();
  virtual void slotStopOptimization();
  virtual void slotSetTimes();
  virtual void setMapContents(Map *map);

protected slots:
  virtual void languageChange();

private:
  void setResult(const QString &html);

  QWizardPage *page1 = nullptr;
  EvaluationDialog *evaluation = nullptr;
  QLabel *startHeight = nullptr;
  QLabel *endTime = nullptr;
  QLabel *heightDifference = nullptr;
  QLabel *differenceCaption = nullptr;
  QLabel *startTime = nullptr;
  QLabel *startCaption = nullptr;
  QLabel *endCaption = nullptr;
  QLabel *endHeight = nullptr;
  QLabel *timeDifference = nullptr;
  QPushButton *setTimes = nullptr;
  QWizardPage *page2 = nullptr;
  QTextBrowser *result = nullptr;
  QProgressBar *progress = nullptr;
  QPushButton *start = nullptr;
  QPushButton *stop = nullptr;
  Flight *flight = nullptr; // not owned
  // A copy of the flight's fixes, and the engine's list of them.
  std::vector<FlightPoint> fixes;
  QList<FlightPoint *> route;
  std::unique_ptr<Optimization> optimization;
  QString shownResult;
};
