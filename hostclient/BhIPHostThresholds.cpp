// BhIPHost thresholds and wanted cameras: the kept values, 't', cgt, "get_thresholds" and "want_cameras" on the hosts.
#include "hostclient/BhIPHost.h"

#include <cstdio>

#include "hostclient/BhDovraByteReplies.h"
#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhDovraReplies.h"
#include "hostclient/BhHostReplyTimeout.h"
#include "hostclient/BhIPHostClientConfig.h"

namespace {

// The lines naming the host, pushed on top of a failure's own messages, where the operator reads
// first.
void reportThresholdsHost(BtExceptionHandler& handler, const BtStr& name) {
    handler.reportError("Error getting thresholds from host %s.", name.printable().cStr());
}

void reportCamerasHost(BtExceptionHandler& handler, const BtStr& name) {
    handler.reportError("Error requesting cameras from %s", name.printable().cStr());
}

}  // namespace

// The reply timeout is built only after the command has been written and lives until the method
// returns, so it spans the reading of the reply and not the write. The write reports its own
// failure on the handler and ends the call before anything is read.
bool BhIPHost::Host::readThresholds(BtExceptionHandler* handler) {
    if (!writeString(BhDovraProtocol::kThresholdsCommand, handler))
        return false;
    const BhHostReplyTimeout bounded(*this, kThresholdsReplySeconds);
    return readThresholdValues(handler);
}

bool BhIPHost::Host::readThresholdValues(BtExceptionHandler* handler) {
    // Room for the longest reply taken; the count comes first, so that the values are read only
    // for a count the client takes.
    unsigned char reply[2 * (1 + BhDovraProtocol::kMaxCamerasPerHost)];
    // The reply is decoded in two passes over the same buffer. The first sees only these two bytes
    // and yields the camera count and the length of the whole reply. If that length is 8, for
    // example, 6 more bytes are read in behind the 2 already held.
    if (!readExactly(reply, 2))
        return false;
    int count = 0;
    BtDArray<int> values;
    BhDovraProtocol::Decoded decoded =
        BhDovraProtocol::decodeThresholdsReply(reply, reply + 2, BhDovraProtocol::kMaxCamerasPerHost, count, values);
    if (decoded.outcome == BhDovraProtocol::Decoded::kRefused) {
        if (handler)
            handler->reportError("The host announced %d cameras; at most %d are supported.", count,
                                 BhDovraProtocol::kMaxCamerasPerHost);
        return false;
    }
    numCameras = count;
    const int length = static_cast<int>(decoded.length);
    // A length of 2 means that no values follow, so nothing more is read; asking for more would
    // wait for bytes the reply doesn't have.
    if (length > 2 && !readExactly(reply + 2, length - 2))
        return false;
    // Decoding restarts at the first byte, now over the full length. The values replace thresholds
    // only when this pass is complete, so after a failed read the host keeps its earlier ones.
    decoded = BhDovraProtocol::decodeThresholdsReply(reply, reply + length, BhDovraProtocol::kMaxCamerasPerHost, count,
                                                     values);
    if (decoded.outcome != BhDovraProtocol::Decoded::kComplete)
        return false;
    thresholds = values;
    return true;
}

// Fetches the thresholds as a text reply over the config exchange, on the connection already open
// in fd. A null reply and one that can't be parsed both return false with thresholds unchanged.
// There is no handler parameter, so the callers add the message.
bool BhIPHost::Host::requestThresholds() {
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
    const BtStr reply = BhDovraProtocol::sendConfigCommand(BhDovraProtocol::getThresholdsCommand(), wrapper);
    if (reply.isNull())
        return false;
    const BtNullable<BtDArray<int> > values = BhDovraProtocol::parseThresholdsReply(reply);
    if (values.isNull)
        return false;
    thresholds = values.value;
    return true;
}

bool BhIPHost::Host::initThresholds(BtExceptionHandler& handler) {
    // A null list and an empty one differ: null selects the byte command, while an empty list
    // still goes through the named-camera exchange below.
    if (wantedCameraNames.isNull) {
        const bool ok = readThresholds(&handler);
        if (!ok) {
            handler.addError("Unable to init host.");
            reportThresholdsHost(handler, name);
        }
        return ok;
    }
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
    // The names are sent before the thresholds are asked for, and a failure here returns at once,
    // so thresholds aren't requested after a camera list that didn't go through.
    if (!BhDovraProtocol::requestWantedCameras(wrapper, wantedCameraNames.value, handler)) {
        handler.addError("Unable to use named cameras.");
        reportCamerasHost(handler, name);
        return false;
    }
    if (!requestThresholds()) {
        reportThresholdsHost(handler, name);
        return false;
    }
    return true;
}

bool BhIPHost::Host::retrieveThresholds(BtExceptionHandler& handler) {
    if (!disabled)
        return initThresholds(handler);
    const int count = cameraCount();
    // A disabled host is not asked. It gets one placeholder per camera instead, so that lookups by
    // camera number find an entry for it.
    thresholds.setSize(count);
    for (int i = 0; i < count; ++i)
        thresholds[i] = kPlaceholderThreshold;
    return true;
}

