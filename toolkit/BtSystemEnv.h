// BtSystemEnv: the process environment as a BtAbstractEnv.
#pragma once

#include "toolkit/BtAbstractEnv.h"

/// The process environment; stateless, so users build one as a temporary or hold one as a member.
class BtSystemEnv : public BtAbstractEnv {
public:
    /// BtGetEnvCopy.
    char* get(const char* name) override;
    /// BtSetEnv; a refused name or value changes nothing.
    void set(const char* name, const char* value) override;
    /// BtUnsetEnv.
    void unset(const char* name) override;
};
