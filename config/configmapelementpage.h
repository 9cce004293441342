#pragma once

#include <QWidget>

class ConfigMapElement;
class QComboBox;

// The look of the map's line and area elements: one list names the
// elements, two look editors below it show the chosen element for the
// screen (tab "Display") and for print (tab "Print").
class ConfigMapElementPage : public QWidget
{
  Q_OBJECT

public:
  // The item data of a separator line of the list: no element id.
  static constexpr int SeparatorId = -1;

  // The editors are children of the dialog's widget tree through the page.
  explicit ConfigMapElementPage(QWidget *parent);
  ~ConfigMapElementPage() override;

  ConfigMapElement *drawEditor() const { return drawWidget; }
  ConfigMapElement *printEditor() const { return printWidget; }
  QComboBox *elementList() const { return elementBox; }

signals:
  // The user agreed to reset every map element to its built-in look.
  void setMapElements2Default();

public slots:
  void slotSelectDrawElement(int index);
  void slotSelectPrintElement(int index);
  void slotSetMapElements2Default();

private:
  QComboBox *elementBox = nullptr;
  ConfigMapElement *drawWidget = nullptr;
  ConfigMapElement *printWidget = nullptr;
};
