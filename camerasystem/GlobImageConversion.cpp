// GlobImageConversion: conversions between a camera's glob coordinates and its image pixels.
#include "camerasystem/GlobImageConversion.h"

namespace {

// Glob units across and down a whole image in the default glob space.
constexpr float kGlobUnitsPerPixelX = 0.001953125f;
constexpr float kGlobSpaceHeight = 440.0f;
constexpr double kGlobSpaceWidthD = 512.0;
constexpr double kGlobSpaceHeightD = 440.0;

// Each side is replaced on its own, so 0 x 300 becomes 640 x 300. The conversions divide by these
// sides or scale with them, so they take the size from here and not from their argument.
ImageSize usableSize(const ImageSize& size) {
    return ImageSize{size.width > 0 ? size.width : kDefaultCameraImageSize.width,
                     size.height > 0 ? size.height : kDefaultCameraImageSize.height};
}

}  // namespace

ImagePoint globToImage(const BtGlobCoords& point, const ImageSize& size, const BtGlobImageRegion& region) {
    const ImageSize s = usableSize(size);
    ImagePoint image;
    if (region.isZero()) {
        // The factor is 1/512, which a float holds exactly: x 256 on an image 640 wide gives 256 *
        // 640 / 512 = 320. 1/440 has no exact binary form, so the row below divides instead.
        image.x = point.x * static_cast<float>(s.width) * kGlobUnitsPerPixelX;
        image.y = point.y * static_cast<float>(s.height) / kGlobSpaceHeight;
    } else {
        region.toImage(point.x, point.y, s.width, s.height, image.x, image.y);
    }
    return image;
}

BtGlobCoords imageToGlob(const ImagePoint& point, const ImageSize& size, const BtGlobImageRegion& region) {
    const ImageSize s = usableSize(size);
    BtGlobCoords glob;
    if (region.isZero()) {
        // The product stays in double and is rounded to float once, at the end: pixel 320 of 640
        // gives 512 / 640 * 320 = 256.
        glob.x = static_cast<float>(kGlobSpaceWidthD / s.width * point.x);
        glob.y = static_cast<float>(kGlobSpaceHeightD / s.height * point.y);
    } else {
        region.fromImage(point.x, point.y, s.width, s.height, glob.x, glob.y);
    }
    return glob;
}

// Both pointers are dereferenced unchecked, so they must be set and their targets still alive at
// the call.
ImagePoint globToImage(const BtGlobCoords& point, const GlobImageConversion& conversion) {
    return globToImage(point, *conversion.imageSize, *conversion.region);
}

BtGlobCoords imageToGlob(const ImagePoint& point, const GlobImageConversion& conversion) {
    return imageToGlob(point, *conversion.imageSize, *conversion.region);
}

BtGlobImageRegion defaultGlobRegion(const ImageSize& size) {
    const ImageSize s = usableSize(size);
    // Half an image pixel in glob units, negative because pixel 0 has its centre at 0 in a set
    // region and its edge half a pixel before. A width of 640 gives -0.4, and so an xMax of 511.6.
    const double xMin = -0.5 / s.width * kGlobSpaceWidthD;
    const double yMin = -0.5 / s.height * kGlobSpaceHeightD;
    return BtGlobImageRegion(static_cast<float>(xMin), static_cast<float>(xMin + kGlobSpaceWidthD),
                             static_cast<float>(yMin), static_cast<float>(yMin + kGlobSpaceHeightD));
}
