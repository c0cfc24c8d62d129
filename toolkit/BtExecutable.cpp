// BtExecutable: the running program's own path and executables along PATH.
#include "toolkit/BtExecutable.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "toolkit/BtFileInfo.h"
#include "toolkit/BtSystemEnv.h"

namespace {

// Finds programs on disk in two ways: by reading the link Linux keeps to the running executable,
// and by trying the PATH entries in turn. The two functions share no state, and both give a null
// string when they find nothing.
const char kSelfLink[] = "/proc/self/exe";
constexpr size_t kInitialLinkBuffer = 10;

}  // namespace

BtStr BtExecutablePath() {
    std::vector<char> buffer(kInitialLinkBuffer, '\0');
    for (;;) {
        const ssize_t n = readlink(kSelfLink, buffer.data(), buffer.size());
        if (n < 0) {
            std::fprintf(stderr, "Unable to read link %s\n", kSelfLink);
            return BtStr();
        }
        // readlink cuts a long target silently and adds no zero byte, so a full buffer may hold a
        // cut path. A 25-byte path fills 10 and then 20 bytes and is accepted at 40.
        if (static_cast<size_t>(n) < buffer.size()) {
            return BtStr(buffer.data(), static_cast<int>(n));
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

BtStr BtFindExecutableInPath(const char* name) {
    BtSystemEnv env;
    const BtStr path = BtGetEnv("PATH", env);
    if (path.isNull()) {
        return BtStr();
    }
    const char* entry = path.cStr();
    while (*entry != '\0') {
        const char* end = std::strchr(entry, ':');
        const int length = end != nullptr ? static_cast<int>(end - entry) : static_cast<int>(std::strlen(entry));
        if (length > 0) {
            BtStr candidate(entry, length);
            candidate.append("/");
            candidate.append(name);
            if (BtFileExists(candidate.cStr()) && BtIsExecutableFile(candidate.cStr())) {
                return candidate;
            }
        }
        // entry now stands on a colon or on the final zero. Only a colon is stepped over, so
        // "/a::/b" yields an entry of length 0 in the middle, which the length test passes over.
        entry += length;
        if (*entry == ':') {
            ++entry;
        }
    }
    return BtStr();
}
