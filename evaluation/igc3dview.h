#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class Igc3DScene;
class Igc3DSolid;
class Igc3DTrack;

// The 3-D flight view: the current flight in perspective inside its box,
// with its shadow and a marker, turned, tilted and zoomed by keys.
class Igc3DView : public QWidget
{
  Q_OBJECT

public:
  explicit Igc3DView(QWidget *parent = nullptr);
  ~Igc3DView() override;

  void setAltitudeFactor(int factor);
  void resetView();
  static QString helpText();
  static QString helpTitle();
  static QString keyHelp();

  Igc3DScene *getScene() const { return scene.get(); }
  Igc3DTrack *getTrack() const { return track.get(); }
  Igc3DSolid *getCube() const { return cube.get(); }

public slots:
  void slotShowFlight();
  void slotRedraw();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  void showKeyHelp();
  // The magnification of a reset view, lowered until the track and its
  // shadow lie inside the drawing area.
  void fitTrack();

  std::unique_ptr<Igc3DTrack> track;
  std::unique_ptr<Igc3DScene> scene;
  std::unique_ptr<Igc3DSolid> cube;
  // The view is as the last reset left it (no key turned or zoomed it): a
  // new size fits the track again.
  bool asReset = false;
};
