#pragma once

#include <QPixmap>
#include <QString>

// The compiled-in pictures below ":/pics/", loaded once and kept in the
// process-wide pixmap cache. Every folder may use it; the main window's
// getPixmap answers the same.
class PictureCache
{
public:
  // The picture ":/pics/" + name; an empty picture (with a warning) when it
  // cannot be loaded.
  static QPixmap get(const QString &name);
};
