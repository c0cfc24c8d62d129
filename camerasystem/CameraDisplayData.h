// CameraDisplayData: everything the camera views draw: the current camera and every camera's
// globs, masks, regions and frame states, the live globs, the mask drag and selection.
#pragma once

#include "camerasystem/CameraViewCache.h"
#include "camerasystem/GlobExtraction.h"
#include "camerasystem/GlobImageConversion.h"
#include "graphics/BgImageView.h"
#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "hostclient/BhCircularMask.h"
#include "hostclient/BhDovraSegment.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtGlobCoords.h"
#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

/// The size a camera image of region has: its extents rounded to whole pixels; null for the zero
/// region and for a region whose extents do not give a side from 1 to the largest image a host
/// can send.
BtNullable<ImageSize> imageSizeOfRegion(const BtGlobImageRegion& region);

/// Kept by the camera system and filled through its hooks and its update; the camera views draw
/// it. Glob positions, circles and rectangles are in the glob coordinates of their camera; glob
/// statistics in image pixels.
class CameraDisplayData {
public:
    typedef BhAbstractDovraRealtimeClient::GlobList GlobList;

    /// The camera whose grid cell is labelled.
    struct DisplayedCamera {
        int number;
        BtStr name;
    };

    /// The circle colour that scan mode and auto-masking give.
    static constexpr int kBrightCircles = 1;

    CameraDisplayData() = default;
    CameraDisplayData(const CameraDisplayData&) = delete;
    CameraDisplayData& operator=(const CameraDisplayData&) = delete;

    /// Frame and camera state.

    void setImageRegion(const BtGlobImageRegion& region) { currentRegion = region; }
    void setImageRegions(const BtDArray<BtGlobImageRegion>& regions) { imageRegions = regions; }
    void setCurrentCamera(int number) { currentCamera = number; }
    /// Null: no cell is labelled.
    void setDisplayedCamera(const BtNullable<DisplayedCamera>& camera) { displayedCamera = camera; }
    void setShowAllCameras(bool on) { showAllCameras = on; }
    bool showsAllCameras() const { return showAllCameras; }
    void setFrameDisabled(bool on) { frameDisabled = on; }
    void setFrameDisabledStates(const BtArray<bool>& flags);
    /// The update gives the live image's size whenever a poll left an image.
    void setImageSize(int width, int height) { imageSize = ImageSize{width, height}; }
    /// The pixel aspect pair of the hosts, with which live globs are judged.
    void setAspect(float x, float y);

    /// The size conversions of a camera with region use. A zero currentRegion becomes region; while
    /// no size is known, the size of region is remembered (imageSizeOfRegion), and a region without
    /// one gives kDefaultCameraImageSize without remembering it.
    ImageSize imageSizeFor(const BtGlobImageRegion& region);

    /// Globs.

    /// globs from the current camera's glob list in glob coordinates (none for null): each at its
    /// image position, angle 0, and major, minor and area all width / 512 of imageSizeFor (region).
    void setCurrentGlobs(const GlobList* list, const BtGlobImageRegion& region);
    /// allGlobs from the first count glob lists, list i with regions[i] (the zero region past the
    /// end of regions), as setCurrentGlobs builds them.
    void setAllGlobs(const BtArray<GlobList>& lists, int count, const BtArray<BtGlobImageRegion>& regions);
    /// globs from the segments of the live frame (the buffer as the live-feature client keeps it):
    /// the components of extractGlobs whose shape, with the columns scaled by aspect x and the rows
    /// by aspect y, has (4 + major) / (4 + minor) at most 1.5, each as its unscaled shape.
    void setLiveFrame(const BtArray<BhDovraProtocol::Segment>& segments);
    /// The entries of globs.
    int displayedGlobCount() const { return globs.size; }

    /// Masks.

