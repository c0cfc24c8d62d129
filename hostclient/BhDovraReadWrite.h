// BhDovraReadWrite: the byte source and sink of one host, and the exact reads made over it.
#pragma once

#include <cstdint>

namespace BhDovraProtocol {

/// The bytes of one host's connection (or plain file), as the host set gives them.
class ReadWriteInterface {
public:
    /// Reads up to n bytes; the count read (-1 on failure).
    virtual int read(void* buffer, int n) = 0;
    /// Writes n bytes; the count written.
    virtual int write(const void* buffer, int n) = 0;

protected:
    ~ReadWriteInterface() = default;
};

/// One read of n bytes through the interface; true when it returned n. Otherwise writes
/// "readExactly()\n  Requested <n> bytes, but received <count>.\n" to the error stream and is false.
bool readExactly(void* data, int n, ReadWriteInterface& interface);
/// The diagnostic of a short exact read: "readExactly()\n  Requested <n> bytes, but received
/// <count>.\n" to the error stream.
void reportShortRead(int n, int count);
/// readExactly of 4 bytes: their big-endian value as a signed int, or -1 when readExactly failed.
int32_t readInt32(ReadWriteInterface& interface);

}  // namespace BhDovraProtocol
