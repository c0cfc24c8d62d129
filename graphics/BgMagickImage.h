// BgMagickImage: ImageMagick images made from pixel buffers, read back as channel planes, and
// read from or written to files by an explicit format; the scope in which ImageMagick runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/BgImagePixels.h"
#include "toolkit/BtStr.h"

// MagickCore's image and image-info types, declared without its headers.
struct _Image;
struct _ImageInfo;

/// Starts ImageMagick when made and shuts it down when the outermost one goes, so that nested
/// uses share one start. Image widths and heights are limited to kBgMaxImageSide while it runs.
class BgMagickSession {
public:
    BgMagickSession();
    ~BgMagickSession();
    BgMagickSession(const BgMagickSession&) = delete;
    BgMagickSession& operator=(const BgMagickSession&) = delete;
};

/// An image of width × height pixel words (red in the top byte, rows from the bottom row up)
/// built with the channel map "ABGR" from 8-bit components; with flip the rows are put top row
/// first, as image files hold them. Null when it cannot be built. ImageMagick must be running.
_Image* BgImageFromPixels(int width, int height, const uint32_t* pixels, bool flip);

/// Fills one float per pixel, row by row from the top: red, green and blue / 65535 and alpha 1 -
/// opacity / 65535 of the 16-bit channel values; green, blue and alpha are skipped when null.
/// False when the pixels cannot be read.
bool BgImagePlanes(const _Image* image, float* red, float* green, float* blue, float* alpha);
/// BgImagePlanes with the high byte of each channel and alpha 255 - the high byte of opacity.
bool BgImageBytePlanes(const _Image* image, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha);

/// True when format plainly names an ImageMagick coder: letters and digits only, not empty.
bool BgIsMagickFormatName(const BtStr& format);

/// The image file at path, read as bytes, so that the path's text never selects a coder or a
/// frame. Only raster image formats ever decode it, never a vector, script or text one: the coder
/// that format names (in any case) decodes it when it is one; when format names none (null
/// included), names another kind, or that coder fails, ImageMagick tells the format from the
/// bytes, and a raster one decodes it. Null when it cannot be read (reasons of reading the file
/// on BtGlobalExceptionHandler). ImageMagick must be running.
_Image* BgReadMagickImage(const char* path, const BtStr& format);

/// The file image of image in the named format with the settings of info (a fresh record when
/// null); released with RelinquishMagickMemory. Null when it cannot be encoded.
unsigned char* BgMagickImageToBlob(_ImageInfo* info, _Image* image, const BtStr& format, size_t* length);
/// Encodes as BgMagickImageToBlob and writes the bytes to path, so that the path's text selects
/// neither a coder nor a frame. False when it cannot be encoded or written.
bool BgWriteMagickImage(_ImageInfo* info, _Image* image, const BtStr& format, const char* path);

/// The image file at path read as BgReadMagickImage reads it (format naming the coder tried
/// first) into pixels from allocate (width × height, userData), from the bottom row up: each
/// channel value v becomes the byte (int)(v × 255 + 0.5); grey images give equal red, green and
/// blue; alpha is 0xFF without an alpha channel. Null on failure with "Unable to open \"<path>\".", "Unable to read values
/// from image \"<path>\"." or "Unable to allocate image." on BtGlobalExceptionHandler.
uint32_t* BgReadMagickPixels(const char* path, const BtStr& format, int* width, int* height,
                             BgAllocatePixelsFunction allocate, void* userData);
/// The columns and rows of the image file at path read as BgReadMagickImage reads it; false with
/// "Unable to open \"<path>\"" on BtGlobalExceptionHandler.
bool BgReadMagickSize(const char* path, const BtStr& format, int* width, int* height);
