/*
 * Times an empty loop: the benchmark library's own cost per iteration.
 */
#include <benchmark/benchmark.h>
static void BM_x(benchmark::State& s){for(auto _:s){}} BENCHMARK(BM_x); BENCHMARK_MAIN();
