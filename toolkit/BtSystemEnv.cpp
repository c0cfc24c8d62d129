// BtSystemEnv: the process environment as a BtAbstractEnv.
#include "toolkit/BtSystemEnv.h"

#include "toolkit/BtEnvVars.h"

char* BtSystemEnv::get(const char* name) { return BtGetEnvCopy(name); }

void BtSystemEnv::set(const char* name, const char* value) { BtSetEnv(name, value); }

void BtSystemEnv::unset(const char* name) { BtUnsetEnv(name); }
