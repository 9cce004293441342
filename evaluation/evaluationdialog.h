#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <ctime>

class BaseFlightElement;
class EvaluationFrame;
class Flight;
class FlightPoint;
class QTextBrowser;

// The flight evaluation window: the graph frame above the statistics of the
// stretch between the graph's two cursors. Follows the current flight
// element of the map contents; the element stays the contents'.
class EvaluationDialog : public QWidget
{
  Q_OBJECT

public:
  explicit EvaluationDialog(QWidget *parent = nullptr);
  ~EvaluationDialog() override;

  // The element of the last slotShowFlightData (not owned), or null.
  BaseFlightElement *getFlight() const { return flight; }
  EvaluationFrame *getFrame() const { return frame; }

  // The cursor line of the fixes first and second and, when full, the
  // statistics of the stretch between them; moves the map cursors. The
  // statistics are computed again only when the flight or a cursor changed.
  void updateText(int first, int second, bool full);

  // The statistics browser's HTML (what was last set).
  QString statisticsHtml() const { return shownHtml; }

signals:
  void showCursor(const QPoint &first, const QPoint &second);
  void flightChanged(Flight *flight);
  void textChanged(const QString &text);
  void showFlightPoint(const FlightPoint *fix);
  void windowHidden();
  void evaluationHelp(QString &text);

public slots:
  // Takes the current element again and rebuilds everything.
  void slotShowFlightData();
  void slotSetCursors(std::time_t first, std::time_t second);
  void slotShowFlightPoint(const QPoint &position, const FlightPoint &fix);
  void slotRemoveFlightPoint();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  void setHtml(const QString &html);

  QTextBrowser *browser = nullptr;
  BaseFlightElement *flight = nullptr; // not owned
  EvaluationFrame *frame = nullptr;

  // The stretch whose statistics the browser shows (flight null: none).
  const BaseFlightElement *textFlight = nullptr;
  int textFirst = -1;
  int textSecond = -1;
  QString shownHtml;
};
