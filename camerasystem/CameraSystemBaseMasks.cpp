// CameraSystemBase masks: the rectangular-mask requests to the hosts, and writing the hosts' circular masks with the connection closed.
#include "camerasystem/CameraSystemBase.h"

#include "camerasystem/ProgressLog.h"
#include "hostclient/BhDovraStreamMessages.h"

namespace {

// Whether camera index i counts as known: every camera without known flags, otherwise its flag
// (an index past the flags is not known).
bool cameraKnown(const BtArray<bool>* known, int i) { return known == nullptr || (i < known->size && (*known)[i]); }

}  // namespace

void CameraSystemBase::addRectangularMask(int camera, const BhRectangularMask& mask) {
    sendCameraMessage(camera, BhDovraProtocol::addRectangularMaskMessage(mask));
}

void CameraSystemBase::deleteRectangularMask(int camera, const BhRectangularMask& mask) {
    sendCameraMessage(camera, BhDovraProtocol::deleteRectangularMaskMessage(mask));
}

// The index counts cameras from 0 while the message functions number them from 1, so index 0 goes
// out as camera 1. Each mask is its own message, and an empty list sends nothing.
void CameraSystemBase::addRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) {
    for (int i = 0; i < masks.size; ++i)
        addRectangularMask(index + 1, masks[i]);
}

void CameraSystemBase::deleteRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) {
    for (int i = 0; i < masks.size; ++i)
        deleteRectangularMask(index + 1, masks[i]);
}

// Replaces by deleting every mask known for the camera and then adding the new ones. A null entry
// means the camera's masks are not known, so there is no list to delete from and nothing is sent.
// With two known masks and three new ones at index 2, camera 3 gets two delete messages, then
// three add messages.
void CameraSystemBase::replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) {
    if (index < 0 || index >= rectangularMasks.size || rectangularMasks[index].isNull)
        return;
    // A copy: a report of the host must not change the list while it is being sent.
    const BtDArray<BhRectangularMask> known = rectangularMasks[index].value;
    // Deleting comes first: in the other order a mask present in both lists would be added and
    // then deleted again.
    deleteRectangularMasks(index, known);
    addRectangularMasks(index, masks);
}

// Returns true only if the current camera is in range and its list is not null; an empty list
// still counts as known. The output pointer may be null for a mere check; otherwise it is always
// overwritten, with a null value when the camera is out of range.
bool CameraSystemBase::currentCameraMasks(BtNullable<BtDArray<BhRectangularMask> >* masks) const {
    const bool exists = currentCamera >= 1 && currentCamera <= rectangularMasks.size;
    if (masks != nullptr)
        *masks = exists ? rectangularMasks[currentCamera - 1] : BtNullable<BtDArray<BhRectangularMask> >();
    return exists && !rectangularMasks[currentCamera - 1].isNull;
}

// The null flags make every camera count as known, so circles that were never read are cleared
// too.
void CameraSystemBase::clearAllMasks(BtExceptionHandler& status) { clearAll(status, nullptr); }

void CameraSystemBase::clearCameraMasks(BtExceptionHandler& status) {
    // Cameras past the known flags were never read, so their circles count as unknown.
    clearCamera(status, circularMasks, &circularMasksKnown);
}

// Refusal happens before the connection is touched, whereas failure is reported only after the
// stream was closed and a restart attempted.
CameraSystemBase::Clearing CameraSystemBase::clearAll(BtExceptionHandler& status, const BtArray<bool>* known) {
    const int n = realtimeClient.ipHost.totalCameraCount();
    if (n == 0) {
        status.addError("No cameras are configured.");
        return Clearing::kRefused;
    }
    BtDArray<BtDArray<BhCircularMask> > none;
    none.resize(n);
    static const MaskWriteLines lines = {
        "Closing connection to clear all masks.", "Restarting connection after clearing all masks.",
        "Done restarting connection after clearing all masks.", "Clearing all masks failed."};
    return rewriteCircularMasks(none, known, lines, status) ? Clearing::kDone : Clearing::kFailed;
}

