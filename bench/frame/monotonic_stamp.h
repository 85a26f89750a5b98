// Start-up is timed across a process boundary: the benchmark notes when it
// spawns a program, the program when its first frame has been presented.
// Both read the same system-wide clock.
#pragma once

#include <time.h>

#include <cstdint>
#include <cstdio>

inline int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The one line a spawned program writes on its standard output.
inline void PrintFirstFrameStamp() {
  std::printf("first-frame %lld\n", static_cast<long long>(MonotonicNanoseconds()));
  std::fflush(stdout);
}
