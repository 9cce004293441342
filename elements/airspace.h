#pragma once

#include "elements/airspaceconflict.h"
#include "elements/airspacelimittype.h"
#include "elements/lineelement.h"
#include "elements/outlineregion.h"
#include "geo/altitude.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QString>

class QPainter;
class QRect;
struct AltitudeCollection;
struct AirspaceWarningDistance;

// One airspace: a closed outline in projected map coordinates with a lower and
// an upper limit, each an Altitude in metres with its AirspaceLimitType.
//
// The readers fill a default-constructed airspace field by field and then
// rebuild it with Airspace(const Airspace*), which also builds outlinePath; so
// the limit fields are public.
class Airspace : public LineElement
{
public:
  Airspace();

  // Limit values in feet; for the reference FL the flight level number.
  Airspace(const QString &name, int typeID, const QPolygon &outline, float upperValue,
           int upperType, float lowerValue, int lowerType, int airspaceId,
           const QString &country);

  // The full constructor fed with the other airspace's fields, the limits
  // passed as feet (also for FL).
  explicit Airspace(const Airspace *other);

  Airspace(const Airspace &) = default;
  Airspace &operator=(const Airspace &) = default;
  ~Airspace() override;

  // Short display name of an airspace type; unknown types give an emphasised
  // "unknown AS".
  static QString getTypeName(int typeID);

  // The limits as "lower / upper"; the long form adds type and name as HTML.
  QString getInfoText(bool longForm) const;

  // How the airspace looks at the current scale index: the configured pen
  // with round joins, and the fill of its area, drawn with that pen at
  // fillOpacity (for a solid brush, then the pen alone opaque over it).
  // From FL 200 up and at an opacity of 0 a solid brush leaves the area
  // unfilled; a pattern is drawn as it is.
  struct Look
  {
    QPen pen;
    QBrush fill;
    double fillOpacity = 1.0;
  };
  Look look() const;
  // Draws the area in its look, clipped to clipRect.
  void drawRegion(QPainter *painter, const QRect &clipRect);
  // The pen's reach; also keeps the outline's dashes (keepDashes), so that
  // drawRegion then only reads the airspace.
  QRect paintedReach() const override;

  // The outline in widget pixels of the current world matrix as the pop-up
  // tests it, closed: the same points drawRegion draws, its path made when
  // it is first tested. createRegion gives that path.
  OutlineRegion shownRegion() const;
  QPainterPath createRegion() const;

  // Vertical conflict of a fix with this airspace's limits.
  AirspaceConflict checkConflict(const AltitudeCollection &altitudes,
                                 const AirspaceWarningDistance &distances) const;
  AirspaceConflict checkConflict(const AltitudeCollection *altitudes,
                                 const AirspaceWarningDistance *distances) const;

  // Ordering of the airspace list: by rounded upper limit, then by rounded
  // lower limit.
  bool operator<(const Airspace &other) const;

  // Same name and same type id.
  bool operator==(const Airspace &other) const;

  Altitude lowerLimit;
  int lowerLimitType = AirspaceLimitType::NotSet;
  Altitude upperLimit;
  int upperLimitType = AirspaceLimitType::NotSet;
  QPainterPath outlinePath; // closed outline in projected map coordinates
  int airspaceId = -1;      // id of the source record, -1 when it has none

private:
  QString lowerLimitText() const;
  QString upperLimitText() const;
};
