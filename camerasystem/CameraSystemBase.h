// CameraSystemBase: the model of the connected cameras: their hosts, the two streaming clients and the per-camera state.
#pragma once

#include <cstdint>

#include "camerasystem/CameraAutoMaskers.h"
#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "camerasystem/HostFloodWatch.h"
#include "camerasystem/StreamSilence.h"
#include "camerasystem/UpdateFrameDisabledStateFunction.h"
#include "hostclient/BhCameraSettings.h"
#include "hostclient/BhCircularMask.h"
#include "hostclient/BhDovraLiveFeatClient.h"
#include "hostclient/BhDovraRealtimeClient.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhIPHost.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtClockInterface.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtGlobImageRegion.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtSystemClock.h"
#include "toolkit/BtSystemSelector.h"
#include "toolkit/BtTimecode.h"
#include "toolkit/BtVec.h"

/// The cameras of the current connection. It owns the main host set, the realtime client of scan
/// mode and the live-feature client of live-feature mode (only the client of the current mode is
/// connected), and what the hosts report of each camera: thresholds (in the host sets), number
/// settings, circular and rectangular masks, online states, glob counts and the timecode. Cameras
/// are numbered from 1 over all hosts in host order; per-camera arrays are indexed by number - 1.
///
/// The display and the auto-maskers belong to the concrete camera system, which the base reaches
/// only through the protected hooks. Single-threaded: every network operation blocks inside the
/// call. Destroyed through the concrete type only.
class CameraSystemBase {
public:
    typedef BhAbstractDovraRealtimeClient::GlobList GlobList;
    /// One wanted-camera name list per host of the main host set; null where nothing is asked.
    typedef BtDArray<BtNullable<BtDArray<BtStr> > > HostCameraNames;

    /// The default port of a host text that names none.
    static constexpr int kDefaultPort = 4000;
    /// How long the camera search waits for a host's reply between two of its steps.
    static constexpr int kFinderWaitMicroseconds = 10000;
    /// How many update ticks that read a realtime frame an auto-mask or prune run is fed.
    static constexpr int kAutoMaskTicks = 60;
    /// The aspect time-out of the restart after the hosts' circular masks were written.
    static constexpr int kMaskRestartAspectSeconds = 5;
    /// How long one scan-mode tick may go on reading realtime frames, on the stream clock. Each
    /// host catches up on its own, dropping undecoded every frame that a newer one of its own
    /// follows, and the display shows the newest, so it stays within a frame or two of every
    /// host's stream however fast one host sends or however long the program was busy; only what
    /// is still waiting after this long is left for the next tick, so the window stays responsive.
    static constexpr int kFrameReadMilliseconds = 8;
    /// The scan-mode ticks over which the hosts are watched for frames sent beyond the ticks'
    /// reading (HostFloodWatch says how). A tick held up by a late host, or in a run, starts the
    /// watch again.
    static constexpr int kBehindTicks = HostFloodWatch::kWindowTicks;
    static constexpr int kFloodFramesPerTick = HostFloodWatch::kFloodFramesPerTick;
    /// Scan ticks that read frames further apart than this, and found frames older than the
    /// newest waiting, showed a picture older than the hosts' stream by as much; once kLateTicks
    /// of them in a row have been for kLateSeconds, the status says so, once per stream, and why:
    /// the hosts whose frames the ticks waited for, the ticks' own reading, or what the window
    /// does between them. A single pause of the window is no such run. A tick was held up by a
    /// host whose frames it waited for longer than kFrameReadMilliseconds each, when such hosts
    /// took more than half of its reading time.
    static constexpr int kLateTickMilliseconds = 200;
    static constexpr int kLateTicks = 5;
    static constexpr int kLateSeconds = 2;
    /// How long a host of the stream may send nothing before it counts as lost, as a read error
    /// does: many frame periods at any studio rate, and more than the deadline of one frame.
    static constexpr int kStreamSilenceSeconds = 5;

    /// Wraps the caller's handler for one update: a setting change is kept in the camera's record
    /// (cameraRecord) and passed on only when the record has a setting of that exact name; a
    /// threshold change is kept in the active client's host set and the main host set and always
    /// passed on.
    class SettingChangedHandler final : public CameraSettingChangedHandlerInterface {
    public:
        SettingChangedHandler(CameraSystemBase& system, CameraSettingChangedHandlerInterface& next);
        void settingChanged(const CameraSettingChange& change) override;
        void thresholdChanged(int camera, int value) override;

