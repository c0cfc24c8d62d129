// BhDovraJSonReceiver: reads one length-prefixed message of the camera-server protocol in steps.
#include "hostclient/BhDovraJSonReceiver.h"

#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhSystemSocket.h"

namespace BhDovraProtocol {

namespace {

enum State { kReadingLength = 0, kReadingText = 1, kDone = 2 };

}  // namespace

JSonReceiver::JSonReceiver(BhSocketInterface* socket)
    : socket(socket), currentState(kDone), messageLength(-1), waitForInput(false), refusedLength(false) {}

JSonReceiver::~JSonReceiver() = default;

void JSonReceiver::start(bool wait, BhArrivalDeadline* limit) {
    deadline = limit;
    text.makeNull();
    messageLength = -1;
    refusedLength = false;
    waitForInput = wait;
    currentState = kReadingLength;
}

bool JSonReceiver::advance() {
    if (currentState == kDone)
        return false;
    if (waitForInput && !socket->readableNow())
        return false;
    if (currentState == kReadingLength) {
        unsigned char bytes[4];
        if (!readSocketBytes(*socket, bytes, 4, deadline)) {
            currentState = kDone;
            return true;
        }
        const unsigned char* p = bytes;
        const int32_t n = getInt32(p);
        if (n < 0 || n > kMaxMessageBytes) {
            endOutOfStep();
            return true;
        }
        messageLength = n;
        currentState = kReadingText;
        return true;
    }
    readBody();
    currentState = kDone;
    return true;
}

bool JSonReceiver::step() {
    while (notDone() && advance()) {
    }
    return false;
}

bool JSonReceiver::notDone() { return currentState != kDone; }

void JSonReceiver::readBody() {
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(messageLength) + 1]);
    if (!readSocketBytes(*socket, buffer.get(), messageLength, deadline))
        return;
    buffer[messageLength] = '\0';
    text = BtStr(buffer.get(), messageLength);
}

void JSonReceiver::endOutOfStep() {
    refusedLength = true;
    currentState = kDone;
    // A borrowed descriptor belongs to a host record that closes it later, so it must stay a valid
    // descriptor. Shutting the connection down is not enough, as bytes already received stay
    // readable; an unconnected socket put in its place fails every later read and write.
    endConnection(*socket);
}

void endConnection(BhSocketInterface& socket) {
    if (BhSystemSocket* system = dynamic_cast<BhSystemSocket*>(&socket)) {
        if (!system->aborted)
            endConnectionInPlace(system->fd);
        return;
    }
    socket.abort();
}

void endConnectionInPlace(int fd) {
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    const int dead = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (dead >= 0) {
        ::dup3(dead, fd, O_CLOEXEC);
        ::close(dead);
    }
}

}  // namespace BhDovraProtocol
