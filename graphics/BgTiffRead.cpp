// BgTiffRead: opening TIFF files, checking their size and reading their pixels with libtiff.
#include "graphics/BgTiffRead.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtReport.h"

#include <tiffio.h>

namespace {

// Decodes TIFF files with libtiff into 32-bit pixels. Both path-based readers open the file and
// check its size through one helper, whose owning handle closes the file on every way out. The
// image reader then decodes into a temporary raster, asks the caller's allocator for the final
// buffer and repacks the pixels into it. During the decoding, libtiff's process-wide error handler
// is redirected to the caller's status through a global pointer, so two reads must not run at the
// same time.
constexpr uint16_t kUnassociatedAlpha = EXTRASAMPLE_UNASSALPHA;
constexpr uint16_t kAssociatedAlpha = EXTRASAMPLE_ASSOCALPHA;

// Where libtiff's errors go during BgReadTiffRGBA; libtiff's handlers take no user data.
BtExceptionHandler* errorTarget = nullptr;

// Runs only while BgReadTiffRGBA has set errorTarget, which it dereferences unchecked. A message
// longer than 1023 characters is cut by vsnprintf.
void pushTiffError(const char* module, const char* format, va_list arguments) {
    char message[1024];
    std::vsnprintf(message, sizeof message, format, arguments);
    BtReportError(*errorTarget, "%s: %s", module != nullptr ? module : "", message);
}

struct TiffCloser {
    void operator()(TIFF* image) const { TIFFClose(image); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Opens the file and reads its size; reports as BgReadTiffSize does.
TiffFile openWithSize(const char* path, uint32_t* width, uint32_t* height, BtExceptionHandler& status) {
    TiffFile image(TIFFOpen(path, "r"));
    if (image == nullptr) {
        BtReportError(status, "Unable to open \"%s\".", path);
        return nullptr;
    }
    *width = 0;
    *height = 0;
    TIFFGetField(image.get(), TIFFTAG_IMAGEWIDTH, width);
    TIFFGetField(image.get(), TIFFTAG_IMAGELENGTH, height);
    // A tag missing from the file leaves its 0 from above, which fails here too. Passing this
    // check is also what lets the callers convert the sizes to int.
    if (!BgImageSizeIsValid(*width, *height)) {
        BtAddError(status, "Unable to read tif image.");
        return nullptr;
    }
    return image;
}

struct FreeRaster {
    void operator()(uint32_t* raster) const { std::free(raster); }
};

}  // namespace

bool BgReadTiffRGBA(tiff* image, uint32_t width, uint32_t height, uint32_t* raster, int orientation,
                    BtExceptionHandler& status) {
    uint16_t count = 0;
    uint16_t* samples = nullptr;
    if (TIFFGetField(image, TIFFTAG_EXTRASAMPLES, &count, &samples) == 1 && count > 0) {
        // The array returned by TIFFGetField belongs to libtiff, so the kinds are changed in a
        // copy and handed back with TIFFSetField. This alters only the open handle, not the file.
        std::vector<uint16_t> kinds(samples, samples + count);
        for (uint16_t& kind : kinds) {
            if (kind == kUnassociatedAlpha)
                kind = kAssociatedAlpha;
        }
        TIFFSetField(image, TIFFTAG_EXTRASAMPLES, count, kinds.data());
    }
    // The target is set before the handler is installed and put back after the handler is removed,
    // so pushTiffError cannot meet a null target.
    BtExceptionHandler* previousTarget = errorTarget;
    errorTarget = &status;
    const TIFFErrorHandler previous = TIFFSetErrorHandler(pushTiffError);
    const int read = TIFFReadRGBAImageOriented(image, width, height, raster, orientation, 1);
    TIFFSetErrorHandler(previous);
    errorTarget = previousTarget;
    return read != 0;
}

bool BgReadTiffSize(const char* path, int* width, int* height, BtExceptionHandler& status) {
    uint32_t w = 0;
    uint32_t h = 0;
    // The temporary handle closes the file at the end of this condition; on failure width and
    // height keep the caller's values.
    if (openWithSize(path, &w, &h, status) == nullptr)
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

uint32_t* BgReadTiffImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                          void* userData, BtExceptionHandler& status) {
    uint32_t w = 0;
    uint32_t h = 0;
    uint32_t* pixels = nullptr;
    if (TiffFile image = openWithSize(path, &w, &h, status)) {
        // Widened before multiplying, so that the product is not computed in 32 bits. The byte
        // swap below moves red to the top: a raster word 0x78563412 (red 0x12, green 0x34, blue
        // 0x56, alpha 0x78) becomes 0x12345678.
        const size_t count = size_t(w) * size_t(h);
        std::unique_ptr<uint32_t, FreeRaster> raster(static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t))));
        if (raster == nullptr) {
            BtAddError(status, "Unable to allocate image.");
        } else if (!BgReadTiffRGBA(image.get(), w, h, raster.get(), ORIENTATION_BOTLEFT, status)) {
            // The caller's allocator runs only after a successful decode, so no failure leaves a
            // buffer of the caller's to release.
            BtAddError(status, "Unable to read tif image.");
        } else if ((pixels = allocate(count, userData)) == nullptr) {
            BtAddError(status, "Unable to allocate image.");
        } else {
            // libtiff packs red into the low byte.
            for (size_t i = 0; i < count; ++i)
                pixels[i] = __builtin_bswap32(raster.get()[i]);
            *width = int(w);
            *height = int(h);
        }
    }
    if (pixels == nullptr)
        BtAddError(status, "Unable to read .tif image");
    return pixels;
}
