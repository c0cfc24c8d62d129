// BtFindApplication: finding the auxiliary programs in the program's bin directory, next to the
// running executable or along PATH.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

/// The entries of a ":"-separated list, in order; empty entries are dropped. Null and "" give none.
BtDArray<BtStr> BtSplitPathList(const BtStr& text);

/// The directories searched before PATH: BtBinDir, then the directory of the running executable
/// (left out when its path cannot be read).
BtDArray<BtStr> BtAppSearchDirs();

/// The first directory holding an application of that name that the user may run (a regular
/// file, links followed, with execute access): BtBinDir (the result ends in "/"), the directory of
/// the running executable (no trailing "/"; skipped when its path cannot be read), then every
/// entry of PATH, spelled as there. When none holds it, or the name is null or empty, writes
/// "Couldn't find application <name>\n" and one "  looked in <directory>\n" per directory tried
/// to the error stream and returns null. An undefined PATH adds no directory.
BtStr BtFindApplication(const BtStr& name);
/// BtFindApplication that also pushes its report, without the last newline, onto status as one
/// error.
BtStr BtFindApplication(const BtStr& name, BtExceptionHandler& status);

/// BtJoinPath of BtFindApplication's directory and the name; null when it was not found.
BtStr BtFindApplicationPath(const BtStr& name);
