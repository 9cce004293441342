/*
 * Stores a projection in a QDataStream as a one-byte type tag followed by the parameters of the
 * concrete class, and rebuilds the object by choosing the class from that tag.
 */
#include "geo/projectionbase.h"

#include "geo/projectioncylindric.h"
#include "geo/projectionlambert.h"

#include <QDataStream>
#include <QtDebug>

void ProjectionBase::project(const double &latitude, const double &longitude, double &x,
                             double &y) const
{
  x = projX(latitude, longitude);
  y = projY(latitude, longitude);
}

void ProjectionBase::writeProjection(QDataStream &out, const ProjectionBase *projection)
{
  // A null projection leaves no tag in the stream, so a reader would take the next byte for one.
  if (projection == nullptr)
    return;
  out << static_cast<qint8>(projection->projectionType());
  projection->saveParameters(out);
}

ProjectionBase *ProjectionBase::readProjection(QDataStream &in)
{
  qint8 type = -1;
  in >> type;
  // QDataStream gives 0 for a byte it could not read.
  if (in.status() != QDataStream::Ok)
    type = -1;

  ProjectionBase *projection = nullptr;
  switch (type) {
  case Lambert:
    projection = new ProjectionLambert(in);
    break;
  case Cylindric:
    projection = new ProjectionCylindric(in);
    break;
  default:
    qWarning("Unknown projection type!");
    return nullptr;
  }

  // The constructors cannot return a failure, so the stream status tells whether the parameters
  // arrived.
  if (in.status() != QDataStream::Ok) {
    qWarning("ProjectionBase::readProjection(): the parameters are incomplete");
    delete projection;
    return nullptr;
  }
  return projection;
}
