// BwColors: pixels from colour names and RGB values, and their components and brightness.
#include "widgets/BwColors.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Converts between colour names, RGB values and pixels through Xt's converters and the widget's
// colormap. Queries run in a chain: the bright tests call brightness, which gets a weighted value
// from BwPixelBrightness, which takes fractions from BwPixelToRGB, which asks the X server through
// BwPixelToColor. A gadget has no colormap of its own, so that last step reads its parent's.
Widget nearestWidget(Widget widget) { return XtIsWidget(widget) ? widget : XtParent(widget); }

int brightness(Widget widget, Pixel pixel) { return BwPixelBrightness(widget, pixel) >= 0.5f ? 1 : 0; }

// The pixel stays 0 when the widget has no resource of this name, as Xt then leaves the variable
// alone.
Pixel pixelResource(Widget widget, const char* name) {
    Pixel pixel = 0;
    XtVaGetValues(widget, name, &pixel, nullptr);
    return pixel;
}

} // namespace

Pixel BwStringToPixel(Widget widget, const char* color) {
    XrmValue from;
    from.addr = const_cast<char*>(color);
    // The size counts the terminating NUL, which belongs to an Xt string value.
    from.size = static_cast<unsigned>(strlen(color) + 1);
    Pixel pixel = 0;
    XrmValue to;
    // With an address and size supplied, Xt writes the result into the local variable.
    to.addr = reinterpret_cast<XPointer>(&pixel);
    to.size = sizeof pixel;
    if (!XtConvertAndStore(widget, XtRString, &from, XtRPixel, &to)) {
        XtAppError(XtWidgetToApplicationContext(widget), "String to Pixel conversion failed.");
        // Reached only if an installed error handler returns; Xt's default one exits.
        Display* display = XtDisplayOfObject(widget);
        return BlackPixel(display, DefaultScreen(display));
    }
    return pixel;
}

Pixel BwRGBToPixel(Widget widget, int red, int green, int blue) {
    char text[16];
    // The mask keeps each part at two digits, so 256 becomes 00 and the text is 7 characters long.
    snprintf(text, sizeof text, "#%02x%02x%02x", red & 0xff, green & 0xff, blue & 0xff);
    return BwStringToPixel(widget, text);
}

XColor BwPixelToColor(Widget widget, Pixel pixel) {
    Widget owner = nearestWidget(widget);
    Colormap colormap = 0;
    XtVaGetValues(owner, XtNcolormap, &colormap, nullptr);
    XColor color;
    memset(&color, 0, sizeof color);
    color.pixel = pixel;
    // XQueryColor takes the pixel from the structure and fills in its 16-bit components.
    XQueryColor(XtDisplay(owner), colormap, &color);
    return color;
}

void BwPixelToRGB(Widget widget, Pixel pixel, float* red, float* green, float* blue) {
    const XColor color = BwPixelToColor(widget, pixel);
    *red = static_cast<float>(color.red / 65535.0);
    *green = static_cast<float>(color.green / 65535.0);
    *blue = static_cast<float>(color.blue / 65535.0);
}

const char* BwPixelToString(Widget widget, Pixel pixel) {
    XrmValue from;
    from.addr = reinterpret_cast<XPointer>(&pixel);
    from.size = sizeof pixel;
    XrmValue to;
    to.addr = nullptr;
    to.size = 0;
    if (!XtConvertAndStore(widget, XtRPixel, &from, XtRString, &to)) {
        XtAppError(XtWidgetToApplicationContext(widget), "Pixel to String conversion failed.");
        return nullptr;
    }
    // Xt has pointed to.addr at storage holding a string pointer, hence the extra dereference.
    return *reinterpret_cast<const char**>(to.addr);
}

float BwPixelBrightness(Widget widget, Pixel pixel) {
    float r = 0, g = 0, b = 0;
    BwPixelToRGB(widget, pixel, &r, &g, &b);
    // The weights add up to 1, so a grey keeps its own fraction: 128 of 255 gives about 0.502 and
    // counts as bright, 127 gives 0.498 and does not.
    return std::sqrt(0.299f * r * r + 0.587f * g * g + 0.114f * b * b);
}

int BwIsBrightPixel(Widget widget, Pixel pixel) { return brightness(widget, pixel); }

int BwHasBrightBackground(Widget widget) { return brightness(widget, pixelResource(widget, XtNbackground)); }

int BwHasBrightForeground(Widget widget) { return brightness(widget, pixelResource(widget, XtNforeground)); }
