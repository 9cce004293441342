#pragma once

#include <QString>
#include <QWidget>

class BaseFlightElement;
class FlightTask;
class QTextBrowser;
class QUrl;

// The "Flight Data" panel: HTML of the current flight element (a flight with
// its task, a task, or a flight group with its flights). Texts from files
// are escaped. The browser never navigates: its links are actions of the
// panel, carrying an index into the task or the group that is checked
// before use.
class DataView : public QWidget
{
  Q_OBJECT

public:
  explicit DataView(QWidget *parent = nullptr);
  ~DataView() override;

  QString html() const;

signals:
  void wpSelected(int index);
  void flightSelected(BaseFlightElement *flight);
  void editFlightGroup();

public slots:
  void slotSetFlightData();
  void slotShowTaskText(FlightTask *task);
  void slotWPSelected(const QUrl &link);
  void slotClearView();

private:
  QString taskTableHtml(FlightTask *task) const;
  void setText(const QString &text);

  QTextBrowser *browser = nullptr;
  QString shown;
};
