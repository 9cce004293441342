/*
 * Loads named pictures from the program's resources through QPixmapCache, so a picture still in
 * the cache is not loaded again.
 */
#include "widgets/programpixmap.h"

#include <QPixmapCache>

QPixmap programPixmap(const QString &name)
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
