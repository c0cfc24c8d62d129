// BgImagePixels: the default pixel allocation.
#include "graphics/BgImagePixels.h"

#include <new>

uint32_t* BgAllocatePixelsDefault(size_t count, void*) { return new (std::nothrow) uint32_t[count]; }
