// Tests of the File menu's thresholds and masks rules without a display or a host: the refusals, the paths proposed, thresholds files written and read, masks files exported and imported, over an in-memory camera system and real files in a scratch directory.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowFileMenus.h"
#include "app/RectangularMasksFile.h"
#include "camerasystem/ThresholdPresets.h"
#include "camerasystem/ThresholdsFile.h"
#include "tests/app/ControllerTestSupport.h"

using namespace controllertest;

namespace {

using Action = MainWindowFileMenus::Action;

BtDArray<BhRectangularMask> maskList(const std::vector<BhRectangularMask>& masks) {
    BtDArray<BhRectangularMask> list;
    for (const BhRectangularMask& mask : masks)
        list.append(mask);
    return list;
}

/// "x1,y1,x2,y2" of each mask, separated by blanks; "-" for none.
std::string masksText(const BtArray<BhRectangularMask>& masks) {
    std::string text;
    for (int i = 0; i < masks.size; ++i) {
        const BhRectangularMask& m = masks[i];
        text += (i ? " " : "") + std::to_string(int(m.x1)) + "," + std::to_string(int(m.y1)) + "," +
                std::to_string(int(m.x2)) + "," + std::to_string(int(m.y2));
    }
    return text.empty() ? "-" : text;
}

/// The cameras' masks as the hosts report them. A replacement reaches a host only for a camera
/// whose masks are known, as the camera system sends it; each is logged as "<index> <masks>".
/// The known masks change only when the test says so, as they do when a host reports.
class FakeMasks final : public RectangularMasksInterface {
public:
    BhDovraProtocol::RectangularMaskLists known;
    std::vector<std::string> replaced;

    /// Camera index's masks become known as masks.
    void report(int index, const std::vector<BhRectangularMask>& masks) {
        while (known.size <= index)
            known.append(BtNullable<BtDArray<BhRectangularMask> >());
        known[index] = maskList(masks);
    }
    /// Camera index's masks are not known.
    void forget(int index) { known[index] = BtNullable<BtDArray<BhRectangularMask> >(); }

    BhDovraProtocol::RectangularMaskLists rectangularMasks() override { return known; }
    void replaceRectangularMasks(int index, const BtArray<BhRectangularMask>& masks) override {
        if (index >= 0 && index < known.size && !known[index].isNull)
            replaced.push_back(std::to_string(index) + " " + masksText(masks));
    }
};

/// A file dialog whose operator has chosen path and answers the overwrite question with
/// overwrite. What it is shown and asked is logged: "shown" and the status text, "refused" and
/// the refusal, "overwrite?" and the path.
class ScriptedDialog final : public MainWindowFileMenus::FileDialog {
public:
    explicit ScriptedDialog(const std::string& path, bool overwrite = true) : path(path), overwrite(overwrite) {}

    std::string path;
    bool overwrite;
    std::vector<std::string> events;

    bool showStatus() override {
        std::vector<std::string> shown;
        const bool error = ShowStatusInto(BtGlobalExceptionHandler, shown);
        for (const std::string& text : shown)
            events.push_back("shown " + text);
        return error;
    }
    void showRefusal(const char* text) override { events.push_back(std::string("refused ") + text); }
    BtStr selectedPath() override { return path.c_str(); }
    bool allowsOverwrite(const BtStr& asked) override {
        events.push_back(std::string("overwrite? ") + asked.cStr());
        return overwrite;
    }
    /// Every event, one per line.
    std::string log() const {
        std::string text;
        for (const std::string& event : events)
            text += event + (event.back() == '\n' ? "" : "\n");
        return text;
    }
};

/// The rules over the in-memory camera system, which reaches "h" with four cameras "left",
/// "cam-2" (no identifier), "c" and "d" at thresholds 10 to 40, and over the fake masks. Files go
/// into a scratch directory.
struct FileMenusRig {
    FileMenusRig()
        : presets(false, "here"),
          presetRules(presets, system, [this] { return BtStr((dir / "cam_thresholds.dat").c_str()); }),
          rules(system, masks, presetRules, [this] { ++thresholdsApplied; }) {
        system.addHosts("h", 4).withNames({"left", "cam-2", "c", "d"}).withThresholds({10, 20, 30, 40});
        BtGlobalExceptionHandler.clear();
    }
    ~FileMenusRig() { BtGlobalExceptionHandler.clear(); }

