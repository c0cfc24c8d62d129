// BtSocketWireFuzz: the socket wire readers over bytes a peer sends, delivered through a socketpair.
#include "toolkit/BtSocketState.h"
#include "toolkit/BtSocketWire.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Fits a socketpair's buffer, so the whole input is sent before the first read.
constexpr size_t kMaxInputBytes = 8192;
constexpr int kMaxStringBytes = 40;
constexpr int kReaderKinds = 6;

} // namespace

// The first byte picks the string buffer size and the order of the readers; the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInputBytes)
        return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    if (size > 1 && send(fds[1], data + 1, size - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(size - 1)) {
        close(fds[0]);
        close(fds[1]);
        return 0;
    }
    shutdown(fds[1], SHUT_WR);

    const int plan = data[0];
    const int max = plan % kMaxStringBytes;
    std::unique_ptr<char[]> text(new char[static_cast<size_t>(max > 0 ? max : 1)]);
    for (size_t step = 0; step <= size; ++step) {
        switch ((plan / kMaxStringBytes + step) % kReaderKinds) {
        case 0:
            BtSocketReadByte(fds[0]);
            break;
        case 1:
            BtSocketReadUInt16(fds[0]);
            break;
        case 2:
            BtSocketReadInt32(fds[0]);
            break;
        case 3:
            BtSocketReadFloat(fds[0]);
            break;
        case 4:
            BtSocketReadString(fds[0], text.get(), max);
            break;
        default:
            BtSocketSkip(fds[0], BtSocketReadByte(fds[0]) * 16);
            break;
        }
        if (BtSocketConnectionBroken())
            break;
    }
    close(fds[0]);
    close(fds[1]);
    return 0;
}
