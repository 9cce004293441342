#include "mapview/mapgrid.h"

#include "geo/distance.h"
#include "geo/mapmatrix.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int Degree = 600000;     // position units per degree
constexpr int TenthDegree = 60000; // sample step of the parallels
constexpr int Minute = 10000;      // position units per minute

// Degrees between labelled lines and minutes between intermediate lines, by
// scale index; 60 minutes means no intermediate lines.
struct GridSpacing
{
  int step;
  int minutes;
};
constexpr std::array<GridSpacing, 4> gridSpacing{{{1, 10}, {1, 30}, {2, 60}, {4, 60}}};

const QChar DegreeSign(0x00B0);

QString degreeLabel(const QString &hemisphere, const QString &value)
{
  return QStringLiteral("%1%2%3").arg(hemisphere, value, QString(DegreeSign));
}

// A view across the date line has meridians beyond +-180 degrees: they are
// named as the meridians they are (181 is W179).
QString meridianLabel(int longitude)
{
  if (longitude > 180)
    longitude -= 360;
  else if (longitude < -180)
    longitude += 360;
  return degreeLabel(longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W"),
                     QString::number(std::abs(longitude)));
}

// The parallel at a latitude through the visible samples between two
// meridians (whole degrees), stretched to both edges of the view; empty when
// fewer than two samples are visible.
QPolygon parallel(const MapMatrix &matrix, int latitude, int west, int east, int width)
{
  QPolygon line;
  const int samples = 10 * (east - west + 1);
  for (int i = 0; i < samples; ++i) {
    const QPoint mapPoint = matrix.wgsToMap(latitude, west * Degree + i * TenthDegree);
    if (matrix.isVisible(mapPoint))
      line << matrix.map(mapPoint);
  }
  if (line.size() < 2)
    return {};
  line.prepend(QPoint(0, line.first().y()));
  line.append(QPoint(width, line.last().y()));
  return line;
}

QPen gridPen(Qt::PenStyle style)
{
  return QPen(Qt::black, 1, style);
}

} // namespace

void MapGrid::drawGrid(QPainter &painter, const QSize &size, const MapMatrix &matrix)
{
  const int scaleIndex = std::clamp(matrix.getScaleIndex(), 0, 3);
  const GridSpacing spacing = gridSpacing[static_cast<size_t>(scaleIndex)];
  const int parts = 60 / spacing.minutes;

  // Corner 1 is the north-west corner (x longitude, y latitude). A view
  // over a pole reaches beyond it, but no parallel lies there.
  const QRect border = matrix.getViewBorder();
  const int west = border.left() / Degree - 1;
  const int east = border.right() / Degree + 1;
  const int south = border.bottom() / Degree - 1;
  const int north = std::min(border.top() / Degree + 1, 90);

  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setFont(QFont(QStringLiteral("Helvetica"), 8, QFont::Normal, false));

  // Parallels with their labels at the left edge.
  for (int lat = south; lat <= north; lat += spacing.step) {
    if (lat < -90)
      continue;
    const QPolygon line = parallel(matrix, lat * Degree, west, east, size.width());
    if (!line.isEmpty()) {
      painter.setPen(gridPen(Qt::SolidLine));
      painter.drawPolyline(line);
      painter.drawText(5, line.first().y() - 5,
                       degreeLabel(lat >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
                                   QString::number(std::abs(lat))));
    }

    // Nothing lies between the pole and the next degree beyond it.
    for (int k = 1; k < parts && lat < 90; ++k) {
      const QPolygon between =
        parallel(matrix, lat * Degree + k * spacing.minutes * Minute, west, east, size.width());
      if (between.isEmpty())
        continue;
      const bool half = k == parts / 2;
      painter.setPen(gridPen(half ? Qt::DashLine : Qt::DotLine));
      painter.drawPolyline(between);
      if (half) {
        // The half degree south of the equator belongs to the degree north
        // of it: -46.5 is S46.5.
        const QString hemisphere = lat >= 0 ? QStringLiteral("N") : QStringLiteral("S");
        const int whole = lat >= 0 ? lat : -(lat + 1);
        painter.drawText(5, between.first().y() - 5,
                         degreeLabel(hemisphere, QString::number(whole) + QStringLiteral(".5")));
      }
    }
  }

  // Meridians between the view's actual north and south bounds, labels along
  // the top.
  const int viewNorth = border.top();
  const int viewSouth = border.bottom();
  for (int lon = west; lon <= east; lon += spacing.step) {
    const QPoint top = matrix.map(matrix.wgsToMap(viewNorth, lon * Degree));
    const QPoint bottom = matrix.map(matrix.wgsToMap(viewSouth, lon * Degree));
    painter.setPen(gridPen(Qt::SolidLine));
    painter.drawLine(top, bottom);
    painter.drawText(top.x() + 5, 15, meridianLabel(lon));

    for (int i = 1; i < parts; ++i) {
      const int between = lon * Degree + i * spacing.minutes * Minute;
      painter.setPen(gridPen(i == parts / 2 ? Qt::DashLine : Qt::DotLine));
      painter.drawLine(matrix.map(matrix.wgsToMap(viewNorth, between)),
                       matrix.map(matrix.wgsToMap(viewSouth, between)));
    }
  }

  painter.restore();
}

Distance MapGrid::scaleBarDistance(int distanceUnit, double scale)
{
  // Upper bounds (exclusive) of the scale and the bar length below each.
  struct Step
  {
    double below;
    int length;
  };
  static constexpr std::array<Step, 6> kilometres{{{20, 1}, {50, 3}, {100, 5}, {240, 10}, {475, 25}, {1000, 50}}};
  static constexpr std::array<Step, 6> miles{{{30, 1}, {60, 2}, {95, 4}, {200, 6}, {475, 12}, {1000, 30}}};
  static constexpr std::array<Step, 5> nauticalMiles{{{55, 1}, {90, 3}, {175, 5}, {450, 10}, {1000, 25}}};

  auto lengthAt = [scale](const auto &steps, int longest) {
    for (const Step &step : steps)
      if (scale < step.below)
        return step.length;
    return longest;
  };

  Distance length;
  switch (distanceUnit) {
  case Distance::StatuteMiles:
    length.setMiles(double(lengthAt(miles, 60)));
    break;
  case Distance::NauticalMiles:
    length.setNauticalMiles(double(lengthAt(nauticalMiles, 50)));
    break;
  default:
    // Metres and feet show kilometre bars too.
    length.setKilometers(lengthAt(kilometres, 100));
    break;
  }
  return length;
}

void MapGrid::drawScale(QPainter &painter, const QSize &size, double scale)
{
  if (!(scale > 0.0))
    return;

  painter.save();
  QPen pen(Qt::black, 3);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  QFont font = painter.font();
  font.setPointSize(12);
  painter.setFont(font);

  const Distance length = scaleBarDistance(Distance::getUnit(), scale);
  const int d = int(std::lround(length.getMeters() / scale));
  const int h = size.height();

  painter.drawLine(5, h - 5, d + 5, h - 5);
  painter.drawLine(5, h - 9, 5, h - 1);
  painter.drawLine(d + 5, h - 9, d + 5, h - 1);

  // The label on a white box just above the ticks.
  const QString text = length.getText(true, 0, 0);
  const QRect textRect = painter.fontMetrics().boundingRect(text);
  const int tw = textRect.width();
  const int th = textRect.height();
  const QRect box(5 + (d - tw) / 2, h - th - 8, tw + 4, th);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  painter.setPen(pen);
  painter.drawText(box, Qt::AlignCenter, text);

  painter.restore();
}
