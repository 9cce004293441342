#pragma once

#include "config/elementlook.h"
#include "looks/mapelementdefaults.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

// The editor of the look of the map elements whose drawing the user may
// change: per level whether the element is drawn, its pen, its fill and, for
// airspaces, the fill opacity. The drawing instance edits the four screen
// levels, the printing instance the two print levels (it keeps four in
// memory, like the drawing one, and hides rows 3 and 4).
//
// The looks of all elements are read from the settings when the editor is
// built, edited in memory, and written only by slotOk(). The keys are
// "/Map/" + element key + keyPrefix + item + level, the built-in looks those
// of MapElementDefaults.
class ConfigMapElement : public QWidget
{
  Q_OBJECT

public:
  ConfigMapElement(QWidget *parent, bool draw);
  ~ConfigMapElement() override;

  // The look in memory of an element id (0 to 33 without 19); null for any
  // other id. The shown element's widget values are taken in only when
  // another element is selected or on slotOk().
  const ElementLook *look(int elementId) const;

  int shownElementId() const { return shownElement; }

public slots:
  // Takes the shown element's widget values into its look, then shows id.
  void slotSelectElement(int id);
  // Takes the shown values in and writes the looks of every element.
  void slotOk();
  // Puts the built-in looks of every element back in memory and shows the
  // selected element again; writes nothing.
  void slotDefaultElements();
  // Row labels of the drawing instance: number 1 to 4, scale in m/px.
  void slotScaleThresholdChanged(int number, int value);

  // The row rules from row 1, 2, 3 or 4 downwards.
  void slotToggleFirst(bool on);
  void slotToggleSecond(bool on);
  void slotToggleThird(bool on);
  void slotToggleForth(bool on);

  // Copy row 1 into row 2, row 2 into row 3, row 3 into row 4.
  void slotSetSecond();
  void slotSetThird();
  void slotSetForth();

private:
  enum RuleClass { LineRules, CityRules, ForestRules, AirspaceLikeRules };

  static constexpr int Rows = 4;

  static const MapElementDefaults::Element *editable(int id);
  static RuleClass ruleClass(int id);

  ElementLook &lookOf(const MapElementDefaults::Element &element);

  // Settings.
  void readSettings();
  void writeLook(const MapElementDefaults::Element &element, const ElementLook &look);
  QString key(const MapElementDefaults::Element &element, const char *item, int level) const;
  int writtenLevels() const { return isDraw ? 4 : 2; }

  // Built-in looks.
  void setDefaults();

  // Widgets and looks.
  void fillStyleBoxes(int row);
  void makeBrushPictures();
  void takeLook(int id);
  void showLook(int id);
  void applyRowsFrom(int row, bool on);
  void applyRow(int row, bool on);
  void checkOpacity(int row);
  void copyRow(int from, int to);
  void choosePenColor(int row);
  void chooseBrushColor(int row);
  static void setSwatch(QPushButton *button, const QColor &color);

  const bool isDraw;
  const QString keyPrefix;

  std::array<QCheckBox *, Rows> rowBoxes{};
  std::array<QString, Rows> baseTexts;
  std::array<QColor, Rows> penColors;
  std::array<QPushButton *, Rows> penColorButtons{};
  std::array<QSpinBox *, Rows> widthBoxes{};
  std::array<QPushButton *, Rows - 1> copyButtons{};
  std::array<QComboBox *, Rows> penStyleBoxes{};
  std::array<QColor, Rows> brushColors;
  std::array<QPushButton *, Rows> brushColorButtons{};
  std::array<QComboBox *, Rows> brushStyleBoxes{};
  std::array<QSpinBox *, Rows> opacityBoxes{};

  std::array<ElementLook, MapElementDefaults::GroupCount> looks;
  std::array<QPixmap, 15> brushPictures;

  int shownElement = -1;
  int currentElement = -1;
};
