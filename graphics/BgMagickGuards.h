// BgMagickGuards: owners of MagickCore's records, for the files that talk to MagickCore directly.
#pragma once

// The deprecated part of MagickCore declares names of its own that this project uses.
#define MAGICKCORE_EXCLUDE_DEPRECATED 1
#include <magick/MagickCore.h>

/// Destroys the image it holds (null allowed).
struct BgMagickImageGuard {
    Image* image;
    ~BgMagickImageGuard() {
        if (image != nullptr)
            DestroyImage(image);
    }
};

/// A fresh image-info record, destroyed with the guard.
struct BgMagickImageInfoGuard {
    ImageInfo* info = AcquireImageInfo();
    ~BgMagickImageInfoGuard() { DestroyImageInfo(info); }
};

/// A fresh exception record, destroyed with the guard.
struct BgMagickExceptionGuard {
    ExceptionInfo* info = AcquireExceptionInfo();
    ~BgMagickExceptionGuard() { DestroyExceptionInfo(info); }
};
