// Tests of the directory layout, each scenario in a fresh process with its own environment.
#include "toolkit/BtDirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "toolkit/BtDirSettings.h"
#include "toolkit/BtDirVariables.h"
#include "toolkit/BtWorkspaceHandler.h"
#include "toolkit/VirtualEnv.h"

namespace {

// Keeps a null string distinguishable from an empty one in failure messages and in the client log.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

// Reads the live environment at each call, and tells an unset variable from one set to an empty
// value.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "<unset>";
}

// The caller owns the buffer that get() returns, so the text is copied before the buffer is freed.
// Freeing null is harmless when the variable is unknown.
std::string virtualValue(VirtualEnv& virtualEnv, const char* name) {
    char* value = virtualEnv.get(name);
    const std::string text = value != nullptr ? value : "<null>";
    std::free(value);
    return text;
}

// The base directory ends in a slash while the data directory does not: the getters return a
// closing slash, but the default data directory is exported to the environment without one.
const char kAna[] = "/home/ana/Documents/orvik/";
const char kAnaData[] = "/home/ana/Documents/orvik/workspace/default";

// Records the previous data directory it is told, with its own name.
class RecordingClient : public BtWorkspaceHandler::Client {
public:
    RecordingClient(const char* name, std::string* log) : name(name), log(log) {}
    void workspaceChanged(const BtStr& previousDataDir) override {
        *log += name + ":" + shown(previousDataDir) + ":" + shown(BtDataDir()) + "\n";
        // Leaving from inside the callback checks that the handler copes with its client list
        // changing while it is going through it.
        if (handlerToLeave != nullptr) {
            handlerToLeave->removeClient(this);
        }
    }
    std::string name;
    // Not owned. Several clients append to one string, so it also records the order in which they
    // were told.
    std::string* log;
    BtWorkspaceHandler* handlerToLeave = nullptr;
};

}  // namespace

// Runs once with HOME=/home/ana and once with HOME=/home/ana/, and both must give the same layout,
// so a closing slash on HOME is never doubled.
FRESH_TEST(BtDirsFresh, HomeFallbackGivesTheWholeLayout) {
    const std::string base = kAna;
    const std::string data = std::string(kAnaData) + "/";
    EXPECT_FALSE(BtDataDirIsSet());
    EXPECT_EQ(shown(BtAppBaseDir()), base);
    EXPECT_STREQ(BtRequireAppBaseDir(), base.c_str());
    // Has to come before the first BtDataDir() call. Asking for the base directory exports
    // nothing; it is working out the default data directory that sets the three variables checked
    // below.
    EXPECT_EQ(env("ZEL_DATA_DIR"), "<unset>");
    EXPECT_EQ(shown(BtDataDir()), data);
    EXPECT_TRUE(BtDataDirIsSet());
    EXPECT_EQ(env("ZEL_DATA_DIR"), kAnaData);
    EXPECT_EQ(env("ORVIK_DATA_DIR"), kAnaData);
    EXPECT_EQ(env("VQ_DATA_DIR"), kAnaData);
    EXPECT_EQ(shown(BtConfigDir()), data + "default/");
    EXPECT_EQ(shown(BtVolumeDir()), data + "volume/");
    EXPECT_EQ(shown(BtPluginsDir()), base + "lib/plugins/");
    EXPECT_EQ(shown(BtBinDir()), base + "bin/");
    EXPECT_EQ(shown(BtThresholdsDir()), data + "thresholds/");
    EXPECT_EQ(shown(BtMasksDir()), data + "masks/");
    EXPECT_EQ(shown(BtWorkspaceMetaDir()), data + ".workspace/");
    EXPECT_EQ(shown(BtDirHistoryFilePath()), data + ".workspace/dir_history");
    EXPECT_EQ(shown(BtWorkspaceSubDir("calib")), data + "calib/");
    EXPECT_EQ(shown(BtHomeDir()), "/home/ana/");
    EXPECT_TRUE(BtAppBaseDirIsSet());
    // Having a base directory and having a variable that defines it are separate questions: here
    // the base came from HOME.
    EXPECT_FALSE(BtAppBaseDirVariableDefined());
    EXPECT_STREQ(BtAppBaseDirVariable(), "ORVIK_DIR");
    EXPECT_STREQ(BtDataDirVariable(), "ORVIK_DATA_DIR");

    VirtualEnv virtualEnv(&BtDirSettings::process());
    EXPECT_EQ(virtualValue(virtualEnv, "ORVIK_DATA_DIR"), kAnaData);
    // The real environment has no ORVIK_DIR in this scenario, so the answer comes from the
    // directory settings, and it drops the closing slash.
    EXPECT_EQ(virtualValue(virtualEnv, "ORVIK_DIR"), "/home/ana/Documents/orvik");
    EXPECT_EQ(virtualValue(virtualEnv, "HOME"), env("HOME"));
    EXPECT_EQ(virtualValue(virtualEnv, "RIGVISTA_UNDEFINED"), "<null>");
    virtualEnv.set("HOME", "/elsewhere");
    // Unsetting through the virtual environment must not reach the real one, where HOME stays
    // defined.
    virtualEnv.unset("HOME");
    EXPECT_NE(env("HOME"), "<unset>");
}

