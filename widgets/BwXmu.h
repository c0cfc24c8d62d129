// BwXmu: the one way our code includes the X miscellaneous utilities.
#pragma once

// Include after every C++ and gtest header of a file (see BwX11.h for why).
#include "widgets/BwXt.h"

#include <X11/Xmu/WinUtil.h>
