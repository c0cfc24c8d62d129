// BhAbstractDovraLiveFeatClient: live-feature mode on the wire: segments, camera images and host events of every host.
#include "hostclient/BhAbstractDovraLiveFeatClient.h"

#include <cstdint>
#include <ostream>

#include "hostclient/BhDovraLiveFeatFrame.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhStreamReceive.h"

namespace {

constexpr const char* kStartFailed = "Unable to start live feature connection.";

// A start that failed on the host of index failedHost closes every host and names it above the
// start's sentence, where the operator reads first.
void failStartOn(BhIPHost& hosts, int failedHost, BtExceptionHandler& status) {
    hosts.closeSockets();
    if (failedHost < 0 || failedHost >= hosts.hosts.size) {
        status.addError(kStartFailed);
        return;
    }
    BhReportStartFailedOn(status, kStartFailed, "live feature", hosts.hosts[failedHost].name);
}

// Passes one host's events on to the camera system's receiver with the host's index put in front.
class LiveFeatHostEventHandler final : public BhDovraProtocol::LiveFeatClientEventHandler {
public:
    LiveFeatHostEventHandler(BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface& receiver, int hostIndex)
        : receiver(&receiver), hostIndex(hostIndex) {}

    void rectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) override {
        receiver->rectangularMasks(hostIndex, masks);
    }
    void onlineStates(const BhDovraProtocol::OnlineStates& states) override {
        receiver->onlineStates(hostIndex, states);
    }
    void globCounts(const BhDovraProtocol::GlobCounts& counts) override { receiver->globCounts(hostIndex, counts); }
    void settingChanged(int camera, const BtStr& name, double value) override {
        receiver->settingChanged(hostIndex, camera, name, value);
    }
    void thresholdChanged(int camera, int value) override { receiver->thresholdChanged(hostIndex, camera, value); }
    void unrecognisedMessage(const BtStr& text) override { receiver->unrecognisedMessage(text); }

private:
    BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface* receiver;
    int hostIndex;
};

// Keeps the larger of image and the spare as the spare, so that the room of a dropped image serves
// the next one.
void recycle(BhAbstractDovraLiveFeatClient::ImageBuffer& image, int64_t bytes,
             BhAbstractDovraLiveFeatClient::ImageBuffer& spare, int64_t& spareBytes) {
    if (!image)
        return;
    if (!spare || bytes >= spareBytes) {
        spare = std::move(image);
        spareBytes = bytes;
    }
    image.reset();
}

// The image of one header frame, in the room of the spare image when that is large enough;
// whoever takes the buffer owns it.
class ImageBuilder final : public BhDovraProtocol::ImageBuilderInterface {
public:
    ImageBuilder(BhAbstractDovraLiveFeatClient::ImageBuffer& spare, int64_t& spareBytes)
        : spare(&spare), spareBytes(&spareBytes) {}
    ~ImageBuilder() { recycle(image, bytes, *spare, *spareBytes); }
    ImageBuilder(const ImageBuilder&) = delete;
    ImageBuilder& operator=(const ImageBuilder&) = delete;

    void allocate(int w, int h) override {
        recycle(image, bytes, *spare, *spareBytes);
        bytes = 0;
        width = w;
        height = h;
        if (w <= 0 || h <= 0)
            return;
        const int64_t wanted = static_cast<int64_t>(w) * static_cast<int64_t>(h);
        if (*spare && *spareBytes >= wanted) {
            image = std::move(*spare);
            bytes = *spareBytes;
            *spareBytes = 0;
            return;
        }
        image.reset(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(wanted))));
        bytes = image ? wanted : 0;
    }
    unsigned char* buffer() override { return image.get(); }

    int width = 0;
    int height = 0;
    BhAbstractDovraLiveFeatClient::ImageBuffer image;
    // The room of image, which may exceed width x height.
    int64_t bytes = 0;

private:
    BhAbstractDovraLiveFeatClient::ImageBuffer* spare;
    int64_t* spareBytes;
};

} // namespace

BhAbstractDovraLiveFeatClient::BhAbstractDovraLiveFeatClient() {
    segments.resize(kMaxSegments + 1);
    segments[0].column = kSegmentEndColumn;
}

