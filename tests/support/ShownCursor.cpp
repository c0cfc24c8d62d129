// ShownCursor: the cursor the X server shows at the pointer, read back through XFIXES.
#include "tests/support/ShownCursor.h"

#include <algorithm>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

#include <X11/extensions/Xfixes.h>

// Reads cursors back as pixels, so that they can be compared by what is displayed. FontCursorImage
// puts a known font cursor under the pointer and reads it through ShownCursor, which gives a
// reference image. Alpha is the top byte of an ARGB pixel, so one pixel with a nonzero top byte is
// enough here.
bool CursorImage::showsAnything() const {
    return std::any_of(pixels.begin(), pixels.end(), [](unsigned long pixel) { return (pixel >> 24 & 0xFF) != 0; });
}

CursorImage ShownCursor(Display* display) {
    CursorImage shown;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return shown;
    shown.width = image->width;
    shown.height = image->height;
    shown.pixels.assign(image->pixels, image->pixels + size_t(image->width) * image->height);
    XFree(image);
    return shown;
}

CursorImage FontCursorImage(Display* display, unsigned int shape) {
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from intercepting the map request, which could delay or move the
    // window away from the pointer.
    attributes.override_redirect = True;
    attributes.cursor = XCreateFontCursor(display, shape);
    const Window window = XCreateWindow(display, root, 0, 0, 32, 32, 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWCursor, &attributes);
    XMapRaised(display, window);
    XWarpPointer(display, None, window, 0, 0, 0, 0, 16, 16);
    // Waits until the server has processed the map and the warp, so that the image read next is
    // this window's cursor.
    XSync(display, False);
    const CursorImage image = ShownCursor(display);
    XDestroyWindow(display, window);
    XFreeCursor(display, attributes.cursor);
    XSync(display, False);
    return image;
}