int BhIPHost::Host::setWantedCameraNames(const BtDArray<BtStr>& names) {
    // The old values belonged to the previous camera list. Until new ones are fetched,
    // cameraThreshold returns 0 for this host's cameras and both setters ignore them.
    thresholds.setSize(0);
    wantedCameraNames = names;
    numCameras = names.size;
    return names.size;
}

bool BhIPHost::retrieveHostThresholds(Host& record, BtExceptionHandler& handler) {
    if (!connectHost(record, handler))
        return false;
    // The connection serves this one exchange, so the result is kept first and the socket is
    // closed whether or not the exchange worked.
    const bool ok = record.retrieveThresholds(handler);
    closeHostSocket(record);
    return ok;
}

bool BhIPHost::retrieveThresholds(BtExceptionHandler& handler) {
    if (hosts.size == 0) {
        handler.addError("No hosts specified");
        return false;
    }
    for (int i = 0; i < hosts.size; ++i) {
        // The first host that fails ends the loop: hosts before it keep their new thresholds, and
        // those after it are not contacted.
        if (!retrieveHostThresholds(hosts[i], handler))
            return false;
    }
    return true;
}

void BhIPHost::setWantedCameraNames(const BtArray<BtNullable<BtDArray<BtStr> > >& lists) {
    // Lists and hosts are paired by position and the shorter side sets the limit: with 3 lists and
    // 2 hosts, the third list is ignored. A null list leaves its host's names, count and
    // thresholds as they are.
    const int n = lists.size < hosts.size ? lists.size : hosts.size;
    for (int i = 0; i < n; ++i) {
        if (!lists[i].isNull)
            hosts[i].setWantedCameraNames(lists[i].value);
    }
}

bool BhIPHost::applyHostCameraLists(const BtArray<BtNullable<BtDArray<BtStr> > >& lists, BtExceptionHandler&) {
    setWantedCameraNames(lists);
    return true;
}

bool BhIPHost::requestWantedCameras(BtExceptionHandler& handler) {
    Impl::NormalClientConfigProtocol protocol;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (record.disabled || record.wantedCameraNames.isNull)
            continue;
        // The protocol object is shared by the whole loop, but the wrapper is tied to one
        // descriptor and so is made anew for each host. Nothing here connects; the hosts must
        // already be connected.
        Impl::HostClientConfigProtocolWrapper wrapper(protocol, record.fd);
        if (!BhDovraProtocol::requestWantedCameras(wrapper, record.wantedCameraNames.value, handler)) {
            reportCamerasHost(handler, record.name);
            return false;
        }
    }
    return true;
}

bool BhIPHost::setupWantedCameras(BtExceptionHandler& handler) {
    if (!requestWantedCameras(handler)) {
        fputs("setupWantedCameras: failed to request wanted cameras\n", stderr);
        const BtExceptionHandler::Message* newest = handler.top();
        // The handler may hold no message, in which case top gives null and an empty text is
        // printed.
        fprintf(stderr, "  %s\n", newest ? newest->text().cStr() : "");
        return false;
    }
    // Thresholds are requested only once the first pass over all hosts has succeeded. Hosts
    // without a list of names are skipped, as their thresholds don't come from this exchange.
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].wantedCameraNames.isNull)
            continue;
        if (!hosts[i].requestThresholds()) {
            handler.addError("Failed to get thresholds.");
            reportThresholdsHost(handler, hosts[i].name);
            return false;
        }
    }
    return true;
}

int BhIPHost::cameraThreshold(int camera) const {
    int local = 0;
    const int index = hostIndexForCamera(camera, &local);
    // Local camera numbers start at 1, so the size itself is still valid: with 4 thresholds,
    // camera 4 reads element 3 and camera 5 gives 0. A caller can't tell that 0 from a stored
    // threshold of 0.
    if (index == kNoHost || local > hosts[index].thresholds.size)
        return 0;
    return hosts[index].thresholds[local - 1];
}

// Changes only the kept value; setCameraThreshold is the one that also sends it to the host.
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
    // The kept value changes before anything is sent, so it stays changed even when a write fails.
    // For a disabled host this is the whole effect.
    record->thresholds[local - 1] = value;
    if (record->disabled)
        return;
    // With a handler, sending stops at the first part that was not written (its error is then on
    // the handler); without one every part is written unchecked.
    const bool checked = handler != nullptr;
    if (!record->writeByte(BhDovraProtocol::kSetThresholdByte, handler) && checked)
        return;
    // The index on the wire counts from 0, so local camera 1 is sent as 0.
    if (!record->writeUShort(local - 1, handler) && checked)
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
        // The step is the host's camera count, not the number of thresholds it holds. If the first
        // host has 3 cameras but only 1 threshold, the second host's values still start at element
        // 3.
        at += count;
    }
}
