// CameraViewCache: what the camera views keep of their drawing from one frame to the next.
#pragma once

#include <vector>

#include "graphics/BgCameraGrid.h"
#include "graphics/BgVertexBatch.h"
#include "graphics/BgViewCopy.h"
#include "hostclient/BhCircularMask.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtGlobImageRegion.h"

/// What an overview cell's backdrop (its image area or disabled cross, circles and rectangles:
/// everything the cell draws under its globs) was drawn from; a backdrop is drawn anew when any of
/// it changes.
struct CameraBackdropKey {
    BgCameraGrid::CellRect cell;
    BtGlobImageRegion region;
    int imageWidth;
    int imageHeight;
    bool disabled;
    int circleColourFlag;
    unsigned int maskRevision;

    bool operator==(const CameraBackdropKey& other) const;
};

/// What the single-camera view's circles were laid out from: the view's displayed rectangle, the
/// conversion and the circles' revision.
struct CameraCircleLinesKey {
    float displayX;
    float displayY;
    float displayWidth;
    float displayHeight;
    BtGlobImageRegion region;
    int imageWidth;
    int imageHeight;
    unsigned int revision;

    bool operator==(const CameraCircleLinesKey& other) const;
};

/// What an overview cell's circles were laid out from, besides the circles themselves: the
/// cell's size and the camera's conversion.
struct CameraCellCirclesKey {
    int cellWidth;
    int cellHeight;
    BtGlobImageRegion region;
    int imageWidth;
    int imageHeight;

    bool operator==(const CameraCellCirclesKey& other) const;
};

/// An overview cell's circles as lines in the cell's coordinates, kept with the circles and the
/// key they were laid out from: a circle found unchanged at its place keeps its lines.
struct CameraCellCircles {
    CameraCellCirclesKey key = {};
    BtDArray<BhCircularMask> circles;
    BgVertexBatch lines{BgVertexBatch::Kind::lines};
    bool valid = false;
};

/// Kept by the display data for the drawing; holds nothing the views show that the display data
/// does not say, and may be emptied at any time.
struct CameraViewCache {
    /// The overview's cell backdrops as drawn, and per camera what each was drawn from (an entry
    /// that is not valid was never kept), with the colour the view was cleared to.
    BgViewCopy backdrops;
    std::vector<CameraBackdropKey> backdropKeys;
    std::vector<bool> backdropKept;
    /// Per camera: its backdrop was drawn anew in the last frame because what it is drawn from
    /// changed.
    std::vector<bool> backdropChanged;
    /// Per camera: its cell's circles as last laid out.
    std::vector<CameraCellCircles> cellCircles;
    unsigned int backdropClearColour = 0;
    /// The single-camera view's circles as lines in window coordinates, and what they came from.
    BgVertexBatch circleLines{BgVertexBatch::Kind::lines};
    CameraCircleLinesKey circleLinesKey = {};
    bool circleLinesKept = false;
};
