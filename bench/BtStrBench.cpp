// BtStr against std::string: consuming a text from the front, appending one character at a time and
// replacing every match.
#include "toolkit/BtStr.h"

#include "bench/BenchCheck.h"
#include "bench/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>

namespace {

constexpr int64_t kMegabyte = 1 << 20;
constexpr int kAppendCount = 1000000;
// A text in which every fourth character is a match.
constexpr int kReplaceBytes = 1 << 18;
// The same two characters are written by makeText and excluded by tokenBytesOf. A change here has
// to be made in both, or the token counts no longer agree.
const char* const kDelimiters = " ,";

// Words of 1 to 12 letters separated by a blank or a comma, cut to exactly `bytes` bytes.
std::string makeText(int64_t bytes)
{
    std::string text;
    // The loop can start one byte short and add 12 letters and a separator, ending 12 bytes over.
    // The 16 spare bytes cover that, so the text never reallocates while it is built.
    text.reserve(static_cast<size_t>(bytes) + 16);
    // A fixed start value gives the same text on every run, which keeps timings comparable.
    uint32_t seed = 12345;
    while (static_cast<int64_t>(text.size()) < bytes) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and is what this generator
        // relies on.
        seed = seed * 1103515245u + 12345u;
        // The length comes from the upper bits because the low bits of such a generator repeat
        // after short periods. The remainder 0 to 11 plus one gives 1 to 12 letters.
        const int letters = 1 + static_cast<int>((seed >> 16) % 12);
        for (int i = 0; i < letters; ++i)
            text.push_back(static_cast<char>('a' + (seed >> (i % 16)) % 26));
        // Exactly one separator follows each word of at least one letter, so the text never starts
        // with a delimiter and never holds two in a row.
        text.push_back((seed & 0x100) != 0 ? ' ' : ',');
    }
    // Removes the overshoot, which may cut the last word short or drop its separator. The text can
    // therefore end with or without a delimiter, and the token loops have to cope with both.
    text.resize(static_cast<size_t>(bytes));
    return text;
}

const std::string& textOfSize(int64_t bytes)
{
    // Both texts are made on the first call, whichever size is asked for, and then shared by all
    // benchmarks. Callers get a reference and work on copies of their own.
    static const std::string oneMegabyte = makeText(kMegabyte);
    static const std::string tenMegabytes = makeText(10 * kMegabyte);
    // Any size other than kMegabyte gets the ten megabyte text, so callers must pass one of these
    // two sizes or the per-byte figures would be computed from the wrong length.
    return bytes == kMegabyte ? oneMegabyte : tenMegabytes;
}

// What the token loops must count: every byte that is not a delimiter.
int64_t tokenBytesOf(const std::string& text)
{
    return std::count_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != ','; });
}

int64_t byteSumOf(const std::string& text)
{
    // The type of the start value is the type of the running sum, so int64_t{0} makes the addition
    // 64 bits wide.
    return std::accumulate(text.begin(), text.end(), int64_t{0});
}

