// BtStrEnv: expanding "$NAME" references through an environment and contracting paths into them.
#include "toolkit/BtStrEnv.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtSystemEnv.h"

namespace {

// The characters that end a variable name after "$".
const char kNameEnd[] = "/ \t\f\n";

}  // namespace

void BtStrExpandEnv(BtStr& text, bool trimSlashes, BtAbstractEnv& env) {
    if (text.isNull() || !text.findChar('$')) {
        return;
    }
    BtStr expanded("");
    const char* p = text.cStr();
    for (;;) {
        const char* dollar = std::strchr(p, '$');
        if (dollar == nullptr) {
            expanded.append(p);
            break;
        }
        if (dollar > p) {
            expanded.insert(expanded.length(), p, static_cast<int>(dollar - p));
        }
        const char* name = dollar + 1;
        const int nameLength = static_cast<int>(std::strcspn(name, kNameEnd));
        char* copy = env.get(BtStr(name, nameLength).cStr());
        if (copy == nullptr) {
            // The name is copied on the next round, where a "$" inside it starts a reference.
            expanded.append("$");
            p = name;
            continue;
        }
        BtStr value(copy);
        std::free(copy);
        if (trimSlashes) {
            value.truncate(value.length() - BtStrTrailingSlashCount(value));
        }
        expanded.append(value.cStr());
        p = name + nameLength;
    }
    text = expanded;
}

void BtStrExpandEnv(BtStr& text, BtAbstractEnv& env) { BtStrExpandEnv(text, false, env); }

void BtStrExpandEnv(BtStr& text) {
    BtSystemEnv env;
    BtStrExpandEnv(text, false, env);
}

void BtStrExpandEnvPath(BtStr& text, BtAbstractEnv& env) { BtStrExpandEnv(text, true, env); }

void BtStrExpandEnvPath(BtStr& text) {
    BtSystemEnv env;
    BtStrExpandEnv(text, true, env);
}

BtStr BtExpandEnv(const BtStr& text, BtAbstractEnv& env) {
    BtStr copy = text;
    BtStrExpandEnv(copy, false, env);
    return copy;
}

BtStr BtExpandEnv(const BtStr& text) {
    BtSystemEnv env;
    return BtExpandEnv(text, env);
}

BtStr BtExpandEnvPath(const BtStr& text, BtAbstractEnv& env) {
    BtStr copy = text;
    BtStrExpandEnv(copy, true, env);
    return copy;
}

BtStr BtExpandEnvPath(const BtStr& text) {
    BtSystemEnv env;
    return BtExpandEnvPath(text, env);
}

bool BtStrContractEnv(BtStr& text, const BtStr& variableName, BtAbstractEnv& env) {
    if (text.isNull() || variableName.isNull()) {
        return false;
    }
    BtStr value = BtGetEnv(variableName.cStr(), env);
    if (value.isNull()) {
        return false;
    }
    value.truncate(value.length() - BtStrTrailingSlashCount(value));
    if (text.length() < value.length() || text.comparePrefix(value.cStr()) != 0) {
        return false;
    }
    const char* rest = text.cStr() + value.length();
    // Only a whole leading directory is replaced: "/home/u" is no prefix of "/home/ux".
    if (*rest != '\0' && *rest != '/') {
        return false;
    }
    while (*rest == '/') {
        ++rest;
    }
    BtStr contracted = "$" + variableName;
    if (*rest != '\0') {
        contracted = BtJoinPath(contracted, rest);
    }
    text = contracted;
    return true;
}

bool BtStrContractEnv(BtStr& text, const BtStr& variableName) {
    BtSystemEnv env;
    return BtStrContractEnv(text, variableName, env);
}

BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, BtAbstractEnv& env, bool* contracted) {
    BtStr copy = text;
    const bool done = BtStrContractEnv(copy, variableName, env);
    if (contracted != nullptr) {
        *contracted = done;
    }
    return copy;
}

BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, bool* contracted) {
    BtSystemEnv env;
    return BtContractEnv(text, variableName, env, contracted);
}

int BtStrTrailingSlashCount(const BtStr& text) {
    const char* chars = text.cStr();
    int end = text.length();
    int count = 0;
    while (end > 0 && chars[end - 1] == '/') {
        --end;
        ++count;
    }
    return count;
}
