#pragma once

#include <QPixmap>
#include <QString>

// The compiled-in picture ":/pics/" + name, cached; a null picture with a
// warning when there is none. Usable from every folder, with or without a
// main window.
QPixmap programPixmap(const QString &name);
