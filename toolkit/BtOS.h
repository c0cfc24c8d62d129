// BtOS: process-level services of the operating system behind the toolkit's own names.
#pragma once

/// The temporary directory, "/var/tmp", without a trailing "/": callers append "/" and a name.
const char* BtTempDir();

/// The system's clock ticks per second (sysconf(_SC_CLK_TCK)).
long BtClockTicksPerSecond();

/// Sleeps n clock ticks in one nanosleep of n / T seconds and (n mod T) x (1000000000 / T)
/// nanoseconds, T being BtClockTicksPerSecond(). A signal that interrupts the sleep ends it early,
/// without a retry. n of 0 or less returns at once.
void BtSleepTicks(int n);

/// The number of configured processors.
int BtProcessorCount();

/// The system's message for the error number, as a new malloc'ed text that the caller frees.
char* BtErrorText(int errorNumber);
