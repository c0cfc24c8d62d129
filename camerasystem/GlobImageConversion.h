// GlobImageConversion: conversions between a camera's glob coordinates and its image pixels.
#pragma once

#include "toolkit/BtGlobCoords.h"
#include "toolkit/BtGlobImageRegion.h"

// Glob positions, circles and mask rectangles are held in the glob coordinates of their camera;
// its image region maps them onto its image. An unset (all-zero) region means the 512 x 440 glob
// space over the whole image, in which integer image coordinates are pixel corners; in a set
// region they are pixel centres, so the two differ by half a pixel.

/// A position in image pixels.
struct ImagePoint {
    float x;
    float y;
};

/// The size of a camera image in pixels.
struct ImageSize {
    int width;
    int height;
};

/// The size that stands in for one that is not known yet, and for a side of 0 or less.
constexpr ImageSize kDefaultCameraImageSize = {640, 480};

/// The image size and the region of one camera, as the conversions take them; neither is owned.
struct GlobImageConversion {
    const ImageSize* imageSize;
    const BtGlobImageRegion* region;
};

/// A zero region: (x w / 512, y h / 440) in single precision; otherwise BtGlobImageRegion::toImage
/// (a degenerate region maps through the default region of the size). A side of 0 or less counts
/// as the side of kDefaultCameraImageSize, so nothing is divided by zero.
ImagePoint globToImage(const BtGlobCoords& point, const ImageSize& size, const BtGlobImageRegion& region);
/// The inverse of globToImage: a zero region gives (512 / w x, 440 / h y) computed in double
/// precision; otherwise BtGlobImageRegion::fromImage. Sides as in globToImage.
BtGlobCoords imageToGlob(const ImagePoint& point, const ImageSize& size, const BtGlobImageRegion& region);

/// globToImage with the size and region of conversion.
ImagePoint globToImage(const BtGlobCoords& point, const GlobImageConversion& conversion);
/// imageToGlob with the size and region of conversion.
BtGlobCoords imageToGlob(const ImagePoint& point, const GlobImageConversion& conversion);

/// The region with which the region formulas give what the zero region gives: xMin = -0.5 / w 512,
/// xMax = xMin + 512, yMin = -0.5 / h 440, yMax = yMin + 440. Sides as in globToImage.
BtGlobImageRegion defaultGlobRegion(const ImageSize& size);
