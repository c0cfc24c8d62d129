// BwX11: the one way our code includes Xlib.
#pragma once

// Xlib defines None, Bool, Status, True and False as macros, which break the C++ standard headers
// and GoogleTest when they come after it. Include this header (and BwXt.h, BwMotif.h, BwXmu.h,
// BwXbae.h, which include it) after every C++ and gtest header of a file, never before them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