    void connect() {
        BtExceptionHandler status;
        ASSERT_TRUE(system.connect("h", status) && system.startConnection(status)) << StatusText(status);
    }
    std::string proposed(Action action) {
        const BtStr path = rules.proposedPath(action, dir.path().c_str());
        return path.isNull() ? "(kept)" : path.cStr();
    }
    std::string writeThresholdsText(const std::string& name, const std::vector<int>& values) {
        const std::string path = dir / name;
        std::ofstream out(path);
        writeThresholds(intArray(values), out);
        return path;
    }

    ScratchDir dir;
    FakeCameraSystem system;
    FakeMasks masks;
    ThresholdPresets presets;
    MainWindowPresets presetRules;
    MainWindowFileMenus rules;
    int thresholdsApplied = 0;
};

}  // namespace

TEST(MainWindowFileMenusTest, WithoutAConnectionEveryActionIsRefusedAndChangesNothing) {
    const struct {
        const char* label;
        std::function<bool(FileMenusRig&, ScriptedDialog&)> run;
        const char* file;
        const char* shown;
    } cases[] = {
        {"save thresholds", [](FileMenusRig& rig, ScriptedDialog& d) { return rig.rules.writeThresholds(d); }, "t.thr",
         "refused No connection\n"},
        {"export masks", [](FileMenusRig& rig, ScriptedDialog& d) { return rig.rules.exportMasks(d); }, "m.msk",
         "refused No connection\n"},
        // The file is read first; the refusal follows.
        {"import masks", [](FileMenusRig& rig, ScriptedDialog& d) { return rig.rules.importMasks(d); }, "in.msk",
         "refused No connection\n"},
        {"clear masks", [](FileMenusRig& rig, ScriptedDialog& d) { rig.rules.clearAllMasks(d); return false; }, nullptr,
         "refused No connection\n"},
        // The reasons a masks file cannot be read come first.
        {"import an unreadable masks file",
         [](FileMenusRig& rig, ScriptedDialog& d) { return rig.rules.importMasks(d); }, "bad.msk",
         "shown E:Invalid datafile header id.\nE:File is not a Orvik Lumarin Camera Masks File\n"},
        // Reading has no refusal of its own: the presets refuse the thresholds.
        {"open thresholds", [](FileMenusRig& rig, ScriptedDialog& d) { return rig.rules.readThresholds(d); }, "in.thr",
         "shown E:No connection\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileMenusRig rig;
        rig.masks.report(0, {{1, 2, 3, 4}});
        // The hosts went away after the connection: the cameras are still known.
        rig.connect();
        EXPECT_EQ(rig.rules.refusal(), nullptr);
        rig.system.disconnect();
        EXPECT_STREQ(rig.rules.refusal(), "No connection");
        rig.writeThresholdsText("in.thr", {1, 2, 3, 4});
        {
            std::ofstream out(rig.dir / "in.msk");
            BhDovraProtocol::RectangularMaskLists lists;
            lists.append(maskList({{5, 6, 7, 8}}));
            BtDArray<BtStr> names;
            names.append("left");
            writeRectangularMasks(out, lists, names);
        }
        rig.dir.writeFile("bad.msk", "just text\n");
        const std::string path = c.file != nullptr ? rig.dir / c.file : "";
        ScriptedDialog dialog(path);
        EXPECT_FALSE(c.run(rig, dialog));
        EXPECT_EQ(dialog.log(), c.shown);
        EXPECT_EQ(ReadFileText(rig.dir / "t.thr") + ReadFileText(rig.dir / "m.msk"), "");
        EXPECT_TRUE(rig.masks.replaced.empty());
        EXPECT_EQ(thresholdsOf(rig.system), "10,20,30,40");
        EXPECT_EQ(rig.thresholdsApplied, 0);
        EXPECT_EQ(rig.proposed(Action::OpenThresholds), "(kept)");
        EXPECT_EQ(rig.proposed(Action::ImportMasks), "(kept)");
    }
}

TEST(MainWindowFileMenusTest, EachKindProposesItsDefaultFileUntilOneIsReadOrWrittenAndThenTheLast) {
    FileMenusRig rig;
    rig.connect();
    const std::string dir = rig.dir.path();
    EXPECT_EQ(rig.proposed(Action::OpenThresholds), "(kept)");
    EXPECT_EQ(rig.proposed(Action::SaveThresholds), dir + "/default.thr");
    EXPECT_EQ(rig.proposed(Action::ImportMasks), "(kept)");
    EXPECT_EQ(rig.proposed(Action::ExportMasks), dir + "/default.msk");

    // A write that fails is no last file.
    ScriptedDialog nowhere(rig.dir / "missing/t.thr");
    EXPECT_FALSE(rig.rules.writeThresholds(nowhere));
    EXPECT_NE(nowhere.log().find("shown E:"), std::string::npos) << nowhere.log();
    EXPECT_EQ(rig.proposed(Action::SaveThresholds), dir + "/default.thr");

    ScriptedDialog thresholds(rig.dir / "t.thr");
    EXPECT_TRUE(rig.rules.writeThresholds(thresholds));
    EXPECT_EQ(rig.proposed(Action::OpenThresholds), dir + "/t.thr");
    EXPECT_EQ(rig.proposed(Action::SaveThresholds), "(kept)");
    EXPECT_EQ(rig.proposed(Action::ImportMasks), "(kept)") << "the masks have their own last file";
    EXPECT_EQ(rig.proposed(Action::ExportMasks), dir + "/default.msk");

    rig.masks.report(0, {});
    ScriptedDialog masks(rig.dir / "m.msk");
    EXPECT_TRUE(rig.rules.exportMasks(masks));
    EXPECT_EQ(rig.proposed(Action::ImportMasks), dir + "/m.msk");
    EXPECT_EQ(rig.proposed(Action::ExportMasks), "(kept)");
    EXPECT_EQ(rig.proposed(Action::OpenThresholds), dir + "/t.thr");

    // A file read becomes the last one too.
    const std::string other = rig.writeThresholdsText("other.thr", {1, 2, 3, 4});
    ScriptedDialog read(other);
    EXPECT_TRUE(rig.rules.readThresholds(read));
    EXPECT_EQ(rig.proposed(Action::OpenThresholds), other);
}

TEST(MainWindowFileMenusTest, TheCamerasThresholdsAreWrittenAskingBeforeAFileIsReplacedAndReadBack) {
    FileMenusRig rig;
    rig.connect();
    const std::string path = rig.dir / "t.thr";
    ScriptedDialog first(path);
    EXPECT_TRUE(rig.rules.writeThresholds(first));
    EXPECT_EQ(first.log(), "") << "a new file is written without a question";
    EXPECT_NE(ReadFileText(path).find("THRESHOLDS: 10 20 30 40\n"), std::string::npos) << ReadFileText(path);

    rig.system.camera(1).threshold = 11;
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "yes" : "no");
        ScriptedDialog again(path, overwrite);
        EXPECT_EQ(rig.rules.writeThresholds(again), overwrite);
        EXPECT_EQ(again.log(), "overwrite? " + path + "\n");
        EXPECT_NE(ReadFileText(path).find(overwrite ? "THRESHOLDS: 11 20 30 40\n" : "THRESHOLDS: 10 20 30 40\n"),
                  std::string::npos)
            << ReadFileText(path);
    }

    // Read back with a tag the reader does not know: the warning is shown and the thresholds taken.
    rig.writeThresholdsText("t.thr", {50, 60, 70, 80});
    {
        std::ofstream out(path, std::ios::app);
        out << "COLOUR: blue\n";
    }
    ScriptedDialog read(path);
    EXPECT_TRUE(rig.rules.readThresholds(read));
    EXPECT_EQ(read.log(), "shown W:Unknown keyword 'COLOUR'.\n");
    EXPECT_EQ(thresholdsOf(rig.system), "50,60,70,80");
    EXPECT_EQ(rig.thresholdsApplied, 1);
}

