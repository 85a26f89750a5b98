// The usual console report, then one table of the figures that matter with
// their targets: the median of the repetitions where there are several, the
// single run's own medians otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  // Counter by "benchmark/counter".
  std::map<std::string, double> figures_;
  std::map<std::string, bool> fromMedian_;
};
