// ShownCursor: the cursor the X server shows at the pointer, read back through the XFIXES
// extension, for tests of the cursors the program defines on its windows.
#pragma once

#include <vector>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

/// A cursor as the server shows it: its size and ARGB pixels.
struct CursorImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const CursorImage& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    /// Some pixel is not wholly transparent.
    bool showsAnything() const;
};

/// The cursor shown at the pointer now; empty when the server has no XFIXES.
CursorImage ShownCursor(Display* display);
/// What the server shows for the standard font cursor shape, read over a window of its own for a
/// moment; the pointer is left where that window was.
CursorImage FontCursorImage(Display* display, unsigned int shape);
