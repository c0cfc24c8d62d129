// CameraSystemBase update: one timer tick of either mode, the host events it receives and the frame-disabled states.
#include "camerasystem/CameraSystemBase.h"

#include <cstdint>
#include <ctime>
#include <iostream>

#include "camerasystem/IPHostRealtimeMessageHandler.h"
#include "camerasystem/LiveFeatEventHandler.h"
#include "toolkit/BtOS.h"
#include "toolkit/BtSelector.h"
#include "toolkit/BtSystemClock.h"

namespace {

// The camera system as the frame-disabled rule reads it.
class FrameCameraSystem final : public UpdateFrameDisabledStateFunction::CameraSystemInterface {
public:
    explicit FrameCameraSystem(const CameraSystemBase& system) : system(&system) {}
    bool inScanMode() override { return system->inScanMode(); }
    int cameraCount() override { return system->cameraCount(); }
    bool isCameraDisabled(int camera) override { return system->isCameraDisabled(camera); }
    int currentCamera() override { return system->currentCameraNumber(); }

private:
    const CameraSystemBase* system;
};

int64_t microsecondsOf(const BtWallTime& time) { return time.seconds * 1000000 + time.microseconds; }

// Waits at most one clock tick, on selector, until every enabled host of hosts has input. A
// frame that comes a few milliseconds into the tick is thus read in that tick, not one tick
// later, which at the hosts' frame rate would leave it behind. The tick's length is read from the
// system clock, not a stand-in, and a clock that jumps out of the tick ends the wait, as does a
// failing select (after the rest of the tick as a plain sleep), so a tick never waits longer.
void waitForAllHostsInput(BhIPHost& hosts, BtSelector& selector) {
    const long ticksPerSecond = BtClockTicksPerSecond();
    if (ticksPerSecond <= 0)
        return;
    const int64_t tick = 1000000 / ticksPerSecond;
    BtSystemClock clock;
    const int64_t start = microsecondsOf(clock.now());
    while (!hosts.allHostsHaveInput()) {
        const int64_t elapsed = microsecondsOf(clock.now()) - start;
        if (elapsed < 0 || elapsed >= tick)
            return;
        const int64_t left = tick - elapsed;
        selector.reset();
        BtPreSelectInterface& pre = selector.preSelect();
        for (int i = 0; i < hosts.hosts.size; ++i) {
            if (!hosts.hosts[i].disabled && !hosts.hosts[i].hasInput())
                pre.watchRead(hosts.hosts[i].fd);
        }
        pre.proposeTimeout(left / 1000000, int(left % 1000000));
        if (!selector.wait()) {
            const timespec rest = {time_t(left / 1000000), long(left % 1000000) * 1000};
            nanosleep(&rest, nullptr);
            return;
        }
    }
}

// The reading time of one scan tick on the stream clock, from the first frame it reads.
class TickReadingTime final : public BhAbstractDovraRealtimeClient::ReadingTimeInterface {
public:
    explicit TickReadingTime(BtClockInterface& clock) : clock(&clock) {}
    void start(int64_t now) { since = now; }
    bool over() override {
        return microsecondsOf(clock->now()) - since >= CameraSystemBase::kFrameReadMilliseconds * int64_t(1000);
    }

private:
    BtClockInterface* clock;
    int64_t since = 0;
};

}  // namespace

class CameraSystemBase::Frame final : public UpdateFrameDisabledStateFunction::FrameInterface {
public:
    explicit Frame(CameraSystemBase& system) : system(&system) {}
    void setFrameDisabled(bool on) override;
    bool showsAllCameras() override;
    void setFrameDisabledStates(const BtArray<bool>& flags) override;

private:
    CameraSystemBase* system;
};

CameraSystemBase::SettingChangedHandler::SettingChangedHandler(CameraSystemBase& system,
                                                               CameraSettingChangedHandlerInterface& next)
    : system(&system), next(&next) {}

