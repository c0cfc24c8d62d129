// BhDovraReadWrite: the byte source and sink of one host, and the exact reads made over it.
#include "hostclient/BhDovraReadWrite.h"

#include <cstring>
#include <iostream>

#include "hostclient/BhDovraBytes.h"

namespace BhDovraProtocol {

namespace {

// Reads until n bytes are in or a read brings nothing; the bytes read, or the failed read's -1 when
// none came.
int readUntilWhole(unsigned char* data, int n, ReadWriteInterface& interface) {
    int got = 0;
    while (got < n) {
        const int count = interface.read(data + got, n - got);
        if (count <= 0)
            return got > 0 ? got : count;
        got += count;
    }
    return got;
}

}  // namespace

bool readExactly(void* data, int n, ReadWriteInterface& interface) {
    const int count = readUntilWhole(static_cast<unsigned char*>(data), n, interface);
    if (count == n)
        return true;
    reportShortRead(n, count);
    return false;
}

void reportShortRead(int n, int count) {
    std::cerr << "readExactly()\n"
              << "  Requested " << n << " bytes, but received " << count << ".\n";
}

int ExactReceiveBuffer::receive(int needed) {
    const int held = stop - start;
    if (held >= needed)
        return held;
    if (needed > room - start) {
        std::unique_ptr<unsigned char[]> larger(new unsigned char[static_cast<size_t>(needed)]);
        if (held > 0)
            std::memcpy(larger.get(), bytes.get() + start, static_cast<size_t>(held));
        bytes = std::move(larger);
        room = needed;
        start = 0;
        stop = held;
    }
    const int count = readUntilWhole(bytes.get() + stop, needed - held, *source);
    if (count < 0)
        return -1;
    stop += count;
    return stop - start;
}

void ExactReceiveBuffer::consume(int n) {
    start = n >= stop - start ? stop : start + (n > 0 ? n : 0);
}

int32_t readInt32(ReadWriteInterface& interface) {
    unsigned char bytes[4];
    if (!readExactly(bytes, 4, interface))
        return -1;
    const unsigned char* p = bytes;
    return getInt32(p);
}

}  // namespace BhDovraProtocol