bool BhAbstractDovraLiveFeatClient::start(BtExceptionHandler& status) {
    if (!hosts.connectSockets(status))
        return false;
    if (!hosts.checkLiveFeatSupport()) {
        hosts.closeSockets();
        status.addError(kStartFailed);
        return false;
    }
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    if (!hosts.setupWantedCameras(BtGlobalExceptionHandler)) {
        hosts.closeSockets();
        // The newest detail names the host that failed; it goes on top, where the operator reads
        // first. A caller's status that is the process-wide one holds it already, as its newest:
        // it is taken off and pushed again above the sentence, so that it shows once.
        const BtStr hostLine = BtGlobalExceptionHandler.errorAddedSince(before) ? BtGlobalExceptionHandler.top()->text() : BtStr();
        if (!hostLine.isNull() && &status == &BtGlobalExceptionHandler)
            status.removeNewest();
        status.addError("Failed to setup wanted cameras.");
        if (!hostLine.isNull())
            status.addError(hostLine);
        return false;
    }
    // A host that refuses the stream closes its connection, which the next write to it finds. A
    // start that failed leaves no socket open: nothing would read what the other hosts send.
    int failedHost = -1;
    if (!hosts.writeCharToHosts(BhDovraProtocol::kStartLiveFeatByte, &status, &failedHost)) {
        failStartOn(hosts, failedHost, status);
        return false;
    }
    const BhDovraProtocol::MonitorType monitors[] = {BhDovraProtocol::kRectangularMasksMonitor,
                                                     BhDovraProtocol::kOnlineStatesMonitor,
                                                     BhDovraProtocol::kGlobCountsMonitor};
    for (BhDovraProtocol::MonitorType monitor : monitors) {
        // A host that has gone away often takes the start byte into its socket's buffer and only
        // the next send finds the connection broken.
        if (!hosts.sendMessageToLiveFeatHosts(BhDovraProtocol::monitorMessage(monitor), &failedHost)) {
            status.addError("Socket write error");
            failStartOn(hosts, failedHost, status);
            return false;
        }
    }
    outOfStep = false;
    // What the last stream left half-read belongs to none of the frames to come.
    announced.setSize(0);
    headerTimecodes.setSize(0);
    return true;
}

void BhAbstractDovraLiveFeatClient::stop() { hosts.closeSockets(); }

void BhAbstractDovraLiveFeatClient::setSendImages(int flag) {
    const unsigned char bytes[BhDovraProtocol::kImagesCommandBytes] = {BhDovraProtocol::kImagesCommandByte,
                                                                        static_cast<unsigned char>(flag)};
    hosts.writeToHosts(bytes, BhDovraProtocol::kImagesCommandBytes, nullptr);
    sendImages = flag;
}

bool BhAbstractDovraLiveFeatClient::poll(LiveFeatEventHandlerInterface& events, BtExceptionHandler& status,
                                         std::ostream* debug) {
    if (outOfStep) {
        status.addError("Unable to read segments.");
        return false;
    }
    BtNullable<BtTimecode> timecode;
    if (imageArrived.size != hosts.hosts.size) {
        imageArrived.setSize(hosts.hosts.size);
        framesRead.setSize(hosts.hosts.size);
    }
    if (announced.size != hosts.hosts.size) {
        announced.setSize(hosts.hosts.size);
        headerTimecodes.setSize(0);
        headerTimecodes.resize(hosts.hosts.size);
        for (int i = 0; i < announced.size; ++i)
            announced[i] = BhDovraProtocol::SegmentBounds{0, 0};
    }
    for (int i = 0; i < imageArrived.size; ++i) {
        imageArrived[i] = false;
        framesRead[i] = 0;
    }
    bool delivered = false;
    bool result = true;
    SocketAllocator& allocator = socketAllocator();
    for (bool again = true; again && result;) {
        again = false;
        const int cameras = hosts.totalCameraCount();
        for (int camera = 1; camera <= cameras && result; ++camera) {
            int local = 0;
            BhIPHost::Host* record = hosts.hostForCamera(camera, local);
            const int hostIndex = hosts.hostIndexForCamera(camera, nullptr);
            if (record == nullptr || record->disabled || hostIndex < 0 || hostIndex >= framesRead.size ||
                framesRead[hostIndex] >= kMaxFramesPerHostPerPoll)
                continue;
            BhSocketInterface& probe = allocator.socketForHost(*record);
            const bool readable = probe.readableNow();
            allocator.releaseSocket(probe);
            if (!readable)
                continue;
            ++framesRead[hostIndex];
            result = readHostFrame(*record, hostIndex, events, timecode, status, debug, delivered);
            again = true;
        }
    }
    if (result)
        acknowledgeImages();
    if (delivered)
        events.frameComplete(timecode);
    return result;
}

