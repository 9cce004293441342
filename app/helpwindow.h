#pragma once

#include <QWidget>

class QTextBrowser;

// The content of the "Help" dock window: one HTML help text at a time, sent
// by task planning, the evaluation window and the 3-D view.
class HelpWindow : public QWidget
{
  Q_OBJECT

public:
  explicit HelpWindow(QWidget *parent = nullptr);
  ~HelpWindow() override;

  // The text shown now, as HTML (for inspection).
  QString html() const;

public slots:
  // Replaces the whole content.
  void slotShowHelpText(QString &text);
  void slotClearView();

private:
  QTextBrowser *helpText; // child
};