FRESH_TEST(BtDirsFresh, NoHomeStandsForTheRoot) {
    // With HOME unset the home directory is "/", and the usual parts are appended to it without a
    // double slash.
    EXPECT_EQ(shown(BtHomeDir()), "/");
    EXPECT_EQ(shown(BtAppBaseDir()), "/Documents/orvik/");
    EXPECT_EQ(shown(BtDataDir()), "/Documents/orvik/workspace/default/");
}

FRESH_TEST(BtDirsFresh, OrvikDirWinsOverZelDir) {
    EXPECT_EQ(shown(BtAppBaseDir()), "/opt/x/");
    EXPECT_EQ(shown(BtDataDir()), "/opt/x/workspace/default/");
    EXPECT_TRUE(BtAppBaseDirVariableDefined());
    // The reported name is chosen separately from the value: ZEL_DIR is named here although the
    // path came from ORVIK_DIR. With neither defined, the first scenario expects ORVIK_DIR.
    EXPECT_STREQ(BtAppBaseDirVariable(), "ZEL_DIR");
}

FRESH_TEST(BtDirsFresh, ZelDirAloneGivesTheBase) {
    EXPECT_EQ(shown(BtAppBaseDir()), "/opt/y/");
    EXPECT_TRUE(BtAppBaseDirVariableDefined());
}

// A variable that is defined but empty still counts, so HOME is not consulted. The empty value
// gains a slash and becomes "/", and the default data directory is built on that.
FRESH_TEST(BtDirsFresh, EmptyOrvikDirIsTheRoot) {
    EXPECT_EQ(shown(BtAppBaseDir()), "/");
    EXPECT_EQ(shown(BtDataDir()), "/workspace/default/");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "/workspace/default");
}

FRESH_TEST(BtDirsFresh, VqDirCountsOnlyInProductFamilyMode) {
    EXPECT_FALSE(BtAppBaseDirVariableDefined());
    EXPECT_STREQ(BtMaterialLibVariable(), "WF_MTL_LIB");
    EXPECT_EQ(shown(BtProductFamilyName()), "Undefined");
    EXPECT_FALSE(BtProductFamilyMode());
    // The mode is switched on before the base directory is first requested, because that first
    // request fixes the base. VQ_DIR is ignored up to this point and supplies /opt/v/ afterwards.
    BtEnableProductFamilyMode();
    EXPECT_TRUE(BtProductFamilyMode());
    EXPECT_EQ(shown(BtProductFamilyName()), "Travex");
    EXPECT_TRUE(BtAppBaseDirVariableDefined());
    EXPECT_EQ(shown(BtAppBaseDir()), "/opt/v/");
    EXPECT_STREQ(BtAppBaseDirVariable(), "VQ_DIR");
    EXPECT_STREQ(BtDataDirVariable(), "VQ_DATA_DIR");
    EXPECT_STREQ(BtMaterialLibVariable(), "VQ_MTL_LIB");
    BtSetProductFamilyName("Other");
    EXPECT_EQ(shown(BtProductFamilyName()), "Other");
}

// Same environment as the scenario above, but the mode stays off, so the base falls back to HOME.
FRESH_TEST(BtDirsFresh, VqDirIsIgnoredOutsideProductFamilyMode) {
    EXPECT_EQ(shown(BtAppBaseDir()), kAna);
}

FRESH_TEST(BtDirsFresh, StartupOrvikDataDirWinsAndIsNotExported) {
    EXPECT_TRUE(BtDataDirIsSet());
    EXPECT_EQ(shown(BtDataDir()), "/d1/");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "/d1");
    EXPECT_EQ(env("ZEL_DATA_DIR"), "/d2");
    // A data directory taken from the startup environment is not copied to the other variables,
    // unlike a computed default: ZEL_DATA_DIR keeps /d2 and this one stays unset.
    EXPECT_EQ(env("VQ_DATA_DIR"), "<unset>");
    EXPECT_STREQ(BtDataDirVariable(), "ORVIK_DATA_DIR");
    EXPECT_EQ(shown(BtConfigDir()), "/d1/default/");
}

FRESH_TEST(BtDirsFresh, StartupZelDataDirAlone) {
    EXPECT_EQ(shown(BtDataDir()), "/d2/");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "<unset>");
    EXPECT_STREQ(BtDataDirVariable(), "ZEL_DATA_DIR");
}

