// CameraDisplayData: everything the camera views draw: the current camera and every camera's
// globs, masks, regions and frame states, the live globs, the mask drag and selection.
#include "camerasystem/CameraDisplayData.h"

#include <algorithm>
#include <cmath>

#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraGridCells.h"
#include "hostclient/BhDovraLiveFeatFrame.h"

namespace {

// The glob size of a scan-mode glob: this share of the image width.
constexpr float kScanGlobSizePerPixel = 0.001953125f;
// A live glob is kept when (kRatioBase + major) / (kRatioBase + minor) is at most kMaxGlobRatio.
constexpr float kRatioBase = 4.0f;
constexpr float kMaxGlobRatio = 1.5f;

// The side of an extent rounded to whole pixels; 0 when that is no usable image side.
int sideOfExtent(float low, float high, int largest) {
    // The subtraction is done in double so that float rounding cannot shift the side, and fabs
    // accepts the extent's ends in either order. Halves round up: 639.5 becomes 640, while 0.4
    // becomes 0 and is refused below.
    const double side = std::floor(std::fabs(static_cast<double>(high) - low) + 0.5);
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. A NaN fails the first comparison and so also gives 0.
    return side >= 1.0 && side <= largest ? static_cast<int>(side) : 0;
}

bool sameMask(const BhRectangularMask& a, const BhRectangularMask& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The same masks with the same values, in order.
bool sameRectangles(const BtDArray<BhRectangularMask>& a, const BtDArray<BhRectangularMask>& b) {
    // The sizes are compared first because std::equal takes its length from a alone and would read
    // past the end of a shorter b.
    return a.size == b.size && std::equal(a.items, a.items + a.size, b.items, sameMask);
}

bool sameCircles(const BtDArray<BhCircularMask>& a, const BtDArray<BhCircularMask>& b) {
    return a.size == b.size && std::equal(a.items, a.items + a.size, b.items, sameCircle);
}

}  // namespace

BtNullable<ImageSize> imageSizeOfRegion(const BtGlobImageRegion& region) {
    if (region.isZero())
        return BtNullable<ImageSize>();
    const int width = sideOfExtent(region.xMin, region.xMax, BhDovraProtocol::kMaxImageWidth);
    const int height = sideOfExtent(region.yMin, region.yMax, BhDovraProtocol::kMaxImageHeight);
    // One unusable side rejects the whole size, so callers never get a width without a height.
    if (width == 0 || height == 0)
        return BtNullable<ImageSize>();
    return ImageSize{width, height};
}

void CameraDisplayData::setFrameDisabledStates(const BtArray<bool>& flags) {
    frameDisabledStates.setSize(flags.size);
    std::copy(flags.items, flags.items + flags.size, frameDisabledStates.items);
}

void CameraDisplayData::setAspect(float x, float y) {
    aspectX = x;
    aspectY = y;
}

// Not a plain getter: the first usable region fixes imageSize for later calls with other regions
// too, until setImageSize replaces it. A width of 0 alone marks the size as unknown.
ImageSize CameraDisplayData::imageSizeFor(const BtGlobImageRegion& region) {
    if (currentRegion.isZero())
        currentRegion = region;
    if (imageSize.width == 0) {
        const BtNullable<ImageSize> size = imageSizeOfRegion(region);
        // The default is returned without being stored, so a later call with a usable region can
        // still set the real size.
        if (size.isNull)
            return kDefaultCameraImageSize;
        imageSize = size.value;
    }
    return imageSize;
}

void CameraDisplayData::globsFromPositions(BtDArray<GlobStats>& out, const GlobList& list,
                                           const BtGlobImageRegion& region) {
    const ImageSize size = imageSizeFor(region);
    // A negative count becomes 0 and a large one is cut to the per-camera maximum, which bounds
    // the reads of list.points below.
    const int count = std::max(0, std::min(list.count, BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera));
    // Positions carry no shape, so each glob gets a nominal extent that grows with the image: a
    // width of 640 gives 640 / 512 = 1.25 pixels.
    const float extent = static_cast<float>(size.width) * kScanGlobSizePerPixel;
    out.setSize(count);
    for (int i = 0; i < count; ++i) {
        const ImagePoint p = globToImage(BtGlobCoords{list.points[i].x, list.points[i].y}, size, region);
        out[i] = GlobStats{p.x, p.y, 0.0f, extent, extent, extent};
    }
}

void CameraDisplayData::setCurrentGlobs(const GlobList* list, const BtGlobImageRegion& region) {
    // A null list empties globs and returns before imageSizeFor, so it leaves currentRegion and
    // imageSize as they were.
    if (list == nullptr) {
        globs.setSize(0);
        return;
    }
    globsFromPositions(globs, *list, region);
}

void CameraDisplayData::setAllGlobs(const BtArray<GlobList>& lists, int count,
                                    const BtArray<BtGlobImageRegion>& regions) {
    const int cameras = std::max(0, std::min(count, lists.size));
    allGlobs.resize(cameras);
    // Each list is converted with its own region, but the image size is shared: once it is known,
    // all following lists use it. The first nonzero region can also become currentRegion when that
    // is still zero.
    for (int i = 0; i < cameras; ++i)
        globsFromPositions(allGlobs[i], lists[i], i < regions.size ? regions[i] : BtGlobImageRegion());
}

void CameraDisplayData::setLiveFrame(const BtArray<BhDovraProtocol::Segment>& segments) {
    // The components form a chain in globPool: extractGlobs returns the id of the newest, older
    // leads to the next, and a negative id ends it. A frame without components therefore skips the
    // loop.
    const int newest = extractGlobs(segments.items, segments.size, globPool);
    // Sized once for every component, then cut to those kept: no allocation per glob.
    globs.setSize(countGlobComponents(globPool, newest));
    int kept = 0;
    for (int id = newest; id >= 0; id = globPool[id].older) {
        const GlobAccumulator& component = globPool[id];
        // The shape is computed in aspect-scaled pixels only for the test; what is stored is the
        // shape in plain image pixels, as the drawing needs it.
        const GlobStats judged = globShape(component, aspectX, aspectY);
        // The base softens the ratio for small globs, whose axes are coarse: axes 2 and 1 give 6 /
        // 5 = 1.2 and pass, while 20 and 10 give 24 / 14, about 1.71, and are dropped.
        if ((kRatioBase + judged.major) / (kRatioBase + judged.minor) <= kMaxGlobRatio)
            globs[kept++] = globShape(component, 1.0f, 1.0f);
    }
    globs.setSize(kept);
}

void CameraDisplayData::setCircularMasks(const BtDArray<BhCircularMask>& masks, bool scan) {
    // The revision moves only for a real difference, so setting the same list repeatedly does not
    // count as a change. The colour flag is set either way and does not touch the revision.
    if (!sameCircles(masks, circularMasks)) {
        circularMasks = masks;
        ++circularMasksRevision;
    }
    circleColourFlag = scan ? 1 : 0;
}

void CameraDisplayData::setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, bool scan) {
    for (int i = 0; i < masks.size; ++i) {
        // The comparison needs the old lists, so it runs before the assignment below. A camera
        // that had no list before counts as changed.
        if (i >= allCircularMasks.size || !sameCircles(masks[i], allCircularMasks[i]))
            bumpMaskRevision(i);
    }
    allCircularMasks = masks;
    circleColourFlag = scan ? 1 : 0;
}

