#pragma once

#include "elements/basemapelement.h"
#include "elements/projectedoutline.h"

#include <QBrush>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

class QPainter;

// A map element of projected points: an open line (road, railway, river) or a
// filled area (city, lake, glacier, pack ice, forest). Airspace and Isohypse
// reuse its outline, bounding rectangle and visibility test.
//
// The fields are public because readers that fill a default-constructed
// element set the outline and its bounding rectangle directly; keep the two
// together (setProjectedPolygon does).
class LineElement : public BaseMapElement
{
public:
  LineElement();
  // isArea follows the type: true for glaciers, cities, lakes, temporary
  // lakes, pack ice and forests.
  LineElement(const QString &name, int typeID, const QPolygon &outline, bool tileFlag = false,
              unsigned short sectionID = 0, const QString &country = QString());
  LineElement(const LineElement &) = default;
  LineElement &operator=(const LineElement &) = default;
  ~LineElement() override;

  // How the element looks at the current scale index: the configured pen
  // and, for an area, brush (no brush for a line). A city is filled without
  // an outline, a lake always solid; a highway wider than 4 pixels gets a
  // white centre line of a pixel.
  struct Look
  {
    QPen pen;
    QBrush brush;
    bool centreLine = false;
  };
  Look look() const;
  static QPen centreLinePen();
  // What a painter may paint: its clip, or else its whole device.
  static QRect paintedArea(const QPainter *painter);

  // Draws the element in its look; false when its type is
  // switched off at the current scale index or it lies outside the view.
  bool drawMapElement(QPainter *painter) override;
  // Draws the element on a page with the configured print look; no view test.
  void printMapElement(QPainter *painter, bool flag) override;
  // "<html>name</html>"; a city gets a bold "City:" label.
  QString getInfoString() override;

  // drawMapElement draws the element: its type is shown at the scale index
  // and it lies in the view.
  bool isDrawn() const;
  // The widget pixels the element drawn with its screen pen may paint;
  // maps the outline for the current matrix first when needed and keeps the
  // dashes of a dashed pen (afterwards drawMapElement only reads the
  // element, so the bands of a layer may draw it at once). Null for no
  // points.
  virtual QRect paintedReach() const;

  virtual bool getTileFlag() const;
  // The bounding rectangle meets the view and is not too large on screen.
  virtual bool isVisible() const;

  // The outline in projected map coordinates.
  const QPolygon &getProjectedPolygon() const { return outline; }
  // Replaces the outline and recomputes its bounding rectangle.
  void setProjectedPolygon(const QPolygon &polygon);

  QPolygon outline;      // projected map coordinates
  QRect outlineBounds;   // bounding rectangle of outline
  bool tileFlag = false; // flag byte of the map tile, not 0
  bool isArea = false;   // filled polygon rather than open line

protected:
  // The outline in widget pixels, kept for the world matrix it was mapped
  // with (a cache: drawing and the region are const to the element).
  mutable ProjectedOutline projection;

  // The outline to draw with the painter's pen within clip (device
  // pixels): on a raster picture without a transformation simplified by
  // less than half a pixel and cut to the clip (a dashed pen or an area
  // keeps the points it needs); elsewhere every point as mapped.
  QPolygon drawnOutline(const QPainter *painter, const QRect &clip, bool forFill) const;
  // The widget pixels the outline drawn with the screen pen may paint,
  // mapped for the current matrix first when needed; null for no points.
  QRect penReach(const QPen &pen) const;
  // Draws the outline (closed: a polygon, filled with the painter's brush)
  // or line with pen within clip (device pixels). On an unantialiased raster
  // picture without a transformation a dashed pen (dashesAsPath) fills the
  // outline's dashes kept for the matrix (after the brush), any other pen
  // draws the outline cut to the clip (drawnOutline); elsewhere every point
  // as mapped.
  void drawOutline(QPainter *painter, const QPen &pen, const QRect &clip, bool closed) const;
  // Keeps the dashes of pen for the current matrix and the whole view
  // (ProjectedOutline::makeDashes), for paintedReach: then drawOutline only
  // reads the element.
  void keepDashes(const QPen &pen, bool closed) const;
  // Whether painter draws on a raster picture without a transformation.
  static bool drawsRaster(const QPainter *painter);
  // The whole of the painter's device.
  static QRect deviceRect(const QPainter *painter);
};
