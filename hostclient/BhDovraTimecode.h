// BhDovraTimecode: the timecode bytes that the timecode host puts into every realtime frame.
#pragma once

#include <iosfwd>

#include "hostclient/BhDovraDecoded.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtTimecode.h"

namespace BhDovraProtocol {

/// Decodes the kTimecodeBytes bytes at bytes. Byte 0 other than kTimecodeTag writes
/// "timecode buf[0] was '<byte>' instead of 't'\n" to debug and gives null. Hours
/// kNoTimecodeHours give hour -1, minute 0, second 0, frame 0; otherwise the four bytes in order.
/// The rate is 0 in both cases.
BtNullable<BtTimecode> parseTimecode(const unsigned char* bytes, std::ostream& debug);
/// The timecode part at the front of [begin, end): complete with its kTimecodeBytes bytes, timecode
/// then parseTimecode's result (null for bytes it rejects); needs kTimecodeBytes until they are
/// all there.
Decoded decodeTimecode(const unsigned char* begin, const unsigned char* end, BtNullable<BtTimecode>& timecode,
                       std::ostream& debug);

}  // namespace BhDovraProtocol
