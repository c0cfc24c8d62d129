// BgImageRead: choosing the reader of an image file and turning what it gives into pixel words.
#include "graphics/BgImageRead.h"

#include "graphics/BgMagickImage.h"
#include "graphics/BgTiffRead.h"
#include "graphics/IffInput.h"
#include "graphics/ImageReaderPlugins.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileCheck.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReport.h"
#include "toolkit/BtStr.h"

namespace {

// Answers whether an image file can be read, how old it is and how large it is, and reads it into
// 32-bit pixel words. These questions go to the plug-in registry first; built-in code takes over
// when no plug-in took the path and the search added no error. The size and pixel calls start with
// the readability check and then pick a built-in reader by the upper-case extension. Pixel memory
// comes through an allocation callback, so the same reading code serves a new heap array and a
// caller's fixed buffer.
enum class Route { kIff, kTiff, kMagick };

// The path's extension in upper case (null when there is none).
BtStr upperExtension(const char* path) {
    BtStr extension;
    BtSplitPath(BtStr(path), nullptr, nullptr, &extension);
    if (!extension.isNull())
        extension.toUpper();
    return extension;
}

// The comparison is exact, so the extension must already be in upper case. "photo.tif" arrives as
// "TIF" and goes to kTiff, while "PNG" falls through to kMagick.
Route routeOf(const BtStr& extension) {
    if (extension == "IFF")
        return Route::kIff;
    if (extension == "TIF" || extension == "TIFF")
        return Route::kTiff;
    return Route::kMagick;
}

// Travels through the userData pointer of the allocation callback. It does not own the buffer, and
// capacity counts 32-bit words, not bytes.
struct CallerBuffer {
    uint32_t* buffer;
    size_t capacity;
};

// Allocates nothing and hands out the caller's buffer when count fits. With a capacity of 1000, a
// count of 1000 passes and 1001 gives null.
uint32_t* allocateFromCallerBuffer(size_t count, void* userData) {
    const CallerBuffer* into = static_cast<const CallerBuffer*>(userData);
    if (count > into->capacity) {
        BtReportGlobalError("The image of %zu pixels does not fit into a buffer of %zu.", count, into->capacity);
        return nullptr;
    }
    return into->buffer;
}

}  // namespace

bool BgImageIsReadable(const char* path, BtExceptionHandler& status) {
    // Remembers the newest message, so that an error added by this search can be told from one
    // that status already held.
    const BtExceptionHandler::Message* before = status.top();
    bool answer = false;
    // A true return means that a plug-in gave its verdict, which may itself be false.
    if (ImageReaderPlugins::registry().checkReadAccess(path, &answer, status))
        return answer;
    if (status.errorAddedSince(before))
        return false;
    return BtCheckReadable(path, status);
}

int64_t BgImageTimestamp(const char* path) {
    BtExceptionHandler status;
    int64_t stamp = 0;
    if (ImageReaderPlugins::registry().timestamp(path, &stamp, status))
        return stamp;
    // The handler is local and starts without messages, so no earlier error has to be told apart
    // here.
    if (status.newestIsError()) {
        BtPrintMessages(status);
        return 0;
    }
    return BtFileModTime(path);
}

bool BgReadImageSize(const char* path, int* width, int* height) {
    BtExceptionHandler& status = BtGlobalExceptionHandler;
    const BtExceptionHandler::Message* before = status.top();
    if (!BgImageIsReadable(path, status))
        return false;
    if (ImageReaderPlugin* plugin = ImageReaderPlugins::registry().findPlugin(path))
        return plugin->imageSize(path, width, height, status);
    // A null plug-in can mean an unsupported path or a failed search; only the second adds an
    // error, and it must not fall through to the built-in readers.
    if (status.errorAddedSince(before))
        return false;
    const BtStr extension = upperExtension(path);
    switch (routeOf(extension)) {
    case Route::kIff: {
        int w = 0;
        int h = 0;
        // The IFF reader gives the size only along with the pixels, so the whole image is decoded
        // and dropped. The locals keep the caller's width and height untouched on failure.
        uint32_t* pixels = BtReadIffImage(path, &w, &h, BgAllocatePixelsDefault, nullptr);
        if (pixels == nullptr) {
            BtAddGlobalError("Unable to read .iff image");
            return false;
        }
        // Matches the new[] in BgAllocatePixelsDefault.
        delete[] pixels;
        *width = w;
        *height = h;
        return true;
    }
    case Route::kTiff:
        return BgReadTiffSize(path, width, height, status);
    case Route::kMagick:
        break;
    }
    return BgReadMagickSize(path, extension, width, height);
}

uint32_t* BgReadImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                      void* userData) {
    BtExceptionHandler& status = BtGlobalExceptionHandler;
    const BtExceptionHandler::Message* before = status.top();
    if (!BgImageIsReadable(path, status))
        return nullptr;
    if (uint32_t* pixels = ImageReaderPlugins::registry().readImage(path, width, height, allocate, userData, status))
        return pixels;
    // Null pixels alone do not show whether a plug-in failed or none applied. Without this check a
    // file that a plug-in rejected would be tried again by a built-in reader.
    if (status.errorAddedSince(before))
        return nullptr;
    const BtStr extension = upperExtension(path);
    switch (routeOf(extension)) {
    case Route::kIff:
        if (uint32_t* pixels = BtReadIffImage(path, width, height, allocate, userData))
            return pixels;
        BtAddGlobalError("Unable to read .iff image");
        return nullptr;
    case Route::kTiff:
        return BgReadTiffImage(path, width, height, allocate, userData, status);
    case Route::kMagick:
        break;
    }
    return BgReadMagickPixels(path, extension, width, height, allocate, userData);
}

uint32_t* BgReadImageDefault(const char* path, int* width, int* height) {
    return BgReadImage(path, width, height, BgAllocatePixelsDefault, nullptr);
}

uint32_t* BgReadImageInto(const char* path, int* width, int* height, uint32_t* buffer, size_t capacity) {
    // Lives on this stack frame, which is long enough because the callback is needed only while
    // BgReadImage runs.
    CallerBuffer into{buffer, capacity};
    return BgReadImage(path, width, height, allocateFromCallerBuffer, &into);
}

// Makes no readability check of its own and never tries the built-in readers.
uint32_t* BgReadImageFromPlugins(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                                 void* userData) {
    return ImageReaderPlugins::registry().readImage(path, width, height, allocate, userData,
                                                     BtGlobalExceptionHandler);
}
