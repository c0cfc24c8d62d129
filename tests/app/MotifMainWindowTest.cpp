// Tests of the main window object against a simulated host: connecting, cameras, thresholds, presets, masks and leaving.
#include <cstdio>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "camerasystem/ThresholdPresets.h"

#include "camerasystem/CameraDisplaySettings.h"
#include "tests/support/MainWindowFixture.h"
#include "toolkit/BtFileInfo.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using namespace mainwintest;

namespace {

// XmTextFieldGetString returns a copy that the caller owns, so the text goes into a std::string
// before XtFree releases it. A null result reads as an empty string, and XtFree takes null.
std::string fieldText(Widget field) {
    char* raw = XmTextFieldGetString(field);
    std::string text = raw != nullptr ? raw : "";
    XtFree(raw);
    return text;
}

// The GL area the pointer tests take, laid out as drawing it lays it out.
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;

// The extent is given as first and last pixel, so 400 x 300 becomes 0 to 399 and 0 to 299. Tests
// that turn pointer positions into cells or masks call this before they send any event.
void useViewOfTheGLArea() { setCameraGridViewExtent(0, kViewWidth - 1, 0, kViewHeight - 1); }

}  // namespace

// Runs without connect(), so the selection is still null. No presets file is written here, and
// that counts as no error: both names fall back to their defaults and the global handler stays
// empty.
TEST_F(MainWindowObjectTest, BeforeAConnectionNothingIsSelectedAndThePresetsHaveTheirDefaultNames) {
    EXPECT_TRUE(window->mainController.selectedCamera().isNull);
    EXPECT_FALSE(window->cameraSystemAdapter().isScanning());
    window->readPresets();
    EXPECT_EQ("Preset 1", fieldText(XtNameToWidget(window->mainForm(), "*preset1TextField")));
    EXPECT_EQ("Preset 2", fieldText(XtNameToWidget(window->mainForm(), "*preset2TextField")));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(MainWindowObjectTest, TheCommandLineHostIsConnectedAndItsCamerasScanInTheOverview) {
    ASSERT_TRUE(connect());
    EXPECT_TRUE(window->cameraSystemAdapter().isScanning());
    EXPECT_TRUE(XmToggleButtonGetState(XtNameToWidget(window->mainForm(), "*scanModeToggle")));
    EXPECT_TRUE(window->cameraSystem().showsAllCameras());
    EXPECT_FALSE(window->mainController.selectedCamera().isNull);
    EXPECT_EQ(kCameras, window->cameraSystemAdapter().cameraCount());
    EXPECT_STREQ("cam1", window->cameraSystemAdapter().cameraName(1).cStr());
    EXPECT_EQ(1, window->cameraSystemAdapter().hostNames().size);
    // Camera numbers run from 1, so 0 and kCameras + 1 are the nearest numbers outside the range
    // on either side. Both must answer 0 globs.
    EXPECT_EQ(0, window->cameraSystemAdapter().globCount(0));
    EXPECT_EQ(0, window->cameraSystemAdapter().globCount(kCameras + 1));
    const BtDArray<BtStr> configured = window->cameraSystemAdapter().configuredCameraNames();
    ASSERT_EQ(kCameras, configured.size);
    // The array counts from 0 while cameras count from 1: cam1 is at index 0 and cam4 at kCameras
    // - 1.
    EXPECT_STREQ("cam1", configured[0].cStr());
    EXPECT_STREQ("cam4", configured[kCameras - 1].cStr());
}

// Each case sets the scale and then takes one step through the same method as the operator's
// action. The cases cover both ends of 0 to 255: the last step that still counts and the first
// that must do nothing.
TEST_F(MainWindowObjectTest, ThresholdStepsStayWithinTheRangeAndReachTheHost) {
    ASSERT_TRUE(connect());
    ASSERT_EQ(1, selected());
    struct Case {
        const char* label;
        int start;
        int step;
        int expected;
    } cases[] = {
        {"up from 254 sends 255", 254, 1, 255},
        {"up from 255 does nothing", 255, 1, 255},
        {"down from 1 sends 0", 1, -1, 0},
        {"down from 0 does nothing", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // No events are pumped between setting the scale and stepping it, so a threshold reported
        // back for an earlier case cannot move the start value in between.
        window->setThresholdValue(c.start);
        if (c.step > 0)
            window->thresholdUp();
        else
            window->thresholdDown();
        EXPECT_EQ(c.expected, window->bottomPanel().thresholdValue());
    }
    EXPECT_TRUE(hostLogged("threshold cam1 255"));
    EXPECT_TRUE(hostLogged("threshold cam1 0"));
    // The step that could send 256 runs before the one that sends 0. Once the 0 is in the log, a
    // 256 would be there too.
    EXPECT_FALSE(hostLogHas("threshold cam1 256"));

    // The Up hot key reaches the same action. The host reports back every threshold it was sent:
    // those reports must be in before the scale is set, or one would set it back.
    ASSERT_TRUE(framesPassed());
    window->setThresholdValue(100);
    TapKey(XK_Up);
    EXPECT_TRUE(hostLogged("threshold cam1 101"));
}

TEST_F(MainWindowObjectTest, CameraStepsWrapAroundAndFKeysPickOnlyCamerasThatExist) {
    ASSERT_TRUE(connect());
    window->selectCamera(1);
    ASSERT_TRUE(PumpUntil([&] { return selected() == 1; }));
    // From camera 1 a step back lands on the last camera, kCameras, and the step forward from
    // there returns to 1.
    window->previousCamera();
    EXPECT_TRUE(PumpUntil([&] { return selected() == kCameras; }));
    window->nextCamera();
    EXPECT_TRUE(PumpUntil([&] { return selected() == 1; }));

    Widget f2 = XtNameToWidget(window->mainForm(), "*cam2Btn");
    Widget f5 = XtNameToWidget(window->mainForm(), "*cam5Btn");
    ASSERT_NE(f2, nullptr);
    ASSERT_NE(f5, nullptr);
    // The panel has a fifth toggle but the host only four cameras, so this toggle must leave the
    // selection alone. Pending events are handled before the check, or a selection still on its
    // way would go unseen.
    window->cameraToggleActivated(f5);
    PumpPending();
    EXPECT_EQ(1, selected());
    // The overview is kept in two places, the button and the camera system. Both are set here, and
    // picking a camera must clear both.
    window->setOverviewState(true);
    window->cameraSystem().setShowAllCameras(true);
    window->cameraToggleActivated(f2);
    EXPECT_TRUE(PumpUntil([&] { return selected() == 2; }));
    EXPECT_FALSE(XmToggleButtonGetState(XtNameToWidget(window->mainForm(), "*overviewBtn")));
    EXPECT_FALSE(window->cameraSystem().showsAllCameras());

    // The camera already selected, chosen again from the overview, leaves the overview.
    window->setOverviewState(true);
    window->cameraSystem().setShowAllCameras(true);
    window->selectCamera(2);
    // The selection was 2 already, so it proves little by itself; the check after it shows that
    // choosing the same camera is not skipped as no change. Nothing is pumped, so the overview
    // must be left by the time selectCamera returns.
    EXPECT_EQ(2, selected());
    EXPECT_FALSE(window->cameraSystem().showsAllCameras());
}

TEST_F(MainWindowObjectTest, AfterEveryConnectTheTogglesShowTheSelectedCameraAndEveryFKeySelectsItsCamera) {
    // The numbers of the camera toggles that are set, joined by ",".
    auto setToggles = [&] {
        std::string numbers;
        for (int i = 0; i < window->bottomPanel().cameraToggles().count(); ++i) {
            if (window->bottomPanel().cameraToggles().isSet(i))
                numbers += (numbers.empty() ? "" : ",") + std::to_string(i + 1);
        }
        return numbers;
    };
    auto pressFKey = [&](KeySym key, int camera) {
        TapKey(key);
        return PumpUntil([&] { return selected() == camera; });
    };
    ASSERT_TRUE(connect());
    EXPECT_EQ(1, selected());
    EXPECT_EQ("1", setToggles()) << "first connect";

    // Each case is one way to end up with a new connection. The host list and the editor's OK go
    // back to camera 1, while a mode switch keeps the camera chosen before it.
    struct Case {
        const char* label;
        std::function<void()> reconnect;
        // The selection the reconnect leaves.
        int selectedAfter;
    };
    const Case cases[] = {
        {"the host list",
         [&] {
             window->openHostList();
             window->connectToSelectedHost();
         },
         1},
        {"the camera editor's OK",
         [&] {
             window->openCameraEditor();
             Widget editor = FindDialog(window->mainForm(), "cameraEditorDialog");
             ASSERT_NE(nullptr, editor);
             activate(XtNameToWidget(editor, "*OKBtn"));
         },
         1},
        {"a mode switch", [&] { window->toggleScanMode(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Camera 2 is selected first because it differs from the camera a fresh connection picks.
        // Starting from 1, a kept selection and a reset one would look the same.
        ASSERT_TRUE(pressFKey(XK_F2, 2));
        EXPECT_EQ("2", setToggles());
        c.reconnect();
        ASSERT_TRUE(PumpUntil([&] { return window->cameraSystem().isConnected(); }, simhosttest::kReplySeconds));
        EXPECT_EQ(c.selectedAfter, selected());
        EXPECT_EQ(std::to_string(c.selectedAfter), setToggles());
        // Camera 3 is neither of the selections a reconnect can leave here, so the key must really
        // have acted on the new connection. The next case then starts from 3 and has to move to 2
        // again.
        EXPECT_TRUE(pressFKey(XK_F3, 3));
        EXPECT_EQ("3", setToggles());
    }
}

TEST_F(MainWindowObjectTest, PresetsAreRefusedWithoutAConnectionOrWithAnotherCameraCount) {
    window->readPresets();
    // The status is looked for from the row that holds the Set button, not from the main form as
    // in most tests here. The Restore button is handled the same way below.
    Widget setRow = XtParent(XtNameToWidget(window->mainForm(), "*preset1SetBtn"));
    EXPECT_NE(std::string::npos, statusShownBy(setRow, [&] { window->setPreset1(); }).find("No connection"));
    // A refused Set must not write anything, not even a file with default presets.
    EXPECT_FALSE(BtFileExists((configDir.path() + "/cam_thresholds.dat").c_str()));

    // The preset holds three thresholds for a host with four cameras. It must be refused as a
    // whole: the first value, 10, would fit cam1 but may not be sent either.
    configDir.writeFile("cam_thresholds.dat", "Zel Threshold Presets File\nv1.00\n"
                                              "PRESET {\n  NAME: \"three\"\n  THRESHOLDS: 10 20 30\n}\n");
    window->readPresets();
    ASSERT_TRUE(connect());
    Widget restoreRow = XtParent(XtNameToWidget(window->mainForm(), "*preset1RestoreBtn"));
    const std::string shown = statusShownBy(restoreRow, [&] { window->restorePreset1(); });
    EXPECT_NE(std::string::npos, shown.find("Preset specifies thresholds for 3 cameras.")) << shown;
    PumpPending();
    EXPECT_FALSE(hostLogHas("threshold cam1 10"));

    // A preset taken from the connection is saved and comes back whole.
    XmTextFieldSetString(XtNameToWidget(window->mainForm(), "*preset2TextField"), const_cast<char*>("  bright  "));
    // The name typed above has two spaces on each side, which are cut off: it is saved as
    // "bright".
    window->setPreset2();
    // A second object reads the file back, so the checks see what is on disk and not what the
    // window holds in memory. Preset 1 must still be called "three", as saving one preset writes
    // the other along unchanged.
    ThresholdPresets saved(false, "");
    saved.load((configDir.path() + "/cam_thresholds.dat").c_str());
    EXPECT_STREQ("bright", saved.preset2Name().cStr());
    EXPECT_EQ(kCameras, saved.preset2Thresholds().size);
    EXPECT_STREQ("three", saved.preset1Name().cStr());
}

TEST_F(MainWindowObjectTest, MaskActionsNeedHostsThatTakeMasksAndTheEditorNeedsAConnection) {
    // This comes before connect() on purpose: the editor is refused for want of a connection, the
    // mask actions below for want of mask support.
    EXPECT_EQ("Can't edit cameras while not connected.",
              errorBoxShownBy(window->mainForm(), [&] { window->openCameraEditor(); }));
    ASSERT_TRUE(connect({"--flags", "5"}));
    struct Case {
        const char* label;
        // Index of the mask button at which the error box is looked for. The first three actions
        // share button 0, the one for a single camera's run has button 1.
        int button;
        std::function<void()> action;
    };
    const Case cases[] = {
        {"auto mask all", 0, [&] { window->autoMaskAll(false); }},
        {"clear all masks", 0, [&] { window->clearAllMasks(); }},
        {"clear camera masks", 0, [&] { window->clearCameraMasks(); }},
        {"prune camera", 1, [&] { window->autoMaskCamera(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ("Masks are not supported by the Dovra server.",
                  errorBoxShownBy(window->bottomPanel().maskButton(c.button), c.action));
    }
}

TEST_F(MainWindowObjectTest, ASiblingProgramThatCannotBeFoundOrStartedIsReportedInTheStatusDisplay) {
    // The search ends along PATH, in a directory that holds an "acquire" no system can run.
    ScratchDir programs;
    // The file has the right name and its execute bit set, so the search finds it and only
    // starting it fails. That keeps "not started" apart from "not found".
    programs.writeFile("acquire", "no program\n");
    ASSERT_EQ(0, ::chmod((programs / "acquire").c_str(), 0755));
    const char* const path = std::getenv("PATH");
    // Copied now, because the setenv that follows may invalidate the pointer getenv returned.
    const std::string oldPath = path != nullptr ? path : "";
    ::setenv("PATH", programs.path().c_str(), 1);
    struct Case {
        const char* label;
        std::function<void()> action;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"not found", [&] { window->runCalibrate(); },
         {"Couldn't find application calibrate", "  looked in " + programs.path()}},
        {"not started", [&] { window->runAcquire(); }, {"Couldn't execute acquire"}},
    };
    // Only EXPECT checks are used until PATH is put back. A failing ASSERT would return from the
    // test and leave the scratch directory as PATH for the tests after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string shown = statusShownBy(window->mainForm(), c.action);
        for (const std::string& line : c.lines)
            EXPECT_NE(std::string::npos, shown.find(line)) << shown;
    }
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(MainWindowObjectTest, LeavingSavesTheHostsClosesTheConnectionAndCallsTheExitProcedure) {
    const std::string hostsFile = configDir / "acquirehosts.dat";
    // Leaving without ever having connected still calls the exit procedure, but writes no hosts
    // file.
    window->exitMainWindow();
    EXPECT_EQ(1, exits);
    EXPECT_FALSE(BtFileExists(hostsFile.c_str()));

    ASSERT_TRUE(connect());
    // Closing through the window manager arrives as an event, so it needs pumping, unlike the
    // direct call above. The count reaches 2 because the first exit was counted as well.
    SendDeleteWindow(shell());
    ASSERT_TRUE(PumpUntil([&] { return exits == 2; }));
    EXPECT_EQ(0, window->cameraSystem().hostSet().hosts.size);
    EXPECT_NE(std::string::npos, ReadFileText(hostsFile).find("127.0.0.1:"));
}

TEST_F(MainWindowObjectTest, AHostListNotSavedOverAnUnreadableFileIsToldOnceWithTheReasonAndThePath) {
    // The version in the second line is one the reader refuses. The file may come from another
    // program version, so it must survive every save in this test byte for byte.
    const std::string hostsFile = configDir.writeFile("acquirehosts.dat", "Orvik Lumarin Acquire Hosts File\nv9.00\n");
    const std::string contents = ReadFileText(hostsFile);
    bool connected = false;
    std::string shown = statusShownBy(window->mainForm(), [&] { connected = connect(); });
    ASSERT_TRUE(connected);
    EXPECT_NE(std::string::npos, shown.find("Unable to read")) << shown;

    // A connection made from the host list saves the list.
    window->openHostList();
    shown = statusShownBy(window->mainForm(), [&] { window->connectToSelectedHost(); });
    ASSERT_TRUE(window->cameraSystem().isConnected());
    for (const std::string& text : {std::string("The host list was not saved"), hostsFile,
                                    std::string("Unsupported datafile version")})
        EXPECT_NE(std::string::npos, shown.find(text)) << shown;

    // The failed save was already told after the connection from the host list. Leaving must
    // neither repeat it nor be held up by it.
    EXPECT_EQ("", statusShownBy(window->mainForm(), [&] { window->exitMainWindow(); })) << "told again";
    EXPECT_EQ(1, exits);
    EXPECT_EQ(contents, ReadFileText(hostsFile));
}

TEST_F(MainWindowObjectTest, RawBytesOfADamagedHostFileAreShownEscapedAtStartAndAtExit) {
    // Controls, DEL and bytes that begin no UTF-8 character, on a line the reader cannot take.
    const std::string damaged = "HOSTS: a\n\x01\x02\x1b\x7f\x80\x8a\xbfzz\x0b\x0c\nCURRENT: a\n";
    // Each raw byte turns into four characters: a backslash, an x and two lowercase hex digits, so
    // byte 1 reads \x01. The "zz" in the middle is printable and stays as it is.
    const std::string escaped = "\\x01\\x02\\x1b\\x7f\\x80\\x8a\\xbfzz\\x0b\\x0c";
    const std::string hostsFile = configDir.writeFile("acquirehosts.dat", damaged);
    // The text of the status dialog that call brings up, with its details shown.
    const auto statusWithDetails = [&](const std::function<void()>& call) {
        std::string shown;
        answerWhile([&] { return FindDialog(window->mainForm(), "exceptionDialog"); },
                    [&shown](Widget form) {
                        // The toggle is used only if the dialog has one and it is managed. Passing
                        // True for notify runs its callback, which must happen before the text is
                        // read below.
                        if (Widget details = XtNameToWidget(form, "*detailsToggle"); details && XtIsManaged(details))
                            XmToggleButtonSetState(details, True, True);
                        shown = BwTextGetStringRaw(XtNameToWidget(form, "*text")).cStr();
                        activate(XtNameToWidget(form, "*CloseBtn"));
                    },
                    call);
        return shown;
    };
    // Only line feeds between the messages and printable ASCII are left.
    const auto printable = [](const std::string& text) {
        for (const char c : text) {
            // Works whether char is signed or not: a byte such as 0x80 is negative and below 0x20
            // in one case, above 0x7e in the other. DEL, 0x7f, fails the upper bound.
            if (c != '\n' && (c < 0x20 || c > 0x7e))
                return false;
        }
        return true;
    };
    bool connected = false;
    std::string shown = statusWithDetails([&] { connected = connect(); });
    ASSERT_TRUE(connected);
    EXPECT_NE(std::string::npos, shown.find(escaped)) << shown;
    EXPECT_TRUE(printable(shown)) << shown;

    // No connection was made from the host list here, so leaving is the point where the refused
    // save is told, again with the damaged line in its details.
    shown = statusWithDetails([&] { window->exitMainWindow(); });
    EXPECT_NE(std::string::npos, shown.find("The host list was not saved")) << shown;
    EXPECT_NE(std::string::npos, shown.find(escaped)) << shown;
    EXPECT_TRUE(printable(shown)) << shown;
    EXPECT_EQ(damaged, ReadFileText(hostsFile)) << "the damaged file is the operator's";
}

TEST_F(MainWindowObjectTest, LeavingDuringAPruneRunGivesTheHostsBackTheCirclesItCleared) {
    // Camera 1 gets two circles and camera 2 one. The different counts show at the end that each
    // camera got its own circles back.
    ASSERT_TRUE(connect({"--circle", "1:100,100,4", "--circle", "1:200,150,3", "--circle", "2:50,60,5"}));
    window->autoMaskAll(true);
    ASSERT_TRUE(window->cameraSystem().autoMaskRun().anyActive());
    // Waits until the run has really cleared the circles at the host. Leaving earlier would show
    // nothing about giving them back.
    ASSERT_TRUE(hostLogged("circles cam1 0"));
    window->exitMainWindow();
    EXPECT_EQ(1, exits);
    EXPECT_TRUE(hostLogged("circles cam1 2"));
    EXPECT_TRUE(hostLogged("circles cam2 1"));
}

TEST_F(MainWindowObjectTest, PresetsAreKeptPerMachineOnlyWhenTheNewFormatIsAskedFor) {
    struct Case {
        const char* label;
        // The value of the environment variable, null for unset. Only the exact word counts: "yes
        // please" begins with "yes" and still leaves the format off.
        const char* value;
        bool perHost;
    } cases[] = {{"unset", nullptr, false}, {"yes", "yes", true}, {"another word", "yes please", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.value == nullptr)
            ::unsetenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT");
        else
            ::setenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT", c.value, 1);
        // A new window is made for each case after the variable is set, since the fixture's own
        // window already exists by then.
        TestedMainWindow other(&storage);
        EXPECT_EQ(c.perHost, other.presets().perHost);
        EXPECT_FALSE(other.presets().hostName.isNull());
    }
    ::unsetenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT");
}

TEST_F(MainWindowObjectTest, AnUnreadablePresetsFileIsReportedAndTheDefaultNamesShown) {
    // An older message gives the handler a top to compare with. If reading the absent file added
    // an error, the top would be another message and the pointers would differ.
    BtGlobalExceptionHandler.addError("An older error.");
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    window->readPresets();
    EXPECT_EQ(before, BtGlobalExceptionHandler.top()) << "a missing file is no error";

    // A directory in place of the file exists but cannot be read as one. Unlike a file without
    // read permission, this also fails when the tests run as root.
    ASSERT_EQ(0, ::mkdir((configDir.path() + "/cam_thresholds.dat").c_str(), 0755));
    window->readPresets();
    ASSERT_NE(nullptr, BtGlobalExceptionHandler.top());
    EXPECT_STREQ("Error reading presets.  Setting to default values.", BtGlobalExceptionHandler.top()->text().cStr());
    EXPECT_EQ("Preset 1", fieldText(XtNameToWidget(window->mainForm(), "*preset1TextField")));
}

TEST_F(MainWindowObjectTest, AClickOnAnOverviewCellOpensItsCameraAndLeavingClearsTheHighlight) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(window->cameraSystem().showsAllCameras());
    useViewOfTheGLArea();
    // The cells are laid out once frames of every camera have come. The camera system answers
    // for its display which cell lies under a point.
    CameraSystemBase& system = window->cameraSystem();
    // Found by the search below; -1 lies outside the view.
    int x = -1;
    int y = -1;
    // Each try walks the view in steps of 5 pixels, 80 x 60 points, and keeps the first one that
    // belongs to camera 3. The cells may not be there yet, so the whole walk is repeated while
    // events are pumped.
    ASSERT_TRUE(PumpUntil([&] {
        for (int py = 0; py < kViewHeight; py += 5) {
            for (int px = 0; px < kViewWidth; px += 5) {
                if (system.cameraAtPoint(px, py) == 3) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
        return false;
    })) << "no cell shows camera 3";
    // The camera system and its display data must agree on every sampled point. ASSERT stops at
    // the first difference instead of reporting thousands of points.
    for (int py = 0; py < kViewHeight; py += 7) {
        for (int px = 0; px < kViewWidth; px += 7)
            ASSERT_EQ(window->cameraSystem().displayData.cameraAtPoint(px, py), system.cameraAtPoint(px, py));
    }

    // A move with no button held only highlights the cell under the pointer; it must not select
    // the camera.
    XEvent move = motionEvent(x, y);
    window->glInput(&move);
    EXPECT_FALSE(window->cameraSystem().displayData.displayedCamera.isNull);
    window->glPointerEvent();
    EXPECT_TRUE(window->cameraSystem().displayData.displayedCamera.isNull);

    // Press and release at the same point make a click. With a move between them this would be a
    // drag.
    XEvent press = buttonEvent(ButtonPress, 1, x, y);
    XEvent release = buttonEvent(ButtonRelease, 1, x, y);
    window->glInput(&press);
    window->glInput(&release);
    EXPECT_TRUE(PumpUntil([&] { return selected() == 3; }));
    EXPECT_FALSE(window->cameraSystem().showsAllCameras());
}

TEST_F(MainWindowObjectTest, ADragInTheSingleCameraViewAddsAMaskAtTheHost) {
    ASSERT_TRUE(connect());
    window->toggleScanMode();
    window->selectCamera(1);
    // The mode switch reconnects, so the drag has to wait for three things: scan mode left, the
    // connection back, and the masks of the current camera received.
    ASSERT_TRUE(PumpUntil([&] {
        return !window->cameraSystem().inScanMode() && window->cameraSystem().isConnected() &&
               window->cameraSystem().currentCameraMasks();
    }, simhosttest::kReplySeconds));
    ASSERT_FALSE(window->cameraSystem().showsAllCameras());
    // What drawing the view does first: the view state of the camera over a 400 x 300 window.
    useViewOfTheGLArea();
    CameraDisplayData& display = window->cameraSystem().displayData;
    const ImageSize size = display.imageSizeFor(display.currentRegion);
    // The draw infos count from 0, so index 0 is camera 1, the one selected above.
    display.imageView.setView(display.cameraDrawInfos[0], kViewWidth, kViewHeight, size.width, size.height, 1.0f);

    // The drag spans 80 x 60 pixels. The dragging state is checked between move and release, as it
    // must begin with the one and end with the other.
    XEvent press = buttonEvent(ButtonPress, 1, 100, 100);
    XEvent drag = motionEvent(180, 160);
    XEvent release = buttonEvent(ButtonRelease, 1, 180, 160);
    window->glInput(&press);
    window->glInput(&drag);
    EXPECT_TRUE(window->cameraSystem().isDraggingMask());
    window->glInput(&release);
    EXPECT_FALSE(window->cameraSystem().isDraggingMask());
    // The space after "cam1" keeps a name such as cam10 from matching.
    EXPECT_TRUE(PumpUntil([&] { return hostLogHas(" mask added cam1 "); }, simhosttest::kReplySeconds))
        << ReadFileText(hostLog());
}

TEST_F(MainWindowObjectTest, ADragRightAfterACameraIsOpenedFromTheOverviewAddsTheMaskWhereItWasDrawn) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(window->cameraSystem().showsAllCameras());
    useViewOfTheGLArea();
    CameraSystemBase& system = window->cameraSystem();
    const BhDovraProtocol::RectangularMaskLists& reported = system.reportedRectangularMasks();
    // The lists count from 0, so camera 3 is at index 2, and the size must be at least 3 before it
    // is read. A null entry means that its masks have not been reported.
    ASSERT_TRUE(PumpUntil([&] { return reported.size >= 3 && !reported[2].isNull; }, simhosttest::kReplySeconds));
    // The camera's view has not been drawn yet when the drag comes.
    window->selectCamera(3);
    XEvent press = buttonEvent(ButtonPress, 1, 100, 100);
    XEvent drag = motionEvent(180, 160);
    XEvent release = buttonEvent(ButtonRelease, 1, 180, 160);
    window->glInput(&press);
    window->glInput(&drag);
    window->glInput(&release);
    const std::string prefix = std::to_string(host->port()) + " mask added cam3 ";
    std::string line;
    ASSERT_TRUE(PumpUntil([&] {
        const std::string log = ReadFileText(hostLog());
        const size_t at = log.find(prefix);
        if (at == std::string::npos)
            return false;
        // Takes the rest of the line behind the prefix, up to the line feed. If the line feed is
        // not written yet, the length comes out huge and substr stops at the end of the text.
        line = log.substr(at + prefix.size(), log.find('\n', at) - at - prefix.size());
        return true;
    }, simhosttest::kReplySeconds)) << ReadFileText(hostLog());
    // Inside the 512 x 440 glob space of the whole picture, from top left to bottom right.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(4, std::sscanf(line.c_str(), "%f %f %f %f", &x1, &y1, &x2, &y2)) << line;
    // The strict comparison in the middle rejects a mask of no width or height. A coordinate that
    // is not a number fails as well, since every comparison with it is false.
    EXPECT_TRUE(0 <= x1 && x1 < x2 && x2 <= 512) << line;
    EXPECT_TRUE(0 <= y1 && y1 < y2 && y2 <= 440) << line;
}

TEST_F(MainWindowObjectTest, InScanModeAPresetNeedsHostsThatAnswerSettingsRequests) {
    ASSERT_TRUE(connect({"--flags", "6"}));
    ASSERT_TRUE(window->cameraSystem().inScanMode());
    // The empty first block takes the place of preset 1, so the thresholds belong to preset 2.
    // There are four, matching the cameras, so the refusal cannot come from the count.
    configDir.writeFile("cam_thresholds.dat", "Zel Threshold Presets File\nv1.00\n"
                                              "PRESET {\n}\nPRESET {\n  THRESHOLDS: 11 12 13 14\n}\n");
    window->readPresets();
    const std::string shown = statusShownBy(XtParent(XtNameToWidget(window->mainForm(), "*preset2RestoreBtn")), [&] { window->restorePreset2(); });
    EXPECT_NE(std::string::npos, shown.find("Thresholds cannot be changed during scan mode.")) << shown;
    PumpPending();
    // 11 is the value for the first camera, the first one a restore would send.
    EXPECT_FALSE(hostLogHas("threshold cam1 11"));
}
