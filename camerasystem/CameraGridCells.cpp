// CameraGridCells: the overview's cells, one per camera of the display data, and what each cell draws.
#include "camerasystem/CameraGridCells.h"

#include <algorithm>

#include "camerasystem/CameraDisplayData.h"

// The pointers put into params refer to lists inside display, so params must not be used after
// those lists are resized or replaced.
void buildGridCells(const CameraDisplayData& display, const ImageSize& size, BgCameraGrid& grid,
                    BtDArray<CameraDrawParams>& params) {
    const int count = std::min({display.allGlobs.size, display.frameDisabledStates.size,
                                display.allCircularMasks.size, display.allRectangularMasks.size,
                                display.imageRegions.size});
    // Emptied first so that no cell carries over from an earlier build; the label below is written
    // for the displayed camera only and would otherwise linger on another cell.
    grid.cameras.resize(0);
    grid.cameras.resize(count);
    params.setSize(count);
    for (int i = 0; i < count; ++i) {
        const BtNullable<BtDArray<BhRectangularMask> >& rectangles = display.allRectangularMasks[i];
        params[i] = CameraDrawParams{display.frameDisabledStates[i], &display.allGlobs[i], nullptr,
                                     rectangles.isNull ? nullptr : &rectangles.value, &display.allCircularMasks[i]};
        BgCameraGrid::Camera& cell = grid.cameras[i];
        cell.region = display.imageRegions[i].isZero() ? display.currentRegion : display.imageRegions[i];
        ImageSize cellSize = size;
        // Only without a common size does a cell use its own region, so cells may then differ in
        // size.
        if (cellSize.width == 0) {
            const BtNullable<ImageSize> own = imageSizeOfRegion(cell.region);
            cellSize = own.isNull ? kDefaultCameraImageSize : own.value;
        }
        cell.imageWidth = cellSize.width;
        cell.imageHeight = cellSize.height;
        cell.highlighted = !display.currentCamera.isNull && display.currentCamera.value == i + 1;
        if (!display.displayedCamera.isNull && display.displayedCamera.value.number == i + 1) {
            BtStr number;
            // The line break and opening parenthesis belong to the number part: camera 3 named
            // Left is labelled "3", then "(Left)" on the next line.
            number.format("%d\n(", i + 1);
            cell.label = number + display.displayedCamera.value.name + ")";
        }
    }
}
