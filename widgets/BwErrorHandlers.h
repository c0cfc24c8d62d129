// BwErrorHandlers: the toolkit's fatal X, X I/O and Xt error handlers.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Installs handlers that write their report to the error stream, flush it and abort:
/// "\nX Error of failed request:   <error text>\n", "  Major opcode of failed request:   <n>
/// (<request name>)\n", "  Serial number of failed request:   <serial>\n" for X errors;
/// "\nX IO-Error\n" for a lost connection; "\nXtError\n<message>\n" for Xt errors.
void BwInstallErrorHandlers(XtAppContext appContext);

/// The core protocol's name of a request ("X_ChangeWindowAttributes" for 2 ... "X_NoOperation"
/// for 127); "Unknown" for 1 and for every opcode that is not a core request.
const char* BwXRequestName(int majorOpcode);
