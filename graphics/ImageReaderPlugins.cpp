// ImageReaderPlugins: loading the plug-in directory and routing requests to a plug-in.
#include "graphics/ImageReaderPlugins.h"

#include "toolkit/BtDirDetails.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"

namespace {

// Keeps the image-reader plug-ins of one directory and hands a request for a path to the first
// plug-in that supports it. Requests that take only a path load the directory on demand, ask the
// plug-ins in loading order through supporting, and forward to the one chosen; openImage and
// closeImage instead work on a plug-in the caller already holds. Plug-in pointers handed out stay
// owned by the registry and are no longer valid after releaseAll.
constexpr const char* kPluginPattern = "*.so";

ImageReaderPlugins processRegistry;

}  // namespace

ImageReaderPlugins& ImageReaderPlugins::registry() { return processRegistry; }

ImageReaderPlugins::~ImageReaderPlugins() { releaseAll(); }

void ImageReaderPlugins::loadAll(BtExceptionHandler& status) {
    if (loaded)
        return;
    const BtStr directory = BtPluginsDir();
    if (directory.isNull())
        return;
    // Set before the directory is examined, so a missing directory or one without libraries also
    // counts as loaded and is not scanned again until releaseAll clears the flag.
    loaded = true;
    if (!BtIsDirectory(directory.cStr()))
        return;
    // The sort order decides precedence: when a.so and b.so both support a path, a.so is asked
    // first and serves it.
    const BtDArray<BtStr> names = BtListDirectory(directory.cStr(), BtDirDetails::kFilesOnly, BtDirDetails::kSortByName,
                                                  BtNullable<int>(BtDirDetails::kAscending), kPluginPattern);
    for (int i = 0; i < names.size; ++i) {
        std::unique_ptr<ImageReaderPlugin> plugin = ImageReaderPlugin::load(BtJoinPath(directory, names.items[i]).cStr(),
                                                                            status);
        if (plugin != nullptr)
            plugins.push_back(std::move(plugin));
    }
}

ImageReaderPlugin* ImageReaderPlugins::supporting(const char* path) const {
    for (const std::unique_ptr<ImageReaderPlugin>& plugin : plugins) {
        if (plugin->isSupported(path))
            return plugin.get();
    }
    return nullptr;
}

ImageReaderPlugin* ImageReaderPlugins::findPlugin(const char* path) {
    loadAll(BtGlobalExceptionHandler);
    return supporting(path);
}

bool ImageReaderPlugins::checkReadAccess(const char* path, bool* answer, BtExceptionHandler& status) {
    loadAll(status);
    ImageReaderPlugin* plugin = supporting(path);
    // The result tells whether a plug-in answered, not whether reading is allowed; without a
    // plug-in *answer is left unwritten.
    if (plugin == nullptr)
        return false;
    *answer = plugin->checkReadAccess(path, status);
    return true;
}

bool ImageReaderPlugins::timestamp(const char* path, int64_t* value, BtExceptionHandler& status) {
    loadAll(status);
    ImageReaderPlugin* plugin = supporting(path);
    return plugin != nullptr && plugin->timestamp(path, value, status);
}

bool ImageReaderPlugins::imageSize(const char* path, int* width, int* height) {
    ImageReaderPlugin* plugin = findPlugin(path);
    return plugin != nullptr && plugin->imageSize(path, width, height, BtGlobalExceptionHandler);
}

uint32_t* ImageReaderPlugins::readImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate,
                                        void* userData, BtExceptionHandler& status) {
    loadAll(status);
    ImageReaderPlugin* plugin = supporting(path);
    return plugin != nullptr ? plugin->readImage(path, width, height, allocate, userData, status) : nullptr;
}

int ImageReaderPlugins::openImage(ImageReaderPlugin* plugin, const char* path) {
    return plugin != nullptr ? plugin->openImage(path) : -1;
}

void ImageReaderPlugins::closeImage(ImageReaderPlugin* plugin, int handle) {
    if (plugin != nullptr)
        plugin->closeImage(handle);
}

std::pair<ImageReaderPlugin*, int> ImageReaderPlugins::openWithSupportingPlugin(const char* path) {
    ImageReaderPlugin* plugin = findPlugin(path);
    if (plugin == nullptr)
        return {nullptr, -1};
    // The plug-in travels with its handle because closeImage needs both, and the handle is passed
    // back to the plug-in that issued it.
    return {plugin, plugin->openImage(path)};
}

void ImageReaderPlugins::releaseAll() {
    plugins.clear();
    loaded = false;
}
