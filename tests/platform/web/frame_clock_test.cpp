// The browser's frame clock: exactly 60 game frames a second whatever rate
// the display calls back at, never ahead of the clock, and no frames made
// up in a rush after a stall.
#include "platform/web/frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPeriod = FrameClock::kPeriodMs;

struct Display {
  const char* name;
  double hz;
  double jitterMs;  // callbacks alternate this much early and late
};

// Chromium without a display calls back at about 58 Hz.
const Display kDisplays[] = {
    {"60 Hz", 60, 0},          {"60 Hz, jittery", 60, 1.5}, {"59.94 Hz", 59.94, 0.3},
    {"58 Hz headless", 58, 0.5}, {"75 Hz", 75, 0.3},        {"120 Hz", 120, 0.4},
    {"144 Hz", 144, 0.4},      {"240 Hz", 240, 0.2},        {"30 Hz", 30, 0.5},
};

TEST(FrameClock, AdvancesSixtyFramesASecondAtAnyDisplayRateAndNeverAhead) {
  for (const Display& d : kDisplays) {
    SCOPED_TRACE(d.name);
    FrameClock clock;
    const double start = 1234.5;
    const int callbacks = static_cast<int>(d.hz * 20);
    long frames = 0;
    int emptyCallbacks = 0, doubleCallbacks = 0;
    for (int i = 0; i < callbacks; ++i) {
      const double jitter = (i % 2 == 0 ? -1 : 1) * d.jitterMs;
      const double now = start + i * 1000.0 / d.hz + (i > 0 ? jitter : 0);
      const int due = clock.FramesDue(now);
      frames += due;
      emptyCallbacks += due == 0;
      doubleCallbacks += due >= 2;
      // Never ahead of the clock by more than the one early frame allowed.
      ASSERT_LE(frames, 1 + std::floor((now - start + FrameClock::kEarlyMs) / kPeriod))
          << "callback " << i;
    }
    const double seconds = (callbacks - 1) / d.hz;
    EXPECT_NEAR(frames, seconds * 60, 1.5);
    if (d.hz > 61) {
      EXPECT_EQ(doubleCallbacks, 0) << "a fast display never needs two frames in one callback";
    }
    if (d.hz >= 59.9 && d.hz <= 60) {
      // A display at 60 Hz shows every frame once: no gaps, no doubles
      // (the 59.94 Hz one owes an extra frame every 16 s or so).
      EXPECT_EQ(emptyCallbacks, 0);
      EXPECT_LE(doubleCallbacks, 2);
    }
    if (d.hz < 59) {
      EXPECT_EQ(emptyCallbacks, 0) << "a slow display draws every callback";
    }
  }
}

// A page drawn by a software renderer is called back at whole display
// periods, one to four apart, in no regular order (as measured in headless
// Chromium with SwiftShader); the game must keep its time all the same.
TEST(FrameClock, KeepsTimeWhenCallbacksComeIrregularlyFarApart) {
  const int kPeriods[] = {2, 2, 1, 2, 2, 1, 3, 1, 4, 1, 1, 2, 3, 4, 1, 2, 4, 4, 1, 3};
  FrameClock clock;
  double now = 500;
  long frames = clock.FramesDue(now);
  for (int round = 0; round < 30; ++round)
    for (int periods : kPeriods) {
      now += periods * kPeriod;
      frames += clock.FramesDue(now);
    }
  EXPECT_NEAR(frames, (now - 500) / kPeriod + 1, 1.5);
}

TEST(FrameClock, FirstCallbackRunsOneFrameAtOnce) {
  FrameClock clock;
  EXPECT_EQ(clock.FramesDue(5000), 1);
  EXPECT_EQ(clock.FramesDue(5001), 0);
  clock.Restart();
  EXPECT_EQ(clock.FramesDue(9000), 1);
}

TEST(FrameClock, MakesUpOnlyAFewFramesAfterAStall) {
  FrameClock clock;
  clock.FramesDue(0);
  EXPECT_EQ(clock.FramesDue(5000), FrameClock::kMaxCatchUp);
  // And carries on at the normal rate from there.
  EXPECT_EQ(clock.FramesDue(5000 + kPeriod), 1);
}

TEST(FrameClock, AClockGoingBackOwesNothing) {
  FrameClock clock;
  clock.FramesDue(1000);
  EXPECT_EQ(clock.FramesDue(900), 0);
  EXPECT_EQ(clock.FramesDue(900 + kPeriod), 1);
}

}  // namespace
