// BtAbstractEnv: the environment interface every directory lookup goes through, and its readers.
#pragma once

#include "toolkit/BtStr.h"

/// An environment of named text variables. The process environment is BtSystemEnv; a caller can
/// put another in its place. Users never delete an environment through this interface.
class BtAbstractEnv {
public:
    /// The value as a new malloc'ed text that the caller frees; null when the variable is not
    /// defined. A variable defined as "" gives an empty text.
    virtual char* get(const char* name) = 0;
    /// Defines the variable, replacing an earlier value.
    virtual void set(const char* name, const char* value) = 0;
    /// Removes the variable.
    virtual void unset(const char* name) = 0;

protected:
    ~BtAbstractEnv() = default;
};

/// The variable's value read through env; the null string when it is not defined, "" when it is
/// defined as "".
BtStr BtGetEnv(const char* name, BtAbstractEnv& env);

/// The variable's value read through env as a new malloc'ed text that the caller frees. When the
/// variable is not defined, "Environment variable '<name>' not defined.\n" goes to the standard
/// error stream and the process exits with status 1.
char* BtGetEnvOrExit(const char* name, BtAbstractEnv& env);

/// BtGetEnvOrExit as a BtStr.
BtStr BtGetEnvRequired(const char* name, BtAbstractEnv& env);
