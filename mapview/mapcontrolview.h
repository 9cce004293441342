#pragma once

#include <QSize>
#include <QWidget>

class QLabel;
class QLCDNumber;
class QSlider;

// The panel of the "Map Control" dock: nine buttons that move the map one
// step or centre it on the home site, the height and width of the visible
// map, the current scale and a slider that chooses the scale. Moves and
// scale go to the map matrix; the values shown come from the map after each
// redraw.
class MapControlView : public QWidget
{
  Q_OBJECT

public:
  explicit MapControlView(QWidget *parent = nullptr);
  ~MapControlView() override;

  // Slider positions and scales (metres per pixel): 1 to 105 cover 5 to
  // 1500 in steps of 5, 10, 20 and 50; above, 100 per position. A scale
  // between two steps gives the lower position.
  static int sliderToScale(int position);
  static int scaleToSlider(double scale);

signals:
  // The scale chosen with the slider, metres per pixel.
  void scaleChanged(double scale);

public slots:
  // After a redraw: the map's size in pixels.
  void slotShowMapData(QSize size);
  // The slider's range from the scale limits (metres per pixel).
  void slotSetMinMaxValue(int lowerLimit, int upperLimit);
  void slotShowScaleChange(int position);
  void slotSetScale();

private:
  QSlider *scaleSlider = nullptr;
  QLCDNumber *scaleDisplay = nullptr;
  QLabel *sizeLabel = nullptr;
};
