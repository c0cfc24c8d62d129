// BgGLHeaders: the one place the graphics code includes OpenGL, GLU and GLX.
#pragma once

// GL/glx.h pulls in Xlib, whose macros (None, Bool, Status, True, False, Always) break C++ and
// GoogleTest headers included after it: include this header last, and only from .cpp files.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>

#ifndef GL_ABGR_EXT
#define GL_ABGR_EXT 0x8000
#endif
