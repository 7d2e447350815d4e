#pragma once
// A console reporter that, after the usual table, prints how each engine benchmark compares with the
// baseline it is measured against (the raw library call or the bare statement it wraps): the median real
// time of each over its runs (repetitions, when asked for) and their ratio. Run with
//   --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
// for medians taken in the same period of the machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct BaselinePair {
    const char* label;
    const char* measured;  // benchmark name (function name with its arguments, e.g. "BM_Save/1")
    const char* baseline;
};

class BaselineRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit BaselineRatioReporter(std::vector<BaselinePair> pairs)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // With --benchmark_report_aggregates_only only the aggregates arrive: take their median.
            if (run.run_type == Run::RT_Iteration)
                times_[name].push_back(ns);
            else if (run.aggregate_name == "median")
                medians_[name] = ns;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %14s %14s %8s\n", "ratio to baseline (medians)", "measured", "baseline", "ratio");
        for (const BaselinePair& pair : pairs_) {
            const double measured = Median(pair.measured);
            const double baseline = Median(pair.baseline);
            if (measured <= 0.0 || baseline <= 0.0) {
                std::printf("%-44s %14s %14s %8s\n", pair.label, "-", "-", "-");
                continue;
            }
            std::printf("%-44s %11.0f ns %11.0f ns %7.2fx\n", pair.label, measured, baseline, measured / baseline);
        }
        std::fflush(stdout);
    }

private:
    double Median(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return 0.0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    std::vector<BaselinePair> pairs_;
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

// The main of a benchmark program that reports these ratios.
inline int RunWithRatios(int argc, char** argv, std::vector<BaselinePair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BaselineRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
