// BtDirSettings: the process-wide record of the directories the directory functions derive.
#pragma once

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtSystemEnv.h"

/// The directory values of the process, each null until it is computed or given. The start-up
/// values of ORVIK_DATA_DIR, ZEL_DATA_DIR and ORVIK_PLUGINS are taken from the process
/// environment before main runs; later changes of the environment do not change them. The record
/// lives until the process ends; the directory functions of BtDirs.h read and fill it.
struct BtDirSettings {
    /// The record of the process, created on first use (at the latest while the program starts).
    static BtDirSettings& process();

    /// The start-up value of ORVIK_DATA_DIR, or a data directory given later while it was set.
    BtStr startupOrvikDataDir;
    /// The start-up value of ZEL_DATA_DIR; also receives the computed default data directory and
    /// a data directory given while startupOrvikDataDir is null.
    BtStr zelDataDir;
    /// The base directory followed by "workspace/default", without a trailing "/".
    BtStr defaultDataDir;
    /// The application base directory, ending in "/".
    BtStr appBaseDir;
    /// The plug-in directory: the start-up value of ORVIK_PLUGINS as it was, or the value computed
    /// on first use (ending in "/").
    BtStr pluginsDir;
    /// The environment every lookup goes through; the process environment (systemEnv).
    BtAbstractEnv* env;
    /// Product-family mode: also VQ_DIR and the VQ_ variable names count.
    bool productFamilyMode;
    /// The home directory followed by "Documents/orvik", without a trailing "/".
    BtStr homeBaseDir;
    /// The name of the product family; "Undefined" until one is set.
    BtStr productFamilyName;
    /// The process environment that env points to.
    BtSystemEnv systemEnv;

    /// startupOrvikDataDir when it is not null, else zelDataDir: the data directory in use.
    BtStr& selectedDataDirSlot();

    BtDirSettings(const BtDirSettings&) = delete;
    BtDirSettings& operator=(const BtDirSettings&) = delete;

private:
    BtDirSettings();
};
