// Benchmarks of BtDArray growth (one reallocation per append, or steps of the caller's own) against
// the standard library vector.
#include "toolkit/BtDArray.h"

#include <benchmark/benchmark.h>

#include "bench/BenchCheck.h"
#include "bench/BenchRounds.h"

#include <new>
#include <vector>

namespace {

// Growth step the directory listing uses for its names.
constexpr int kStep = 50;

BtDArray<int> appendedOneAtATime(int n) {
    BtDArray<int> a;
    for (int i = 0; i < n; ++i) {
        // Each append may move the items to new storage, so no pointer into a is kept across the
        // loop; a.items is read only after the build is over.
        a.append(i);
    }
    return a;
}

// The array in steps of kStep, cut to the n items appended.
BtDArray<int> appendedInSteps(int n) {
    BtDArray<int> a;
    int used = 0;
    for (int i = 0; i < n; ++i) {
        // Grows only when every slot is taken. For n = 120 the size goes 0, 50, 100, 150 with
        // three resizes, and setSize below then cuts it to 120. The counts run by main are
        // multiples of kStep, so there the last step is exactly full.
        if (used == a.size) {
            a.resize(a.size + kStep);
        }
        a[used++] = i;
    }
    a.setSize(used);
    return a;
}

std::vector<int> pushedBack(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(i);
    }
    return v;
}

// Whether items is 0, 1, 2 ... n - 1, as appended.
bool holdsCount(const int* items, int size, int n) {
    // The size is compared first, so the loop never reads past the end of a short array.
    if (size != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (items[i] != i)
            return false;
    }
    return true;
}

void appendOneAtATime(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BtDArray<int> a = appendedOneAtATime(n);
        // Keeps the compiler from dropping a build whose result is otherwise unused. The array is
        // also destroyed inside the loop, so freeing it is part of the measured time.
        benchmark::DoNotOptimize(a.items);
    }
    // Built once more after the timed loop, so that the check costs no measured time.
    const BtDArray<int> a = appendedOneAtATime(n);
    BenchCheck::expect(state, holdsCount(a.items, a.size, n), "the array is not what was appended");
    state.SetItemsProcessed(state.iterations() * n);
}

void appendInSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BtDArray<int> a = appendedInSteps(n);
        benchmark::DoNotOptimize(a.items);
    }
    const BtDArray<int> a = appendedInSteps(n);
    BenchCheck::expect(state, holdsCount(a.items, a.size, n), "the array is not what was appended");
    state.SetItemsProcessed(state.iterations() * n);
}

void vectorPushBack(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> v = pushedBack(n);
        benchmark::DoNotOptimize(v.data());
    }
    const std::vector<int> v = pushedBack(n);
    BenchCheck::expect(state, holdsCount(v.data(), static_cast<int>(v.size()), n), "the vector is not what was appended");
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<BenchRounds::Comparison> comparisons;
    for (const int count : {100, 2000, 20000}) {
        // The name carries the count, which keeps the three comparisons apart in the results.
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
