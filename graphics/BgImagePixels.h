// BgImagePixels: how image readers obtain pixel memory, and the largest image they accept.
#pragma once

#include <cstddef>
#include <cstdint>

/// Supplies memory for count 32-bit pixel words; null when it cannot.
using BgAllocatePixelsFunction = uint32_t* (*)(size_t count, void* userData);

/// The default allocation: a new uint32_t[count] (release it with delete[]); null when memory is
/// short. userData is not used.
uint32_t* BgAllocatePixelsDefault(size_t count, void* userData);

/// Largest width or height, in pixels, that any reader accepts from a file or a plug-in.
constexpr int64_t kBgMaxImageSide = 32768;

/// True when width and height are both between 1 and kBgMaxImageSide.
constexpr bool BgImageSizeIsValid(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kBgMaxImageSide && height <= kBgMaxImageSide;
}
