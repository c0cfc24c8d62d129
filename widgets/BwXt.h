// BwXt: the one way our code includes the X Toolkit Intrinsics.
#pragma once

// Include after every C++ and gtest header of a file (see BwX11.h for why).
#include "widgets/BwX11.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <X11/Shell.h>
