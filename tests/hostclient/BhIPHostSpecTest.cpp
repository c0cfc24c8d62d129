// Tests of BhIPHost::parseHostSpec: camera counts, names and ports of host texts.
#include "hostclient/BhIPHost.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A failing text still fills part of the spec: the name is kept and so is a valid port, while
// disabled and the camera count go back to false and 0. So "2#:4000" fails for its missing name,
// yet yields port 4000. A '#' before the name marks a disabled host, and for such a host an
// unusable port is not an error: "3#cam:abc" passes with a null port, whereas "cam:abc" fails.
TEST(BhIPHostSpecTest, HostTextsAreTakenApart) {
    // The rows sit on the edges of the ranges. A count of 1024 passes and 1025 does not; 65536 is
    // still reported as too many, but twenty nines no longer count as a number and give the format
    // error. Ports run from 1 to 65535. The text splits at its first '#', so "2#a#b" has the count
    // 2 and the name "a#b". In the last row the name keeps its raw bytes while the message shows
    // them as \x0a and \x8a.
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        bool disabled;
        int cameraCount;
        int port;  // -1 = null
        const char* error;
    } cases[] = {
        {"cam", true, "cam", false, 0, -1, nullptr},
        {"cam:5000", true, "cam", false, 0, 5000, nullptr},
        {"3#cam", true, "cam", true, 3, -1, nullptr},
        {"0#cam", true, "cam", true, 0, -1, nullptr},
        {"1024#cam", true, "cam", true, 1024, -1, nullptr},
        {"1025#cam", false, "cam", false, 0, -1,
         "Too many cameras for disabled host 1025#cam: at most 1024 are supported."},
        {"65535#cam", false, "cam", false, 0, -1,
         "Too many cameras for disabled host 65535#cam: at most 1024 are supported."},
        {"3#cam:abc", true, "cam", true, 3, -1, nullptr},
        {"3#cam:99999", true, "cam", true, 3, -1, nullptr},
        {"3#cam:4001", true, "cam", true, 3, 4001, nullptr},
        {"x#cam", false, "cam", false, 0, -1, "Invalid format for disabled host x#cam."},
        {"#cam", false, "cam", false, 0, -1, "Invalid format for disabled host #cam."},
        {"3x#cam", false, "cam", false, 0, -1, "Invalid format for disabled host 3x#cam."},
        {"-1#cam", false, "cam", false, 0, -1, "Invalid format for disabled host -1#cam."},
        {"65536#cam", false, "cam", false, 0, -1,
         "Too many cameras for disabled host 65536#cam: at most 1024 are supported."},
        {"99999999999999999999#cam", false, "cam", false, 0, -1,
         "Invalid format for disabled host 99999999999999999999#cam."},
        {"cam:abc", false, "cam", false, 0, -1, "Invalid port number for host cam:abc."},
        {"cam:", false, "cam", false, 0, -1, "Invalid port number for host cam:."},
        {"cam:0", false, "cam", false, 0, -1, "Invalid port number for host cam:0."},
        {"cam:65536", false, "cam", false, 0, -1, "Invalid port number for host cam:65536."},
        {"cam:-80", false, "cam", false, 0, -1, "Invalid port number for host cam:-80."},
        {"cam:1:2", false, "cam", false, 0, -1, "Invalid port number for host cam:1:2."},
        {"cam:65535", true, "cam", false, 0, 65535, nullptr},
        {"2#a#b", true, "a#b", true, 2, -1, nullptr},
        {"2#", false, "", false, 0, -1, "Invalid format for disabled host 2#."},
        {"2#:4000", false, "", false, 0, 4000, "Invalid format for disabled host 2#:4000."},
        {"x#", false, "", false, 0, -1, "Invalid format for disabled host x#."},
        {":4000", false, "", false, 0, 4000, "No host name in host text :4000."},
        {":abc", false, "", false, 0, -1, "Invalid port number for host :abc."},
        {"cam\n\x8a:abc", false, "cam\n\x8a", false, 0, -1, "Invalid port number for host cam\\x0a\\x8a:abc."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record's own port 4000 must not leak into the spec: "cam" has to leave spec.port
        // null, which lets a caller tell a port written in the text from the default.
        const BhIPHost::Host record(c.text, 4000);
        // A new handler for each row, so that the check for a single message further down sees
        // what this text alone caused.
        BtExceptionHandler handler;
        BhIPHost::HostSpec spec;
        EXPECT_EQ(c.ok, BhIPHost::parseHostSpec(record, handler, spec));
        EXPECT_EQ(BtStr(c.name), spec.name);
        EXPECT_EQ(c.disabled, spec.disabled);
        EXPECT_EQ(c.cameraCount, spec.cameraCount);
        EXPECT_EQ(c.port == -1, spec.port.isNull);
        if (c.port != -1) {
            EXPECT_EQ(c.port, spec.port.value);
        }
        if (c.error) {
            // ASSERT, because the following lines read through the pointer. A failure here leaves
            // the whole test, so later rows do not run.
            ASSERT_NE(nullptr, handler.top());
            EXPECT_TRUE(handler.top()->isError());
            EXPECT_STREQ(c.error, handler.top()->text().cStr());
            // One bad text gives exactly one message, even where two things are wrong, as in "x#"
            // with its bad count and missing name.
            EXPECT_FALSE(handler.top()->hasNext());
        } else {
            EXPECT_FALSE(handler.hasMessages());
        }
    }
}

// The result must come from the text itself and not from asking whether the handler holds an
// error, because callers may pass one handler through several steps.
TEST(BhIPHostSpecTest, AnOlderErrorDoesNotMakeAGoodTextFail) {
    const BhIPHost::Host record("cam:4001", 4000);
    BtExceptionHandler handler;
    handler.addError("earlier trouble");
    BhIPHost::HostSpec spec;
    EXPECT_TRUE(BhIPHost::parseHostSpec(record, handler, spec));
    EXPECT_EQ(4001, spec.port.value);
    // The earlier error is still the single entry, so the successful parse added nothing.
    EXPECT_FALSE(handler.top()->hasNext());
}

// Checking goes on after a bad host, so "x#a,b:0" reports both. Empty pieces between commas are
// passed over; if no piece remains, as with ",,", an empty text or a null one, that is an error of
// its own.
TEST(BhIPHostSpecTest, AHostTextIsCheckedHostByHost) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        std::vector<std::string> errors;  // oldest first
    } cases[] = {
        {"one host", "cam", true, {}},
        {"hosts and a placeholder", "2#a:4001,b,3#c", true, {}},
        {"no host name", "2#", false, {"Invalid format for disabled host 2#."}},
        {"a good and a bad host", "cam,:4000", false, {"No host name in host text :4000."}},
        {"two bad hosts, each told", "x#a,b:0", false,
         {"Invalid format for disabled host x#a.", "Invalid port number for host b:0."}},
        {"empty pieces only", ",,", false, {"No hosts specified"}},
        {"empty", "", false, {"No hosts specified"}},
        {"null", nullptr, false, {"No hosts specified"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler handler;
        EXPECT_EQ(c.ok, BhIPHost::checkHostText(BtStr(c.text), handler));
        std::vector<std::string> errors;
        // top() is the newest message and next() leads to older ones.
        for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
            EXPECT_TRUE(m->isError());
            // Inserting at the front turns the newest-first chain into the oldest-first order of
            // the table.
            errors.insert(errors.begin(), m->text().cStr());
        }
        EXPECT_EQ(c.errors, errors);
    }
}

} // namespace
