// Tests of the rule that marks the frames of disabled cameras.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/UpdateFrameDisabledStateFunction.h"

namespace {

// Two fakes stand on either side of UpdateFrameDisabledStateFunction: one answers its questions
// about the cameras from plain fields, the other records as text each call that marks a frame. A
// test sets the fields, runs the function and compares the whole record, so a missing or extra
// call fails as a wrong flag does.
class Cameras final : public UpdateFrameDisabledStateFunction::CameraSystemInterface {
public:
    bool inScanMode() override { return scan; }
    int cameraCount() override { return count; }
    bool isCameraDisabled(int camera) override { return disabled.count(camera) != 0; }
    int currentCamera() override { return current; }

    bool scan = false;
    int count = 0;
    // Numbers count from 1, the flags from 0: {2, 4} of four cameras reads "cells 0 1 0 1".
    std::set<int> disabled;
    int current = -1;
};

class Frame final : public UpdateFrameDisabledStateFunction::FrameInterface {
public:
    void setFrameDisabled(bool on) override { told.push_back(on ? "single on" : "single off"); }
    bool showsAllCameras() override { return all; }
    void setFrameDisabledStates(const BtArray<bool>& flags) override {
        // An empty array still leaves "cells", which tells a call without flags from no call.
        std::string text = "cells";
        for (int i = 0; i < flags.size; ++i)
            text += flags[i] ? " 1" : " 0";
        told.push_back(text);
    }

    bool all = false;
    std::vector<std::string> told;
};

}  // namespace

TEST(UpdateFrameDisabledStateFunctionTest, TheOverviewInScanModeGetsOneFlagPerCameraOtherwiseTheSingleViewOne) {
    struct Case {
        const char* label;
        bool scan;
        bool all;
        int count;
        std::set<int> disabled;
        int current;
        std::string expected;
    };
    // Flags per camera need both scan and all; the third case has only all and expects the single
    // call. Camera 0 is expected to be marked although its disabled set is empty.
    const Case cases[] = {
        {"overview in scan mode", true, true, 4, {2, 4}, 1, "cells 0 1 0 1"},
        {"overview in scan mode without cameras", true, true, 0, {}, -1, "cells"},
        {"overview in live-feature mode shows the current camera", false, true, 3, {2}, 2, "single on"},
        {"single view, current camera enabled", true, false, 3, {2}, 3, "single off"},
        {"single view, current camera disabled", true, false, 3, {2}, 2, "single on"},
        {"single view without a current camera", false, false, 3, {}, 0, "single on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Cameras cameras;
        cameras.scan = c.scan;
        cameras.count = c.count;
        cameras.disabled = c.disabled;
        cameras.current = c.current;
        Frame frame;
        frame.all = c.all;
        UpdateFrameDisabledStateFunction function;
        function.updateFrameDisabledStates(cameras, frame);
        EXPECT_EQ(std::vector<std::string>{c.expected}, frame.told);
    }
}

TEST(UpdateFrameDisabledStateFunctionTest, TheFlagsFollowTheCameraCountFromRunToRun) {
    Cameras cameras;
    cameras.scan = true;
    cameras.count = 3;
    cameras.disabled = {3};
    Frame frame;
    frame.all = true;
    // One function object serves all three runs, so flags left over from a longer run would show.
    UpdateFrameDisabledStateFunction function;
    function.updateFrameDisabledStates(cameras, frame);
    cameras.count = 1;
    cameras.disabled = {1};
    function.updateFrameDisabledStates(cameras, frame);
    // Growing from one camera to two must also clear the first flag, set in the run before.
    cameras.count = 2;
    cameras.disabled = {};
    function.updateFrameDisabledStates(cameras, frame);
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<std::string>{"cells 0 0 1", "cells 1", "cells 0 0"}), frame.told);
}
