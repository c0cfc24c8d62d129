// BtProfileCounter: a chain of named call counters with their total clock ticks.
#include "toolkit/BtProfileCounter.h"

#include "toolkit/BtOS.h"

#include <iostream>
#include <vector>

void BtProfileCounter::print() const {
    // A bad state would silence the process's error stream for good.
    if (name == nullptr)
        return;
    std::cerr << name << ":\t" << calls << " calls " << "\t" << "total time="
              << static_cast<float>(totalTicks) / static_cast<float>(BtClockTicksPerSecond()) << " seconds.\n";
}

void BtPrintProfileCounters(const BtProfileCounter* first) {
    // Walked into a list rather than recursed, so a long chain cannot exhaust the stack.
    std::vector<const BtProfileCounter*> chain;
    for (const BtProfileCounter* record = first; record != nullptr; record = record->next)
        chain.push_back(record);
    for (auto record = chain.rbegin(); record != chain.rend(); ++record)
        (*record)->print();
}
