// The three measurements run in a fixed order: start-up first, before this
// process holds a window and plays music of its own; then the frame cost;
// then pacing, which needs the game well under way.
#include <benchmark/benchmark.h>

#include "frame_benchmarks.h"
#include "bench_session.h"
#include "summary_reporter.h"

namespace {

void Register() {
  // Each start-up and pacing run already holds its own sample; repeating it
  // would only make the run longer.
  benchmark::RegisterBenchmark("BM_StartupVsBareWindow", BM_StartupVsBareWindow)
      ->Iterations(1)
      ->Repetitions(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_GameFrameVsEmptyFrame", BM_GameFrameVsEmptyFrame)
      ->Iterations(kFrameCostPairs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PresentPacing", BM_PresentPacing)
      ->Iterations(1)
      ->Repetitions(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  CloseGameSession();
  benchmark::Shutdown();
  return 0;
}
