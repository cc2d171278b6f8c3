#pragma once
// Runs the registered benchmarks and then prints each case's time as a ratio
// to its reference measured in the same run, beside the ratio it should keep
// to, or the ratio of their costs per unit (a line), or of a figure both
// report (their memory). Wall times on a shared machine swing with its
// load; the ratio of two cases measured side by side holds. With
// --benchmark_repetitions the medians are compared.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct BenchRatio
{
    const char* measured;
    const char* reference;
    double goal;  // the ratio the case should stay at or below
    // For a ratio of costs per unit (a line, a sprite): the reference's count
    // of units over the measured case's, and the unit's name.
    double perUnit = 1.0;
    const char* unit = nullptr;
    // For a ratio of a figure both cases report instead of their times
    // (memory, say): the name of that counter.
    const char* counter = nullptr;
};

class BenchRatioReporter : public benchmark::ConsoleReporter
{
public:
    BenchRatioReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            // A median, once there, stands for every repetition.
            if (!median && medians.count(name))
                continue;
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            for (const auto& [counter, value] : run.counters)
                counters[name + "@" + counter] = value.value;
            if (median)
                medians[name] = true;
        }
    }

    // Prints every ratio both of whose cases ran; MISSED marks one above its goal.
    void printRatios(std::initializer_list<BenchRatio> ratios) const
    {
        for (const BenchRatio& ratio : ratios) {
            const std::map<std::string, double>& figures = ratio.counter ? counters : seconds;
            const std::string suffix = ratio.counter ? std::string("@") + ratio.counter : std::string();
            const auto measured = figures.find(ratio.measured + suffix);
            const auto reference = figures.find(ratio.reference + suffix);
            if (measured == figures.end() || reference == figures.end() || reference->second <= 0)
                continue;
            const double value = measured->second / reference->second * ratio.perUnit;
            std::string per = ratio.unit ? std::string(" per ") + ratio.unit : std::string();
            if (ratio.counter)
                per += std::string(" (") + ratio.counter + ")";
            std::printf("ratio %s / %s%s = %.2f (goal <= %.2f)%s\n", ratio.measured, ratio.reference, per.c_str(),
                        value, ratio.goal, value <= ratio.goal ? "" : "  MISSED");
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> seconds;
    std::map<std::string, double> counters;  // by run name, "@", counter name
    std::map<std::string, bool> medians;
};

// Initializes Google Benchmark with the program's arguments, runs what they
// select and prints the ratios; the exit code of a benchmark program.
inline int runBenchmarksWithRatios(int argc, char** argv, std::initializer_list<BenchRatio> ratios)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    return 0;
}
