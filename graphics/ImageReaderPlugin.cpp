// ImageReaderPlugin: loading a plug-in library and calling its entry points.
#include "graphics/ImageReaderPlugin.h"

#include <dlfcn.h>

#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtReport.h"

namespace {

// Loads an image-reader library and wraps its C entry points in calls that report failures to a
// BtExceptionHandler. Loading resolves every symbol into a function pointer, runs the library's
// init last and only then hands the library to the plug-in object, whose destructor releases and
// closes it. Reading an image goes through a handle: open, ask the size, fill, close. A negative
// handle means that opening failed and there is nothing to close.
template <class Function>
bool resolve(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

// Closes a library on every path that does not hand it to a plug-in.
struct LibraryGuard {
    void* library;
    // Null means that dlopen failed or that the plug-in has taken the library over, so it is not
    // closed twice.
    ~LibraryGuard() {
        if (library != nullptr)
            dlclose(library);
    }
};

// Called after the specific reason has been pushed, so that the message with the path follows it.
// Returning null lets callers report and leave in one statement.
std::unique_ptr<ImageReaderPlugin> failLoading(BtExceptionHandler& status, const char* path) {
    BtReportError(status, "Error loading image reading plugin: %s", path);
    return nullptr;
}

}  // namespace

std::unique_ptr<ImageReaderPlugin> ImageReaderPlugin::load(const char* path, BtExceptionHandler& status) {
    // Marks where the messages stood, so that only an error added by this load is turned into a
    // warning. A load that fails silently leaves earlier messages untouched.
    const BtExceptionHandler::Message* before = status.top();
    std::unique_ptr<ImageReaderPlugin> plugin = loadLibrary(path, status);
    // A plug-in that does not load is skipped: its failure only warns.
    if (status.errorAddedSince(before))
        status.top()->makeWarning();
    return plugin;
}

std::unique_ptr<ImageReaderPlugin> ImageReaderPlugin::loadLibrary(const char* path, BtExceptionHandler& status) {
    if (!BtFileIsReadable(path)) {
        BtAddError(status, "No read permission.");
        BtReportError(status, "Error loading plugin: %s", path);
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here rather than in a later call. RTLD_LOCAL
    // keeps the library's symbols out of the lookup for libraries loaded later, which matters as
    // all plug-ins export the same names.
    LibraryGuard guard{dlopen(path, RTLD_NOW | RTLD_LOCAL)};
    if (guard.library == nullptr)
        return nullptr;
    InitFunction init = nullptr;
    if (!resolve(guard.library, kInitSymbol, &init))
        return nullptr;
    // Its library member stays null until the end of this function. On an early return the
    // destructor therefore does nothing, and the guard alone closes the library.
    std::unique_ptr<ImageReaderPlugin> loaded(new ImageReaderPlugin());
    if (!resolve(guard.library, kReleaseSymbol, &loaded->releaseFn)) {
        BtReportError(status, "Plugin does not contain the function: %s.", kReleaseSymbol);
        return failLoading(status, path);
    }
    // Every entry point is there before the library is asked to initialise itself, so a library
    // that has initialised is always released again.
    struct Entry {
        const char* name;
        bool found;
    };
    // Building the table looks up all nine symbols; the loop below then reports just the first
    // missing one, in this order.
    const Entry entries[] = {
        {kIsSupportedSymbol, resolve(guard.library, kIsSupportedSymbol, &loaded->isSupportedFn)},
        {kCheckReadAccessSymbol, resolve(guard.library, kCheckReadAccessSymbol, &loaded->checkReadAccessFn)},
        {kOpenImageSymbol, resolve(guard.library, kOpenImageSymbol, &loaded->openImageFn)},
        {kTimestampSymbol, resolve(guard.library, kTimestampSymbol, &loaded->timestampFn)},
        {kWidthSymbol, resolve(guard.library, kWidthSymbol, &loaded->widthFn)},
        {kHeightSymbol, resolve(guard.library, kHeightSymbol, &loaded->heightFn)},
        {kFillSymbol, resolve(guard.library, kFillSymbol, &loaded->fillFn)},
        {kCloseImageSymbol, resolve(guard.library, kCloseImageSymbol, &loaded->closeImageFn)},
        {kErrorMessageSymbol, resolve(guard.library, kErrorMessageSymbol, &loaded->errorMessageFn)},
    };
    for (const Entry& entry : entries) {
        if (!entry.found) {
            BtReportError(status, "Plugin does not contain the function: %s.", entry.name);
            return failLoading(status, path);
        }
    }
    // A library whose init fails is closed without its release function being called.
    if (init() == 0) {
        BtAddError(status, "Failure status received from orvik_init_image_reader_plugin.");
        return failLoading(status, path);
    }
    loaded->library = guard.library;
    loaded->libraryPath = path;
    // Ends the guard's ownership; otherwise it would close the library on return and leave the
    // plug-in's function pointers dangling.
    guard.library = nullptr;
    return loaded;
}

ImageReaderPlugin::~ImageReaderPlugin() {
    if (library == nullptr)
        return;
    // Must precede dlclose, since the function's code lies in the library.
    releaseFn();
    dlclose(library);
}

bool ImageReaderPlugin::isSupported(const char* path) const { return isSupportedFn(path) != 0; }

void ImageReaderPlugin::addErrorMessage(BtExceptionHandler& status) const { BtAddError(status, errorMessageFn()); }

bool ImageReaderPlugin::checkReadAccess(const char* path, BtExceptionHandler& status) const {
    if (checkReadAccessFn(path) != 0)
        return true;
    addErrorMessage(status);
    BtReportError(status, "Unable to open \"%s\".", path);
    return false;
}

bool ImageReaderPlugin::timestamp(const char* path, int64_t* value, BtExceptionHandler& status) const {
    const int64_t stamp = timestampFn(path);
    // On failure the caller's value is left as it was.
    if (stamp == 0) {
        addErrorMessage(status);
        return false;
    }
    *value = stamp;
    return true;
}

int ImageReaderPlugin::openImage(const char* path) const { return openImageFn(path); }

void ImageReaderPlugin::closeImage(int handle) const { closeImageFn(handle); }

bool ImageReaderPlugin::imageSize(const char* path, int* width, int* height, BtExceptionHandler& status) const {
    const int handle = openImage(path);
    if (handle < 0) {
        addErrorMessage(status);
        return false;
    }
    const int w = widthFn(handle);
    const int h = heightFn(handle);
    // Closed before the size is judged, so both outcomes give the handle back.
    closeImage(handle);
    if (w <= 0 || h <= 0) {
        addErrorMessage(status);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

uint32_t* ImageReaderPlugin::readImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                                       void* userData, BtExceptionHandler& status) const {
    const int handle = openImage(path);
    if (handle < 0) {
        addErrorMessage(status);
        return nullptr;
    }
    const int w = widthFn(handle);
    const int h = heightFn(handle);
    uint32_t* pixels = nullptr;
    // Each failing step in this chain leaves pixels null and falls through to the shared
    // closeImage below. The range check stands before the two products of w and h, one for the
    // allocation and one for the int count passed to the plug-in.
    if (w <= 0 || h <= 0) {
        addErrorMessage(status);
    } else if (!BgImageSizeIsValid(w, h)) {
        BtReportError(status, "Image size %d x %d is out of range.", w, h);
    } else if ((pixels = allocate(size_t(w) * size_t(h), userData)) == nullptr) {
        BtAddError(status, "Unable to allocate image.");
    } else if (fillFn(handle, pixels, w * h) == 0) {
        addErrorMessage(status);
        // Only the default allocation is known to fit delete[]; a block from another allocate
        // function stays with whoever supplied that function.
        if (allocate == BgAllocatePixelsDefault)
            delete[] pixels;
        pixels = nullptr;
    }
    closeImage(handle);
    // The caller's width and height change only together with a returned image.
    if (pixels != nullptr) {
        *width = w;
        *height = h;
    }
    return pixels;
}
