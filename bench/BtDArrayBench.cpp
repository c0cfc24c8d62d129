// Benchmarks of BtDArray growth (one reallocation per append, or steps of the caller's own) against
// the standard library vector.
#include "toolkit/BtDArray.h"

#include <benchmark/benchmark.h>

#include "bench/BenchRounds.h"

#include <new>
#include <vector>

namespace {

// Growth step the directory listing uses for its names.
constexpr int kStep = 50;

void appendOneAtATime(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BtDArray<int> a;
        for (int i = 0; i < n; ++i) {
            a.append(i);
        }
        benchmark::DoNotOptimize(a.items);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void appendInSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BtDArray<int> a;
        int used = 0;
        for (int i = 0; i < n; ++i) {
            if (used == a.size) {
                a.resize(a.size + kStep);
            }
            a[used++] = i;
        }
        benchmark::DoNotOptimize(a.items);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void vectorPushBack(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) {
            v.push_back(i);
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<BenchRounds::Comparison> comparisons;
    for (const int count : {100, 2000, 20000}) {
        comparisons.emplace_back("Append/" + std::to_string(count), BenchRounds::kTimeRatio);
        comparisons.back()
            .add("oneAtATime", appendOneAtATime)
            .add("inSteps", appendInSteps)
            .add("vectorPushBack", vectorPushBack)
            .ratio(0, 2)
            .ratio(1, 2)
            .configure([count](benchmark::internal::Benchmark* run) { run->Arg(count); });
    }
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
