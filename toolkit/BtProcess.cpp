// BtProcess: environment values as BtStr, the machine's and the user's names, and the PATH search.
#include "toolkit/BtProcess.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>

#include "toolkit/BtAbstractEnv.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtSystemEnv.h"

namespace {

// gethostname writes into a buffer of this many bytes; host names stay within 64 characters.
constexpr int kHostNameBytes = 80;

}  // namespace

void BtEnvValue(BtStr& out, const char* name) {
    BtSystemEnv env;
    out = BtGetEnv(name, env);
}

void BtRequiredEnvValue(BtStr& out, const char* name) {
    BtSystemEnv env;
    out = BtGetEnvRequired(name, env);
}

void BtHostName(BtStr& out) {
    char name[kHostNameBytes] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        name[0] = '\0';
    out = name;
}

bool BtUserNames(BtStr* login, BtStr* fullName) {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr)
        return false;
    if (login != nullptr)
        *login = entry->pw_name != nullptr ? entry->pw_name : "";
    if (fullName != nullptr)
        *fullName = entry->pw_gecos != nullptr ? entry->pw_gecos : "";
    return true;
}

bool BtFindInPath(const char* name, BtStr* path) {
    BtStr entries;
    BtEnvValue(entries, "PATH");
    if (name == nullptr || entries.isNull())
        return false;
    const char* p = entries.cStr();
    while (*p != '\0') {
        if (*p == ':') {
            ++p;
            continue;
        }
        const char* end = std::strchr(p, ':');
        if (end == nullptr)
            end = p + std::strlen(p);
        BtStr candidate(p, static_cast<int>(end - p));
        if (end[-1] != '/')
            candidate.append("/");
        candidate.append(name);
        // access() grants X_OK on a searchable directory, which is no program to run.
        if (BtFileExists(candidate.cStr()) && BtFileIsExecutable(candidate.cStr()) &&
            !BtIsDirectory(candidate.cStr())) {
            if (path != nullptr)
                *path = candidate;
            return true;
        }
        p = end;
    }
    return false;
}
