// BwColors: pixels from colour names and RGB values, and their components and brightness.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Xt's String-to-Pixel conversion of a colour name or "#rrggbb" in the widget's screen and
/// colormap. On failure XtAppError "String to Pixel conversion failed." and the black pixel of the
/// display's default screen.
Pixel BwStringToPixel(Widget widget, const char* color);
/// The pixel of "#rrggbb" formatted from red, green and blue (0 to 255 each).
Pixel BwRGBToPixel(Widget widget, int red, int green, int blue);
/// The XColor of a pixel in the colormap of the widget (of its nearest widget for a gadget).
XColor BwPixelToColor(Widget widget, Pixel pixel);
/// The pixel's red, green and blue as fractions 0 to 1.
void BwPixelToRGB(Widget widget, Pixel pixel, float* red, float* green, float* blue);
/// Xt's Pixel-to-String conversion; XtAppError "Pixel to String conversion failed." and null.
const char* BwPixelToString(Widget widget, Pixel pixel);
/// sqrt(0.299 r² + 0.587 g² + 0.114 b²) of the pixel's fractions: 0 for black, 1 for white.
float BwPixelBrightness(Widget widget, Pixel pixel);
/// 1 when the brightness of the pixel is at least 0.5, else 0.
int BwIsBrightPixel(Widget widget, Pixel pixel);
/// The same test of the widget's "background".
int BwHasBrightBackground(Widget widget);
/// The same test of the widget's "foreground".
int BwHasBrightForeground(Widget widget);
