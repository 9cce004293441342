/*
 * Looks a picture up in QPixmapCache under its full resource path and loads it from there only on
 * a miss.
 */
#include "base/picturecache.h"

#include <QPixmapCache>

QPixmap PictureCache::get(const QString &name)
{
  const QString key = QStringLiteral(":/pics/") + name;
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap))
    return pixmap;
  if (!pixmap.load(key))
    qWarning("Could not load Pixmap file '%s'. Maybe it was not installed?", key.toLatin1().constData());
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}
