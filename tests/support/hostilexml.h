#pragma once

// Task files no task file can be, for the reader's refusals and their
// benchmark: a billion-laughs entity bomb and elements nested far too deep.
#include <QByteArray>
#include <QString>

namespace HostileXml {

// Ten levels of entities, each ten of the one below.
inline QByteArray entityBomb()
{
  QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE TevraTask [\n<!ENTITY a0 \"bombbombbombbomb\">\n";
  for (int i = 1; i < 10; ++i)
    bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                .arg(i)
                .arg(i - 1)
                .toLatin1();
  bomb += "]>\n<TevraTask><Task Name=\"&a9;\"/></TevraTask>\n";
  return bomb;
}

inline QByteArray nested(int levels)
{
  QByteArray deep = "<!DOCTYPE TevraTask>\n<TevraTask>";
  deep += QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels) + "</TevraTask>";
  return deep;
}

} // namespace HostileXml
