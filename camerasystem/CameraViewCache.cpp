// CameraViewCache: what the camera views keep of their drawing from one frame to the next.
#include "camerasystem/CameraViewCache.h"

// Decides whether kept drawing may be reused: a field added to a key must be compared here too, or
// a change in it leaves stale drawing on screen.
bool CameraBackdropKey::operator==(const CameraBackdropKey& other) const {
    return cell.x == other.cell.x && cell.y == other.cell.y && cell.width == other.cell.width &&
           cell.height == other.cell.height && region == other.region && imageWidth == other.imageWidth &&
           imageHeight == other.imageHeight && disabled == other.disabled &&
           circleColourFlag == other.circleColourFlag && maskRevision == other.maskRevision;
}

// Floats are compared exactly, so the slightest pan or zoom lays the lines out again; the circles
// count only through revision.
bool CameraCircleLinesKey::operator==(const CameraCircleLinesKey& other) const {
    return displayX == other.displayX && displayY == other.displayY && displayWidth == other.displayWidth &&
           displayHeight == other.displayHeight && region == other.region &&
           imageWidth == other.imageWidth && imageHeight == other.imageHeight && revision == other.revision;
}

// The cell's position is no part of the key: the lines are in cell coordinates, so a cell that
// only moves keeps them.
bool CameraCellCirclesKey::operator==(const CameraCellCirclesKey& other) const {
    return cellWidth == other.cellWidth && cellHeight == other.cellHeight && region == other.region &&
           imageWidth == other.imageWidth && imageHeight == other.imageHeight;
}
