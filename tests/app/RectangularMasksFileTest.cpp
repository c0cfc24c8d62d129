// Tests of reading, writing and matching the cameras of camera-masks files.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowController.h"
#include "app/RectangularMasksFile.h"
#include "tests/app/SimHostControllerRig.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatusText.h"

namespace {

// A null pointer becomes a null string, which stands for a camera without a name.
BtDArray<BtStr> names(const std::vector<const char*>& texts) {
    BtDArray<BtStr> list;
    for (const char* text : texts)
        list.append(text == nullptr ? BtStr() : BtStr(text));
    return list;
}

// With no masks given this is an empty list, meaning a camera known to have none. That is
// different from a null entry in RectangularMaskLists, which means its masks are not known.
BtDArray<BhRectangularMask> maskList(const std::vector<BhRectangularMask>& masks) {
    BtDArray<BhRectangularMask> list;
    for (const BhRectangularMask& mask : masks)
        list.append(mask);
    return list;
}

// The assignment as text: file index per camera, "-" for none.
std::string assignmentText(const CameraAssignment& assignment) {
    // For three cameras "1 0 2" says that the first takes file camera 1, the second file camera 0
    // and the third file camera 2.
    std::string text;
    for (int i = 0; i < assignment.size; ++i)
        text += (i ? " " : "") + (assignment[i].isNull ? std::string("-") : std::to_string(assignment[i].value));
    return text;
}

// These two lines alone are already a valid file, one that holds no cameras.
const char* const kHeader = "Orvik Lumarin Camera Masks File\nv1.00\n";

}  // namespace

// In the first case camera A takes file camera 0 by name, and the two unnamed file cameras then go
// in order to the cameras left, B and the unnamed one, which gives "1 0 2". Named file cameras
// without a namesake stay unused, while one file camera may serve several cameras of its name.
TEST(RectangularMasksFileTest, CamerasAreMatchedByNameFirstThenUnnamedFileCamerasInOrder) {
    struct Case {
        const char* label;
        std::vector<const char*> file;
        std::vector<const char*> cameras;
        // One entry per connected camera, holding an index into the file, not the other way round.
        const char* expected;
    } cases[] = {
        {"names, then unnamed to the cameras left", {"A", nullptr, nullptr}, {"B", "A", nullptr}, "1 0 2"},
        {"order of the file does not matter", {"C", "B", "A"}, {"A", "B", "C"}, "2 1 0"},
        {"unknown names assign nothing", {"X", "Y"}, {"A", "B"}, "- -"},
        {"an empty file assigns nothing", {}, {"A", nullptr}, "- -"},
        {"two cameras of one name take its first file camera", {"A", "A", nullptr}, {"A", "A", "B"}, "0 0 2"},
        {"more file cameras than connected ones", {nullptr, nullptr, nullptr}, {nullptr, "A"}, "0 1"},
        {"fewer unnamed file cameras than cameras left", {nullptr, "B"}, {"A", "B", nullptr}, "0 1 -"},
        {"a named file camera never fills an unnamed camera", {"A"}, {nullptr}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, assignmentText(matchCamerasByName(names(c.file), names(c.cameras))));
    }
}

