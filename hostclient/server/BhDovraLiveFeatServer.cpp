// BhDovraLiveFeatServer: the live-feature stream of one client: its frames and the reader of its input bytes.
#include "hostclient/server/BhDovraLiveFeatServer.h"

#include <iostream>
#include <vector>

#include "hostclient/BhDovraBytes.h"
#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/server/BhDovraCameraMessages.h"
#include "hostclient/server/BhDovraHostMessages.h"
#include "hostclient/server/BhDovraMessageSenders.h"
#include "hostclient/server/BhDovraServerIO.h"

namespace BhDovraProtocol {

namespace {

/// The largest image side a header can announce (its fields are 16 bits).
constexpr int kMaxImageSide = 0xFFFF;

/// Carries out the client's commands, one per call.
class LiveFeatClientInputHandler {
public:
    // Keeps only the addresses of its arguments, all of which must outlive the handler.
    LiveFeatClientInputHandler(BhSocketInterface& socket, const BtDArray<int>& cameras, AbstractConfig& application,
                               LiveFeatClientStateInterface& client, std::ostream& diagnostics)
        : socket(&socket), cameras(&cameras), application(&application), client(&client),
          diagnostics(&diagnostics) {}

    /// False when the connection is to end.
    bool handle(unsigned char command) {
        // Each case reads the rest of its own command, so the next byte read is again a command
        // byte. The length of an unknown command cannot be known, so the connection ends instead
        // of reading on out of step.
        switch (command) {
        case kSelectCameraByte:
            return select();
        case kSetThresholdByte:
            return threshold();
        case kImagesCommandByte:
            return images();
        case kMessagePrefix:
            return message();
        default:
            return false;
        }
    }

private:
    // Expects a position that is not negative; the callers return on a failed read first. The
    // position must lie in the client's list, and the server camera found there must be one the
    // application has.
    bool validPosition(int position) const {
        return position < cameras->size && (*cameras)[position] < application->cameraCount();
    }

    // Positions count from 0 on the wire but from 1 in the text: position 0 is reported as '1'.
    void invalidCamera(int position) { *diagnostics << "Invalid camera '" << position + 1 << "'\n"; }

    bool select() {
        const int position = readSocketUShort(*socket);
        if (position < 0)
            return false;
        // Has to be tested before validPosition, which would treat this marker as an ordinary
        // position.
        if (position == kNoCameraIndex)
            client->selectNoCamera();
        else if (validPosition(position))
            client->selectCamera(position);
        else
            invalidCamera(position);
        return true;
    }

    bool threshold() {
        const int position = readSocketUShort(*socket);
        // A failed first read skips the second, and -1 then stands for either failure in the
        // single test below.
        const int value = position < 0 ? -1 : readSocketUShort(*socket);
        if (value < 0)
            return false;
        // Both numbers have been read by now, so a rejected command leaves the input at the next
        // command byte and the connection goes on.
        if (!validPosition(position))
            invalidCamera(position);
        else if (value >= kThresholdLimit)
            *diagnostics << "Invalid threshold\n";
        else
            application->setThreshold((*cameras)[position], value);
        return true;
    }

    bool images() {
        unsigned char value = 0;
        if (!readSocketBytes(*socket, &value, 1))
            return false;
        // A reference to the client's own counter, the one sendLiveFeatFrame raises for each
        // image; changes here decide whether the next image may go out.
        int& unacknowledged = client->unacknowledgedImages();
        if (value == kImageAcknowledged) {
            // A surplus acknowledgement is reported but not counted, since a negative count would
            // let extra images through later.
            if (unacknowledged <= 0)
                *diagnostics << "Acknowledgement for unsent image.\n";
            else
                --unacknowledged;
        } else if (value == kImagesOn) {
            client->setSendImages(true);
        } else {
            // imagesOn is asked before the switch below, which would hide whether images had been
            // on.
            if (client->imagesOn())
                unacknowledged = 0;
            client->setSendImages(false);
        }
        return true;
    }

    bool message() {
        const BtStr text = receiveMessage(*socket);
        if (text.isNull())
            return false;
        // Stays unfailed when nothing is sent, so requests without an answer, and unknown messages
        // too, keep the connection open.
        LiveFeatMessageSender sender(*socket);
        if (isMonitorMessage(text, kRectangularMasksMonitor)) {
            client->enableRectangularMasksMonitor();
            // A mask corner that is not finite makes this text null; the sender counts that as a
            // failure, and the connection ends.
            sender.send(rectangularMasksMessage(application->currentRectangularMasks(), *cameras));
        } else if (isMonitorMessage(text, kOnlineStatesMonitor)) {
            client->enableOnlineStatesMonitor();
            sender.send(onlineStatesMessage(application->currentOnlineStates(), *cameras));
        } else if (isMonitorMessage(text, kGlobCountsMonitor)) {
            client->enableGlobCountsMonitor();
        } else if (!handleCameraMessageFromClient(text, *application, *cameras)) {
            *diagnostics << "LiveFeat server: unknown message: " << text << "\n";
        }
        return !sender.failed();
    }

