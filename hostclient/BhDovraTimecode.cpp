// BhDovraTimecode: the timecode bytes that the timecode host puts into every realtime frame.
#include "hostclient/BhDovraTimecode.h"

#include <ostream>

#include "hostclient/BhDovraEcho.h"

namespace BhDovraProtocol {

// Turns the fixed-size timecode record at the front of the given bytes into a BtTimecode.
// decodeTimecode makes sure the whole record is there before parseTimecode, which checks no length
// itself, reads it. A wrong tag still uses up the record, leaving a null timecode.
BtNullable<BtTimecode> parseTimecode(const unsigned char* bytes, std::ostream& debug) {
    if (bytes[0] != kTimecodeTag) {
        debug << "timecode buf[0] was '" << echoedByte(bytes[0]) << "' instead of 't'\n";
        return BtNullable<BtTimecode>();
    }
    // The record carries no rate, so it stays 0.
    BtTimecode timecode = {-1, 0, 0, 0, 0};
    if (bytes[1] != kNoTimecodeHours) {
        timecode.hour = bytes[1];
        timecode.minute = bytes[2];
        timecode.second = bytes[3];
        timecode.frame = bytes[4];
    }
    return BtNullable<BtTimecode>(timecode);
}

Decoded decodeTimecode(const unsigned char* begin, const unsigned char* end, BtNullable<BtTimecode>& timecode,
                       std::ostream& debug) {
    if (end - begin < kTimecodeBytes)
        return Decoded::needsMore(kTimecodeBytes);
    timecode = parseTimecode(begin, debug);
    return Decoded::complete(kTimecodeBytes);
}

}  // namespace BhDovraProtocol
