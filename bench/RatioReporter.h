#pragma once

// The console report, then each workload against its floor, from the same run: with
// repetitions the median stands for a workload.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const std::string name = run.benchmark_name();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                const std::string key = median ? name.substr(0, name.rfind('_')) : name;
                if (median || !seconds_.count(key)) seconds_[key] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of a workload as reported (in its unit); none when it did not run.
    const double* time(const std::string& name) const {
        auto found = seconds_.find(name);
        return found == seconds_.end() ? nullptr : &found->second;
    }

    // Prints `work / floor` with the aim it should stay under (none when `aim` is 0).
    void ratio(const char* what, const std::string& work, const std::string& floor, double aim) const {
        const double* w = time(work);
        const double* f = time(floor);
        if (w == nullptr || f == nullptr || *f <= 0) return;
        print(what, *w / *f, aim);
    }

    // Runs the benchmarks the command line names, then `ratios` on what they reported.
    static int run(int argc, char** argv, const std::function<void(const RatioReporter&)>& ratios) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        ratios(reporter);
        benchmark::Shutdown();
        return 0;
    }

    static void print(const char* what, double ratio, double aim) {
        std::printf("%-52s %.2fx", what, ratio);
        if (aim > 0) std::printf("  (aim <= %.2fx)", aim);
        std::printf("\n");
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace bench
