// The console report of Google Benchmark, followed by a table per size: the
// time of each benchmark in a group (the median when repetitions are asked
// for) and the ratio of the group's first benchmark to each of the others
// (below 1: the first is faster). Benchmarks are told apart by function name
// and grouped by their arguments (the size, or the sizes joined by '/', each
// with or without its name).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Group {
    std::string title;   // heads the group's columns
    std::string ours;    // the benchmark compared
    std::vector<std::string> others;
  };

  RatioReporter(std::string sizeName, std::vector<Group> groups)
      : sizeName_(std::move(sizeName)), groups_(std::move(groups)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      times_[Key(run.run_name.args)][run.run_name.function_name] = run.GetAdjustedRealTime();
      unit_ = benchmark::GetTimeUnitString(run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Group& g : groups_) {
      std::printf("\n%s (%s, and the ratio of %s to each)\n%10s %14s", g.title.c_str(),
                  unit_.c_str(), g.ours.c_str(), sizeName_.c_str(), g.ours.c_str());
      for (const std::string& other : g.others) std::printf(" %22s %7s", other.c_str(), "ratio");
      std::printf("\n");
      for (const auto& [key, t] : times_) {
        const double ours = Get(t, g.ours);
        std::string name;
        for (long long v : key) name += (name.empty() ? "" : "/") + std::to_string(v);
        std::printf("%10s %14.1f", name.c_str(), ours);
        for (const std::string& other : g.others) {
          const double theirs = Get(t, other);
          std::printf(" %22.1f %7.2f", theirs, theirs > 0 ? ours / theirs : 0.0);
        }
        std::printf("\n");
      }
    }
  }

 private:
  // "512", "64/4096" or "channels:8" as numbers (after an argument's name),
  // so that sizes sort by value.
  static std::vector<long long> Key(const std::string& args) {
    std::vector<long long> key;
    for (size_t at = 0; at < args.size();) {
      const size_t end = std::min(args.find('/', at), args.size());
      const size_t named = args.find(':', at);
      const size_t from = named < end ? named + 1 : at;
      key.push_back(std::stoll(args.substr(from, end - from)));
      at = end + 1;
    }
    return key;
  }

  static double Get(const std::map<std::string, double>& t, const std::string& name) {
    const auto it = t.find(name);
    return it == t.end() ? 0.0 : it->second;
  }

  std::string sizeName_;
  std::string unit_ = "ns";
  std::vector<Group> groups_;
  std::map<std::vector<long long>, std::map<std::string, double>> times_;
};
