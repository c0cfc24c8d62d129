// Tests of the crash-info stack: printing its entries and the fatal misuse reports.
#include "toolkit/BtCrashInfoStack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/support/ChildProcess.h"

namespace {

struct Drawing {
    int width;
    int height;
};

void printDrawing(const Drawing* drawing, std::ostream& out) {
    out << "glDrawPixels " << drawing->width << "," << drawing->height << "\n";
}

void printLabel(const char* label, std::ostream& out) { out << label << "\n"; }

TEST(BtCrashInfoStackTest, PrintsEntriesFromTheOldest) {
    BtCrashInfoStack stack;
    // The printers run when printOn supplies a stream, so the drawing has to stay alive until
    // then.
    const Drawing drawing{640, 480};
    stack.push(printDrawing, &drawing);
    stack.push(printLabel, "bkg image index: 2");
    stack.push(printLabel, "popped");
    stack.pop();
    std::ostringstream out;
    stack.printOn(out);
    EXPECT_EQ(out.str(), "glDrawPixels 640,480\nbkg image index: 2\n");

    stack.reset();
    std::ostringstream empty;
    stack.printOn(empty);
    EXPECT_EQ(empty.str(), "");
}

TEST(BtCrashInfoStackTest, HoldsTenEntries) {
    BtCrashInfoStack stack;
    const Drawing drawing{1, 2};
    // Fills the stack exactly to its capacity, which must succeed; one push more is the fatal case
    // tested below.
    for (int i = 0; i < BtCrashInfoStack::kCapacity; ++i)
        stack.push(printDrawing, &drawing);
    std::ostringstream out;
    stack.printOn(out);
    // One line is 17 characters, so the output must be 170 long. This also pins kCapacity to ten.
    EXPECT_EQ(out.str().size(), 10 * std::string("glDrawPixels 1,2\n").size());
}

TEST(BtCrashInfoStackTest, MisuseIsFatal) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; each one builds
        // its own stack.
        void (*misuse)();
        const char* errors;
    };
    const Case cases[] = {
        {"eleventh push",
         [] {
             BtCrashInfoStack stack;
             // The inclusive bound makes eleven pushes, one beyond the capacity.
             for (int i = 0; i <= BtCrashInfoStack::kCapacity; ++i)
                 stack.push(printLabel, "x");
         },
         "overflowBtCrashInfoStack: overflow\n"},
        {"pop of an empty stack", [] { BtCrashInfoStack().pop(); },
         "underflowBtCrashInfoStack: underflow\n"},
        {"null print function",
         [] {
             BtCrashInfoStack stack;
             const Drawing drawing{1, 2};
             // The element type is spelled out because a bare nullptr has no type to deduce it
             // from.
             stack.push<Drawing>(nullptr, &drawing);
             std::ostringstream out;
             stack.printOn(out);
         },
         "invalid print_info_on_fn_ptrBtCrashInfoStack: invalid print_info_on_fn_ptr\n"},
        {"null argument",
         [] {
             BtCrashInfoStack stack;
             stack.push<Drawing>(printDrawing, nullptr);
             std::ostringstream out;
             stack.printOn(out);
         },
         "_printEntryOn: invalid arg_ptrBtCrashInfoStack: _printEntryOn: invalid arg_ptr\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Misuse aborts the process, so each case runs in a forked child and the test process
        // lives on to inspect the outcome.
        const ChildOutcome outcome = ForkChild([&] {
            c.misuse();
            // Reached only if the misuse returns; the child would then exit normally and the
            // checks on the signal would fail.
            return std::string("not reached");
        });
        EXPECT_FALSE(outcome.exited);
        EXPECT_EQ(outcome.code, SIGABRT);
        // The whole error stream is compared. It holds the bare message followed directly by the
        // same message with the class name, as in "overflow" and then "BtCrashInfoStack:
        // overflow".
        EXPECT_EQ(outcome.errors, c.errors);
    }
}

}  // namespace
