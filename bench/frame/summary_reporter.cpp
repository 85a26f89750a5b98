/*
 * Extends the console reporter. ReportRuns prints each batch as usual, then keeps every counter
 * under "function/counter". Finalize prints a table in the fixed order of kRows, with a verdict
 * wherever a row has a target. Runs that failed and aggregates other than the median are ignored,
 * and once a median aggregate has filled a key no plain run overwrites it. With repetitions the
 * median stands; otherwise the last run's own value does.
 */
#include "summary_reporter.h"

#include <cstdio>

namespace {

struct Row {
  const char* key;
  const char* label;
  const char* target;
  // Null gives a blank verdict: the row is shown without one.
  bool (*met)(double value);  // null: a figure without a target
};

// Each key must match a function name and a counter name as the benchmarks set them, or the row
// reads "not run".
const Row kRows[] = {
    {"BM_GameFrameVsEmptyFrame/game_fps", "frame: game frames per second", "", nullptr},
    {"BM_GameFrameVsEmptyFrame/empty_fps", "frame: empty frames per second", "", nullptr},
    {"BM_GameFrameVsEmptyFrame/cost_ratio", "frame: game / empty frame time", "<= 4.0",
     [](double v) { return v <= 4.0; }},
    {"BM_StartupVsBareWindow/game_ms", "start-up: game to first frame (ms)", "", nullptr},
    {"BM_StartupVsBareWindow/bare_ms", "start-up: bare window (ms)", "", nullptr},
    {"BM_StartupVsBareWindow/startup_ratio", "start-up: game / bare window", "<= 2.0",
     [](double v) { return v <= 2.0; }},
    {"BM_PresentPacing/median_ms", "pacing: median interval (ms)", "16.7 +- 0.3",
     [](double v) { return v >= 16.4 && v <= 17.0; }},
    {"BM_PresentPacing/p99_ms", "pacing: 99th percentile (ms)", "< 18",
     [](double v) { return v < 18; }},
    {"BM_PresentPacing/max_ms", "pacing: longest interval (ms)", "< 25",
     [](double v) { return v < 25; }},
    {"BM_PresentPacing/empty_median_ms", "pacing, empty frames: median (ms)", "", nullptr},
    {"BM_PresentPacing/empty_p99_ms", "pacing, empty frames: 99th pct (ms)", "", nullptr},
};

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
    for (const auto& [name, counter] : run.counters) {
      const std::string key = run.run_name.function_name + "/" + name;
      // A missing key reads false, so the first value always lands; after that only a median
      // replaces a median.
      if (fromMedian_[key] && !median) continue;
      figures_[key] = counter.value;
      fromMedian_[key] = median;
    }
  }
}

void SummaryReporter::Finalize() {
  std::FILE* out = stdout;
  // Flushed first so everything already printed comes before the table.
  std::fflush(out);
  std::fprintf(out, "\n%-40s %12s  %-12s %s\n", "Summary (medians)", "measured", "target", "");
  for (const Row& row : kRows) {
    auto found = figures_.find(row.key);
    if (found == figures_.end()) {
      std::fprintf(out, "%-40s %12s  %-12s\n", row.label, "not run", row.target);
      continue;
    }
    // E.g. a cost ratio of 3.2 reads "met" and one of 4.5 reads "MISSED".
    const char* verdict = row.met == nullptr ? "" : row.met(found->second) ? "met" : "MISSED";
    std::fprintf(out, "%-40s %12.2f  %-12s %s\n", row.label, found->second, row.target, verdict);
  }
  std::fflush(out);
}
