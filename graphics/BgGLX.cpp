// BgGLX: the process-wide GLX display and the creation and destruction of GLX contexts.
#include "graphics/BgGLX.h"

#include <cstdio>

#include "graphics/BgViewCopy.h"
#include "graphics/BgWindowFont.h"
#include "graphics/BgXFont.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Keeps one X display for the process, through which contexts are made current and destroyed.
// Creating a context records its display here, so the latest successful creation decides which
// display later calls use. Destruction first has the font and view-copy code forget the context.
Display* processDisplay = nullptr;

}  // namespace

namespace BgGLX {

void setGLXDisplay(_XDisplay* display) {
    processDisplay = display;
}

_XDisplay* glxDisplay() {
    return processDisplay;
}

void makeCurrent(BgGLXDrawable drawable, GLXContext context) {
    if (processDisplay != nullptr)
        glXMakeCurrent(processDisplay, drawable, context);
}

bool createContext(BgGLXContextHolder& holder, _XDisplay* display, void* visualInfo, bool direct,
                   GLXContext* shareSlot, BtExceptionHandler& status) {
    GLXContext context = nullptr;
    if (display != nullptr && visualInfo != nullptr) {
        // An empty slot gives null here, so the first context stands alone and is stored below for
        // later ones to share with.
        GLXContext shareWith = shareSlot != nullptr ? *shareSlot : nullptr;
        context = glXCreateContext(display, static_cast<XVisualInfo*>(visualInfo), shareWith,
                                   direct ? True : False);
    }
    if (context == nullptr) {
        status.addError("Unable to create a GLX context.");
        return false;
    }
    if (shareSlot != nullptr && *shareSlot == nullptr)
        *shareSlot = context;
    // Reached only on success, so a failed creation leaves the holder, the slot and the
    // process-wide display as they were.
    holder.context = context;
    holder.created = true;
    processDisplay = display;
    if (!direct)
        std::fputs("GLX: not requesting a direct rendering context.\n", stderr);
    else if (!glXIsDirect(display, context))
        std::fputs("GLX: direct rendering context requested, but not granted.\n", stderr);
    return true;
}

bool isCurrentContext(GLXContext context) {
    return context != nullptr && glXGetCurrentContext() == context;
}

void dropFontLists(GLXContext context) {
    BgDropGlyphLists(context);
    BgDropXFontLists(context);
}

void destroyContext(BgGLXContextHolder& holder) {
    if (holder.context != nullptr) {
        // This has to precede glXDestroyContext, because display lists can be deleted only while
        // their context still exists.
        dropFontLists(holder.context);
        BgViewCopy::forgetContext(holder.context);
        if (processDisplay != nullptr)
            glXDestroyContext(processDisplay, holder.context);
    }
    // Clearing the handle makes a second call on the same holder find nothing to destroy.
    holder.context = nullptr;
    holder.created = false;
}

}  // namespace BgGLX
