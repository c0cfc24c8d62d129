// Benchmarks of the listing's time sort (BtDirDetails::sortByTime over BtPivotSort) against the
// plain recursive quicksort it reproduces, on equal, few-valued and distinct times.
#include "toolkit/BtDirDetails.h"

#include <benchmark/benchmark.h>

#include "bench/BenchRounds.h"

#include <random>
#include <utility>
#include <vector>

namespace {

// Key shapes: every time equal, four distinct times, all distinct.
enum Shape { kEqual = 0, kFewValues = 1, kDistinct = 2 };

// One name of its own per entry, as a directory listing has them.
std::vector<BtStr> makeNames(int count) {
    std::vector<BtStr> names;
    for (int i = 0; i < count; ++i) {
        BtStr name("");
        name.format("entry%d", i);
        names.push_back(name);
    }
    return names;
}

std::vector<int64_t> makeTimes(int count, int shape) {
    std::mt19937 random(7);
    std::vector<int64_t> times(count);
    for (int i = 0; i < count; ++i) {
        times[i] = shape == kEqual ? 1700000000 : shape == kFewValues ? random() % 4 : random();
    }
    return times;
}

// The plain form: recursive, middle pivot, one pass over the range per partition.
void plainSort(std::vector<int64_t>& times, std::vector<BtStr>& names, int lo, int hi) {
    if (lo >= hi) {
        return;
    }
    auto swapAt = [&](int a, int b) {
        std::swap(times[a], times[b]);
        std::swap(names[a], names[b]);
    };
    swapAt(lo, (lo + hi) / 2);
    int last = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        if (times[i] > times[lo]) {
            ++last;
            swapAt(last, i);
        }
    }
    swapAt(lo, last);
    plainSort(times, names, lo, last - 1);
    plainSort(times, names, last + 1, hi);
}

void pivotSortTimes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<int64_t> source = makeTimes(count, static_cast<int>(state.range(1)));
    const std::vector<BtStr> sourceNames = makeNames(count);
    for (auto _ : state) {
        state.PauseTiming();
        BtArray<int64_t> times;
        times.setSize(count);
        BtDArray<BtStr> names;
        names.resize(count);
        for (int i = 0; i < count; ++i) {
            times[i] = source[i];
            names[i] = sourceNames[i].cStr();
        }
        state.ResumeTiming();
        BtDirDetails::sortByTime(times, names, BtDirDetails::kDescending);
        benchmark::DoNotOptimize(times.items);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void plainSortTimes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<int64_t> source = makeTimes(count, static_cast<int>(state.range(1)));
    const std::vector<BtStr> sourceNames = makeNames(count);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int64_t> times = source;
        std::vector<BtStr> names;
        for (const BtStr& name : sourceNames) {
            names.push_back(BtStr(name.cStr()));
        }
        state.ResumeTiming();
        plainSort(times, names, 0, count - 1);
        benchmark::DoNotOptimize(times.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

int main(int argc, char** argv) {
    const char* const shapes[] = {"equal", "fewValues", "distinct"};
    std::vector<BenchRounds::Comparison> comparisons;
    for (const int count : {1000, 5000, 50000}) {
        for (const int shape : {kEqual, kFewValues, kDistinct}) {
            comparisons.emplace_back("SortByTime/" + std::to_string(count) + "/" + shapes[shape],
                                     BenchRounds::kTimeRatio);
            comparisons.back().add("pivotSort", pivotSortTimes);
            // The plain form recurses once per element on equal times; 50000 of them may exhaust
            // the stack.
            if (count < 50000 || shape == kDistinct)
                comparisons.back().add("plainSort", plainSortTimes);
            comparisons.back().configure([count, shape](benchmark::internal::Benchmark* run) {
                    run->Args({count, shape})->Unit(benchmark::kMillisecond);
                });
        }
    }
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
