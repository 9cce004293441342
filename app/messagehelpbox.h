#pragma once

#include <QDialog>

class QCheckBox;
class QTextEdit;

// A modal box with a longer HTML text and the check box "Show this message
// again". Its result is the state of the check box (1 ticked, 0 cleared),
// never the usual accepted or rejected code; the caller keeps the choice in
// its own setting. Only its OK button closes it.
//
// Run it through UserInteraction::instance().execDialog(box).
class MessageHelpBox : public QDialog
{
  Q_OBJECT

public:
  MessageHelpBox(QWidget *parent, const QString &title);
  ~MessageHelpBox() override;

  // Puts the HTML text into the box (at least 500 x 300 pixels of text area)
  // and shows the box without blocking.
  void setMessage(const QString &html);

  QCheckBox *showAgainBox() const { return showAgain; }
  QTextEdit *textView() const { return text; }

public slots:
  // Ends with the state of the check box, whatever result is passed.
  void done(int result) override;
  // Escape and the title bar's close button leave the box open.
  void reject() override;

private:
  QTextEdit *text;      // child
  QCheckBox *showAgain; // child
};
