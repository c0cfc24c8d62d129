// CameraGridCells: the overview's cells, one per camera of the display data, and what each cell draws.
#pragma once

#include "camerasystem/GlobExtraction.h"
#include "camerasystem/GlobImageConversion.h"
#include "graphics/BgCameraGrid.h"
#include "hostclient/BhCircularMask.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtDArray.h"

class CameraDisplayData;

/// What one grid cell draws; the lists stay the display data's.
struct CameraDrawParams {
    /// The camera's frame is disabled.
    bool disabled;
    const BtDArray<GlobStats>* globs;
    /// Grey pixels; always null in the grid.
    const unsigned char* image;
    /// Null while the camera's rectangular masks are unknown.
    const BtDArray<BhRectangularMask>* rectangularMasks;
    const BtDArray<BhCircularMask>* circularMasks;
};

/// One cell per camera of the display's per-camera lists (their shortest length bounds the
/// cameras): the camera's region (the current region where its own is zero), size as image size
/// (or, when size has width 0, the size of the cell's region, kDefaultCameraImageSize without
/// one), highlighted for the current camera, and for the displayed camera the label of its
/// number, "\n" and its name in parentheses. params gets the layers of each cell.
void buildGridCells(const CameraDisplayData& display, const ImageSize& size, BgCameraGrid& grid,
                    BtDArray<CameraDrawParams>& params);
