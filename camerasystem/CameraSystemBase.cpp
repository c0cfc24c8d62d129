// CameraSystemBase: connecting, starting and restarting the streams, switching modes, and the masks and live frame the display gets.
#include "camerasystem/CameraSystemBase.h"

#include <iostream>
#include <vector>

#include "camerasystem/ProgressLog.h"

namespace {

// Pushes the messages of from onto to as warnings, oldest first, so that they keep their order.
void addAsWarnings(const BtExceptionHandler& from, BtExceptionHandler& to) {
    // The handler's list runs from the newest message to the oldest. Messages added as A, B, C are
    // collected as C, B, A, and the reverse loop below adds them as A, B, C again.
    std::vector<BtStr> texts;
    for (const BtExceptionHandler::Message* m = from.top(); m != nullptr; m = m->next())
        texts.push_back(m->text());
    for (auto text = texts.rbegin(); text != texts.rend(); ++text)
        to.addWarning(*text);
}

}  // namespace

bool CameraSystemBase::debugFlag = false;

CameraSystemBase::CameraSystemBase() = default;

CameraSystemBase::~CameraSystemBase() = default;

bool CameraSystemBase::connect(const BtStr& text, BtExceptionHandler& status) {
    // The text is tried on a local host set, so a failure returns before the main set, the
    // clients' sets or hostsText is touched.
    BhIPHost source;
    source.setHosts(text, kDefaultPort);
    if (!source.initialise(status))
        return false;
    _setUpHosts(source, text);
    return true;
}

void CameraSystemBase::_setUpHosts(const BhIPHost& source, const BtStr& text) {
    // assignHosts closes the set's sockets, copies the records (each closed: a descriptor belongs
    // to one record only) and sizes the scratch arrays.
    hosts.assignHosts(source.hosts);
    hostsText = text;
    // Each client works on records and sockets of its own. _startClient copies the main set again
    // just before a client runs, so later changes to the main set still reach it.
    realtimeClient.ipHost.assignHosts(source.hosts);
    liveFeatClient.hosts.assignHosts(source.hosts);
}

bool CameraSystemBase::startConnection(BtExceptionHandler& status, int aspectSeconds) {
    // _getAspect returns true even when the query fails, so failure is read from status.
    // Remembering the newest message keeps errors that were already there from failing this start.
    const BtExceptionHandler::Message* before = status.top();
    _getAspect(status, aspectSeconds);
    if (status.errorAddedSince(before))
        return false;
    // No result is checked here: unreadable masks leave only warnings, and the connection goes on
    // without them.
    retrieveMasks(status);
    if (!readCameraSettings(status))
        return false;
    if (!_startClient(status))
        return false;
    const int n = cameraCount();
    // Emptying before resizing drops the old values, so that every camera starts with an unknown
    // state.
    onlineStates.setSize(0);
    onlineStates.resize(n);
    globCounts.setSize(0);
    globCounts.resize(n);
    _resetCameraDrawInfos(n);
    // With 4 cameras left, current camera 6 becomes 1; with none left it becomes -1. A selection
    // that still fits, or -1, is kept. This comes before the refresh below, which picks the
    // circles by this number.
    if (currentCamera > n)
        currentCamera = n > 0 ? 1 : -1;
    _refreshCircularMasks();
    return true;
}

bool CameraSystemBase::_getAspect(BtExceptionHandler& status, int seconds) {
    float x = -1.0f;
    float y = -1.0f;
    hosts.getAspect(x, y, &status, seconds);
    _setAspect(x, y);
    return true;
}

