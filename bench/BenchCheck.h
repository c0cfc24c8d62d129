// BenchCheck: what a benchmark case computed, checked once after its timed loop, so that a case
// that got faster by computing the wrong thing does not go unnoticed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

namespace BenchCheck {

/// The checks of this process that failed.
inline int& failures() {
    static int count = 0;
    return count;
}

/// Unless holds: the run is reported failed with what, which also goes to the error stream, and
/// the program's exit status becomes 1.
inline void expect(benchmark::State& state, bool holds, const char* what) {
    if (holds)
        return;
    ++failures();
    std::fprintf(stderr, "benchmark result wrong: %s\n", what);
    state.SkipWithError(what);
}

/// 0 while every check held, 1 after any failed.
inline int exitStatus() { return failures() == 0 ? 0 : 1; }

}  // namespace BenchCheck
