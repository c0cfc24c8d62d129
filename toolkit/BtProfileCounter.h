// BtProfileCounter: a chain of named call counters with their total clock ticks.
#pragma once

/// One profiling record of a chain; the records are owned by whoever made them.
struct BtProfileCounter {
    const char* name = nullptr;
    int calls = 0;
    long totalTicks = 0;
    BtProfileCounter* next = nullptr;

    /// Writes name, ":\t", calls, " calls \ttotal time=", the ticks in seconds (as float) and
    /// " seconds.\n" to the error stream. A record without a name writes nothing.
    void print() const;
};

/// Prints the chain from first from its last record back to first; nothing for null.
void BtPrintProfileCounters(const BtProfileCounter* first);
