// Benchmark of the value scanners over a THRESHOLDS-like line (blank-separated decimal numbers),
// side by side with a plain strtol walk over the same characters.
#include <benchmark/benchmark.h>

#include "bench/BenchRounds.h"

#include <cstdlib>
#include <string>

#include "toolkit/BtScanNumber.h"
#include "toolkit/BtStr.h"

namespace {

// Threshold values lie below 256.
std::string thresholdLine(int count) {
    std::string line;
    line.reserve(static_cast<size_t>(count) * 4);
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        line += ' ';
        line += std::to_string((state >> 16) % 256);
    }
    return line;
}

// The value as a reader holds it: a private string, whose removals from the front move the rest
// down once past half of it.
void BM_ScanIntLine(benchmark::State& state) {
    const std::string line = thresholdLine(static_cast<int>(state.range(0)));
    long long sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BtStr text(line.c_str());
        state.ResumeTiming();
        int value = 0;
        int count = 0;
        while (BtScanInt(text, value)) {
            sum += value;
            ++count;
        }
        if (count != state.range(0)) {
            state.SkipWithError("not every number was scanned");
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BM_ScanFloatLine(benchmark::State& state) {
    const std::string line = thresholdLine(static_cast<int>(state.range(0)));
    double sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BtStr text(line.c_str());
        state.ResumeTiming();
        float value = 0;
        while (BtScanFloat(text, value)) {
            sum += value;
        }
        text.trimLeft();
        if (text.length() != 0) {
            state.SkipWithError("not every number was scanned");
        }
    }
    benchmark::DoNotOptimize(sum);
}

// Reference: strtol straight over the characters, nothing removed.
void BM_StrtolLine(benchmark::State& state) {
    const std::string line = thresholdLine(static_cast<int>(state.range(0)));
    long long sum = 0;
    for (auto _ : state) {
        const char* p = line.c_str();
        char* end = nullptr;
        for (;;) {
            const long value = std::strtol(p, &end, 10);
            if (end == p) {
                break;
            }
            sum += value;
            p = end;
        }
    }
    benchmark::DoNotOptimize(sum);
}

}  // namespace


int main(int argc, char** argv) {
    std::vector<BenchRounds::Comparison> comparisons;
    for (const int numbers : {100000, 1000000}) {
        comparisons.emplace_back("ScanLine/" + std::to_string(numbers), BenchRounds::kTimeRatio);
        comparisons.back()
            .add("BtScanInt", BM_ScanIntLine)
            .add("BtScanFloat", BM_ScanFloatLine)
            .add("strtol", BM_StrtolLine)
            .ratio(0, 2)
            .ratio(1, 2)
            .configure([numbers](benchmark::internal::Benchmark* run) {
                run->Arg(numbers)->Unit(benchmark::kMillisecond);
            });
    }
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