void reportPerByte(benchmark::State& state, int64_t bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    // The rate flag multiplies the bytes by the iterations and divides by the time, and kInvert
    // turns bytes per second into seconds per byte. One megabyte in 1 ms gives about 1.05e9 bytes
    // per second, shown as about 0.95e-9.
    state.counters["s_per_byte"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_BtStrTakeToken(benchmark::State& state)
{
    const std::string& source = textOfSize(state.range(0));
    int64_t tokenBytes = 0;
    for (auto _ : state) {
        // Taking tokens uses the text up, so each iteration needs a fresh one, made while the
        // clock is stopped.
        state.PauseTiming();
        BtStr text(source.c_str());
        state.ResumeTiming();
        tokenBytes = 0;
        // The loop relies on takeToken leaving the text null once nothing remains. An empty token
        // would add nothing to the count.
        while (!text.isNull())
            tokenBytes += text.takeToken(kDelimiters).length();
        benchmark::DoNotOptimize(tokenBytes);
    }
    BenchCheck::expect(state, tokenBytes == tokenBytesOf(source), "the tokens do not hold every non-delimiter byte");
    reportPerByte(state, state.range(0));
}

// The same tokens taken from a std::string by advancing a position (erasing the front of a
// std::string would move the rest every time).
void BM_StdStringTakeToken(benchmark::State& state)
{
    const std::string& source = textOfSize(state.range(0));
    int64_t tokenBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text(source);
        state.ResumeTiming();
        tokenBytes = 0;
        size_t pos = 0;
        for (;;) {
            // For "ab,cd" the first pass finds start 0 and end 2, takes "ab" and moves pos to 3.
            // The second finds start 3 and no end, takes "cd" and stops.
            const size_t start = text.find_first_not_of(kDelimiters, pos);
            if (start == std::string::npos)
                break;
            const size_t end = text.find_first_of(kDelimiters, start);
            // The token is copied into a string of its own, so the cost of producing a separate
            // token is part of the time. With no delimiter left, npos as the length takes
            // everything up to the end.
            const std::string token = text.substr(start, end == std::string::npos ? end : end - start);
            tokenBytes += static_cast<int64_t>(token.size());
            // Must come before pos is advanced: npos + 1 wraps to 0, and the scan would start
            // again from the front without end.
            if (end == std::string::npos)
                break;
            pos = end + 1;
        }
        benchmark::DoNotOptimize(tokenBytes);
    }
    BenchCheck::expect(state, tokenBytes == tokenBytesOf(source), "the tokens do not hold every non-delimiter byte");
    reportPerByte(state, state.range(0));
}

void BM_BtStrRemoveFront(benchmark::State& state)
{
    const std::string& source = textOfSize(state.range(0));
    int64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BtStr text(source.c_str());
        state.ResumeTiming();
        sum = 0;
        while (text.length() > 0) {
            // The byte is read before it is removed, so the sum covers each byte exactly once if
            // remove takes just the first one.
            sum += text.cStr()[0];
            text.remove(0, 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    BenchCheck::expect(state, sum == byteSumOf(source), "the removed bytes are not the text's");
    reportPerByte(state, state.range(0));
}

// The same removals from the front of a view of the text, which moves nothing.
void BM_StdStringViewRemoveFront(benchmark::State& state)
{
    const std::string& source = textOfSize(state.range(0));
    int64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text(source);
        state.ResumeTiming();
        // The view points into text and owns nothing, so text must stay alive and unchanged until
        // the loop is done.
        std::string_view rest(text);
        sum = 0;
        while (!rest.empty()) {
            sum += rest.front();
            rest.remove_prefix(1);
        }
        benchmark::DoNotOptimize(sum);
    }
    BenchCheck::expect(state, sum == byteSumOf(source), "the removed bytes are not the text's");
    reportPerByte(state, state.range(0));
}

// The append loops' text: the alphabet over and over, kAppendCount characters.
const std::string& appendedText()
{
    static const std::string text = [] {
        std::string alphabets;
        // Whole alphabets are added until the target is reached: 38462 of them make 1000012
        // characters, and the resize below cuts the last 12.
        while (alphabets.size() < static_cast<size_t>(kAppendCount))
            alphabets += "abcdefghijklmnopqrstuvwxyz";
        alphabets.resize(static_cast<size_t>(kAppendCount));
        return alphabets;
    }();
    return text;
}

void BM_BtStrAppendChar(benchmark::State& state)
{
    BtStr appended("");
    for (auto _ : state) {
        BtStr text("");
        // append is given a C string, so the second element stays the terminator and only the
        // first one changes in the loop.
        char one[2] = {'\0', '\0'};
        for (int i = 0; i < kAppendCount; ++i) {
            one[0] = static_cast<char>('a' + i % 26);
            text.append(one);
        }
        benchmark::DoNotOptimize(text.cStr());
        // Kept for the check after the loop. The assignment lies inside the timed part.
        appended = text;
    }
    BenchCheck::expect(state, appended.cStr() == appendedText(), "the appended text is not the characters appended");
    reportPerByte(state, kAppendCount);
}

void BM_StdStringAppendChar(benchmark::State& state)
{
    std::string appended;
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < kAppendCount; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(text.data());
        // text is finished with at this point, so its buffer can be handed over instead of copied.
        appended = std::move(text);
    }
    BenchCheck::expect(state, appended == appendedText(), "the appended text is not the characters appended");
    reportPerByte(state, kAppendCount);
}

std::string replaceSource()
{
    std::string text;
    // Each round adds four bytes with one comma at the end, giving 65536 matches in 262144 bytes.
    for (int i = 0; i < kReplaceBytes / 4; ++i)
        text += "abc,";
    return text;
}

// What replacing every "," of replaceSource by ", " gives.
std::string replacedText()
{
    std::string text;
    for (int i = 0; i < kReplaceBytes / 4; ++i)
        text += "abc, ";
    return text;
}

void BM_BtStrReplaceAll(benchmark::State& state)
{
    const std::string source = replaceSource();
    BtStr replaced("");
    for (auto _ : state) {
        state.PauseTiming();
        BtStr text(source.c_str());
        state.ResumeTiming();
        // The replacement contains the text searched for, so the search has to go on behind what
        // was just inserted. Matching the new comma again would give more than the single blank
        // per comma that replacedText expects.
        text.replaceAll(",", ", ");
        benchmark::DoNotOptimize(text.cStr());
        replaced = text;
    }
    BenchCheck::expect(state, replaced.cStr() == replacedText(), "not every match was replaced");
    reportPerByte(state, kReplaceBytes);
}

// The same result built in one pass into a reserved std::string.
void BM_StdStringReplaceAll(benchmark::State& state)
{
    const std::string source = replaceSource();
    std::string replaced;
    for (auto _ : state) {
        std::string text;
        // One byte is added per four source bytes, so 262144 + 65536 = 327680 is the exact final
        // length and no append has to reallocate.
        text.reserve(source.size() + source.size() / 4);
        size_t from = 0;
        // In "abc,abc," the hits are at 3 and 7, and from becomes 4 and then 8. The piece before
        // each comma is copied, followed by the replacement.
        for (size_t hit = source.find(','); hit != std::string::npos; hit = source.find(',', from)) {
            text.append(source, from, hit - from).append(", ");
            from = hit + 1;
        }
        // Copies what follows the last comma. Here the source ends in a comma, so from equals its
        // size, which append accepts and treats as an empty piece.
        text.append(source, from, std::string::npos);
        benchmark::DoNotOptimize(text.data());
        replaced = std::move(text);
    }
    BenchCheck::expect(state, replaced == replacedText(), "not every match was replaced");
    reportPerByte(state, kReplaceBytes);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<BenchRounds::Comparison> comparisons;
    // Sets no argument, because the append and replace benchmarks take their size from constants.
    // They must not call state.range(0).
    const auto inMilliseconds = [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond); };
    for (const int64_t bytes : {kMegabyte, 10 * kMegabyte}) {
        const std::string size = std::to_string(bytes / kMegabyte) + "MB";
        // Captures bytes by value, and the same configuration serves both comparisons of this
        // size.
        const auto ofSize = [bytes](benchmark::internal::Benchmark* run) {
            run->Arg(bytes)->Unit(benchmark::kMillisecond);
        };
        comparisons.emplace_back("TakeToken/" + size, BenchRounds::kTimeRatio);
        comparisons.back()
            .add("BtStr", BM_BtStrTakeToken)
            .add("std::string", BM_StdStringTakeToken)
            .configure(ofSize);
        comparisons.emplace_back("RemoveFront/" + size, BenchRounds::kTimeRatio);
        comparisons.back()
            .add("BtStr", BM_BtStrRemoveFront)
            .add("std::string_view", BM_StdStringViewRemoveFront)
            .configure(ofSize);
    }
    comparisons.emplace_back("AppendChar", BenchRounds::kTimeRatio);
    comparisons.back().add("BtStr", BM_BtStrAppendChar).add("std::string", BM_StdStringAppendChar).configure(inMilliseconds);
    comparisons.emplace_back("ReplaceAll", BenchRounds::kTimeRatio);
    comparisons.back()
        .add("BtStr", BM_BtStrReplaceAll)
        .add("std::string", BM_StdStringReplaceAll)
        .configure(inMilliseconds);
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