    BhSocketInterface* socket;
    const BtDArray<int>* cameras;
    AbstractConfig* application;
    LiveFeatClientStateInterface* client;
    std::ostream* diagnostics;
};

// The null test comes first because the other tests read through the pointer. Sides are limited to
// what the 16-bit header fields can hold.
bool usableImage(const LiveFeatImage* image) {
    return image != nullptr && image->pixels != nullptr && image->width > 0 && image->height > 0 &&
           image->width <= kMaxImageSide && image->height <= kMaxImageSide;
}

// Writes the optional part in front of the segment count. With neither timecode nor image it
// writes nothing and succeeds, so the frame starts directly with its count.
bool writeHeader(BhSocketInterface& socket, BtTimecode& timecode, const LiveFeatImage* image) {
    const bool withTimecode = timecode.hour != -1;
    if (!withTimecode && image == nullptr)
        return true;
    unsigned char header[3 + 2 * kHeaderPartBytes];
    unsigned char* p = header;
    putUShort(p, kLiveFeatHeaderMark);
    // The length byte covers the parts after it: 5 for a timecode or an image alone, 10 for both,
    // which with the three leading bytes fills the 13-byte buffer.
    putByte(p, (withTimecode ? kHeaderPartBytes : 0) + (image != nullptr ? kHeaderPartBytes : 0));
    if (withTimecode)
        putTimecode(p, timecode);
    if (image != nullptr) {
        putByte(p, kHeaderImageTag);
        putUShort(p, image->width);
        putUShort(p, image->height);
    }
    if (!writeBytes(socket, header, static_cast<int>(p - header)))
        return false;
    // Marks the caller's timecode as sent, so it goes out once. This happens only after the header
    // was written; a failed write leaves the hour as it was.
    if (withTimecode)
        timecode.hour = -1;
    return image == nullptr || writeBytes(socket, image->pixels, image->width * image->height);
}

}  // namespace

bool checkLiveFeatInputFromClient(BhSocketInterface& socket, const BtDArray<int>& cameras, AbstractConfig& application,
                                  LiveFeatClientStateInterface& client, std::ostream& diagnostics) {
    LiveFeatClientInputHandler handler(socket, cameras, application, client, diagnostics);
    // Handles commands until no input is waiting, so several queued acknowledgements are all
    // counted in one call.
    while (socket.readableNow()) {
        unsigned char command = 0;
        if (!readSocketBytes(socket, &command, 1) || !handler.handle(command))
            return false;
    }
    return true;
}

bool sendLiveFeatFrame(BhSocketInterface& socket, LiveFeatClientStateInterface& client, BtTimecode& timecode,
                       const LiveFeatImage* image, const BtDArray<Segment>& segments) {
    // Skipping a frame is a success; false is kept for failed writes, on which the caller ends the
    // connection.
    if (!client.sendThisFrame())
        return true;
    const LiveFeatImage* sent = nullptr;
    if (client.imagesOn()) {
        // Drops the whole frame, segments included, and leaves the timecode unsent for a later
        // one. With a limit of 1, images go out at counts 0 and 1; at 2 the client gets no frames
        // until it acknowledges one or turns images off.
        if (!usableImage(image) || client.unacknowledgedImages() > kMaxUnacknowledgedImages)
            return true;
        sent = image;
    }
    if (!writeHeader(socket, timecode, sent))
        return false;
    // Raised only once header and pixels are written, so each count matches an image the client
    // can acknowledge.
    if (sent != nullptr)
        ++client.unacknowledgedImages();
    // Segments beyond the limit are left out without notice: of 70000, the first 65534 are sent.
    const int count = segments.size < kMaxSegmentsPerFrame ? segments.size : kMaxSegmentsPerFrame;
    if (!writeUShort(socket, count)) {
        std::cerr << "Failed to send segment count\n";
        return false;
    }
    // Collects the segments so that they leave in one write. Each takes three 16-bit values, so
    // kSegmentBytes must match the three puts below; without segments only the count carries data.
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * kSegmentBytes);
    unsigned char* p = bytes.data();
    for (int i = 0; i < count; ++i) {
        putUShort(p, segments[i].row);
        putUShort(p, segments[i].column);
        putUShort(p, segments[i].length);
    }
    return writeBytes(socket, bytes.data(), static_cast<int>(bytes.size()));
}

bool sendLiveFeatFrameAndCheckInput(BhSocketInterface& socket, const BtDArray<int>& cameras,
                                    AbstractConfig& application, LiveFeatClientStateInterface& client,
                                    BtTimecode& timecode, const LiveFeatImage* image,
                                    const BtDArray<Segment>& segments, std::ostream& diagnostics) {
    // Reading after the write lets acknowledgements that have already arrived lower the count
    // before the next frame is decided.
    return sendLiveFeatFrame(socket, client, timecode, image, segments) &&
           checkLiveFeatInputFromClient(socket, cameras, application, client, diagnostics);
}

}  // namespace BhDovraProtocol
