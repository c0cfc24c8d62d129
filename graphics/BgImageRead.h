// BgImageRead: image files read into pixel words, red in the top byte, from the bottom row up.
// Image-reader plug-ins come first; then ".IFF" files go to the IFF reader, ".TIF" and ".TIFF"
// files to libtiff and every other file to ImageMagick, by the extension compared in upper case.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/BgImagePixels.h"

class BtExceptionHandler;

/// The read-access answer of the first plug-in that supports path. Without one: false when
/// that search added an error to status, else BtCheckReadable (its reasons on status).
bool BgImageIsReadable(const char* path, BtExceptionHandler& status);

/// The supporting plug-in's time stamp; 0 when it fails (its messages are printed to the error
/// stream). Without a supporting plug-in, the file's modification time, 0 when it cannot be read.
int64_t BgImageTimestamp(const char* path);

/// The size of an image file, learnt as BgReadImage reads it (an IFF or ImageMagick file is
/// read whole; a TIFF file only to its size tags). False, with the reasons on
/// BtGlobalExceptionHandler, when the file is not readable or its size cannot be read: "Unable to
/// read .iff image", "Unable to open \"<path>\"." or "Unable to read tif image." (TIFF), "Unable
/// to open \"<path>\"" (ImageMagick).
bool BgReadImageSize(const char* path, int* width, int* height);

/// Reads an image file into pixels from allocate (width × height, userData), sets width and
/// height and returns them; null on failure, with the reasons on BtGlobalExceptionHandler: the
/// readable check, the plug-in's, "Unable to read .iff image", "Unable to read .tif image",
/// "Unable to open \"<path>\"." or "Unable to read values from image \"<path>\".", and "Unable
/// to allocate image." when allocate gives null. Sizes above kBgMaxImageSide are refused.
/// ImageMagick reads a file only by the coder its extension names; a file without one is refused.
uint32_t* BgReadImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                      void* userData);
/// BgReadImage with BgAllocatePixelsDefault: release the pixels with delete[].
uint32_t* BgReadImageDefault(const char* path, int* width, int* height);
/// BgReadImage into buffer, which holds capacity words; an image of more pixels is refused with
/// "The image of <n> pixels does not fit into a buffer of <capacity>." and nothing is written.
uint32_t* BgReadImageInto(const char* path, int* width, int* height, uint32_t* buffer, size_t capacity);
/// The plug-in route alone, its reasons on BtGlobalExceptionHandler; null when no plug-in
/// supports path or the plug-in fails.
uint32_t* BgReadImageFromPlugins(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                                 void* userData);
