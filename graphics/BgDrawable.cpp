// BgDrawable: objects a GL window draws over its content, in window pixel coordinates.
#include "graphics/BgDrawable.h"

#include <ostream>
#include <vector>

#include "graphics/BgGLState.h"
#include "graphics/BgMatrix.h"
#include "toolkit/BtDLListCursor.h"

#include "graphics/BgGLHeaders.h"

// Draws a window's overlay objects in pixel coordinates on top of its content. The visible ones
// are first collected from the list, then drawn between a set-up and a reinstate step that must
// stay paired, since one pushes the matrices and the other pops them.
BgDrawable::BgDrawable() : hidden(false) {}

BgDrawable::~BgDrawable() = default;

void BgDrawable::printOn(std::ostream& out) const {
    out << "drawable name = [" << (name.isNull() ? "NULL" : name.cStr()) << "]";
}

BgAbstractOverlayDrawer::~BgAbstractOverlayDrawer() = default;

namespace {

// Keeps a reference to the vector, which must outlive the drawer.
class OverlayDrawer : public BgAbstractOverlayDrawer {
public:
    explicit OverlayDrawer(const std::vector<BgDrawable*>& drawables) : drawables(drawables) {}

    // Hidden drawables were filtered out beforehand, so with three shown the argument is true,
    // true, false even when a hidden one ends the list.
    void draw() override {
        const size_t count = drawables.size();
        for (size_t i = 0; i < count; ++i)
            drawables[i]->draw(i + 1 < count);
    }

    unsigned short projectionDepth = 0;
    unsigned short modelviewDepth = 0;

private:
    const std::vector<BgDrawable*>& drawables;
};

void overlaySetUp(OverlayDrawer& drawer, int width, int height) {
    BgDisableDepthTest();
    BgMatrixMode(1);
    drawer.projectionDepth = BgPushMatrix();
    // One unit per pixel: a width of 640 spans -0.5 to 639.5, which puts the centre of the first
    // pixel at 0.
    BgOrtho2D(-0.5, width - 0.5, -0.5, height - 0.5);
    BgMatrixMode(0);
    drawer.modelviewDepth = BgPushMatrix();
    glLoadIdentity();
}

// Each pop needs its own matrix mode selected first; the model-view mode is left selected. The
// depth test is turned on whatever it was before.
void overlayReinstate(OverlayDrawer& drawer) {
    BgMatrixMode(1);
    BgPopMatrix(drawer.projectionDepth);
    BgMatrixMode(0);
    BgPopMatrix(drawer.modelviewDepth);
    BgEnableDepthTest();
}

}  // namespace

void drawOverlayDrawables(int width, int height, const BtDoubleLinkedList& list) {
    std::vector<BgDrawable*> shown;
    for (BtDLListReadCursor cursor(list); !cursor.atEnd; cursor.next()) {
        BgDrawable* drawable = static_cast<BgDrawable*>(cursor.data());
        if (drawable != nullptr && !drawable->hidden)
            shown.push_back(drawable);
    }
    if (shown.empty())
        return;
    OverlayDrawer drawer(shown);
    overlaySetUp(drawer, width, height);
    drawer.draw();
    overlayReinstate(drawer);
}
