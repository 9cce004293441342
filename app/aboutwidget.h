#pragma once

#include <QWidget>

class QLabel;
class QTextBrowser;

// The about window: a header with the program's icon and one line, and the
// tabs "About", "Team" and "Eula". Window-modal over its parent; deletes
// itself when closed. Links inside a tab scroll it, web links open in the
// desktop's browser.
class AboutWidget : public QWidget
{
  Q_OBJECT

public:
  explicit AboutWidget(QWidget *parent = nullptr);

  void setHeaderIcon(const QPixmap &pixmap);
  void setHeaderText(const QString &text);
  void setAboutText(const QString &text);
  void setTeamText(const QString &text);
  void setEulaText(const QString &text);

  QLabel *headerIcon = nullptr;
  QLabel *headerText = nullptr;
  QTextBrowser *aboutView = nullptr;
  QTextBrowser *teamView = nullptr;
  QTextBrowser *eulaView = nullptr;
};
