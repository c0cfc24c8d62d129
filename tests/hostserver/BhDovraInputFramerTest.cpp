// Tests of where a client's commands begin and end, in every input mode.
#include "hostclient/server/BhDovraInputFramer.h"

#include <string>

#include <gtest/gtest.h>

using namespace BhDovraProtocol;

namespace {

// Largest body length accepted; the refusal cases use 0x65 = 101, one above it.
constexpr size_t kLimit = 100;

// The result is 0 while bytes are still lacking, -1 when the announced length is refused, and
// otherwise the size of the first command.
long lengthOf(InputMode mode, const std::string& bytes) {
    return inputCommandLength(mode, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kLimit);
}

// Writes the length as four bytes, highest first: 'm' with "[1]" becomes m, 0, 0, 0, 3 and then
// the text, eight bytes in all.
std::string framed(char prefix, const std::string& text) {
    const size_t n = text.size();
    return std::string(1, prefix) + char(n >> 24) + char((n >> 16) & 0xFF) + char((n >> 8) & 0xFF) +
           char(n & 0xFF) + text;
}

}  // namespace

TEST(BhDovraInputFramerTest, EveryCommandIsIncompleteUntilItsLastByteAndWholeFromThereOn) {
    struct Case {
        const char* label;
        InputMode mode;
        std::string command;
    };
    // Strings with zero bytes are given an explicit size, as a plain literal would end at its
    // first zero. The same letter can differ by mode: 'c' starts a three-byte selection or a
    // longer "cg" or "csm" command in command input, but stands alone in the realtime stream.
    const Case cases[] = {
        {"select camera", kCommandInput, std::string("c\x00\x02", 3)},
        {"select no camera", kCommandInput, "c\xff\xff"},
        {"threshold", kCommandInput, std::string("t\x00\x01\x00\x80", 5)},
        {"camera count", kCommandInput, "cgc"},
        {"unknown get command", kCommandInput, "cgz"},
        {"set circular masks", kCommandInput, std::string("csm\x00\x00\x00\x03", 7) + "abc"},
        {"config command", kCommandInput, framed('C', "[\"get_thresholds\"]")},
        {"empty config command", kCommandInput, framed('C', "")},
        {"realtime start", kCommandInput, "R"},
        {"unknown byte", kCommandInput, "\x01"},
        {"rate only", kRealtimeStartInput, "1"},
        {"timecode and rate", kRealtimeStartInput, "t0"},
        {"compact, timecode and rate", kRealtimeStartInput, "ft1"},
        {"handshake byte", kRealtimeHandshakeInput, "r"},
        {"realtime threshold", kRealtimeStreamInput, std::string("t\x00\x00\x00\x10", 5)},
        {"realtime message", kRealtimeStreamInput, framed('m', "\"x\"")},
        {"realtime 'c' is one byte", kRealtimeStreamInput, "c"},
        {"live-feature selection", kLiveFeatInput, std::string("c\x00\x01", 3)},
        {"live-feature images", kLiveFeatInput, std::string("i\x02", 2)},
        {"live-feature message", kLiveFeatInput, framed('m', "[1]")},
        {"live-feature other byte", kLiveFeatInput, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each proper prefix, the empty one included, must ask for more bytes, so a reader may try
        // again after any partial arrival.
        for (size_t n = 0; n < c.command.size(); ++n)
            EXPECT_EQ(0, lengthOf(c.mode, c.command.substr(0, n))) << n << " bytes";
        EXPECT_EQ(long(c.command.size()), lengthOf(c.mode, c.command));
        // The start of a next command behind this one must not change the length found.
        EXPECT_EQ(long(c.command.size()), lengthOf(c.mode, c.command + "t\x00\x00"));
    }
}

TEST(BhDovraInputFramerTest, ALengthBeyondTheLimitOrBelowZeroIsRefusedOnceItsFieldIsThere) {
    struct Case {
        const char* label;
        InputMode mode;
        std::string bytes;
    };
    // The lengths are signed 32-bit numbers: 0xffffffff reads as -1 and 0x80000000 as the lowest
    // value. The mask block announces 0x100 = 256 bytes.
    const Case cases[] = {
        {"config command over the limit", kCommandInput, std::string("C\x00\x00\x00\x65", 5)},
        {"negative config command", kCommandInput, "C\xff\xff\xff\xff"},
        {"mask block over the limit", kCommandInput, std::string("csm\x00\x00\x01\x00", 7)},
        {"realtime message over the limit", kRealtimeStreamInput, std::string("m\x00\x00\x00\x65", 5)},
        {"negative live-feature message", kLiveFeatInput, std::string("m\x80\x00\x00\x00", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // With one byte of the length field absent the answer is still "incomplete"; the last byte
        // turns it into a refusal, before any of the body has come.
        EXPECT_EQ(0, lengthOf(c.mode, c.bytes.substr(0, c.bytes.size() - 1)));
        EXPECT_EQ(-1, lengthOf(c.mode, c.bytes));
    }
    // The limit itself is allowed: 5 bytes of header and 100 of text make 105.
    EXPECT_EQ(long(5 + kLimit), lengthOf(kCommandInput, framed('C', std::string(kLimit, 'x'))));
}
