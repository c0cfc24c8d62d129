// BgDrawingArea: the abstract OpenGL drawing surface: nested drawing stretches across areas,
// the default projection, clearing and background images.
#include "graphics/BgDrawingArea.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgCrashInfo.h"
#include "graphics/BgGLState.h"
#include "graphics/BgMatrix.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Tracks which area's context is current across nested drawing stretches, and clears an area with
// its background images. beginDrawing and endDrawing must be paired: each area remembers the one
// it interrupted, and the end of an inner stretch makes that one current again. These two
// variables are shared by all areas. clear fills the buffers first and then paints the images, in
// one or two passes depending on secondBackgroundPass.
BgDrawingArea* current = nullptr;
// The number of stretches begun and not yet ended, over all areas together.
int depth = 0;

// An exact comparison is right here, as kBgNoDepth is a marker that is assigned and not computed.
bool hasDepth(const BgDrawingArea::BackgroundImage& image) {
    return image.depth != kBgNoDepth;
}

void printImages(const BgDrawingArea* area, std::ostream& out) {
    area->printBackgroundImages(out);
}

}  // namespace

BgDrawingArea::BgDrawingArea()
    : previous(nullptr),
      projectionCallback(nullptr),
      projectionUserData(nullptr),
      width(-1),
      height(-1),
      rgba(false),
      depthBuffer(false),
      depthBits(-1),
      secondBackgroundPass(true),
      clearColour(0),
      hideBackgroundImages(false) {}

BgDrawingArea::~BgDrawingArea() {
    forgetIfCurrent();
}

// Keeps current from pointing at a destroyed area. The nesting depth is left alone.
void BgDrawingArea::forgetIfCurrent() {
    if (current == this)
        current = nullptr;
}

// A hook for subclasses, run by endDrawing just before the enclosing area's context is made
// current; by default it does nothing.
void BgDrawingArea::beforeReinstateContext() {}

BgDrawingArea* BgDrawingArea::currentArea() {
    return current;
}

int BgDrawingArea::nestingDepth() {
    return depth;
}

// For area B inside area A: A begins at depth 1 with no previous, B begins at depth 2 with
// previous A. Ending B makes A current again, and ending A returns to depth 0 with no current
// area.
void BgDrawingArea::beginDrawing() {
    previous = current;
    if (current != this) {
        makeCurrent();
        current = this;
    }
    ++depth;
}

// An end without a begin is ignored.
void BgDrawingArea::endDrawing() {
    if (depth <= 0)
        return;
    --depth;
    if (depth == 0) {
        // Only the record is dropped, the context is not released. The next beginDrawing therefore
        // calls makeCurrent again, even for the same area.
        current = nullptr;
        return;
    }
    BgDrawingArea* enclosing = previous;
    if (enclosing == nullptr || enclosing == current)
        return;
    beforeReinstateContext();
    enclosing->makeCurrent();
    current = enclosing;
}

// Changes neither the depth nor previous, so it must not be matched with an endDrawing.
void BgDrawingArea::makeCurrentOnly() {
    makeCurrent();
    current = this;
}

// A callback replaces the default projection completely.
void BgDrawingArea::setProjection() {
    if (projectionCallback != nullptr) {
        projectionCallback(this, projectionUserData);
        return;
    }
    BgOrtho2D(-0.5, width - 0.5, -0.5, height - 0.5);
}

