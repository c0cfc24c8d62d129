// Tests of BtProfileCounter and BtPrintProfileCounters.
#include "toolkit/BtProfileCounter.h"

#include "toolkit/BtOS.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Checks the report that profile counters write to the error stream: a line per named record, with
// ticks turned into seconds, and a chain printed back to front. The stream is captured before
// printing and compared as a whole, so extra output fails a test too.
TEST(BtProfileCounterTest, RecordPrintsNameCallsAndTotalSeconds) {
    BtProfileCounter counter;
    counter.name = "draw";
    counter.calls = 12;
    // Multiplying before dividing keeps the half second: at 100 ticks per second this is 250
    // ticks, or 2.5 seconds.
    counter.totalTicks = BtClockTicksPerSecond() * 5 / 2;
    testing::internal::CaptureStderr();
    counter.print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "draw:\t12 calls \ttotal time=2.5 seconds.\n");
}

TEST(BtProfileCounterTest, ChainIsPrintedFromItsLastRecordToItsFirst) {
    // Built from the end, so that each record exists before another points to it.
    BtProfileCounter third;
    third.name = "third";
    third.calls = 3;
    BtProfileCounter second;
    second.name = "second";
    second.calls = 2;
    second.next = &third;
    BtProfileCounter first;
    first.name = "first";
    first.calls = 1;
    first.next = &second;
    testing::internal::CaptureStderr();
    BtPrintProfileCounters(&first);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "third:\t3 calls \ttotal time=0 seconds.\n"
              "second:\t2 calls \ttotal time=0 seconds.\n"
              "first:\t1 calls \ttotal time=0 seconds.\n");
}

TEST(BtProfileCounterTest, EmptyChainAndNamelessRecordsPrintNothing) {
    BtProfileCounter nameless;
    nameless.calls = 4;
    testing::internal::CaptureStderr();
    BtPrintProfileCounters(nullptr);
    BtPrintProfileCounters(&nameless);
    // Inserting a null character pointer can put a stream into a failed state that silences later
    // output, so an empty capture alone would not be enough.
    const bool good = std::cerr.good();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(good);
}

} // namespace