// Empty but defined counts as given: the getter returns "/", while the variable itself keeps its
// empty value.
FRESH_TEST(BtDirsFresh, EmptyStartupDataDirIsTheRoot) {
    EXPECT_EQ(shown(BtDataDir()), "/");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "");
}

FRESH_TEST(BtDirsFresh, DataDirDefinedAfterStartIsOverwritten) {
    // The data directory variables count only as they stood at startup. This later value is not
    // noticed, and it is overwritten when the first BtDataDir() call computes and exports the
    // default.
    setenv("ORVIK_DATA_DIR", "/late", 1);
    EXPECT_FALSE(BtDataDirIsSet());
    EXPECT_EQ(shown(BtDataDir()), std::string(kAnaData) + "/");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), kAnaData);
}

FRESH_TEST(BtDirsFresh, StartupPluginsDirIsUsedAsItWas) {
    // The startup value is returned exactly as given, without an added slash. After the reset the
    // variable is read again, and that path does gain one, as does a path passed to the setter.
    EXPECT_EQ(shown(BtPluginsDir()), "/p");
    setenv("ORVIK_PLUGINS", "/later", 1);
    EXPECT_EQ(shown(BtPluginsDir()), "/p");
    BtResetPluginsDir();
    EXPECT_EQ(shown(BtPluginsDir()), "/later/");
    BtSetPluginsDir("/q");
    EXPECT_EQ(shown(BtPluginsDir()), "/q/");
}

// With no startup value, the first call reads the variable and keeps the result, so the second
// setenv has no effect.
FRESH_TEST(BtDirsFresh, PluginsDirIsFixedAtTheFirstUse) {
    setenv("ORVIK_PLUGINS", "/first", 1);
    EXPECT_EQ(shown(BtPluginsDir()), "/first/");
    setenv("ORVIK_PLUGINS", "/second", 1);
    EXPECT_EQ(shown(BtPluginsDir()), "/first/");
}

FRESH_TEST(BtDirsFresh, ConfigDirFollowsTheVariableAtEveryCall) {
    // Nothing is remembered between calls: /c gains a slash, /c2/ keeps its single one, and with
    // the variable gone the path is again "default/" under the data directory.
    EXPECT_EQ(shown(BtConfigDir()), "/c/");
    setenv("VESK_CONFIG_DIR", "/c2/", 1);
    EXPECT_EQ(shown(BtConfigDir()), "/c2/");
    unsetenv("VESK_CONFIG_DIR");
    EXPECT_EQ(shown(BtConfigDir()), std::string(kAnaData) + "/default/");
    setenv("VESK_VOLUME_DIR", "/v", 1);
    EXPECT_EQ(shown(BtVolumeDir()), "/v/");
}

FRESH_TEST(BtDirsFresh, BaseDirIsFixedAtTheFirstCallUntilSet) {
    EXPECT_EQ(shown(BtAppBaseDir()), "/opt/x/");
    setenv("ORVIK_DIR", "/other", 1);
    EXPECT_EQ(shown(BtAppBaseDir()), "/opt/x/");
    BtSetAppBaseDir("/set");
    EXPECT_EQ(shown(BtAppBaseDir()), "/set/");
    // An empty string is a valid base and means the root; it does not bring back the value from
    // the environment.
    BtSetAppBaseDir(BtStr(""));
    EXPECT_EQ(shown(BtAppBaseDir()), "/");
}

FRESH_TEST(BtDirsFresh, DataDirSettersAndTheWorkspaceDir) {
    BtSetDataDir("/w");
    EXPECT_TRUE(BtDataDirIsSet());
    EXPECT_EQ(shown(BtDataDir()), "/w/");
    // BtSetDataDir changes only the value inside the process. The variables are written later,
    // when clearing it makes the next BtDataDir() compute the default, and again by
    // BtSetWorkspaceDir.
    EXPECT_EQ(env("ZEL_DATA_DIR"), "<unset>");
    BtClearDataDir();
    EXPECT_FALSE(BtDataDirIsSet());
    EXPECT_EQ(shown(BtDataDir()), std::string(kAnaData) + "/");
    EXPECT_EQ(env("VQ_DATA_DIR"), kAnaData);
    BtSetWorkspaceDir("/ws");
    EXPECT_EQ(shown(BtDataDir()), "/ws/");
    EXPECT_EQ(env("ZEL_DATA_DIR"), "/ws");
    EXPECT_EQ(env("VQ_DATA_DIR"), "/ws");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "/ws");
    BtSetWorkspaceDir("/ws2/");
    // The workspace path is exported as it was passed, so its closing slash stays in the variable.
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "/ws2/");
    EXPECT_EQ(shown(BtMasksDir()), "/ws2/masks/");
}