// The four cameras cover the kinds of entry: known masks, unknown masks, known to have no masks,
// and a named camera after the gap.
TEST(RectangularMasksFileTest, WrittenMasksReadBackUnderTheCameraNamesAndUnknownMasksAreLeftOutWithAWarning) {
    ScratchDir dir;
    const std::string path = dir / "studio.msk";
    BhDovraProtocol::RectangularMaskLists masks;
    // The new entries are null, and the second stays so because it is never assigned below.
    masks.resize(4);
    masks[0] = maskList({{1.5f, 2, 30, 40}, {100, 110, 120, 130.25f}});
    // An empty list counts as known, so this camera draws no warning.
    masks[2] = maskList({});
    masks[3] = maskList({{0, 0, 511, 439}});
    BtExceptionHandler status;
    writeRectangularMasksFile(path.c_str(), masks, names({"left", "right", nullptr, "top"}), status);
    // The unnamed camera 3 is matched by position on import, after camera 2, whose name is not
    // in the file: an empty camera keeps camera 2's place.
    EXPECT_EQ("W:The rectangular masks of camera 2 (right) are not known yet: the hosts have not reported them, "
              "so they were not exported. The file holds an empty camera in place of camera 2 (right), so that "
              "the cameras after it are matched by position.\n",
              StatusText(status));

    // Cleared so that the warning of the write is not taken for a message of the read.
    status.clear();
    const BtNullable<MaskFileCameras> read = readRectangularMasksFile(path.c_str(), status);
    EXPECT_EQ("", StatusText(status));
    ASSERT_FALSE(read.isNull);
    // File camera 1 is the empty one that keeps the place of "right", and file camera 2 is the
    // unnamed camera itself. Both come back without a name.
    EXPECT_EQ((std::vector<std::string>{"left", "<null>", "<null>", "top"}), [&] {
        std::vector<std::string> texts;
        const BtDArray<BtStr> fileNames = cameraMaskNames(read.value);
        for (int i = 0; i < fileNames.size; ++i)
            texts.push_back(fileNames[i].isNull() ? "<null>" : fileNames[i].cStr());
        return texts;
    }());
    ASSERT_EQ(2, read.value[0].rectangularMasks.size);
    // 1.5 and 130.25 are exact in binary, so they can be compared for equality after passing
    // through text.
    EXPECT_EQ(1.5f, read.value[0].rectangularMasks[0].x1);
    EXPECT_EQ(130.25f, read.value[0].rectangularMasks[1].y2);
    EXPECT_EQ(0, read.value[1].rectangularMasks.size);
    EXPECT_EQ(0, read.value[2].rectangularMasks.size);
    ASSERT_EQ(1, read.value[3].rectangularMasks.size);
    EXPECT_EQ(439.0f, read.value[3].rectangularMasks[0].y2);
    // "left" and "top" match by name; the two unnamed file cameras then go in order to "right" and
    // the unnamed camera. Without the empty one, "right" would take the masks of the unnamed
    // camera.
    EXPECT_EQ("0 1 2 3", assignmentText(matchCamerasByName(cameraMaskNames(read.value),
                                                           names({"left", "right", nullptr, "top"}))));
}

