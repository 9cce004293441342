#pragma once

#include <QByteArray>
#include <QTreeWidget>

class QAction;
class QActionGroup;
class QMenu;
class RowDelegate;

// The base of every multi-column list: keeps the header layout (order,
// widths, hidden columns, sort indicator) under "/TevraTreeWidget/" + name +
// "-Header", toggles columns from a menu on a middle click, reports a right
// click as rightButtonPressed instead of selecting, and can add row spacing.
// An empty name stores and restores nothing.
class TevraTreeWidget : public QTreeWidget
{
  Q_OBJECT

public:
  explicit TevraTreeWidget(const char *name, QWidget *parent = nullptr);
  ~TevraTreeWidget() override;

  // The owner calls it once, after it has set the columns and their labels.
  void loadConfig();
  void saveConfig();
  void addRowSpacing(int pixels);
  void createColumnMenu();

  QMenu *columnMenu() const { return colMenu; }

public slots:
  void slotShowColMenu();
  void slotResizeColumns2Content();

signals:
  void rightButtonPressed(QTreeWidgetItem *item, const QPoint &pos);

protected:
  void mousePressEvent(QMouseEvent *event) override;

private slots:
  void slotMenuActionTriggered(QAction *action);

private:
  QString settingsKey() const;

  QString widgetName;
  RowDelegate *rowDelegate = nullptr; // child
  QMenu *colMenu = nullptr;           // child
  QActionGroup *colGroup = nullptr;   // child
};
