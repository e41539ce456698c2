// Prints every benchmark as usual, then its time as a ratio to the named baseline of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Keeps the console output and adds to it how many times the baseline's time each other benchmark
// took. ReportRuns fills the map as results arrive and Finalize reads it at the end, so the
// baseline need not run first. Times are in each benchmark's own unit, so those compared need the
// same one.
class BaselineReporter : public benchmark::ConsoleReporter {
public:
    explicit BaselineReporter(std::string baseline) : m_baseline(std::move(baseline)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates such as the mean are left out; repetitions share a name, so the last one's
        // time stays.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto base = m_times.find(m_baseline);
        // No ratios without a baseline run of exactly this name, as when a filter leaves it out.
        if (base == m_times.end() || base->second <= 0) return;
        for (const auto& [name, t] : m_times)
            if (name != m_baseline)
                std::printf("ratio %s / %s = %.2f\n", name.c_str(), m_baseline.c_str(), t / base->second);
    }

private:
    std::string m_baseline;
    std::map<std::string, double> m_times;
};

#define BENCHMARK_MAIN_WITH_BASELINE(name)                                                                   \
    int main(int argc, char** argv) {                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        BaselineReporter reporter(name);                                                                     \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                        \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
