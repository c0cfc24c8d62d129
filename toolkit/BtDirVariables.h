// BtDirVariables: the names of the directory variables, product-family mode and the Mirelon export.
#pragma once

#include "toolkit/BtStr.h"

class BtAbstractEnv;

/// "ZEL_DIR".
const char* BtZelDirVariableName();
/// "VQ_DIR".
const char* BtVqDirVariableName();
/// "ORVIK_DIR".
const char* BtOrvikDirVariableName();
/// "ZEL_DATA_DIR".
const char* BtZelDataDirVariableName();
/// "ORVIK_DATA_DIR".
const char* BtOrvikDataDirVariableName();
/// "VQ_DATA_DIR".
const char* BtVqDataDirVariableName();
/// "ORVIK_PLUGINS".
const char* BtOrvikPluginsVariableName();

/// True when ORVIK_DIR, or (product-family mode only) VQ_DIR, or ZEL_DIR is defined now.
bool BtAppBaseDirVariableDefined();
/// "VQ_DIR" in product-family mode; otherwise "ZEL_DIR" when ZEL_DIR is defined, else "ORVIK_DIR".
const char* BtAppBaseDirVariable();
/// "VQ_DATA_DIR" in product-family mode; otherwise "ORVIK_DATA_DIR" when it is defined, else
/// "ZEL_DATA_DIR" when that is defined, else "ORVIK_DATA_DIR".
const char* BtDataDirVariable();
/// "VQ_MTL_LIB" in product-family mode, else "WF_MTL_LIB".
const char* BtMaterialLibVariable();

/// Whether product-family mode is on (off at start).
bool BtProductFamilyMode();
/// Turns product-family mode on and names the family "Travex".
void BtEnableProductFamilyMode();
/// Sets the product-family name.
void BtSetProductFamilyName(const BtStr& name);
/// The product-family name; "Undefined" until one is set.
const BtStr& BtProductFamilyName();

/// ORVIK_MIRELON_DIR when defined in env, else ZEL_MIRELON_DIR when defined, else
/// "/var/tmp/mirelon"; the value, less one trailing "/", is then set in env as ORVIK_MIRELON_DIR
/// and as ZEL_MIRELON_DIR.
void BtExportMirelonDir(BtAbstractEnv& env);
/// Sets ORVIK_MIRELON_DIR and ZEL_MIRELON_DIR in the process environment to the value, less one
/// trailing "/".
void BtSetMirelonDir(const BtStr& directory);
/// BtExportMirelonDir through the process environment.
void BtSetMirelonDir();
