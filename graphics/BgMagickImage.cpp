// BgMagickImage: the bridge between pixel buffers, files and MagickCore.
#include "graphics/BgMagickImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <strings.h>

#include "graphics/BgImagePixels.h"
#include "toolkit/BtByteBuffer.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtWholeFile.h"

#include "graphics/BgMagickGuards.h"

namespace {

// Moves images between files, MagickCore's own records and the program's pixel words. Reading
// loads the whole file into memory, decodes it with an explicitly named coder, splits the image
// into planes and packs those into words with the rows turned over; writing encodes to a blob
// first and then saves the bytes. MagickCore must be running for all of this, which a
// BgMagickSession ensures. This counter, shared by all sessions, lets only the outermost one start
// and stop the library.
int sessionDepth = 0;

// Names the coder explicitly; the file name is only the coder's prefix, so no text of a path is
// ever parsed for a coder or a frame.
void selectFormat(ImageInfo* info, const BtStr& format) {
    // snprintf cuts a name that is too long; names that passed BgIsMagickFormatName leave room for
    // the colon and the terminating null.
    std::snprintf(info->magick, sizeof info->magick, "%s", format.cStr());
    std::snprintf(info->filename, sizeof info->filename, "%s:", format.cStr());
    info->affirm = MagickTrue;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint32_t componentByte(float value) { return uint32_t(int(value * 255.0f + 0.5f)) & 0xFFu; }

}  // namespace

BgMagickSession::BgMagickSession() {
    if (sessionDepth++ == 0) {
        MagickCoreGenesis(nullptr, MagickFalse);
        // Set after the start, because starting the library sets up its resource limits afresh.
        SetMagickResourceLimit(WidthResource, MagickSizeType(kBgMaxImageSide));
        SetMagickResourceLimit(HeightResource, MagickSizeType(kBgMaxImageSide));
    }
}

BgMagickSession::~BgMagickSession() {
    if (--sessionDepth == 0)
        MagickCoreTerminus();
}

_Image* BgImageFromPixels(int width, int height, const uint32_t* pixels, bool flip) {
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return nullptr;
    const size_t w = size_t(width);
    const size_t h = size_t(height);
    std::unique_ptr<uint32_t[]> flipped;
    if (flip) {
        // The caller's pixels are const, so the rows are turned over in a copy. With 3 rows, copy
        // row 0 takes source row 2. The copy may go at return because ConstituteImage takes the
        // pixels into the image.
        flipped.reset(new (std::nothrow) uint32_t[w * h]);
        if (flipped == nullptr)
            return nullptr;
        for (size_t row = 0; row < h; ++row)
            std::memcpy(flipped.get() + row * w, pixels + (h - 1 - row) * w, w * sizeof(uint32_t));
        pixels = flipped.get();
    }
    // In memory a pixel word's bytes read alpha, blue, green, red.
    BgMagickExceptionGuard exception;
    return ConstituteImage(w, h, "ABGR", CharPixel, pixels, exception.info);
}

namespace {

// Walks the image one row at a time from the top and writes pixel (x, y) to index y * columns + x
// of each plane. Red is required; the other planes may be null. Alpha has its own conversion
// because the library stores opacity, where 0 means opaque. On false, the rows before the failing
// one have already been written.
template <class Plane, class Convert, class ConvertAlpha>
bool readPlanes(const Image* image, Plane* red, Plane* green, Plane* blue, Plane* alpha, Convert convert,
                ConvertAlpha convertAlpha) {
    BgMagickExceptionGuard exception;
    const size_t columns = image->columns;
    for (size_t y = 0; y < image->rows; ++y) {
        const PixelPacket* p = GetVirtualPixels(image, 0, ssize_t(y), columns, 1, exception.info);
        if (p == nullptr)
            return false;
        for (size_t x = 0; x < columns; ++x, ++p) {
            const size_t i = y * columns + x;
            red[i] = convert(GetPixelRed(p));
            if (green != nullptr)
                green[i] = convert(GetPixelGreen(p));
            if (blue != nullptr)
                blue[i] = convert(GetPixelBlue(p));
            if (alpha != nullptr)
                alpha[i] = convertAlpha(GetPixelOpacity(p));
        }
    }
    return true;
}

}  // namespace

bool BgImagePlanes(const _Image* image, float* red, float* green, float* blue, float* alpha) {
    return readPlanes(
        image, red, green, blue, alpha, [](Quantum v) { return float(v) / float(QuantumRange); },
        [](Quantum v) { return 1.0f - float(v) / float(QuantumRange); });
}

bool BgImageBytePlanes(const _Image* image, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) {
    // The shift keeps the high byte, so 65535 gives 255 and 32768 gives 128. Opacity 0 becomes
    // alpha 255.
    return readPlanes(
        image, red, green, blue, alpha, [](Quantum v) { return uint8_t(v >> 8); },
        [](Quantum v) { return uint8_t(255 - (v >> 8)); });
}

bool BgIsMagickFormatName(const BtStr& format) {
    // The upper limit leaves space for the ":" that selectFormat adds, plus the terminating null.
    if (format.isNull() || format.length() == 0 || format.length() >= MaxTextExtent - 1)
        return false;
    for (const char* c = format.cStr(); *c != '\0'; ++c) {
        if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')))
            return false;
    }
    return true;
}

namespace {

// The raster image formats that may decode a file, by ImageMagick's coder names: those its table of
// file signatures tells, and the other spellings of the same formats that file extensions give.
// No other coder is ever loaded for a file, neither named nor told from the bytes: never a vector,
// script, text or delegate format, which can draw, read or write other files.
constexpr const char* kRasterFormats[] = {
    "BMP", "CUR", "DCX", "DPX", "GIF", "ICO", "JNG", "JP2", "JPC", "JPEG", "MNG", "PAM", "PBM", "PCX", "PFM", "PGM",
    "PNG", "PNM", "PPM", "PSD", "SGI", "SUN", "TIFF", "TIFF64", "WEBP",
    // Spellings that extensions give.
    "ICB", "ICON", "J2K", "JPE", "JPG", "RAS", "TGA", "TIF", "VDA", "VST", "XBM", "XPM"};
// How much of a file ImageMagick itself looks at to tell its format.
constexpr size_t kMagicBytes = 2 * MaxTextExtent;

// Case is ignored because a name may come from a file extension, such as "png".
bool isRasterFormat(const char* name) {
    for (const char* raster : kRasterFormats) {
        if (strcasecmp(name, raster) == 0)
            return true;
    }
    return false;
}

// The raster format that ImageMagick's signatures tell from the bytes; null when they tell none
// or another kind.
BtStr detectedRasterFormat(const unsigned char* bytes, size_t length) {
    BgMagickExceptionGuard exception;
    // The length is capped by the real size, so a short file is not read past its end.
    const MagicInfo* magic = GetMagicInfo(bytes, std::min(length, kMagicBytes), exception.info);
    const char* name = magic != nullptr ? GetMagicName(magic) : nullptr;
    if (name == nullptr || !isRasterFormat(name))
        return BtStr();
    return BtStr(name);
}

Image* decodeAs(const BtByteBuffer& bytes, const BtStr& format) {
    BgMagickImageInfoGuard info;
    selectFormat(info.info, format);
    BgMagickExceptionGuard exception;
    return BlobToImage(info.info, bytes.begin(), size_t(bytes.end() - bytes.begin()), exception.info);
}

}  // namespace

// Tries the named coder first and the file's signature second. A JPEG file passed as "PNG" fails
// in the PNG coder, is then recognised as JPEG and decoded as that. Both routes go through
// isRasterFormat, so a new route must check it too. The caller owns the returned image.
_Image* BgReadMagickImage(const char* path, const BtStr& format) {
    BtByteBuffer bytes;
    if (!BtReadWholeFile(bytes, path) || bytes.begin() == bytes.end())
        return nullptr;
    if (BgIsMagickFormatName(format) && isRasterFormat(format.cStr())) {
        if (Image* image = decodeAs(bytes, format))
            return image;
    }
    const BtStr detected = detectedRasterFormat(reinterpret_cast<const unsigned char*>(bytes.begin()),
                                                size_t(bytes.end() - bytes.begin()));
    // Avoids running the same failed coder twice. Only the spelling is compared, so "JPG" and a
    // detected "JPEG" count as different and the file is decoded again.
    const bool triedAlready = !format.isNull() && detected.compareNoCase(format.cStr()) == 0;
    if (detected.isNull() || triedAlready)
        return nullptr;
    return decodeAs(bytes, detected);
}

// Changes its arguments: the format name and file name are overwritten in image, and in info when
// one is given. length is 0 whenever the result is null.
unsigned char* BgMagickImageToBlob(_ImageInfo* info, _Image* image, const BtStr& format, size_t* length) {
    *length = 0;
    if (image == nullptr || !BgIsMagickFormatName(format))
        return nullptr;
    BgMagickImageInfoGuard fresh;
    ImageInfo* settings = info != nullptr ? info : fresh.info;
    selectFormat(settings, format);
    std::snprintf(image->magick, sizeof image->magick, "%s", format.cStr());
    std::snprintf(image->filename, sizeof image->filename, "%s:", format.cStr());
    BgMagickExceptionGuard exception;
    unsigned char* blob = static_cast<unsigned char*>(ImageToBlob(settings, image, length, exception.info));
    // An empty result counts as failure and is released here, so a null result leaves the caller
    // nothing to free.
    if (blob != nullptr && *length == 0) {
        RelinquishMagickMemory(blob);
        blob = nullptr;
    }
    return blob;
}

bool BgWriteMagickImage(_ImageInfo* info, _Image* image, const BtStr& format, const char* path) {
    size_t length = 0;
    // Encoding comes before the file is opened, so an image that cannot be encoded leaves an
    // existing file untouched.
    unsigned char* blob = BgMagickImageToBlob(info, image, format, &length);
    if (blob == nullptr)
        return false;
    bool written = false;
    if (FILE* file = std::fopen(path, "wb")) {
        written = std::fwrite(blob, 1, length, file) == length;
        // fclose stands first so that the file is closed even after a short write; its result
        // counts because buffered bytes may only reach the disk then.
        written = std::fclose(file) == 0 && written;
    }
    RelinquishMagickMemory(blob);
    return written;
}

uint32_t* BgReadMagickPixels(const char* path, const BtStr& format, int* width, int* height,
                           BgAllocatePixelsFunction allocate, void* userData) {
    // Declared before the image guard, so the image is destroyed before the library shuts down.
    BgMagickSession session;
    BgMagickImageGuard read{BgReadMagickImage(path, format)};
    if (read.image == nullptr || !BgImageSizeIsValid(int64_t(read.image->columns), int64_t(read.image->rows))) {
        BtReportGlobalError("Unable to open \"%s\".", path);
        return nullptr;
    }
    const int w = int(read.image->columns);
    const int h = int(read.image->rows);
    const size_t count = size_t(w) * size_t(h);
    const bool grey = read.image->colorspace == GRAYColorspace || read.image->colorspace == LinearGRAYColorspace;
    const bool alpha = read.image->matte != MagickFalse;
    // Grey needs one plane instead of three, and alpha takes the last one: grey with alpha has 2
    // planes and alpha starts at count, colour with alpha has 4 and alpha starts at 3 * count.
    const int planeCount = (grey ? 1 : 3) + (alpha ? 1 : 0);
    std::unique_ptr<float[]> planes(new (std::nothrow) float[count * size_t(planeCount)]);
    if (planes == nullptr) {
        BtAddGlobalError("Unable to allocate image.");
        return nullptr;
    }
    float* red = planes.get();
    float* green = grey ? nullptr : red + count;
    float* blue = grey ? nullptr : red + 2 * count;
    float* alphas = alpha ? red + (planeCount - 1) * count : nullptr;
    if (!BgImagePlanes(read.image, red, green, blue, alphas)) {
        BtReportGlobalError("Unable to read values from image \"%s\".", path);
        return nullptr;
    }
    // Requested after the last step that can fail on its own, so no failure leaves the caller's
    // memory half used.
    uint32_t* pixels = allocate(count, userData);
    if (pixels == nullptr) {
        BtAddGlobalError("Unable to allocate image.");
        return nullptr;
    }
    for (int row = 0; row < h; ++row) {
        // The planes run from the top row, the pixels from the bottom row.
        const size_t from = size_t(h - 1 - row) * size_t(w);
        uint32_t* to = pixels + size_t(row) * size_t(w);
        for (int column = 0; column < w; ++column) {
            const size_t i = from + size_t(column);
            const uint32_t r = componentByte(red[i]);
            const uint32_t g = grey ? r : componentByte(green[i]);
            const uint32_t b = grey ? r : componentByte(blue[i]);
            const uint32_t a = alpha ? componentByte(alphas[i]) : 0xFFu;
            // Red 1.0, green 0.5 and blue 0 without an alpha channel give 0xFF8000FF.
            to[column] = r << 24 | g << 16 | b << 8 | a;
        }
    }
    *width = w;
    *height = h;
    return pixels;
}

// Decodes the image just as a full read does, then keeps only its size.
bool BgReadMagickSize(const char* path, const BtStr& format, int* width, int* height) {
    BgMagickSession session;
    BgMagickImageGuard read{BgReadMagickImage(path, format)};
    if (read.image == nullptr) {
        BtReportGlobalError("Unable to open \"%s\"", path);
        return false;
    }
    *width = int(read.image->columns);
    *height = int(read.image->rows);
    return true;
}
