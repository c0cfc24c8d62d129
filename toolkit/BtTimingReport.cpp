// BtTimingReport: indented timing lines on the error stream, unless silenced.
#include "toolkit/BtTimingReport.h"

#include "toolkit/BtOS.h"

#include <iostream>

// Prints timing lines to the error stream, indented by a depth that all reports share.
int BtTimingReport::nestingDepth = 0;

void BtTimingReport::indent() {
    // Depths 0 and 1 give no indentation; depth 3 gives four blanks.
    for (int level = 1; level < nestingDepth; ++level)
        std::cerr << "  ";
}

void BtTimingReport::printName(const char* name) const {
    if (silent || name == nullptr)
        return;
    indent();
    std::cerr << name << '\n';
}

void BtTimingReport::printTicks(const char* name, long ticks) const {
    if (silent || name == nullptr)
        return;
    indent();
    // With 100 ticks per second, 250 ticks print as 2.5s.
    std::cerr << name << ": " << static_cast<float>(ticks) / static_cast<float>(BtClockTicksPerSecond()) << "s\n";
}
