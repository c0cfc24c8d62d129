// BtGlobImageRegion: the rectangle of the glob coordinate space that a camera image covers.
#include "toolkit/BtGlobImageRegion.h"

namespace {

// Glob units across and down one camera image.
constexpr double kGlobImageWidth = 512.0;
constexpr double kGlobImageHeight = 440.0;
// The full region is square, unlike the 512 x 440 units of one camera image.
constexpr float kFullGlobRegionSize = 512.0f;
// Glob coordinates outside this range are no position in or near an image.
constexpr float kGlobCoordMin = -256.0f;
constexpr float kGlobCoordMax = 768.0f;

// The mapping of toImage and fromImage over the given bounds, without the degenerate fallback.
void mapToImage(const BtGlobImageRegion& r, float x, float y, int w, int h, float& pixelX,
                float& pixelY) {
    // The quotient times w counts from the left edge of the first pixel, and subtracting 0.5 moves
    // the origin to that pixel's centre. With w = 1024 the default region runs from -0.25 to
    // 511.75, so x = 256 gives 256.25 / 512 x 1024 - 0.5 = 512.
    pixelX = ((x - r.xMin) / (r.xMax - r.xMin)) * static_cast<float>(w) - 0.5f;
    pixelY = ((y - r.yMin) / (r.yMax - r.yMin)) * static_cast<float>(h) - 0.5f;
}

void mapFromImage(const BtGlobImageRegion& r, float pixelX, float pixelY, int w, int h, float& x,
                  float& y) {
    // The literal 0.5 is a double, which also keeps the division by the integer w from being done
    // in single precision. Pixel 512 of 1024 in the default region gives -0.25 + 512 x (512.5 /
    // 1024) = 256, undoing the example of mapToImage.
    x = static_cast<float>(r.xMin + (r.xMax - r.xMin) * ((pixelX + 0.5) / w));
    y = static_cast<float>(r.yMin + (r.yMax - r.yMin) * ((pixelY + 0.5) / h));
}

}  // namespace

BtGlobImageRegion::BtGlobImageRegion() : xMin(0.0f), xMax(0.0f), yMin(0.0f), yMax(0.0f) {}

BtGlobImageRegion::BtGlobImageRegion(float xMin, float xMax, float yMin, float yMax)
    : xMin(xMin), xMax(xMax), yMin(yMin), yMax(yMax) {}

void BtGlobImageRegion::clear() { *this = BtGlobImageRegion(); }

bool BtGlobImageRegion::isZero() const {
    return xMin == 0.0f && xMax == 0.0f && yMin == 0.0f && yMax == 0.0f;
}

// Guards the divisions in mapToImage against a zero span. One empty axis is enough to replace both
// axes by the default region. Reversed bounds are not degenerate; they mirror the image along that
// axis.
bool BtGlobImageRegion::isDegenerate() const { return xMax == xMin || yMax == yMin; }

void BtGlobImageRegion::toImage(float x, float y, int w, int h, float& pixelX,
                                float& pixelY) const {
    // w and h must not be 0, since the default region divides by both.
    mapToImage(isDegenerate() ? BtDefaultGlobImageRegion(w, h) : *this, x, y, w, h, pixelX, pixelY);
}

void BtGlobImageRegion::fromImage(float pixelX, float pixelY, int w, int h, float& x,
                                  float& y) const {
    mapFromImage(isDegenerate() ? BtDefaultGlobImageRegion(w, h) : *this, pixelX, pixelY, w, h, x,
                 y);
}

bool BtGlobImageRegion::operator==(const BtGlobImageRegion& other) const {
    return xMin == other.xMin && xMax == other.xMax && yMin == other.yMin && yMax == other.yMax;
}

bool BtGlobImageRegion::operator!=(const BtGlobImageRegion& other) const {
    return !(*this == other);
}

// Agrees with operator== as long as no bound is NaN, so regions can then serve as keys of an
// ordered container. {0, 512, 0, 440} sorts before {0, 512, 0, 512}, decided by yMax alone.
bool BtGlobImageRegion::operator<(const BtGlobImageRegion& other) const {
    if (xMin != other.xMin) {
        return xMin < other.xMin;
    }
    if (xMax != other.xMax) {
        return xMax < other.xMax;
    }
    if (yMin != other.yMin) {
        return yMin < other.yMin;
    }
    return yMax < other.yMax;
}

BtGlobImageRegion BtDefaultGlobImageRegion(int w, int h) {
    // The bounds are the outer edges of the first and last pixels, half a pixel beyond their
    // centres, so the span stays 512 by 440 at every image size. For w = 640 a pixel is 0.8 units
    // wide and x runs from -0.4 to 511.6.
    return BtGlobImageRegion(static_cast<float>(-kGlobImageWidth / 2.0 / w),
                             static_cast<float>((w - 0.5) * kGlobImageWidth / w),
                             static_cast<float>(-kGlobImageHeight / 2.0 / h),
                             static_cast<float>((h - 0.5) * kGlobImageHeight / h));
}

BtGlobImageRegion BtFullGlobImageRegion() {
    return BtGlobImageRegion(0.0f, kFullGlobRegionSize, 0.0f, kFullGlobRegionSize);
}

bool BtGlobCoordInRange(float x, float y) {
    return x >= kGlobCoordMin && x <= kGlobCoordMax && y >= kGlobCoordMin && y <= kGlobCoordMax;
}
