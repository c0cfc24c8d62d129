// BgDrawPixels: the one routine that puts 32-bit pixels into the frame buffer.
#pragma once

// Pixels are 32-bit words, red in the top byte, then green, blue and alpha in the low byte (in
// memory alpha, blue, green, red: GL_ABGR_EXT bytes); rows run from the bottom row up.

/// The depth of a pixel image that has none: it is drawn just in front of the far plane.
constexpr float kBgNoDepth = 3.4028235e38f;

/// Draws width x height pixels with their lower left corner at (x, y) of the viewport, which may
/// lie outside it. A depth other than kBgNoDepth is an eye-space distance: the image is drawn at
/// the depth the current projection gives the point (0, 0, -depth), kept inside the depth
/// range. The alpha bytes are scaled by opacity; the current pixel zoom applies, and the unpack
/// alignment is 4 afterwards. drawOpaque has no effect.
void BgDrawPixels(const unsigned int* pixels, int x, int y, int width, int height, float depth,
                  float opacity, bool drawOpaque = false);

/// True when some pixel's alpha byte is not 255; false without pixels.
bool hasTransparency(const unsigned int* pixels, int width, int height);
