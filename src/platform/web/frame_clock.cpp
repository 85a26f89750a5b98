#include "platform/web/frame_clock.h"

#include <algorithm>

namespace {
// Sums of periods come out a hair short in floating point; a frame that is
// due within this is due.
constexpr double kRoundingMs = 1e-6;
}  // namespace

int FrameClock::FramesDue(double nowMs) {
  if (!started_) {
    started_ = true;
    lastMs_ = nowMs;
    owedMs_ = 0;
    return 1;
  }
  // A clock that goes back owes nothing; the next callback counts from here.
  owedMs_ += std::max(0.0, nowMs - lastMs_);
  lastMs_ = nowMs;
  owedMs_ = std::min(owedMs_, kMaxCatchUp * kPeriodMs);
  if (owedMs_ < kPeriodMs - kEarlyMs) return 0;
  // Only the first frame of a callback may run early. Frames made up for a
  // slow display wait until they are fully due, so that what is left owed
  // stays clear of the early threshold and callback jitter cannot turn one
  // frame a callback into none, then two.
  int frames = 1;
  owedMs_ -= kPeriodMs;
  while (owedMs_ >= kPeriodMs - kRoundingMs) {
    owedMs_ -= kPeriodMs;
    ++frames;
  }
  return frames;
}
