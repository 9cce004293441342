/*
 * A QPainter opened on the device gets the embedded engine from paintEngine() and sends its
 * drawing calls there. The engine appends each recorded call to the device's public lists through
 * a back pointer, in drawing order. Pens arrive apart from the shapes, through updateState(), so
 * the engine keeps the latest one and copies it into every line. Nothing empties the lists, so a
 * second painting on the same device adds to the first.
 */
#pragma once

// A paint device that records what is drawn on it instead of rasterising:
// every line and polyline with its pen, every text with its position. The
// engine claims every feature, so QPainter hands it the calls unchanged.

#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QTextItem>

class PaintRecorder : public QPaintDevice
{
public:
  struct Line
  {
    QPolygonF points; // two points for a line, more for a polyline
    QPen pen;
  };
  struct Text
  {
    QPointF position; // baseline start
    QString text;
  };

  explicit PaintRecorder(const QSize &size) : deviceSize(size), engine(this) {}

  QPaintEngine *paintEngine() const override { return &engine; }

  QList<Line> lines;
  QList<Text> texts;

  QStringList textList() const
  {
    QStringList list;
    for (const Text &t : texts)
      list << t.text;
    return list;
  }

  // Compares the style exactly: a pen given its own dash pattern reports Qt::CustomDashLine and is
  // not found under Qt::DashLine.
  QList<Line> linesWithStyle(Qt::PenStyle style) const
  {
    QList<Line> found;
    for (const Line &l : lines)
      if (l.pen.style() == style)
        found << l;
    return found;
  }

protected:
  int metric(PaintDeviceMetric m) const override
  {
    switch (m) {
    case PdmWidth:
      return deviceSize.width();
    case PdmHeight:
      return deviceSize.height();
    case PdmWidthMM:
      // 25.4 mm per inch at 96 dpi, scaled by ten to stay in integers; the division truncates, so
      // 400 px give 105 mm. Must agree with the dpi reported below.
      return deviceSize.width() * 254 / 960;
    case PdmHeightMM:
      return deviceSize.height() * 254 / 960;
    case PdmNumColors:
      return 0x7fffffff;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return 0;
    }
  }

private:
  class Engine : public QPaintEngine
  {
  public:
    explicit Engine(PaintRecorder *device) : QPaintEngine(AllFeatures), recorder(device) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
      // The state holds valid values only for what is flagged dirty, so without the flag the
      // earlier pen stays in force.
      if (state.state() & DirtyPen)
        pen = state.pen();
    }

    void drawLines(const QLineF *lines, int count) override
    {
      // The points are stored as the caller gave them: a painter's translation or scaling is not
      // applied, because updateState() ignores transforms.
      for (int i = 0; i < count; ++i)
        recorder->lines << Line{QPolygonF{lines[i].p1(), lines[i].p2()}, pen};
    }
    void drawLines(const QLine *lines, int count) override
    {
      for (int i = 0; i < count; ++i)
        recorder->lines << Line{QPolygonF{QPointF(lines[i].p1()), QPointF(lines[i].p2())}, pen};
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
      // Filled polygons come through here too, in the other modes, and are dropped as areas.
      if (mode == PolylineMode)
        recorder->lines << Line{QPolygonF(QList<QPointF>(points, points + count)), pen};
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
      if (mode != PolylineMode)
        return;
      QPolygonF polygon;
      for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i]);
      recorder->lines << Line{polygon, pen};
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
      recorder->texts << Text{p, item.text()};
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Areas are not recorded.
    void drawPath(const QPainterPath &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}

  private:
    PaintRecorder *recorder;
    QPen pen;
  };

  QSize deviceSize;
  // Mutable because paintEngine() is const but must hand out a non-const pointer.
  mutable Engine engine;
};