FRESH_TEST(BtDirsFresh, WorkspaceChangeTellsEveryClientThePreviousDirectory) {
    EXPECT_EQ(BtWorkspaceHandler::process(), nullptr);
    BtWorkspaceHandler handler;
    BtWorkspaceHandler::setProcess(&handler);
    EXPECT_EQ(BtWorkspaceHandler::process(), &handler);
    std::string log;
    RecordingClient first("first", &log);
    RecordingClient leaving("leaving", &log);
    RecordingClient last("last", &log);
    RecordingClient stranger("stranger", &log);
    leaving.handlerToLeave = &handler;
    handler.addClient(&first);
    handler.addClient(&leaving);
    // A second registration of the same client must not make it hear twice; the log below holds a
    // single "first" line.
    handler.addClient(&first);
    handler.addClient(&last);
    // Removing a client that was never added has no effect.
    handler.removeClient(&stranger);
    // No earlier line asks for the data directory, so the default has to be worked out during the
    // change for clients to receive it as the previous one.
    handler.changeWorkspace("/new");
    const std::string previous = std::string(kAnaData) + "/";
    // The client that leaves during its own callback must not cause "last" to be skipped.
    EXPECT_EQ(log, "first:" + previous + ":/new/\nleaving:" + previous + ":/new/\nlast:" + previous + ":/new/\n");
    EXPECT_EQ(env("ORVIK_DATA_DIR"), "/new");
    log.clear();
    // One removal is enough even though the client was added twice.
    handler.removeClient(&first);
    handler.changeWorkspace("/newer/");
    EXPECT_EQ(log, "last:/new/:/newer/\n");
    // The handler is a local object, so the process-wide pointer is cleared before it goes out of
    // scope.
    BtWorkspaceHandler::setProcess(nullptr);
}

// Startup values and first-use results stick for the life of a process, so scenarios sharing one
// would affect each other. Each is therefore run by name in a child process with the environment
// listed for it.
TEST(BtDirsTest, EveryLayoutScenarioHoldsInAFreshProcess) {
    const std::string ana = "HOME=/home/ana";
    // Every name must match a FRESH_TEST above. A new fresh test needs a row here to run with its
    // intended environment, and a test may have several rows with different environments.
    const struct {
        const char* test;
        std::vector<std::string> environment;
    } scenarios[] = {
        {"HomeFallbackGivesTheWholeLayout", {ana}},
        {"HomeFallbackGivesTheWholeLayout", {"HOME=/home/ana/"}},
        {"NoHomeStandsForTheRoot", {}},
        {"OrvikDirWinsOverZelDir", {ana, "ORVIK_DIR=/opt/x", "ZEL_DIR=/opt/y"}},
        {"ZelDirAloneGivesTheBase", {ana, "ZEL_DIR=/opt/y/"}},
        {"EmptyOrvikDirIsTheRoot", {ana, "ORVIK_DIR="}},
        {"VqDirCountsOnlyInProductFamilyMode", {ana, "VQ_DIR=/opt/v"}},
        {"VqDirIsIgnoredOutsideProductFamilyMode", {ana, "VQ_DIR=/opt/v"}},
        {"StartupOrvikDataDirWinsAndIsNotExported", {ana, "ORVIK_DATA_DIR=/d1", "ZEL_DATA_DIR=/d2"}},
        {"StartupZelDataDirAlone", {ana, "ZEL_DATA_DIR=/d2/"}},
        {"EmptyStartupDataDirIsTheRoot", {ana, "ORVIK_DATA_DIR="}},
        {"DataDirDefinedAfterStartIsOverwritten", {ana}},
        {"StartupPluginsDirIsUsedAsItWas", {ana, "ORVIK_PLUGINS=/p"}},
        {"PluginsDirIsFixedAtTheFirstUse", {ana}},
        {"ConfigDirFollowsTheVariableAtEveryCall", {ana, "VESK_CONFIG_DIR=/c"}},
        {"BaseDirIsFixedAtTheFirstCallUntilSet", {ana, "ORVIK_DIR=/opt/x"}},
        {"DataDirSettersAndTheWorkspaceDir", {ana}},
        {"WorkspaceChangeTellsEveryClientThePreviousDirectory", {ana}},
    };
    for (const auto& s : scenarios) {
        const std::string name = std::string("BtDirsFresh.") + s.test;
        SCOPED_TRACE(name);
        const ChildOutcome outcome = RunTestFresh(name, s.environment);
        // The child's output is attached to the failure, since the assertion that failed was
        // reported there.
        EXPECT_TRUE(FreshTestPassed(outcome, name)) << outcome.output;
    }
}