    private:
        CameraSystemBase* system;
        CameraSettingChangedHandlerInterface* next;
    };

    /// Told before and after the one wait on the hosts that an update makes beyond reading the
    /// stream: ending an auto-mask run, which writes the circles with the connection closed and
    /// restarts it (stopAutoMasking), so that whoever drives the updates can show it is busy.
    class AutoMaskEndListener {
    public:
        virtual void autoMaskEndStarts() = 0;
        virtual void autoMaskEndDone() = 0;

    protected:
        ~AutoMaskEndListener() = default;
    };

    /// Set from the command line: the live-feature polls of every camera system write their
    /// segments to the error stream (off at first).
    static void setDebugFlag(bool on) { debugFlag = on; }

    /// Connection and modes.

    /// Initialises a temporary host set from text (hosts without a port get kDefaultPort): every
    /// host is connected and asked for its camera count and thresholds. On success its hosts are
    /// taken over (_setUpHosts) and the result is true; on failure nothing changes and the reasons
    /// are on status.
    bool connect(const BtStr& hostsText, BtExceptionHandler& status);
    /// (Re)starts streaming in the current mode: the aspect pair (each host may take aspectSeconds
    /// to answer), the circular masks, the camera settings, then the client of the mode. Online
    /// states and rectangular masks become unknown, glob counts 0; a current camera past the new
    /// camera count becomes camera 1 (-1 without cameras). False with the reasons on status when
    /// the aspect query, the settings or the client fail; the steps done stay done. Masks a host
    /// cannot send leave warnings on status and do not fail it (retrieveMasks).
    bool startConnection(BtExceptionHandler& status, int aspectSeconds);
    /// The camera records (cameraRecord) become those of every host, exactly one per camera of the
    /// main host set: a host that describes more cameras than it counts has the surplus dropped,
    /// one that describes fewer gets records named "camera_<n>" (a line on the error stream says
    /// so); where each host's records begin and the cameras' image regions follow. False,
    /// everything unchanged, when a host's request fails (its reasons on status).
    bool readCameraSettings(BtExceptionHandler& status);
    /// Switches to scan mode (on) or live-feature mode. Not connected: only the mode changes. Connected:
    /// the hosts that can serve named cameras in scan mode are given the names of their cameras,
    /// the client of the old mode stops, the live frame is cleared and the new client starts;
    /// online states become unknown and in live-feature mode the selected camera is sent again.
    /// False when the new client cannot start: the system is then in the new mode, disconnected.
    bool setScanMode(bool on, BtExceptionHandler& status);
    bool inScanMode() const { return scanMode; }
    /// Every enabled host of the active client's host set has an open socket.
    bool isConnected() const;
    /// Stops the active client (in scan mode the auto-maskers too; in live-feature mode no camera
    /// counts as sent any more). The per-camera state stays. A prune run that has cleared the
    /// hosts' circles and not finished writes the circles it started from back to the hosts (their
    /// reasons on the process-wide status handler when that fails).
    void disconnect();
    /// Closes and empties the main host set and clears the live frame.
    void resetHosts();
    /// Drops the live frame (segments and images) and hands the empty frame to the display.
    void clearLiveImage();
    /// cameraCircularMasks becomes the masks of every host, read host by host through the main host
    /// set with a status handler of its own. The cameras of a host whose masks cannot be read, or
    /// that it sends in a form that is ignored, get empty lists marked unknown (such a host is not
    /// written by clearCameraMasks and the prune runs), and "Unable to retrieve masks\n" goes to
    /// the error stream; the reasons go onto status once, as warnings (the caller goes on without
    /// those masks), and nowhere else. Every camera's rectangular masks become unknown (null).
    void retrieveMasks(BtExceptionHandler& status);
    /// The total camera count of the main host set.
    int cameraCount() const { return hosts.totalCameraCount(); }
    /// The main host set: the hosts of the connection with their counts, flags, thresholds and
    /// wanted-camera lists; empty before the first connect and after resetHosts.
    const BhIPHost& hostSet() const { return hosts; }

    /// Thresholds, settings and selection.

