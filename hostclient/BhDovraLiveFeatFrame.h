// BhDovraLiveFeatFrame: one frame of the live-feature stream: a segment list, or a header with timecode, image and message.
#pragma once

#include "hostclient/BhArrivalDeadline.h"
#include "hostclient/BhDovraSegment.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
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

/// Reads one frame from socket (blocking).
///
/// A segment list of n entries keeps the first max of them (max is taken as 0 when negative and as
/// segments.size when larger) in segments from index 0, reading their raw bytes through readBuffer
/// (grown to 6 x max bytes when shorter, never shrunk), and reads the rest off the stream; the
/// result is the number kept (0 is a valid count). With bounds (both sides above 0) a list longer
/// than that image can hold pushes "Corrupt segment list." before anything more is read, and so
/// does a kept segment that lies outside the image.
///
/// A header frame gives null. Its length byte L must be 1..255 ("Invalid frame header." otherwise);
/// its L bytes go through readBuffer. A timecode part sets timecode (rate 0); an image part makes
/// image allocate width x height and reads that many bytes into it; a message part reads one
/// framed message and hands its events to events. A header too short for its parts, or whose image
/// is wider than kMaxImageWidth, higher than kMaxImageHeight or cannot be allocated, pushes "Corrupt
/// frame header." and reads nothing more.
///
/// Every failed read pushes "Socket read error." (a failed length byte "Invalid frame header.") and
/// gives null; a failed header frame also makes timecode null and empties image (allocate 0, 0), so
/// no image survives it. With a deadline (not owned) the whole frame must arrive within it from the
/// frame's first byte (see readSocketBytes); a frame still incomplete then fails as a read does.
/// After a failure the stream is no longer at a frame boundary.
BtNullable<int> readLiveFeatFrame(BhSocketInterface& socket, BtDArray<unsigned char>& readBuffer,
                                  BtDArray<Segment>& segments, int max, ImageBuilderInterface& image,
                                  BtNullable<BtTimecode>& timecode, LiveFeatClientEventHandler& events,
                                  BtExceptionHandler& status, BhArrivalDeadline* deadline = nullptr,
                                  const SegmentBounds* bounds = nullptr);

}  // namespace BhDovraProtocol
