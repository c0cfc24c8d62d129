// Fuzz target: the live glob extraction over arbitrary segment lists, with arbitrary image sizes,
// camera regions and pixel aspects; the components must keep every pixel of the runs they took.
//
// Input: u16 width, u16 height (big-endian), four floats of the region, two of the aspect
// (little-endian), then segments of three big-endian u16 (row, column, length), taken as the
// live-feature client's buffer, terminated or not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "camerasystem/CameraDisplayData.h"
#include "hostclient/BhDovraLiveFeatFrame.h"

namespace {

constexpr size_t kHeaderBytes = 4 + 6 * sizeof(float);

unsigned u16(const uint8_t* p) {
    return static_cast<unsigned>(p[0]) << 8 | p[1];
}

float floatAt(const uint8_t* p) {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes)
        return 0;
    const size_t count = std::min<size_t>((size - kHeaderBytes) / BhDovraProtocol::kSegmentBytes,
                                          GlobPool::kMaxSegments + 1);
    BtDArray<BhDovraProtocol::Segment> segments;
    segments.setSize(static_cast<int>(count));
    const uint8_t* p = data + kHeaderBytes;
    for (size_t i = 0; i < count; ++i, p += BhDovraProtocol::kSegmentBytes) {
        segments[static_cast<int>(i)].row = static_cast<uint16_t>(u16(p));
        segments[static_cast<int>(i)].column = static_cast<uint16_t>(u16(p + 2));
        segments[static_cast<int>(i)].length = static_cast<uint16_t>(u16(p + 4));
    }

    CameraDisplayData display;
    // As the update does: a live image's size, when it has one.
    const int width = static_cast<int>(u16(data));
    const int height = static_cast<int>(u16(data + 2));
    if (width > 0 && height > 0)
        display.setImageSize(width, height);
    const BtGlobImageRegion region(floatAt(data + 4), floatAt(data + 8), floatAt(data + 12), floatAt(data + 16));
    display.setAspect(floatAt(data + 20), floatAt(data + 24));
    display.setLiveFrame(segments);

    const int newest = display.globPool.newest();
    const int components = countGlobComponents(display.globPool, newest);
    if (components > GlobPool::kMaxGlobs || display.displayedGlobCount() > components)
        std::abort();

    // Without the limits in reach, the components hold exactly the pixels of the list's runs.
    int64_t runs = 0;
    int64_t pixels = 0;
    int64_t columns = 0;
    for (int i = 0; i < segments.size && i < GlobPool::kMaxSegments; ++i) {
        const BhDovraProtocol::Segment& s = segments[i];
        if (static_cast<int16_t>(s.column) < 0)
            break;
        if (s.length == 0)
            continue;
        ++runs;
        pixels += s.length;
        columns += int64_t(s.length) * (2 * int64_t(s.column) + s.length - 1) / 2;
    }
    if (runs <= GlobPool::kMaxGlobs) {
        int64_t held = 0;
        int64_t heldColumns = 0;
        for (int id = newest; id >= 0; id = display.globPool[id].older) {
            held += display.globPool[id].count;
            heldColumns += display.globPool[id].sumX;
        }
        if (held != pixels || heldColumns != columns)
            std::abort();
    }
    for (int i = 0; i < display.displayedGlobCount(); ++i) {
        if (!std::isfinite(display.globs[i].x) || !std::isfinite(display.globs[i].y) || !(display.globs[i].area >= 1))
            std::abort();
    }

    // The image size of a camera region, and the live globs converted with it.
    const ImageSize imageSize = display.imageSizeFor(region);
    if (imageSize.width < 1 || imageSize.height < 1)
        std::abort();
    for (int i = 0; i < display.displayedGlobCount(); ++i)
        imageToGlob(ImagePoint{display.globs[i].x, display.globs[i].y}, imageSize, region);
    return 0;
}
