// BtTclScriptFinder and BtTclLibDir: where script files are looked for, from the environment,
// the directory layout and the running executable.
#pragma once

#include "toolkit/BtStr.h"

struct BtDirSettings;

/// Finds a script file along the script roots: ORVIK_TCL, or when it is not defined
/// "$ORVIK_DATA_DIR/tcl:$ORVIK_DIR/lib/tcl" followed by BtTclLibDirNearExecutable of the
/// executable finder's path. Roots are split with BtSplitPathList and their variable references
/// expanded through the settings' VirtualEnv (so ORVIK_DATA_DIR and ORVIK_DIR name the directories
/// in use even when they are not defined).
class BtTclScriptFinder {
public:
    /// Where the running executable is.
    class ExecutableFinder {
    public:
        virtual BtStr executablePath() = 0;

    protected:
        ~ExecutableFinder() = default;
    };

    /// Whether a candidate path holds the script.
    class ExistenceChecker {
    public:
        virtual bool exists(const BtStr& path) = 0;

    protected:
        ~ExistenceChecker() = default;
    };

    /// Neither pointer is owned; both must outlive the finder.
    BtTclScriptFinder(BtDirSettings* settings, ExecutableFinder* executableFinder);

    /// For each root in order, the candidate directories are the root joined with subdirectory,
    /// then (with upperCase) the root joined with subdirectory in upper case, then the root
    /// itself; the first candidate joined with scriptName that checker accepts is the result
    /// (BtFileExists when checker is null); null when none is. The subdirectory and the flag stay
    /// with the finder.
    BtStr find(const BtStr& scriptName, const BtStr& subdirectory, bool upperCase, ExistenceChecker* checker = nullptr);

private:
    BtStr subdirectory;
    BtDirSettings* settings;
    ExecutableFinder* executableFinder;
    bool upperCase;
};

/// The ExecutableFinder of the process: BtExecutablePath.
class RealExecutableFinder : public BtTclScriptFinder::ExecutableFinder {
public:
    BtStr executablePath() override;
};

/// The ExistenceChecker of the file system: BtFileExists.
class RealExistenceChecker : public BtTclScriptFinder::ExistenceChecker {
public:
    bool exists(const BtStr& path) override;
};

/// The base directory joined with "tcllib", "/" appended.
BtStr BtTclLibDirUnderBase();

/// The base directory's "lib/tcl" when that is a directory (links followed), else
/// BtTclLibDirNearExecutable of the running executable; "/" appended when missing.
BtStr BtTclLibDir();

/// "lib/tcl" in the directory above the executable's directory: "/opt/app/bin/prog" gives
/// "/opt/app/lib/tcl". A directory part that a path lacks counts as ".". A null path writes
/// "Could not get path of executable\n" to the error stream, and "." stands for it, giving
/// "./lib/tcl".
BtStr BtTclLibDirNearExecutable(const BtStr& executablePath);
