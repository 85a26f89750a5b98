#include "platform/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

void YieldToOtherThreads() {
  // Ten steps of niceness: a default thread gets about nine tenths of a
  // shared core, and the yielding one still runs on any core left idle. On
  // Linux a process id names one thread, so the others keep their priority.
  constexpr int kNiceness = 10;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
}
#else
void YieldToOtherThreads() {}
#endif
