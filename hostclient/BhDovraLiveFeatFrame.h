// BhDovraLiveFeatFrame: one frame of the live-feature stream: a segment list, or a header with timecode, image and message.
#pragma once

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhDovraDecoded.h"
#include "hostclient/BhDovraSegment.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
#include "hostclient/BhStreamBuffer.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// The largest camera image a header may announce; a larger one cannot be held.
constexpr int kMaxImageWidth = 8192;
constexpr int kMaxImageHeight = 8192;

/// The image a segment list belongs to, as its header frame announced it: every segment of the
/// list lies on one of its rows, within its width, and a row holds at most (width + 1) / 2 runs.
struct SegmentBounds {
    int width;
    int height;
};

/// Where the image of a header frame goes.
class ImageBuilderInterface {
public:
    /// Drops the image held so far and makes room for one of width x height bytes (none when that is
    /// not positive). The room is missing afterwards (buffer() null) when it could not be had.
    virtual void allocate(int width, int height) = 0;
    /// The room of the last allocate; null when there is none.
    virtual unsigned char* buffer() = 0;

protected:
    ~ImageBuilderInterface() = default;
};

/// The head of a live-feature frame as decodeLiveFeatFrame finds it.
struct LiveFeatFrame {
    enum Kind { kUnknown = 0, kSegmentList = 1, kHeader = 2 };
    /// Why a frame was refused: "Invalid frame header.", "Corrupt frame header.", "Corrupt segment
    /// list.".
    enum Refusal { kNotRefused = 0, kInvalidHeader = 1, kCorruptHeader = 2, kCorruptList = 3 };

    /// Set as soon as the first two bytes tell it.
    int kind = kUnknown;
    int refusal = kNotRefused;
    /// kSegmentList: the count, and the raw segments (kSegmentBytes each) inside the bytes decoded.
    int segmentCount = 0;
    const unsigned char* segmentBytes = nullptr;
    /// kHeader: the timecode part (rate 0); null without one.
    BtNullable<BtTimecode> timecode;
    /// kHeader: the size the image part gives (0, 0 without one). With a width above 0,
    /// imageWidth x imageHeight pixel bytes follow the header.
    int imageWidth = 0;
    int imageHeight = 0;
    /// kHeader: one length-prefixed message follows the header (after the pixels).
    bool message = false;
};

/// The head of the live-feature frame at the front of [begin, end): a whole segment list (a u16
/// count other than kLiveFeatHeaderMark and the segments), or a header frame's mark, length byte L
/// and its L header bytes; the pixels and the message a header announces follow it and are not part
/// of the head. With bounds (both sides above 0) a count larger than that image can hold is refused
/// (kCorruptList) with the list's length. A length byte of 0 (kInvalidHeader), a header too short
/// for its parts or whose image (with a width above 0) is wider than kMaxImageWidth or higher than
/// kMaxImageHeight (kCorruptHeader) are refused with length 0.
Decoded decodeLiveFeatFrame(const unsigned char* begin, const unsigned char* end, LiveFeatFrame& frame,
                            const SegmentBounds* bounds = nullptr);

/// Reads one frame from socket (blocking), its head received into received and decoded there
/// (decodeLiveFeatFrame); each receive asks for no more than the head still misses, so nothing
/// beyond the frame is taken from the socket and a failed frame leaves the rest of the stream
/// there.
///
/// A segment list of n entries keeps the first max of them (max is taken as 0 when negative and as
/// segments.size when larger) in segments from index 0; the result is the number kept (0 is a
/// valid count). With bounds (both sides above 0) a list longer than that image can hold pushes
/// "Corrupt segment list." before anything more is read, and so does a kept segment that lies
/// outside the image (segments are then left as they were).
///
/// A header frame gives null. Its length byte must not be 0 ("Invalid frame header."). A timecode
/// part sets timecode (rate 0); an image part with a width above 0 makes image allocate width x
/// height and fills it with that many bytes (those held in received first, the rest read from the
/// socket straight into the image); a message part reads one length-prefixed message and hands its
/// events to events. A header too short for its parts, or whose image is too large or cannot be
/// allocated, pushes "Corrupt frame header." and reads nothing more.
///
/// Every failed read pushes "Socket read error." (a missing length byte "Invalid frame header.")
/// and gives null; a failed header frame also makes timecode null and empties image (allocate 0,
/// 0), so no image survives it. A message length that is negative or above kMaxMessageBytes also
/// ends the connection, as BhDovraProtocol::JSonReceiver does. With a deadline (not owned) the whole
/// frame must arrive within it from the frame's first byte (see readSocketBytes); a frame still
/// incomplete then fails as a read does. After a failure received is emptied and the stream is no
/// longer at a frame boundary.
BtNullable<int> readLiveFeatFrame(BhSocketInterface& socket, BhStreamBuffer& received, BtDArray<Segment>& segments,
                                  int max, ImageBuilderInterface& image, BtNullable<BtTimecode>& timecode,
                                  LiveFeatClientEventHandler& events, BtExceptionHandler& status,
                                  BhArrivalDeadline* deadline = nullptr, const SegmentBounds* bounds = nullptr);

}  // namespace BhDovraProtocol
