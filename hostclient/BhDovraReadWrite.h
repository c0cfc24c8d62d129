// BhDovraReadWrite: the byte source and sink of one host, and the exact reads made over it.
#pragma once

#include <cstdint>
#include <memory>

namespace BhDovraProtocol {

/// The bytes of one host's connection received into memory ahead of their decoding.
class ReceiveBufferInterface {
public:
    /// Receives until at least needed bytes are held: the count held (needed or more); fewer when
    /// the stream ended first; -1 on a failure.
    virtual int receive(int needed) = 0;
    /// The bytes held, in stream order; valid until the next receive or consume.
    virtual const unsigned char* begin() = 0;
    virtual const unsigned char* end() = 0;
    /// Drops the first n bytes held (all of them when n is larger).
    virtual void consume(int n) = 0;

protected:
    ~ReceiveBufferInterface() = default;
};

/// The bytes of one host's connection (or plain file), as the host set gives them.
class ReadWriteInterface {
public:
    /// Reads up to n bytes; the count read (-1 on failure). A read may bring fewer than n bytes
    /// while more are on their way, as a byte stream delivers them.
    virtual int read(void* buffer, int n) = 0;
    /// Writes n bytes; the count written.
    virtual int write(const void* buffer, int n) = 0;
    /// Where the connection's bytes are received into memory for the decoders; null (the default)
    /// when the bytes are only to be had through read.
    virtual ReceiveBufferInterface* receiveBuffer() { return nullptr; }

protected:
    ~ReadWriteInterface() = default;
};

/// A receive buffer over read: each receive reads what is missing to the count asked for, repeating
/// reads until it is in or a read brings nothing, so nothing beyond the bytes asked for is taken
/// from the interface.
class ExactReceiveBuffer final : public ReceiveBufferInterface {
public:
    explicit ExactReceiveBuffer(ReadWriteInterface& source) : source(&source) {}

    int receive(int needed) override;
    const unsigned char* begin() override { return bytes.get() + start; }
    const unsigned char* end() override { return bytes.get() + stop; }
    void consume(int n) override;

private:
    ReadWriteInterface* source;
    std::unique_ptr<unsigned char[]> bytes;
    int room = 0;
    int start = 0;
    int stop = 0;
};

/// Reads n bytes through the interface, repeating reads until they are in or a read brings nothing;
/// true when all n came. Otherwise writes "readExactly()\n  Requested <n> bytes, but received
/// <count>.\n" to the error stream (count: the bytes that came, or the failed read's result when
/// none did) and is false.
bool readExactly(void* data, int n, ReadWriteInterface& interface);
/// The diagnostic of a short exact read: "readExactly()\n  Requested <n> bytes, but received
/// <count>.\n" to the error stream.
void reportShortRead(int n, int count);
/// readExactly of 4 bytes: their big-endian value as a signed int, or -1 when readExactly failed.
int32_t readInt32(ReadWriteInterface& interface);

}  // namespace BhDovraProtocol
