// Fuzz target: the reader of acquirehosts.dat over file-like input fed in chunks chosen by the
// first byte; whatever it accepts must survive writing and reading back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "hostclient/BhAbstractAcquireHosts.h"
#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;
// Bit of the first byte that requests the new format; the low bits choose the chunk size.
constexpr uint8_t kNewFormatBit = 0x80;
constexpr uint8_t kChunkMask = 0x07;

class NoEnv : public BtAbstractEnv {
public:
    explicit NoEnv(bool newFormat) : newFormat(newFormat) {}
    char* get(const char* name) override {
        return newFormat && std::strcmp(name, "ORVIK_ACQUIRE_HOSTS_NEW_FORMAT") == 0 ? strdup("yes") : nullptr;
    }
    void set(const char*, const char*) override {}
    void unset(const char*) override {}

private:
    bool newFormat;
};

class FuzzHosts : public BhAbstractAcquireHosts {
public:
    explicit FuzzHosts(bool newFormat) : environment(newFormat), machine("m") {}
    BtAbstractEnv& env() override { return environment; }
    const BtStr& localHostName() const override { return machine; }

private:
    NoEnv environment;
    BtStr machine;
};

// The same hosts in the same order and the same current host (the first of equal hosts is the
// one a file can name).
bool sameList(const BhAbstractAcquireHosts::HostList& a, const BhAbstractAcquireHosts::HostList& b) {
    if (a.hosts.size != b.hosts.size || a.hosts.size == 0) {
        return false;
    }
    for (int i = 0; i < a.hosts.size; ++i) {
        if (a.hosts[i] != b.hosts[i]) {
            return false;
        }
    }
    return a.current >= 0 && a.current < a.hosts.size && b.current >= 0 && b.current < b.hosts.size &&
           a.hosts[a.current] == b.hosts[b.current];
}

std::string written(FuzzHosts& hosts) {
    std::ostringstream out;
    if (!hosts.write(out)) {
        std::abort();
    }
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes) {
        return 0;
    }
    const bool newFormat = (data[0] & kNewFormatBit) != 0;
    const size_t chunk = data[0] & kChunkMask;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    BtGlobalExceptionHandler.clear();
    FuzzHosts first(newFormat);
    std::ostringstream notes;
    ChunkedInput in(text, chunk == 0 ? text.size() : chunk);
    const bool ok = first.read(in, notes);
    if (ok == BtGlobalExceptionHandler.newestIsError()) {
        std::abort();
    }
    if (!ok) {
        BtGlobalExceptionHandler.clear();
        return 0;
    }

    std::ostringstream out;
    if (!first.write(out)) {
        // Refused: the reason is on the handler and nothing was written.
        if (!BtGlobalExceptionHandler.newestIsError() || !out.str().empty()) {
            std::abort();
        }
        BtGlobalExceptionHandler.clear();
        return 0;
    }
    BtGlobalExceptionHandler.clear();
    FuzzHosts second(newFormat);
    std::istringstream back(out.str());
    if (!second.read(back, notes) || BtGlobalExceptionHandler.hasMessages()) {
        std::abort();
    }
    if (!sameList(first.hostList(), second.defaultList) || !sameList(first.hostList(), second.hostList())) {
        std::abort();
    }
    for (const auto& entry : first.machineLists) {
        const auto found = second.machineLists.find(entry.first);
        if (found == second.machineLists.end() || !sameList(entry.second, found->second)) {
            std::abort();
        }
    }
    // A file written from what was read is written again unchanged.
    FuzzHosts third(newFormat);
    const std::string again = written(second);
    std::istringstream backAgain(again);
    if (!third.read(backAgain, notes) || written(third) != again) {
        std::abort();
    }
    BtGlobalExceptionHandler.clear();
    return 0;
}
