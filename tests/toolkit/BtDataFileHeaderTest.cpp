// Tests of the data-file header: its exact layout, what the reader accepts and every message.
#include "toolkit/BtDataFileHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtStr.h"

namespace {

const char* const kMasksId = "Orvik Lumarin Camera Masks File";

// The handler's messages, newest first.
std::vector<std::string> messages(const BtExceptionHandler& handler) {
    // Follows next() from the top of the handler, so index 0 is the message added last. The texts
    // are copied into strings that do not depend on the handler.
    std::vector<std::string> texts;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next())
        texts.push_back(m->text().cStr());
    return texts;
}

TEST(BtDataFileHeaderTest, WritesIdLineAndVersionWithTwoDecimals) {
    BtOSStream out;
    // Set formatting that differs from what the header needs: the version must still come out as
    // v1.00, and these settings must survive both calls.
    out << std::setprecision(9) << std::scientific;
    BtWriteDataFileHeader(out, kMasksId, 1.0f);
    BtWriteDataFileHeader(out, "Orvik Lumarin Acquire Hosts File", 2.5f);
    EXPECT_STREQ(out.text().cStr(),
                 "Orvik Lumarin Camera Masks File\nv1.00\nOrvik Lumarin Acquire Hosts File\nv2.50\n");
    // The caller's formatting is put back.
    EXPECT_EQ(out.precision(), 9);
    EXPECT_TRUE(out.flags() & std::ios::scientific);
    EXPECT_FALSE(out.flags() & std::ios::fixed);
}

TEST(BtDataFileHeaderTest, NullIdWritesNothingAndSetsBadbit) {
    BtOSStream out;
    BtWriteDataFileHeader(out, nullptr, 1.0f);
    // A null id is reported through the stream state, since the writer has no exception handler to
    // take a message.
    EXPECT_TRUE(out.bad());
    EXPECT_STREQ(out.text().cStr(), "");
}

TEST(BtDataFileHeaderTest, AcceptsHeadersThatMatchIdAndMajorVersion) {
    struct Case {
        const char* label;
        const char* text;
        float version;
    };
    const Case cases[] = {
        {"exact header", "Orvik Lumarin Camera Masks File\nv1.00\n", 1.0f},
        {"id followed by more text", "Orvik Lumarin Camera Masks File (exported)\nv1.00\n", 1.0f},
        {"any character for the v", "Orvik Lumarin Camera Masks File\nx1.00\n", 1.0f},
        {"newer minor version", "Orvik Lumarin Camera Masks File\nv1.99\n", 1.0f},
        {"older minor version", "Orvik Lumarin Camera Masks File\nv1.00\n", 1.5f},
        {"blanks before the version", "Orvik Lumarin Camera Masks File\n   v1.00  trailing\n", 1.0f},
        {"carriage returns", "Orvik Lumarin Camera Masks File\r\nv1.00\r\n", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The extra line shows where the reader stops. It must consume exactly the two header
        // lines, including text after the id and after the version, so that the caller's next
        // getline gets this line whole.
        const std::string text = std::string(c.text) + "NEXT: 1\n";
        BtISStream in(text.c_str());
        BtExceptionHandler handler;
        // c.version is the application's version. Only the major number has to agree: 1.99 in the
        // file passes for 1.0, and 1.00 passes for 1.5.
        BtReadDataFileHeader(in, kMasksId, handler, c.version);
        EXPECT_FALSE(handler.hasMessages());
        std::string rest;
        std::getline(in, rest);
        EXPECT_EQ(rest, "NEXT: 1");
    }
}

TEST(BtDataFileHeaderTest, RefusesBadHeadersWithTheirMessages) {
    struct Case {
        const char* label;
        const char* text;
        // The full list of expected messages, in the order messages() returns them.
        std::vector<std::string> newestFirst;
    };
    // A bad id line leaves two messages: the specific cause first, then this summary on top of it.
    // A bad version line leaves a single message, because the file type was already recognised.
    const std::string notA = std::string("File is not a ") + kMasksId;
    const Case cases[] = {
        {"empty file", "", {notA, "Unable to read data file header."}},
        {"empty first line", "\nv1.00\n", {notA, "Unable to read data file header."}},
        {"other id", "Orvik Lumarin Acquire Hosts File\nv1.00\n",
         {notA, "Invalid datafile header id."}},
        {"shortened id", "Orvik Lumarin Camera\nv1.00\n", {notA, "Invalid datafile header id."}},
        {"no version line", "Orvik Lumarin Camera Masks File\n", {"Unable to read data file version."}},
        {"version not a number", "Orvik Lumarin Camera Masks File\nvabc\n",
         {"Unable to read data file version."}},
        {"other major version", "Orvik Lumarin Camera Masks File\nv2.00\n",
         {"Unsupported datafile version 2.00. Application uses version 1.00."}},
        {"older major version", "Orvik Lumarin Camera Masks File\nv0.50\n",
         {"Unsupported datafile version 0.50. Application uses version 1.00."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtISStream in(c.text);
        BtExceptionHandler handler;
        BtReadDataFileHeader(in, kMasksId, handler, 1.0f);
        EXPECT_EQ(messages(handler), c.newestFirst);
        // Stops the test here when no message exists, because the next line dereferences top().
        ASSERT_NE(handler.top(), nullptr);
        EXPECT_TRUE(handler.top()->isError());
    }
}

TEST(BtDataFileHeaderTest, OnlyTheFirst79CharactersOfTheIdLineCount) {
    const std::string id79(79, 'i');
    // The id line has 83 characters. The four Z's lie beyond the 79 that are compared, and the
    // reader must also skip them, or it would take them for the version line.
    const std::string header = id79 + "ZZZZ\nv1.00\nNEXT\n";
    BtISStream in(header.c_str());
    BtExceptionHandler handler;
    BtReadDataFileHeader(in, id79.c_str(), handler, 1.0f);
    EXPECT_FALSE(handler.hasMessages());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "NEXT");

    // An id longer than what is read can never match.
    const std::string id80(80, 'i');
    const std::string longHeader = id80 + "\nv1.00\n";
    BtISStream longIn(longHeader.c_str());
    BtExceptionHandler refused;
    BtReadDataFileHeader(longIn, id80.c_str(), refused, 1.0f);
    // Checked with ASSERT because the next line reads index 1, the older of the two messages and
    // so the specific cause.
    ASSERT_EQ(messages(refused).size(), 2u);
    EXPECT_EQ(messages(refused)[1], "Invalid datafile header id.");
}

TEST(BtDataFileHeaderTest, WrittenHeaderReadsBackFromAFile) {
    ScratchDir dir;
    const std::string path = dir / "presets.dat";
    {
        // The inner scope closes the file, which flushes it before it is opened for reading.
        std::ofstream out(path);
        BtWriteDataFileHeader(out, "Orvik Lumarin Threshold Presets File", 1.0f);
        out << "PRESET {\n}\n";
    }
    std::ifstream in(path);
    BtExceptionHandler handler;
    // The file says 1.00 and the application 1.25: the same major version, so the header is
    // accepted.
    BtReadDataFileHeader(in, "Orvik Lumarin Threshold Presets File", handler, 1.25f);
    EXPECT_FALSE(handler.hasMessages());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "PRESET {");
}

}  // namespace