void CameraSystemBase::SettingChangedHandler::settingChanged(const CameraSettingChange& change) {
    if (change.camera < 0 || change.camera >= static_cast<int>(system->cameraSettings.size()))
        return;
    const std::string name(change.name.isNull() ? "" : change.name.cStr(), size_t(change.name.length()));
    for (BhDovraProtocol::NumberSetting& setting : system->cameraSettings[size_t(change.camera)].numberSettings) {
        if (setting.hasName(name)) {
            setting.value = change.value;
            next->settingChanged(change);
            return;
        }
    }
}

void CameraSystemBase::SettingChangedHandler::thresholdChanged(int camera, int value) {
    system->activeHosts().setLocalCameraThreshold(camera + 1, value);
    system->hosts.setLocalCameraThreshold(camera + 1, value);
    next->thresholdChanged(camera, value);
}

void CameraSystemBase::update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) {
    SettingChangedHandler changes(*this, handler);
    const bool go = scanMode ? updateScan(changes, status) : updateLiveFeat(changes, status);
    if (!go)
        return;
    _refreshRectangularMasks();
    _updateFrameDisabledStates();
}

bool CameraSystemBase::updateScan(CameraSettingChangedHandlerInterface& changes, BtExceptionHandler& status) {
    BhIPHost& streamHosts = realtimeClient.ipHost;
    // A stopped client's closed sockets would read as errors; it is treated as a tick without data.
    if (!streamHosts.allSocketsOpen()) {
        BtSleepTicks(1);
        return false;
    }
    if (streamFellSilent(status)) {
        disconnect();
        return false;
    }
    const int n = streamHosts.totalCameraCount();
    if (globLists.size < n)
        globLists.resize(n);
    for (int i = 0; i < n; ++i)
        globLists[i].count = 0;
    int read = 0;
    int64_t readingSince = 0;
    const long droppedBefore = realtimeClient.droppedFrames;
    TickReadingTime reading(*streamClock);
    // A run gathers its frames from the stream, not from the ticks: every frame read is fed, in
    // step over the hosts, so that slow ticks do not make it longer.
    const bool masking = _autoMaskers().anyActive();
    bool fed = true;
    bool ended = false;
    for (;;) {
        if (!streamHosts.allHostsHaveInput()) {
            if (read > 0)
                break;
            waitForAllHostsInput(streamHosts, *streamSelector);
            // What came while the tick waited is read now, so the next tick may find nothing
            // left to hear: it is heard here.
            hearHostsWithInput(streamClock->now());
            if (!streamHosts.allHostsHaveInput())
                return false;
            continue;
        }
        if (read == 0) {
            readingSince = microsecondsOf(streamClock->now());
            reading.start(readingSince);
            countTickReading(-1);
        }
        const BtExceptionHandler::Message* before = status.top();
        // Each host's newest frame is read: what a host sent beyond the others' pace, or while
        // the program was busy, is dropped unread.
        applyRealtimeFrame(realtimeClient, globLists, rectangularMasks, onlineStates, changes, realtimeTimecode,
                           status, masking ? nullptr : &reading);
        ++read;
        if (status.errorAddedSince(before)) {
            disconnect();
            return false;
        }
        if (masking) {
            fed = _autoMaskFrame(globLists, n, status);
            // An ended run has restarted the stream, which starts its own watch.
            ended = !fed || !_autoMaskers().anyActive();
            if (ended)
                break;
        }
        if (streamHosts.allHostsDisabled())
            break;
        // A stream that comes faster than frames can be dropped is left to the next tick once the
        // reading time is over.
        if (reading.over())
            break;
    }
    if (!ended) {
        countTickReading(1);
        const int64_t readingTime = microsecondsOf(streamClock->now()) - readingSince;
        // Frames a run leaves waiting are its own, read by the next ticks; what came while a tick
        // waited for a late host is no sign of a host sending too much.
        noteReadingBehind(!masking && !heldUpByHosts(tickWaits, read, readingTime, nullptr), status);
        noteFrameTick(readingSince, realtimeClient.droppedFrames > droppedBefore, status);
        for (int h = 0; h < tickWaits.size; ++h)
            lastTickWaits[h] = tickWaits[h];
        lastTickFrames = read;
    }

    if (_showsAllCameras()) {
        _setAllGlobs(globLists, n, imageRegions);
    } else if (currentCamera >= 1 && currentCamera <= n && currentCamera <= imageRegions.size) {
        _setCurrentGlobs(&globLists[currentCamera - 1], imageRegions[currentCamera - 1]);
    } else {
        _setCurrentGlobs(nullptr, BtGlobImageRegion());
    }
    for (int i = 0; i < n && i < globCounts.size; ++i)
        globCounts[i] = globLists[i].count;
    if (!masking)
        fed = _autoMaskFrame(globLists, n, status);
    else if (_autoMaskers().anyActive())
        showAutoMaskCircles();
    if (!fed)
        return false;
    timecode = realtimeTimecode;
    timecode.rate = 0;
    lastFrameTickEnd = microsecondsOf(streamClock->now());
    return true;
}

