// Tests of the timecode part of a realtime frame, decoded from bytes.
#include "hostclient/BhDovraTimecode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace BhDovraProtocol;

namespace {

// Passes the end of the bytes along with their start, so the decoder can tell a cut timecode from
// a whole one.
Decoded decode(const std::string& bytes, BtNullable<BtTimecode>& timecode, std::ostream& debug) {
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    return decodeTimecode(begin, begin + bytes.size(), timecode, debug);
}

}  // namespace

// The bytes are the tag "t", then hour, minute, second and frame. An hour byte of 0xff means no
// timecode: it gives hour -1 and zeros, whatever the other three bytes hold, yet the result is not
// null. A wrong tag gives null and a debug line.
TEST(BhDovraTimecodeTest, TheFiveBytesDecodeOnceTheyAreAllThere) {
    struct Case {
        const char* label;
        std::string bytes;
        bool valid;
        int hour, minute, second, frame;
        const char* debug;
    } cases[] = {
        {"timecode", std::string("t\x01\x02\x03\x04", 5), true, 1, 2, 3, 4, ""},
        {"no timecode", std::string("t\xff\x09\x09\x09", 5), true, -1, 0, 0, 0, ""},
        {"wrong tag", std::string("x\x01\x02\x03\x04", 5), false, 0, 0, 0, 0, "timecode buf[0] was 'x' instead of 't'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::ostringstream debug;
        BtNullable<BtTimecode> timecode;
        // Tries every shorter input, from no bytes to four. Each asks for more and names the full
        // length needed, not the number of bytes still to come.
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            const Decoded cut = decode(c.bytes.substr(0, n), timecode, debug);
            EXPECT_EQ(Decoded::kNeedsMore, cut.outcome);
            EXPECT_EQ(size_t(kTimecodeBytes), cut.length);
        }
        // The cut attempts leave the result alone, even with a wrong tag, which is judged only
        // when the five bytes are there. The debug text below, with its one line, confirms that.
        EXPECT_TRUE(timecode.isNull);
        // The added text stands for what follows in the frame. The length must still be that of
        // the timecode alone, also after a wrong tag, so that the caller knows where to go on.
        const Decoded whole = decode(c.bytes + "more", timecode, debug);
        ASSERT_EQ(Decoded::kComplete, whole.outcome);
        EXPECT_EQ(size_t(kTimecodeBytes), whole.length);
        EXPECT_EQ(c.debug, debug.str());
        ASSERT_EQ(!c.valid, timecode.isNull);
        if (c.valid) {
            EXPECT_EQ(c.hour, timecode.value.hour);
            EXPECT_EQ(c.minute, timecode.value.minute);
            EXPECT_EQ(c.second, timecode.value.second);
            EXPECT_EQ(c.frame, timecode.value.frame);
            // The five bytes hold no rate, so the decoder leaves it at 0.
            EXPECT_EQ(0, timecode.value.rate);
        }
    }
}
