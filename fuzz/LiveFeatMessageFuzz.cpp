// Fuzz target: the parser of host messages of the live-feature stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "hostclient/BhDovraLiveFeatMessageParser.h"

namespace {

class Touching final : public BhDovraProtocol::LiveFeatClientEventHandler {
public:
    void rectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) override {
        for (int i = 0; i < masks.size; ++i) {
            if (masks[i].isNull)
                continue;
            for (int k = 0; k < masks[i].value.size; ++k) {
                const BhRectangularMask& m = masks[i].value[k];
                if (!(m.x1 <= m.x2 && m.y1 <= m.y2))
                    std::abort();
            }
        }
        ++calls;
    }
    void onlineStates(const BhDovraProtocol::OnlineStates& states) override {
        for (int i = 0; i < states.size; ++i)
            seen += states[i].isNull ? 0 : states[i].value;
        ++calls;
    }
    void globCounts(const BhDovraProtocol::GlobCounts& counts) override {
        for (int i = 0; i < counts.size; ++i)
            seen += counts[i];
        ++calls;
    }
    void settingChanged(int camera, const BtStr& name, double value) override {
        if (camera < 0 || value - value != 0)
            std::abort();
        seen += name.length();
        ++calls;
    }
    void thresholdChanged(int camera, int value) override {
        if (camera < 0)
            std::abort();
        seen += value;
        ++calls;
    }
    void unrecognisedMessage(const BtStr& text) override { seen += text.length(); }

    long seen = 0;
    int calls = 0;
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
