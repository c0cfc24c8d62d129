// BgDrawingArea: the abstract OpenGL drawing surface: nested drawing stretches across areas,
// the default projection, clearing and background images.
#pragma once

#include <iosfwd>

#include "graphics/BgDrawPixels.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

/// A surface with a GL context of its own. Drawing on it is bracketed by beginDrawing and
/// endDrawing, which nest, also across areas: the first beginDrawing makes the area's context
/// current, a nested endDrawing makes the enclosing area current again, and the outermost
/// endDrawing only forgets the current area and leaves its context current.
class BgDrawingArea {
public:
    /// Replaces the default projection when set.
    typedef void (*ProjectionCallback)(BgDrawingArea* area, void* userData);

    /// An image that clear draws, centred in the area and then shifted; copied by value.
    struct BackgroundImage {
        /// Pixels in the format of BgDrawPixels; not owned. Null draws nothing.
        const unsigned int* pixels = nullptr;
        int width = 0;
        int height = 0;
        /// Drawn in the opaque steps of pass 0.
        bool drawOpaque = false;
        /// Shift from the centred position, in window pixels.
        int xOffset = 0;
        int yOffset = 0;
        /// Overall magnification, and extra magnification per axis.
        float zoom = 1.0f;
        float xScale = 1.0f;
        float yScale = 1.0f;
        /// Eye-space distance for the raster depth; kBgNoDepth for none.
        float depth = kBgNoDepth;
        /// Alpha scale while drawing.
        float opacity = 1.0f;
    };

    BgDrawingArea();
    /// Forgets the area as the current one when it is.
    virtual ~BgDrawingArea();
    BgDrawingArea(const BgDrawingArea&) = delete;
    BgDrawingArea& operator=(const BgDrawingArea&) = delete;

    /// True once the area has a context and GL initialisation has run.
    virtual bool isInitialised() const = 0;
    virtual bool hasSavedContext() const = 0;
    virtual void saveCurrentContext() = 0;
    /// Makes the area's context current on its drawable.
    virtual void makeCurrent() = 0;
    /// Called on an area just before the area it interrupted is made current again; empty.
    virtual void beforeReinstateContext();
    virtual void reinstateSavedContext() = 0;
    /// The projection callback when set; otherwise the projection maps pixel centres to whole
    /// numbers with (0, 0) the lower left pixel, and the model-view matrix is selected.
    virtual void setProjection();

    /// Starts a stretch of drawing: the area's context is made current unless the area already
    /// is the current one.
    void beginDrawing();
    /// Ends the stretch: inside an enclosing stretch the area that was current at beginDrawing
    /// becomes current again; after the outermost one no area is current and the context stays.
    /// An endDrawing without a beginDrawing changes nothing.
    void endDrawing();
    /// makeCurrent, and the area becomes the current one; the nesting is not counted.
    void makeCurrentOnly();

    /// Clears the colour buffer to the clear colour (0x00BBGGRR with alpha 0 in RGBA mode, the
    /// colour index otherwise) and the depth buffer when the area has one, then draws the
    /// background images: pass 0, and pass 1 when secondBackgroundPass is set. Nothing happens
    /// before the area is initialised.
    void clear();
    /// Draws the background images in the order of their depth, largest first. Pass 1: the ones
    /// that are not drawOpaque and have a depth, with the GL state as it is. Pass 0: the
    /// drawOpaque ones with depth writes off; then the others without depth, blended by their
    /// alpha with depth writes off; then the drawOpaque ones with a depth, opaque, with depth
    /// writes on, which stay on. Nothing when hideBackgroundImages is set or before the area is
    /// initialised.
    void drawBackgroundImages(int pass);

    /// Makes the list exactly one image: the current first one (or a default record) with these
    /// five fields replaced.
    void setBackgroundImage(const unsigned int* pixels, int width, int height, bool drawOpaque,
                            float depth);
    /// Makes the list exactly this one record.
    void setBackgroundImageRecord(const BackgroundImage& image);
    /// Removes the first image with these pixels; nothing when none has them.
    void removeBackgroundImage(const unsigned int* pixels);
    /// The offsets of the image at index; 0 and 0 when the list is empty.
    void backgroundImageOffset(int index, int* x, int* y) const;
    /// Every background image, one field per line, as a crash report prints it.
    void printBackgroundImages(std::ostream& out) const;

    /// The area whose context beginDrawing made current last; null when none.
    static BgDrawingArea* currentArea();
    /// beginDrawing calls not yet matched by endDrawing.
    static int nestingDepth();

    BtStr name;
    /// The area that was current when beginDrawing was last called on this one.
    BgDrawingArea* previous;
    ProjectionCallback projectionCallback;
    void* projectionUserData;
    /// Size in pixels; -1 until known.
    int width;
    int height;
    /// RGBA drawing, else colour-index drawing.
    bool rgba;
    /// Depth testing on at GL initialisation, and clear clears the depth buffer too.
    bool depthBuffer;
    /// Depth-buffer bits of the context; -1 until read.
    int depthBits;
    bool secondBackgroundPass;
    /// 0x00BBGGRR in RGBA mode, a colour index otherwise.
    unsigned int clearColour;
    BtDArray<BackgroundImage> backgroundImages;
    bool hideBackgroundImages;

protected:
    /// No area is current any more when this one was.
    void forgetIfCurrent();

private:
    void drawBackgroundImage(const BackgroundImage& image);
};
