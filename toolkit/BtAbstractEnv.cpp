// BtAbstractEnv: reading variables through an environment object.
#include "toolkit/BtAbstractEnv.h"

#include <cstdio>
#include <cstdlib>

BtStr BtGetEnv(const char* name, BtAbstractEnv& env) {
    char* copy = env.get(name);
    // value must hold its own text, because the copy is freed before the return. A null copy
    // passes through both steps, as free ignores null.
    BtStr value(copy);
    std::free(copy);
    return value;
}

char* BtGetEnvOrExit(const char* name, BtAbstractEnv& env) {
    char* copy = env.get(name);
    // Only null ends the process; an empty value is returned.
    if (copy == nullptr) {
        std::fprintf(stderr, "Environment variable '%s' not defined.\n", name);
        std::exit(1);
    }
    return copy;
}

BtStr BtGetEnvRequired(const char* name, BtAbstractEnv& env) {
    char* copy = BtGetEnvOrExit(name, env);
    BtStr value(copy);
    std::free(copy);
    return value;
}
