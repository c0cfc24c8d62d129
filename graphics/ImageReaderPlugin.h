// ImageReaderPlugin: one image-reader plug-in library, loaded with dlopen, and its entry points.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/BgImagePixels.h"
#include "toolkit/BtStr.h"

class BtExceptionHandler;

/// A loaded plug-in. Every library exports, under these exact names, the entry points below;
/// paths are NUL-terminated byte strings.
class ImageReaderPlugin {
public:
    /// () -> int: called once after loading; 0 means failure.
    static constexpr const char* kInitSymbol = "orvik_init_image_reader_plugin";
    /// (): called before the library is closed.
    static constexpr const char* kReleaseSymbol = "orvik_release_image_reader_plugin";
    /// The image-reader entry points, in the order they are resolved.
    static constexpr const char* kIsSupportedSymbol = "orvik_image_reader_image_is_supported";
    static constexpr const char* kCheckReadAccessSymbol = "orvik_image_reader_check_image_read_access";
    static constexpr const char* kOpenImageSymbol = "orvik_image_reader_open_image";
    static constexpr const char* kTimestampSymbol = "orvik_image_reader_get_image_timestamp";
    static constexpr const char* kWidthSymbol = "orvik_image_reader_get_image_width";
    static constexpr const char* kHeightSymbol = "orvik_image_reader_get_image_height";
    static constexpr const char* kFillSymbol = "orvik_image_reader_fill_image_pixel_buffer";
    static constexpr const char* kCloseImageSymbol = "orvik_image_reader_close_image";
    static constexpr const char* kErrorMessageSymbol = "orvik_image_reader_get_error_message";

    using InitFunction = int (*)();
    using ReleaseFunction = void (*)();
    /// (path) -> non-zero when the plug-in reads the file.
    using IsSupportedFunction = int (*)(const char* path);
    /// (path) -> non-zero when the file can be read.
    using CheckReadAccessFunction = int (*)(const char* path);
    /// (path) -> a handle; negative on failure.
    using OpenImageFunction = int (*)(const char* path);
    /// (path) -> a time stamp; 0 on failure.
    using TimestampFunction = int64_t (*)(const char* path);
    /// (handle) -> the width or height; above 0 unless it failed.
    using SizeFunction = int (*)(int handle);
    /// (handle, pixels, width × height) -> 0 on failure; fills 32-bit words, red in the top byte.
    using FillFunction = int (*)(int handle, uint32_t* pixels, int count);
    /// (handle): ends the use of a handle.
    using CloseImageFunction = void (*)(int handle);
    /// () -> the message of the plug-in's last failure.
    using ErrorMessageFunction = const char* (*)();

    /// Loads the library at path (RTLD_NOW), resolves the release function and all nine
    /// image-reader entry points, then calls the init function. A missing init function or a
    /// library that does not load gives null without a message; an unreadable file, a missing
    /// entry point or a failing init pushes the reason and "Error loading plugin: <path>" or "Error
    /// loading image reading plugin: <path>" onto status, the latter turned into a warning, and
    /// gives null. The library is closed again whenever null is returned.
    static std::unique_ptr<ImageReaderPlugin> load(const char* path, BtExceptionHandler& status);

    ImageReaderPlugin(const ImageReaderPlugin&) = delete;
    ImageReaderPlugin& operator=(const ImageReaderPlugin&) = delete;
    /// Calls the release function, then closes the library.
    ~ImageReaderPlugin();

    const BtStr& path() const { return libraryPath; }

    /// True when the plug-in reads the file.
    bool isSupported(const char* path) const;
    /// The plug-in's read-access answer; on 0 its error message and "Unable to open \"<path>\"."
    /// are pushed onto status as errors.
    bool checkReadAccess(const char* path, BtExceptionHandler& status) const;
    /// The plug-in's time stamp; 0 pushes its error message onto status and gives false.
    bool timestamp(const char* path, int64_t* value, BtExceptionHandler& status) const;
    /// Opens, asks width and height, closes. A failed open or a size of 0 or less pushes the
    /// plug-in's error message onto status and gives false; width and height are set otherwise.
    bool imageSize(const char* path, int* width, int* height, BtExceptionHandler& status) const;
    /// Opens; width and height must be above 0 (the plug-in's error message otherwise) and at most
    /// kBgMaxImageSide ("Image size <w> x <h> is out of range."); pixels from allocate (width ×
    /// height, userData) ("Unable to allocate image." when null); fill. On success width and
    /// height are set and the pixels returned; every failure closes an opened handle and gives
    /// null, and pixels from the default allocation are freed again.
    uint32_t* readImage(const char* path, int* width, int* height, BgAllocatePixelsFunction allocate, void* userData,
                        BtExceptionHandler& status) const;
    /// The open-image entry point.
    int openImage(const char* path) const;
    /// The close-image entry point.
    void closeImage(int handle) const;
    /// Pushes the plug-in's error message onto status as an error (its text, never a format).
    void addErrorMessage(BtExceptionHandler& status) const;

private:
    ImageReaderPlugin() = default;
    static std::unique_ptr<ImageReaderPlugin> loadLibrary(const char* path, BtExceptionHandler& status);

    void* library = nullptr;
    BtStr libraryPath;
    IsSupportedFunction isSupportedFn = nullptr;
    CheckReadAccessFunction checkReadAccessFn = nullptr;
    OpenImageFunction openImageFn = nullptr;
    TimestampFunction timestampFn = nullptr;
    SizeFunction widthFn = nullptr;
    SizeFunction heightFn = nullptr;
    FillFunction fillFn = nullptr;
    CloseImageFunction closeImageFn = nullptr;
    ReleaseFunction releaseFn = nullptr;
    ErrorMessageFunction errorMessageFn = nullptr;
};
