// CameraSystem: the camera system the main window owns: the base's hooks carried out on the display data and the auto-maskers.
#pragma once

#include "camerasystem/CameraDisplayData.h"
#include "camerasystem/CameraSystemClientHooks.h"
#include "graphics/BgImageView.h"
#include "toolkit/BtDArray.h"

/// The concrete camera system: what the base hands to its hooks goes to displayData, which the
/// camera views draw; the client hooks are CameraSystemClientHooks', the realtime start first
/// emptying the grid's globs. The display data also holds one
/// view state per camera and the operator's mask drag and selection in the single-camera view.
class CameraSystem final : public CameraSystemClientHooks {
public:
    /// What a view state's reset leaves: no pan, zoom 1.
    static constexpr float kResetZoom = 1.0f;

    /// Live-feature mode, no hosts, no view states.
    CameraSystem();
    /// Closes the host sets' sockets.
    ~CameraSystem();

    /// Mask editing in the single-camera view (window pixels, converted through displayData).

    /// The dragged rectangle becomes the one the two window pixels span, with x1 <= x2 and y1 <= y2.
    void setDraggedMaskCorners(int x1, int y1, int x2, int y2);
    /// A rectangle is being dragged.
    bool isDraggingMask() const { return !displayData.draggedRect().isNull; }
    /// Asks the current camera's host to add the dragged rectangle and ends the drag; nothing
    /// without one.
    void addDraggedMask();
    /// Selects the current camera's first displayed mask under the window pixel; false, with the
    /// selection cleared, when none lies under it.
    bool selectMaskAt(int x, int y) { return displayData.selectMaskAt(x, y); }
    /// Asks the current camera's host to delete the selected mask; nothing without one. The
    /// selection stays until the host's new list arrives.
    void deleteSelectedMask();

    CameraDisplayData displayData;

protected:
    bool _startRealtime(BtExceptionHandler& status) override;
    void _setCircularMasks(const BtDArray<BhCircularMask>& masks, bool scan) override;
    void _setRectangularMasks(const BtDArray<BhRectangularMask>& masks) override;
    void _setShowAllCameras(bool on) override;
    void _setDisplayedCamera(const BtNullable<int>& camera) override;
    void _setFrameDisabled(bool on) override;
    void _setFrameDisabledStates(const BtArray<bool>& flags) override;
    void _setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) override;
    void _setImageRegions(const BtDArray<BtGlobImageRegion>& regions) override;
    void _setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, bool scan) override;
    void _setCameraCircularMasks(int cameraIndex, const BtDArray<BhCircularMask>& masks, bool scan) override;
    bool _showsAllCameras() override;
    int _cameraAtPoint(int x, int y) override { return displayData.cameraAtPoint(x, y); }
    void _setImageRegion(const BtGlobImageRegion& region) override;
    void _setCurrentCamera(int camera) override;
    void _setLiveImage(const BhAbstractDovraLiveFeatClient& frame) override;
    /// The display data's cameraDrawInfos becomes count entries (new ones as a CamDrawInfo starts), each with its pan
    /// and zoom reset.
    void _resetCameraDrawInfos(int count) override;
    void _setAspect(float x, float y) override;
    void _setAllGlobs(const BtDArray<GlobList>& globs, int count, const BtArray<BtGlobImageRegion>& regions) override;
    void _setCurrentGlobs(const GlobList* globs, const BtGlobImageRegion& region) override;
    void _setLiveImageSize(int width, int height) override;
};