void CameraSystemBase::retrieveMasks(BtExceptionHandler& status) {
    const int n = cameraCount();
    circularMasks.setSize(0);
    circularMasks.resize(n);
    // Every camera starts as known; only the range of a host that fails below is turned to
    // unknown.
    circularMasksKnown.setSize(n);
    for (int i = 0; i < n; ++i)
        circularMasksKnown[i] = true;
    bool failed = hosts.hosts.size == 0;
    if (failed)
        status.addWarning("No hosts specified");
    // Host by host, so that the cameras of a host that did answer keep their masks and only those
    // of a host that did not are unknown.
    for (int h = 0; h < hosts.hosts.size; ++h) {
        BhIPHost::Host& record = hosts.hosts[h];
        // Used as an index from 0: hosts with 2 and 3 cameras begin at 0 and 2.
        const int first = hosts.firstCameraNumber(record, 0);
        // A handler for this host alone, so that hasMessages below is not answered by another
        // host's trouble.
        BtExceptionHandler reasons;
        bool read = hosts.connectHost(record, reasons);
        if (read) {
            read = record.getCircularMasks(circularMasks, first, reasons);
            BhIPHost::closeHostSocket(record);
        }
        // A read that succeeded but left messages also falls through: its circles count as
        // unknown, though failed stays unchanged and the general error line is not caused by it.
        if (read && !reasons.hasMessages())
            continue;
        addAsWarnings(reasons, status);
        failed = failed || !read;
        for (int c = first; c < first + record.cameraCount() && c < n; ++c) {
            circularMasks[c].setSize(0);
            circularMasksKnown[c] = false;
        }
    }
    if (failed)
        std::cerr << "Unable to retrieve masks\n";
    rectangularMasks.setSize(0);
    rectangularMasks.resize(n);
}

bool CameraSystemBase::readCameraSettings(BtExceptionHandler& status) {
    // All hosts are asked before any record is replaced, so the early return leaves the old
    // settings whole.
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > perHost = hosts.getCameraSettings(status);
    if (perHost.isNull)
        return false;
    cameraSettings.clear();
    hostFirstCamera.setSize(hosts.hosts.size);
    for (int h = 0; h < hosts.hosts.size; ++h) {
        hostFirstCamera[h] = static_cast<int>(cameraSettings.size());
        const int count = hosts.hosts[h].cameraCount();
        const BtVec<BhCameraSettings> empty;
        // A host without an entry in the answer is treated as describing no cameras and gets
        // placeholders throughout.
        const BtVec<BhCameraSettings>& records = h < perHost.value.size ? perHost.value[h] : empty;
        if (static_cast<int>(records.size()) != count)
            std::cerr << "Host " << hosts.hosts[h].name.printable() << " described " << records.size() << " cameras instead of "
                      << count << ".\n";
        // The host's count decides, not the number of records. For a count of 4, 6 records lose
        // the last two, and 2 records are followed by camera_3 and camera_4. Lookups by camera
        // number depend on this one-to-one match.
        for (int i = 0; i < count; ++i) {
            if (i < static_cast<int>(records.size())) {
                cameraSettings.push_back(records[size_t(i)]);
                continue;
            }
            BhCameraSettings placeholder;
            placeholder.name = "camera_";
            // Numbered within the host, so two hosts can both have a camera_1.
            placeholder.name.appendFormat("%d", i + 1);
            cameraSettings.push_back(placeholder);
        }
    }
    imageRegions.setSize(static_cast<int>(cameraSettings.size()));
    for (int i = 0; i < imageRegions.size; ++i)
        imageRegions[i] = cameraSettings[size_t(i)].imageRegion;
    return true;
}

bool CameraSystemBase::_startClient(BtExceptionHandler& status) {
    globCounts.setSize(0);
    globCounts.resize(cameraCount());
    bool started;
    if (scanMode) {
        realtimeClient.ipHost.assignHosts(hosts.hosts);
        started = _startRealtime(status);
    } else {
        liveFeatClient.hosts.assignHosts(hosts.hosts);
        started = _startLiveFeat(status);
    }
    // The silence watch starts only once the client runs, so the time spent connecting does not
    // count against a host.
    if (started)
        watchStream();
    return started;
}

