#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QPushButton;
class QSpinBox;

// How a flight's track is drawn: the pen width per drawing mode and for
// stretches flown with the engine, and the six track colours.
class ConfigFlightPage : public QWidget
{
  Q_OBJECT

public:
  static constexpr int ColorCount = 6;
  static constexpr int WidthCount = 6;

  explicit ConfigFlightPage(QWidget *parent);
  ~ConfigFlightPage() override;

  QColor color(int id) const { return colors[size_t(id)]; }

  // Writes the colours, then the widths.
  void save();

public slots:
  void slotSelectFlightTypeColor(int id);
  void slotDefaultFlightPathLines();
  void slotDefaultFlightPathColors();

private:
  void setColor(int id, const QColor &color);

  std::array<QSpinBox *, WidthCount> widthBoxes{};
  std::array<QPushButton *, ColorCount> colorButtons{};
  std::array<QColor, ColorCount> colors;
};
