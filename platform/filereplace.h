#pragma once

#include <QString>

// Puts the file source in the place of target in one step: target keeps its
// old contents unless the call succeeds (a rename over the old file, which
// POSIX and the Windows runtime both do atomically on one volume). On failure
// error gets the system's text and source is left where it was.
bool replaceFile(const QString &source, const QString &target, QString *error = nullptr);
