// Fuzz target: the parser of host messages of the live-feature stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "fuzz/StreamEventToucher.h"
#include "hostclient/BhDovraLiveFeatMessageParser.h"

namespace {

class Touching final : public StreamEventToucher<BhDovraProtocol::LiveFeatClientEventHandler> {
public:
    void globCounts(const BhDovraProtocol::GlobCounts& counts) override {
        for (int i = 0; i < counts.size; ++i)
            seen += counts[i];
        ++calls;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The parser names unknown kinds on the error stream; the fuzzer has no use for them.
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    const BtStr text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Touching handler;
    BhDovraProtocol::parseLiveFeatMessageFromServer(text, handler);
    // At most one data call per message.
    if (handler.calls > 1)
        std::abort();
    return 0;
}
