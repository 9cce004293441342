#pragma once

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Pieces of work run on the worker threads (started at first use, one fewer
// than the cores: the caller works beside them) and by the caller of wait(),
// which takes the pieces no worker has taken yet. Pieces are taken in the
// order they were added. A piece that throws counts as done; wait() throws
// the first such exception once every piece is done.
class TaskGroup
{
public:
  TaskGroup();
  // Waits for the pieces; an exception of theirs is dropped.
  ~TaskGroup();
  TaskGroup(const TaskGroup &) = delete;
  TaskGroup &operator=(const TaskGroup &) = delete;

  // Adds a piece. What it touches must stay until wait() returns.
  void run(std::function<void()> piece);
  // Does the pieces no worker has taken, then waits for the others.
  void wait();

  // Adds pieces that call each(i) for every i of [0, count): the dearest
  // items (by cost) first, so that the threads finish about together.
  void runEach(qsizetype count, const std::function<double(qsizetype)> &cost, std::function<void(qsizetype)> each);
  // runEach in a group of its own, waited for.
  static void forEach(qsizetype count, const std::function<double(qsizetype)> &cost,
                      std::function<void(qsizetype)> each);
  // The threads that take pieces: the workers and the caller.
  static int threads();
  // The indexes of costs, the dearest first, equals in their order.
  static std::vector<size_t> dearestFirst(const std::vector<double> &costs);

  struct Pieces;

private:
  std::shared_ptr<Pieces> pieces;
};
