// Fuzz target: the reader of camera-masks files over file-like input fed in chunks chosen by the
// first byte; whatever it reads must be writable and read back without a message, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hostclient/BhCameraMasksFile.h"
#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 64 * 1024;
constexpr uint8_t kChunkMask = 0x07;

using Cameras = BtDArray<BhCameraMasksData::Camera>;

std::string written(const Cameras& cameras) {
    std::ostringstream out;
    if (!BhWriteCameraMasks(cameras, out)) {
        std::abort();
    }
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInputBytes) {
        return 0;
    }
    const size_t chunk = data[0] & kChunkMask;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    BtGlobalExceptionHandler.clear();
    Cameras cameras;
    BtExceptionHandler handler;
    ChunkedInput in(text, chunk == 0 ? text.size() : chunk);
    BhReadCameraMasks(cameras, in, handler);
    BtGlobalExceptionHandler.clear();

    // Names read are identifiers and numbers read are finite, so everything read can be written.
    const std::string first = written(cameras);
    Cameras back;
    BtExceptionHandler backHandler;
    std::istringstream backIn(first);
    BhReadCameraMasks(back, backIn, backHandler);
    if (backHandler.hasMessages() || BtGlobalExceptionHandler.hasMessages() || back.size != cameras.size) {
        std::abort();
    }
    for (int i = 0; i < back.size; ++i) {
        if (back[i].name != cameras[i].name ||
            back[i].rectangularMasks.size != cameras[i].rectangularMasks.size) {
            std::abort();
        }
    }
    if (written(back) != first) {
        std::abort();
    }
    return 0;
}
