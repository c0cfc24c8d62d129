// Fuzz target: the parser of host messages of the realtime stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraRealtimeMessageParser.h"

namespace {

// Looks at everything it is handed, so that a bad list or string shows up under the sanitizers.
class Touching final : public BhDovraProtocol::RealtimeClientEventHandler {
public:
    void frameRate(float rate) override { check(rate); }
    void timecodeRate(float rate) override { check(rate); }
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
    }
    void onlineStates(const BhDovraProtocol::OnlineStates& states) override {
        for (int i = 0; i < states.size; ++i)
            seen += states[i].isNull ? 0 : states[i].value;
    }
    void settingChanged(int camera, const BtStr& name, double value) override {
        if (camera < 0)
            std::abort();
        seen += name.length();
        check(value);
    }
    void thresholdChanged(int camera, int value) override {
        if (camera < 0)
            std::abort();
        seen += value;
    }
    void unrecognisedMessage(const BtStr& text) override { seen += text.length(); }

    long seen = 0;

private:
    static void check(double value) {
        if (value - value != 0)
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(BhDovraProtocol::kMaxMessageBytes) || size > 1 << 20)
        return 0;
    const BtStr text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Touching handler;
    BhDovraProtocol::parseRealtimeMessageFromServer(text, handler);
    return 0;
}
