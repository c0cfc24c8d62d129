// BwXbae: the one way our code includes the matrix widget the table is built on.
#pragma once

// Include after every C++ and gtest header of a file (see BwX11.h for why).
#include "widgets/BwMotif.h"

#include <Xbae/Matrix.h>
