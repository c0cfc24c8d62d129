// Benchmarks: building a text in BtOSStream and parsing it with BtISStream, side by side with the
// standard string streams.
#include <benchmark/benchmark.h>

#include "bench/BenchCheck.h"
#include "bench/BenchRounds.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "toolkit/BtISStream.h"
#include "toolkit/BtOSStream.h"

namespace {

// Writes a command-like text of about 60 bytes per entry.
template <typename Stream>
void writeEntries(Stream& out, int entries) {
    // Entry 3 reads {"camera":3,"threshold":21,"gain":1.5}. The threshold wraps at 256, so entry
    // 37 gives 259 % 256 = 3. An even i has a whole gain, which is printed without a decimal
    // point.
    for (int i = 0; i < entries; ++i)
        out << "{\"camera\":" << i << ",\"threshold\":" << (i * 7) % 256 << ",\"gain\":" << i * 0.5
            << "}";
}

// What writeEntries must write, spelled out with printf's shortest form of the gain.
std::string entriesText(int entries) {
    std::string text;
    for (int i = 0; i < entries; ++i) {
        // The longest entry main asks for, number 1023 with gain 511.5, takes 44 characters, so 96
        // leaves ample room. A longer format or larger counts must still fit, because snprintf
        // would cut the entry and the comparison would fail.
        char entry[96];
        std::snprintf(entry, sizeof entry, "{\"camera\":%d,\"threshold\":%d,\"gain\":%g}", i, (i * 7) % 256, i * 0.5);
        text += entry;
    }
    return text;
}

void BM_BtOSStreamBuildText(benchmark::State& state) {
    // Lives outside the loop so that the text of the last iteration is still there for the check.
    BtStr built("");
    for (auto _ : state) {
        BtOSStream out;
        writeEntries(out, static_cast<int>(state.range(0)));
        BtStr text = out.text();
        benchmark::DoNotOptimize(text.cStr());
        built = text;
    }
    // The right side is a std::string, so this compares characters and not pointers.
    BenchCheck::expect(state, built.cStr() == entriesText(static_cast<int>(state.range(0))), "the text is not the entries written");
}

void BM_StdOStringStreamBuildText(benchmark::State& state) {
    BtStr built("");
    for (auto _ : state) {
        std::ostringstream out;
        writeEntries(out, static_cast<int>(state.range(0)));
        // The string returned by str() lives only to the end of this statement, so text is read
        // afterwards and the temporary is not. Turning it into a BtStr is timed, and both sides
        // end with the same type.
        BtStr text(out.str().c_str());
        benchmark::DoNotOptimize(text.cStr());
        built = text;
    }
    BenchCheck::expect(state, built.cStr() == entriesText(static_cast<int>(state.range(0))), "the text is not the entries written");
}

std::string numbersText(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i * 13) + " ";
    return text;
}

// The sum of the numbers of numbersText(count).
long numbersSum(int count) {
    // For 16 numbers this is 13 * 16 * 15 / 2 = 1560. One of count and count - 1 is even, so the
    // division is exact, and 13L makes the whole product a long.
    return 13L * count * (count - 1) / 2;
}

void BM_BtISStreamParseNumbers(benchmark::State& state) {
    const std::string text = numbersText(static_cast<int>(state.range(0)));
    long sum = 0;
    for (auto _ : state) {
        BtISStream in(text.c_str());
        // Starts again from zero on each pass, since the check expects the sum of one reading and
        // not of all iterations.
        sum = 0;
        int value = 0;
        // The text ends in a blank, so the read after the last number finds nothing to convert and
        // ends the loop.
        while (in >> value)
            sum += value;
        benchmark::DoNotOptimize(sum);
    }
    BenchCheck::expect(state, sum == numbersSum(static_cast<int>(state.range(0))), "the numbers read are not the text's");
}

void BM_StdIStringStreamParseNumbers(benchmark::State& state) {
    const std::string text = numbersText(static_cast<int>(state.range(0)));
    long sum = 0;
    for (auto _ : state) {
        // Setting up the stream over the text is timed here, as it is for BtISStream.
        std::istringstream in(text);
        sum = 0;
        int value = 0;
        while (in >> value)
            sum += value;
        benchmark::DoNotOptimize(sum);
    }
    BenchCheck::expect(state, sum == numbersSum(static_cast<int>(state.range(0))), "the numbers read are not the text's");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<BenchRounds::Comparison> comparisons;
    for (const int entries : {4, 64, 1024}) {
        // Names and arguments come from the same loop variable, and each lambda captures it by
        // value, so it stays valid after the loop has moved on.
        comparisons.emplace_back("BuildText/" + std::to_string(entries), BenchRounds::kTimeRatio);
        comparisons.back()
            .add("BtOSStream", BM_BtOSStreamBuildText)
            .add("std::ostringstream", BM_StdOStringStreamBuildText)
            .configure([entries](benchmark::internal::Benchmark* run) { run->Arg(entries); });
    }
    for (const int numbers : {16, 1024}) {
        comparisons.emplace_back("ParseNumbers/" + std::to_string(numbers), BenchRounds::kTimeRatio);
        comparisons.back()
            .add("BtISStream", BM_BtISStreamParseNumbers)
            .add("std::istringstream", BM_StdIStringStreamParseNumbers)
            .configure([numbers](benchmark::internal::Benchmark* run) { run->Arg(numbers); });
    }
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
