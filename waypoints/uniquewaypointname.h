#pragma once

#include <QSet>
#include <QString>

// The names of one reading of a file whose names may clash: a taken name
// gets its end replaced by 0, 1, ... 99 (TEST, TES0, TES1); after 100 tries
// the last one stands.
class UniqueWaypointName
{
public:
  static QString make(const QString &name, const QSet<QString> &taken);
};
