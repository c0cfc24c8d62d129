// BhAbstractDovraLiveFeatClient: live-feature mode on the wire: segments, camera images and host events of every host.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iosfwd>
#include <memory>

#include "hostclient/BhDovraLiveFeatFrame.h"
#include "hostclient/BhDovraSegment.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhIPHost.h"
#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

/// Starts the live-feature stream on every host of hosts, switches image sending on and off, and
/// polls: reads every frame waiting on any host, keeps the latest segment list and image, hands
/// each in-stream message to the caller with the host's index, acknowledges received images and
/// reports that a frame is complete. The received data is read directly by the camera system.
/// The host sockets are reached only through socketAllocator. Single-threaded.
class BhAbstractDovraLiveFeatClient {
public:
    /// The most segments of one list that are kept.
    static constexpr int kMaxSegments = 10000;
    /// The column that marks the end of the kept segment list.
    static constexpr int kSegmentEndColumn = 0xFFFF;
    /// The most frames one poll reads from one host: what a host sends faster than the polls take
    /// it waits for the next poll, so no host can hold a poll for long.
    static constexpr int kMaxFramesPerHostPerPoll = 16;

    /// Hands out a socket over a host record's descriptor for one exchange.
    class SocketAllocator {
    public:
        /// A socket over record's descriptor; valid until releaseSocket.
        virtual BhSocketInterface& socketForHost(BhIPHost::Host& record) = 0;
        /// Gives the socket back; the descriptor stays open and owned by the host record.
        virtual void releaseSocket(BhSocketInterface& socket) = 0;

    protected:
        ~SocketAllocator() = default;
    };

    /// The camera system's receiver of what the hosts report. host is the host index from 0;
    /// cameras are as the messages give them (within the host, from 0). The lists belong to the
    /// caller for the duration of the call.
    class LiveFeatEventHandlerInterface {
    public:
        virtual void rectangularMasks(int host, const BhDovraProtocol::RectangularMaskLists& masks) = 0;
        virtual void onlineStates(int host, const BhDovraProtocol::OnlineStates& states) = 0;
        virtual void globCounts(int host, const BhDovraProtocol::GlobCounts& counts) = 0;
        virtual void thresholdChanged(int host, int camera, int value) = 0;
        virtual void settingChanged(int host, int camera, const BtStr& name, double value) = 0;
        /// A frame arrived during the poll; timecode is the poll's (null when none came).
        virtual void frameComplete(const BtNullable<BtTimecode>& timecode) = 0;
        /// The whole text of a host message that was not recognised.
        virtual void unrecognisedMessage(const BtStr& text) = 0;

    protected:
        ~LiveFeatEventHandlerInterface() = default;
    };

    /// Frees an image buffer with free.
    struct ImageFree {
        void operator()(unsigned char* image) const { std::free(image); }
    };
    /// An image of one byte per pixel, allocated with malloc.
    typedef std::unique_ptr<unsigned char[], ImageFree> ImageBuffer;

    /// The sockets to read and write through.
    virtual SocketAllocator& socketAllocator() = 0;

    /// The hosts of live-feature mode.
    BhIPHost hosts;
    /// The image of the last header frame that carried one, not yet followed by a kept segment
    /// list; pendingImageWidth x pendingImageHeight bytes.
    ImageBuffer pendingImage;
    int pendingImageWidth = 0;
    int pendingImageHeight = 0;
    /// kMaxSegments + 1 entries: the last kept segment list followed by an entry whose column is
    /// kSegmentEndColumn (entry segmentCount).
    BtDArray<BhDovraProtocol::Segment> segments;
    /// Number of segments in the last kept list.
    int segmentCount = 0;
    /// The size of currentImage; 0, 0 while there is none.
    int imageWidth = 0;
    int imageHeight = 0;
    /// The image that belongs to the current segment list: imageWidth x imageHeight bytes.
    ImageBuffer currentImage;
    /// The last value given to setSendImages (1 images on, 0 off).
    int sendImages = 0;

