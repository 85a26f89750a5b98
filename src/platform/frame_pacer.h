// Keeps presented frames at most 60 a second, on a steady cadence: each
// frame is due one period after the previous one was due, so short sleeps
// and late wake-ups do not add up to drift.
#pragma once

#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kPeriod = std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds((1'000'000'000 + 59) / 60));

  // Benchmarks switch pacing off to measure the frame itself.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // The moment the next frame may be presented, given the time now, and
  // moves the schedule on by one frame. A late frame is shown at once and
  // the schedule counts on from it, so frames never bunch up to catch up.
  Clock::time_point NextPresentTime(Clock::time_point now);

  // Sleeps until NextPresentTime(now); returns at once when disabled.
  void Wait();

 private:
  bool enabled_ = true;
  bool started_ = false;
  Clock::time_point due_{};
};