void CameraDisplayData::setCameraCircularMasks(int cameraIndex, const BtDArray<BhCircularMask>& masks, bool scan) {
    // An unknown camera returns before the colour flag is set, so such a call changes nothing at
    // all.
    if (cameraIndex < 0 || cameraIndex >= allCircularMasks.size)
        return;
    if (!sameCircles(masks, allCircularMasks[cameraIndex])) {
        allCircularMasks[cameraIndex] = masks;
        bumpMaskRevision(cameraIndex);
    }
    circleColourFlag = scan ? 1 : 0;
}

void CameraDisplayData::setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) {
    for (int i = 0; i < masks.size; ++i) {
        // Known and unknown are compared before the values, so the lists themselves are compared
        // only when both are known.
        if (i >= allRectangularMasks.size || masks[i].isNull != allRectangularMasks[i].isNull ||
            (!masks[i].isNull && !sameRectangles(masks[i].value, allRectangularMasks[i].value)))
            bumpMaskRevision(i);
    }
    allRectangularMasks = masks;
}

void CameraDisplayData::bumpMaskRevision(int cameraIndex) {
    if (cameraIndex < 0)
        return;
    // The array grows on demand and the new entries start at 0, matching what maskRevision reports
    // for a camera never bumped. A first bump of index 3 gives 0, 0, 0, 1.
    if (cameraIndex >= maskRevisions.size) {
        const int old = maskRevisions.size;
        maskRevisions.setSize(cameraIndex + 1);
        std::fill(maskRevisions.items + old, maskRevisions.items + maskRevisions.size, 0u);
    }
    ++maskRevisions[cameraIndex];
}

