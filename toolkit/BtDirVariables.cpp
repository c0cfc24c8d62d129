// BtDirVariables: the names of the directory variables, product-family mode and the Mirelon export.
#include "toolkit/BtDirVariables.h"

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtDirSettings.h"
#include "toolkit/BtOS.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtSystemEnv.h"

namespace {

// Names the environment variables that locate the directories, chooses among them by
// product-family mode and by what is defined, and exports the Mirelon directory. The mode and the
// family name live in the process-wide BtDirSettings, and nothing is cached here, so an answer can
// change when the mode or the environment does. Lookups for the choices use the environment of
// those settings, while the Mirelon functions use the one handed in or a BtSystemEnv.
const char kOrvikMirelonDir[] = "ORVIK_MIRELON_DIR";
const char kZelMirelonDir[] = "ZEL_MIRELON_DIR";

bool defined(const char* name) { return !BtGetEnv(name, *BtDirSettings::process().env).isNull(); }

void setMirelonDir(BtAbstractEnv& env, BtStr directory) {
    const int length = directory.length();
    // One "/" at most is dropped: "/a/" becomes "/a", "/a//" becomes "/a/", and "/" alone becomes
    // "".
    if (length > 0 && directory.cStr()[length - 1] == '/') {
        directory.truncate(length - 1);
    }
    // A null text is exported as "", so both variables end up with the same non-null value.
    const char* value = directory.isNull() ? "" : directory.cStr();
    env.set(kOrvikMirelonDir, value);
    env.set(kZelMirelonDir, value);
}

}  // namespace

const char* BtZelDirVariableName() { return "ZEL_DIR"; }

const char* BtVqDirVariableName() { return "VQ_DIR"; }

const char* BtOrvikDirVariableName() { return "ORVIK_DIR"; }

const char* BtZelDataDirVariableName() { return "ZEL_DATA_DIR"; }

const char* BtOrvikDataDirVariableName() { return "ORVIK_DATA_DIR"; }

const char* BtVqDataDirVariableName() { return "VQ_DATA_DIR"; }

const char* BtOrvikPluginsVariableName() { return "ORVIK_PLUGINS"; }

bool BtAppBaseDirVariableDefined() {
    return defined(BtOrvikDirVariableName()) || (BtProductFamilyMode() && defined(BtVqDirVariableName())) ||
           defined(BtZelDirVariableName());
}

const char* BtAppBaseDirVariable() {
    if (BtProductFamilyMode()) {
        return BtVqDirVariableName();
    }
    return defined(BtZelDirVariableName()) ? BtZelDirVariableName() : BtOrvikDirVariableName();
}

const char* BtDataDirVariable() {
    if (BtProductFamilyMode()) {
        return BtVqDataDirVariableName();
    }
    if (defined(BtOrvikDataDirVariableName())) {
        return BtOrvikDataDirVariableName();
    }
    return defined(BtZelDataDirVariableName()) ? BtZelDataDirVariableName() : BtOrvikDataDirVariableName();
}

const char* BtMaterialLibVariable() { return BtProductFamilyMode() ? "VQ_MTL_LIB" : "WF_MTL_LIB"; }

bool BtProductFamilyMode() { return BtDirSettings::process().productFamilyMode; }

// This overwrites the family name, so a name of one's own has to be set after this call, not
// before.
void BtEnableProductFamilyMode() {
    BtDirSettings& settings = BtDirSettings::process();
    settings.productFamilyMode = true;
    settings.productFamilyName = "Travex";
}

// Changes the name alone; the mode stays as it was.
void BtSetProductFamilyName(const BtStr& name) { BtDirSettings::process().productFamilyName = name; }

const BtStr& BtProductFamilyName() { return BtDirSettings::process().productFamilyName; }

void BtExportMirelonDir(BtAbstractEnv& env) {
    BtStr directory = BtGetEnv(kOrvikMirelonDir, env);
    // Null means not defined; a variable holding "" ends the search and is exported as "".
    if (directory.isNull()) {
        directory = BtGetEnv(kZelMirelonDir, env);
    }
    if (directory.isNull()) {
        directory = BtJoinPath(BtTempDir(), "mirelon");
    }
    setMirelonDir(env, directory);
}

void BtSetMirelonDir(const BtStr& directory) {
    BtSystemEnv env;
    setMirelonDir(env, directory);
}

void BtSetMirelonDir() {
    BtSystemEnv env;
    BtExportMirelonDir(env);
}
