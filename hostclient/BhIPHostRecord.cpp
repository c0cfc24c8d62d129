// BhIPHost::Host: one acquisition host record and its byte-level reading and writing.
#include "hostclient/BhIPHost.h"

#include <unistd.h>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhStreamReceive.h"
#include "toolkit/BtSocket.h"
#include "toolkit/BtSocketIO.h"
#include "toolkit/BtSocketWait.h"
#include "toolkit/BtSystemClock.h"

BhIPHost::Host::Host(const BtStr& text, int port) : name(text), port(port) {}

// A copy takes the settings but not the connection. Its descriptor is -1 because both destructors
// would otherwise close the same one, and bytes received ahead stay with the original.
BhIPHost::Host::Host(const Host& other)
    : name(other.name),
      port(other.port),
      fd(-1),
      numCameras(other.numCameras),
      disabled(other.disabled),
      capabilityFlags(other.capabilityFlags),
      realtimeMessages(other.realtimeMessages),
      liveFeatMessages(other.liveFeatMessages),
      thresholds(other.thresholds),
      realtimeWantCamerasSupported(other.realtimeWantCamerasSupported),
      acquireWantCamerasSupported(other.acquireWantCamerasSupported),
      configWantCamerasSupported(other.configWantCamerasSupported),
      wantedCameraNames(other.wantedCameraNames) {}

BhIPHost::Host::~Host() { close(); }

int BhIPHost::Host::cameraCount() const { return numCameras.isNull ? 0 : numCameras.value; }

// Takes buffered bytes first, then fetches the rest from the descriptor. For n = 10 with 4 held, 6
// are fetched: all 6 give 10, an early end after 2 gives 6, and an error gives -1 although the 4
// held bytes are gone from the buffer. Any result other than n, a negative n included, adds an
// error when there is a handler.
int BhIPHost::Host::read(void* buffer, int n, BtExceptionHandler* handler) {
    int count = -1;
    if (n >= 0) {
        // What a stream read received ahead is the next part of the stream.
        const int held = received.take(buffer, n);
        char* rest = static_cast<char*>(buffer) + held;
        int more = 0;
        if (held < n && isPlainFile())
            more = static_cast<int>(::read(fd, rest, static_cast<size_t>(n - held)));
        else if (held < n && replyDeadline != nullptr)
            more = BhStreamReceive(fd, rest, n - held, replyDeadline->limit(), replyDeadline);
        else if (held < n)
            more = BtSocketReadAll(fd, rest, n - held);
        count = more < 0 ? -1 : held + more;
    }
    if (count != n && handler)
        handler->addError(isPlainFile() ? "File read error" : "Socket read error");
    return count;
}

// The unsigned byte keeps 0xFF as 255, distinct from the -1 of a failed read.
int BhIPHost::Host::readByte(BtExceptionHandler* handler) {
    unsigned char byte = 0;
    return read(&byte, 1, handler) == 1 ? byte : -1;
}

int BhIPHost::Host::readUShort() {
    unsigned char bytes[2];
    if (!readExactly(bytes, 2))
        return -1;
    const unsigned char* p = bytes;
    return BhDovraProtocol::getUShort(p);
}

int BhIPHost::Host::readInt32() {
    unsigned char bytes[4];
    if (!readExactly(bytes, 4))
        return -1;
    const unsigned char* p = bytes;
    return BhDovraProtocol::getInt32(p);
}

// Goes through HostReadWrite rather than straight to read, so that receiveBuffer decides whether
// the bytes come by way of the stream buffer.
bool BhIPHost::Host::readExactly(void* buffer, int n) {
    HostReadWrite readWrite(*this);
    return BhDovraProtocol::readExactly(buffer, n, readWrite);
}

// Buffered bytes must be counted because the descriptor no longer shows them as waiting. A
// negative readability result also counts as input, which leaves the following read to meet the
// error.
bool BhIPHost::Host::hasInput() const { return !received.empty() || isPlainFile() || BtSocketIsReadable(fd) != 0; }

