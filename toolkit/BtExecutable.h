// BtExecutable: the running program's own path and executables along PATH.
#pragma once

#include "toolkit/BtStr.h"

/// The target of "/proc/self/exe" (read with a buffer that starts at 10 bytes and doubles while
/// the link fills it). When the link cannot be read, "Unable to read link /proc/self/exe\n" goes
/// to the error stream and the result is null.
BtStr BtExecutablePath();

/// The first "<entry>/<name>" along PATH (":"-separated, empty entries skipped) that exists and is
/// an executable regular file (BtIsExecutableFile); null when PATH is not defined or none is.
BtStr BtFindExecutableInPath(const char* name);