    /// Keeps the threshold for the camera and sends it to the camera's host through the active
    /// client's host set; nothing is reported, and the value is not limited.
    void setCameraThreshold(int camera, int value);
    /// The threshold kept for the camera in the active client's host set; 0 for no such camera.
    int cameraThreshold(int camera) const;
    /// The same read from the realtime client's host set, and from the live-feature client's.
    int realtimeCameraThreshold(int camera) const { return realtimeClient.ipHost.cameraThreshold(camera); }
    int liveFeatCameraThreshold(int camera) const { return liveFeatClient.hosts.cameraThreshold(camera); }
    /// Sends a change of the named number setting to the camera (to every camera, in order, for a
    /// null camera) through the active client; in live-feature mode only to hosts that take
    /// live-feature messages. A name the protocol cannot carry is refused with an error on the
    /// process-wide status. The camera's record changes only when the host reports the value.
    void changeSetting(const BtNullable<int>& camera, const BtStr& name, float value);
    /// The camera's host answers camera-settings requests (read in the realtime client's host set).
    bool cameraSupportsSettings(int camera) const;
    /// cameraSupportsSettings for every camera; true without cameras.
    bool allCamerasSupportSettings() const;
    /// Makes camera current (no range check), refreshes the display's masks, image region and
    /// current camera and, in live-feature mode, sends the selection when it changed. True.
    bool selectCamera(int camera);
    /// Whether a camera is current.
    bool hasCurrentCamera() const { return currentCamera > 0; }
    /// The selected camera; -1 for none.
    int currentCameraNumber() const { return currentCamera; }
    /// Shows the grid of all cameras (on) or the current camera; no camera is labelled afterwards.
    void setShowAllCameras(bool on);
    bool showsAllCameras() { return _showsAllCameras(); }
    /// The camera whose grid cell is labelled; null for none.
    void setDisplayedCamera(const BtNullable<int>& camera) { _setDisplayedCamera(camera); }
    /// The camera (from 1) of the display's grid cell under the window point; -1 when none.
    int cameraAtPoint(int x, int y) { return _cameraAtPoint(x, y); }
    /// Remembers whether the hosts are to send camera images and, in live-feature mode while
    /// connected, tells them; otherwise the choice is sent when the live-feature client next starts.
    void setDisplayImages(bool on);
    /// A copy of the name of camera record index (from 0); the null string for no such record.
    BtStr cameraName(int index) const;
    /// The camera's record says it is disabled, or its host is disabled in the active client's host
    /// set.
    bool isCameraDisabled(int camera) const;
    /// A copy of camera record index (from 0): name, number settings, image regions, disabled
    /// flag; a default record for no such record.
    BhCameraSettings cameraRecord(int index) const;

    /// What the hosts reported.

    /// The glob count of the camera in the last frame (scan mode) or as last reported
    /// (live-feature mode); 0 for no such camera.
    int globCount(int camera) const { return camera >= 1 && camera <= globCounts.size ? globCounts[camera - 1] : 0; }
    /// The online state of each camera, indexed by number - 1; null until a report arrives.
    const BhDovraProtocol::OnlineStates& cameraOnlineStates() const { return onlineStates; }
    /// The last frame's timecode, rate 0; hour -1 for none.
    const BtTimecode& lastTimecode() const { return timecode; }
    /// The live-feature client: its host set, and the live frame of its last poll (the segments
    /// and, when sent, the image with its size).
    const BhAbstractDovraLiveFeatClient& liveFeatStream() const { return liveFeatClient; }
    /// The realtime client: its host set, and what it measured of the frames it received since it
    /// started (receiptGapFrames counts them).
    const BhDovraRealtimeClient& realtimeStream() const { return realtimeClient; }

    /// Camera finding and default cameras.

    /// Searches every host of the connection for the cameras it can offer, on connections of its
    /// own (the streams are not touched); it runs to the finder's end inside the call. Success
    /// replaces foundCameraNames; a failure writes "Got error trying to find cameras\n" and the
    /// reason to the error stream and keeps them.
    void findAvailableCameras();
    /// The camera names of the last successful search, hosts in order; empty before one.
    const BtDArray<BtStr>& foundCameraNames() const { return foundNames; }
    /// Asks the only host of the connection's host text to serve names by default; false with the
    /// reasons on status (also with more than one host). The connection is not touched.
    bool changeDefaultCameras(const BtDArray<BtStr>& names, BtExceptionHandler& status);

