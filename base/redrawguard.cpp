#include "base/redrawguard.h"

#include <utility>
#include <vector>

namespace {

int holders = 0;
std::vector<std::function<void()>> kept;

} // namespace

RedrawGuard::RedrawGuard()
{
  ++holders;
}

RedrawGuard::~RedrawGuard()
{
  if (--holders > 0)
    return;
  // A kept call may ask for more (a zoom emits, a slot reloads).
  while (!kept.empty()) {
    std::vector<std::function<void()>> calls = std::move(kept);
    kept.clear();
    for (std::function<void()> &call : calls)
      call();
  }
}

bool RedrawGuard::isHeld()
{
  return holders > 0;
}

bool RedrawGuard::deferred(std::function<void()> call)
{
  if (holders == 0)
    return false;
  kept.push_back(std::move(call));
  return true;
}
