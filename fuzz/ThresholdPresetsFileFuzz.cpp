// Fuzz target: the reader of the threshold presets file over file-like input fed in chunks chosen
// by the first byte; whatever it reads must be written and read back without a message, unchanged
// (a null name reads back as the empty name it is written as), and written again byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "camerasystem/ThresholdPresets.h"
#include "fuzz/ThresholdListChecks.h"
#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;
constexpr uint8_t kChunkMask = 0x07;

void read(ThresholdPresets& presets, std::istream& in) {
    BtExceptionHandler header;
    if (ThresholdPresets::readHeader(in, header)) {
        presets.read(in);
    }
}

std::string written(const ThresholdPresets& presets) {
    std::ostringstream out;
    if (!presets.write(out)) {
        std::abort();
    }
    return out.str();
}

bool sameName(const BtStr& a, const BtStr& b) {
    return (a.isNull() ? BtStr("") : a) == (b.isNull() ? BtStr("") : b);
}

bool samePair(const ThresholdPresets::PresetPair& a, const ThresholdPresets::PresetPair& b) {
    return sameName(a.name1, b.name1) && sameName(a.name2, b.name2) && SameThresholds(a.thresholds1, b.thresholds1) &&
           SameThresholds(a.thresholds2, b.thresholds2);
}

void checkRange(const ThresholdPresets::PresetPair& pair) {
    if (!AllInCameraRange(pair.thresholds1) || !AllInCameraRange(pair.thresholds2)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes) {
        return 0;
    }
    const size_t chunk = data[0] & kChunkMask;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    BtGlobalExceptionHandler.clear();
    ThresholdPresets presets(false, "ws1");
    ChunkedInput in(text, chunk == 0 ? text.size() : chunk);
    read(presets, in);
    BtGlobalExceptionHandler.clear();
    checkRange(presets.globalPair());

    const std::string first = written(presets);
    ThresholdPresets back(false, "ws1");
    std::istringstream backIn(first);
    read(back, backIn);
    if (BtGlobalExceptionHandler.hasMessages() || !samePair(back.globalPair(), presets.globalPair()) ||
        back.hostPresetsMap().size() != presets.hostPresetsMap().size()) {
        std::abort();
    }
    auto entry = presets.hostPresetsMap().begin();
    for (const auto& backEntry : back.hostPresetsMap()) {
        if (backEntry.first != entry->first || !samePair(backEntry.second, entry->second)) {
            std::abort();
        }
        checkRange(entry->second);
        ++entry;
    }
    if (written(back) != first) {
        std::abort();
    }
    return 0;
}
