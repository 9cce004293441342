#pragma once

class QDataStream;

// A map projection between geographic positions (radians) and the plane of
// the unit sphere (y growing toward the south), with the rotation and
// translation that put the map centre in the middle of the view.
class ProjectionBase
{
public:
  enum ProjectionType {
    Lambert = 0,
    Cylindric = 1
  };

  virtual ~ProjectionBase() = default;

  // 0 for ProjectionLambert, 1 for ProjectionCylindric.
  virtual int projectionType() const = 0;

  virtual double projX(const double &latitude, const double &longitude) const = 0;
  virtual double projY(const double &latitude, const double &longitude) const = 0;
  virtual double invertLat(const double &x, const double &y) const = 0;
  virtual double invertLon(const double &x, const double &y) const = 0;

  // Angle by which the map is turned for a centre at map point (x, y).
  virtual double getRotationArc(int x, int y) const = 0;
  // Translation in pixels for a view size and the centre after rotation.
  virtual int getTranslationX(int width, int x) const = 0;
  virtual int getTranslationY(int height, int y) const = 0;

  virtual void saveParameters(QDataStream &out) const = 0;
  // Reads and applies the parameters; true when they changed.
  virtual bool loadParameters(QDataStream &in) = 0;

  // projX and projY in one call, with the same values.
  virtual void project(const double &latitude, const double &longitude, double &x,
                       double &y) const;

  // Writes the type (signed 8 bit) and the parameters.
  static void writeProjection(QDataStream &out, const ProjectionBase *projection);
  // A new projection from the stream (the caller owns it); null on an unknown
  // type.
  static ProjectionBase *readProjection(QDataStream &in);
};
