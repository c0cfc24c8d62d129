// BhIPHost circular masks: reading (cgm) and replacing (csm) the circular masks of every camera.
#include "hostclient/BhIPHost.h"

#include <cstdint>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraCircularMasks.h"
#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhHostReplyTimeout.h"
#include "hostclient/BhIPHostClientConfig.h"

namespace {

// The block bytes: the camera count, then per camera one circle record (tag, length, count) and
// its end byte.
constexpr int64_t kBlockHeaderBytes = 2;
// Ten bytes: one for the tag, four for the length, four for the count and one for the end byte.
constexpr int64_t kCameraSectionBytes = 1 + 4 + 4 + 1;

// The largest block a host with cameraCount cameras is expected to send.
int64_t maxMaskBlockBytes(int cameraCount) {
    // Computed in 64 bits so that a large camera count cannot overflow the product before the cap
    // below is applied.
    const int64_t perCamera =
        kCameraSectionBytes + static_cast<int64_t>(BhDovraProtocol::kCircleBytes) * BhIPHost::Host::kMaxCirclesPerCamera;
    const int64_t bytes = kBlockHeaderBytes + perCamera * cameraCount;
    return bytes < BhDovraProtocol::kMaxCircularMaskBlockBytes ? bytes : BhDovraProtocol::kMaxCircularMaskBlockBytes;
}

} // namespace

// Fills masks from index base, the position of this host's first camera. True does not mean that
// masks arrived: hosts that are disabled or lack support, empty replies and ignored blocks all
// return true and leave masks as they were. False means that the exchange itself failed.
bool BhIPHost::Host::getCircularMasks(BtDArray<BtDArray<BhCircularMask> >& masks, int base,
                                      BtExceptionHandler& handler) {
    if (disabled || (capabilityFlags & kSupportsCircularMasks) == 0)
        return true;
    // The wanted cameras are requested on the same connection before the masks command. A null
    // configWantCamerasSupported, as before any successful readSettings, skips the request.
    if (!wantedCameraNames.isNull && !configWantCamerasSupported.isNull && configWantCamerasSupported.value) {
        Impl::NormalClientConfigProtocol protocol;
        Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
        if (!BhDovraProtocol::requestWantedCameras(wrapper, wantedCameraNames.value, handler))
            return false;
    }
    if (!writeString(BhDovraProtocol::kGetCircularMasksCommand, &handler)) {
        handler.reportError("Could not ask host %s for its circular masks.", name.printable().cStr());
        return false;
    }
    const BhHostReplyTimeout bounded(*this);
    unsigned char sizeBytes[4];
    if (read(sizeBytes, 4, &handler) != 4) {
        handler.reportError("Could not read the circular masks of host %s.", name.printable().cStr());
        return false;
    }
    const unsigned char* p = sizeBytes;
    const int32_t size = BhDovraProtocol::getInt32(p);
    // A size of zero or less means that no block follows, so there is nothing to read.
    if (size < 1)
        return true;
    const int expected = cameraCount();
    const int64_t limit = maxMaskBlockBytes(expected);
    // Tested before the buffer is allocated, so an announced length cannot demand more memory than
    // this host's camera count allows.
    if (size > limit) {
        handler.reportError("Host %s announced %d bytes of circular masks, more than its %d cameras can need.",
                            name.printable().cStr(), static_cast<int>(size), expected);
        return false;
    }
    BtDArray<unsigned char> block;
    block.setSize(size);
    if (read(block.items, size, &handler) != size) {
        handler.reportError("Could not read the circular masks of host %s.", name.printable().cStr());
        return false;
    }
    BtDArray<BtDArray<BhCircularMask> > lists;
    const bool decoded = BhDovraProtocol::decodeCircularMasks(block.items, block.items + size, lists);
    // The camera count is tested before the decode result, so a damaged block that yields too few
    // lists is reported as a count mismatch. The damage warning appears only when the count is
    // right.
    if (lists.size != expected) {
        BtStr text;
        text.format("Received masks for %d cameras instead of %d cameras from host %s.  Ignoring masks.", lists.size,
                    expected, name.printable().cStr());
        handler.addWarning(text);
        return true;
    }
    if (!decoded) {
        BtStr text;
        text.format("Received damaged masks from host %s.  Ignoring masks.", name.printable().cStr());
        handler.addWarning(text);
        return true;
    }
    for (int i = 0; i < lists.size && base + i < masks.size; ++i)
        masks[base + i] = lists[i];
    return true;
}

bool BhIPHost::getCircularMasks(BtDArray<BtDArray<BhCircularMask> >& masks, BtExceptionHandler& handler) {
    if (hosts.size == 0) {
        handler.addError("No hosts specified");
        return false;
    }
    // Emptied before being sized, so that masks from an earlier call do not remain for hosts that
    // deliver none.
    masks.resize(0);
    masks.resize(totalCameraCount());
    int base = 0;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (!connectHost(record, handler))
            return false;
        const bool read = record.getCircularMasks(masks, base, handler);
        closeHostSocket(record);
        if (!read)
            return false;
        // Advances past hosts that delivered nothing as well, since they still own a range: hosts
        // with 2, 3 and 1 cameras start at 0, 2 and 5.
        base += record.cameraCount();
    }
    return true;
}

bool BhIPHost::setCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, BtExceptionHandler& handler) {
    if (!connectSockets(handler))
        return false;
    // The result is held so that the sockets are closed after a failed send too.
    const bool sent = setCircularMasksOnHosts(masks, handler);
    closeSockets();
    return sent;
}

bool BhIPHost::setCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks) {
    return setCircularMasks(masks, BtGlobalExceptionHandler);
}

bool BhIPHost::setCircularMasksOnHosts(const BtDArray<BtDArray<BhCircularMask> >& masks) {
    return setCircularMasksOnHosts(masks, BtGlobalExceptionHandler);
}

// Expects sockets that are already connected; setCircularMasks opens and closes them around this
// call. Hosts are updated in turn, so on false the earlier ones may already have been sent their
// new masks.
bool BhIPHost::setCircularMasksOnHosts(const BtDArray<BtDArray<BhCircularMask> >& masks, BtExceptionHandler& status) {
    int base = 0;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        const int count = record.cameraCount();
        if (!record.disabled && (record.capabilityFlags & Host::kSupportsCircularMasks) != 0) {
            BtDArray<BtDArray<BhCircularMask> > slice;
            slice.resize(count);
            // Cameras beyond the end of masks keep an empty list in the slice, and the block still
            // covers all count cameras of the host.
            for (int k = 0; k < count && base + k < masks.size; ++k)
                slice[k] = masks[base + k];
            // Encoded before anything is written, so that a refused block leaves no command behind.
            const BtDArray<unsigned char> block = BhDovraProtocol::encodeCircularMasks(slice);
            if (block.size == 0) {
                status.reportError("The circular masks for host %s are too many to send.", record.name.printable().cStr());
                return false;
            }
            // The order is fixed: the command, the block length, then the block. The length comes
            // first because the block is sent without any other marker of its size here.
            if (!record.writeString(BhDovraProtocol::kSetCircularMasksCommand, &status) ||
                !record.writeInt32(block.size, &status) || record.write(block.items, block.size, &status) != block.size) {
                status.reportError("Could not send the circular masks to host %s.", record.name.printable().cStr());
                return false;
            }
        }
        // Skipped hosts move the base too, otherwise the next host would be sent their masks.
        base += count;
    }
    return true;
}
