// BhIPHost byte commands on connected hosts: camera selection ('c') and aspect (cga).
#include "hostclient/BhIPHost.h"

#include "hostclient/BhDovraByteReplies.h"
#include "hostclient/BhHostReplyTimeout.h"
#include "toolkit/BtSocketWait.h"

namespace {

// What the outputs hold while no host has answered, and the values used then.
constexpr float kNoAspect = -1.0f;
constexpr float kFallbackFirstAspect = 0.5f;
constexpr float kFallbackSecondAspect = 2.0f;

// With a handler, sending stops at the first part that was not written (its error is then on the
// handler); an older error on the handler does not cut a command short. Without a handler every
// part is written unchecked.
bool stopSending(bool written, const BtExceptionHandler* handler) {
    return handler != nullptr && !written;
}

} // namespace

bool BhIPHost::selectCamera(int camera) {
    int local = 0;
    const int target = camera >= 1 ? hostIndexForCamera(camera, &local) : kNoHost;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (record.disabled)
            continue;
        if (!record.writeByte(BhDovraProtocol::kSelectCameraByte) ||
            !record.writeUShort(i == target ? local - 1 : BhDovraProtocol::kNoCameraIndex))
            return false;
    }
    return true;
}

bool BhIPHost::getAspect(float& first, float& second, BtExceptionHandler* handler, int seconds) {
    first = kNoAspect;
    second = kNoAspect;
    bool answered = hosts.size > 0;
    if (!answered && handler != nullptr)
        handler->addError("No hosts specified");
    BtExceptionHandler dropped;
    for (int i = 0; i < hosts.size && answered; ++i) {
        Host& record = hosts[i];
        if (!connectHost(record, handler != nullptr ? *handler : dropped)) {
            answered = false;
            break;
        }
        answered = queryHostAspect(record, first, second, handler, seconds);
        closeHostSocket(record);
    }
    if (first == kNoAspect) {
        first = kFallbackFirstAspect;
        second = kFallbackSecondAspect;
    }
    return answered;
}

bool BhIPHost::queryHostAspect(Host& record, float& first, float& second, BtExceptionHandler* handler,
                               int seconds) {
    if (record.disabled)
        return true;
    for (const char* p = BhDovraProtocol::kAspectCommand; *p != '\0'; ++p) {
        if (stopSending(record.writeByte(*p, handler), handler))
            return false;
    }
    if (BtSocketWaitReadableFor(record.fd, seconds > 0 ? seconds : 0, 0) > 0) {
        const BhHostReplyTimeout bounded(record);
        unsigned char reply[4];
        if (record.readExactly(reply, sizeof reply) &&
            BhDovraProtocol::decodeAspectReply(reply, reply + sizeof reply, first, second).outcome ==
                BhDovraProtocol::Decoded::kComplete)
            return true;
    }
    if (handler != nullptr)
        handler->reportError("Received nothing for aspect from %s", record.name.printable().cStr());
    first = kNoAspect;
    second = kNoAspect;
    return false;
}
