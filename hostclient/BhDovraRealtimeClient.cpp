// BhDovraRealtimeClient: the realtime client over its own host set, the system clock and the error stream.
#include "hostclient/BhDovraRealtimeClient.h"

#include <iostream>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraReadWrite.h"
#include "hostclient/BhStreamReceive.h"

namespace {

// The host record's bytes as the protocol's exact reads see them, received into the record's
// buffer within the frame's limit.
class FrameReadWrite final : public BhDovraProtocol::ReadWriteInterface {
public:
    // Keeps plain pointers to both arguments, so the record and the deadline must outlive the
    // adapter; read and readUShort below build one on the stack for each call. frame may be null,
    // when no frame is being timed.
    FrameReadWrite(BhIPHost::Host& record, BhArrivalDeadline* frame) : record(&record), frame(frame) {}
    int read(void* buffer, int n) override {
        // A negative count is refused before it can reach the receive or the copy out of the
        // buffer.
        if (n < 0)
            return -1;
        // Only a negative result fails here. A receive that came up short still goes on to take,
        // and the count take returns is left for the caller to compare with n.
        const int held = record->receiveStream(n, kBhStreamReceiveSeconds, frame);
        if (held < 0)
            return -1;
        return record->received.take(buffer, n);
    }
    // Writing takes no account of the frame's limit; the wrapper's methods use this adapter for
    // reading only.
    int write(const void* buffer, int n) override { return record->write(buffer, n); }

private:
    BhIPHost::Host* record;
    BhArrivalDeadline* frame;
};

} // namespace

std::ostream& BhDovraRealtimeClient::debugStream() { return std::cerr; }

bool BhDovraRealtimeClient::IPHostWrapper::connectSockets(BtExceptionHandler& status) {
    return ipHost->connectSockets(status);
}

int BhDovraRealtimeClient::IPHostWrapper::totalCameraCount() { return ipHost->totalCameraCount(); }

// The deadline is made after the wait has returned, so the idle time between frames is not charged
// to the next frame. emplace also replaces a deadline left over from a frame that was never
// finished.
void BhDovraRealtimeClient::IPHostWrapper::waitForInput() {
    ipHost->waitForInput();
    frame.emplace(kBhStreamReceiveSeconds);
    // Started at once, not by the first byte as readSocketPiece does it, so the limit also runs
    // while a host has yet to send its part of the frame.
    frame->start();
}

bool BhDovraRealtimeClient::IPHostWrapper::readFramePrefix(BhIPHost::RealtimeMessageHandlerInterface& receiver,
                                                           BtExceptionHandler& status, int& failedHost) {
    return ipHost->readFramePrefix(receiver, status, frameDeadline(), &failedHost);
}

// hostIndex is used unchecked, here and in the other per-host methods, so the caller keeps it
// within 0 to hostCount() - 1.
int BhDovraRealtimeClient::IPHostWrapper::read(int hostIndex, void* buffer, int n, BtExceptionHandler& status) {
    FrameReadWrite bytes(ipHost->hosts[hostIndex], frameDeadline());
    const int count = bytes.read(buffer, n);
    // Both a failed read (-1) and a short one differ from n, so either pushes the error; the count
    // is still returned for a caller that looks at it instead of status.
    if (count != n)
        status.addError(ipHost->hosts[hostIndex].isPlainFile() ? "File read error" : "Socket read error");
    return count;
}

// Has no status to report to: -1 is the only sign of failure, and it cannot be mistaken for a
// value because two bytes give 0 to 65535. The bytes 0x01 0x02, for example, give 258.
int BhDovraRealtimeClient::IPHostWrapper::readUShort(int hostIndex) {
    FrameReadWrite bytes(ipHost->hosts[hostIndex], frameDeadline());
    unsigned char value[2];
    if (!BhDovraProtocol::readExactly(value, 2, bytes))
        return -1;
    const unsigned char* p = value;
    return BhDovraProtocol::getUShort(p);
}

int BhDovraRealtimeClient::IPHostWrapper::hostIndexForCamera(int camera, int* local) {
    return ipHost->hostIndexForCamera(camera, local);
}

bool BhDovraRealtimeClient::IPHostWrapper::checkRealtimeSupport() { return ipHost->checkRealtimeSupport(); }

