#include "base/taskgroup.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

// The pieces of one group: those not yet taken and the count not yet done.
struct TaskGroup::Pieces
{
  std::mutex mutex;
  std::condition_variable allDone;
  std::deque<std::function<void()>> waiting;
  size_t unfinished = 0;
  std::exception_ptr failure;

  // Runs the next piece not yet taken; false when none is left.
  bool takeOne()
  {
    std::function<void()> piece;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (waiting.empty())
        return false;
      piece = std::move(waiting.front());
      waiting.pop_front();
    }
    std::exception_ptr thrown;
    try {
      piece();
    } catch (...) {
      thrown = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    if (thrown && !failure)
      failure = thrown;
    if (--unfinished == 0)
      allDone.notify_all();
    return true;
  }
};

namespace {

// The worker threads, kept for the run of the program; plain threads and
// standard locks, so that a checker of data races sees every hand-over.
// Each call posted takes one piece of its group, if one is left.
class Workers
{
public:
  explicit Workers(int count)
  {
    for (int i = 0; i < count; ++i)
      threads.emplace_back([this] { serve(); });
  }

  ~Workers() { stop(); }

  // Ends the threads. Qt frees what a thread kept of its own (the font
  // caches of the labels it drew) when the thread ends, which must happen
  // while the application object still lives: so the application's end
  // stops them too.
  void stop()
  {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread &thread : threads)
      thread.join();
    threads.clear();
  }

  Workers(const Workers &) = delete;
  Workers &operator=(const Workers &) = delete;

  void post(std::shared_ptr<TaskGroup::Pieces> group)
  {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      posted.push_back(std::move(group));
    }
    wake.notify_one();
  }

  int size() const { return int(threads.size()); }

private:
  void serve()
  {
    for (;;) {
      std::shared_ptr<TaskGroup::Pieces> group;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !posted.empty(); });
        if (posted.empty())
          return;
        group = std::move(posted.front());
        posted.pop_front();
      }
      group->takeOne();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<TaskGroup::Pieces>> posted;
  std::vector<std::thread> threads;
  bool stopping = false;
};

// One core is left to the caller, which works beside the workers and then
// takes pieces in wait(): a worker more would put one thread more than
// there are cores on them, and a preempted one ends the group late.
Workers &workers()
{
  static Workers threads(std::max(QThread::idealThreadCount() - 1, 2));
  static const bool stopsWithTheApplication = [] {
    qAddPostRoutine([] { workers().stop(); });
    return true;
  }();
  Q_UNUSED(stopsWithTheApplication);
  return threads;
}

} // namespace

TaskGroup::TaskGroup() : pieces(std::make_shared<Pieces>()) {}

TaskGroup::~TaskGroup()
{
  try {
    wait();
  } catch (...) {
  }
}

void TaskGroup::run(std::function<void()> piece)
{
  {
    const std::lock_guard<std::mutex> lock(pieces->mutex);
    pieces->waiting.push_back(std::move(piece));
    ++pieces->unfinished;
  }
  workers().post(pieces);
}

void TaskGroup::wait()
{
  while (pieces->takeOne()) {
  }
  std::unique_lock<std::mutex> lock(pieces->mutex);
  pieces->allDone.wait(lock, [this] { return pieces->unfinished == 0; });
  if (pieces->failure)
    std::rethrow_exception(std::exchange(pieces->failure, nullptr));
}

int TaskGroup::threads()
{
  return workers().size() + 1;
}

std::vector<size_t> TaskGroup::dearestFirst(const std::vector<double> &costs)
{
  std::vector<size_t> order(costs.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&costs](size_t a, size_t b) { return costs[a] > costs[b]; });
  return order;
}

void TaskGroup::runEach(qsizetype count, const std::function<double(qsizetype)> &cost,
                        std::function<void(qsizetype)> each)
{
  if (count <= 0)
    return;
  const size_t n = size_t(count);
  std::vector<double> costs(n);
  for (size_t i = 0; i < n; ++i)
    costs[i] = cost(qsizetype(i));
  const auto order = std::make_shared<const std::vector<size_t>>(dearestFirst(costs));
  // The dearest items go first, each a piece of its own (one of them can
  // cost what a thread's share does), the rest dealt out in turn over a few
  // pieces each, the cheap ones filling in at the end.
  const size_t singles = std::min(n, size_t(threads()) * 2);
  const size_t dealt = std::min(n - singles, size_t(threads()) * 8);
  auto shared = std::make_shared<std::function<void(qsizetype)>>(std::move(each));
  for (size_t k = 0; k < singles; ++k)
    run([shared, order, k] { (*shared)(qsizetype((*order)[k])); });
  for (size_t j = 0; j < dealt; ++j)
    run([shared, order, n, singles, dealt, j] {
      for (size_t k = singles + j; k < n; k += dealt)
        (*shared)(qsizetype((*order)[k]));
    });
}

void TaskGroup::forEach(qsizetype count, const std::function<double(qsizetype)> &cost,
                        std::function<void(qsizetype)> each)
{
  TaskGroup group;
  group.runEach(count, cost, std::move(each));
  group.wait();
}
