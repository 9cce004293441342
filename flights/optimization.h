#pragma once

#include <QList>
#include <QObject>

#include <array>
#include <vector>

class FlightPoint;
class QProgressBar;

// Finds the seven fixes of the best OLC free distance (up to five turn
// points; legs five and six weighted 0.8 and 0.6) within a range of a
// flight's route, by dynamic programming over the fixes:
//
//   D[k][i] = max over j < i of D[k-1][j] + w(k) * distance(j, i),  D[0] = 0
//
// where the smallest j wins among equal candidates and the first i wins
// among equal values of D[6]. The search prunes candidates with bounds but
// gives exactly the result of trying every j. It runs in the GUI thread and
// counts its work in units (one distance screened; an exact distance counts
// as exactDistanceWork units): after every workPerRound units, plus at most
// the work of one step (one fix of one row, or one block of the set-up), it
// moves the progress bar and processes pending events. It ends early on
// stopRun(), doing no further work once the request was seen.
class Optimization : public QObject
{
  Q_OBJECT

public:
  // The two indices are not used; the range starts as the whole route. The
  // fixes stay the flight's; the progress bar (may be null) is not owned.
  Optimization(unsigned int firstIndex, unsigned int lastIndex, const QList<FlightPoint *> &route,
               QProgressBar *progressBar = nullptr);
  ~Optimization() override;

  // -1 while no run has finished. Otherwise fills indices with start, the
  // route indices of the seven chosen fixes and stop, writes the points
  // and returns the distance in km. An index outside the range shows the
  // optimisation fault box and gives -1.
  double optimizationResult(int *indices, double *points);

  // The fewest fixes a range must hold.
  static constexpr int minimumFixes = 7;

  // Units of work between two rounds of event processing, a few
  // milliseconds on a desktop machine (bench/bench_olc.cpp measures them).
  static constexpr quint64 workPerRound = 500'000;
  static constexpr quint64 exactDistanceWork = 16;

  // The units of work of the run that runs or ran last.
  quint64 workDone() const { return work; }

signals:
  // Each round of event processing starts with this, with the units of
  // work done in the run so far.
  void eventRound(quint64 work);

public slots:
  // False when the run was stopped, when the range holds fewer than seven
  // fixes (then the user is told), when setTimes was called during the run,
  // or when the run is already running.
  bool run();
  // The range of the next run: route fixes start up to, not including, stop
  // (clamped to the route). Drops a finished result.
  void setTimes(unsigned int start, unsigned int stop);
  void stopRun();
  void enableRun();

private:
  // Called before each step of the search: after workPerRound units of
  // work since the last round it moves the progress bar and processes
  // pending events. False once a stop was requested.
  bool keepGoing(int row, int position);
  // Releases the tables; the progress bar shows the whole run done after a
  // finished search, nothing otherwise.
  void endRun(bool finished = false);

  QList<FlightPoint *> route;
  QList<FlightPoint *> optimizationList;
  double distance = 0.0;
  double points = 0.0;
  std::array<int, 7> pointList{};
  unsigned int start = 0;
  unsigned int stop = 0;
  bool optimized = false;
  bool stopRequested = false;
  bool running = false;
  // Counts setTimes calls, to tell a range changed during a run.
  unsigned int rangeChanges = 0;
  QProgressBar *progressBar = nullptr;

  // The tables of a run (empty between runs): weighted distances and
  // predecessor positions, 7 rows of n + 2 entries, and the fixes.
  std::array<std::vector<double>, 7> weightedDistance;
  std::array<std::vector<int>, 7> predecessor;
  std::vector<const FlightPoint *> fixes;
  quint64 work = 0;
  quint64 workAtRound = 0;
};