// Tries to have needed bytes in the buffer and returns the number held. Time is added to
// streamWaitMicroseconds only for a socket that has too few bytes at the start.
int BhIPHost::Host::receiveStream(int needed, float seconds, BhArrivalDeadline* deadline) {
    if (isPlainFile())
        return received.readOnce(fd, needed);
    if (received.size() >= needed)
        return received.receive(fd, needed, seconds, deadline);
    const BtWallTime start = BtMonotonicClock();
    const int held = received.receive(fd, needed, seconds, deadline);
    const BtWallTime end = BtMonotonicClock();
    // The microsecond difference may be negative and the sum still holds: from 5 s 900000 to 7 s
    // 100000 is 2000000 - 800000 = 1200000. The 64-bit factor keeps the product from overflowing
    // an int.
    streamWaitMicroseconds += (end.seconds - start.seconds) * int64_t(1000000) + (end.microseconds - start.microseconds);
    return held;
}

int BhIPHost::Host::receiveWaiting() {
    if (isPlainFile() || BtSocketIsReadable(fd) <= 0)
        return received.size();
    // Asking for one byte more than is held makes the receive go to the descriptor; the bytes
    // already held would satisfy any smaller request.
    return received.receive(fd, received.size() + 1, kBhStreamReceiveSeconds);
}

// A plain file gets a single write call, so a short count is possible; like a negative n, it is
// reported as an error.
int BhIPHost::Host::write(const void* data, int n, BtExceptionHandler* handler) {
    int count = -1;
    if (n >= 0 && isPlainFile())
        count = static_cast<int>(::write(fd, data, static_cast<size_t>(n)));
    else if (n >= 0)
        count = BtSocketSendAll(fd, data, n);
    if (count != n && handler)
        handler->addError(isPlainFile() ? "File write error" : "Socket write error");
    return count;
}

// Only the low eight bits are sent: 300 goes out as 44.
bool BhIPHost::Host::writeByte(int v, BtExceptionHandler* handler) {
    const unsigned char byte = static_cast<unsigned char>(v);
    return write(&byte, 1, handler) == 1;
}

// Sends byte by byte without the closing zero and stops at the first failure, with the earlier
// bytes already sent. Null text counts as written.
bool BhIPHost::Host::writeString(const char* text, BtExceptionHandler* handler) {
    if (text == nullptr)
        return true;
    for (const char* p = text; *p != '\0'; ++p) {
        if (write(p, 1, handler) != 1)
            return false;
    }
    return true;
}

bool BhIPHost::Host::writeUShort(int v, BtExceptionHandler* handler) {
    unsigned char bytes[2];
    unsigned char* p = bytes;
    BhDovraProtocol::putUShort(p, v);
    return write(bytes, 2, handler) == 2;
}

bool BhIPHost::Host::writeInt32(int v, BtExceptionHandler* handler) {
    unsigned char bytes[4];
    unsigned char* p = bytes;
    BhDovraProtocol::putInt32(p, v);
    return write(bytes, 4, handler) == 4;
}

// Drops the buffered bytes even without a descriptor, so none can be taken for data of a later
// connection. Setting fd to -1 lets the destructor follow an explicit close without closing twice.
void BhIPHost::Host::close() {
    received.reset();
    if (fd == -1)
        return;
    if (isPlainFile())
        ::close(fd);
    else
        BtSocketClose(fd);
    fd = -1;
}

// Cameras count from 1, so camera 1 is element 0; a number outside the current list is ignored.
void BhIPHost::Host::setThreshold(int camera, int v) {
    if (camera >= 1 && camera <= thresholds.size)
        thresholds[camera - 1] = v;
}

void BhIPHost::Host::setThresholds(const BtArray<int>& values) {
    thresholds.setSize(values.size);
    for (int i = 0; i < values.size; ++i)
        thresholds[i] = values[i];
}

int BhIPHost::HostReadWrite::read(void* buffer, int n) { return record->read(buffer, n); }

int BhIPHost::HostReadWrite::write(const void* buffer, int n) { return record->write(buffer, n); }

// Offers the buffer for plain files and while a reply deadline is set; otherwise null.
BhDovraProtocol::ReceiveBufferInterface* BhIPHost::HostReadWrite::receiveBuffer() {
    if (record->isPlainFile() || record->replyDeadline != nullptr)
        return &received;
    return nullptr;
}

int BhIPHost::HostReadWrite::Received::receive(int needed) {
    BhArrivalDeadline* deadline = record->replyDeadline;
    // Without a deadline this is reached for a plain file, where receiveStream ignores the time,
    // so the zero is not a timeout.
    return record->receiveStream(needed, deadline != nullptr ? deadline->limit() : 0.0f, deadline);
}
