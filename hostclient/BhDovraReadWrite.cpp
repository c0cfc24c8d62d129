// BhDovraReadWrite: the byte source and sink of one host, and the exact reads made over it.
#include "hostclient/BhDovraReadWrite.h"

#include <iostream>

#include "hostclient/BhDovraBytes.h"

namespace BhDovraProtocol {

bool readExactly(void* data, int n, ReadWriteInterface& interface) {
    const int count = interface.read(data, n);
    if (count == n)
        return true;
    reportShortRead(n, count);
    return false;
}

void reportShortRead(int n, int count) {
    std::cerr << "readExactly()\n"
              << "  Requested " << n << " bytes, but received " << count << ".\n";
}

int32_t readInt32(ReadWriteInterface& interface) {
    unsigned char bytes[4];
    if (!readExactly(bytes, 4, interface))
        return -1;
    const unsigned char* p = bytes;
    return getInt32(p);
}

}  // namespace BhDovraProtocol