void CameraSystemBase::countTickReading(int sign) {
    const BhIPHost& stream = realtimeClient.ipHost;
    if (tickWaits.size != stream.hosts.size || lastTickWaits.size != stream.hosts.size ||
        tickDrops.size != stream.hosts.size || tickOutOfTime.size != stream.hosts.size) {
        tickWaits.resize(stream.hosts.size);
        tickDrops.resize(stream.hosts.size);
        tickOutOfTime.resize(stream.hosts.size);
        lastTickWaits.resize(stream.hosts.size);
        for (int h = 0; h < stream.hosts.size; ++h)
            lastTickWaits[h] = 0;
    }
    const BtDArray<long>& dropped = realtimeClient.hostDroppedFrames;
    const BtDArray<long>& outOfTime = realtimeClient.hostCatchUpsOutOfTime;
    for (int h = 0; h < stream.hosts.size; ++h) {
        const int64_t wait = stream.hosts[h].streamWaitMicroseconds;
        const long drops = h < dropped.size ? dropped[h] : 0;
        const long late = h < outOfTime.size ? outOfTime[h] : 0;
        tickWaits[h] = sign < 0 ? -wait : tickWaits[h] + wait;
        tickDrops[h] = sign < 0 ? -drops : tickDrops[h] + drops;
        tickOutOfTime[h] = sign < 0 ? -late : tickOutOfTime[h] + late;
    }
}

bool CameraSystemBase::heldUpByHosts(const BtDArray<int64_t>& waits, int frames, int64_t reading,
                                     LateHosts* late) const {
    const BhIPHost& stream = realtimeClient.ipHost;
    if (frames < 1)
        return false;
    LateHosts found;
    int64_t lateWaits = 0;
    for (int h = 0; h < waits.size && h < stream.hosts.size; ++h) {
        const int64_t perFrame = waits[h] / frames;
        if (perFrame <= kFrameReadMilliseconds * int64_t(1000))
            continue;
        lateWaits += waits[h];
        if (perFrame > found.slowest)
            found.slowest = perFrame;
        found.names = found.names + (found.count > 0 ? ", " : "") + stream.hosts[h].name.printable();
        ++found.count;
    }
    if (lateWaits * 2 <= reading)
        return false;
    if (late != nullptr)
        *late = found;
    return true;
}

void CameraSystemBase::noteFrameTick(int64_t now, bool dropped, BtExceptionHandler& status) {
    const int64_t gap = lastFrameTickStart >= 0 ? now - lastFrameTickStart : 0;
    const int64_t inside = lastFrameTickEnd - lastFrameTickStart;
    const int64_t outside = now - lastFrameTickEnd;
    const bool ended = lastFrameTickEnd >= lastFrameTickStart;
    lastFrameTickStart = now;
    // A tick that found no frame of any host old was not late, however long it came after the
    // last one.
    if (!dropped || gap <= kLateTickMilliseconds * int64_t(1000) || !ended) {
        lateSince = -1;
        return;
    }
    if (lateSince < 0) {
        lateSince = now - gap;
        lateTicks = 0;
    }
    ++lateTicks;
    if (lateReported || lateTicks < kLateTicks || now - lateSince < kLateSeconds * int64_t(1000000))
        return;
    lateReported = true;
    const int cameras = realtimeClient.ipHost.totalCameraCount();
    if (inside > outside) {
        LateHosts late;
        if (heldUpByHosts(lastTickWaits, lastTickFrames, inside, &late)) {
            status.reportWarning(late.count == 1 ? "Host %s sends its frames %d ms late: the picture falls behind the hosts."
                                                 : "Hosts %s send their frames up to %d ms late: the picture falls "
                                                   "behind the hosts.",
                                 late.names.cStr(), int(late.slowest / 1000));
            return;
        }
        status.reportWarning("The picture falls behind the hosts: taking in each frame of %d cameras%s takes %d ms.",
                             cameras, _autoMaskers().anyActive() ? " while auto-masking" : "", int(inside / 1000));
        return;
    }
    int circles = 0;
    for (int i = 0; i < circularMasks.size; ++i)
        circles += circularMasks[i].size;
    status.reportWarning("The picture falls behind the hosts: the window takes %d ms to show %d cameras and %d "
                         "circles, more than this display can keep up with.",
                         int(outside / 1000), cameras, circles);
}

