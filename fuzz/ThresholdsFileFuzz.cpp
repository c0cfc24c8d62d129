// Fuzz target: the reader of thresholds files over file-like input fed in chunks chosen by the
// first byte; whatever it reads must be written and read back without a message, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "camerasystem/ThresholdsFile.h"
#include "fuzz/ThresholdListChecks.h"
#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;
constexpr uint8_t kChunkMask = 0x07;

std::string written(const BtDArray<int>& thresholds) {
    std::ostringstream out;
    writeThresholds(thresholds, out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes) {
        return 0;
    }
    const size_t chunk = data[0] & kChunkMask;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    BtDArray<int> thresholds;
    BtExceptionHandler handler;
    ChunkedInput in(text, chunk == 0 ? text.size() : chunk);
    readThresholds(thresholds, in, handler);
    if (!AllInCameraRange(thresholds)) {
        std::abort();
    }

    const std::string first = written(thresholds);
    BtDArray<int> back;
    BtExceptionHandler backHandler;
    std::istringstream backIn(first);
    if (!readThresholds(back, backIn, backHandler) || backHandler.hasMessages() || !SameThresholds(back, thresholds)) {
        std::abort();
    }
    if (written(back) != first) {
        std::abort();
    }
    return 0;
}
