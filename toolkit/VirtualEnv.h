// VirtualEnv: an environment in which ORVIK_DATA_DIR and ORVIK_DIR name the directories in use.
#pragma once

#include "toolkit/BtAbstractEnv.h"

struct BtDirSettings;

/// Answers ORVIK_DATA_DIR with BtDataDir and ORVIK_DIR with BtAppBaseDir of its settings (each
/// without one trailing "/"), even when those variables are not defined, and every other name
/// from the settings' environment. Setting and removing variables does nothing.
class VirtualEnv : public BtAbstractEnv {
public:
    explicit VirtualEnv(BtDirSettings* settings);

    char* get(const char* name) override;
    void set(const char* name, const char* value) override;
    void unset(const char* name) override;

private:
    BtDirSettings* settings;
};
