// Benchmarks: writing and reading a masks-like data file of nested blocks (10 tagged entries per
// camera), side by side with plain line-by-line file reading and writing of the same text.
#include <benchmark/benchmark.h>

#include "bench/BenchRounds.h"
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtDataWriter.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtOFStream.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTaggedEntry.h"

namespace {

// Times four operations on one generated text: writing it through BtDataWriter, writing the same
// lines with std::ofstream, reading it as tagged entries and reading it with getline.
// writeMasksFile makes the file for all four, so both sides of a comparison handle the same
// content. The cases share one scratch path, so each writes its own file before using it and
// removes it afterwards. main pairs a toolkit case with its plain counterpart at two camera counts
// and hands the pairs to BenchRounds.
const char* const kId = "Orvik Lumarin Camera Masks File";
// CAMERA, NAME, THRESHOLD, ENABLED and two RECTANGULAR_MASK blocks of START and END.
constexpr int kEntriesPerCamera = 10;

// The process id keeps two runs at the same time apart; within one run the path is the same for
// all cases, so they must not overlap.
std::string scratchPath() { return "/tmp/rigvista-datafile-bench-" + std::to_string(getpid()) + ".msk"; }

// Two entries per mask. Camera 600 with mask 1 gives START "88 20" and END "98 35", since 600 %
// 512 is 88.
BtStr maskBody(int camera, int mask) {
    BtOSStream out;
    BtDataWriter writer(out);
    writer.writeValue("START", (std::to_string(camera % 512) + " " + std::to_string(mask * 20)).c_str());
    writer.writeValue("END", (std::to_string(camera % 512 + 10) + " " + std::to_string(mask * 20 + 15)).c_str());
    return out.text();
}

// Bodies are built from the inside out, because writeBlock takes the finished text of a block.
// Three values, two blocks and two entries in each block make 9; the CAMERA block around them is
// the tenth.
BtStr cameraBody(int camera) {
    BtOSStream out;
    BtDataWriter writer(out);
    writer.writeValue("NAME", ("cam" + std::to_string(camera)).c_str());
    writer.writeValue("THRESHOLD", std::to_string(100 + camera % 50).c_str());
    writer.writeValue("ENABLED", "1");
    writer.writeBlock("RECTANGULAR_MASK", maskBody(camera, 0));
    writer.writeBlock("RECTANGULAR_MASK", maskBody(camera, 1));
    return out.text();
}

void writeMasksFile(const std::string& path, int cameras) {
    BtOFStream out(path);
    // The header comes before the first block, since the reading case consumes it before it looks
    // for entries.
    BtWriteDataFileHeader(out, kId, 1.0f);
    BtDataWriter writer(out);
    for (int camera = 0; camera < cameras; ++camera)
        writer.writeBlock("CAMERA", cameraBody(camera));
}

// Reads every entry, the bodies of blocks again through an in-memory stream; returns the count.
long readEntries(std::istream& in) {
    long count = 0;
    // Messages stay in this call's handler; a failed read reaches the caller as a count that is
    // too low.
    BtExceptionHandler handler;
    for (;;) {
        BtStr tag;
        BtStr value;
        bool isValue = false;
        // A null tag after a successful read ends the entries, just as a failed read does.
        if (!BtReadTaggedEntry(in, tag, value, &isValue, handler) || tag.isNull())
            return count;
        // A block counts as one entry itself, before the entries of its body are added.
        ++count;
        if (!isValue) {
            BtISStream body(value.cStr());
            count += readEntries(body);
        }
    }
}

void setCounters(benchmark::State& state, int cameras) {
    state.counters["entries"] = static_cast<double>(cameras) * kEntriesPerCamera;
    // The rate is entries times iterations over time, and inverting it gives seconds per entry:
    // 100000 entries in 50 ms come to 5e-7, which is 500 ns.
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(cameras) * kEntriesPerCamera,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DataWriterWriteMasksFile(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    const std::string path = scratchPath();
    for (auto _ : state)
        writeMasksFile(path, cameras);
    std::remove(path.c_str());
    setCounters(state, cameras);
}

void BM_PlainWriteOfTheSameText(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    const std::string path = scratchPath();
    writeMasksFile(path, cameras);
    std::string text;
    {
        // The file is read back before timing starts; getline strips the line ends, so each is put
        // back.
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            text += line + "\n";
    }
    for (auto _ : state) {
        // The stream is destroyed within the iteration, so flushing and closing the file belong to
        // the measured time.
        std::ofstream out(path);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::remove(path.c_str());
    setCounters(state, cameras);
}

void BM_TaggedReadMasksFile(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    const std::string path = scratchPath();
    writeMasksFile(path, cameras);
    for (auto _ : state) {
        std::ifstream in(path);
        BtExceptionHandler handler;
        BtReadDataFileHeader(in, kId, handler, 1.0f);
        const long entries = readEntries(in);
        // The handler holds what the header read reported; trouble in the entries shows in the
        // count, which must be 100000 for 10000 cameras.
        if (handler.hasMessages() || entries != static_cast<long>(cameras) * kEntriesPerCamera)
            state.SkipWithError("the file did not read back");
    }
    std::remove(path.c_str());
    setCounters(state, cameras);
}

void BM_PlainGetlineOfTheSameFile(benchmark::State& state) {
    const int cameras = static_cast<int>(state.range(0));
    const std::string path = scratchPath();
    writeMasksFile(path, cameras);
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        long lines = 0;
        while (std::getline(in, line))
            ++lines;
        // Keeps the otherwise unused line count, and the loop that makes it, from being optimised
        // away.
        benchmark::DoNotOptimize(lines);
    }
    std::remove(path.c_str());
    setCounters(state, cameras);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<BenchRounds::Comparison> comparisons;
    for (const int cameras : {10000, 100000}) {
        // The camera count is captured by value, so the function does not depend on the loop
        // variable still existing when it is called.
        const auto configure = [cameras](benchmark::internal::Benchmark* run) {
            run->Arg(cameras)->Unit(benchmark::kMillisecond);
        };
        comparisons.emplace_back("WriteMasksFile/" + std::to_string(cameras), BenchRounds::kTimeRatio);
        comparisons.back()
            .add("BtDataWriter", BM_DataWriterWriteMasksFile)
            .add("plainWrite", BM_PlainWriteOfTheSameText)
            .configure(configure);
        comparisons.emplace_back("ReadMasksFile/" + std::to_string(cameras), BenchRounds::kTimeRatio);
        comparisons.back()
            .add("taggedRead", BM_TaggedReadMasksFile)
            .add("plainGetline", BM_PlainGetlineOfTheSameFile)
            .configure(configure);
    }
    return BenchRounds::runComparisons(comparisons, argc, argv);
}
