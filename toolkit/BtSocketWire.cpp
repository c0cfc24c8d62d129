// BtSocketWire: big-endian integers, floats as text and NUL-terminated strings read from and written to
// a socket with the exact-count reads and writes; failures show in the connection-error flag.
#include "toolkit/BtSocketWire.h"

#include "toolkit/BtSocketIO.h"
#include "toolkit/BtSocketState.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSkipPieceBytes = 1024;
constexpr int kUInt16Bytes = 2;
constexpr int kInt32Bytes = 4;

// Reads exactly n bytes; false, with the flag set, when they can't be had.
bool readItem(int fd, unsigned char* bytes, int n) {
    // A short count alone need not have set the flag, so it is set here; callers can then rely on
    // the flag to tell a failure from a value.
    if (BtSocketReadAll(fd, bytes, n) != n) {
        BtSocketMarkConnectionBroken();
        return false;
    }
    return !BtSocketConnectionBroken();
}

} // namespace

void BtSocketSkip(int fd, int n) {
    char scrap[kSkipPieceBytes];
    while (n > 0) {
        // For n = 2500 the pieces are 1024, 1024 and 452 bytes. An n of 0 or less reads nothing,
        // which BtSocketReadFloat relies on when no text is left over.
        const int piece = n < kSkipPieceBytes ? n : kSkipPieceBytes;
        BtSocketReadAll(fd, scrap, piece);
        n -= piece;
        if (BtSocketConnectionBroken())
            return;
    }
}

int BtSocketReadByte(int fd) {
    unsigned char byte = 0;
    BtSocketReadAll(fd, &byte, 1);
    return byte;
}

int BtSocketReadUInt16(int fd) {
    unsigned char bytes[kUInt16Bytes];
    if (!readItem(fd, bytes, kUInt16Bytes))
        return -1;
    // The bytes 0x01 0x02 give 258.
    return (bytes[0] << 8) | bytes[1];
}

int BtSocketReadInt32(int fd) {
    unsigned char bytes[kInt32Bytes];
    if (!readItem(fd, bytes, kInt32Bytes))
        return -1;
    // The bytes are widened to unsigned first, because shifting a promoted int of 0x80 or more by
    // 24 would run into the sign bit. FF FF FF FE becomes -2.
    const uint32_t value = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
    return static_cast<int32_t>(value);
}

float BtSocketReadFloat(int fd) {
    const int length = BtSocketReadUInt16(fd);
    // A failed length read returns -1 and sets the flag, so past this test length is 0..65535.
    if (BtSocketConnectionBroken())
        return -1.0f;
    char text[kBtSocketFloatTextBytes];
    // One place is kept for the terminator: with length 200, 127 characters are kept and 73
    // skipped, which leaves the stream at the start of the next item.
    const int kept = length < kBtSocketFloatTextBytes ? length : kBtSocketFloatTextBytes - 1;
    BtSocketReadAll(fd, text, kept);
    if (BtSocketConnectionBroken())
        return -1.0f;
    BtSocketSkip(fd, length - kept);
    if (BtSocketConnectionBroken())
        return -1.0f;
    text[kept] = '\0';
    float value;
    // An empty text makes sscanf return EOF, not 0, so the test is for exactly one converted
    // value.
    if (sscanf(text, "%f", &value) != 1)
        return -1.0f;
    return value;
}

char* BtSocketReadString(int fd, char* buffer, int max) {
    // With max 4 and "abcd" on the wire the buffer ends as "abc"; bytes after the fourth, the 0
    // byte among them, stay unread in the stream.
    for (int i = 0; i < max; ++i) {
        char byte = 0;
        BtSocketReadAll(fd, &byte, 1);
        if (BtSocketConnectionBroken()) {
            buffer[i] = '\0';
            return nullptr;
        }
        // The last place is kept for the terminator.
        buffer[i] = i == max - 1 ? '\0' : byte;
        if (buffer[i] == '\0')
            return buffer;
    }
    return buffer;
}

int BtSocketWriteByte(int fd, int v) {
    const unsigned char byte = static_cast<unsigned char>(v & 0xFF);
    return BtSocketSendAll(fd, &byte, 1);
}

void BtSocketWriteUInt16(int fd, int v) {
    const unsigned char bytes[kUInt16Bytes] = {static_cast<unsigned char>((v >> 8) & 0xFF),
                                               static_cast<unsigned char>(v & 0xFF)};
    BtSocketSendAll(fd, bytes, kUInt16Bytes);
}

void BtSocketWriteInt32(int fd, int v) {
    // Going through unsigned gives negative values their two's-complement bytes: -2 is sent as FF
    // FF FF FE.
    const uint32_t value = static_cast<uint32_t>(v);
    const unsigned char bytes[kInt32Bytes] = {
        static_cast<unsigned char>(value >> 24), static_cast<unsigned char>((value >> 16) & 0xFF),
        static_cast<unsigned char>((value >> 8) & 0xFF), static_cast<unsigned char>(value & 0xFF)};
    BtSocketSendAll(fd, bytes, kInt32Bytes);
}

void BtSocketWriteFloat(int fd, float v) {
    char text[kBtSocketFloatTextBytes];
    // "%g" keeps six significant digits, so 1234567 travels as "1.23457e+06". For 0.5 the item is
    // the length 3 and then the characters "0.5".
    int length = snprintf(text, sizeof text, "%g", static_cast<double>(v));
    if (length < 0)
        length = 0;
    if (length > kBtSocketFloatTextBytes - 1)
        length = kBtSocketFloatTextBytes - 1;
    BtSocketWriteUInt16(fd, length);
    if (!BtSocketConnectionBroken())
        BtSocketSendAll(fd, text, length);
}

void BtSocketWriteString(int fd, const char* text) {
    BtSocketSendAll(fd, text, static_cast<int>(strlen(text)));
    // The one byte sent is the terminator of the empty literal.
    if (!BtSocketConnectionBroken())
        BtSocketSendAll(fd, "", 1);
}
