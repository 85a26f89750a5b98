#include "platform/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
// Ten steps of niceness: the default thread gets about nine tenths of a
// shared core, and the yielding one still runs on any core left idle.
constexpr int kNiceness = 10;
}  // namespace

void YieldToOtherThreads() {
#if defined(__linux__)
  // On Linux a process id names one thread, so this leaves the rest as they are.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
#endif
}