bool BhAbstractDovraLiveFeatClient::readHostFrame(BhIPHost::Host& record, int hostIndex,
                                                  LiveFeatEventHandlerInterface& events,
                                                  BtNullable<BtTimecode>& timecode, BtExceptionHandler& status,
                                                  std::ostream* debug, bool& delivered) {
    LiveFeatHostEventHandler hostEvents(events, hostIndex);
    SocketAllocator& allocator = socketAllocator();
    BhSocketInterface& socket = allocator.socketForHost(record);
    const int max = (sendImages == 0 || pendingImage) ? segments.size - 1 : 0;
    ImageBuilder builder(spareImage, spareImageBytes);
    const BtExceptionHandler::Message* before = status.top();
    // A host that trickles its frame must not hold the poll longer than one that falls silent.
    BhArrivalDeadline frame(kBhStreamReceiveSeconds);
    const BhDovraProtocol::SegmentBounds image = announced[hostIndex];
    announced[hostIndex] = BhDovraProtocol::SegmentBounds{0, 0};
    BtNullable<BtTimecode>& header = headerTimecodes[hostIndex];
    const BtNullable<int> kept = BhDovraProtocol::readLiveFeatFrame(
        socket, record.received, segments, max, builder, header, hostEvents, status, &frame, &image);
    if (status.errorAddedSince(before)) {
        status.addError("Unable to read segments.");
        BhReportStreamHost(status, record.name);
        allocator.releaseSocket(socket);
        outOfStep = true;
        return false;
    }
    if (builder.width != 0 || builder.height != 0) {
        // A header without room for its pixels (a zero side) still counts as a received image.
        recycle(pendingImage, pendingImageBytes, spareImage, spareImageBytes);
        pendingImage = std::move(builder.image);
        pendingImageBytes = builder.bytes;
        pendingImageWidth = pendingImage ? builder.width : 0;
        pendingImageHeight = pendingImage ? builder.height : 0;
        imageArrived[hostIndex] = true;
        announced[hostIndex] = BhDovraProtocol::SegmentBounds{builder.width, builder.height};
    }
    if (!kept.isNull) {
        if (!header.isNull)
            timecode = header;
        header = BtNullable<BtTimecode>();
        if (pendingImage) {
            recycle(currentImage, currentImageBytes, spareImage, spareImageBytes);
            currentImage = std::move(pendingImage);
            currentImageBytes = pendingImageBytes;
            imageWidth = pendingImageWidth;
            imageHeight = pendingImageHeight;
            pendingImageWidth = 0;
            pendingImageHeight = 0;
        }
        segmentCount = kept.value;
        segments[segmentCount].column = kSegmentEndColumn;
        if (debug != nullptr) {
            for (int i = 0; i < segmentCount; ++i)
                *debug << "row " << static_cast<int16_t>(segments[i].row) << ", col "
                       << static_cast<int16_t>(segments[i].column) << ", length "
                       << static_cast<int16_t>(segments[i].length) << "\n";
            *debug << "\n";
        }
        if (sendImages == 0) {
            recycle(currentImage, currentImageBytes, spareImage, spareImageBytes);
            imageWidth = 0;
            imageHeight = 0;
        }
        delivered = true;
    }
    allocator.releaseSocket(socket);
    return true;
}

void BhAbstractDovraLiveFeatClient::acknowledgeImages() {
    const unsigned char bytes[BhDovraProtocol::kImagesCommandBytes] = {BhDovraProtocol::kImagesCommandByte,
                                                                        BhDovraProtocol::kImageAcknowledged};
    SocketAllocator& allocator = socketAllocator();
    for (int i = 0; i < imageArrived.size; ++i) {
        if (!imageArrived[i])
            continue;
        BhSocketInterface& socket = allocator.socketForHost(hosts.hosts[i]);
        socket.write(bytes, sizeof bytes);
        allocator.releaseSocket(socket);
    }
}
