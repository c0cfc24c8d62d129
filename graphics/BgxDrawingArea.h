// BgxDrawingArea: the drawing area bound to GLX: a GLX context made current on a GLX drawable,
// and the context that was current before saved and reinstated.
#pragma once

#include "graphics/BgDrawingArea.h"
#include "graphics/BgGLX.h"

/// The saved drawable and context are one pair for the process.
class BgxDrawingArea : public BgDrawingArea {
public:
    /// True while a drawable is saved.
    bool hasSavedContext() const override;
    /// Saves GLX's current drawable and context.
    void saveCurrentContext() override;
    /// glXMakeCurrent of the area's context on its drawable, on the process-wide GLX display. An
    /// area without a context releases the current context, so that no drawing meant for it
    /// lands in another area.
    void makeCurrent() override;
    /// Makes the saved pair current again and forgets it.
    void reinstateSavedContext() override;

    /// The X drawable the area draws into.
    virtual BgGLXDrawable glxDrawable() const = 0;
    /// The area's context holder.
    virtual BgGLXContextHolder& glxContext() = 0;
};
