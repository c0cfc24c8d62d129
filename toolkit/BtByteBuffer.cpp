// BtByteBuffer: a growable byte buffer that its users fill through a cursor of their own.
#include "toolkit/BtByteBuffer.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

BtByteBuffer::~BtByteBuffer() { std::free(first); }

bool BtByteBuffer::grow(char*& cursor, unsigned n) {
    const size_t used = first == nullptr ? 0 : static_cast<size_t>(cursor - first);
    const size_t size = used + n;
    // malloc(0) may give null; one spare byte keeps an empty request distinguishable from failure.
    char* storage = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (storage == nullptr)
        return false;
    if (used > 0)
        std::memcpy(storage, first, used);
    std::free(first);
    first = storage;
    last = storage + size;
    cursor = storage + used;
    return true;
}
