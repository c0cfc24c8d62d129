// Tests of the camera-masks file: exact bytes written, reading, round trips and every message.
#include "hostclient/BhCameraMasksFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hostclient/HostFilesTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ChunkedInput.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtISStream.h"

namespace {

using Camera = BhCameraMasksData::Camera;
using Cameras = BtDArray<Camera>;
using Strings = std::vector<std::string>;

// Checks the text format of camera masks in both directions: lists built in memory are written and
// compared byte for byte, and texts are read and compared through describe(), which flattens a
// camera to one string. Messages arrive on two channels, the handler passed to the reader and the
// process-wide BtGlobalExceptionHandler, so the fixture clears the latter around each test and
// many tests look at both. The last tests go through real files, including saves that are refused
// or run into a file-size limit.
const char kHeader[] = "Orvik Lumarin Camera Masks File\nv1.00\n";

// Corners are stored as given, with no ordering or range check, so tests can build reversed, NaN
// or infinite masks.
BhRectangularMask mask(float x1, float y1, float x2, float y2) {
    BhRectangularMask m;
    m.x1 = x1;
    m.y1 = y1;
    m.x2 = x2;
    m.y2 = y2;
    return m;
}

// Passing nullptr makes a camera without a name, which is written with no NAME line. An empty
// string is a different case, refused on writing.
Camera camera(const char* name, std::vector<BhRectangularMask> masks = {}) {
    Camera c;
    c.name = name;
    for (const BhRectangularMask& m : masks) {
        c.rectangularMasks.append(m);
    }
    return c;
}

Cameras cameras(const std::vector<Camera>& list) {
    Cameras result;
    for (const Camera& c : list) {
        result.append(c);
    }
    return result;
}

// A failed write is recorded with EXPECT and the text is returned anyway, because gtest's ASSERT
// macros need a function that returns void.
std::string written(const Cameras& list) {
    std::ostringstream out;
    EXPECT_TRUE(BhWriteCameraMasks(list, out));
    return out.str();
}

// The list is returned even when the read reported errors, so a caller has to look at the handlers
// to learn how the read went.
Cameras readText(const std::string& text, BtExceptionHandler& handler) {
    Cameras result;
    std::istringstream in(text);
    BhReadCameraMasks(result, in, handler);
    return result;
}

// A camera as "name[x1,y1,x2,y2;...]", "-" standing for the null name.
std::string describe(const Camera& c) {
    std::ostringstream out;
    out << (c.name.isNull() ? "-" : c.name.cStr()) << "[";
    for (int i = 0; i < c.rectangularMasks.size; ++i) {
        const BhRectangularMask& m = c.rectangularMasks[i];
        // The default stream format keeps six significant digits, so 439.25 shows exactly, but
        // 123.4567 and 123.457 would look the same here.
        out << (i > 0 ? ";" : "") << m.x1 << "," << m.y1 << "," << m.x2 << "," << m.y2;
    }
    out << "]";
    return out.str();
}

Strings describe(const Cameras& list) {
    Strings result;
    for (int i = 0; i < list.size; ++i) {
        result.push_back(describe(list[i]));
    }
    return result;
}

// The process-wide handler outlives each test. Clearing it before drops what earlier tests left,
// and clearing it after keeps this test's messages from reaching the next one.
class BhCameraMasksFileTest : public testing::Test {
protected:
    void SetUp() override { BtGlobalExceptionHandler.clear(); }
    void TearDown() override { BtGlobalExceptionHandler.clear(); }
};

// The second camera has a null name and so no NAME line, and the third has no masks and so no mask
// block. Numbers take their shortest form: 30.5f is written as 30.5, and 40 has no decimal point.
TEST_F(BhCameraMasksFileTest, WritesTheHeaderAndOneBlockPerCameraByteForByte) {
    const Cameras list = cameras({camera("cam1", {mask(10, 20, 30.5f, 40), mask(-1, 0, 511, 439.25f)}),
                                  camera(nullptr, {mask(1, 2, 3, 4)}), camera("_side_2")});
    EXPECT_EQ(std::string(kHeader) +
                  "CAMERA {\n"
                  "  NAME: cam1\n"
                  "  RECTANGULAR_MASK {\n"
                  "    START: 10 20\n"
                  "    END: 30.5 40\n"
                  "  }\n"
                  "  RECTANGULAR_MASK {\n"
                  "    START: -1 0\n"
                  "    END: 511 439.25\n"
                  "  }\n"
                  "}\n"
                  "CAMERA {\n"
                  "  RECTANGULAR_MASK {\n"
                  "    START: 1 2\n"
                  "    END: 3 4\n"
                  "  }\n"
                  "}\n"
                  "CAMERA {\n"
                  "  NAME: _side_2\n"
                  "}\n",
              written(list));
    EXPECT_EQ(kHeader, written(Cameras())) << "no cameras: the header alone";
}

TEST_F(BhCameraMasksFileTest, NumbersHaveSixSignificantDigitsWhateverTheStreamWasSetTo) {
    const Cameras list = cameras({camera("c", {mask(1000000, 123.4567f, 0.5f, -2.25e-7f)})});
    std::ostringstream out;
    // Under these settings 123.4567 would come out as 123.46 and -2.25e-7 as -0.00, so the writer
    // has to set its own number format and afterwards restore the caller's.
    out << std::fixed << std::setprecision(2);
    ASSERT_TRUE(BhWriteCameraMasks(list, out));
    EXPECT_EQ(std::string(kHeader) + "CAMERA {\n  NAME: c\n  RECTANGULAR_MASK {\n    START: 1e+06 123.457\n"
                                     "    END: 0.5 -2.25e-07\n  }\n}\n",
              out.str());
    EXPECT_EQ(std::ios_base::fixed, out.flags() & std::ios_base::floatfield) << "the stream's state is put back";
    EXPECT_EQ(2, out.precision());

    // Six digits do not preserve every float. The value 1000000 survives as 1e+06, but y1 went in
    // as 123.4567 and comes back as 123.457, so a round trip is exact only for values that fit.
    BtExceptionHandler handler;
    const Cameras back = readText(out.str(), handler);
    EXPECT_FALSE(handler.hasMessages());
    ASSERT_EQ(1, back.size);
    ASSERT_EQ(1, back[0].rectangularMasks.size);
    EXPECT_EQ(1000000.0f, back[0].rectangularMasks[0].x1);
    EXPECT_EQ(123.457f, back[0].rectangularMasks[0].y1);
}

// Shows what the reader tolerates: a comment line, a blank line, tabs and repeated spaces, unknown
// tags inside and outside a camera, END ahead of START, and a last brace with no line feed after
// it. An empty CAMERA block still counts as a camera, with a null name and no masks.
TEST_F(BhCameraMasksFileTest, ReadsHandWrittenFilesWithAndWithoutNames) {
    const std::string text = std::string(kHeader) +
                             "# masks of the north wall\n"
                             "CAMERA {\n"
                             "  NAME: north1\n"
                             "  RECTANGULAR_MASK {\n"
                             "    START: 10 20\n"
                             "    END: 30 40\n"
                             "  }\n"
                             "  RECTANGULAR_MASK {\n"
                             "\tSTART:  50.5   60\n"
                             "    END: 5 6\n"
                             "  }\n"
                             "}\n"
                             "\n"
                             "CAMERA {\n"
                             "}\n"
                             "OTHER: ignored\n"
                             "CAMERA {\n"
                             "  COMMENT: ignored too\n"
                             "  RECTANGULAR_MASK {\n"
                             "    END: 3 4\n"
                             "    START: 1 2\n"
                             "  }\n"
                             "}";
    BtExceptionHandler handler;
    const Cameras list = readText(text, handler);
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    EXPECT_EQ((Strings{"north1[10,20,30,40;50.5,60,5,6]", "-[]", "-[1,2,3,4]"}), describe(list))
        << "corners are kept as written, not reordered";
}

// The reader adds to the list it is given and does not clear it, so a caller that wants the file's
// cameras alone must pass an empty list.
TEST_F(BhCameraMasksFileTest, ReadingAppendsToTheCamerasGiven) {
    Cameras list = cameras({camera("before")});
    std::istringstream in(written(cameras({camera("after", {mask(1, 2, 3, 4)})})));
    BtExceptionHandler handler;
    BhReadCameraMasks(list, in, handler);
    EXPECT_EQ((Strings{"before[]", "after[1,2,3,4]"}), describe(list));
}

TEST_F(BhCameraMasksFileTest, WhatIsWrittenReadsBackEqualFromInputInSmallChunks) {
    // Each corner value here fits in six significant digits, so comparing for equality after the
    // round trip is fair, unlike for 123.4567 above.
    const Cameras list = cameras({camera("a", {mask(0.125f, 2, 3, 4)}), camera(nullptr),
                                  camera("B_2", {mask(5, 6, 7, 8), mask(-9.5f, 10, 11, 12.75f)})});
    const std::string text = written(list);
    // Chunks of one to five bytes make tags, numbers and line ends straddle the chunk boundaries,
    // which would break a reader that took the end of a chunk for the end of a token.
    for (size_t chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        Cameras back;
        ChunkedInput in(text, chunk);
        BtExceptionHandler handler;
        BhReadCameraMasks(back, in, handler);
        EXPECT_FALSE(handler.hasMessages());
        EXPECT_EQ(describe(list), describe(back));
        EXPECT_EQ(text, written(back));
    }
}

// In the first two cases a well-formed CAMERA block follows the header, so a size of zero shows
// that reading stops at the header. An unsupported version gives one message, while a wrong or
// absent id gives two, the cause first and then the kind of file that was expected.
TEST_F(BhCameraMasksFileTest, ABadHeaderYieldsNoCameras) {
    struct Case {
        const char* label;
        std::string text;
        Strings messages;
    } cases[] = {
        {"version 2", "Orvik Lumarin Camera Masks File\nv2.00\nCAMERA {\n}\n",
         {"E:Unsupported datafile version 2.00. Application uses version 1.00."}},
        {"other id", "Orvik Lumarin Acquire Hosts File\nv1.00\nCAMERA {\n}\n",
         {"E:Invalid datafile header id.", "E:File is not a Orvik Lumarin Camera Masks File"}},
        {"empty", "", {"E:Unable to read data file header.", "E:File is not a Orvik Lumarin Camera Masks File"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler handler;
        EXPECT_EQ(0, readText(c.text, handler).size);
        EXPECT_EQ(c.messages, MessagesOldestFirst(handler));
    }
}

// A bad name costs the camera its whole content: the mask from 1 2 to 3 4 is valid, yet the camera
// is appended as "-[]". The block is still consumed up to its closing brace, which is why "good"
// follows with its own mask intact.
TEST_F(BhCameraMasksFileTest, ACameraWithABadNameIsAppendedBareAndTheNextOneIsReadNormally) {
    struct Case {
        const char* label;
        const char* nameLines;
        Strings handlerMessages;
        // A repeated tag, or a block where a value belongs, is told on the process-wide handler.
        // The identifier that is lacking as a result is told on the handler passed in, so those
        // two cases expect a message on each.
        Strings globalMessages;
    } cases[] = {
        {"quoted", "  NAME: \"cam1\"\n", {"E:Invalid identifier."}, {}},
        {"starts with a digit", "  NAME: 2cam\n", {"E:Invalid identifier."}, {}},
        {"empty", "  NAME:\n", {"E:Expecting identifier."}, {}},
        {"given twice", "  NAME: a\n  NAME: b\n", {"E:Expecting identifier."},
         {"E:Multiple values specified for CAMERA.NAME."}},
        {"a block", "  NAME {\n  }\n", {"E:Expecting identifier."}, {"E:Invalid value specified for CAMERA.NAME."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture clears this handler only between tests, so without this line a case would
        // also see the messages of the cases before it.
        BtGlobalExceptionHandler.clear();
        const std::string text = std::string(kHeader) + "CAMERA {\n" + c.nameLines +
                                 "  RECTANGULAR_MASK {\n    START: 1 2\n    END: 3 4\n  }\n}\n"
                                 "CAMERA {\n  NAME: good\n  RECTANGULAR_MASK {\n    START: 5 6\n    END: 7 8\n  }\n}\n";
        BtExceptionHandler handler;
        const Cameras list = readText(text, handler);
        EXPECT_EQ((Strings{"-[]", "good[5,6,7,8]"}), describe(list));
        EXPECT_EQ(c.handlerMessages, MessagesOldestFirst(handler));
        EXPECT_EQ(c.globalMessages, MessagesOldestFirst(BtGlobalExceptionHandler));
    }
}

// Extra text is dropped and the value before it is kept: "cam extra" gives cam, and "1 2 3" gives
// 1 and 2. The warnings go to the process-wide handler, and the one passed in stays empty.
TEST_F(BhCameraMasksFileTest, TextAfterANameOrAPointIsAWarning) {
    const std::string text = std::string(kHeader) +
                             "CAMERA {\n  NAME: cam extra\n  RECTANGULAR_MASK {\n    START: 1 2 3\n"
                             "    END: 4 5\n  }\n}\n";
    BtExceptionHandler handler;
    const Cameras list = readText(text, handler);
    EXPECT_EQ((Strings{"cam[1,2,4,5]"}), describe(list));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ((Strings{"W:Extra characters after value for CAMERA.NAME.",
                       "W:Extra characters after value for CAMERA.RECTANGULAR_MASK.START."}),
              MessagesOldestFirst(BtGlobalExceptionHandler));
    EXPECT_FALSE(NewestIsError(BtGlobalExceptionHandler)) << "a read with warnings only succeeds";
}

// Each coordinate is parsed on its own and becomes 0 when it fails. "START: 7" therefore keeps 7
// for x, gives 0 for y and adds one message, while an absent point gives two zeros and two
// messages. The camera and its mask are kept in all of these cases.
TEST_F(BhCameraMasksFileTest, AMissingOrBadPointGivesZerosAndFailsTheRead) {
    struct Case {
        const char* label;
        const char* pointLines;
        const char* camera;
        Strings globalMessages;
        // Text that must appear on stderr when a point is absent, repeated or a block. Null means
        // that nothing at all may be printed.
        const char* printed;
    } cases[] = {
        {"END missing", "    START: 1 2\n", "c[1,2,0,0]", {"E:No value given.", "E:No value given."},
         "No value specified for CAMERA.RECTANGULAR_MASK.END."},
        {"START given twice", "    START: 1 2\n    START: 3 4\n    END: 5 6\n", "c[0,0,5,6]",
         {"E:No value given.", "E:No value given."}, "Multiple values specified for CAMERA.RECTANGULAR_MASK.START."},
        {"END a block", "    START: 1 2\n    END {\n    }\n", "c[1,2,0,0]", {"E:No value given.", "E:No value given."},
         "Invalid value specified for CAMERA.RECTANGULAR_MASK.END."},
        {"one number", "    START: 7\n    END: 5 6\n", "c[7,0,5,6]", {"E:No value given."}, nullptr},
        // The text left by a number that failed is that number, not extra text: no warning covers
        // the error.
        {"not numbers", "    START: x y\n    END: 5 6\n", "c[0,0,5,6]",
         {"E:Invalid floating point value.", "E:Invalid floating point value."}, nullptr},
        {"infinite", "    START: 1 inf\n    END: 5 6\n", "c[1,0,5,6]", {"E:Invalid floating point value."}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtGlobalExceptionHandler.clear();
        const std::string text =
            std::string(kHeader) + "CAMERA {\n  NAME: c\n  RECTANGULAR_MASK {\n" + c.pointLines + "  }\n}\n";
        // The line naming the faulty tag appears on stderr and is not among the handler's
        // messages, so it has to be captured separately.
        testing::internal::CaptureStderr();
        // The process-wide handler is passed as the reader's own, so both channels end up in one
        // list, and NewestIsError below judges the read as a whole.
        const Cameras list = readText(text, BtGlobalExceptionHandler);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ((Strings{c.camera}), describe(list));
        EXPECT_EQ(c.globalMessages, MessagesOldestFirst(BtGlobalExceptionHandler));
        if (c.printed != nullptr) {
            EXPECT_NE(std::string::npos, printed.find(c.printed)) << printed;
        } else {
            EXPECT_EQ("", printed);
        }
        EXPECT_TRUE(NewestIsError(BtGlobalExceptionHandler)) << "the read fails";
    }
}

// One line with neither ':' nor '{' spoils the whole block: even the name given before it is lost,
// and the camera comes out bare. The handler passed in stays empty, so a caller has to look at the
// process-wide one to notice.
TEST_F(BhCameraMasksFileTest, AMalformedEntryIsReportedOnTheProcessWideHandler) {
    const std::string text = std::string(kHeader) + "CAMERA {\n  NAME: a\n  stray words\n}\n";
    BtExceptionHandler handler;
    const Cameras list = readText(text, handler);
    EXPECT_EQ((Strings{"-[]"}), describe(list));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ((Strings{"E:No ':' or '{' following tag 'stray words'."}), MessagesOldestFirst(BtGlobalExceptionHandler));
}

// The check and the writer must agree: a list for which BhCheckCameraMasks adds a message is also
// refused by BhWriteCameraMasks. The writer takes no handler, so its refusal shows only as a false
// result and a failed stream.
TEST_F(BhCameraMasksFileTest, NamesThatWouldNotReadBackAreRefused) {
    struct Case {
        const char* label;
        Camera camera;
        const char* message;
    } cases[] = {
        {"blank inside", camera("cam 1"),
         "E:Camera name \"cam 1\" is not an identifier, so it cannot be written to a masks file."},
        {"quoted", camera("\"cam\""),
         "E:Camera name \"\"cam\"\" is not an identifier, so it cannot be written to a masks file."},
        {"leading digit", camera("1cam"),
         "E:Camera name \"1cam\" is not an identifier, so it cannot be written to a masks file."},
        {"empty", camera(""), "E:Camera name \"\" is not an identifier, so it cannot be written to a masks file."},
        {"line feed, told escaped", camera("a\nb"),
         "E:Camera name \"a\\x0ab\" is not an identifier, so it cannot be written to a masks file."},
        {"NaN corner", camera("ok", {mask(1, NAN, 2, 3)}),
         "E:A mask of camera 2 has a corner that is not a finite number."},
        {"infinite corner", camera("ok", {mask(1, 2, 3, 4), mask(1, 2, INFINITY, 3)}),
         "E:A mask of camera 2 has a corner that is not a finite number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // With a valid camera in front, the "camera 2" of the corner messages shows that cameras
        // are counted from one. The empty output below shows that the whole list is checked before
        // even the header is written.
        const Cameras list = cameras({camera("first", {mask(1, 2, 3, 4)}), c.camera});
        BtExceptionHandler handler;
        EXPECT_FALSE(BhCheckCameraMasks(list, handler));
        EXPECT_EQ((Strings{c.message}), MessagesOldestFirst(handler));
        std::ostringstream out;
        EXPECT_FALSE(BhWriteCameraMasks(list, out));
        EXPECT_EQ("", out.str());
        EXPECT_TRUE(out.fail());
    }
    // A null name passes the check because it is simply left out of the file, and an identifier
    // may hold digits and underscores after its first letter.
    BtExceptionHandler handler;
    EXPECT_TRUE(BhCheckCameraMasks(cameras({camera(nullptr), camera("Z9_")}), handler));
    EXPECT_FALSE(handler.hasMessages());
}

TEST_F(BhCameraMasksFileTest, SavesAFileAndReadsItBack) {
    ScratchDir dir;
    const std::string path = dir / "default.msk";
    const Cameras list = cameras({camera("cam1", {mask(1, 2, 3, 4)}), camera(nullptr, {mask(5, 6, 7, 8)})});
    BtExceptionHandler handler;
    ASSERT_TRUE(BhWriteCameraMasksFile(list, path.c_str(), handler));
    EXPECT_FALSE(handler.hasMessages());
    // The file must hold the same bytes that the stream writer produces, with nothing added by the
    // path through the file system.
    EXPECT_EQ(written(list), ReadFileText(path));

    // Saving again replaces the contents.
    const Cameras shorter = cameras({camera("only")});
    // This list gives a shorter text than the first one, so remains of the old contents would show
    // up as extra bytes at the end.
    ASSERT_TRUE(BhWriteCameraMasksFile(shorter, path.c_str(), handler));
    EXPECT_EQ(written(shorter), ReadFileText(path));

    Cameras back;
    BhReadCameraMasksFile(back, path.c_str(), handler);
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ((Strings{"only[]"}), describe(back));
}

TEST_F(BhCameraMasksFileTest, FilesThatCannotBeOpenedAreReported) {
    ScratchDir dir;
    // The parent directory does not exist, so the file can be neither created nor opened, and
    // saving and reading give the same message.
    const std::string missing = dir / "no-such-dir/masks.msk";
    BtExceptionHandler handler;
    EXPECT_FALSE(BhWriteCameraMasksFile(cameras({camera("a")}), missing.c_str(), handler));
    EXPECT_EQ((Strings{"E:Unable to open " + missing + "."}), MessagesOldestFirst(handler));

    // Messages pile up in the handler from call to call, so it is cleared before each step to let
    // the whole list be compared.
    handler.clear();
    // Saving onto a directory is reported as a failed open. Reading one, further down, gets past
    // the open and fails at the header, so two header messages come before the one that names the
    // path.
    EXPECT_FALSE(BhWriteCameraMasksFile(cameras({camera("a")}), dir.path().c_str(), handler));
    EXPECT_EQ((Strings{"E:Unable to open " + dir.path() + "."}), MessagesOldestFirst(handler));

    handler.clear();
    Cameras list;
    BhReadCameraMasksFile(list, missing.c_str(), handler);
    EXPECT_EQ(0, list.size);
    EXPECT_EQ((Strings{"E:Unable to open " + missing + "."}), MessagesOldestFirst(handler));

    handler.clear();
    BhReadCameraMasksFile(list, dir.path().c_str(), handler);
    EXPECT_EQ((Strings{"E:Unable to read data file header.", "E:File is not a Orvik Lumarin Camera Masks File",
                       "E:Unable to read " + dir.path() + "."}),
              MessagesOldestFirst(handler))
        << "a directory opens but cannot be read";
}

// Covers two stages of failure, a name refused by the check and an error during the write itself.
// After both, the old file must still hold its old bytes.
TEST_F(BhCameraMasksFileTest, ARefusedOrFailedSaveLeavesTheOldFileAsItWas) {
    ScratchDir dir;
    const std::string path = dir.writeFile("old.msk", "old contents\n");
    BtExceptionHandler handler;
    EXPECT_FALSE(BhWriteCameraMasksFile(cameras({camera("bad name")}), path.c_str(), handler));
    EXPECT_EQ((Strings{"E:Camera name \"bad name\" is not an identifier, so it cannot be written to a masks file.",
                       "E:Unable to write " + path + "."}),
              MessagesOldestFirst(handler));
    EXPECT_EQ("old contents\n", ReadFileText(path));

    // A file-size limit below the new contents makes the write itself fail.
    const ChildOutcome outcome = ForkChild([&] {
        // Going over the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write returns an error instead and the saving code gets to handle
        // it.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        BtExceptionHandler childHandler;
        Cameras many;
        // The header takes 38 bytes and each of these blocks 76, so the text comes to 38 + 20 * 76
        // = 1558 bytes, far above the limit of 64.
        for (int i = 0; i < 20; ++i) {
            many.append(camera("cam", {mask(1, 2, 3, 4)}));
        }
        const bool saved = BhWriteCameraMasksFile(many, path.c_str(), childHandler);
        const Strings messages = MessagesOldestFirst(childHandler);
        // The child's memory is not shared with the parent, so the outcome travels back as text.
        // The messages are ordered oldest first, so back() is the newest, the one that names the
        // path.
        return std::string(saved ? "saved" : "failed") + "|" + (messages.empty() ? "" : messages.back());
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ("failed|E:Unable to write " + path + ".", outcome.output);
    EXPECT_EQ("old contents\n", ReadFileText(path));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()))
        << "no temporary file is left behind";
}

}  // namespace
