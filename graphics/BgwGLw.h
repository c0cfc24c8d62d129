// BgwGLw: the one way our code includes the Motif GL drawing-area widget.
#pragma once

// Include after every C++ and gtest header of a file (see widgets/BwX11.h for why).
#include "widgets/BwMotif.h"

#include "graphics/BgGLHeaders.h"

// GLwDrawA.h declares the widget class and its functions with GLAPI, which GL/gl.h leaves without
// "extern": in C++ the class declaration would become a definition of a null class of our own.
// GL/gl.h and GL/glx.h are in already, so redefining GLAPI changes no other declaration.
#undef GLAPI
#define GLAPI extern
#include <GL/GLwMDrawA.h>