    /// Connects every host, enables live-feature messages, sets up the wanted cameras, starts the
    /// stream ('f') and asks for the rectangular-masks, online-state and glob-count monitors.
    /// False on failure, every socket closed: "Unable to start live feature connection." after the
    /// hosts' own reasons when messages cannot be enabled; "Failed to setup wanted cameras." with
    /// the newest detail, which names the host, on top (the details on the process-wide status
    /// handler); when 'f' cannot be written, or a monitor request cannot be sent ("Socket write
    /// error" first, the later requests not sent), the sentence with "Error starting live feature
    /// connection on host <text>." on top. A successful start lets poll read again after a failed
    /// poll.
    bool start(BtExceptionHandler& status);
    /// Closes every host; the received segments, images and sendImages stay as they are.
    void stop();
    /// Sends 'i' and flag to every enabled host (failures are not reported) and keeps flag in
    /// sendImages.
    void setSendImages(int flag);

    /// Reads the frames waiting on the enabled hosts: a host with k cameras is tested, and read
    /// when it has input, up to k times per pass, and passes repeat while a host had input, but no
    /// host is read more than kMaxFramesPerHostPerPoll times in one poll; each frame must arrive
    /// within kBhStreamReceiveSeconds of its first byte. Frames are received into the record's
    /// received buffer (BhDovraProtocol::readLiveFeatFrame, so no byte beyond the frame is taken), a
    /// header image's pixels straight into the image, whose room is reused from the last image
    /// dropped. A frame's header and its segment list may come in different polls: the list that
    /// follows a header image of the same host must fit that image, and takes the header's
    /// timecode along. Events
    /// go to events with the host's index. While images are on and none has arrived yet, segment
    /// lists are read but not kept. A header image waits in pendingImage until the next kept segment
    /// list makes it current; with images off the current image is dropped at every segment list.
    /// Every host that sent an image is acknowledged once ('i', 2). frameComplete follows when a
    /// segment list arrived, with the timecode of the last such list whose header carried one
    /// (null when none did). debug (when not null) gets every kept segment. False when a read
    /// failed ("Unable to read segments." on top of the reason): no acknowledgement is sent, and
    /// the stream being out of step, every later poll fails at once with "Unable to read
    /// segments." until start succeeds again.
    bool poll(LiveFeatEventHandlerInterface& events, BtExceptionHandler& status, std::ostream* debug);

protected:
    /// No sockets, no segments (entry 0 the terminator), no images, images off.
    BhAbstractDovraLiveFeatClient();
    ~BhAbstractDovraLiveFeatClient() = default;
    BhAbstractDovraLiveFeatClient(const BhAbstractDovraLiveFeatClient&) = delete;
    BhAbstractDovraLiveFeatClient& operator=(const BhAbstractDovraLiveFeatClient&) = delete;

private:
    // Reads one frame of the host at hostIndex; false when it failed. delivered is set when a
    // segment list was read.
    bool readHostFrame(BhIPHost::Host& record, int hostIndex, LiveFeatEventHandlerInterface& events,
                       BtNullable<BtTimecode>& timecode, BtExceptionHandler& status, std::ostream* debug,
                       bool& delivered);
    void acknowledgeImages();

    // Per host: an image arrived during the current poll.
    BtDArray<bool> imageArrived;
    // Per host: the frames read during the current poll.
    BtDArray<int> framesRead;
    // Per host: the image its last header frame announced, which the segment list after it belongs
    // to; 0, 0 when there is none.
    BtDArray<BhDovraProtocol::SegmentBounds> announced;
    // Per host: the timecode of its last header frame whose segment list has not come yet.
    BtDArray<BtNullable<BtTimecode> > headerTimecodes;
    // A poll failed part-way through a frame; cleared by a successful start.
    bool outOfStep = false;
    // The room of pendingImage and currentImage (at least their pixels).
    int64_t pendingImageBytes = 0;
    int64_t currentImageBytes = 0;
    // The room of the last image dropped, which the next image of no larger size takes, so that a
    // stream of images allocates nothing.
    ImageBuffer spareImage;
    int64_t spareImageBytes = 0;
};
