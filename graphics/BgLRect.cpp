// BgLRect: a rectangle of 32-bit pixels read back from the frame buffer and drawn again.
#include "graphics/BgLRect.h"

#include <climits>
#include <cstring>
#include <new>

#include "graphics/BgDrawPixels.h"

#include "graphics/BgGLHeaders.h"

// Keeps a block of frame-buffer pixels so that it can be put back on screen later. The bounds are
// inclusive and give the size of the memory, so the methods store them first and call
// allocatePixels afterwards. release also zeroes the bounds, so code that frees in the middle of
// an operation has to store them again. readPixels and copyFrom fill the memory, and draw and
// drawAt hand it to BgDrawPixels.
Bg_Rect::~Bg_Rect() = default;

BgLRect::BgLRect()
    : pixels(nullptr), allocate(nullptr), free(nullptr), x1(0), y1(0), x2(0), y2(0), userData(0) {}

BgLRect::BgLRect(const BgLRect& other) : BgLRect() {
    // The functions must be in place before copyFrom, because it allocates through them and
    // release later frees through them.
    allocate = other.allocate;
    free = other.free;
    copyFrom(other);
}

BgLRect::BgLRect(const unsigned int* source, int left, int right, int bottom, int top) : BgLRect() {
    x1 = left;
    x2 = right;
    y1 = bottom;
    y2 = top;
    if (source != nullptr && allocatePixels())
        std::memcpy(pixels, source, sizeof(unsigned int) * static_cast<size_t>(pixelCount()));
}

BgLRect& BgLRect::operator=(const BgLRect& other) {
    if (this != &other)
        copyFrom(other);
    return *this;
}

BgLRect::~BgLRect() {
    release();
}

void BgLRect::release() {
    if (pixels != nullptr) {
        if (free != nullptr)
            free(pixels, userData);
        else
            delete[] pixels;
    }
    pixels = nullptr;
    x1 = y1 = x2 = y2 = 0;
}

int BgLRect::pixelCount() const {
    const long long w = static_cast<long long>(x2) - x1 + 1;
    const long long h = static_cast<long long>(y2) - y1 + 1;
    // The product is formed in 64 bits so that large bounds cannot overflow: 0..65535 both ways is
    // 4294967296 pixels, above INT_MAX, and gives 0.
    if (w <= 0 || h <= 0 || w * h > INT_MAX)
        return 0;
    return static_cast<int>(w * h);
}

bool BgLRect::allocatePixels() {
    const int count = pixelCount();
    if (count > 0) {
        if (allocate != nullptr)
            pixels = allocate(count, userData);
        else
            pixels = new (std::nothrow) unsigned int[static_cast<size_t>(count)];
    }
    return pixels != nullptr;
}

bool BgLRect::resize(int left, int bottom, int right, int top) {
    release();
    x1 = left;
    y1 = bottom;
    x2 = right;
    y2 = top;
    return allocatePixels();
}

void BgLRect::copyFrom(const BgLRect& other) {
    if (other.isEmpty()) {
        release();
        return;
    }
    // Only the count decides about reuse: 4 x 3 pixels fit the memory of 6 x 2.
    if (pixels != nullptr && pixelCount() != other.pixelCount())
        release();
    x1 = other.x1;
    y1 = other.y1;
    x2 = other.x2;
    y2 = other.y2;
    if (pixels == nullptr && !allocatePixels())
        return;
    std::memcpy(pixels, other.pixels, sizeof(unsigned int) * static_cast<size_t>(pixelCount()));
}

void BgLRect::replaceKeyColour(const BgLRect& other, unsigned int key) {
    if (isEmpty() || other.isEmpty())
        return;
    const int columns = width() < other.width() ? width() : other.width();
    const int rows = height() < other.height() ? height() : other.height();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (pixel(column, row) == key)
                setPixel(column, row, other.pixel(column, row));
        }
    }
}

bool BgLRect::readPixels(int left, int bottom, int right, int top) {
    // Taken from the old bounds before they are overwritten, since this tells whether the memory
    // still fits.
    const int oldCount = pixelCount();
    x1 = left;
    y1 = bottom;
    x2 = right;
    y2 = top;
    if (pixels != nullptr && pixelCount() != oldCount) {
        release();
        x1 = left;
        y1 = bottom;
        x2 = right;
        y2 = top;
    }
    if (pixels == nullptr && !allocatePixels())
        return false;
    // Pixel words are 4 bytes, so this alignment adds no padding between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x1, y1, width(), height(), GL_ABGR_EXT, GL_UNSIGNED_BYTE, pixels);
    return true;
}

void BgLRect::draw() {
    drawAt(x1, y1);
}

void BgLRect::drawAt(int x, int y) {
    if (pixels != nullptr)
        BgDrawPixels(pixels, x, y, width(), height(), kBgNoDepth, 1.0f);
}
