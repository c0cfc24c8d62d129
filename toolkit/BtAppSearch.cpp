// BtFindApplication: finding the auxiliary programs in the program's bin directory, next to the
// running executable or along PATH.
#include "toolkit/BtAppSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExecutable.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtSystemEnv.h"

namespace {

const char kPathVariable[] = "PATH";

// A regular file (links followed) that the user may execute.
bool isRunnable(const BtStr& path) {
    struct stat info;
    return stat(path.cStr(), &info) == 0 && S_ISREG(info.st_mode) && access(path.cStr(), X_OK) == 0;
}

// The directory of the running executable; null when its path cannot be read.
BtStr executableDir() {
    const BtStr executable = BtExecutablePath();
    return executable.isNull() ? BtStr() : BtDirName(executable);
}

}  // namespace

BtDArray<BtStr> BtSplitPathList(const BtStr& text) {
    BtDArray<BtStr> entries;
    const char* start = text.cStr();
    for (const char* p = start;; ++p) {
        if (*p == ':' || *p == '\0') {
            if (p > start) {
                entries.append(BtStr(start, static_cast<int>(p - start)));
            }
            if (*p == '\0') {
                return entries;
            }
            start = p + 1;
        }
    }
}

BtDArray<BtStr> BtAppSearchDirs() {
    BtDArray<BtStr> directories;
    directories.append(BtBinDir());
    const BtStr own = executableDir();
    if (!own.isNull()) {
        directories.append(own);
    }
    return directories;
}

namespace {

// The search of BtFindApplication; its report goes to the error stream and, when given, onto
// status.
BtStr findApplication(const BtStr& name, BtExceptionHandler* status) {
    // Each place is only looked at when the ones before it do not hold the application.
    BtDArray<BtStr> tried;
    auto holds = [&](const BtStr& directory) {
        tried.append(directory);
        return name.length() > 0 && isRunnable(BtJoinPath(directory, name));
    };
    const BtStr bin = BtBinDir();
    if (holds(bin)) {
        return bin;
    }
    const BtStr own = executableDir();
    if (!own.isNull() && holds(own)) {
        return own;
    }
    BtSystemEnv env;
    const BtDArray<BtStr> pathEntries = BtSplitPathList(BtGetEnv(kPathVariable, env));
    for (int i = 0; i < pathEntries.size; ++i) {
        if (holds(pathEntries[i])) {
            return pathEntries[i];
        }
    }
    BtStr report = BtStr("Couldn't find application ") + name;
    for (int i = 0; i < tried.size; ++i) {
        report = report + BtStr("\n  looked in ") + tried[i];
    }
    std::cerr << report.cStr() << "\n";
    if (status != nullptr) {
        status->addError(report);
    }
    return BtStr();
}

}  // namespace

BtStr BtFindApplication(const BtStr& name) { return findApplication(name, nullptr); }

BtStr BtFindApplication(const BtStr& name, BtExceptionHandler& status) { return findApplication(name, &status); }

BtStr BtFindApplicationPath(const BtStr& name) {
    const BtStr directory = BtFindApplication(name);
    return directory.isNull() ? BtStr() : BtJoinPath(directory, name);
}
