// BhIPHost byte commands on connected hosts: camera thresholds ('t'), camera selection ('c') and aspect (cga).
#include "hostclient/BhIPHost.h"

#include "hostclient/BhHostReplyTimeout.h"
#include "toolkit/BtSocketWait.h"

namespace {

// Set threshold: 't', u16 camera index within the host, u16 threshold. Not answered.
constexpr int kSetThresholdCommand = 't';
// Select camera: 'c', u16 camera index within the host or kNotThisHost. Not answered.
constexpr int kSelectCameraCommand = 'c';
// The camera index that tells a host that the selected camera is not one of its own.
constexpr int kNotThisHost = 0xFFFF;
// Get aspect: answered by two u16 values, each kAspectScale times its aspect value.
constexpr char kAspectCommand[] = "cga";
constexpr double kAspectScale = 256.0;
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

int BhIPHost::cameraThreshold(int camera) const {
    int local = 0;
    const int index = hostIndexForCamera(camera, &local);
    if (index == kNoHost || local > hosts[index].thresholds.size)
        return 0;
    return hosts[index].thresholds[local - 1];
}

void BhIPHost::setLocalCameraThreshold(int camera, int value) {
    int local = 0;
    Host* record = hostForCamera(camera, local);
    if (record != nullptr && local <= record->thresholds.size)
        record->thresholds[local - 1] = value;
}

void BhIPHost::setCameraThreshold(int camera, int value, BtExceptionHandler* handler) {
    int local = 0;
    Host* record = hostForCamera(camera, local);
    if (record == nullptr || local > record->thresholds.size)
        return;
    record->thresholds[local - 1] = value;
    if (record->disabled)
        return;
    if (stopSending(record->writeByte(kSetThresholdCommand, handler), handler))
        return;
    if (stopSending(record->writeUShort(local - 1, handler), handler))
        return;
    record->writeUShort(value, handler);
}

void BhIPHost::allThresholds(BtDArray<int>& values) const {
    values.resize(0);
    values.resize(totalCameraCount());
    int at = 0;
    for (int i = 0; i < hosts.size; ++i) {
        const Host& record = hosts[i];
        const int count = record.cameraCount();
        for (int k = 0; k < count && k < record.thresholds.size; ++k)
            values[at + k] = record.thresholds[k];
        at += count;
    }
}

bool BhIPHost::selectCamera(int camera) {
    int local = 0;
    const int target = camera >= 1 ? hostIndexForCamera(camera, &local) : kNoHost;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (record.disabled)
            continue;
        if (!record.writeByte(kSelectCameraCommand) || !record.writeUShort(i == target ? local - 1 : kNotThisHost))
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
    for (const char* p = kAspectCommand; *p != '\0'; ++p) {
        if (stopSending(record.writeByte(*p, handler), handler))
            return false;
    }
    if (BtSocketWaitReadableFor(record.fd, seconds > 0 ? seconds : 0, 0) > 0) {
        const BhHostReplyTimeout bounded(record);
        const int firstValue = record.readUShort();
        const int secondValue = firstValue < 0 ? -1 : record.readUShort();
        if (secondValue >= 0) {
            first = static_cast<float>(firstValue / kAspectScale);
            second = static_cast<float>(secondValue / kAspectScale);
            return true;
        }
    }
    if (handler != nullptr)
        handler->reportError("Received nothing for aspect from %s", record.name.cStr());
    first = kNoAspect;
    second = kNoAspect;
    return false;
}
