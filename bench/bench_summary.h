// Shared by the benchmarks: a reporter that shows Google Benchmark's own output on stderr and keeps
// every repetition's time, so that each benchmark can print its summary rows on stdout; defaults
// that interleave the repetitions of all benchmarks, which evens out the drift of a shared machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular)
    {
        SetOutputStream(&std::cerr);
        SetErrorStream(&std::cerr);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime() * 1e9 /
                                                             benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }

    // Median wall-clock nanoseconds per iteration over the repetitions; 0 when it did not run.
    double MedianNs(const std::string& name) const
    {
        const auto found = times_.find(name);
        if (found == times_.end())
            return 0;
        std::vector<double> times = found->second;
        const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        if (times.size() % 2 == 1)
            return *middle;
        return (*middle + *std::max_element(times.begin(), middle)) / 2;
    }

    // The fastest and the slowest repetition; 0 when it did not run.
    double MinNs(const std::string& name) const
    {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : *std::min_element(found->second.begin(), found->second.end());
    }
    double MaxNs(const std::string& name) const
    {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : *std::max_element(found->second.begin(), found->second.end());
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

// Initialises Google Benchmark with these defaults in front of the command line's own flags (the
// later flag wins) and runs every registered benchmark; the reporter keeps the times.
inline void RunBenchmarks(int argc, char** argv, std::vector<std::string> defaults, MedianReporter& reporter)
{
    std::vector<char*> args{argv[0]};
    for (std::string& flag : defaults)
        args.push_back(flag.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// A number with this many decimals.
inline std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One row of the summary table on stdout: measure | median | ratio | target | met.
inline void PrintRow(const std::string& measure, const std::string& median, const std::string& ratio = "",
                     const std::string& target = "", const std::string& met = "")
{
    std::cout << "| " << measure << " | " << median << " | " << ratio << " | " << target << " | " << met << " |\n";
}

inline std::string Verdict(bool met)
{
    return met ? "met" : "missed";
}
