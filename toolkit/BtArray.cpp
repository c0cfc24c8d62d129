// BtArray: the fatal report shared by every array when memory runs out.
#include "toolkit/BtArray.h"

#include <cstdio>

void BtArrayAllocFailure(int count, std::size_t elementSize) {
    const long long total = static_cast<long long>(count) * static_cast<long long>(elementSize);
    std::fprintf(stderr, "\nUnable to allocate memory!\nAttempted to allocate %d elements, total size: %lld.\n\n",
                 count, total);
    std::abort();
}