unsigned int CameraDisplayData::maskRevision(int cameraIndex) const {
    return cameraIndex >= 0 && cameraIndex < maskRevisions.size ? maskRevisions[cameraIndex] : 0u;
}

void CameraDisplayData::setRectangularMasks(const BtDArray<BhRectangularMask>& masks) {
    // The selection is an index into this list, so it survives only while the list stays equal; in
    // another list it could point at a different mask.
    if (sameRectangles(masks, rectangularMasks))
        return;
    rectangularMasks = masks;
    selectedMaskIndex = BtNullable<int>();
}

BtGlobCoords CameraDisplayData::windowToGlob(int x, int y, const ImageSize& size) const {
    const BgImageView::Point image = imageView.windowPixelToImage(x, y);
    // Changes from image coordinates with y upwards and pixel centres at halves to rows counted
    // from the top with centres at whole numbers. For a height of 480, (10.5, 479.5) becomes (10,
    // 0).
    const ImagePoint point = {image.x - 0.5f, static_cast<float>(size.height) - image.y - 0.5f};
    return imageToGlob(point, size, currentRegion);
}

BhRectangularMask CameraDisplayData::rectFromCorners(int x1, int y1, int x2, int y2) {
    const ImageSize size = imageSizeFor(currentRegion);
    const BtGlobCoords a = windowToGlob(x1, y1, size);
    const BtGlobCoords b = windowToGlob(x2, y2, size);
    BhRectangularMask rectangle;
    // The corners are ordered after the conversion, so the result is valid whichever way the drag
    // went and whichever way the axes map to glob coordinates.
    rectangle.x1 = std::min(a.x, b.x);
    rectangle.y1 = std::min(a.y, b.y);
    rectangle.x2 = std::max(a.x, b.x);
    rectangle.y2 = std::max(a.y, b.y);
    return rectangle;
}

bool CameraDisplayData::selectMaskAt(int x, int y) {
    const BtGlobCoords point = windowToGlob(x, y, imageSizeFor(currentRegion));
    // Where masks overlap, the one with the lowest index wins.
    for (int i = 0; i < rectangularMasks.size; ++i) {
        if (rectangularMasks[i].contains(point.x, point.y)) {
            selectedMaskIndex = i;
            return true;
        }
    }
    selectedMaskIndex = BtNullable<int>();
    return false;
}

BtNullable<BhRectangularMask> CameraDisplayData::selectedMask() const {
    // The range is checked as well as null because both members are public and the list can be
    // changed without setRectangularMasks clearing the index.
    if (selectedMaskIndex.isNull || selectedMaskIndex.value < 0 || selectedMaskIndex.value >= rectangularMasks.size)
        return BtNullable<BhRectangularMask>();
    return rectangularMasks[selectedMaskIndex.value];
}

BgImageView::CamDrawInfo* CameraDisplayData::viewStateOf(const BtNullable<int>& camera) {
    if (camera.isNull || camera.value < 1 || camera.value > cameraDrawInfos.size)
        return nullptr;
    return &cameraDrawInfos[camera.value - 1];
}

int CameraDisplayData::cameraAtPoint(int x, int y) const {
    BgCameraGrid grid;
    BtDArray<CameraDrawParams> params;
    // The cells are rebuilt by the function that defines the layout, so the hit test follows the
    // current state. imageSize is passed as it is: a width of 0 lets each cell take the size of
    // its own region.
    buildGridCells(*this, imageSize, grid, params);
    const CameraGridViewExtent extent = cameraGridViewExtent();
    // The extent is inclusive, hence the + 1: 0 to 639 is 640 pixels wide.
    const BgCameraGrid::Size area = {extent.x1 - extent.x0 + 1, extent.y1 - extent.y0 + 1};
    // The row is turned to count from the bottom: with y0 = 0 and y1 = 479, window row 0 becomes
    // 479.
    return grid.cameraAt(x, (extent.y1 - extent.y0) - y, area);
}