    /// circularMasks := masks; circleColourFlag := 1 for scan, else 0. A list other than the one
    /// shown bumps circularMasksRevision.
    void setCircularMasks(const BtDArray<BhCircularMask>& masks, bool scan);
    /// allCircularMasks := masks, circleColourFlag as setCircularMasks; bumps the mask revision of
    /// each camera whose list is not the one it had.
    void setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, bool scan);
    /// The circles of the camera of index cameraIndex (from 0) of allCircularMasks alone, with the
    /// colour flag as setCircularMasks; its mask revision bumped when they differ. Nothing for an
    /// index outside allCircularMasks.
    void setCameraCircularMasks(int cameraIndex, const BtDArray<BhCircularMask>& masks, bool scan);
    /// A list equal to the displayed one (the same masks with the same four values, in order)
    /// changes nothing, so the selection stays; any other becomes the displayed list and clears the
    /// selection.
    void setRectangularMasks(const BtDArray<BhRectangularMask>& masks);
    /// allRectangularMasks := masks, bumping the mask revision of each camera whose list (or
    /// whether it is known) is not the one it had.
    void setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks);
    /// Marks the masks of the camera of index cameraIndex (from 0) changed: its mask revision goes
    /// up, so that the drawing of its masks is made anew. Every change of a camera's masks, other
    /// than through the setters above, bumps it.
    void bumpMaskRevision(int cameraIndex);
    /// The mask revision of the camera of index cameraIndex; 0 for one never bumped.
    unsigned int maskRevision(int cameraIndex) const;
    /// The glob rectangle {min x, min y, max x, max y} of the two window pixels (windowToGlob).
    BhRectangularMask rectFromCorners(int x1, int y1, int x2, int y2);
    void setDraggedRect(const BhRectangularMask& rectangle) { draggedRectangle = rectangle; }
    void endDrag() { draggedRectangle = BtNullable<BhRectangularMask>(); }
    /// Null when no drag is in progress.
    const BtNullable<BhRectangularMask>& draggedRect() const { return draggedRectangle; }
    /// Selects the first displayed rectangular mask that contains the window pixel (bounds
    /// inclusive) and returns true; clears the selection and returns false when none does.
    bool selectMaskAt(int x, int y);
    /// A copy of the selected mask; null when none is selected.
    BtNullable<BhRectangularMask> selectedMask() const;

    /// The glob point under the window pixel (column x, row y counted from the top) through
    /// imageView, for an image of size in currentRegion. Meaningful once the view has been drawn.
    BtGlobCoords windowToGlob(int x, int y, const ImageSize& size) const;

    /// The view state of camera (from 1) in cameraDrawInfos; null for no camera and a camera
    /// without one. Valid until cameraDrawInfos is resized: keep the camera number, not the pointer.
    BgImageView::CamDrawInfo* viewStateOf(const BtNullable<int>& camera);

    /// The 1-based camera of the overview's cell under the window pixel (column x, row y counted
    /// from the top) in the view of cameraGridViewExtent, the cells laid out as the overview draws
    /// them; -1 when none.
    int cameraAtPoint(int x, int y) const;

    /// The current camera's image region; zero = unset.
    BtGlobImageRegion currentRegion;
    /// The image size of the conversions; width 0 = not known yet.
    ImageSize imageSize = {0, 0};
    /// Null until a camera is current.
    BtNullable<int> currentCamera;
    BtNullable<DisplayedCamera> displayedCamera;
    /// Non-zero: the glob shapes are drawn.
    int displayGlobs = 0;
    /// The grid of all cameras is drawn instead of the current camera.
    bool showAllCameras = false;
    BtDArray<BhCircularMask> circularMasks;
    /// Goes up with every change of circularMasks through setCircularMasks.
    unsigned int circularMasksRevision = 0;
    /// Per camera; change them through the setters, which keep the mask revisions.
    BtDArray<BtDArray<BhCircularMask> > allCircularMasks;
    BtDArray<BtGlobImageRegion> imageRegions;
    /// 1: circles bright; 0: dim.
    int circleColourFlag = kBrightCircles;
    /// The current camera's rectangular masks as displayed.
    BtDArray<BhRectangularMask> rectangularMasks;
    /// Per camera, null while unknown; change them through setAllRectangularMasks.
    BhDovraProtocol::RectangularMaskLists allRectangularMasks;
    /// The rectangle being dragged, in glob coordinates; null when none.
    BtNullable<BhRectangularMask> draggedRectangle;
    /// The index of the selected mask in rectangularMasks; null when none.
    BtNullable<int> selectedMaskIndex;
    /// Working storage of the live glob extraction.
    GlobPool globPool;
    /// The current camera's glob statistics.
    BtDArray<GlobStats> globs;
    BtDArray<BtDArray<GlobStats> > allGlobs;
    /// Per camera: its frame is disabled.
    BtDArray<bool> frameDisabledStates;
    /// Image-to-window mapping of the single-camera view; it is given the current camera's view
    /// state whenever it draws or changes it.
    BgImageView imageView;
    /// One view state per camera (index camera - 1), resized at every start of a connection.
    BtDArray<BgImageView::CamDrawInfo> cameraDrawInfos;
    /// The single-camera frame is disabled.
    bool frameDisabled = false;
    /// The pixel aspect pair: x and y scale factors of the live globs' judgement.
    float aspectX = 0.5f;
    float aspectY = 2.0f;
    /// What the drawing keeps from one frame to the next.
    CameraViewCache viewCache;

private:
    // Per camera (index camera - 1): the revision of its circles and rectangles.
    BtDArray<unsigned int> maskRevisions;

    // The glob statistics of the first count points of list, of a camera with region.
    void globsFromPositions(BtDArray<GlobStats>& out, const GlobList& list, const BtGlobImageRegion& region);
};
