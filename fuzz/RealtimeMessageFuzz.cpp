// Fuzz target: the parser of host messages of the realtime stream.
#include <cstddef>
#include <cstdint>

#include "fuzz/StreamEventToucher.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "hostclient/BhDovraRealtimeMessageParser.h"

namespace {

// Adds the two rate calls to the checks of the shared handler; an infinite or NaN rate aborts in
// checkFinite before the call is counted.
class Touching final : public StreamEventToucher<BhDovraProtocol::RealtimeClientEventHandler> {
public:
    void frameRate(float rate) override {
        checkFinite(rate);
        ++calls;
    }
    void timecodeRate(float rate) override {
        checkFinite(rate);
        ++calls;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Tested before the length is cast to int below, so the cast cannot overflow: at most 1 << 20
    // bytes pass.
    if (size > static_cast<size_t>(BhDovraProtocol::kMaxMessageBytes) || size > 1 << 20)
        return 0;
    const BtStr text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Touching handler;
    BhDovraProtocol::parseRealtimeMessageFromServer(text, handler);
    return 0;
}
