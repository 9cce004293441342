#pragma once

#include "geo/wgspoint.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QShowEvent;

// Picks one of the airfields and gliding sites the map contents hold, by
// name, with a search entry that jumps to the first matching name. The list
// is refilled each time the widget is shown. Rows keep the name, country and
// position of their site by value: a reload of the point data deletes the
// elements, never what a row shows or hands on.
class AirfieldSelectionList : public QWidget
{
  Q_OBJECT

public:
  explicit AirfieldSelectionList(QWidget *parent = nullptr);
  ~AirfieldSelectionList() override;

  // The frame of the controls; its owner sets the title.
  QGroupBox *groupBox = nullptr;

  // Refills the names from the map contents (gliding sites, then airfields;
  // an airfield wins over a gliding site of the same name).
  void fillSelectionList();

signals:
  // The site of the confirmed name.
  void takeThisPoint(const QString &name, const QString &country, const WGSPoint &position);

public slots:
  void slotClearSearchEntry();
  void slotTextEdited(const QString &text);
  void slotSetSelectedEntry();
  void slotReturnPressed();

protected:
  void showEvent(QShowEvent *event) override;

private:
  struct Site
  {
    QString country;
    WGSPoint position;
  };

  QLineEdit *searchEntry = nullptr;
  QComboBox *selectionBox = nullptr;
  QHash<QString, Site> sites;
};
