/*
 * Measures what drawing the real scene costs against a frame that only clears and presents, both
 * through the one session device with pacing off and swap interval 0. After a warm-up, each
 * iteration pumps events, then times a game frame and an empty frame back to back on a steady
 * clock. Game time is summed only for passes that presented, and the per-frame averages give both
 * frame rates and their ratio.
 */
#include <chrono>
#include <string>

#include "frame_benchmarks.h"
#include "bench_session.h"
#include "platform/gl_device.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 120;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Shaders, buffers and caches settle in the first frames; the run is well
// under way by the end.
void WarmUp() {
  // Static, so only the first run in the process warms up; later runs find the game already
  // settled.
  static bool warm = false;
  for (int i = 0; !warm && i < kWarmUpFrames; ++i) {
    PumpSessionEvents();
    RunGameFrame();
    RunEmptyFrame();
  }
  warm = true;
}

}  // namespace

void BM_GameFrameVsEmptyFrame(benchmark::State& state) {
  std::string error;
  GlDevice* gl = OpenGameSession(&error);
  if (gl == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  // With the pacer off and swap interval 0, neither frame waits for a vertical blank, so the
  // timings are CPU and driver work.
  gl->pacer().SetEnabled(false);
  SessionWindow().SetSwapInterval(0);
  WarmUp();

  double gameSeconds = 0, emptySeconds = 0;
  int64_t gameFrames = 0, emptyFrames = 0;
  // Frame by frame, so whatever else the machine does weighs on both alike.
  for (auto _ : state) {
    PumpSessionEvents();
    const Clock::time_point t0 = Clock::now();
    const bool presented = RunGameFrame();
    const Clock::time_point t1 = Clock::now();
    RunEmptyFrame();
    const Clock::time_point t2 = Clock::now();
    // The restart pass presents nothing, so it stays out of the game average; its time still goes
    // into the iteration time.
    if (presented) {
      gameSeconds += Seconds(t1 - t0);
      ++gameFrames;
    }
    emptySeconds += Seconds(t2 - t1);
    ++emptyFrames;
    state.SetIterationTime(Seconds(t1 - t0));
  }
  // No counters when nothing was measured, which also keeps the divisions below off zero.
  if (gameFrames == 0 || emptyFrames == 0) return;
  const double gameFrameTime = gameSeconds / static_cast<double>(gameFrames);
  const double emptyFrameTime = emptySeconds / static_cast<double>(emptyFrames);
  state.counters["game_fps"] = 1 / gameFrameTime;
  state.counters["empty_fps"] = 1 / emptyFrameTime;
  // E.g. 4 ms game frames against 1 ms empty ones give 4.0.
  state.counters["cost_ratio"] = gameFrameTime / emptyFrameTime;
}
