#pragma once

#include "elements/basemapelement.h"
#include "geo/wgspoint.h"

#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QString>

class QPainter;

// A map element of one geographic point (spot height, village, landmark,
// thermal hotspot) and the base of Airfield and RadioPoint. It keeps its
// geographic, projected and last drawn widget position.
class SinglePoint : public BaseMapElement
{
public:
  SinglePoint();
  SinglePoint(const QString &name, const QString &shortName, int typeID,
              const WGSPoint &wgsPosition, const QPoint &position, float elevation = 0.0f,
              const QString &comment = QString(), const QString &country = QString(),
              unsigned short sectionID = 0, int landmarkType = 0);
  SinglePoint(const SinglePoint &) = default;
  SinglePoint &operator=(const SinglePoint &) = default;
  ~SinglePoint() override;

  // Draws the icon (or the ring of villages and landmarks) at the point and
  // remembers where; a point outside the view is not drawn and gets
  // (-5000, -5000) as its map position.
  bool drawMapElement(QPainter *painter) override;
  // The two halves of drawMapElement: placeOnMap sets the widget position
  // for the current matrix (NotDrawn outside the view) and tells whether
  // the point is drawn; paintPlaced draws it there. A village's or
  // landmark's ring only reads, so the bands of a layer may paint it at
  // once; the other kinds take an icon from the map configuration.
  bool placeOnMap();
  void paintPlaced(QPainter *painter) const;
  bool paintsWithoutIcon() const;
  // The icon paintPlaced draws for a point that has one (the same for every
  // point of a type), and the widget position of the top left corner of an
  // icon of that size at the placed point.
  QPixmap icon() const;
  QPointF iconTopLeft(const QSize &iconSize) const;
  // A small ring at the point; no icon, no label.
  void printMapElement(QPainter *painter, bool labels) override;
  QString getInfoString() override;

  virtual QPoint getPosition() const { return position; }
  virtual void setPosition(const QPoint &newPosition) { position = newPosition; }
  virtual WGSPoint getWGSPosition() const { return wgsPosition; }
  virtual const WGSPoint &getWGSPositionRef() const { return wgsPosition; }
  virtual WGSPoint *getWGSPositionPtr() { return &wgsPosition; }
  // Does not project: whoever moves a point also sets its map position.
  virtual void setWGSPosition(const WGSPoint &newPosition) { wgsPosition = newPosition; }
  virtual QString getShortName() const { return shortName; }
  virtual void setShortName(const QString &newShortName) { shortName = newShortName; }
  virtual QPoint getMapPosition() const { return mapPosition; }
  virtual void setMapPosition(const QPoint &newPosition) { mapPosition = newPosition; }
  virtual float getElevation() const { return elevation; }
  virtual void setElevation(float newElevation) { elevation = newElevation; }
  virtual void setComment(const QString &newComment) { comment = newComment; }
  // The projected position lies in the view rectangle (border included).
  virtual bool isVisible() const;

  QString getComment() const { return comment; }
  int getLandmarkType() const { return landmarkType; }

  // Widget position of a point not drawn in the last redraw.
  static constexpr int NotDrawn = -5000;

protected:
  // The elevation as "metres / feet" text, the user's altitude unit first.
  QString elevationText() const;

  // "<IMG SRC=...> name", the image named by the map configuration.
  QString infoTitleStart(bool hasWinch) const;

  // " (code, country)" as far as they are known; empty when neither is.
  static QString infoBracket(const QString &code, const QString &country);

  WGSPoint wgsPosition;
  QPoint position;
  QString shortName;
  QPoint mapPosition;
  float elevation = 0.0f;
  int landmarkType = 0;
  QString comment;
};
