// The pacer's schedule, driven with made-up times: no sleeping, no clock.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;
constexpr auto P = FramePacer::kPeriod;

TEST(FramePacerTest, PeriodIsNeverShorterThanOneSixtieth) {
  EXPECT_GE(P * 60, 1s);
  EXPECT_LT(P * 60, 1s + 1us);
}

TEST(FramePacerTest, FramesAreDueOnePeriodApartWhateverTheWakeUp) {
  FramePacer pacer;
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.NextPresentTime(t0), t0);  // the first frame goes at once
  // A fast frame waits; a slightly late wake-up does not move the schedule.
  EXPECT_EQ(pacer.NextPresentTime(t0 + 1ms), t0 + P);
  EXPECT_EQ(pacer.NextPresentTime(t0 + P + 3ms), t0 + 2 * P);
  // A thousand frames with oversleeping of up to 2 ms do not drift.
  Clock::time_point due = t0 + 2 * P;
  for (int i = 0; i < 1000; ++i) {
    const auto oversleep = std::chrono::microseconds((i * 37) % 2000);
    due = pacer.NextPresentTime(due + oversleep);
  }
  EXPECT_EQ(due, t0 + 1002 * P);
}

TEST(FramePacerTest, LateFrameGoesAtOnceAndTheNextKeepsAFullPeriod) {
  FramePacer pacer;
  const Clock::time_point t0{};
  pacer.NextPresentTime(t0);
  const Clock::time_point late = t0 + 5 * P + 1ms;
  EXPECT_EQ(pacer.NextPresentTime(late), late);
  EXPECT_EQ(pacer.NextPresentTime(late + 1ms), late + P);
}

}  // namespace
