// BgGLXTypes: the X and GLX types the graphics headers name, without the X headers.
#pragma once

// The X headers' macros (None, Bool, Status, True, False) break the headers included after them,
// so the public headers of the graphics code name these types only.
struct _XDisplay;
typedef struct __GLXcontextRec* GLXContext;

/// An X window or other GLX drawable (an XID).
typedef unsigned long BgGLXDrawable;
