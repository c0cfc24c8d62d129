// BgTiffRead: TIFF files read through libtiff into pixel words.
#pragma once

#include <cstdint>

#include "graphics/BgImagePixels.h"

class BtExceptionHandler;
struct tiff;

/// Reads the whole image of width × height into raster (libtiff's packing: red in the low byte)
/// in the given orientation, stopping at the first error. Alpha stored unassociated is read as
/// associated, so that colours are not premultiplied. While it reads, libtiff's errors are pushed
/// onto status as "<module>: <message>". True when the read succeeded.
bool BgReadTiffRGBA(tiff* image, uint32_t width, uint32_t height, uint32_t* raster, int orientation,
                    BtExceptionHandler& status);

/// The ImageWidth and ImageLength of the TIFF file at path. False with "Unable to open
/// \"<path>\"." when it does not open, or with "Unable to read tif image." when the size lies
/// outside 1 to kBgMaxImageSide, both on status.
bool BgReadTiffSize(const char* path, int* width, int* height, BtExceptionHandler& status);

/// The TIFF file at path as pixel words from allocate (width × height, userData), red in the top
/// byte, from the bottom row up. Null on failure, with "Unable to open \"<path>\".", "Unable to
/// read tif image." or "Unable to allocate image." and then "Unable to read .tif image" on status.
uint32_t* BgReadTiffImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                          void* userData, BtExceptionHandler& status);
