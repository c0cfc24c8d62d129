// BgxDrawingArea: the drawing area bound to GLX: a GLX context made current on a GLX drawable,
// and the context that was current before saved and reinstated.
#include "graphics/BgxDrawingArea.h"

#include "graphics/BgGLHeaders.h"

namespace {

GLXDrawable savedDrawable = 0;
GLXContext savedContext = nullptr;

}  // namespace

bool BgxDrawingArea::hasSavedContext() const {
    return savedDrawable != 0;
}

void BgxDrawingArea::saveCurrentContext() {
    savedDrawable = glXGetCurrentDrawable();
    savedContext = glXGetCurrentContext();
}

void BgxDrawingArea::makeCurrent() {
    const BgGLXContextHolder& holder = glxContext();
    if (holder.context == nullptr)
        BgGLX::makeCurrent(None, nullptr);
    else
        BgGLX::makeCurrent(glxDrawable(), holder.context);
}

void BgxDrawingArea::reinstateSavedContext() {
    BgGLX::makeCurrent(savedDrawable, savedContext);
    savedDrawable = 0;
}
