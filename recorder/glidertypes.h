#pragma once

#include <QStringList>

// The glider types offered for a declaration, in the order of the
// recorders' type table (close to alphabetical; "Kiwi" stands twice).
class GliderTypes
{
public:
  static const QStringList &names();
};