// Each case is written, read back and matched to the same cameras, so that the warnings, the names
// in the file and the masks each camera gets back are checked together. An empty camera is
// expected only where an unknown one would otherwise shift a later match by position.
TEST(RectangularMasksFileTest, CamerasWhoseNamesAreNotIdentifiersAreWrittenUnnamedAndComeBackByPosition) {
    // A name ending in "?" stands for a camera whose masks are not known.
    struct Case {
        const char* label;
        std::vector<const char*> cameras;
        // The names read back from the file, with "-" for a camera without one.
        const char* fileNames;
        const char* warnings;
    } cases[] = {
        {"dashes and dots", {"cam-1", "cam.2", "ok"}, "- - ok",
         "W:The names of cameras 1 (cam-1), 2 (cam.2) are not identifiers, which a masks file cannot hold: their "
         "masks were written without names, and an import matches them to the cameras by position.\n"},
        {"an unnamed camera is not named in the warning", {nullptr, "cam-1"}, "- -",
         "W:The names of camera 2 (cam-1) are not identifiers, which a masks file cannot hold: their masks were "
         "written without names, and an import matches them to the cameras by position.\n"},
        {"an unknown camera before one matched by position keeps its place", {"cam-1", "b?", "c-3"}, "- - -",
         "W:The rectangular masks of camera 2 (b) are not known yet: the hosts have not reported them, so they were "
         "not exported. The file holds an empty camera in place of camera 2 (b), so that the cameras after it are "
         "matched by position.\n"
         "W:The names of cameras 1 (cam-1), 3 (c-3) are not identifiers, which a masks file cannot hold: their masks "
         "were written without names, and an import matches them to the cameras by position.\n"},
        {"an unknown camera after the last one matched by position is left out", {"y-1", "x?"}, "-",
         "W:The rectangular masks of camera 2 (x) are not known yet: the hosts have not reported them, so they were "
         "not exported.\n"
         "W:The names of camera 1 (y-1) are not identifiers, which a masks file cannot hold: their masks were written "
         "without names, and an import matches them to the cameras by position.\n"},
        {"an unknown camera whose name the file holds needs no place", {"a", "a?", "z-9"}, "a -",
         "W:The rectangular masks of camera 2 (a) are not known yet: the hosts have not reported them, so they were "
         "not exported.\n"
         "W:The names of camera 3 (z-9) are not identifiers, which a masks file cannot hold: their masks were written "
         "without names, and an import matches them to the cameras by position.\n"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhDovraProtocol::RectangularMaskLists masks;
        std::vector<const char*> cameraNames;
        // The names without their question marks. This vector owns the characters that cameraNames
        // points to.
        std::vector<std::string> plain;
        for (size_t i = 0; i < c.cameras.size(); ++i) {
            const std::string name = c.cameras[i] == nullptr ? "" : c.cameras[i];
            // The test for an empty name comes first because back() may not be called on an empty
            // string.
            const bool unknown = !name.empty() && name.back() == '?';
            plain.push_back(unknown ? name.substr(0, name.size() - 1) : name);
            // The left edge of the mask is the camera's index, which lets the check at the end
            // tell whose masks came back.
            masks.append(unknown ? BtNullable<BtDArray<BhRectangularMask> >()
                                 : BtNullable<BtDArray<BhRectangularMask> >(maskList({{float(i), 1, 2, 3}})));
        }
        // A loop of its own, run once plain is complete: a string added later could move the
        // earlier ones and leave their c_str() pointers dangling.
        for (size_t i = 0; i < c.cameras.size(); ++i)
            cameraNames.push_back(c.cameras[i] == nullptr ? nullptr : plain[i].c_str());
        const std::string path = dir / "cameras.msk";
        BtExceptionHandler status;
        writeRectangularMasksFile(path.c_str(), masks, names(cameraNames), status);
        EXPECT_EQ(c.warnings, StatusText(status));

        // The next check prints this status if the read fails, so the warnings of the write are
        // taken out first.
        status.clear();
        const BtNullable<MaskFileCameras> read = readRectangularMasksFile(path.c_str(), status);
        ASSERT_FALSE(read.isNull) << StatusText(status);
        std::string fileNames;
        for (int j = 0; j < read.value.size; ++j)
            fileNames += (j ? " " : "") + (read.value[j].name.isNull() ? std::string("-") : read.value[j].name.cStr());
        EXPECT_EQ(c.fileNames, fileNames);
        // Imported into the same cameras, each camera of known masks gets its own masks back (an
        // import leaves a camera of unknown masks as it is).
        const CameraAssignment match = matchCamerasByName(cameraMaskNames(read.value), names(cameraNames));
        // For "a", "a?" and "z-9" the file holds "a" and an unnamed camera. Both cameras named a
        // take file camera 0, and z-9 takes file camera 1, whose mask begins at 2, its own index.
        for (int i = 0; i < match.size; ++i) {
            SCOPED_TRACE(i);
            // An unknown camera may still be matched, to an empty camera or to a namesake, but it
            // has no masks of its own to compare.
            if (masks[i].isNull)
                continue;
            // Stops before the value of a missing match is used as an index.
            ASSERT_FALSE(match[i].isNull);
            ASSERT_EQ(read.value[match[i].value].rectangularMasks.size, 1);
            EXPECT_EQ(read.value[match[i].value].rectangularMasks[0].x1, float(i));
        }
    }
}

// With nothing known the file is still written and is just the header. No empty cameras are put
// in, since no camera with masks follows that would need its position kept.
TEST(RectangularMasksFileTest, WritingWithEveryCamerasMasksUnknownWritesAFileWithoutCameras) {
    BhDovraProtocol::RectangularMaskLists masks;
    // All entries stay null here, which marks both cameras as unknown.
    masks.resize(2);
    std::ostringstream out;
    // The stream form takes no status, so only its text can be checked; the warning is tested
    // through the file form below.
    writeRectangularMasks(out, masks, names({"a", "b"}));
    EXPECT_EQ(kHeader, out.str());

    ScratchDir dir;
    const std::string path = dir / "none.msk";
    BtExceptionHandler status;
    writeRectangularMasksFile(path.c_str(), masks, names({"a", nullptr}), status);
    // A camera without a name appears by its number alone, counted from 1.
    EXPECT_EQ("W:The rectangular masks of cameras 1 (a), 2 are not known yet: the hosts have not reported them, "
              "so they were not exported.\n",
              StatusText(status));
    EXPECT_EQ(kHeader, ReadFileText(path));
}

// The second camera's masks are unknown in both cases, which would bring a warning if the write
// succeeded. The exact comparison shows that a failed write reports its errors alone.
TEST(RectangularMasksFileTest, AFailedWriteKeepsTheWritersReasonsAndAddsNoWarning) {
    ScratchDir dir;
    BhDovraProtocol::RectangularMaskLists masks;
    masks.resize(2);
    masks[0] = maskList({{1, 2, 3, 4}});
    BhDovraProtocol::RectangularMaskLists notANumber = masks;
    // NAN stands in one corner only, and that is enough to fail the whole write.
    notANumber[0] = maskList({{1, 2, NAN, 4}});
    struct Case {
        const char* label;
        std::string path;
        // A reference to one of the two lists above, which outlive the table.
        const BhDovraProtocol::RectangularMaskLists& masks;
        // "@" marks where the path of the case belongs; the path of the scratch directory is not
        // known beforehand.
        std::string expected;
    } cases[] = {
        {"a directory", dir.path(), masks, "E:Unable to open @.\n"},
        {"a corner that is not a number", dir / "x.msk", notANumber,
         "E:A mask of camera 1 has a corner that is not a finite number.\nE:Unable to write @.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler status;
        writeRectangularMasksFile(c.path.c_str(), c.masks, names({"a", "b"}), status);
        EXPECT_EQ(WithPath(c.expected, c.path), StatusText(status));
    }
}

// A null result is the one sign of failure. A file with no cameras gives an empty list instead,
// and extra text after a corner still gives its camera, whatever message it leaves.
TEST(RectangularMasksFileTest, ReadingFailsOnlyOnErrors) {
    struct Case {
        const char* label;
        std::string text;
        bool readable;
        // Compared only for a readable text, so its value does not matter in the other cases.
        int cameras;
    } cases[] = {
        {"an empty file of cameras", kHeader, true, 0},
        {"another kind of file", "Orvik Lumarin Camera Thresholds File\nv1.00\n", false, 0},
        {"a corner that is no number", std::string(kHeader) + "CAMERA {\n  RECTANGULAR_MASK {\n    START: x 1\n"
                                                                "    END: 2 3\n  }\n}\n",
         false, 0},
        {"extra text after a corner is only a warning", std::string(kHeader) + "CAMERA {\n  NAME: a\n"
                                                                                 "  RECTANGULAR_MASK {\n    START: 0 1 9\n    END: 2 3\n  }\n}\n",
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler status;
        // The global handler is shared by the whole process, so it is emptied before and after
        // each case to keep messages from passing to another case or test.
        BtGlobalExceptionHandler.clear();
        std::istringstream in(c.text);
        const BtNullable<MaskFileCameras> read = readRectangularMasks(in, status);
        EXPECT_EQ(c.readable, !read.isNull) << StatusText(status) << StatusText(BtGlobalExceptionHandler);
        // A list that could not be read has no size to compare.
        if (!read.isNull) {
            EXPECT_EQ(c.cameras, read.value.size);
        }
        BtGlobalExceptionHandler.clear();
    }

    ScratchDir dir;
    BtExceptionHandler status;
    // A file that cannot be opened gives a null result as well, with an error naming its path.
    EXPECT_TRUE(readRectangularMasksFile((dir / "missing.msk").c_str(), status).isNull);
    EXPECT_EQ(WithPath("E:Unable to open @.\n", dir / "missing.msk"), StatusText(status));
}

// A camera is named only if it is both assigned and unknown. Here 1, 3 and 4 are unknown and 1, 2
// and 4 are assigned, so the warning names 1 and 4.
TEST(RectangularMasksFileTest, AnImportNamesTheAssignedCamerasWhoseMasksAreNotKnown) {
    BhDovraProtocol::RectangularMaskLists masks;
    masks.resize(4);
    masks[1] = maskList({});
    CameraAssignment assignment;
    // The third entry stays null: no file camera is assigned to "c".
    assignment.resize(4);
    assignment[0] = 2;
    assignment[1] = 0;
    assignment[3] = 1;
    BtExceptionHandler status;
    reportUnknownRectangularMasks(masks, names({"a", "b", "c", nullptr}), assignment, status);
    EXPECT_EQ("W:The rectangular masks of cameras 1 (a), 4 are not known yet: the hosts have not reported them, "
              "so they were left unchanged.\n",
              StatusText(status));

    status.clear();
    // With these two known, "c" is the only unknown camera left. It has no assignment, so nothing
    // is reported.
    masks[0] = maskList({});
    masks[3] = maskList({});
    reportUnknownRectangularMasks(masks, names({"a", "b", "c", "d"}), assignment, status);
    EXPECT_EQ("", StatusText(status));
}

namespace {

// The camera's reported masks as "x1,y1,x2,y2" each; "unknown" while not reported.
std::string reported(const BhDovraProtocol::RectangularMaskLists& masks, int index) {
    // An index past the end counts as unknown too, because the list may be shorter than the number
    // of cameras. The size must be tested before the entry is read.
    if (index >= masks.size || masks[index].isNull)
        return "unknown";
    std::string text;
    for (int i = 0; i < masks[index].value.size; ++i) {
        const BhRectangularMask& m = masks[index].value[i];
        // Room enough for one mask: %g writes a finite float in at most 12 characters, so four of
        // them with three commas, a space and the terminating null need 53.
        char one[96];
        snprintf(one, sizeof one, "%s%g,%g,%g,%g", i ? " " : "", m.x1, m.y1, m.x2, m.y2);
        text += one;
    }
    return text;
}

// True once the first count cameras each have a list, even an empty one. A list that is still too
// short gives false, so this can be polled from the very start.
bool allReported(const BhDovraProtocol::RectangularMaskLists& masks, int count) {
    for (int i = 0; i < count; ++i) {
        if (i >= masks.size || masks[i].isNull)
            return false;
    }
    return true;
}

}  // namespace

// One studio has the cameras a and b, the other b, x and a. The different order and the extra
// camera show that masks go by name and that x keeps its own.
TEST(RectangularMasksFileTest, MasksExportedFromOneStudioAreImportedByNameIntoAnother) {
    using camerasystemtest::hostText;
    simhosttest::SimHostProcess process(
        camerasystemtest::simhostProgram(),
        {"--port", "0", "--cameras", "2", "--names", "a,b", "--rect", "1:10,20,30,40", "--rect", "2:5,6,50,60", "--rect",
         "2:1,1,2,2", "--port", "0", "--cameras", "3", "--names", "b,x,a", "--rect", "2:7,7,8,8"},
        2);
    ScratchDir dir;
    const std::string path = dir / "studio.msk";
    {
        // The block ends the first controller and its connection before the second one starts;
        // only the file carries the masks across.
        controllertest::SimHostControllerRig from;
        from.controller.setCommandLineHost(hostText(process, 1, 0).c_str());
        from.controller.start();
        // A reference, so that each look in the wait below sees the current reports and not a copy
        // taken before any arrived.
        const BhDovraProtocol::RectangularMaskLists& reportedFrom = from.system.reportedRectangularMasks();
        // The export must wait for both cameras, since one not yet reported would be left out with
        // a warning.
        ASSERT_TRUE(from.tickUntil([&] { return allReported(reportedFrom, 2); })) << process.errors();
        BtExceptionHandler status;
        writeRectangularMasksFile(path.c_str(), reportedFrom, cameraNames(from.adapter), status);
        EXPECT_EQ("", StatusText(status));
    }

    controllertest::SimHostControllerRig to;
    to.controller.setCommandLineHost(hostText(process, 1, 1).c_str());
    to.controller.start();
    const BhDovraProtocol::RectangularMaskLists& reportedTo = to.system.reportedRectangularMasks();
    // The import waits as well: a camera of unknown masks would make the report below warn.
    ASSERT_TRUE(to.tickUntil([&] { return allReported(reportedTo, 3); })) << process.errors();
    BtExceptionHandler status;
    const BtNullable<MaskFileCameras> file = readRectangularMasksFile(path.c_str(), status);
    ASSERT_FALSE(file.isNull) << StatusText(status);
    // The file holds a and then b, so camera b takes file camera 1, x finds nothing and a takes
    // file camera 0.
    const CameraAssignment match = matchCamerasByName(cameraMaskNames(file.value), cameraNames(to.adapter));
    EXPECT_EQ("1 - 0", assignmentText(match));
    reportUnknownRectangularMasks(reportedTo, cameraNames(to.adapter), match, status);
    EXPECT_EQ("", StatusText(status));
    // Cameras without a match are skipped; giving them an empty list would instead ask for their
    // masks to be removed.
    for (int i = 0; i < match.size; ++i) {
        if (!match[i].isNull)
            to.system.replaceRectangularMasks(i, file.value[match[i].value].rectangularMasks);
    }
    // The test waits for the new masks to show up in the reported lists, ticking the controller
    // meanwhile, rather than reading them straight after the request.
    EXPECT_TRUE(to.tickUntil([&] {
        return reported(reportedTo, 0) == "5,6,50,60 1,1,2,2" &&
               reported(reportedTo, 2) == "10,20,30,40";
    })) << reported(reportedTo, 0) << " / " << reported(reportedTo, 2);
    // Checked last, when the other two cameras already show their new masks.
    EXPECT_EQ("7,7,8,8", reported(reportedTo, 1)) << "a camera without a match lost its masks";
}
