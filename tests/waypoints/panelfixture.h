#pragma once

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "testenv.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointlistitem.h"
#include "waypoints/waypointtreeview.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <memory>

// Helpers of the waypoint panel tests: a panel in a clean temporary home
// with the scripted seam installed.
namespace PanelFixture {

inline QString folder()
{
  return TestEnv::home() + QStringLiteral("/wp");
}

inline void reset()
{
  globalSettings->clear();
  QDir(folder()).removeRecursively();
  QDir().mkpath(folder());
  globalSettings->setValue(QStringLiteral("/Path/DefaultWaypointDirectory"), folder());
}

inline Waypoint *make(const QString &name, int lat, int lon, int type = 5, const QString &description = QString())
{
  auto *wp = new Waypoint(name, WGSPoint(lat, lon), type);
  wp->description = description;
  return wp;
}

// A catalogue of the given waypoints, with the filter applied as at start.
inline WaypointCatalog *catalog(const QString &name, const QList<Waypoint *> &waypoints)
{
  auto *c = new WaypointCatalog(folder() + QLatin1Char('/') + name);
  for (Waypoint *wp : waypoints)
    c->insertWaypoint(wp);
  return c;
}

// The rows' names in row order, and a row by its name.
inline QStringList rowNames(const WaypointTreeView &panel)
{
  QStringList names;
  for (int i = 0; i < panel.list()->topLevelItemCount(); ++i)
    names << panel.list()->topLevelItem(i)->text(WaypointListItem::ColName);
  return names;
}

// Presses the button of that text in a dialog; answers the dialog's result.
inline int press(QDialog &dialog, const QString &text)
{
  for (QPushButton *button : dialog.findChildren<QPushButton *>())
    if (button->text() == text) {
      button->click();
      break;
    }
  return dialog.result();
}

inline QTreeWidgetItem *row(const WaypointTreeView &panel, int index)
{
  return panel.list()->topLevelItem(index);
}

} // namespace PanelFixture
