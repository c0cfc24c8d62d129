// ImageReaderPlugins: the registry of image-reader plug-ins, loaded from the plug-in directory on
// the first request and asked, in loading order, which of them reads a file.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "graphics/BgImagePixels.h"
#include "graphics/ImageReaderPlugin.h"
#include "toolkit/BtVec.h"

class BtExceptionHandler;

/// The loaded plug-ins, in loading order. Every request first runs loadAll; the first plug-in
/// that supports a path serves it. Requests without a status report on BtGlobalExceptionHandler.
class ImageReaderPlugins {
public:
    /// The process-wide registry: empty before main runs, released when the process exits.
    static ImageReaderPlugins& registry();

    ImageReaderPlugins() = default;
    ImageReaderPlugins(const ImageReaderPlugins&) = delete;
    ImageReaderPlugins& operator=(const ImageReaderPlugins&) = delete;
    /// releaseAll.
    ~ImageReaderPlugins();

    /// Once (until releaseAll): loads every "*.so" file of BtPluginsDir, in name order, when that
    /// is a directory; a library that does not load is skipped. Nothing happens, and the next
    /// request tries again, while the plug-in directory is null.
    void loadAll(BtExceptionHandler& status);
    /// The first plug-in that supports path; null when none does.
    ImageReaderPlugin* findPlugin(const char* path);
    /// False when no plug-in supports path; otherwise answer := its read-access check and true.
    bool checkReadAccess(const char* path, bool* answer, BtExceptionHandler& status);
    /// The supporting plug-in's time stamp; false when none supports path or it fails.
    bool timestamp(const char* path, int64_t* value, BtExceptionHandler& status);
    /// The supporting plug-in's image size, its failures on BtGlobalExceptionHandler; false when
    /// none supports path or it fails.
    bool imageSize(const char* path, int* width, int* height);
    /// The supporting plug-in's pixels (ImageReaderPlugin::readImage); null when none supports
    /// path or it fails.
    uint32_t* readImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate, void* userData,
                        BtExceptionHandler& status);
    /// The plug-in's open-image entry point; -1 without a plug-in.
    int openImage(ImageReaderPlugin* plugin, const char* path);
    /// The plug-in's close-image entry point; nothing without a plug-in.
    void closeImage(ImageReaderPlugin* plugin, int handle);
    /// The supporting plug-in and the handle it opened; (null, -1) when none supports path.
    std::pair<ImageReaderPlugin*, int> openWithSupportingPlugin(const char* path);
    /// Releases every plug-in (release function, then the library is closed), empties the
    /// registry and lets the next request load again.
    void releaseAll();

    bool isLoaded() const { return loaded; }
    int count() const { return int(plugins.size()); }
    /// The i-th plug-in in loading order.
    const ImageReaderPlugin& plugin(int i) const { return *plugins[size_t(i)]; }

private:
    ImageReaderPlugin* supporting(const char* path) const;

    bool loaded = false;
    BtVec<std::unique_ptr<ImageReaderPlugin>> plugins;
};
