#pragma once

// Timing code against a reference in the same run. TimeAgainstReference runs the code under test and
// its reference alternately, once each per iteration, so that both meet the same load on a busy
// machine, and reports the median of the pairs' ratios as the counter "ratio" (with each side's median
// time in milliseconds). RunWithRatios prints Google Benchmark's console report and then one line for
// every benchmark with a ratio: "BM_BlurVsReference/30: 1.04x the reference (12.1 ms against 11.6 ms)".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zbbench {

// prepare() runs untimed before each side, measured() and reference() are timed. Register the
// benchmark with ->UseManualTime(); its time is that of one pair.
template <typename Prepare, typename Measured, typename Reference>
void TimeAgainstReference(benchmark::State& state, Prepare prepare, Measured measured, Reference reference) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios, ours, theirs;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    measured();
    const auto t1 = Clock::now();
    prepare();
    const auto t2 = Clock::now();
    reference();
    const auto t3 = Clock::now();
    const double m = std::chrono::duration<double>(t1 - t0).count(), r = std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(m + r);
    ours.push_back(m);
    theirs.push_back(r);
    if (r > 0) ratios.push_back(m / r);
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["ratio"] = median(ratios);
  state.counters["ms"] = median(ours) * 1e3;
  state.counters["reference_ms"] = median(theirs) * 1e3;
}

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto ratio = r.counters.find("ratio");
      if (r.error_occurred || ratio == r.counters.end()) continue;
      // With repetitions the median repetition counts, or the median aggregate where only that is reported.
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      const std::string name =
          r.run_name.function_name + (r.run_name.args.empty() ? std::string() : "/" + r.run_name.args);
      (aggregate ? FMedians : FRatios)[name].push_back(
          {ratio->second.value, r.counters.at("ms").value, r.counters.at("reference_ms").value});
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [name, results] : FMedians) FRatios.emplace(name, results);
    for (auto& [name, results] : FRatios) {
      std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.Ratio < b.Ratio; });
      const Result& m = results[results.size() / 2];
      char line[256];
      std::snprintf(line, sizeof line, "%s: %.2fx the reference (%.2f ms against %.2f ms)\n", name.c_str(), m.Ratio,
                    m.Ms, m.ReferenceMs);
      GetOutputStream() << line;
    }
  }

 private:
  struct Result {
    double Ratio, Ms, ReferenceMs;
  };
  std::map<std::string, std::vector<Result>> FRatios, FMedians;
};

inline int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zbbench
