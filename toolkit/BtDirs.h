// BtDirs: the directory layout: base, data (workspace), plug-in, configuration and subdirectories.
#pragma once

#include "toolkit/BtStr.h"

struct BtDirSettings;

// Every variable below is read through the settings' environment (BtDirSettings::env); the forms
// without a settings argument use BtDirSettings::process(). Directories end in "/" unless stated.
// "Appending "/" when missing" turns "" into "/"; a null value given to a setter counts as "".

/// The application base directory, fixed at the first call: ORVIK_DIR, else (product-family mode
/// only) VQ_DIR, else ZEL_DIR (a value defined as "" counts), else the home directory (HOME with
/// "/" appended when missing, "/" when HOME is not defined) followed by "Documents/orvik"; "/"
/// appended when missing.
const BtStr& BtAppBaseDir(BtDirSettings& settings);
const BtStr& BtAppBaseDir();

/// The text of BtAppBaseDir().
const char* BtRequireAppBaseDir();

/// The data (workspace) directory. With no start-up ORVIK_DATA_DIR or ZEL_DATA_DIR (the former
/// wins), the default "<base>workspace/default" is taken and exported, without its "/", as
/// ZEL_DATA_DIR, ORVIK_DATA_DIR and VQ_DATA_DIR (replacing their values); a start-up value is
/// never exported. "/" is appended when missing.
const BtStr& BtDataDir(BtDirSettings& settings);
const BtStr& BtDataDir();

/// True when a data directory is in place: a start-up value was present, BtDataDir has computed
/// the default, or one was set.
bool BtDataDirIsSet();

/// The plug-in directory: the start-up value of ORVIK_PLUGINS exactly as it was (no "/" appended);
/// otherwise fixed at the first call from ORVIK_PLUGINS, else "<base>lib/plugins", "/" appended
/// when missing.
const BtStr& BtPluginsDir(BtDirSettings& settings);
const BtStr& BtPluginsDir();

/// VESK_CONFIG_DIR (read at every call), else the data directory followed by "default".
BtStr BtConfigDir(BtDirSettings& settings);
BtStr BtConfigDir();

/// VESK_VOLUME_DIR (read at every call), else the data directory followed by "volume".
BtStr BtVolumeDir();

/// The base directory followed by "bin/".
BtStr BtBinDir();
/// The data directory followed by "thresholds/".
BtStr BtThresholdsDir();
/// The data directory followed by "masks/".
BtStr BtMasksDir();
/// The data directory followed by ".workspace/".
BtStr BtWorkspaceMetaDir();
/// BtWorkspaceMetaDir followed by "dir_history" (a file: no trailing "/").
BtStr BtDirHistoryFilePath();
/// The data directory followed by name and "/"; the workspace's subdirectories are "anim",
/// "capture", "probspec", "subject", "calib", "model", "dof", "scaling", "htr", "bvh", "motion",
/// "viewpoint", "flipbook", "audio", "camera", "charmap", "sliderproject", "csp", "ffd", "cdf"
/// and "marker".
BtStr BtWorkspaceSubDir(const char* name);

/// HOME with "/" appended when missing; "/" when HOME is not defined.
BtStr BtHomeDir();

/// True; the base directory is computed first and always resolves.
bool BtAppBaseDirIsSet();

/// The base directory becomes the value, "/" appended when missing.
void BtSetAppBaseDir(const BtStr& directory);
void BtSetAppBaseDir(const char* directory);
/// The data directory in use becomes the value, "/" appended when missing.
void BtSetDataDir(const BtStr& directory);
/// The data directory in use becomes null.
void BtClearDataDir();
/// The plug-in directory becomes the value, "/" appended when missing.
void BtSetPluginsDir(const BtStr& directory);
/// The plug-in directory becomes null, so that the next BtPluginsDir computes it again.
void BtResetPluginsDir();

/// BtSetDataDir(directory), then ZEL_DATA_DIR, VQ_DATA_DIR and ORVIK_DATA_DIR are set, in this
/// order, to the directory exactly as given.
void BtSetWorkspaceDir(const BtStr& directory);
