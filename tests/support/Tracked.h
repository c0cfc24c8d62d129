// Tracked: a test value that owns a heap cell and counts live instances, copies and assignments.
#pragma once

/// Each instance owns a heap int, so a lost destruction shows as a leak and a double one as a double
/// free under the sanitizers. The counters are process-wide; call reset() at the start of a test.
struct Tracked {
    static inline int live = 0;
    static inline int copies = 0;
    static inline int assignments = 0;

    int* cell;

    Tracked() : cell(new int(-1)) { ++live; }
    Tracked(int v) : cell(new int(v)) { ++live; }
    Tracked(const Tracked& other) : cell(new int(*other.cell)) {
        ++live;
        ++copies;
    }
    Tracked& operator=(const Tracked& other) {
        *cell = *other.cell;
        ++assignments;
        return *this;
    }
    ~Tracked() {
        delete cell;
        --live;
    }

    int value() const { return *cell; }

    static void reset() {
        live = 0;
        copies = 0;
        assignments = 0;
    }
};
