// Tests of BtTimingReport: indentation by nesting depth and the silent flag.
#include "toolkit/BtTimingReport.h"

#include "toolkit/BtOS.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

// The nesting depth is static and shared by all reports, so it is put back to 0 however a test
// ends; otherwise the next test would start indented.
struct DepthGuard {
    ~DepthGuard() { BtTimingReport::nestingDepth = 0; }
};

TEST(BtTimingReportTest, NamesAreIndentedTwoBlanksPerLevelBeyondTheFirst) {
    DepthGuard guard;
    const struct {
        const char* label;
        int depth;
        // Blanks number 2 * (depth - 1), and none at depth 0: depth 3 gives four.
        const char* expected;
    } cases[] = {
        {"at start", 0, "stage\n"},
        {"first level", 1, "stage\n"},
        {"third level", 3, "    stage\n"},
    };
    EXPECT_EQ(BtTimingReport::nestingDepth, 0);
    BtTimingReport report;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtTimingReport::nestingDepth = c.depth;
        // Only one capture of stderr can be open at a time, so each case opens and closes its own.
        testing::internal::CaptureStderr();
        report.printName("stage");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST(BtTimingReportTest, TicksArePrintedInSeconds) {
    DepthGuard guard;
    BtTimingReport::nestingDepth = 2;
    BtTimingReport report;
    testing::internal::CaptureStderr();
    // Scaling the system's own tick rate keeps the result at 1.5 seconds: at 100 ticks per second
    // this passes 150.
    report.printTicks("solve", BtClockTicksPerSecond() * 3 / 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  solve: 1.5s\n");
}

TEST(BtTimingReportTest, SilentReportsAndMissingNamesWriteNothing) {
    BtTimingReport silent;
    silent.silent = true;
    BtTimingReport loud;
    testing::internal::CaptureStderr();
    silent.printName("stage");
    silent.printTicks("solve", 100);
    loud.printName(nullptr);
    loud.printTicks(nullptr, 100);
    // Inserting a null char pointer into a stream sets its bad bit and mutes later output, so the
    // state of cerr is checked as well as the text.
    const bool good = std::cerr.good();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(good);
}

} // namespace
