// MainWindowCameraSystem: the camera system as the main window's controller and drawing see it.
#include "app/MainWindowCameraSystem.h"

#include "camerasystem/CameraViewDrawing.h"

// Carries the main window's calls to one camera system and converts arguments and results where
// the two sides differ. Calls that can wait on the hosts run inside a scope object, which tells
// the observer at entry and again at exit. The end of an auto-mask run comes the other way: the
// constructor registers this adapter as listener, and the camera system calls back during an
// update. Panning and zooming change the view states in the system's display data, which drawing
// and layout read later.
class MainWindowCameraSystem::BlockingScope {
public:
    explicit BlockingScope(BlockingCalls* blocking) : blocking(blocking) {
        if (blocking != nullptr) {
            blocking->blockingCallStarts();
        }
    }
    ~BlockingScope() {
        if (blocking != nullptr) {
            blocking->blockingCallEnded();
        }
    }
    // A copy would report the end a second time for a single start.
    BlockingScope(const BlockingScope&) = delete;
    BlockingScope& operator=(const BlockingScope&) = delete;

private:
    // Holds the observer taken at the start, so the end reaches the same one even if
    // setBlockingCalls changes the adapter's observer during the call.
    BlockingCalls* blocking;
};

MainWindowCameraSystem::MainWindowCameraSystem(CameraSystem& system, BlockingCalls* blocking)
    : system(system), blocking(blocking) {
    system.setAutoMaskEndListener(this);
}

// Uses the camera system one last time, so the system must outlive the adapter.
// MainWindowCameraSystemParts ensures this by declaring system before adapter: members are
// destroyed in reverse order.
MainWindowCameraSystem::~MainWindowCameraSystem() { system.setAutoMaskEndListener(nullptr); }

// The run's circles are written with the connection closed and the connection restarts, all
// inside the update: a blocking call like a connect.
void MainWindowCameraSystem::autoMaskEndStarts() {
    if (blocking != nullptr) {
        blocking->blockingCallStarts();
    }
}

void MainWindowCameraSystem::autoMaskEndDone() {
    if (blocking != nullptr) {
        blocking->blockingCallEnded();
    }
}

void MainWindowCameraSystem::setDebugFlag(bool flag) { CameraSystemBase::setDebugFlag(flag); }

bool MainWindowCameraSystem::connect(const BtStr& hosts, BtExceptionHandler& status) {
    // The scope needs a name: an unnamed temporary would end at the semicolon, before the connect.
    // As a local it ends after the return value is computed, so the observer hears of the end once
    // connect is over.
    BlockingScope scope(blocking);
    return system.connect(hosts, status);
}

bool MainWindowCameraSystem::isConnected() { return system.isConnected(); }

// The mode can be set with no connection, as showAllCamerasScanning in the controller does, so
// inScanMode alone does not mean that a scan is running.
bool MainWindowCameraSystem::isScanning() { return system.isConnected() && system.inScanMode(); }

BhCameraSettings MainWindowCameraSystem::cameraSettings(int index) { return system.cameraRecord(index); }

void MainWindowCameraSystem::changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) {
    system.changeSetting(camera, name, value);
}

void MainWindowCameraSystem::setShowAllCameras(bool on) { system.setShowAllCameras(on); }

bool MainWindowCameraSystem::showsAllCameras() { return system.showsAllCameras(); }

bool MainWindowCameraSystem::setScanMode(bool on, BtExceptionHandler& status) {
    // While connected the switch reconnects every host.
    BlockingScope scope(blocking);
    return system.setScanMode(on, status);
}

bool MainWindowCameraSystem::inScanMode() { return system.inScanMode(); }

bool MainWindowCameraSystem::selectCamera(int camera) { return system.selectCamera(camera); }

bool MainWindowCameraSystem::cameraSupportsSettings(int camera) { return system.cameraSupportsSettings(camera); }

bool MainWindowCameraSystem::isCameraDisabled(int camera) { return system.isCameraDisabled(camera); }

// The window counts cameras from 1 and the system's names from 0: camera 1 asks for name 0. The
// neighbouring calls pass the camera number on unchanged.
BtStr MainWindowCameraSystem::cameraName(int camera) { return system.cameraName(camera - 1); }

int MainWindowCameraSystem::cameraThreshold(int camera) { return system.cameraThreshold(camera); }

void MainWindowCameraSystem::setCameraThreshold(int camera, int value) { system.setCameraThreshold(camera, value); }

bool MainWindowCameraSystem::allCamerasSupportSettings() { return system.allCamerasSupportSettings(); }

bool MainWindowCameraSystem::masksSupported() { return system.masksSupported(); }

int MainWindowCameraSystem::cameraCount() { return system.cameraCount(); }

void MainWindowCameraSystem::clearLiveImage() { system.clearLiveImage(); }

void MainWindowCameraSystem::update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) {
    // No scope here, since this runs on every connected tick. The part that blocks, the end of an
    // auto-mask run, reports itself through autoMaskEndStarts and autoMaskEndDone.
    system.update(handler, status);
}

bool MainWindowCameraSystem::startConnection(BtExceptionHandler& status) {
    BlockingScope scope(blocking);
    return system.startConnection(status, kStartAspectSeconds);
}

// The controller's disconnectSavingHosts reads hostNames after this call to decide whether to
// save, so it relies on the hosts staying set up. resetHosts is the call that lets them go.
void MainWindowCameraSystem::disconnect() { system.disconnect(); }

void MainWindowCameraSystem::resetHosts() { system.resetHosts(); }

void MainWindowCameraSystem::setDisplayImages(bool on) { system.setDisplayImages(on); }

