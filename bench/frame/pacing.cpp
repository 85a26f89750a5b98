#include <chrono>
#include <string>
#include <vector>

#include "frame_benchmarks.h"
#include "bench_session.h"
#include "platform/gl_device.h"
#include "platform/window.h"
#include "sample_stats.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames = 30;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The main loop's pass: events, then the frame. Loops over the restart pass,
// which presents nothing, so each call ends with a present.
void PresentGameFrame() {
  do {
    PumpSessionEvents();
  } while (!RunGameFrame());
}

void PresentEmptyFrame() {
  PumpSessionEvents();
  RunEmptyFrame();
}

// Milliseconds between consecutive presents of `count` frames.
std::vector<double> PresentIntervals(void (*present)(), int count) {
  std::vector<double> intervals;
  intervals.reserve(count);
  for (int i = 0; i < kSettleFrames; ++i) present();
  Clock::time_point last = Clock::now();
  for (int i = 0; i < count; ++i) {
    present();
    const Clock::time_point now = Clock::now();
    intervals.push_back(Milliseconds(now - last));
    last = now;
  }
  return intervals;
}

}  // namespace

void BM_PresentPacing(benchmark::State& state) {
  std::string error;
  GlDevice* gl = OpenGameSession(&error);
  if (gl == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  gl->pacer().SetEnabled(true);
  SessionWindow().SetSwapInterval(1);
  std::vector<double> game, empty;
  for (auto _ : state) {
    game = PresentIntervals(PresentGameFrame, kPacedFrames);
    // The same pacing with next to nothing to draw: when these intervals
    // keep time and the game's do not, the frame is too slow, not the pacer.
    empty = PresentIntervals(PresentEmptyFrame, kPacedEmptyFrames);
    state.SetIterationTime(Median(game) / 1e3);
  }
  state.counters["median_ms"] = Median(game);
  state.counters["p99_ms"] = Percentile(game, 99);
  state.counters["max_ms"] = Percentile(game, 100);
  state.counters["empty_median_ms"] = Median(empty);
  state.counters["empty_p99_ms"] = Percentile(empty, 99);
}
