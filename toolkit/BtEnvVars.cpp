// BtEnvVars: copies of process environment values, required variables, setting and removing them.
#include "toolkit/BtEnvVars.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Copies values out of the process environment, and sets or removes variables there. The reading
// functions share BtGetEnvCopy, whose separate copy stays valid when the variable changes later;
// BtEnvDefined frees its copy after the test. Null names are dealt with before the C library is
// called.
char* BtGetEnvCopy(const char* name) {
    if (name == nullptr)
        return nullptr;
    const char* value = getenv(name);
    return value == nullptr ? nullptr : strdup(value);
}

char* BtGetEnvCopyOrExit(const char* name) {
    char* value = BtGetEnvCopy(name);
    if (value == nullptr) {
        fprintf(stderr, "Environment variable '%s' not defined.\n", name == nullptr ? "" : name);
        exit(1);
    }
    return value;
}

int BtEnvDefined(const char* name) {
    char* value = BtGetEnvCopy(name);
    const int defined = value != nullptr ? 1 : 0;
    free(value);
    return defined;
}

int BtSetEnv(const char* name, const char* value) {
    if (name == nullptr || value == nullptr)
        return -1;
    return setenv(name, value, 1);
}

int BtUnsetEnv(const char* name) {
    if (name == nullptr)
        return -1;
    return unsetenv(name);
}