// Circles can only be written for whole hosts, so clearing one camera resends the lists of the
// others, with just the current camera's list emptied.
CameraSystemBase::Clearing CameraSystemBase::clearCamera(BtExceptionHandler& status,
                                                         const BtDArray<BtDArray<BhCircularMask> >& circles,
                                                         const BtArray<bool>* known) {
    if (currentCamera <= 0) {
        status.addError("No current camera.");
        return Clearing::kRefused;
    }
    // Works on a copy, so the caller's lists stay as they are. Sizing it to the camera count gives
    // a camera without an entry an empty one.
    BtDArray<BtDArray<BhCircularMask> > masks = circles;
    masks.resize(cameraCount());
    if (currentCamera <= masks.size)
        masks[currentCamera - 1].setSize(0);
    static const MaskWriteLines lines = {
        "Closing connection to clear camera masks.", "Restarting connection after clearing camera masks.",
        "Done restarting connection after clearing camera masks.", "Clearing camera masks failed."};
    return rewriteCircularMasks(masks, known, lines, status) ? Clearing::kDone : Clearing::kFailed;
}

// Closes the connection, writes, and starts it again, logging each stage with the caller's lines.
// Errors of both the write and the restart gather in the same status.
bool CameraSystemBase::rewriteCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks,
                                            const BtArray<bool>* known, const MaskWriteLines& lines,
                                            BtExceptionHandler& status) {
    logProgress(lines.closing);
    disconnect();
    const bool written = writeCircularMasks(masks, known, status);
    logProgress(lines.restarting);
    // The restart does not depend on the write's result, so a failed write does not by itself
    // leave the system disconnected.
    const bool restarted = startConnection(status, kMaskRestartAspectSeconds);
    logProgress(written && restarted ? lines.done : lines.failed);
    return written && restarted;
}

// The mask lists and flags run over the cameras of all hosts in host order, and first is the index
// of the current host's first camera. With hosts of 2, 1 and 4 cameras it is 0, 2 and 3; if the
// second lacks circular masks, the lists of indexes 0, 1 and 3 to 6 are sent.
bool CameraSystemBase::writeCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks,
                                          const BtArray<bool>* known, BtExceptionHandler& status) {
    // The block of a host always covers all its cameras, so a host is written whole or not at all.
    BtDArray<BhIPHost::Host> chosen;
    BtDArray<BtDArray<BhCircularMask> > chosenMasks;
    const BtDArray<BhCircularMask> none;
    int first = 0;
    for (int h = 0; h < hosts.hosts.size; ++h) {
        const BhIPHost::Host& record = hosts.hosts[h];
        const int count = record.cameraCount();
        // A host without circular masks takes no block and needs no connection.
        if ((record.capabilityFlags & BhIPHost::Host::kSupportsCircularMasks) == 0) {
            // A skipped host's cameras still take up indexes, so without this step later hosts
            // would get the wrong lists.
            first += count;
            continue;
        }
        // One unknown camera keeps its whole host out, since writing the block would overwrite
        // circles nobody has read.
        bool allKnown = true;
        for (int c = first; c < first + count; ++c)
            allKnown = allKnown && cameraKnown(known, c);
        if (allKnown) {
            chosen.append(record);
            // Each chosen host adds exactly one list per camera, empty if the caller gave none, so
            // that the lists stay in step with the chosen records.
            for (int c = first; c < first + count; ++c)
                chosenMasks.append(c < masks.size ? masks[c] : none);
        } else if (count == 1) {
            status.reportWarning("The circular masks of camera %d (host %s) are unknown and were left as they are.",
                                 first + 1, record.name.printable().cStr());
        } else {
            status.reportWarning(
                "The circular masks of cameras %d to %d (host %s) are unknown and were left as they are.", first + 1,
                first + count, record.name.printable().cStr());
        }
        first += count;
    }
    // Hosts left out cause at most a warning, so having nothing to write counts as success.
    if (chosen.size == 0)
        return true;
    BhIPHost target;
    target.assignHosts(chosen);
    if (target.setCircularMasks(chosenMasks, status))
        return true;
    status.addError("Unable to send the circular masks to the hosts.");
    return false;
}