bool BhDovraRealtimeClient::IPHostWrapper::requestWantedCameras(BtExceptionHandler& status) {
    return ipHost->requestWantedCameras(status);
}

int BhDovraRealtimeClient::IPHostWrapper::hostCount() { return ipHost->hosts.size; }

// Tests for a null list, not for an empty one: a list that is set but holds no names still counts
// as having them.
bool BhDovraRealtimeClient::IPHostWrapper::hostHasWantedCameraNames(int hostIndex) {
    return !ipHost->hosts[hostIndex].wantedCameraNames.isNull;
}

bool BhDovraRealtimeClient::IPHostWrapper::requestThresholds(int hostIndex) {
    return ipHost->hosts[hostIndex].requestThresholds();
}

bool BhDovraRealtimeClient::IPHostWrapper::writeCharToHosts(int byte, BtExceptionHandler& status, int& failedHost) {
    return ipHost->writeCharToHosts(byte, &status, &failedHost);
}

// Hands out the record itself, not a copy, so changes made through the reference act on the host
// set.
BhIPHost::Host& BhDovraRealtimeClient::IPHostWrapper::host(int hostIndex) { return ipHost->hosts[hostIndex]; }

bool BhDovraRealtimeClient::IPHostWrapper::hostIsDisabled(int hostIndex) { return ipHost->hosts[hostIndex].disabled; }

bool BhDovraRealtimeClient::IPHostWrapper::hostHasInput(int hostIndex) { return ipHost->hosts[hostIndex].hasInput(); }

// Takes no frame deadline, unlike read and readUShort: the time left for the frame does not reach
// this call.
int BhDovraRealtimeClient::IPHostWrapper::readByte(int hostIndex, BtExceptionHandler& status) {
    return ipHost->hosts[hostIndex].readByte(&status);
}

bool BhDovraRealtimeClient::IPHostWrapper::writeByte(int hostIndex, int byte, BtExceptionHandler& status) {
    return ipHost->hosts[hostIndex].writeByte(byte, &status);
}

bool BhDovraRealtimeClient::IPHostWrapper::enableRectangularMasksMonitor(int& failedHost) {
    return ipHost->enableRectangularMasksMonitor(&failedHost);
}

bool BhDovraRealtimeClient::IPHostWrapper::sendMessageToRealtimeHosts(const BtStr& text, int& failedHost) {
    return ipHost->sendMessageToRealtimeHosts(text, &failedHost);
}

void BhDovraRealtimeClient::IPHostWrapper::closeSockets() { ipHost->closeSockets(); }

bool BhDovraRealtimeClient::IPHostWrapper::setupWantedCameras(BtExceptionHandler& status) {
    return ipHost->setupWantedCameras(status);
}

// The same receive as in FrameReadWrite::read but without the take, so the bytes stay in the
// record's buffer for the caller to decode there.
int BhDovraRealtimeClient::IPHostWrapper::receiveFrameBytes(int hostIndex, int needed) {
    return ipHost->hosts[hostIndex].receiveStream(needed, kBhStreamReceiveSeconds, frameDeadline());
}

// From here on frameDeadline gives null. Without this call, reads made between frames would still
// be held to the old frame's limit, until the next waitForInput replaced it.
void BhDovraRealtimeClient::IPHostWrapper::finishFrame() { frame.reset(); }

// Uses the deadline that waitForInput started, so hosts read one after another share a single
// limit and do not get a fresh one each.
bool BhDovraRealtimeClient::IPHostWrapper::readHostFramePrefix(int hostIndex,
                                                               BhIPHost::RealtimeMessageHandlerInterface& receiver,
                                                               BtExceptionHandler& status) {
    return ipHost->readHostFramePrefix(hostIndex, receiver, status, frameDeadline());
}

int BhDovraRealtimeClient::IPHostWrapper::receiveWaiting(int hostIndex) {
    return ipHost->hosts[hostIndex].receiveWaiting();
}

// The pointer leads into the optional member and is good only until finishFrame or the next
// waitForInput, which is why each method asks for it anew and none keeps it.
BhArrivalDeadline* BhDovraRealtimeClient::IPHostWrapper::frameDeadline() { return frame ? &*frame : nullptr; }