bool CameraSystemBase::setScanMode(bool on, BtExceptionHandler& status) {
    if (on == scanMode)
        return true;
    if (!isConnected()) {
        scanMode = on;
        return true;
    }
    // Hosts skipped in the loop keep a null entry, which asks nothing of them.
    HostCameraNames names;
    names.resize(hosts.hosts.size);
    for (int h = 0; h < hosts.hosts.size; ++h) {
        const BhIPHost::Host& record = hosts.hosts[h];
        const BtNullable<bool>& wanted = record.realtimeWantCamerasSupported;
        if ((record.capabilityFlags & BhIPHost::Host::kSpeaksConfigProtocol) == 0 || wanted.isNull || !wanted.value ||
            h >= hostFirstCamera.size)
            continue;
        // A host's records end where the next host's begin, or at the end of the list. With 5
        // records and first indexes 0 and 2, the hosts own 0 to 1 and 2 to 4.
        const int end = h + 1 < hostFirstCamera.size ? hostFirstCamera[h + 1] : static_cast<int>(cameraSettings.size());
        BtDArray<BtStr> list;
        for (int i = hostFirstCamera[h]; i < end; ++i)
            list.append(cameraSettings[size_t(i)].name);
        names[h] = list;
    }
    // Must run before scanMode changes, because disconnect picks the client to stop by that flag.
    disconnect();
    // The result is not checked: the switch goes on with any reasons left on status. The lists go
    // to the main set first, so that _startClient copies them to the new client.
    _applyHostCameraNames(names, status);
    clearLiveImage();
    scanMode = on;
    if (!_startClient(status))
        return false;
    onlineStates.setSize(0);
    onlineStates.resize(cameraCount());
    _refreshCircularMasks();
    if (!scanMode)
        _sendSelectedCamera();
    return true;
}

bool CameraSystemBase::isConnected() const { return activeHosts().allSocketsOpen(); }

void CameraSystemBase::disconnect() {
    if (scanMode) {
        realtimeClient.stop();
        _stopAutoMaskers();
        // Done after the stream and the maskers have stopped, as the circles are written on
        // separate connections.
        if (startingCirclesOwed) {
            logProgress("Writing back the masks the unfinished prune run started from.");
            writeBackStartingCircles(BtGlobalExceptionHandler);
        }
        return;
    }
    liveFeatClient.stop();
    // Forgetting the sent camera makes the next sendSelectedCameraToHosts send it again; with the
    // old number kept, it would return early and the reconnected host would never be told.
    lastSentCamera = -1;
}

void CameraSystemBase::resetHosts() {
    hosts.availableCameraFinder().reset();
    hosts.closeSockets();
    // Only the main set is emptied; the clients' sets keep their records until they are assigned
    // again.
    hosts.assignHosts(BtDArray<BhIPHost::Host>());
    clearLiveImage();
}

void CameraSystemBase::clearLiveImage() {
    liveFeatClient.segmentCount = 0;
    // The display receives the segments without segmentCount, so the end mark in the first entry
    // is what makes the frame empty.
    liveFeatClient.segments[0].column = BhAbstractDovraLiveFeatClient::kSegmentEndColumn;
    liveFeatClient.currentImage.reset();
    liveFeatClient.imageWidth = 0;
    liveFeatClient.imageHeight = 0;
    liveFeatClient.pendingImage.reset();
    liveFeatClient.pendingImageWidth = 0;
    liveFeatClient.pendingImageHeight = 0;
    _setLiveImage(liveFeatClient);
}

void CameraSystemBase::_refreshCircularMasks() {
    // The hosts' circles replace those of a running masker here, so the next masker update has to
    // hand over its circles in full.
    autoMaskCirclesShown = false;
    if (_showsAllCameras()) {
        _setAllCircularMasks(circularMasks, scanMode);
    } else if (currentCamera >= 1 && currentCamera <= circularMasks.size) {
        _setCircularMasks(circularMasks[currentCamera - 1], scanMode);
    } else {
        // An empty list is handed over rather than nothing, so that the circles of the camera
        // shown before do not remain.
        _setCircularMasks(noCircles, scanMode);
    }
}

