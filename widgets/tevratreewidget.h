#pragma once

#include <QString>
#include <QTreeWidget>

class RowDelegate;

// A tree view whose header state lives in the settings under its name
// ("/TevraTreeWidget/" + name + "-Header"): stored when the view is
// destroyed, restored by loadConfig.
class TevraTreeWidget : public QTreeWidget
{
  Q_OBJECT

public:
  TevraTreeWidget(const QString &name, QWidget *parent = nullptr);
  ~TevraTreeWidget() override;

  // Restores the stored header state; nothing stored leaves the header as built.
  void loadConfig();
  // Makes every row taller by the given number of pixels.
  void addRowSpacing(int pixels);

public slots:
  void slotResizeColumns2Content();

private:
  QString settingsKey() const;

  RowDelegate *rowDelegate = nullptr; // owned by this view (Qt parent)
};