    /// Rectangular and circular masks.

    /// Every host of the main host set announces circular-mask support; true without hosts.
    bool masksSupported() const { return hosts.allHostsSupportMasks(); }
    /// Asks the camera's host to add mask, or to delete the mask of these four values: in scan mode
    /// through the realtime client's host set, in live-feature mode through the live-feature
    /// client's, and then only to a host that takes live-feature messages. Nothing waits for an
    /// answer; reportedRectangularMasks changes only when the host reports its new list.
    void addRectangularMask(int camera, const BhRectangularMask& mask);
    void deleteRectangularMask(int camera, const BhRectangularMask& mask);
    /// addRectangularMask, or deleteRectangularMask, of every mask of masks in order, for camera
    /// index + 1.
    void addRectangularMasks(int index, const BtArray<BhRectangularMask>& masks);
    void deleteRectangularMasks(int index, const BtArray<BhRectangularMask>& masks);
    /// Nothing at all while the host has not reported the masks of camera index + 1 (nor for an
    /// index without camera); otherwise a delete for each of its known masks, then an add for each
    /// of masks.
    void replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks);
    /// The circular masks of each camera, indexed by number - 1, as last read from the hosts or
    /// written to them; an empty list for a camera whose masks could not be read.
    const BtDArray<BtDArray<BhCircularMask> >& cameraCircularMasks() const { return circularMasks; }
    /// The rectangular masks of each camera as the hosts reported them, indexed by number - 1;
    /// null until a report arrives.
    const BhDovraProtocol::RectangularMaskLists& reportedRectangularMasks() const { return rectangularMasks; }
    /// Whether the current camera's rectangular masks are known; masks (when given) becomes the
    /// current camera's nullable list, null without a current camera.
    bool currentCameraMasks(BtNullable<BtDArray<BhRectangularMask> >* masks = nullptr) const;
    /// Removes every camera's circular masks on the hosts: disconnects, writes every host with
    /// circular-mask support a block without circles, and restarts the connection (startConnection
    /// with kMaskRestartAspectSeconds), which reads the masks back. Without cameras only the error
    /// "No cameras are configured." is pushed. A failed write or restart leaves its reasons on
    /// status (the system disconnected when the restart failed). Progress lines on the error stream.
    void clearAllMasks(BtExceptionHandler& status);
    /// The same for the current camera alone: every other camera's circles are written again as
    /// they are. A host with a camera whose circles are unknown is not written (a warning names
    /// it), so that no unknown circles are replaced by none. Without a current camera only the
    /// error "No current camera." is pushed.
    void clearCameraMasks(BtExceptionHandler& status);

    /// Auto-masking and pruning.

    /// Starts a run over every camera: the maskers start from the hosts' circles; an add run grows
    /// them over the globs of the next kAutoMaskTicks ticks with a frame, a prune run first clears
    /// the hosts' circles (as clearAllMasks, leaving out hosts with unknown circles) and keeps only
    /// the circles that globs fall into. When that clearing fails the run does not start: its
    /// reasons go onto status and the circles it started from are written back. The update ends
    /// the run (stopAutoMasking). A prune run that ends otherwise (a disconnect, a mode change, an
    /// error) writes its starting circles back. Progress lines on the error stream.
    void autoMaskAllCameras(bool prune, BtExceptionHandler& status);
    /// autoMaskAllCameras with the process-wide status handler.
    void autoMaskAllCameras(bool prune) { autoMaskAllCameras(prune, BtGlobalExceptionHandler); }
    /// The same for the current camera (its prune run clears as clearCameraMasks); the other
    /// cameras' maskers stay inactive. Without a current camera only "No current camera." is
    /// pushed.
    void autoMaskCamera(BtExceptionHandler& status, bool prune);
    /// Ends the run: every masker finishes, cameraCircularMasks becomes their circles, and they are
    /// written to the hosts with the connection closed (hosts with a camera whose circles were
    /// unknown when the run started are left out, with a warning), then the connection restarts.
    /// A failed write or restart leaves its reasons on status.
    void stopAutoMasking(BtExceptionHandler& status);
    /// Who is told when an update ends an auto-mask run; null (at first) for nobody. Not owned.
    void setAutoMaskEndListener(AutoMaskEndListener* listener) { autoMaskEndListener = listener; }

    /// Update.

    /// One timer tick. Scan mode: the frames waiting on all hosts are read for up to
    /// kFrameReadMilliseconds, each host's newest, or while auto-maskers run, every frame in turn,
    /// each fed to them, and the circles they changed shown once (when none is, the tick waits at
    /// most one clock tick for every host to have input, and changes nothing if they do not); the
    /// last frame's globs go to the display, its glob counts to globCount; a read error
    /// disconnects and ends the tick with the error on status. Once a host has still had input
    /// after most of kBehindTicks ticks in a row, or kFloodFramesPerTick frames dropped in them
    /// (outside a run), a warning on status names the hosts that had, once per stream, and says
    /// whether the picture falls behind them (HostFloodWatch); a run of
    /// late ticks is reported as kLateTickMilliseconds says; the stream goes on. Live-feature
    /// mode (only while connected): one poll of the hosts; a failed poll ends the tick with its
    /// reasons on status.
    /// Then the reported masks and states are merged and the display's rectangular masks and
    /// frame-disabled states refreshed. Threshold and setting changes go to handler. In both modes
    /// a host of the stream from which nothing has arrived for kStreamSilenceSeconds since the
    /// client started (in live-feature mode: the host of the camera sent last, since it was sent)
    /// ends the tick as a failed read does, with "No data from host <text> for <n> seconds." on
    /// status.
    void update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status);
    /// The clock that times the hosts' silence and a scan tick's reading: the system's monotonic
    /// clock until another is set (not owned; it must outlive the camera system).
    void setStreamClock(BtClockInterface& clock) { streamClock = &clock; }
    /// The selector on which a scan tick waits for the hosts' input: the system's until another
    /// is set (not owned; it must outlive the camera system).
    void setStreamSelector(BtSelector& selector) { streamSelector = &selector; }

