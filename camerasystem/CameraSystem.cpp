// CameraSystem: the hooks of the camera system on its display data, clients and auto-maskers, and mask editing in the view.
#include "camerasystem/CameraSystem.h"

#include "hostclient/BhCameraSettings.h"

// Connects the base's decisions to the picture. The base calls a hook when masks, globs, regions,
// the selection or the live frame change, and the hook passes the data to displayData, which the
// views draw. Mask editing runs the other way: window pixels become a rectangle in displayData,
// and the base sends it to the current camera's host. A request does not touch the displayed
// masks; they change when the host's new list comes back through the rectangular-mask hooks.
// Camera numbers count from 1 and camera indexes from 0, so the hooks must keep the two apart.
CameraSystem::CameraSystem() = default;

CameraSystem::~CameraSystem() = default;

void CameraSystem::setDraggedMaskCorners(int x1, int y1, int x2, int y2) {
    displayData.setDraggedRect(displayData.rectFromCorners(x1, y1, x2, y2));
}

void CameraSystem::addDraggedMask() {
    // A copy is taken, so the rectangle stays valid for the request whatever happens to the drag.
    const BtNullable<BhRectangularMask> dragged = displayData.draggedRect();
    if (dragged.isNull)
        return;
    addRectangularMask(currentCameraNumber(), dragged.value);
    // The drag ends without waiting for the host, so until its report arrives neither the dragged
    // rectangle nor the new mask is shown.
    displayData.endDrag();
}

void CameraSystem::deleteSelectedMask() {
    const BtNullable<BhRectangularMask> selected = displayData.selectedMask();
    if (!selected.isNull)
        deleteRectangularMask(currentCameraNumber(), selected.value);
}

bool CameraSystem::_startRealtime(BtExceptionHandler& status) {
    // Until the first frame the grid shows every camera, without the globs of the last
    // connection. An empty list per camera, set here rather than built from empty glob lists,
    // which are large.
    displayData.allGlobs.resize(cameraCount());
    // The resize can leave lists of the last connection in place, so each one is emptied. This
    // happens before the client starts and holds even when that start fails.
    for (int i = 0; i < displayData.allGlobs.size; ++i)
        displayData.allGlobs[i].setSize(0);
    return CameraSystemClientHooks::_startRealtime(status);
}

void CameraSystem::_setCircularMasks(const BtDArray<BhCircularMask>& masks, bool scan) {
    displayData.setCircularMasks(masks, scan);
}

void CameraSystem::_setRectangularMasks(const BtDArray<BhRectangularMask>& masks) {
    displayData.setRectangularMasks(masks);
}

void CameraSystem::_setShowAllCameras(bool on) { displayData.setShowAllCameras(on); }

void CameraSystem::_setDisplayedCamera(const BtNullable<int>& camera) {
    if (camera.isNull) {
        displayData.setDisplayedCamera(BtNullable<CameraDisplayData::DisplayedCamera>());
        return;
    }
    // The label keeps the number from 1 while the name is looked up from 0: camera 3 takes the
    // name of record 2.
    displayData.setDisplayedCamera(CameraDisplayData::DisplayedCamera{camera.value, BhDovraProtocol::printableName(cameraName(camera.value - 1))});
}

void CameraSystem::_setFrameDisabled(bool on) { displayData.setFrameDisabled(on); }

void CameraSystem::_setFrameDisabledStates(const BtArray<bool>& flags) { displayData.setFrameDisabledStates(flags); }

void CameraSystem::_setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) {
    displayData.setAllRectangularMasks(masks);
}

void CameraSystem::_setImageRegions(const BtDArray<BtGlobImageRegion>& regions) {
    displayData.setImageRegions(regions);
}

void CameraSystem::_setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, bool scan) {
    displayData.setAllCircularMasks(masks, scan);
}

void CameraSystem::_setCameraCircularMasks(int cameraIndex, const BtDArray<BhCircularMask>& masks, bool scan) {
    displayData.setCameraCircularMasks(cameraIndex, masks, scan);
}

bool CameraSystem::_showsAllCameras() { return displayData.showsAllCameras(); }

void CameraSystem::_setImageRegion(const BtGlobImageRegion& region) { displayData.setImageRegion(region); }

void CameraSystem::_setCurrentCamera(int camera) { displayData.setCurrentCamera(camera); }

// Only the segment buffer goes on, without its count or the images, so the end mark within the
// buffer has to tell where the frame stops.
void CameraSystem::_setLiveImage(const BhAbstractDovraLiveFeatClient& frame) { displayData.setLiveFrame(frame.segments); }

void CameraSystem::_resetCameraDrawInfos(int count) {
    BtDArray<BgImageView::CamDrawInfo>& states = displayData.cameraDrawInfos;
    states.resize(count);
    // Entries that survive the resize are reset too; otherwise a restarted connection would keep
    // the pan and zoom of the last one.
    for (int i = 0; i < states.size; ++i) {
        states[i].panX = 0.0f;
        states[i].panY = 0.0f;
        states[i].zoom = kResetZoom;
    }
}

void CameraSystem::_setAspect(float x, float y) { displayData.setAspect(x, y); }

void CameraSystem::_setAllGlobs(const BtDArray<GlobList>& globs, int count, const BtArray<BtGlobImageRegion>& regions) {
    displayData.setAllGlobs(globs, count, regions);
}

void CameraSystem::_setCurrentGlobs(const GlobList* globs, const BtGlobImageRegion& region) {
    displayData.setCurrentGlobs(globs, region);
}

void CameraSystem::_setLiveImageSize(int width, int height) { displayData.setImageSize(width, height); }
