// CameraSystemBase auto-masking: starting, feeding and ending the auto-mask and prune runs, and the circles they owe the hosts.
#include "camerasystem/CameraSystemBase.h"

#include <algorithm>
#include <vector>

#include "camerasystem/ProgressLog.h"
#include "toolkit/BtReport.h"

// Drives an auto-mask run from start to finish. A start call snapshots the current circles, clears
// them first if pruning, and activates the maskers. After that, feedAutoMaskers counts frames
// until kAutoMaskTicks is reached, shows the circles and calls stopAutoMasking, which writes the
// results out. startingCirclesOwed links these steps: a prune run sets it once its clearing has
// succeeded, and either a write-back or the end of a run drops it.
void CameraSystemBase::autoMaskAllCameras(bool prune, BtExceptionHandler& status) {
    logProgress("Starting auto mask camera all cameras.");
    prepareAutoMaskers();
    if (prune) {
        logProgress("Clearing all masks for auto mask pruning.");
        if (!clearForPruning(true, status))
            return;
    }
    logProgress("Activating auto masker.");
    _autoMaskers().activateAll(realtimeClient.ipHost.totalCameraCount(),
                               prune ? CameraAutoMasker::kPruneMode : CameraAutoMasker::kAddMode);
    // The OR keeps a debt left by an earlier prune run: an add run started before that one has
    // ended must not cancel it.
    startingCirclesOwed = startingCirclesOwed || prune;
    logProgress("Finished activating auto masker.");
    logProgress("Done starting auto mask camera all cameras.");
}

void CameraSystemBase::autoMaskCamera(BtExceptionHandler& status, bool prune) {
    // Camera numbers start at 1. Checking before prepareAutoMaskers means a refused call leaves
    // the snapshot and the maskers untouched.
    if (currentCamera <= 0) {
        status.addError("No current camera.");
        return;
    }
    prepareAutoMaskers();
    if (prune && !clearForPruning(false, status))
        return;
    _autoMaskers().activateOne(realtimeClient.ipHost.totalCameraCount(), currentCamera,
                               prune ? CameraAutoMasker::kPruneMode : CameraAutoMasker::kAddMode);
    startingCirclesOwed = startingCirclesOwed || prune;
}

void CameraSystemBase::prepareAutoMaskers() {
    // While a prune run owes the hosts its starting circles, circularMasks holds the cleared
    // circles read back after its clearing; the owed ones are what the hosts really have.
    if (!startingCirclesOwed) {
        startingCircles = circularMasks;
        startingCirclesKnown = circularMasksKnown;
        // Gives every camera in the snapshot exactly one known flag, whatever length
        // circularMasksKnown had.
        startingCirclesKnown.resize(startingCircles.size);
    }
    // Makes the next showAutoMaskCircles draw in full instead of only the cameras that changed.
    autoMaskCirclesShown = false;
    CameraAutoMaskers& maskers = _autoMaskers();
    maskers.resize(startingCircles.size);
    for (int i = 0; i < startingCircles.size; ++i)
        maskers.setStartingCircles(i, startingCircles[i]);
}

// Messages are gathered in a separate handler, so after a successful clearing they are only
// printed and the caller's status stays unaffected. Otherwise they go to the caller, but only
// kFailed triggers a write-back.
bool CameraSystemBase::clearForPruning(bool allCameras, BtExceptionHandler& status) {
    BtExceptionHandler own;
    const Clearing result = allCameras ? clearAll(own, &startingCirclesKnown)
                                       : clearCamera(own, startingCircles, &startingCirclesKnown);
    if (result == Clearing::kDone) {
        BtPrintMessages(own);
        return true;
    }
    status.addMessagesOf(own);
    if (result == Clearing::kFailed) {
        // Some hosts may have lost their circles before the step failed.
        logProgress("Writing back the masks auto mask pruning started from.");
        // Remembered before disconnecting, so that a connection is restarted only if there was
        // one. The restart does not depend on whether the write-back succeeded.
        const bool connected = isConnected();
        if (connected)
            disconnect();
        writeBackStartingCircles(status);
        if (connected)
            startConnection(status, kMaskRestartAspectSeconds);
    }
    logProgress("Auto mask pruning not started.");
    return false;
}

bool CameraSystemBase::writeBackStartingCircles(BtExceptionHandler& status) {
    // Dropped before the write, so the debt ends even if writing fails; circularMasks then keeps
    // its previous contents.
    startingCirclesOwed = false;
    if (!writeCircularMasks(startingCircles, &startingCirclesKnown, status))
        return false;
    circularMasks = startingCircles;
    circularMasksKnown = startingCirclesKnown;
    _refreshCircularMasks();
    return true;
}

// Returns true while no run is active or more frames are needed; false means that ending the run
// added an error.
bool CameraSystemBase::feedAutoMaskers(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status) {
    CameraAutoMaskers& maskers = _autoMaskers();
    if (!maskers.anyActive())
        return true;
    maskers.addFrame(globs, count);
    if (maskers.frameCount() < kAutoMaskTicks)
        return true;
    showAutoMaskCircles();
    // Marks where the messages stand now, so errors already in status are not blamed on this run's
    // end.
    const BtExceptionHandler::Message* before = status.top();
    if (autoMaskEndListener != nullptr)
        autoMaskEndListener->autoMaskEndStarts();
    stopAutoMasking(status);
    if (autoMaskEndListener != nullptr)
        autoMaskEndListener->autoMaskEndDone();
    return !status.errorAddedSince(before);
}

void CameraSystemBase::showAutoMaskCircles() {
    CameraAutoMaskers& maskers = _autoMaskers();
    // A copy, so the list survives forgetUnshown on the next line.
    const std::vector<int> changed = maskers.unshownCameras();
    maskers.forgetUnshown();
    if (_showsAllCameras()) {
        if (autoMaskCirclesShown) {
            for (int camera : changed)
                _setCameraCircularMasks(camera, maskers.circles(camera), true);
            return;
        }
        BtDArray<BtDArray<BhCircularMask> > all;
        all.resize(maskers.count());
        for (int i = 0; i < all.size; ++i)
            all[i] = maskers.circles(i);
        _setAllCircularMasks(all, true);
        autoMaskCirclesShown = true;
    } else if (currentCamera >= 1) {
        // Masker indexes start at 0, so currentCamera 3 looks for index 2. The binary search
        // relies on the changed list being in ascending order.
        if (!autoMaskCirclesShown || std::binary_search(changed.begin(), changed.end(), currentCamera - 1))
            _setCircularMasks(maskers.circles(currentCamera - 1), true);
        autoMaskCirclesShown = true;
    }
}

void CameraSystemBase::stopAutoMasking(BtExceptionHandler& status) {
    logProgress("Stopping auto mask.");
    // The run's own result replaces the circles it owed.
    startingCirclesOwed = false;
    CameraAutoMaskers& maskers = _autoMaskers();
    maskers.stop();
    BtDArray<BtDArray<BhCircularMask> > results;
    results.resize(maskers.count());
    for (int i = 0; i < results.size; ++i)
        results[i] = maskers.circles(i);
    circularMasks = results;
    static const MaskWriteLines lines = {"Closing connection.", "Starting new connection.",
                                         "Done stopping auto masking.", "Stopping auto masking failed."};
    rewriteCircularMasks(results, &startingCirclesKnown, lines, status);
}