void CameraSystemBase::noteReadingBehind(bool counts, BtExceptionHandler& status) {
    if (!counts) {
        floodWatch.skipTick();
        return;
    }
    const BhIPHost& stream = realtimeClient.ipHost;
    BtDArray<HostFloodWatch::HostTick> ticks;
    ticks.resize(stream.hosts.size);
    for (int h = 0; h < stream.hosts.size; ++h) {
        HostFloodWatch::HostTick& tick = ticks[h];
        tick.name = stream.hosts[h].name;
        tick.watched = !stream.hosts[h].disabled;
        tick.inputLeft = tick.watched && stream.hosts[h].hasInput();
        tick.dropped = h < tickDrops.size ? tickDrops[h] : 0;
        tick.outOfTime = h < tickOutOfTime.size && tickOutOfTime[h] > 0;
    }
    floodWatch.noteTick(ticks, status);
}

bool CameraSystemBase::updateLiveFeat(CameraSettingChangedHandlerInterface& changes, BtExceptionHandler& status) {
    // A stopped client's poll would only fail on the closed sockets.
    if (!isConnected())
        return false;
    // As after a failed poll, the caller ends the connection.
    if (streamFellSilent(status))
        return false;
    CameraHostReports<BhDovraProtocol::RectangularMaskLists> maskReports;
    CameraHostReports<BhDovraProtocol::OnlineStates> stateReports;
    CameraHostReports<BhDovraProtocol::GlobCounts> countReports;
    bool frameCompleted = false;
    BtNullable<BtTimecode> pollTimecode;
    LiveFeatEventHandler events(liveFeatClient.hosts, maskReports, stateReports, countReports, changes, frameCompleted,
                                pollTimecode);
    if (!liveFeatClient.poll(events, status, debugFlag ? &std::cerr : nullptr))
        return false;
    if (!pollTimecode.isNull) {
        timecode = pollTimecode.value;
        timecode.rate = 0;
    }
    if (frameCompleted)
        _setLiveImage(liveFeatClient);
    if (liveFeatClient.imageWidth > 0 && liveFeatClient.imageHeight > 0)
        _setLiveImageSize(liveFeatClient.imageWidth, liveFeatClient.imageHeight);
    mergeRectangularMasks(rectangularMasks, maskReports, liveFeatClient.hosts);
    mergeOnlineStates(onlineStates, stateReports, liveFeatClient.hosts);
    mergeGlobCounts(globCounts, countReports, liveFeatClient.hosts);
    return true;
}

void CameraSystemBase::Frame::setFrameDisabled(bool on) { system->_setFrameDisabled(on); }

bool CameraSystemBase::Frame::showsAllCameras() { return system->_showsAllCameras(); }

void CameraSystemBase::Frame::setFrameDisabledStates(const BtArray<bool>& flags) {
    system->_setFrameDisabledStates(flags);
}

void CameraSystemBase::_updateFrameDisabledStates() {
    FrameCameraSystem cameraSystem(*this);
    Frame frame(*this);
    frameDisabledStates.updateFrameDisabledStates(cameraSystem, frame);
}
