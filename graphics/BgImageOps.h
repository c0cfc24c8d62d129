// BgImageOps: whole-image operations on pixel words: alpha, fields and rotations.
#pragma once

#include <cstddef>
#include <cstdint>

/// A pixel buffer with its size; rows from the bottom row up.
struct BgImageRecord {
    int width = 0;
    int height = 0;
    uint32_t* pixels = nullptr;
};

/// Rotation types of BgRotateImage.
constexpr int kBgRotateCounterClockwise = 1;
constexpr int kBgRotateClockwise = 2;
constexpr int kBgRotateHalfTurn = 3;

/// Supplies memory for count pixel words of a field of a width × height image; null when it
/// cannot.
using BgFieldAllocateFunction = uint32_t* (*)(size_t count, void* userData, int width, int height);

/// alpha := 255 - alpha for every one of the width × height words.
void BgInvertAlpha(uint32_t* pixels, int width, int height);
/// alpha := floor(alpha × factor + 0.5), kept within 0 and 255, for every word; the colour bytes
/// stay.
void BgScaleAlpha(uint32_t* pixels, int width, int height, float factor);

/// Rows 1, 3, 5 … from the bottom (height / 2 rows) copied into memory from allocate (width ×
/// rows, userData, width, height); rows is set. Null, with rows 0, when there are no pixels or
/// rows, or allocate gives null.
uint32_t* BgOddField(int* rows, const uint32_t* pixels, int width, int height, BgFieldAllocateFunction allocate,
                     void* userData);
/// Rows 0, 2, 4 … ((height + 1) / 2 rows), as BgOddField.
uint32_t* BgEvenField(int* rows, const uint32_t* pixels, int width, int height, BgFieldAllocateFunction allocate,
                      void* userData);
/// The fields in a new uint32_t[] (release with delete[]).
uint32_t* BgOddField(int* rows, const uint32_t* pixels, int width, int height);
uint32_t* BgEvenField(int* rows, const uint32_t* pixels, int width, int height);

/// Rotates source into destination, whose pixels become a new uint32_t[] (release with
/// delete[]) when the source has pixels, else (or when memory is short) null; destination's former pixels are not freed.
/// kBgRotateCounterClockwise and kBgRotateClockwise swap width and height; kBgRotateHalfTurn
/// keeps them. Another type leaves destination unchanged. source and destination may be one.
void BgRotateImage(const BgImageRecord& source, BgImageRecord& destination, int type);
