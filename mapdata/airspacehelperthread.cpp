/*
 * Loads the airspaces in a worker thread: run() fills a new list and passes it on by loadedList,
 * and finished() then schedules the object's own deletion.
 */
#include "mapdata/airspacehelperthread.h"

#include "elements/sortableairspacelist.h"
#include "mapdata/airspacehelper.h"

#include <QDebug>
#include <QMetaMethod>

AirspaceHelperThread::AirspaceHelperThread(QObject *parent) : QThread(parent)
{
  setObjectName(QStringLiteral("AirspaceHelperThread"));
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

AirspaceHelperThread::~AirspaceHelperThread() = default;

void AirspaceHelperThread::run()
{
  // Without a receiver nobody would take over the list, and it would leak.
  if (!isSignalConnected(QMetaMethod::fromSignal(&AirspaceHelperThread::loadedList))) {
    qWarning() << "AirspaceHelperThread: No Slot connection to Signal loadedList!";
    return;
  }
  auto *list = new SortableAirspaceList;
  const int loaded = ASH::loadAirspaces(*list);
  emit loadedList(loaded, list);
}
