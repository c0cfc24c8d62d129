// BtTclScriptFinder and BtTclLibDir: where script files are looked for, from the environment,
// the directory layout and the running executable.
#include "toolkit/BtTclScriptFinder.h"

#include <iostream>

#include "toolkit/BtAppSearch.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExecutable.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtStrEnv.h"
#include "toolkit/VirtualEnv.h"

namespace {

const char kRootsVariable[] = "ORVIK_TCL";
const char kDefaultRoots[] = "$ORVIK_DATA_DIR/tcl:$ORVIK_DIR/lib/tcl";

BtStr withSlash(const BtStr& directory) { return directory.endsWith("/") ? directory : directory + "/"; }

// The directory part, "." when the path has none.
BtStr dirNameOrDot(const BtStr& path) {
    const BtStr directory = BtDirName(path);
    return directory.isNull() ? BtStr(".") : directory;
}

}  // namespace

BtTclScriptFinder::BtTclScriptFinder(BtDirSettings* settings, ExecutableFinder* executableFinder)
    : settings(settings), executableFinder(executableFinder), upperCase(false) {}

BtStr BtTclScriptFinder::find(const BtStr& scriptName, const BtStr& subdirectoryName, bool upperCaseToo,
                              ExistenceChecker* checker) {
    subdirectory = subdirectoryName;
    upperCase = upperCaseToo;
    RealExistenceChecker fileSystem;
    ExistenceChecker& accepts = checker != nullptr ? *checker : fileSystem;

    VirtualEnv env(settings);
    BtStr rootList = BtGetEnv(kRootsVariable, env);
    // Remembered before rootList is overwritten with the defaults, because the executable's own
    // directory joins the search only when ORVIK_TCL gave no list.
    const bool defaultRoots = rootList.isNull();
    if (defaultRoots) {
        rootList = kDefaultRoots;
    }
    BtDArray<BtStr> roots = BtSplitPathList(rootList);
    // Expansion comes after the split, so a variable whose value itself contains a separator still
    // yields one root, not several.
    for (int i = 0; i < roots.size; ++i) {
        roots[i].expandEnvPath(env);
    }
    // Appended after the expansion loop, so the executable's path is taken literally. With
    // ORVIK_TCL defined, the executable finder is not asked at all.
    if (defaultRoots) {
        roots.append(BtTclLibDirNearExecutable(executableFinder->executablePath()));
    }

    BtStr upperSubdirectory = subdirectory;
    upperSubdirectory.toUpper();
    for (int i = 0; i < roots.size; ++i) {
        // The order decides which file wins: for root "/r" and subdirectory "ab" the tries are
        // "/r/ab", "/r/AB" and "/r", all before the next root. Without upperCase the middle entry
        // is null and is skipped below.
        const BtStr candidates[] = {BtJoinPath(roots[i], subdirectory),
                                    upperCase ? BtJoinPath(roots[i], upperSubdirectory) : BtStr(), roots[i]};
        for (const BtStr& directory : candidates) {
            if (directory.isNull()) {
                continue;
            }
            const BtStr path = BtJoinPath(directory, scriptName);
            if (accepts.exists(path)) {
                return path;
            }
        }
    }
    return BtStr();
}

BtStr RealExecutableFinder::executablePath() { return BtExecutablePath(); }

bool RealExistenceChecker::exists(const BtStr& path) { return BtFileExists(path.cStr()) != 0; }

BtStr BtTclLibDirUnderBase() { return withSlash(BtJoinPath(BtAppBaseDir(), "tcllib")); }

BtStr BtTclLibDir() {
    const BtStr underBase = BtJoinPath(BtJoinPath(BtAppBaseDir(), "lib"), "tcl");
    // The fallback is evaluated only when underBase is no directory, so an unknown executable path
    // is reported on the error stream only in that case.
    return withSlash(BtIsDirectory(underBase.cStr()) ? underBase : BtTclLibDirNearExecutable(BtExecutablePath()));
}

// Two directory steps are taken, one off the program name and one off its directory. With
// "bin/prog" they give "bin" and then ".", so the result is "./lib/tcl".
BtStr BtTclLibDirNearExecutable(const BtStr& executablePath) {
    BtStr path = executablePath;
    if (path.isNull()) {
        std::cerr << "Could not get path of executable\n";
        path = ".";
    }
    return BtJoinPath(BtJoinPath(dirNameOrDot(dirNameOrDot(path)), "lib"), "tcl");
}
