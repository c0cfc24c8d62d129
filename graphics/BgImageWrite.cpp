// BgImageWrite: the ImageMagick images, settings and formats of the image writers.
#include "graphics/BgImageWrite.h"

#include <cstring>
#include <memory>
#include <new>

#include "graphics/BgMagickImage.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtStr.h"

#include "graphics/BgMagickGuards.h"

namespace {

// Writes pixel words to image files or memory blobs through ImageMagick. The colour file writers
// join a format prefix and the path into one name, which writeImage splits again before it builds
// the image and its settings; the blob calls share toBlob. Grey values take a separate route, with
// their rows turned over and passed on as 16-bit intensities. In each route the session is
// declared ahead of the other ImageMagick guards, so it outlives them.
constexpr int kFullQuality = 100;
// The colour count of the grey images written as PNG.
constexpr size_t kGreyColours = 256;

bool writeImage(const char* name, int width, int height, int quality, const uint32_t* pixels) {
    // The first colon ends the format, and later ones stay in the path: "PNG24:a:b.png" gives
    // PNG24 and "a:b.png". A name without a colon is refused, as it carries no format.
    const char* colon = std::strchr(name, ':');
    if (colon == nullptr)
        return false;
    const BtStr format(name, int(colon - name));
    if (!BgIsMagickFormatName(format))
        return false;
    BgMagickSession session;
    BgMagickImageGuard built{BgImageFromPixels(width, height, pixels, true)};
    if (built.image == nullptr)
        return false;
    BgMagickImageInfoGuard settings;
    // Dithering is turned off and true colour requested, so that the pixels are not meant to be
    // reduced to a palette.
    settings.info->dither = MagickFalse;
    settings.info->colorspace = RGBColorspace;
    settings.info->type = TrueColorType;
    settings.info->quality = size_t(quality);
    SyncImageSettings(settings.info, built.image);
    return BgWriteMagickImage(settings.info, built.image, format, colon + 1);
}

// The outputs are cleared before anything can fail, so a caller finds null and 0 when the image
// cannot be built.
bool toBlob(const char* format, unsigned char** blob, size_t* length, const uint32_t* pixels, int width, int height,
            int quality) {
    *blob = nullptr;
    *length = 0;
    BgMagickSession session;
    BgMagickImageGuard built{BgImageFromPixels(width, height, pixels, true)};
    if (built.image == nullptr) {
        BtAddGlobalError("Unable to allocate image.");
        return false;
    }
    BgMagickImageInfoGuard settings;
    // A quality of 0 or less leaves the value that the settings start with.
    if (quality > 0)
        settings.info->quality = size_t(quality);
    *blob = BgMagickImageToBlob(settings.info, built.image, format, length);
    return *blob != nullptr;
}

}  // namespace

// The early returns of writeImage add no message of their own; this one stands for them all.
bool BgWriteImage(const char* name, int width, int height, int quality, const uint32_t* pixels) {
    if (writeImage(name, width, height, quality, pixels))
        return true;
    BtAddGlobalError("Could not write image to file.");
    return false;
}

bool BgWriteSGI(const char* path, int width, int height, const uint32_t* pixels) {
    // The joined string is a temporary that lives to the end of the full expression, so its
    // characters stay valid throughout the call.
    return BgWriteImage((BtStr("SGI:") + path).cStr(), width, height, kFullQuality, pixels);
}

bool BgWritePPM(const char* path, int width, int height, const uint32_t* pixels) {
    return BgWriteImage((BtStr("PPM:") + path).cStr(), width, height, kFullQuality, pixels);
}

// quality counts for JPEG only; the other formats use kFullQuality. A type not listed here gives
// false without adding a message.
bool BgWriteImageByType(const char* path, int width, int height, int quality, const uint32_t* pixels, int type) {
    switch (type) {
    case kBgWriteSGI:
        return BgWriteSGI(path, width, height, pixels);
    case kBgWriteJPEG:
        return BgWriteImage((BtStr("JPG:") + path).cStr(), width, height, quality, pixels);
    case kBgWritePPM:
        return BgWritePPM(path, width, height, pixels);
    case kBgWritePNG24:
        return BgWriteImage((BtStr("PNG24:") + path).cStr(), width, height, kFullQuality, pixels);
    case kBgWritePNG32:
        return BgWriteImage((BtStr("PNG32:") + path).cStr(), width, height, kFullQuality, pixels);
    default:
        return false;
    }
}

bool BgWriteGrayPNG(const char* path, int width, int height, const uint16_t* values, int bits) {
    bool written = false;
    // The signs are checked before the conversion to size_t, where a negative size would become a
    // huge one.
    if ((bits == 16 || bits == 8) && width > 0 && height > 0 && values != nullptr) {
        const size_t w = size_t(width);
        const size_t h = size_t(height);
        // A failed allocation gives null instead of throwing, and so ends in the same message as
        // the other failures.
        std::unique_ptr<uint16_t[]> rows(new (std::nothrow) uint16_t[w * h]);
        if (rows != nullptr) {
            // Image files hold the top row first.
            for (size_t row = 0; row < h; ++row)
                std::memcpy(rows.get() + row * w, values + (h - 1 - row) * w, w * sizeof(uint16_t));
            BgMagickSession session;
            BgMagickExceptionGuard exception;
            // "I" with ShortPixel means one 16-bit intensity for each pixel. The input is the same
            // for both depths; bits only chooses between the format names PNG and PNG8 below.
            BgMagickImageGuard built{ConstituteImage(w, h, "I", ShortPixel, rows.get(), exception.info)};
            if (built.image != nullptr) {
                built.image->colors = kGreyColours;
                written = BgWriteMagickImage(nullptr, built.image, bits == 16 ? "PNG" : "PNG8", path);
            }
        }
    }
    // Refused arguments, short memory and failed writes all arrive here, so each adds this message
    // once.
    if (!written)
        BtAddGlobalError("Could not write PNG image to file.");
    return written;
}

bool BgWriteGrayPNGByType(const char* path, int width, int height, const uint16_t* values, int type) {
    if (type == kBgWriteGrayPNG16)
        return BgWriteGrayPNG(path, width, height, values, 16);
    if (type == kBgWriteGrayPNG8)
        return BgWriteGrayPNG(path, width, height, values, 8);
    return false;
}

bool BgImageToJPEGBlob(unsigned char** blob, size_t* length, const uint32_t* pixels, int width, int height,
                       int quality) {
    return toBlob("JPEG", blob, length, pixels, width, height, quality);
}

// Passes quality 0, which makes toBlob leave the quality setting alone.
bool BgImageToXPMBlob(unsigned char** blob, size_t* length, const uint32_t* pixels, int width, int height) {
    return toBlob("XPM", blob, length, pixels, width, height, 0);
}

// The blob is ImageMagick's memory and goes back through its own release call, not delete[] or
// free. Setting the pointer to null makes a second call do nothing; blob itself must not be null.
void BgFreeBlob(unsigned char** blob) {
    if (*blob != nullptr)
        RelinquishMagickMemory(*blob);
    *blob = nullptr;
}
