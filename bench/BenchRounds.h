// BenchRounds: cases measured in alternating, warmed rounds against their references, each ratio printed as median and range.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/BenchCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace BenchRounds {

/// Rounds unless the command line asks for another number with --rounds=N (at least 5).
constexpr int kDefaultRounds = 7;
constexpr int kMinRounds = 5;
/// Every measured run is preceded by this much unmeasured running of the same case.
constexpr double kWarmUpSeconds = 0.1;

/// What a ratio compares: the subject's time over the reference's (below 1: the subject is
/// faster), or the subject's rate over the reference's (above 1: the subject is faster).
enum RatioKind { kTimeRatio, kRateRatio };

typedef std::function<void(benchmark::State&)> CaseFunction;

/// A set of cases that run one after the other in every round, the order reversed in every other
/// round so that neither side always runs first, and the ratios to print from them.
class Comparison {
public:
    Comparison(std::string label, RatioKind kind) : label(std::move(label)), kind(kind) {}

    /// Adds a case; the first one added is the subject of the default ratios.
    Comparison& add(const std::string& name, CaseFunction function) {
        cases.push_back(Case{name, std::move(function)});
        return *this;
    }
    /// A ratio of case subject over case reference (indices in the order added). Without any, case
    /// 0 is compared with every other case.
    Comparison& ratio(int subject, int reference) {
        ratios.emplace_back(subject, reference);
        return *this;
    }
    /// Applied to every registered run (units, minimum time, real time).
    Comparison& configure(std::function<void(benchmark::internal::Benchmark*)> apply) {
        settings = std::move(apply);
        return *this;
    }

    struct Case {
        std::string name;
        CaseFunction function;
    };

    std::string label;
    RatioKind kind;
    std::vector<Case> cases;
    std::vector<std::pair<int, int> > ratios;
    std::function<void(benchmark::internal::Benchmark*)> settings;
};

/// The console output, and the time per iteration of every run by its registered name.
class RoundReporter : public benchmark::ConsoleReporter {
public:
    /// Colours only on a terminal.
    RoundReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            seen.insert(run.run_name.function_name);
            // Cases measured in real time have their own threads or peers; the others are
            // compared by their processor time, which other programs on the machine disturb less.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name] =
                    run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const double* timeOf(const std::string& name) const {
        const auto found = times.find(name);
        return found == times.end() ? nullptr : &found->second;
    }
    /// Whether the run was reported at all, failed or not.
    bool ran(const std::string& name) const { return seen.count(name) != 0; }

private:
    std::map<std::string, double> times;
    std::set<std::string> seen;
};

inline std::string runName(const Comparison& comparison, size_t index, int round) {
    return comparison.label + "/" + comparison.cases[index].name + "/round:" + std::to_string(round);
}

/// Takes --rounds=N out of the arguments; the number of rounds.
inline int takeRounds(int& argc, char** argv) {
    int rounds = kDefaultRounds;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(kMinRounds, std::atoi(argv[i] + 9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return rounds;
}

inline void registerRounds(const std::vector<Comparison>& comparisons, int rounds) {
    for (const Comparison& comparison : comparisons) {
        for (int round = 1; round <= rounds; ++round) {
            for (size_t k = 0; k < comparison.cases.size(); ++k) {
                const size_t index = round % 2 == 1 ? k : comparison.cases.size() - 1 - k;
                benchmark::internal::Benchmark* run = benchmark::RegisterBenchmark(
                    runName(comparison, index, round).c_str(), comparison.cases[index].function);
                run->MinWarmUpTime(kWarmUpSeconds);
                if (comparison.settings)
                    comparison.settings(run);
            }
        }
    }
}

/// The ratio of every round in which both runs succeeded (and were not filtered out).
inline std::vector<double> roundRatios(const Comparison& comparison, const RoundReporter& reporter, int rounds,
                                       int subject, int reference) {
    std::vector<double> values;
    for (int round = 1; round <= rounds; ++round) {
        const double* subjectTime = reporter.timeOf(runName(comparison, static_cast<size_t>(subject), round));
        const double* referenceTime = reporter.timeOf(runName(comparison, static_cast<size_t>(reference), round));
        if (subjectTime == nullptr || referenceTime == nullptr || *subjectTime <= 0 || *referenceTime <= 0)
            continue;
        values.push_back(comparison.kind == kTimeRatio ? *subjectTime / *referenceTime
                                                       : *referenceTime / *subjectTime);
    }
    return values;
}

inline void printRatios(const std::vector<Comparison>& comparisons, const RoundReporter& reporter, int rounds) {
    std::printf("\nRatios over interleaved rounds (median, lowest..highest):\n");
    for (const Comparison& comparison : comparisons) {
        std::vector<std::pair<int, int> > pairs = comparison.ratios;
        if (pairs.empty()) {
            for (int other = 1; other < static_cast<int>(comparison.cases.size()); ++other)
                pairs.emplace_back(0, other);
        }
        for (const std::pair<int, int>& pair : pairs) {
            std::vector<double> values = roundRatios(comparison, reporter, rounds, pair.first, pair.second);
            const std::string what = comparison.label + ": " + comparison.cases[static_cast<size_t>(pair.first)].name +
                                     (comparison.kind == kTimeRatio ? " time / " : " rate / ") +
                                     comparison.cases[static_cast<size_t>(pair.second)].name;
            if (values.empty()) {
                // A comparison the command line filtered out is not mentioned.
                if (reporter.ran(runName(comparison, static_cast<size_t>(pair.first), 1)) ||
                    reporter.ran(runName(comparison, static_cast<size_t>(pair.second), 1)))
                    std::printf("  %-64s no complete round\n", what.c_str());
                continue;
            }
            std::sort(values.begin(), values.end());
            const size_t n = values.size();
            const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
            std::printf("  %-64s %6.3f  (%.3f..%.3f, %zu rounds)\n", what.c_str(), median, values.front(),
                        values.back(), n);
        }
    }
}

/// The benchmark program's main: registers the rounds, runs what the command line selects and
/// prints the ratios; 1 when a case's result was wrong (see BenchCheck).
inline int runComparisons(const std::vector<Comparison>& comparisons, int argc, char** argv) {
    const int rounds = takeRounds(argc, argv);
    registerRounds(comparisons, rounds);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(comparisons, reporter, rounds);
    benchmark::Shutdown();
    return BenchCheck::exitStatus();
}

}  // namespace BenchRounds
