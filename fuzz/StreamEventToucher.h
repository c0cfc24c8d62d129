// StreamEventToucher: the part the realtime and live-feature stream fuzz targets share of a
// handler that looks at everything the parser hands it.
#pragma once

#include <cstdlib>

#include "hostclient/BhDovraStreamEvents.h"
#include "toolkit/BtStr.h"

/// The calls the realtime and live-feature handlers share, on top of Handler. Everything handed
/// over is read, so that a bad list or string shows up under the sanitizers; a mask whose corners
/// are out of order, a negative camera or a value that is not finite aborts.
template <class Handler>
class StreamEventToucher : public Handler {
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
    void settingChanged(int camera, const BtStr& name, double value) override {
        if (camera < 0)
            std::abort();
        seen += name.length();
        checkFinite(value);
        ++calls;
    }
    void thresholdChanged(int camera, int value) override {
        if (camera < 0)
            std::abort();
        seen += value;
        ++calls;
    }
    void unrecognisedMessage(const BtStr& text) override { seen += text.length(); }

    /// What was read, summed, so that the reading is not left out.
    long seen = 0;
    /// The calls so far that carried data: every call but unrecognisedMessage.
    int calls = 0;

protected:
    static void checkFinite(double value) {
        if (value - value != 0)
            std::abort();
    }
};
