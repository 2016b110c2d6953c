// A console reporter that keeps each run's time for a table printed after
// the report.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

// The console report, keeping the real time of every benchmark by its
// argument (the number after the argument's name, if it has one) and its
// function: the median when repetitions are asked for.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      const std::string& args = run.run_name.args;
      times_[std::stoll(args.substr(args.find(':') + 1))][run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

 protected:
  // The time of `function` among one argument's times; 0 when it did not run.
  static double Get(const std::map<std::string, double>& t, const char* function) {
    const auto it = t.find(function);
    return it == t.end() ? 0.0 : it->second;
  }
  static double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

  std::map<long long, std::map<std::string, double>> times_;
};

// A benchmark program's run with `reporter`: 0, or 1 for an argument the
// library does not know.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