void CameraSystemBase::_refreshRectangularMasks() {
    if (_showsAllCameras()) {
        _setAllRectangularMasks(rectangularMasks);
    } else if (currentCamera >= 1 && currentCamera <= rectangularMasks.size &&
               !rectangularMasks[currentCamera - 1].isNull) {
        _setRectangularMasks(rectangularMasks[currentCamera - 1].value);
    } else {
        // In the single view, masks not yet reported look the same as no masks; the grid receives
        // the null entries as they are.
        _setRectangularMasks(noRectangles);
    }
}

bool CameraSystemBase::startLiveFeatClient(BtExceptionHandler& status) {
    timecode.hour = -1;
    if (!liveFeatClient.start(status))
        return false;
    // Sent after the start because it needs the connection; a choice made while disconnected
    // reaches the hosts here.
    liveFeatClient.setSendImages(displayImages ? 1 : 0);
    return true;
}

void CameraSystemBase::sendSelectedCameraToHosts() {
    if (currentCamera == lastSentCamera)
        return;
    liveFeatClient.hosts.selectCamera(currentCamera);
    // Has to be set before watchStream, which finds the host to watch from this number.
    lastSentCamera = currentCamera;
    // Only the camera's host streams, and from now on.
    watchStream();
    // Glob counts come with the frames, which only the camera's host sends: the other hosts'
    // counts are no longer known. Online states keep coming from every host's monitor.
    const BhIPHost& stream = liveFeatClient.hosts;
    // With hosts serving cameras 1 to 2 and 3 to 5, selecting camera 4 sets the counts of cameras
    // 1 and 2 to 0. Without a camera the index is -1, which matches no host, so all counts are
    // cleared.
    const int streaming = currentCamera < 1 ? -1 : stream.hostIndexForCamera(currentCamera);
    for (int c = 1; c <= stream.totalCameraCount() && c <= globCounts.size; ++c) {
        if (stream.hostIndexForCamera(c) != streaming)
            globCounts[c - 1] = 0;
    }
}

void CameraSystemBase::watchStream() {
    const BhIPHost& stream = activeHosts();
    // In live-feature mode no host is expected to send before a camera was sent, so -1 leaves all
    // of them unwatched.
    const int streaming = scanMode || lastSentCamera < 1 ? -1 : stream.hostIndexForCamera(lastSentCamera);
    BtDArray<bool> watched;
    watched.setSize(stream.hosts.size);
    for (int h = 0; h < watched.size; ++h)
        watched[h] = !stream.hosts[h].disabled && (scanMode || h == streaming);
    silence.restart(watched, streamClock->now());
    lastTickWaits.resize(stream.hosts.size);
    for (int h = 0; h < stream.hosts.size; ++h)
        lastTickWaits[h] = 0;
    lastTickFrames = 0;
    floodWatch.restart();
    // The tick times of the last stream are forgotten, so the gap between two streams is not taken
    // for a late tick.
    lastFrameTickStart = -1;
    lastFrameTickEnd = -1;
    lateSince = -1;
    lateReported = false;
}

void CameraSystemBase::hearHostsWithInput(const BtWallTime& now) {
    BhIPHost& stream = activeHosts();
    for (int h = 0; h < stream.hosts.size; ++h) {
        BhIPHost::Host& record = stream.hosts[h];
        if (!record.disabled && record.hasInput())
            silence.heard(h, now);
    }
}

bool CameraSystemBase::streamFellSilent(BtExceptionHandler& status) {
    BhIPHost& stream = activeHosts();
    const BtWallTime now = streamClock->now();
    // Waiting input is counted before the question is asked; otherwise a long pause of the program
    // itself would make a host that kept sending look silent.
    hearHostsWithInput(now);
    const int silent = silence.silentHost(now);
    if (silent < 0 || silent >= stream.hosts.size)
        return false;
    status.reportError("No data from host %s for %d seconds.", stream.hosts[silent].name.printable().cStr(), silence.limit());
    return true;
}
