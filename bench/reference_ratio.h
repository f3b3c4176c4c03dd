#pragma once

// The console report of Google Benchmark, followed by one line for every benchmark that has a reference
// in the same run: "BM_Foo/3 against BM_FooReference/3: 1.23x" (CPU time per iteration). A reference is
// the benchmark of the same name and arguments with "Reference" after the function name. With
// --benchmark_repetitions the fastest repetition of each counts: it is the one least disturbed by other
// work on the machine (the median when only aggregates are reported).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zbbench {

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.str();
      const double t = r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Iteration) {
        auto it = FBest.find(name);
        if (it == FBest.end())
          FBest.emplace(name, t);
        else
          it->second = std::min(it->second, t);
      } else if (r.aggregate_name == "median") {
        FMedian[name] = t;  // only the aggregates are reported
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, t] : FMedian) FBest.emplace(name, t);
    static const std::string kSuffix = "Reference";
    for (const auto& [refName, refTime] : FBest) {
      // "BM_FooReference/3" -> "BM_Foo/3"
      const size_t slash = refName.find('/');
      const std::string family = refName.substr(0, slash);
      if (family.size() <= kSuffix.size() || family.compare(family.size() - kSuffix.size(), kSuffix.size(), kSuffix))
        continue;
      const std::string measured = family.substr(0, family.size() - kSuffix.size()) +
                                   (slash == std::string::npos ? std::string() : refName.substr(slash));
      auto it = FBest.find(measured);
      if (it == FBest.end() || !(refTime > 0)) continue;
      char line[256];
      std::snprintf(line, sizeof line, "%s against %s: %.2fx\n", measured.c_str(), refName.c_str(),
                    it->second / refTime);
      GetOutputStream() << line;
    }
  }

 private:
  std::map<std::string, double> FBest, FMedian;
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
