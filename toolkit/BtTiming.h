// BtTiming: clock ticks and microsecond counts for measuring short stretches of time.
#pragma once

#include <iosfwd>

/// The result of times(): clock ticks of elapsed real time since an arbitrary fixed moment
/// (BtClockTicksPerSecond per second).
long BtCpuTicks();

/// Microseconds since the whole second of the first call, on the monotonic clock: below 1000000
/// on the first call. The count is kept in 32 bits, so it wraps 2147 seconds after the first call.
int BtMicrosecondsSinceStart();

/// Seconds from microsecond count a to b; b - a is taken as an unsigned 32-bit difference, so a
/// count that wrapped in between still gives the right result.
float BtElapsedSeconds(unsigned a, unsigned b);

/// Writes name, " time: ", BtElapsedSeconds(a, b) and "s\n". A null name puts the stream into
/// its bad state instead and writes nothing.
std::ostream& BtPrintElapsed(std::ostream& out, const char* name, unsigned a, unsigned b);

/// BtPrintElapsed on the error stream; a null name writes nothing and leaves the stream usable.
void BtPrintElapsedToErr(const char* name, unsigned a, unsigned b);
