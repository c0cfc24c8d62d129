// BtDirs: the directory layout: base, data (workspace), plug-in, configuration and subdirectories.
#include "toolkit/BtDirs.h"

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtDirSettings.h"
#include "toolkit/BtDirVariables.h"
#include "toolkit/BtPath.h"

namespace {

// Works out where the application keeps its files, from environment variables with fallbacks built
// on the home and base directories. The base, data and plug-in directories are cached in a
// BtDirSettings, where a null field means that the getter still has to resolve it; setters
// overwrite or null the fields. The default data and plug-in directories start from the base
// directory, so one getter may resolve another on the way. Subdirectory paths are built at each
// call and so follow later setter calls.
bool endsWithSlash(const BtStr& text) { return text.length() > 0 && text.cStr()[text.length() - 1] == '/'; }

BtStr withSlash(const BtStr& text) {
    if (endsWithSlash(text)) {
        return text;
    }
    return (text.isNull() ? BtStr("") : text) + "/";
}

// Plain concatenation, so directory must already end in "/": "/w/" and "masks" give "/w/masks/",
// whereas "/w" would give "/wmasks/".
BtStr subDir(const BtStr& directory, const char* name) { return withSlash(directory + name); }

BtStr homeDir(BtDirSettings& settings) {
    const BtStr home = BtGetEnv("HOME", *settings.env);
    return home.isNull() ? BtStr("/") : withSlash(home);
}

BtStr dirFromVariable(BtDirSettings& settings, const char* variable, const char* defaultName) {
    BtStr directory = BtGetEnv(variable, *settings.env);
    if (directory.isNull()) {
        // Reached only when the variable is undefined. BtDataDir may resolve and export the
        // default data directory here as a side effect.
        directory = BtDataDir(settings) + defaultName;
    }
    return withSlash(directory);
}

}  // namespace

const BtStr& BtAppBaseDir(BtDirSettings& settings) {
    // A base stored by BtSetAppBaseDir is not null, so it takes precedence over the variables and
    // the home directory.
    if (settings.appBaseDir.isNull()) {
        BtStr base = BtGetEnv(BtOrvikDirVariableName(), *settings.env);
        if (base.isNull() && settings.productFamilyMode) {
            base = BtGetEnv(BtVqDirVariableName(), *settings.env);
        }
        if (base.isNull()) {
            base = BtGetEnv(BtZelDirVariableName(), *settings.env);
        }
        if (base.isNull()) {
            if (settings.homeBaseDir.isNull()) {
                // With HOME as "/u" and none of the variables defined, the base becomes
                // "/u/Documents/orvik/".
                settings.homeBaseDir = BtJoinPath(BtJoinPath(homeDir(settings), "Documents"), "orvik");
            }
            base = settings.homeBaseDir;
        }
        settings.appBaseDir = withSlash(base);
    }
    return settings.appBaseDir;
}

const BtStr& BtAppBaseDir() { return BtAppBaseDir(BtDirSettings::process()); }

// The pointer leads into the cached text, so it must not be kept across a BtSetAppBaseDir.
const char* BtRequireAppBaseDir() { return BtAppBaseDir().cStr(); }

const BtStr& BtDataDir(BtDirSettings& settings) {
    if (settings.startupOrvikDataDir.isNull() && settings.zelDataDir.isNull()) {
        if (settings.defaultDataDir.isNull()) {
            settings.defaultDataDir = BtJoinPath(BtJoinPath(BtAppBaseDir(settings), "workspace"), "default");
        }
        settings.zelDataDir = settings.defaultDataDir;
        // Points into defaultDataDir, which keeps the form without the final "/"; the slash is
        // added further down to the slot. With base "/b/" the variables get "/b/workspace/default"
        // and the caller gets "/b/workspace/default/".
        const char* value = settings.defaultDataDir.cStr();
        settings.env->set(BtZelDataDirVariableName(), value);
        settings.env->set(BtOrvikDataDirVariableName(), value);
        settings.env->set(BtVqDataDirVariableName(), value);
    }
    BtStr& slot = settings.selectedDataDirSlot();
    // The slash goes into the stored value itself, which lets the function return a reference and
    // leaves later calls nothing to do.
    if (!endsWithSlash(slot)) {
        slot = withSlash(slot);
    }
    return slot;
}

const BtStr& BtDataDir() { return BtDataDir(BtDirSettings::process()); }

// Looks at the slot directly, because calling BtDataDir would fill in the default and so change
// the answer.
bool BtDataDirIsSet() { return !BtDirSettings::process().selectedDataDirSlot().isNull(); }

const BtStr& BtPluginsDir(BtDirSettings& settings) {
    if (settings.pluginsDir.isNull()) {
        BtStr plugins = BtGetEnv(BtOrvikPluginsVariableName(), *settings.env);
        if (plugins.isNull()) {
            plugins = BtJoinPath(BtJoinPath(BtAppBaseDir(settings), "lib"), "plugins");
        }
        settings.pluginsDir = withSlash(plugins);
    }
    return settings.pluginsDir;
}

const BtStr& BtPluginsDir() { return BtPluginsDir(BtDirSettings::process()); }

BtStr BtConfigDir(BtDirSettings& settings) { return dirFromVariable(settings, "VESK_CONFIG_DIR", "default"); }

BtStr BtConfigDir() { return BtConfigDir(BtDirSettings::process()); }

BtStr BtVolumeDir() { return dirFromVariable(BtDirSettings::process(), "VESK_VOLUME_DIR", "volume"); }

BtStr BtBinDir() { return subDir(BtAppBaseDir(), "bin"); }

BtStr BtThresholdsDir() { return subDir(BtDataDir(), "thresholds"); }

BtStr BtMasksDir() { return subDir(BtDataDir(), "masks"); }

BtStr BtWorkspaceMetaDir() { return subDir(BtDataDir(), ".workspace"); }

BtStr BtDirHistoryFilePath() { return BtWorkspaceMetaDir() + "dir_history"; }

BtStr BtWorkspaceSubDir(const char* name) { return subDir(BtDataDir(), name); }

BtStr BtHomeDir() { return homeDir(BtDirSettings::process()); }

bool BtAppBaseDirIsSet() {
    // Called for its effect: it resolves and caches the base directory.
    BtAppBaseDir();
    return true;
}

void BtSetAppBaseDir(const BtStr& directory) { BtDirSettings::process().appBaseDir = withSlash(directory); }

void BtSetAppBaseDir(const char* directory) { BtSetAppBaseDir(BtStr(directory)); }

// The environment variables keep their old values; BtSetWorkspaceDir is the form that updates them
// too.
void BtSetDataDir(const BtStr& directory) { BtDirSettings::process().selectedDataDirSlot() = withSlash(directory); }

void BtClearDataDir() { BtDirSettings::process().selectedDataDirSlot().makeNull(); }

void BtSetPluginsDir(const BtStr& directory) { BtDirSettings::process().pluginsDir = withSlash(directory); }

void BtResetPluginsDir() { BtDirSettings::process().pluginsDir.makeNull(); }

void BtSetWorkspaceDir(const BtStr& directory) {
    BtSetDataDir(directory);
    BtAbstractEnv& env = *BtDirSettings::process().env;
    // Taken from the argument, not from the stored slot: "/w" is stored as "/w/" but exported as
    // "/w".
    const char* value = directory.isNull() ? "" : directory.cStr();
    env.set(BtZelDataDirVariableName(), value);
    env.set(BtVqDataDirVariableName(), value);
    env.set(BtOrvikDataDirVariableName(), value);
}
