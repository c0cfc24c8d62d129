// SimImage: a camera's synthetic 8-bit image, and the runs of pixels a threshold cuts out of it.
#include "tools/simhost/SimImage.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Background pixels range from 6 to 26, the floor plus 0 to 20. A threshold below 26 can therefore
// cut runs out of the noise alone.
constexpr int kNoiseFloor = 6;
constexpr int kNoiseSpread = 21;
constexpr double kPi = 3.141592653589793;
/// Blobs are drawn out to this many widths of their Gaussian.
constexpr float kDrawnWidths = 3.0f;

// Half the radius, but at least 0.5, which keeps the divisor in simBlobBrightness above zero.
float widthOf(const SimBlob& blob) { return std::max(0.5f, blob.radius / 2.0f); }

/// Marks the pixels of row y that a mask covers; false when none does.
bool maskRow(const std::vector<SimPixelRect>& masked, int w, int y, std::vector<char>& row) {
    // The row is cleared only once a mask touches it. After false it still holds an earlier row's
    // marks, so the caller must not read it.
    bool any = false;
    for (const SimPixelRect& rect : masked) {
        if (y < rect.y1 || y > rect.y2 || rect.x2 < 0 || rect.x1 >= w)
            continue;
        if (!any)
            std::fill(row.begin(), row.end(), 0);
        any = true;
        // x2 is itself covered, hence the + 1: columns -1 to 5 fill pixels 0 to 5.
        std::fill(row.begin() + std::max(0, rect.x1), row.begin() + std::min(w - 1, rect.x2) + 1, 1);
    }
    return any;
}

}  // namespace

std::vector<unsigned char> simBackground(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(0, kNoiseSpread - 1);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (unsigned char& pixel : pixels)
        pixel = static_cast<unsigned char>(kNoiseFloor + noise(random));
    return pixels;
}

// A Gaussian: one width from the centre, about 61% of the peak is left.
float simBlobBrightness(const SimBlob& blob, float distance) {
    const float width = widthOf(blob);
    return blob.peak * std::exp(-distance * distance / (2.0f * width * width));
}

int simBlobArea(const SimBlob& blob, int threshold) {
    if (blob.peak <= threshold)
        return 0;
    const double width = widthOf(blob);
    // reach is a squared distance. The threshold counts as at least 1, since 0 would divide by
    // zero.
    const double reach = 2.0 * width * width * std::log(double(blob.peak) / std::max(1, threshold));
    return std::max(1, static_cast<int>(kPi * reach + 0.5));
}

void simRender(const std::vector<unsigned char>& background, int w, int h, const std::vector<SimBlob>& blobs,
               std::vector<unsigned char>& pixels) {
    pixels = background;
    for (const SimBlob& blob : blobs) {
        // Three widths out, about 1% of the peak is left, under 3 even for a peak of 230, so
        // cutting off there hardly shows.
        const float reach = kDrawnWidths * widthOf(blob);
        // For a blob wholly outside the image, these limits leave an empty range and nothing is
        // drawn.
        const int x0 = std::max(0, static_cast<int>(std::floor(blob.x - reach)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(blob.x + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(blob.y - reach)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(blob.y + reach)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float distance = std::hypot(x - blob.x, y - blob.y);
                unsigned char& pixel = pixels[static_cast<size_t>(y) * w + x];
                // Blobs add to what is there, and the sum stops at 255 instead of wrapping round
                // to dark.
                pixel = static_cast<unsigned char>(std::min(255.0f, pixel + simBlobBrightness(blob, distance)));
            }
        }
    }
}

// Scans row by row from the top, so when limit is reached the lower rows are the ones left out.
BtDArray<BhDovraProtocol::Segment> simSegments(const std::vector<unsigned char>& pixels, int w, int h, int threshold,
                                               const std::vector<SimPixelRect>& masked, int limit) {
    std::vector<BhDovraProtocol::Segment> runs;
    std::vector<char> covered(static_cast<size_t>(w));
    for (int y = 0; y < h && int(runs.size()) < limit; ++y) {
        const unsigned char* row = pixels.data() + static_cast<size_t>(y) * w;
        const bool anyMasked = maskRow(masked, w, y, covered);
        int start = -1;
        // Goes one step past the row, where bright is false, to close a run that touches the right
        // edge.
        for (int x = 0; x <= w && int(runs.size()) < limit; ++x) {
            const bool bright = x < w && row[x] > threshold && !(anyMasked && covered[static_cast<size_t>(x)]);
            if (bright && start < 0)
                start = x;
            if (!bright && start >= 0) {
                // With threshold 100, pixels 50, 120, 130, 90 give start 1 and length 2.
                runs.push_back({static_cast<uint16_t>(y), static_cast<uint16_t>(start), static_cast<uint16_t>(x - start)});
                start = -1;
            }
        }
    }
    BtDArray<BhDovraProtocol::Segment> segments;
    segments.resize(static_cast<int>(runs.size()));
    for (size_t i = 0; i < runs.size(); ++i)
        segments[static_cast<int>(i)] = runs[i];
    return segments;
}
