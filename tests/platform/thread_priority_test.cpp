// A worker that yields lowers itself only: the thread that draws keeps its
// place, and so do threads started later.
#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace {

int NicenessOf(pid_t thread) {
  return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

TEST(ThreadPriorityTest, OnlyTheYieldingThreadIsLowered) {
  const int before = NicenessOf(gettid());
  int worker = before;
  std::thread([&] {
    YieldToOtherThreads();
    worker = NicenessOf(gettid());
  }).join();
  int later = before - 1;
  std::thread([&] { later = NicenessOf(gettid()); }).join();
  EXPECT_GT(worker, before);
  EXPECT_EQ(NicenessOf(gettid()), before);
  EXPECT_EQ(later, before);
}

}  // namespace
