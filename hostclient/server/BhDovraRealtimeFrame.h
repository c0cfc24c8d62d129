// BhDovraRealtimeFrame: writes one frame of the realtime stream, and counts the globs a frame sends.
#pragma once

#include "hostclient/BhCircularMask.h"
#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"
#include "hostclient/server/BhDovraGlobFrame.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// The masks the application applies to one camera's globs in the realtime stream.
struct CameraMaskData {
    /// Globs inside any of these circles are left out.
    BtDArray<BhCircularMask> circles;
    /// True: the camera's list goes out empty.
    bool sendNoGlobs = false;
};

/// One entry per server camera; a camera without an entry has no masks.
typedef BtDArray<CameraMaskData> FrameMaskData;

/// The number of globs of the list that a frame sends: those outside every circle of masks (a
/// glob on a circle's edge is inside), at most kMaxGlobsPerCamera; 0 when masks is null or says to
/// send no globs. (masks null means no masks.)
int sendableGlobCount(const AbstractGlobFrame::GlobList& globs, const CameraMaskData* masks);

/// Writes one realtime frame of the client's cameras in one buffer with repeated writes:
/// - with prefixFrames, 'f' and a 32-bit count of the bytes that follow in the frame;
/// - when this host is the timecode source, the 5 timecode bytes (an hour of -1 as 255);
/// - per camera of frame, in order, a 16-bit count and the globs that sendableGlobCount admits,
///   the first ones in the frame's order: full (x, y as floats, the 16-bit value) or, with
///   compact, x and y as compactCoordinate.
/// masks is indexed by the frame's server cameras (ClientGlobs::serverCamera). False when a write
/// fails.
bool sendRealtimeFrame(BhSocketInterface& socket, const ClientGlobs& frame, const BtTimecode& timecode, bool compact,
                       bool timecodeSource, const FrameMaskData& masks, bool prefixFrames);

/// ["glob_counts",[counts]]: per client camera (camera cameras[i] of frame, masks indexed like
/// frame) the number of globs a frame sends; null for a client without cameras.
BtStr globCountsMessage(const FrameMaskData& masks, const AbstractGlobFrame& frame, const BtDArray<int>& cameras);

}  // namespace BhDovraProtocol
