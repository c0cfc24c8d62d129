// BgImageOps: alpha changes, field extraction and rotation of pixel buffers.
#include "graphics/BgImageOps.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Works on 32-bit pixel words with alpha in the lowest byte. Alpha changes are made in place,
// while field extraction and rotation write into separately allocated memory. Both fields go
// through one row copier and differ only in first row and row count. With the built-in allocation,
// a lack of memory shows as a null pointer and not as an exception.
constexpr uint32_t kAlphaMask = 0xFFu;

// A size that is not positive counts as no pixels, so the loops over it do nothing. Widening
// before the multiplication keeps large images from overflowing int.
size_t pixelCount(int width, int height) {
    return width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
}

uint32_t* allocateField(size_t count, void*, int, int) { return new (std::nothrow) uint32_t[count]; }

uint32_t* copyField(int firstRow, int fieldRows, int* rows, const uint32_t* pixels, int width, int height,
                    BgFieldAllocateFunction allocate, void* userData) {
    *rows = 0;
    if (pixels == nullptr || width <= 0 || fieldRows <= 0)
        return nullptr;
    // The count covers the field only, but the width and height passed on are those of the whole
    // image.
    uint32_t* field = allocate(size_t(width) * size_t(fieldRows), userData, width, height);
    if (field == nullptr)
        return nullptr;
    for (int i = 0; i < fieldRows; ++i) {
        // Every second row is taken: for height 5 the even field copies rows 0, 2 and 4, the odd
        // field rows 1 and 3.
        std::memcpy(field + size_t(i) * size_t(width), pixels + size_t(firstRow + 2 * i) * size_t(width),
                    size_t(width) * sizeof(uint32_t));
    }
    *rows = fieldRows;
    return field;
}

}  // namespace

void BgInvertAlpha(uint32_t* pixels, int width, int height) {
    const size_t count = pixelCount(width, height);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & ~kAlphaMask) | (kAlphaMask - (pixels[i] & kAlphaMask));
}

void BgScaleAlpha(uint32_t* pixels, int width, int height, float factor) {
    const size_t count = pixelCount(width, height);
    for (size_t i = 0; i < count; ++i) {
        // Adding 0.5 before floor rounds to nearest: alpha 5 with factor 0.5 gives 2.5 and becomes
        // 3.
        const double scaled = std::floor(double(pixels[i] & kAlphaMask) * factor + 0.5);
        // Written so that a factor that is not a number gives 0.
        const uint32_t alpha = scaled >= 255.0 ? 255u : scaled > 0.0 ? uint32_t(scaled) : 0u;
        pixels[i] = (pixels[i] & ~kAlphaMask) | alpha;
    }
}

uint32_t* BgOddField(int* rows, const uint32_t* pixels, int width, int height, BgFieldAllocateFunction allocate,
                     void* userData) {
    return copyField(1, height / 2, rows, pixels, width, height, allocate, userData);
}

uint32_t* BgEvenField(int* rows, const uint32_t* pixels, int width, int height, BgFieldAllocateFunction allocate,
                      void* userData) {
    // Rounding up gives the even field the extra row of an odd height.
    return copyField(0, (height + 1) / 2, rows, pixels, width, height, allocate, userData);
}

uint32_t* BgOddField(int* rows, const uint32_t* pixels, int width, int height) {
    return BgOddField(rows, pixels, width, height, allocateField, nullptr);
}

uint32_t* BgEvenField(int* rows, const uint32_t* pixels, int width, int height) {
    return BgEvenField(rows, pixels, width, height, allocateField, nullptr);
}

void BgRotateImage(const BgImageRecord& source, BgImageRecord& destination, int type) {
    if (type != kBgRotateCounterClockwise && type != kBgRotateClockwise && type != kBgRotateHalfTurn)
        return;
    // Copying the record first keeps the old size and pixel pointer usable when source and
    // destination are the same record.
    const BgImageRecord from = source;
    const int w = from.width;
    const int h = from.height;
    BgImageRecord to;
    to.width = type == kBgRotateHalfTurn ? w : h;
    to.height = type == kBgRotateHalfTurn ? h : w;
    const size_t count = pixelCount(w, h);
    if (from.pixels != nullptr && count > 0)
        to.pixels = new (std::nothrow) uint32_t[count];
    // Without pixels the copy is skipped, yet destination still receives the rotated size.
    if (to.pixels != nullptr) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // These are the half-turn coordinates; the quarter turns below replace both.
                int toX = w - 1 - x;
                int toY = h - 1 - y;
                if (type == kBgRotateCounterClockwise) {
                    // In a 3 x 2 image the bottom right pixel (2, 0) goes to (1, 2), the top right
                    // of the 2 x 3 result.
                    toX = h - 1 - y;
                    toY = x;
                } else if (type == kBgRotateClockwise) {
                    // Here the bottom left pixel (0, 0) of the same image goes to (0, 2), the top
                    // left.
                    toX = y;
                    toY = w - 1 - x;
                }
                to.pixels[size_t(toY) * size_t(to.width) + size_t(toX)] = from.pixels[size_t(y) * size_t(w) + size_t(x)];
            }
        }
    }
    destination = to;
}
