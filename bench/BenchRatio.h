// Shared by the benchmark programs: runs the registered benchmarks and keeps each one's time per
// iteration, so that a program can print ratios measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace vemla_bench {

// A benchmark that repeats (->Repetitions(n)) is recorded under its name without the "/repeats:n"
// part, by its fastest repetition: on a shared machine the other programs only ever add time.
class TRecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            std::string name = r.benchmark_name();
            if (const auto at = name.find("/repeats:"); at != std::string::npos) name.erase(at);
            const double t = r.GetAdjustedRealTime(); // in the run's time unit
            const auto it = Times.find(name);
            if (it == Times.end() || t < it->second) Times[name] = t;
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    double Ns(const std::string& name) const {
        auto it = Times.find(name);
        return it == Times.end() ? 0 : it->second;
    }
    std::map<std::string, double> Times;
};

inline int RunAll(int argc, char** argv, TRecordingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace vemla_bench