TEST(MainWindowFileMenusTest, AThresholdsFileThatCannotBeUsedIsShownAndChangesNoThreshold) {
    const struct {
        const char* label;
        const char* text;
        std::vector<int> values;
        bool scanModeWithoutSettings;
        const char* shown;
    } cases[] = {
        {"three thresholds for four cameras", nullptr, {1, 2, 3}, false,
         "E:Preset specifies thresholds for 3 cameras."},
        {"a value out of range", nullptr, {1, 2, 3, 400}, false, "E:Invalid threshold value."},
        {"not a thresholds file", "just text\n", {}, false, "E:"},
        {"no file at all", "", {}, false, "E:"},
        {"scan mode with a camera that takes no settings", nullptr, {1, 2, 3, 4}, true,
         "E:Thresholds cannot be changed during scan mode."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileMenusRig rig;
        rig.connect();
        std::string path = rig.dir / "bad.thr";
        if (c.text == nullptr)
            rig.writeThresholdsText("bad.thr", c.values);
        else if (*c.text != '\0')
            rig.dir.writeFile("bad.thr", c.text);
        rig.system.scanMode = c.scanModeWithoutSettings;
        rig.system.camera(3).answersSettings = !c.scanModeWithoutSettings;
        ScriptedDialog dialog(path);
        EXPECT_FALSE(rig.rules.readThresholds(dialog));
        EXPECT_EQ(dialog.log().rfind(std::string("shown ") + c.shown, 0), 0u) << dialog.log();
        EXPECT_EQ(thresholdsOf(rig.system), "10,20,30,40");
        EXPECT_EQ(rig.thresholdsApplied, 0);
        EXPECT_EQ(rig.proposed(Action::OpenThresholds), "(kept)");
    }
}

TEST(MainWindowFileMenusTest, MasksAreExportedUnderTheCamerasNamesOrUnnamedWhereTheNameIsNoIdentifier) {
    FileMenusRig rig;
    rig.connect();
    // "c" has not reported its masks and "d" is beyond the hosts' reports.
    rig.masks.report(0, {{1, 2, 3, 4}});
    rig.masks.report(1, {{5, 6, 7, 8}, {9, 10, 11, 12}});
    rig.masks.report(2, {});
    rig.masks.forget(2);
    const std::string path = rig.dir / "out.msk";
    ScriptedDialog dialog(path);
    EXPECT_TRUE(rig.rules.exportMasks(dialog));
    const std::string shown = dialog.log();
    EXPECT_NE(shown.find("W:The rectangular masks of cameras 3 (c), 4 (d) are not known yet"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("W:The names of camera 2 (cam-2) are not identifiers"), std::string::npos) << shown;

    const BtNullable<MaskFileCameras> file = readRectangularMasksFile(path.c_str(), BtGlobalExceptionHandler);
    ASSERT_FALSE(file.isNull) << StatusText(BtGlobalExceptionHandler);
    ASSERT_EQ(file.value.size, 2) << ReadFileText(path);
    EXPECT_STREQ(file.value[0].name.cStr(), "left");
    EXPECT_EQ(masksText(file.value[0].rectangularMasks), "1,2,3,4");
    EXPECT_TRUE(file.value[1].name.isNull());
    EXPECT_EQ(masksText(file.value[1].rectangularMasks), "5,6,7,8 9,10,11,12");

    // Imported again, each camera whose masks are known gets its own back.
    rig.masks.report(0, {});
    rig.masks.report(1, {});
    ScriptedDialog back(path);
    EXPECT_TRUE(rig.rules.importMasks(back));
    EXPECT_EQ(back.log(), "");
    EXPECT_EQ(rig.masks.replaced, (std::vector<std::string>{"0 1,2,3,4", "1 5,6,7,8 9,10,11,12"}));
}

TEST(MainWindowFileMenusTest, AnImportGivesEachCameraItsNamesakeThenTheUnnamedInOrder) {
    FileMenusRig rig;
    rig.connect();
    for (int i = 0; i < 4; ++i)
        rig.masks.report(i, {{100, 100, 200, 200}});
    rig.masks.forget(2);

    // A file that cannot be read changes nothing.
    const std::string bad = rig.dir.writeFile("bad.msk", "just text\n");
    ScriptedDialog unreadable(bad);
    EXPECT_FALSE(rig.rules.importMasks(unreadable));
    EXPECT_EQ(unreadable.log().rfind("shown E:", 0), 0u) << unreadable.log();
    EXPECT_TRUE(rig.masks.replaced.empty());
    EXPECT_EQ(rig.proposed(Action::ImportMasks), "(kept)");

    // Unnamed A, "c" B, "zz" C, unnamed D and E: "c" takes B, "zz" matches no camera, and the
    // unnamed go in order to the cameras left. "c" has not reported its masks: they stay.
    BhDovraProtocol::RectangularMaskLists lists;
    BtDArray<BtStr> names;
    const struct {
        const char* name;
        int x;
    } entries[] = {{nullptr, 1}, {"c", 2}, {"zz", 3}, {nullptr, 4}, {nullptr, 5}};
    for (const auto& entry : entries) {
        lists.append(maskList({{float(entry.x), 0, 10, 10}}));
        names.append(entry.name != nullptr ? BtStr(entry.name) : BtStr());
    }
    const std::string path = rig.dir / "in.msk";
    {
        std::ofstream out(path);
        writeRectangularMasks(out, lists, names);
    }
    ScriptedDialog dialog(path);
    EXPECT_TRUE(rig.rules.importMasks(dialog));
    EXPECT_EQ(rig.masks.replaced, (std::vector<std::string>{"0 1,0,10,10", "1 4,0,10,10", "3 5,0,10,10"}));
    EXPECT_NE(dialog.log().find("W:The rectangular masks of camera 3 (c) are not known yet"), std::string::npos)
        << dialog.log();
    EXPECT_NE(dialog.log().find("they were left unchanged."), std::string::npos) << dialog.log();
    EXPECT_EQ(rig.proposed(Action::ImportMasks), path);
}

TEST(MainWindowFileMenusTest, AnImportedRectangleIsPutInOrderAndHeldToItsCamerasImage) {
    const BtGlobImageRegion region(10, 500, 20, 400);
    struct Case {
        const char* label;
        BhRectangularMask mask;
        // What the camera with the region is sent, and what the one whose region is unset is.
        const char* held;
        const char* unheld;
    } cases[] = {
        {"inside, in order", {100, 100, 200, 200}, "100,100,200,200", "100,100,200,200"},
        {"corners swapped on both axes", {200, 300, 100, 150}, "100,150,200,300", "100,150,200,300"},
        {"corners swapped on x only", {200, 100, 100, 300}, "100,100,200,300", "100,100,200,300"},
        {"far larger than the image", {-5000, -5000, 9000, 9000}, "10,20,500,400", "-5000,-5000,9000,9000"},
        {"swapped and beyond the image", {900, 450, 0, 0}, "10,20,500,400", "0,0,900,450"},
        {"on the region's bounds", {10, 20, 500, 400}, "10,20,500,400", "10,20,500,400"},
        {"a line, kept", {50, 60, 50, 90}, "50,60,50,90", "50,60,50,90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FileMenusRig rig;
        rig.system.reachable["h"].cameras[0].settings.imageRegion = region;
        rig.connect();
        rig.masks.report(0, {});
        rig.masks.report(1, {});
        BhDovraProtocol::RectangularMaskLists lists;
        lists.append(maskList({c.mask}));
        lists.append(maskList({c.mask}));
        const std::string path = rig.dir / "in.msk";
        {
            std::ofstream out(path);
            BtDArray<BtStr> names;
            names.append("left");
            names.append("cam-2");
            writeRectangularMasks(out, lists, names);
        }
        ScriptedDialog dialog(path);
        EXPECT_TRUE(rig.rules.importMasks(dialog)) << dialog.log();
        EXPECT_EQ(rig.masks.replaced, (std::vector<std::string>{std::string("0 ") + c.held, std::string("1 ") + c.unheld}));
    }
}

TEST(MainWindowFileMenusTest, ClearingGivesEveryCameraWhoseMasksAreKnownNone) {
    FileMenusRig rig;
    rig.connect();
    rig.masks.report(0, {{1, 2, 3, 4}});
    rig.masks.report(1, {});
    rig.masks.report(3, {{5, 6, 7, 8}, {9, 9, 9, 9}});
    ScriptedDialog over("");
    rig.rules.clearAllMasks(over);
    EXPECT_EQ(rig.masks.replaced, (std::vector<std::string>{"0 -", "1 -", "3 -"}));
    EXPECT_NE(over.log().find("W:The rectangular masks of camera 3 (c) are not known yet"), std::string::npos)
        << over.log();
}