protected:
    CameraSystemBase();
    ~CameraSystemBase();
    CameraSystemBase(const CameraSystemBase&) = delete;
    CameraSystemBase& operator=(const CameraSystemBase&) = delete;

    /// The hooks the concrete camera system implements.

    /// Sends a threshold in scan mode, and in live-feature mode.
    virtual void _setRealtimeCameraThreshold(int camera, int value) = 0;
    virtual void _setLiveFeatCameraThreshold(int camera, int value) = 0;
    /// Start the realtime client, and the live-feature client, over their refreshed host sets.
    virtual bool _startRealtime(BtExceptionHandler& status) = 0;
    virtual bool _startLiveFeat(BtExceptionHandler& status) = 0;
    /// The current camera's circular masks; scan chooses their colour.
    virtual void _setCircularMasks(const BtDArray<BhCircularMask>& masks, bool scan) = 0;
    /// The current camera's rectangular masks.
    virtual void _setRectangularMasks(const BtDArray<BhRectangularMask>& masks) = 0;
    /// Shows all cameras (on) or one.
    virtual void _setShowAllCameras(bool on) = 0;
    /// The camera whose grid cell is labelled; null for none.
    virtual void _setDisplayedCamera(const BtNullable<int>& camera) = 0;
    /// The single view shows a disabled camera (or none).
    virtual void _setFrameDisabled(bool on) = 0;
    /// Per camera of the overview: its frame is disabled.
    virtual void _setFrameDisabledStates(const BtArray<bool>& flags) = 0;
    /// Every camera's rectangular masks.
    virtual void _setAllRectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) = 0;
    /// Every camera's image region.
    virtual void _setImageRegions(const BtDArray<BtGlobImageRegion>& regions) = 0;
    /// Every camera's circular masks.
    virtual void _setAllCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, bool scan) = 0;
    /// The circular masks of one camera (index from 0) of those _setAllCircularMasks gave.
    virtual void _setCameraCircularMasks(int cameraIndex, const BtDArray<BhCircularMask>& masks, bool scan) = 0;
    /// Whether the display shows all cameras.
    virtual bool _showsAllCameras() = 0;
    /// The camera of the display's grid cell under the window point; -1 when none.
    virtual int _cameraAtPoint(int x, int y) = 0;
    /// The current camera's image region (the zero region without a current camera).
    virtual void _setImageRegion(const BtGlobImageRegion& region) = 0;
    /// The current camera's number.
    virtual void _setCurrentCamera(int camera) = 0;
    /// Sends the camera selection to the live-feature hosts.
    virtual void _sendSelectedCamera() = 0;
    /// Stops the auto-maskers without writing their circles.
    virtual void _stopAutoMaskers() = 0;
    /// The auto-maskers of the cameras.
    virtual CameraAutoMaskers& _autoMaskers() = 0;
    /// The live frame: the live-feature client's segment buffer and image.
    virtual void _setLiveImage(const BhAbstractDovraLiveFeatClient& frame) = 0;
    /// Hands the wanted-camera name lists to the hosts.
    virtual bool _applyHostCameraNames(const HostCameraNames& names, BtExceptionHandler& status) = 0;
    /// Resizes the per-camera view states to count cameras and resets them.
    virtual void _resetCameraDrawInfos(int count) = 0;
    /// The aspect pair the hosts gave at the start of a connection.
    virtual void _setAspect(float x, float y) = 0;
    /// The glob lists of the last frame of a scan-mode tick: count cameras, regions[i] the image
    /// region of camera i + 1.
    virtual void _setAllGlobs(const BtDArray<GlobList>& globs, int count,
                              const BtArray<BtGlobImageRegion>& regions) = 0;
    /// The current camera's glob list of the last frame and its image region; null (with the zero
    /// region) without a current camera.
    virtual void _setCurrentGlobs(const GlobList* globs, const BtGlobImageRegion& region) = 0;
    /// The size of the live image, when a poll left one.
    virtual void _setLiveImageSize(int width, int height) = 0;
    /// Feeds the last frame of a scan-mode tick to the running auto-maskers (nothing when none
    /// runs) and, once a run is complete, ends it. False when ending it failed (the reasons on
    /// status): the tick then ends.
    virtual bool _autoMaskFrame(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status) = 0;

    /// Steps shared by the operations, for the concrete camera system too.

    /// The host records of source (closed copies, in order) become those of the main host set,
    /// the realtime client's and the live-feature client's; hostsText := text.
    void _setUpHosts(const BhIPHost& source, const BtStr& text);
    /// The aspect pair of the main host set (0.5 and 2.0 when no host answered) to _setAspect.
    /// True; the query's errors are on status.
    bool _getAspect(BtExceptionHandler& status, int seconds);
    /// Glob counts become 0; the active client's host set is refreshed from the main one and the
    /// client started.
    bool _startClient(BtExceptionHandler& status);
    /// The circular masks, rectangular masks and image region(s) the display needs, to the hooks.
    void _refreshCircularMasks();
    void _refreshRectangularMasks();
    void _refreshImageRegions();
    /// The frame-disabled state(s) of the display.
    void _updateFrameDisabledStates();

    /// What the concrete camera system's client hooks do.

    /// Starts the live-feature client: no timecode, start, then the display-images choice.
    bool startLiveFeatClient(BtExceptionHandler& status);
    /// Sends currentCamera to the live-feature hosts when it is not the camera sent last; the glob
    /// counts of the other hosts' cameras become 0, as nothing reports them any more.
    void sendSelectedCameraToHosts();
    /// Keeps the threshold in the realtime client's host set, or the live-feature client's, and
    /// sends it to the camera's host.
    void setRealtimeHostThreshold(int camera, int value) { realtimeClient.ipHost.setCameraThreshold(camera, value); }
    void setLiveFeatHostThreshold(int camera, int value) { liveFeatClient.hosts.setCameraThreshold(camera, value); }
    /// Starts the realtime client over its refreshed host set.
    bool startRealtimeClient(BtExceptionHandler& status) { return realtimeClient.start(status); }
    /// Hands the wanted-camera name lists to the hosts of the main host set.
    bool sendHostCameraNames(const HostCameraNames& names, BtExceptionHandler& status) {
        return hosts.applyHostCameraLists(names, status);
    }
    /// While a masker runs: feeds it the glob lists of count cameras, and once kAutoMaskTicks
    /// frames were fed, shows the maskers' circles bright and stops (stopAutoMasking), told to the
    /// auto-mask end listener; the update shows the circles of the frames it fed. False when
    /// stopping left an error on status.
    bool feedAutoMaskers(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status);

