// BgGLX: the process-wide GLX display and the creation and destruction of GLX contexts.
#pragma once

#include "graphics/BgGLXTypes.h"
#include "toolkit/BtExceptionHandler.h"

/// A GLX context and whether it was created.
struct BgGLXContextHolder {
    GLXContext context = nullptr;
    bool created = false;
};

namespace BgGLX {

/// The X display of every GLX call of the graphics code: that of the most recently created
/// context or initialised window; null until set.
void setGLXDisplay(_XDisplay* display);
_XDisplay* glxDisplay();

/// glXMakeCurrent on the process-wide display; the drawable 0 with no context releases the
/// current context. Nothing happens without a display.
void makeCurrent(BgGLXDrawable drawable, GLXContext context);

/// Creates a context for visualInfo (an XVisualInfo*) into holder and makes display the
/// process-wide display. Without shareSlot the context shares nothing; a shareSlot that holds a
/// context makes it share display lists and textures with that one; an empty shareSlot receives
/// the new context, so that later contexts made with it share with this one. Whether direct
/// rendering was asked for and not granted, or not asked for, is written to the error stream.
/// When no context can be made, "Unable to create a GLX context." goes onto status, the holder
/// stays empty and false is returned.
bool createContext(BgGLXContextHolder& holder, _XDisplay* display, void* visualInfo, bool direct,
                   GLXContext* shareSlot, BtExceptionHandler& status = BtGlobalExceptionHandler);

/// True when context is not null and is the calling thread's current GLX context.
bool isCurrentContext(GLXContext context);

/// Forgets the font display lists recorded for context, deleting them when it is current: a
/// context that is about to be released calls it first, or its lists are never deleted.
void dropFontLists(GLXContext context);

/// Destroys the holder's context and drops the font display lists recorded for it (deleting
/// them when the context is current); the holder becomes {null, false}.
void destroyContext(BgGLXContextHolder& holder);

}  // namespace BgGLX