void BgDrawingArea::clear() {
    if (!isInitialised())
        return;
    if (rgba) {
        // The low byte is red, as in BgColor; alpha is cleared to 0.
        glClearColor((clearColour & 0xFFu) / 255.0f, ((clearColour >> 8) & 0xFFu) / 255.0f,
                     ((clearColour >> 16) & 0xFFu) / 255.0f, 0.0f);
    } else {
        glClearIndex(static_cast<GLfloat>(clearColour));
    }
    glClear(depthBuffer ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    drawBackgroundImages(0);
    if (secondBackgroundPass)
        drawBackgroundImages(1);
}

void BgDrawingArea::drawBackgroundImages(int pass) {
    if (hideBackgroundImages || !isInitialised())
        return;
    // Sorts a copy, because positions in backgroundImages are the indexes that
    // backgroundImageOffset takes.
    std::vector<BackgroundImage> images(backgroundImages.items,
                                        backgroundImages.items + backgroundImages.size);
    // Farthest first, so nearer images cover farther ones. kBgNoDepth is the largest float, which
    // puts images without a depth at the front; the stable sort keeps list order among equals.
    std::stable_sort(images.begin(), images.end(),
                     [](const BackgroundImage& a, const BackgroundImage& b) { return a.depth > b.depth; });
    // Pass 1 holds the non-opaque images that have a depth, and sets neither blending nor the
    // depth mask itself.
    if (pass == 1) {
        for (const BackgroundImage& image : images) {
            if (!image.drawOpaque && hasDepth(image))
                drawBackgroundImage(image);
        }
        return;
    }
    // All opaque images are painted first without writing depth, so that the non-opaque ones
    // without a depth can blend over them.
    BgDepthMask(false);
    for (const BackgroundImage& image : images) {
        if (image.drawOpaque)
            drawBackgroundImage(image);
    }
    BgDepthMask(true);
    // Source alpha and one minus source alpha: at alpha 0.5 the result is half image, half what
    // lies below.
    BgBlendFunc(6, 7);
    BgDepthMask(false);
    for (const BackgroundImage& image : images) {
        if (!image.drawOpaque && !hasDepth(image))
            drawBackgroundImage(image);
    }
    BgDepthMask(true);
    // Blending goes off again, and the opaque images with a depth are drawn a second time, now
    // with depth writes on.
    BgBlendFunc(1, 0);
    for (const BackgroundImage& image : images) {
        if (image.drawOpaque && hasDepth(image))
            drawBackgroundImage(image);
    }
}

void BgDrawingArea::drawBackgroundImage(const BackgroundImage& image) {
    if (image.pixels == nullptr)
        return;
    BgCrashInfo().push(&printImages, static_cast<const BgDrawingArea*>(this));
    const float zx = image.zoom * image.xScale;
    const float zy = image.zoom * image.yScale;
    glPixelZoom(zx, zy);
    // Centres the zoomed image, then shifts it: 320 pixels at zoom 1.5 cover 480, so in a width of
    // 640 x is 80 plus the offset. An oversized image gives a negative position, which floor
    // rounds down where a bare cast would round towards 0.
    const int x = static_cast<int>(std::floor((width - image.width * zx) / 2.0f + image.xOffset));
    const int y = static_cast<int>(std::floor((height - image.height * zy) / 2.0f + image.yOffset));
    BgDrawPixels(image.pixels, x, y, image.width, image.height, image.depth, image.opacity,
                 image.drawOpaque);
    // Pixel zoom is global state and would scale later pixel drawing.
    glPixelZoom(1.0f, 1.0f);
    BgCrashInfo().pop();
}

// Starts from image 0 if there is one, so its offsets, zoom, scales and opacity carry over to the
// new pixels. Other images are dropped. Only the pointer is stored, so the pixels must stay valid
// while the image is set.
void BgDrawingArea::setBackgroundImage(const unsigned int* pixels, int imageWidth, int imageHeight,
                                       bool drawOpaque, float imageDepth) {
    BackgroundImage image = backgroundImages.size > 0 ? backgroundImages[0] : BackgroundImage();
    image.pixels = pixels;
    image.width = imageWidth;
    image.height = imageHeight;
    image.drawOpaque = drawOpaque;
    image.depth = imageDepth;
    setBackgroundImageRecord(image);
}

void BgDrawingArea::setBackgroundImageRecord(const BackgroundImage& image) {
    // The argument may be an element of backgroundImages itself, which the resize could move or
    // destroy.
    const BackgroundImage copy = image;
    backgroundImages.resize(1);
    backgroundImages[0] = copy;
}

// Matches by pointer, not by content, and removes the first match only; later images move down one
// index and keep their order.
void BgDrawingArea::removeBackgroundImage(const unsigned int* pixels) {
    for (int i = 0; i < backgroundImages.size; ++i) {
        if (backgroundImages[i].pixels != pixels)
            continue;
        for (int j = i + 1; j < backgroundImages.size; ++j)
            backgroundImages[j - 1] = backgroundImages[j];
        backgroundImages.setSize(backgroundImages.size - 1);
        return;
    }
}

void BgDrawingArea::backgroundImageOffset(int index, int* x, int* y) const {
    if (backgroundImages.size == 0 || index < 0 || index >= backgroundImages.size) {
        *x = 0;
        *y = 0;
        return;
    }
    *x = backgroundImages[index].xOffset;
    *y = backgroundImages[index].yOffset;
}

void BgDrawingArea::printBackgroundImages(std::ostream& out) const {
    for (int i = 0; i < backgroundImages.size; ++i) {
        const BackgroundImage& image = backgroundImages[i];
        out << "bkg image index: " << i << "\n"
            << "  pixels: " << static_cast<const void*>(image.pixels) << "\n"
            << "  width: " << image.width << "\n"
            << "  height: " << image.height << "\n"
            << "  draw opaque: " << image.drawOpaque << "\n"
            << "  x offset: " << image.xOffset << "\n"
            << "  y offset: " << image.yOffset << "\n"
            << "  zoom: " << image.zoom << "\n"
            << "  x scale: " << image.xScale << "\n"
            << "  y scale: " << image.yScale << "\n"
            << "  depth: " << image.depth << "\n"
            << "  opacity: " << image.opacity << "\n";
    }
}
