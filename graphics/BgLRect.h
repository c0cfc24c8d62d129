// BgLRect: a rectangle of 32-bit pixels read back from the frame buffer and drawn again.
#pragma once

#include <cstdint>

/// A rectangle of pixels in window coordinates.
class Bg_Rect {
public:
    virtual ~Bg_Rect();
    /// True when the rectangle holds no pixels.
    virtual bool isEmpty() const = 0;
    /// Gives the pixels back; the rectangle is empty with all bounds 0 afterwards.
    virtual void release() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Reads the frame buffer over the inclusive bounds into the rectangle.
    virtual bool readPixels(int x1, int y1, int x2, int y2) = 0;
    /// Draws the pixels at the rectangle's own lower left corner.
    virtual void draw() = 0;
    /// Draws the pixels with their lower left corner at (x, y).
    virtual void drawAt(int x, int y) = 0;
};

/// Pixels in the format of BgDrawPixels, width x height words row by row from the bottom row,
/// over the inclusive window bounds x1..x2, y1..y2. The memory comes from allocate and goes back
/// through free when they are set; otherwise the rectangle allocates an array of its own.
class BgLRect : public Bg_Rect {
public:
    /// Supplies count words for the pixels, or null.
    typedef unsigned int* (*AllocateFunction)(int count, std::uintptr_t userData);
    /// Takes back what the allocate function supplied.
    typedef void (*FreeFunction)(unsigned int* pixels, std::uintptr_t userData);

    /// No pixels, bounds 0, no functions.
    BgLRect();
    /// Takes the other's allocate and free functions (with user data 0), then copyFrom.
    BgLRect(const BgLRect& other);
    /// Allocates width x height words for the bounds and copies them from pixels.
    BgLRect(const unsigned int* pixels, int x1, int x2, int y1, int y2);
    /// copyFrom, unless other is this rectangle.
    BgLRect& operator=(const BgLRect& other);
    /// Releases the pixels.
    ~BgLRect() override;

    bool isEmpty() const override { return pixels == nullptr; }
    void release() override;
    /// x2 - x1 + 1.
    int width() const override { return x2 - x1 + 1; }
    /// y2 - y1 + 1.
    int height() const override { return y2 - y1 + 1; }
    /// Keeps the memory when the pixel count stays the same, else releases it first; takes the
    /// bounds, allocates when there are no pixels and reads the frame buffer in the pixel format
    /// (pack alignment 4). False, with no pixels, when the bounds hold no pixel or the memory
    /// cannot be had.
    bool readPixels(int x1, int y1, int x2, int y2) override;
    /// BgDrawPixels at (x1, y1) without depth, at full opacity.
    void draw() override;
    /// BgDrawPixels at (x, y) without depth, at full opacity.
    void drawAt(int x, int y) override;

    /// Allocates width x height words for the current bounds; true when there are pixels. False
    /// when the bounds hold no pixel or the memory cannot be had.
    bool allocatePixels();
    /// Releases, takes the bounds and allocates; the result of allocatePixels.
    bool resize(int x1, int y1, int x2, int y2);
    /// Makes this a copy of other's bounds and pixels, keeping the own memory when the pixel counts
    /// agree. An empty other makes this rectangle empty: nothing is copied or allocated.
    void copyFrom(const BgLRect& other);

    /// The word at (column, row), row 0 at the bottom; no range check.
    unsigned int pixel(int column, int row) const { return pixels[column + row * width()]; }
    void setPixel(int column, int row, unsigned int word) { pixels[column + row * width()] = word; }
    /// Over the columns and rows that both rectangles have, replaces every pixel equal to key by
    /// other's pixel at the same place. Nothing happens when either is empty.
    void replaceKeyColour(const BgLRect& other, unsigned int key);

    unsigned int* pixels;
    AllocateFunction allocate;
    FreeFunction free;
    int x1;
    int y1;
    int x2;
    int y2;
    std::uintptr_t userData;

private:
    // width x height, or 0 when the bounds hold no pixel or the count does not fit an int.
    int pixelCount() const;
};
