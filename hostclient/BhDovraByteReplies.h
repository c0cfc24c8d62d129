// BhDovraByteReplies: the replies to the byte commands decoded from bytes: camera count, thresholds, aspect and length-prefixed texts.
#pragma once

#include "hostclient/BhDovraDecoded.h"
#include "hostclient/BhDovraWire.h"
#include "toolkit/BtDArray.h"

namespace BhDovraProtocol {

/// The cgc reply at the front of [begin, end): a 16-bit camera count and 16 bits of capability
/// flags. Needs 2 bytes for the count; once they are there count is set, and it needs
/// kCameraCountReplyBytes until the flags are there too, which then complete it with flags set.
Decoded decodeCameraCountReply(const unsigned char* begin, const unsigned char* end, int& count, int& flags);

/// The cgt reply at the front of [begin, end): a 16-bit camera count, then one 16-bit threshold
/// per camera. Needs 2 bytes for the count; once they are there count is set, and a count above
/// maxCameras is refused with the reply's length; otherwise it needs all the thresholds, which
/// then complete it with values holding them (values is untouched before).
Decoded decodeThresholdsReply(const unsigned char* begin, const unsigned char* end, int maxCameras, int& count,
                              BtDArray<int>& values);

/// The cga reply at the front of [begin, end): two 16-bit values in kAspectUnits, complete with
/// first and second set to each divided by kAspectUnits.
Decoded decodeAspectReply(const unsigned char* begin, const unsigned char* end, float& first, float& second);

/// A length-prefixed text at the front of [begin, end), as the cgs reply and the messages of the
/// streams carry it: an i32 length, then that many bytes. Needs kLengthBytes; once they are there
/// length is set, and a length that reads as negative or exceeds kMaxMessageBytes is refused with
/// length 0 (the end of the text cannot be trusted). Otherwise it needs the whole text, which then
/// completes it with text pointing at its first byte, inside the bytes given.
Decoded decodeLengthPrefixedText(const unsigned char* begin, const unsigned char* end, int& length,
                                 const unsigned char*& text);

}  // namespace BhDovraProtocol
