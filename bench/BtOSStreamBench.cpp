// Benchmarks: building a text in BtOSStream and parsing it with BtISStream, side by side with the
// standard string streams.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "toolkit/BtISStream.h"
#include "toolkit/BtOSStream.h"

namespace {

// Writes a command-like text of about 60 bytes per entry.
template <typename Stream>
void writeEntries(Stream& out, int entries) {
    for (int i = 0; i < entries; ++i)
        out << "{\"camera\":" << i << ",\"threshold\":" << (i * 7) % 256 << ",\"gain\":" << i * 0.5
            << "}";
}

void BM_BtOSStreamBuildText(benchmark::State& state) {
    for (auto _ : state) {
        BtOSStream out;
        writeEntries(out, static_cast<int>(state.range(0)));
        BtStr text = out.text();
        benchmark::DoNotOptimize(text.cStr());
    }
}
BENCHMARK(BM_BtOSStreamBuildText)->Arg(4)->Arg(64)->Arg(1024);

void BM_StdOStringStreamBuildText(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream out;
        writeEntries(out, static_cast<int>(state.range(0)));
        BtStr text(out.str().c_str());
        benchmark::DoNotOptimize(text.cStr());
    }
}
BENCHMARK(BM_StdOStringStreamBuildText)->Arg(4)->Arg(64)->Arg(1024);

std::string numbersText(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i * 13) + " ";
    return text;
}

void BM_BtISStreamParseNumbers(benchmark::State& state) {
    const std::string text = numbersText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BtISStream in(text.c_str());
        long sum = 0;
        int value = 0;
        while (in >> value)
            sum += value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BtISStreamParseNumbers)->Arg(16)->Arg(1024);

void BM_StdIStringStreamParseNumbers(benchmark::State& state) {
    const std::string text = numbersText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(text);
        long sum = 0;
        int value = 0;
        while (in >> value)
            sum += value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdIStringStreamParseNumbers)->Arg(16)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
