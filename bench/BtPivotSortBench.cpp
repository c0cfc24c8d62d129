// Benchmarks of the listing's time sort (BtDirDetails::sortByTime over BtPivotSort) against the
// plain recursive quicksort it reproduces and against std::sort, on equal, few-valued and distinct
// times. std::sort is free to order ties as it likes, so it is a reference for speed only.
#include "toolkit/BtDirDetails.h"

#include <benchmark/benchmark.h>

#include "bench/BenchCheck.h"
#include "bench/BenchRounds.h"

#include <algorithm>
#include <cstdlib>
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

// Whether times run from the latest down and every name still stands beside its own time
// (name "entryK" was given times source[K]).
bool sortedDescendingWithNames(const int64_t* times, const BtStr* names, int count, const std::vector<int64_t>& source) {
    for (int i = 0; i < count; ++i) {
        if (i > 0 && times[i - 1] < times[i])
            return false;
        const int entry = std::atoi(names[i].cStr() + 5);
        if (entry < 0 || entry >= count || source[static_cast<size_t>(entry)] != times[i])
            return false;
    }
    return true;
}

// Whether every entry appears once.
bool everyNameOnce(const BtStr* names, int count) {
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        const int entry = std::atoi(names[i].cStr() + 5);
        if (entry < 0 || entry >= count || seen[static_cast<size_t>(entry)])
            return false;
        seen[static_cast<size_t>(entry)] = true;
    }
    return true;
}

void checkSorted(benchmark::State& state, const int64_t* times, const BtStr* names, int count,
                 const std::vector<int64_t>& source) {
    BenchCheck::expect(state, sortedDescendingWithNames(times, names, count, source) && everyNameOnce(names, count),
                       "the entries are not sorted latest first, each with its own time");
}

void pivotSortTimes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<int64_t> source = makeTimes(count, static_cast<int>(state.range(1)));
    const std::vector<BtStr> sourceNames = makeNames(count);
    BtArray<int64_t> times;
    BtDArray<BtStr> names;
    for (auto _ : state) {
        state.PauseTiming();
        times.setSize(count);
        names.resize(count);
        for (int i = 0; i < count; ++i) {
            times[i] = source[i];
            names[i] = sourceNames[i].cStr();
        }
        state.ResumeTiming();
        BtDirDetails::sortByTime(times, names, BtDirDetails::kDescending);
        benchmark::DoNotOptimize(times.items);
    }
    checkSorted(state, times.items, names.items, count, source);
    state.SetItemsProcessed(state.iterations() * count);
}

void plainSortTimes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<int64_t> source = makeTimes(count, static_cast<int>(state.range(1)));
    const std::vector<BtStr> sourceNames = makeNames(count);
    std::vector<int64_t> times;
    std::vector<BtStr> names;
    for (auto _ : state) {
        state.PauseTiming();
        times = source;
        names.clear();
        for (const BtStr& name : sourceNames) {
            names.push_back(BtStr(name.cStr()));
        }
        state.ResumeTiming();
        plainSort(times, names, 0, count - 1);
        benchmark::DoNotOptimize(times.data());
    }
    checkSorted(state, times.data(), names.data(), count, source);
    state.SetItemsProcessed(state.iterations() * count);
}

// The same entries as time and name pairs through std::sort, latest first.
void stdSortTimes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<int64_t> source = makeTimes(count, static_cast<int>(state.range(1)));
    const std::vector<BtStr> sourceNames = makeNames(count);
    std::vector<std::pair<int64_t, BtStr> > entries;
    for (auto _ : state) {
        state.PauseTiming();
        entries.clear();
        for (int i = 0; i < count; ++i) {
            entries.emplace_back(source[static_cast<size_t>(i)], BtStr(sourceNames[static_cast<size_t>(i)].cStr()));
        }
        state.ResumeTiming();
        std::sort(entries.begin(), entries.end(),
                  [](const std::pair<int64_t, BtStr>& a, const std::pair<int64_t, BtStr>& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(entries.data());
    }
    std::vector<int64_t> times;
    std::vector<BtStr> names;
    for (const std::pair<int64_t, BtStr>& entry : entries) {
        times.push_back(entry.first);
        names.push_back(entry.second);
    }
    checkSorted(state, times.data(), names.data(), count, source);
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
            comparisons.back().add("pivotSort", pivotSortTimes).add("std::sort", stdSortTimes);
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
