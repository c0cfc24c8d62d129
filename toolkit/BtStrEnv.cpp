// BtStr: expanding "$NAME" references through an environment and contracting paths into them.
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

// Builds the result in a separate text because p keeps pointing into this one until the end.
// Values are appended but not scanned again, so a "$" inside a value stays as it is.
void BtStr::expandEnv(bool trimSlashes, BtAbstractEnv& env) {
    if (isNull() || !findChar('$')) {
        return;
    }
    BtStr expanded("");
    const char* p = cStr();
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
        // A second "$" does not end a name: "$A$B" is first looked up as "A$B". If that is unset,
        // "$" and then "A" are copied, and "B" is looked up on its own.
        const int nameLength = static_cast<int>(std::strcspn(name, kNameEnd));
        char* copy = env.get(BtStr(name, nameLength).cStr());
        if (copy == nullptr) {
            // The name is copied on the next round, where a "$" inside it starts a reference.
            expanded.append("$");
            p = name;
            continue;
        }
        BtStr value(copy);
        // The environment hands over a malloc'ed copy that this method owns, so it is freed as
        // soon as value has been built from it.
        std::free(copy);
        if (trimSlashes) {
            // Trimming avoids doubled slashes: with D set to "/d/", "$D/x" gives "/d/x". A value
            // of "/" shrinks to nothing, and "$D/x" gives "/x".
            value.truncate(value.length() - value.trailingSlashCount());
        }
        expanded.append(value.cStr());
        p = name + nameLength;
    }
    *this = expanded;
}

void BtStr::expandEnv(BtAbstractEnv& env) { expandEnv(false, env); }

void BtStr::expandEnv() {
    BtSystemEnv env;
    expandEnv(false, env);
}

void BtStr::expandEnvPath(BtAbstractEnv& env) { expandEnv(true, env); }

void BtStr::expandEnvPath() {
    BtSystemEnv env;
    expandEnv(true, env);
}

BtStr BtExpandEnv(const BtStr& text, BtAbstractEnv& env) {
    BtStr copy = text;
    copy.expandEnv(false, env);
    return copy;
}

BtStr BtExpandEnv(const BtStr& text) {
    BtSystemEnv env;
    return BtExpandEnv(text, env);
}

BtStr BtExpandEnvPath(const BtStr& text, BtAbstractEnv& env) {
    BtStr copy = text;
    copy.expandEnv(true, env);
    return copy;
}

BtStr BtExpandEnvPath(const BtStr& text) {
    BtSystemEnv env;
    return BtExpandEnvPath(text, env);
}

// Replaces a leading directory equal to the variable's value by "$" and the name. Each false
// return comes before the assignment, so the text is then unchanged.
bool BtStr::contractEnv(const BtStr& variableName, BtAbstractEnv& env) {
    if (isNull() || variableName.isNull()) {
        return false;
    }
    BtStr value = BtGetEnv(variableName.cStr(), env);
    if (value.isNull()) {
        return false;
    }
    // With the slashes gone, a value "/home/u/" also matches the text "/home/u", and the character
    // after the match can be tested for a directory boundary.
    value.truncate(value.length() - value.trailingSlashCount());
    if (length() < value.length() || comparePrefix(value.cStr()) != 0) {
        return false;
    }
    const char* rest = cStr() + value.length();
    // Only a whole leading directory is replaced: "/home/u" is no prefix of "/home/ux".
    if (*rest != '\0' && *rest != '/') {
        return false;
    }
    // All slashes at the boundary are dropped so that the part to join is relative: "/home/u//doc"
    // leaves "doc". When nothing is left, the result is the bare reference.
    while (*rest == '/') {
        ++rest;
    }
    BtStr contracted = "$" + variableName;
    if (*rest != '\0') {
        contracted = BtJoinPath(contracted, rest);
    }
    *this = contracted;
    return true;
}

bool BtStr::contractEnv(const BtStr& variableName) {
    BtSystemEnv env;
    return contractEnv(variableName, env);
}

BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, BtAbstractEnv& env, bool* contracted) {
    BtStr copy = text;
    // A failed contraction is no error for the caller: the returned copy then equals text, and
    // only the flag tells the difference.
    const bool done = copy.contractEnv(variableName, env);
    if (contracted != nullptr) {
        *contracted = done;
    }
    return copy;
}

BtStr BtContractEnv(const BtStr& text, const BtStr& variableName, bool* contracted) {
    BtSystemEnv env;
    return BtContractEnv(text, variableName, env, contracted);
}

// Counts back from the end and stops at the start, so "a//" gives 2 and "/" gives 1. Expansion and
// contraction subtract this from the length to truncate values.
int BtStr::trailingSlashCount() const {
    const char* chars = cStr();
    int end = length();
    int count = 0;
    while (end > 0 && chars[end - 1] == '/') {
        --end;
        ++count;
    }
    return count;
}
