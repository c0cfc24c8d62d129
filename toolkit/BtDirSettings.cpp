// BtDirSettings: the process-wide record of the directories the directory functions derive.
#include "toolkit/BtDirSettings.h"

namespace {

// Creating the record here takes the start-up values before main runs, whatever the first use.
[[maybe_unused]] const bool kStartupValuesTaken = (BtDirSettings::process(), true);

}  // namespace

BtDirSettings::BtDirSettings()
    : env(&systemEnv), productFamilyMode(false), productFamilyName("Undefined") {
    startupOrvikDataDir = BtGetEnv("ORVIK_DATA_DIR", systemEnv);
    zelDataDir = BtGetEnv("ZEL_DATA_DIR", systemEnv);
    pluginsDir = BtGetEnv("ORVIK_PLUGINS", systemEnv);
}

BtDirSettings& BtDirSettings::process() {
    // Never destroyed: directory values stay valid for everything that runs at exit.
    static BtDirSettings* const settings = new BtDirSettings();
    return *settings;
}

BtStr& BtDirSettings::selectedDataDirSlot() {
    return startupOrvikDataDir.isNull() ? zelDataDir : startupOrvikDataDir;
}