// Names follow the order of the host set; the list is empty when the set has no hosts.
BtDArray<BtStr> MainWindowCameraSystem::hostNames() {
    BtDArray<BtStr> names;
    const BtDArray<BhIPHost::Host>& hosts = system.hostSet().hosts;
    for (int i = 0; i < hosts.size; ++i) {
        names.append(hosts[i].name);
    }
    return names;
}

// A null entry does not mean offline: the controller gives a toggle the offline colour only for an
// entry that holds false.
BtDArray<BtNullable<bool> > MainWindowCameraSystem::onlineStates() { return system.cameraOnlineStates(); }

int MainWindowCameraSystem::globCount(int camera) { return system.globCount(camera); }

BtTimecode MainWindowCameraSystem::timecode() { return system.lastTimecode(); }

bool MainWindowCameraSystem::changeDefaultCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) {
    BlockingScope scope(blocking);
    // Does not connect again itself: on true the controller disconnects and reconnects, on false
    // it shows the status and stops there.
    return system.changeDefaultCameras(cameras, status);
}

int MainWindowCameraSystem::displayedGlobCount() { return system.displayData.displayedGlobCount(); }

bool MainWindowCameraSystem::currentCameraMasks() { return system.currentCameraMasks(); }

void MainWindowCameraSystem::selectMaskAt(int x, int y) { system.selectMaskAt(x, y); }

void MainWindowCameraSystem::setDraggedMaskCorners(int x0, int y0, int x1, int y1) {
    system.setDraggedMaskCorners(x0, y0, x1, y1);
}

void MainWindowCameraSystem::addDraggedMask() { system.addDraggedMask(); }

bool MainWindowCameraSystem::isDraggingMask() { return system.isDraggingMask(); }

void MainWindowCameraSystem::deleteSelectedMask() { system.deleteSelectedMask(); }

void MainWindowCameraSystem::autoMaskAllCameras(bool prune) {
    BlockingScope scope(blocking);
    system.autoMaskAllCameras(prune);
}

void MainWindowCameraSystem::autoMaskCamera(bool prune, BtExceptionHandler& status) {
    BlockingScope scope(blocking);
    // The system takes the status first and prune second, the reverse of this method.
    system.autoMaskCamera(status, prune);
}

void MainWindowCameraSystem::clearAllMasks(BtExceptionHandler& status) {
    BlockingScope scope(blocking);
    system.clearAllMasks(status);
}

void MainWindowCameraSystem::clearCameraMasks(BtExceptionHandler& status) {
    BlockingScope scope(blocking);
    system.clearCameraMasks(status);
}

BtNullable<int> MainWindowCameraSystem::cameraAtPoint(int x, int y) {
    const int camera = system.cameraAtPoint(x, y);
    // For example, 3 gives camera 3, while 0 or -1 gives null.
    return camera > 0 ? BtNullable<int>(camera) : BtNullable<int>();
}

void MainWindowCameraSystem::setDisplayedCamera(const BtNullable<int>& camera) { system.setDisplayedCamera(camera); }

void MainWindowCameraSystem::pan(const BtNullable<int>& camera, int dx, int dy) {
    CameraDisplayData& display = system.displayData;
    display.imageView.pan(display.viewStateOf(camera), float(dx), float(dy));
}

void MainWindowCameraSystem::zoom(const BtNullable<int>& camera, int dx, int dy) {
    BgImageView::zoom(system.displayData.viewStateOf(camera), float(dx), float(dy));
}

void MainWindowCameraSystem::resetView(const BtNullable<int>& camera) {
    BgImageView::resetView(system.displayData.viewStateOf(camera));
}

void MainWindowCameraSystem::setDisplayGlobs(bool on) { system.displayData.displayGlobs = on ? 1 : 0; }

BhDovraProtocol::RectangularMaskLists MainWindowCameraSystem::rectangularMasks() {
    return system.reportedRectangularMasks();
}

void MainWindowCameraSystem::replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) {
    system.replaceRectangularMasks(index, masks);
}

void MainWindowCameraSystem::drawCamera(int camera) {
    if (!system.isConnected()) {
        return;
    }
    const BgImageView::CamDrawInfo* state = system.displayData.viewStateOf(camera);
    if (state == nullptr) {
        return;
    }
    const BhAbstractDovraLiveFeatClient& live = system.liveFeatStream();
    // The image is lent through get() and stays owned by the stream. Size, image and segments are
    // all read from the same stream object, so they must be passed together.
    drawCameraView(system.displayData, *state, ImageSize{live.imageWidth, live.imageHeight}, live.currentImage.get(),
                   live.segments);
}

void MainWindowCameraSystem::findAvailableCameras() {
    BlockingScope scope(blocking);
    system.findAvailableCameras();
}

BtDArray<BtStr> MainWindowCameraSystem::foundCameraNames() { return system.foundCameraNames(); }

BtDArray<BtStr> MainWindowCameraSystem::configuredCameraNames() {
    BtDArray<BtStr> names;
    const int count = system.cameraCount();
    for (int i = 0; i < count; ++i) {
        // Indices from 0 go straight to the system here, without the shift in cameraName: a count
        // of 3 asks for 0, 1 and 2, the names of cameras 1 to 3.
        names.append(system.cameraName(i));
    }
    return names;
}

// Keeps the same two conditions as drawCamera, a connection and a view state, but needs no image
// from the live stream. A change to either condition belongs in both methods, or a view could be
// laid out and not drawn.
void MainWindowCameraSystem::layOutCamera(int camera) {
    const BgImageView::CamDrawInfo* state = system.displayData.viewStateOf(camera);
    if (system.isConnected() && state != nullptr) {
        layOutCameraView(system.displayData, *state);
    }
}
