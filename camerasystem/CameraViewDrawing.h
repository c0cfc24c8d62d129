// CameraViewDrawing: paints the GL view from the camera display data: the current camera's
// picture, segments, masks and globs, or the grid of all cameras.
#pragma once

#include "camerasystem/CameraDisplayData.h"
#include "camerasystem/CameraGridCells.h"
#include "camerasystem/GlobImageConversion.h"
#include "graphics/BgCameraGrid.h"
#include "graphics/BgImageView.h"
#include "graphics/BgVertexBatch.h"
#include "hostclient/BhDovraSegment.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtNullable.h"

/// Colours of the camera view, 0x00BBGGRR.
constexpr unsigned int kDisabledFrameColour = 0xFFFFFF;
constexpr unsigned int kFrameOutlineColour = 0x000000;
constexpr unsigned int kSegmentColour = 0x00FFFF;
constexpr unsigned int kBrightCircleColour = 0xFF00FF;
constexpr unsigned int kDimCircleColour = 0x7F007F;
constexpr unsigned int kRectangleColour = 0xFF00FF;
constexpr unsigned int kSelectedRectangleColour = 0x00FFFF;
constexpr unsigned int kGlobColour = 0x0000FF;
/// The gamma with which the live picture is brightened.
constexpr float kLivePictureGamma = 2.0f;
/// The vertices of a circular mask's outline.
constexpr int kCircleVertices = 10;

/// What drawCameraFrame draws of one camera; a null list skips its layer.
struct CameraFrameLayers {
    /// 8-bit grey pixels of the image size, the top row first; null for none.
    const unsigned char* pixels = nullptr;
    const BtDArray<GlobStats>* globs = nullptr;
    /// The frame is disabled: only a white cross is drawn.
    bool disabled = false;
    /// A live-feature segment buffer; the segments end at a negative column or with the array.
    const BtArray<BhDovraProtocol::Segment>* segments = nullptr;
    /// 1: bright circles; otherwise dim.
    int circleColourFlag = 1;
    const BtDArray<BhCircularMask>* circularMasks = nullptr;
    /// The circles' outlines already laid out as lines through view; when given, drawn instead of
    /// circularMasks.
    const BgVertexBatch* circleLines = nullptr;
    BtNullable<BhRectangularMask> draggedRect;
    const BtDArray<BhRectangularMask>* rectangularMasks = nullptr;
    /// Index into rectangularMasks.
    BtNullable<int> selectedMask;
    /// Non-zero: the glob shapes are drawn.
    int displayGlobs = 0;
};

/// Draws one camera into the current viewport, whose projection has pixel centres on whole
/// numbers, through view (set up for size). Image points (x, y), y counted from the top row, are
/// drawn at view.imageToWindow (x + 0.5, h - y - 0.5) - 0.5; glob points are converted with
/// conversion first. In drawing order: the white cross of a disabled frame (and nothing else),
/// the gamma-brightened picture or the black image area, the yellow segments, the circles, the
/// dragged rectangle and the rectangular masks in magenta, the selected mask in yellow and the
/// red glob shapes. A selection without a mask list writes "Rectangular masks not set.\n" to the
/// error stream.
void drawCameraFrame(const BgImageView& view, const ImageSize& size, const GlobImageConversion& conversion,
                     const CameraFrameLayers& layers);

/// Paints the view of cameraGridViewExtent from display: in the overview the grid of
/// buildGridCells (nothing without cells), otherwise the current camera over the whole view with
/// viewState's pan and zoom. The live picture is
/// drawn only when liveImageSize is the image size of the display (imageSizeFor the current
/// region): pixels of another size cannot be read as that image.
void drawCameraView(CameraDisplayData& display, const BgImageView::CamDrawInfo& viewState, const ImageSize& liveImageSize,
                    const unsigned char* pixels, const BtArray<BhDovraProtocol::Segment>& liveFrame);
/// Lays display's image view out as drawCameraView draws the current camera with viewState over
/// the view of cameraGridViewExtent: the view the pointer is mapped through onto glob coordinates.
void layOutCameraView(CameraDisplayData& display, const BgImageView::CamDrawInfo& viewState);
