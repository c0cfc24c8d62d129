// BtTimingReport: indented timing lines on the error stream, unless silenced.
#pragma once

/// Writes names and tick counts of timed stretches to the error stream.
class BtTimingReport {
public:
    /// The nesting depth that sets the indentation of every report; 0 at start, and no operation
    /// changes it.
    static int nestingDepth;

    /// When set, the prints of this report write nothing. A null name also writes nothing.
    bool silent = false;

    /// Two blanks per nesting level beyond the first, the name and a newline.
    void printName(const char* name) const;
    /// The same indentation, the name, ": ", the ticks in seconds (ticks / clock ticks per second,
    /// as float) and "s\n".
    void printTicks(const char* name, long ticks) const;

private:
    static void indent();
};
