#pragma once

#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "looks/mapconfig.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPicture>
#include <QPolygon>
#include <QSize>

#include <array>

// The process-wide map matrix and map configuration as the main window sets
// them up, with the default settings: centre 48.54 N 8.94 E, scale borders
// 200, 500 and 1000 m per pixel, switch scale 250.
class MapFixture
{
public:
  explicit MapFixture(const QSize &size) : viewSize(size)
  {
    globalMapMatrix = &matrix;
    globalMapConfig = &config;
    QObject::connect(&matrix, &MapMatrix::displayMatrixValues, &config,
                     &MapConfig::slotSetMatrixValues);
    QObject::connect(&matrix, &MapMatrix::printMatrixValues, &config,
                     &MapConfig::slotSetPrintMatrixValues);
    config.slotReadConfig();
    matrix.slotInitMatrix();
    BaseMapElement::setMapGlobals(&matrix, &config);
    matrix.createMatrix(viewSize);
  }

  ~MapFixture()
  {
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    globalMapMatrix = nullptr;
    globalMapConfig = nullptr;
  }

  MapFixture(const MapFixture &) = delete;
  MapFixture &operator=(const MapFixture &) = delete;

  // A scale (m per pixel) inside each screen scale range; only the first is
  // at or below the switch scale (large icons).
  static double scaleOfIndex(int index)
  {
    static constexpr std::array<double, 4> scales{100.0, 350.0, 700.0, 1200.0};
    return scales.at(static_cast<size_t>(index));
  }

  void setScaleIndex(int index)
  {
    matrix.slotSetScale(scaleOfIndex(index));
    matrix.createMatrix(viewSize);
  }

  // The map point that the current matrix shows at a widget pixel.
  QPoint mapPoint(const QPoint &pixel) const { return matrix.invertToMap(pixel); }

  // The position that the current matrix shows at a widget pixel.
  WGSPoint wgsPoint(const QPoint &pixel) const
  {
    const QPoint lonLat = matrix.invertToWgs(pixel);
    return WGSPoint(lonLat.y(), lonLat.x());
  }

  // The pixel halfway between two, rounded toward the first.
  static QPoint middle(const QPoint &a, const QPoint &b)
  {
    return QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
  }

  QPolygon mapPolygon(const QPolygon &pixels) const
  {
    QPolygon points;
    for (const QPoint &pixel : pixels)
      points << mapPoint(pixel);
    return points;
  }

  // A blank image of the view size at 96 dpi.
  QImage blankImage(const QColor &background = Qt::white) const
  {
    QImage image(viewSize, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(background);
    return image;
  }

  // What an element prints onto a picture, played back onto a blank image.
  QImage printedOnPicture(BaseMapElement &element, bool flag,
                          const QColor &background = Qt::white) const
  {
    QPicture picture;
    {
      QPainter painter(&picture);
      element.printMapElement(&painter, flag);
    }
    QImage image = blankImage(background);
    QPainter painter(&image);
    picture.play(&painter);
    return image;
  }

  QSize viewSize;
  MapMatrix matrix;
  MapConfig config;
};