private:
    // The display's side of the frame-disabled rule, over the hooks.
    class Frame;

    // The host set of the active client.
    BhIPHost& activeHosts() { return scanMode ? realtimeClient.ipHost : liveFeatClient.hosts; }
    const BhIPHost& activeHosts() const { return scanMode ? realtimeClient.ipHost : liveFeatClient.hosts; }
    // How a clearing step ended: refused before anything was touched, failed on the way, or done.
    enum class Clearing { kRefused, kFailed, kDone };
    // The progress lines of a write of circular masks with the connection closed.
    struct MaskWriteLines {
        const char* closing;
        const char* restarting;
        const char* done;
        const char* failed;
    };

    // Sends message to camera through the active client.
    void sendCameraMessage(int camera, const BtStr& message);
    // The clearing sequences: no circles for any camera, or circles with the current camera's
    // emptied. Hosts with a camera whose known entry is false (or missing) are left out when known
    // is given.
    Clearing clearAll(BtExceptionHandler& status, const BtArray<bool>* known);
    Clearing clearCamera(BtExceptionHandler& status, const BtDArray<BtDArray<BhCircularMask> >& circles,
                         const BtArray<bool>* known);
    // Disconnects, writes masks (as writeCircularMasks) and restarts, with the progress lines;
    // false when writing or restarting failed.
    bool rewriteCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, const BtArray<bool>* known,
                              const MaskWriteLines& lines, BtExceptionHandler& status);
    // Writes masks (one list per camera) to the hosts of the main host set with circular-mask
    // support, on connections of their own (other hosts are not connected); when known is given a
    // host with a camera whose entry is false or missing is left out with a warning. False, with
    // the reasons on status, when it failed.
    bool writeCircularMasks(const BtDArray<BtDArray<BhCircularMask> >& masks, const BtArray<bool>* known,
                            BtExceptionHandler& status);
    // The maskers take the circles a run starts from: those pending a write back, or else the
    // hosts' circles, which then become the run's starting circles.
    void prepareAutoMaskers();
    // A prune run's clearing step with a handler of its own; true when the run may start, otherwise
    // the reasons are on status and the starting circles were written back.
    bool clearForPruning(bool allCameras, BtExceptionHandler& status);
    // Writes the starting circles of the run back to the hosts; they become circularMasks.
    bool writeBackStartingCircles(BtExceptionHandler& status);
    // The display takes the circles of the maskers that the frames fed since it last took them
    // changed, or of every masker the view shows when it does not show theirs yet.
    void showAutoMaskCircles();
    // The hosts of the active client that are expected to stream are watched from now on: in scan
    // mode every enabled host, in live-feature mode the host of the camera sent last; none is
    // behind.
    void watchStream();
    // Hands floodWatch what this scan tick read of every host of the stream (a tick that does not
    // count starts its watch again); what it reports goes on status.
    void noteReadingBehind(bool counts, BtExceptionHandler& status);
    // Adds sign times each stream host's wait, dropped frames and catch-ups out of time so far to
    // tickWaits, tickDrops and tickOutOfTime: -1 when the tick's reading begins and 1 when it is
    // over leave what the reading waited for each host, dropped of it and ran out of time on it.
    void countTickReading(int sign);
    // The hosts that held up a tick's reading: their names, how many, and the longest of their
    // waits per frame (microseconds).
    struct LateHosts {
        BtStr names{""};
        int count = 0;
        int64_t slowest = 0;
    };
    // Whether waits (per stream host, microseconds) over frames frames held up a reading of
    // reading microseconds; late (when given) then gets the hosts that did.
    bool heldUpByHosts(const BtDArray<int64_t>& waits, int frames, int64_t reading, LateHosts* late) const;
    // A scan tick began to read frames at now (microseconds on the stream clock) and dropped
    // frames a newer one followed, or not: a run of late ticks is reported on status as
    // kLateTickMilliseconds says.
    void noteFrameTick(int64_t now, bool dropped, BtExceptionHandler& status);
    // The hosts of the active client with something waiting are heard now; true, with the
    // silence reported on status, when a watched host has been silent for kStreamSilenceSeconds.
    bool streamFellSilent(BtExceptionHandler& status);
    // The enabled hosts of the active stream that have input waiting are heard at now.
    void hearHostsWithInput(const BtWallTime& now);
    // The scan-mode and live-feature halves of update; false when the tick ends there.
    bool updateScan(CameraSettingChangedHandlerInterface& changes, BtExceptionHandler& status);
    bool updateLiveFeat(CameraSettingChangedHandlerInterface& changes, BtExceptionHandler& status);

    // Set by setDebugFlag.
    static bool debugFlag;

    // Scan mode (realtime client) or live-feature mode; live-feature mode at construction.
    bool scanMode = false;
    // Glob count of each camera in the last frame (scan mode) or as last reported (live-feature).
    BtDArray<int> globCounts;
    // The clients of the two modes, each with its own host set.
    BhDovraRealtimeClient realtimeClient;
    BhDovraLiveFeatClient liveFeatClient;
    // The main host set: the hosts of the connection with their counts, flags, thresholds and
    // wanted-camera lists.
    BhIPHost hosts;
    // The host text given to connect.
    BtStr hostsText;
    // The selected camera; -1 for none.
    int currentCamera = -1;
    // The camera last sent to the live-feature hosts; -1 for none.
    int lastSentCamera = -1;
    // The last frame's timecode, rate 0; hour -1 for none.
    BtTimecode timecode = {-1, 0, 0, 0, 0};
    // The timecode of the last realtime frame that carried one; hour -1 for none.
    BtTimecode realtimeTimecode = {-1, 0, 0, 0, 0};
    // Circular masks of each camera, as last read from the hosts.
    BtDArray<BtDArray<BhCircularMask> > circularMasks;
    // Per camera: its circular masks were read (false: the list is empty because they are unknown).
    BtDArray<bool> circularMasksKnown;
    // Rectangular masks of each camera as the hosts reported them; null until a report arrives.
    BhDovraProtocol::RectangularMaskLists rectangularMasks;
    // Online state of each camera; null until a report arrives.
    BhDovraProtocol::OnlineStates onlineStates;
    // One record per camera, in camera order.
    BtVec<BhCameraSettings> cameraSettings;
    // Per host of the main host set: the index of its first record in cameraSettings.
    BtDArray<int> hostFirstCamera;
    // Per camera: the image region of its record.
    BtDArray<BtGlobImageRegion> imageRegions;
    // Whether the live-feature hosts are to send camera images.
    bool displayImages = false;
    // The camera names of the last successful search, hosts in order; empty before one.
    BtDArray<BtStr> foundNames;
    // The glob lists of scan mode, kept between ticks so that a tick allocates none.
    BtDArray<GlobList> globLists;
    // Shown for a camera without masks.
    BtDArray<BhCircularMask> noCircles;
    BtDArray<BhRectangularMask> noRectangles;
    UpdateFrameDisabledStateFunction frameDisabledStates;
    // The circles of every camera when the last auto-mask run started, and whether each was known.
    BtDArray<BtDArray<BhCircularMask> > startingCircles;
    BtDArray<bool> startingCirclesKnown;
    // A prune run cleared the hosts' circles and its result has not been written: the starting
    // circles are owed to the hosts.
    bool startingCirclesOwed = false;
    // The display shows the running maskers' circles, as of the last frame fed, in the view it
    // shows; any other circles it is given end this.
    bool autoMaskCirclesShown = false;
    AutoMaskEndListener* autoMaskEndListener = nullptr;
    BtSystemClock systemClock;
    BtClockInterface* streamClock = &systemClock;
    BtSystemSelector systemSelector;
    BtSelector* streamSelector = &systemSelector;
    StreamSilence silence{kStreamSilenceSeconds};
    HostFloodWatch floodWatch;
    // Per host of the stream, what this tick's reading and the last scan tick that read frames
    // waited for it (microseconds on the monotonic clock; see countTickReading), the last over
    // lastTickFrames frames, the frames of it this tick's reading dropped, and how often its
    // catch-up ran out of time.
    BtDArray<int64_t> tickWaits;
    BtDArray<long> tickDrops;
    BtDArray<long> tickOutOfTime;
    BtDArray<int64_t> lastTickWaits;
    int lastTickFrames = 0;
    // When the last scan tick that read frames began and ended (microseconds on the stream clock,
    // -1 before the first), since when such ticks have been late (-1: they are not) and how many
    // were, and whether that was reported since the stream started.
    int64_t lastFrameTickStart = -1;
    int64_t lastFrameTickEnd = -1;
    int64_t lateSince = -1;
    int lateTicks = 0;
    bool lateReported = false;
};
