// Fuzz target: the IFF reader over a file image in memory: header, every tile, the pixel words
// and one tile copy; whatever it accepts must decode within its own buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/IffInput.h"

namespace {

// Inputs beyond this are not more interesting, only slower.
constexpr size_t kMaxInputBytes = 256 * 1024;
// Headers may announce images of up to 32768 x 32768 pixels; larger ones than this are only
// opened, so that memory exhaustion is not reported as a finding.
constexpr uint64_t kMaxDecodedBytes = 16u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInputBytes)
        return 0;
    IffInput input;
    ImageDescription description;
    if (!input.openBytes("fuzz.iff", data, size, description))
        return 0;
    if (description.width < 1 || description.height < 1 || description.tileWidth < 1 ||
        description.tileHeight < 1 || description.tileWidth > description.width ||
        description.tileHeight > description.height)
        std::abort();
    if (description.imageBytes() > kMaxDecodedBytes)
        return 0;
    int width = 0;
    int height = 0;
    uint32_t* pixels = input.readPixels(&width, &height, BgAllocatePixelsDefault, nullptr);
    if (pixels == nullptr) {
        if (input.image() != nullptr)
            std::abort();
        return 0;
    }
    if (width != description.width || height != description.height || input.image() == nullptr)
        std::abort();
    delete[] pixels;
    const size_t pixelBytes = size_t(description.channels) * (input.header().pixelBits / 8);
    std::vector<uint8_t> tile(size_t(description.tileWidth) * size_t(description.tileHeight) * pixelBytes);
    if (!input.readTile(description.width / 2, description.height / 2, 0, tile.data()))
        std::abort();
    return 0;
}
