// BtSocketWireFuzz: the socket wire readers over bytes a peer sends, delivered through a socketpair;
// then the same bytes taken as items that are written with the wire writers and read back.
#include "fuzz/FuzzSocketPair.h"
#include "toolkit/BtSocketState.h"
#include "toolkit/BtSocketWire.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace {

// Fits a socketpair's buffer, so the whole input is sent before the first read.
constexpr size_t kMaxInputBytes = 8192;
constexpr int kMaxStringBytes = 40;
constexpr int kReaderKinds = 6;
constexpr int kItemKinds = 5;

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Arbitrary bytes: the first byte picks the string buffer size and the order of the readers.
void readArbitraryBytes(const uint8_t* data, size_t size) {
    FuzzSocketPair pair;
    if (!pair.open())
        return;
    if (size > 1 && send(pair.peer, data + 1, size - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(size - 1))
        return;
    shutdown(pair.peer, SHUT_WR);

    const int plan = data[0];
    const int max = plan % kMaxStringBytes;
    std::unique_ptr<char[]> text(new char[static_cast<size_t>(max > 0 ? max : 1)]);
    for (size_t step = 0; step <= size; ++step) {
        switch ((plan / kMaxStringBytes + step) % kReaderKinds) {
        case 0:
            BtSocketReadByte(pair.client);
            break;
        case 1:
            BtSocketReadUInt16(pair.client);
            break;
        case 2:
            BtSocketReadInt32(pair.client);
            break;
        case 3:
            BtSocketReadFloat(pair.client);
            break;
        case 4:
            BtSocketReadString(pair.client, text.get(), max);
            break;
        default:
            BtSocketSkip(pair.client, BtSocketReadByte(pair.client) * 16);
            break;
        }
        if (BtSocketConnectionBroken())
            break;
    }
}

// One value to write and read back: a kind and the bytes that make it.
struct Item {
    int kind = 0;
    uint32_t bits = 0;
    std::string text;
};

uint32_t bigEndian(const uint8_t* p, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// Items from the bytes: a kind byte, then 1, 2 or 4 bytes of value, or for a string a length byte
// and up to that many bytes (ending at a 0 byte, which a string cannot hold).
std::vector<Item> itemsOf(const uint8_t* data, size_t size) {
    static const size_t kValueBytes[kItemKinds - 1] = {1, 2, 4, 4};
    std::vector<Item> items;
    size_t at = 0;
    while (at < size) {
        Item item;
        item.kind = data[at++] % kItemKinds;
        if (item.kind < kItemKinds - 1) {
            const size_t n = kValueBytes[item.kind];
            if (size - at < n)
                break;
            item.bits = bigEndian(data + at, n);
            at += n;
        } else {
            const size_t wanted = at < size ? data[at++] % kMaxStringBytes : 0;
            const size_t n = wanted < size - at ? wanted : size - at;
            item.text.assign(reinterpret_cast<const char*>(data + at), strnlen(reinterpret_cast<const char*>(data + at), n));
            at += n;
        }
        items.push_back(item);
    }
    return items;
}

float floatOf(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A float goes over the wire as "%g" text: what comes back is the value to six significant digits
// (within a float's rounding, smallest denormal included); infinities and NaN come back as such.
bool sameFloatToSixDigits(float sent, float got) {
    if (std::isnan(sent))
        return std::isnan(got);
    if (std::isinf(sent))
        return got == sent;
    const double slack = 5e-6 + 2.0 * std::numeric_limits<float>::epsilon();
    return std::fabs(static_cast<double>(got) - static_cast<double>(sent)) <=
           slack * std::fabs(static_cast<double>(sent)) + std::numeric_limits<float>::denorm_min();
}

void write(int fd, const Item& item) {
    switch (item.kind) {
    case 0:
        check(BtSocketWriteByte(fd, static_cast<int>(item.bits)) == 1);
        break;
    case 1:
        BtSocketWriteUInt16(fd, static_cast<int>(item.bits));
        break;
    case 2:
        BtSocketWriteInt32(fd, static_cast<int>(item.bits));
        break;
    case 3:
        BtSocketWriteFloat(fd, floatOf(item.bits));
        break;
    default:
        BtSocketWriteString(fd, item.text.c_str());
        break;
    }
    check(!BtSocketConnectionBroken());
}

void readBack(int fd, const Item& item) {
    char text[kMaxStringBytes + 1];
    switch (item.kind) {
    case 0:
        check(BtSocketReadByte(fd) == static_cast<int>(item.bits));
        break;
    case 1:
        check(BtSocketReadUInt16(fd) == static_cast<int>(item.bits));
        break;
    case 2:
        check(BtSocketReadInt32(fd) == static_cast<int32_t>(item.bits));
        break;
    case 3:
        check(sameFloatToSixDigits(floatOf(item.bits), BtSocketReadFloat(fd)));
        break;
    default:
        check(BtSocketReadString(fd, text, static_cast<int>(sizeof text)) == text);
        check(item.text == text);
        break;
    }
    check(!BtSocketConnectionBroken());
}

// What a writer sends, its reader gives back, without the connection-error flag, item after item
// on one stream (so a reader that takes too little or too much spoils the next item); once the
// writing side is shut, nothing is left and a further read sets the flag. Each item is read before
// the next is written: many small sends would fill the socket's buffer. The reading end does not
// block, so a reader that waits for more than was sent fails after its deadline instead of hanging.
void writeThenRead(const uint8_t* data, size_t size) {
    FuzzSocketPair pair;
    if (!pair.open() || fcntl(pair.client, F_SETFL, O_NONBLOCK) != 0)
        return;
    for (const Item& item : itemsOf(data, size)) {
        write(pair.peer, item);
        readBack(pair.client, item);
    }
    shutdown(pair.peer, SHUT_WR);
    BtSocketReadByte(pair.client);
    check(BtSocketConnectionBroken());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInputBytes)
        return 0;
    readArbitraryBytes(data, size);
    writeThenRead(data + 1, size - 1);
    return 0;
}
