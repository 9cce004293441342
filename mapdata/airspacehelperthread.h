#pragma once

#include <QThread>

class SortableAirspaceList;

// Runs ASH::loadAirspaces on a thread of its own and hands the filled list
// over by loadedList; the receiver owns the list. The object deletes itself
// when the thread has ended. Airspace loading runs in the GUI thread: nothing
// in the program starts this thread.
class AirspaceHelperThread : public QThread
{
  Q_OBJECT

public:
  explicit AirspaceHelperThread(QObject *parent);
  ~AirspaceHelperThread() override;

signals:
  void loadedList(int loadedFiles, SortableAirspaceList *list);

protected:
  void run() override;
};
