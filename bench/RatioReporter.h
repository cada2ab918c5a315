#pragma once
// The console table as usual, then the ratios of chosen pairs of benchmarks from the same run:
// medians when the run repeats (--benchmark_repetitions), else the single figures. CPU time.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                cpu_[run.run_name.str()] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    // "WHAT  R.RRx  (A / B, CPU)", when both ran.
    void printRatio(const char *what, const std::string &a, const std::string &b) const
    {
        const auto x = cpu_.find(a), y = cpu_.find(b);
        if (x != cpu_.end() && y != cpu_.end() && y->second > 0)
            std::printf("%-40s %6.2fx   (%s / %s, CPU)\n", what, x->second / y->second, a.c_str(), b.c_str());
    }

private:
    std::map<std::string, double> cpu_;  // seconds
};

} // namespace bench
