// BhDovraLiveFeatServer: the live-feature stream of one client: its frames and the reader of its input bytes.
#pragma once

#include <ostream>

#include "hostclient/BhDovraSegment.h"
#include "hostclient/BhSocketInterface.h"
#include "hostclient/server/BhDovraLiveFeatClientState.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// Segments one frame carries at most: a count of 0xFFFF would announce a header frame.
constexpr int kMaxSegmentsPerFrame = 0xFFFE;
/// Images are sent while at most this many are unacknowledged.
constexpr int kMaxUnacknowledgedImages = 1;

/// A camera image of one byte per pixel, row by row; not owned.
struct LiveFeatImage {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

/// Reads and carries out every input byte of the client that is waiting (readableNow):
/// - 'c', 16-bit position: 0xFFFF selects no camera, a valid position of cameras selects it, any
///   other writes "Invalid camera '<position + 1>'\n" to diagnostics;
/// - 't', 16-bit position, 16-bit value: the application's setThreshold for the position's
///   server camera; an invalid position writes the same line, a value of 256 or more "Invalid
///   threshold\n", and the command is dropped;
/// - 'i' and one byte: 2 acknowledges one image ("Acknowledgement for unsent image.\n" when none
///   is outstanding), 1 turns images on, any other value turns them off (and forgets the
///   outstanding ones when they were on);
/// - 'm' and a framed message: the monitor requests of rectangular masks and online states switch
///   their monitor on and are answered at once with the message of the client's cameras, the
///   glob-counts request switches its monitor on; camera messages are carried out
///   (handleCameraMessageFromClient); anything else writes "LiveFeat server: unknown message:
///   <text>\n".
/// False, for the caller to end the connection, on any other command byte, a failed read or a
/// failed answer; true otherwise.
bool checkLiveFeatInputFromClient(BhSocketInterface& socket, const BtDArray<int>& cameras, AbstractConfig& application,
                                  LiveFeatClientStateInterface& client, std::ostream& diagnostics);

/// Writes one frame, when client.sendThisFrame() says so:
/// - with images on: nothing at all when image is null or more than kMaxUnacknowledgedImages are
///   unacknowledged; otherwise a header with the timecode (when its hour is not -1) and the image,
///   and one more image unacknowledged;
/// - with images off: a header when there is a timecode;
/// - then the segment count and the segments (row, column, length), at most kMaxSegmentsPerFrame.
/// The header is 0xFFFF, its length (5 for one part, 10 for two), 't' and the four timecode bytes,
/// 'i', 16-bit width and height, then the pixels. A timecode that went out gets the hour -1. An
/// image wider or higher than 65535 pixels, or without pixels, counts as none. False when a write
/// fails ("Failed to send segment count\n" on the error stream for the count).
bool sendLiveFeatFrame(BhSocketInterface& socket, LiveFeatClientStateInterface& client, BtTimecode& timecode,
                       const LiveFeatImage* image, const BtDArray<Segment>& segments);

/// sendLiveFeatFrame, then, when it succeeded, checkLiveFeatInputFromClient.
bool sendLiveFeatFrameAndCheckInput(BhSocketInterface& socket, const BtDArray<int>& cameras,
                                    AbstractConfig& application, LiveFeatClientStateInterface& client,
                                    BtTimecode& timecode, const LiveFeatImage* image,
                                    const BtDArray<Segment>& segments, std::ostream& diagnostics);

}  // namespace BhDovraProtocol
