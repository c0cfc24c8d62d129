// Tests of the File menu's thresholds and masks files on the real main window, connected to the
// simulated host, whose log shows what reached it: files written and read through the file
// dialogs pressed with real input, overwriting asked for, failures shown over the dialog, and the
// actions refused without a connection.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MotifMainWindow.h"
#include "app/RectangularMasksFile.h"
#include "camerasystem/ThresholdsFile.h"
#include "tests/support/ListEntries.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtDirs.h"
#include "widgets/BwEvents.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <sys/stat.h>

namespace {

constexpr const char* kThresholds = "thresholdsFileSelectionDialog";
constexpr const char* kMasks = "masksFileSelectionDialog";

// Presses the widget with real input once the display has settled, so that the click lands
// where the widget stays. While the update ticks run, events never stop coming: then a short
// pause stands in for the settling.
void press(Widget widget, bool ticking = false) {
    if (ticking)
        PumpUntil([] { return false; }, 0.2);
    else
        BwFlushDisplay(XtWidgetToApplicationContext(widget), widget);
    Click(widget);
}

class MotifMainWindowFileMenusTest : public mainwintest::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        BtSetDataDir(BtStr(workspace.path().c_str()));
        mkdir((workspace / "thresholds").c_str(), 0755);
        mkdir((workspace / "masks").c_str(), 0755);
    }

    void TearDown() override {
        // The update cycle ends before the window's widgets go.
        window->disconnect();
        MainWindowFixture::TearDown();
        BtClearDataDir();
    }

    // Starts the simulated host with four cameras a to d, thresholds 10 to 40 and the options,
    // and connects the window to it; waits until every camera's masks are known.
    void connect(const std::vector<std::string>& options = {}) {
        std::vector<std::string> all = {"--names", "a,b,c,d", "--thresholds", "10,20,30,40"};
        all.insert(all.end(), options.begin(), options.end());
        startHost(all);
        window->mainController.start();
        ASSERT_TRUE(PumpUntil([&] {
            if (!window->cameraSystemAdapter().isConnected() || window->cameraSystem().reportedRectangularMasks().size != 4)
                return false;
            for (int i = 0; i < 4; ++i) {
                if (window->cameraSystem().reportedRectangularMasks()[i].isNull)
                    return false;
            }
            return true;
        }, 20.0)) << BtGlobalExceptionHandler.hasMessages();
    }

    // Ends the update cycle. A modal wait notices its answer only when an X event reaches its
    // own loop, and the update tick, a timer that loops inside that wait, handles every pending
    // event itself: with the ticks running, a wait whose answering event a tick handled goes on
    // until the next input. Tests that answer boxes stop the ticks once connected.
    void stopTicks() { window->stopTimer(); }

    // Whether the simulated host has logged every line (each as "<port> <line>").
    bool hostLogged(const std::vector<std::string>& lines) {
        const std::string log = ReadFileText(hostLog());
        for (const std::string& line : lines) {
            if (log.find(" " + line + "\n") == std::string::npos)
                return false;
        }
        return true;
    }
    bool awaitHostLog(const std::vector<std::string>& lines) {
        return PumpUntil([&] { return hostLogged(lines); }, 10.0);
    }

    // The form of the window's file dialog of that name; null until the dialog is made.
    Widget dialog(const char* name) { return XtNameToWidget(window->mainForm(), (std::string("*") + name).c_str()); }
    // The dialog's widget of that name; null while there is no dialog.
    Widget child(const char* name, const char* widget) {
        Widget form = dialog(name);
        return form != nullptr ? XtNameToWidget(form, widget) : nullptr;
    }
    bool shown(const char* name) {
        Widget form = dialog(name);
        return form != nullptr && XtIsManaged(form);
    }
    bool viewable(const char* name) { return shown(name) && IsWidgetViewable(dialog(name)); }
    std::string selection(const char* name) { return BwTextFieldGetString(child(name, "*selectionText")).cStr(); }
    std::string filter(const char* name) { return BwTextFieldGetString(child(name, "*filterText")).cStr(); }
    void select(const char* name, const std::string& path) {
        BwTextFieldSetString(child(name, "*selectionText"), path.c_str());
    }

    // Presses OK in the shown dialog, which runs its OK action.
    void ok(const char* name) {
        ASSERT_TRUE(PumpUntil([&] { return viewable(name); }));
        press(child(name, "*OKBtn"), window->timerId() != 0);
    }
    // Presses Cancel in the shown dialog, which closes it.
    void cancel(const char* name) {
        ASSERT_TRUE(PumpUntil([&] { return viewable(name); }));
        press(child(name, "*CancelBtn"), window->timerId() != 0);
        ASSERT_TRUE(PumpUntil([&] { return !shown(name); }));
    }

    // Answers the status shown over the dialog with Close, keeping its text.
    std::unique_ptr<ModalAnswerer> readStatus(const char* name, std::string& text) {
        Widget over = dialog(name);
        return std::make_unique<ModalAnswerer>([over] { return FindDialog(over, "exceptionDialog"); },
                                               [&text](Widget form) { text = closeStatus(form); });
    }
    // The text of the status dialog, which is then closed.
    static std::string closeStatus(Widget form) {
        char* value = XmTextGetString(XtNameToWidget(form, "*text"));
        const std::string text = value;
        XtFree(value);
        press(XtNameToWidget(form, "*CloseBtn"));
        return text;
    }
    // Closes every status dialog that comes up over the dialog while it lives and keeps their
    // texts, for the steps after which nothing should be shown.
    class StatusCatcher {
    public:
        explicit StatusCatcher(Widget dialog) : dialog(dialog) { poll(this, nullptr); }
        ~StatusCatcher() { XtRemoveTimeOut(timer); }
        std::string texts;

    private:
        static void poll(XtPointer data, XtIntervalId*) {
            StatusCatcher* self = static_cast<StatusCatcher*>(data);
            Widget form = FindDialog(self->dialog, "exceptionDialog");
            if (form != nullptr && IsWidgetViewable(form))
                self->texts += closeStatus(form) + "\n";
            self->timer = XtAppAddTimeOut(TestApp().context, 20, poll, self);
        }
        Widget dialog;
        XtIntervalId timer = 0;
    };

    static void writeThresholdsText(const std::string& path, const std::vector<int>& values) {
        BtDArray<int> list;
        for (int value : values)
            list.append(value);
        std::ofstream out(path);
        writeThresholds(list, out);
    }

    ScratchDir workspace;
};

TEST_F(MotifMainWindowFileMenusTest, WithoutAConnectionEveryActionSaysSoAndOpensNoDialog) {
    const struct {
        const char* label;
        void (MotifMainWindow::*action)();
    } cases[] = {
        {"open thresholds", &MotifMainWindow::openThresholds},
        {"save thresholds", &MotifMainWindow::saveThresholdsAs},
        {"import masks", &MotifMainWindow::importRectangularMasks},
        {"export masks", &MotifMainWindow::exportRectangularMasks},
        {"clear masks", &MotifMainWindow::clearAllRectangularMasks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Widget over = window->mainForm();
        std::string text;
        ModalAnswerer answer([over] { return FindMessageBox(over, "errorMessageBox"); },
                             [&text](Widget box) {
                                 text = MessageBoxText(box);
                                 press(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                             });
        ((*window).*(c.action))();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(text, "No connection");
        EXPECT_EQ(dialog(kThresholds), nullptr);
        EXPECT_EQ(dialog(kMasks), nullptr);
    }
}

TEST_F(MotifMainWindowFileMenusTest, ThresholdsAreSavedAndReadBackThroughTheFileDialog) {
    connect();
    stopTicks();
    const std::string directory = workspace / "thresholds";
    const std::string path = directory + "/default.thr";

    // The first save proposes default.thr in the workspace's thresholds directory.
    window->saveThresholdsAs();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kThresholds); }));
    EXPECT_EQ(selection(kThresholds), path);
    ok(kThresholds);
    ASSERT_TRUE(PumpUntil([&] { return !shown(kThresholds); }));
    EXPECT_NE(ReadFileText(path).find("THRESHOLDS: 10 20 30 40\n"), std::string::npos) << ReadFileText(path);

    // Opening proposes the last file; its thresholds reach the host.
    writeThresholdsText(path, {50, 60, 70, 80});
    window->openThresholds();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kThresholds); }));
    EXPECT_EQ(selection(kThresholds), path);
    ok(kThresholds);
    ASSERT_TRUE(PumpUntil([&] { return !shown(kThresholds); }));
    EXPECT_TRUE(awaitHostLog({"threshold a 50", "threshold b 60", "threshold c 70", "threshold d 80"}))
        << ReadFileText(hostLog());

    // Saving again proposes the last file, which exists: No leaves the dialog open and the file
    // as it was, Yes overwrites it with what the host now has.
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        const std::string before = ReadFileText(path);
        window->saveThresholdsAs();
        EXPECT_EQ(selection(kThresholds), path);
        std::string question;
        Widget over = dialog(kThresholds);
        const std::string button = answer;
        StatusCatcher status(over);
        ModalAnswerer ask([over] { return FindMessageBox(over, "questionMessageBox"); },
                          [&](Widget box) {
                              question = MessageBoxText(box);
                              press(XmMessageBoxGetChild(box, button == "Yes" ? XmDIALOG_OK_BUTTON : XmDIALOG_CANCEL_BUTTON));
                          });
        ok(kThresholds);
        ASSERT_TRUE(PumpUntil([&] { return ask.answered(); }));
        EXPECT_EQ(question, "File exists.  Overwrite?");
        EXPECT_EQ(status.texts, "") << "nothing is reported";
        if (button == "No") {
            PumpUntil([] { return false; }, 0.3);
            EXPECT_TRUE(shown(kThresholds));
            EXPECT_EQ(ReadFileText(path), before);
            cancel(kThresholds);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !shown(kThresholds); }));
            EXPECT_NE(ReadFileText(path).find("THRESHOLDS: 50 60 70 80\n"), std::string::npos) << ReadFileText(path);
        }
    }
}

TEST_F(MotifMainWindowFileMenusTest, AThresholdsFileThatCannotBeUsedIsReportedOverTheDialogThatStaysOpen) {
    connect();
    stopTicks();
    const struct {
        const char* label;
        std::vector<int> values;
        const char* text;
        const char* shown;
    } cases[] = {
        {"three thresholds for four cameras", {1, 2, 3}, nullptr, "Preset specifies thresholds for 3 cameras."},
        {"not a thresholds file", {}, "just text\n", nullptr},
        {"a value out of range", {1, 2, 3, 400}, nullptr, "Invalid threshold value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = workspace / "thresholds/bad.thr";
        if (c.text != nullptr)
            workspace.writeFile("thresholds/bad.thr", c.text);
        else
            writeThresholdsText(path, c.values);
        window->openThresholds();
        ASSERT_TRUE(PumpUntil([&] { return viewable(kThresholds); }));
        select(kThresholds, path);
        std::string text;
        std::unique_ptr<ModalAnswerer> status = readStatus(kThresholds, text);
        ok(kThresholds);
        ASSERT_TRUE(PumpUntil([&] { return status->answered(); }));
        if (c.shown != nullptr) {
            EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        }
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(shown(kThresholds));
        cancel(kThresholds);
    }
    EXPECT_FALSE(hostLogged({"threshold a 1"}));
    // No file was taken as the last one: saving still proposes the default file.
    window->saveThresholdsAs();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kThresholds); }));
    EXPECT_EQ(selection(kThresholds), workspace / "thresholds/default.thr");
    cancel(kThresholds);
}

TEST_F(MotifMainWindowFileMenusTest, MasksAreExportedImportedByNameThenInOrderAndCleared) {
    connect({"--rect", "1:10,10,50,50", "--rect", "3:100,100,200,150"});
    const std::string path = workspace / "masks/default.msk";

    window->exportRectangularMasks();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kMasks); }));
    EXPECT_EQ(selection(kMasks), path);
    ok(kMasks);
    ASSERT_TRUE(PumpUntil([&] { return !shown(kMasks); }));
    const BtNullable<MaskFileCameras> exported = readRectangularMasksFile(path.c_str(), BtGlobalExceptionHandler);
    ASSERT_FALSE(exported.isNull);
    ASSERT_EQ(exported.value.size, 4);
    EXPECT_STREQ(exported.value[0].name.cStr(), "a");
    ASSERT_EQ(exported.value[0].rectangularMasks.size, 1);
    EXPECT_EQ(exported.value[0].rectangularMasks[0].x2, 50);
    EXPECT_EQ(exported.value[1].rectangularMasks.size, 0);
    EXPECT_EQ(exported.value[2].rectangularMasks.size, 1);

    // "c" takes the file's camera "c" wherever it stands; the unnamed one goes to the first
    // camera still without one, "a"; "b" and "d" keep their masks.
    {
        BhDovraProtocol::RectangularMaskLists lists;
        BtDArray<BtStr> names;
        for (const auto& entry : {std::make_pair(BtStr(), BhRectangularMask{1, 2, 3, 4}),
                                  std::make_pair(BtStr("c"), BhRectangularMask{5, 6, 7, 8})}) {
            BtDArray<BhRectangularMask> one;
            one.append(entry.second);
            lists.append(BtNullable<BtDArray<BhRectangularMask> >(one));
            names.append(entry.first);
        }
        std::ofstream out(workspace / "masks/swap.msk");
        writeRectangularMasks(out, lists, names);
    }
    window->importRectangularMasks();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kMasks); }));
    EXPECT_EQ(selection(kMasks), path) << "the last file is proposed";
    select(kMasks, workspace / "masks/swap.msk");
    ok(kMasks);
    ASSERT_TRUE(PumpUntil([&] { return !shown(kMasks); }));
    EXPECT_TRUE(awaitHostLog({"mask deleted a 10 10 50 50", "mask added a 1 2 3 4", "mask deleted c 100 100 200 150",
                              "mask added c 5 6 7 8"}))
        << ReadFileText(hostLog());
    // The file imported is the last one: importing proposes it, exporting keeps it.
    for (void (MotifMainWindow::*action)() : {&MotifMainWindow::importRectangularMasks,
                                              &MotifMainWindow::exportRectangularMasks}) {
        ((*window).*action)();
        ASSERT_TRUE(PumpUntil([&] { return viewable(kMasks); }));
        EXPECT_EQ(selection(kMasks), workspace / "masks/swap.msk");
        cancel(kMasks);
    }

    // Clearing replaces every camera's masks by none.
    ASSERT_TRUE(PumpUntil([&] {
        const auto& known = window->cameraSystem().reportedRectangularMasks();
        return known[0].value.size == 1 && known[0].value[0].x2 == 3 && known[2].value.size == 1 &&
               known[2].value[0].x2 == 7;
    }, 10.0));
    window->clearAllRectangularMasks();
    EXPECT_TRUE(awaitHostLog({"mask deleted a 1 2 3 4", "mask deleted c 5 6 7 8"})) << ReadFileText(hostLog());
    EXPECT_TRUE(PumpUntil([&] {
        const auto& known = window->cameraSystem().reportedRectangularMasks();
        for (int i = 0; i < 4; ++i) {
            if (known[i].isNull || known[i].value.size != 0)
                return false;
        }
        return true;
    }, 10.0));
}

TEST_F(MotifMainWindowFileMenusTest, AnImportedRectangleReachesTheHostInOrderAndWithinItsCamerasImage) {
    connect({"--region", "1:10,500,20,400"});
    {
        BhDovraProtocol::RectangularMaskLists lists;
        BtDArray<BhRectangularMask> masks;
        masks.append(BhRectangularMask{200, 300, 100, 150});
        masks.append(BhRectangularMask{-5000, -5000, 9000, 9000});
        lists.append(BtNullable<BtDArray<BhRectangularMask> >(masks));
        BtDArray<BtStr> names;
        names.append("a");
        std::ofstream out(workspace / "masks/odd.msk");
        writeRectangularMasks(out, lists, names);
    }
    ASSERT_TRUE(PumpUntil([&] { return !window->cameraSystem().reportedRectangularMasks()[0].isNull; }, 10.0));
    window->importRectangularMasks();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kMasks); }));
    select(kMasks, workspace / "masks/odd.msk");
    ok(kMasks);
    ASSERT_TRUE(PumpUntil([&] { return !shown(kMasks); }));
    EXPECT_TRUE(awaitHostLog({"mask added a 100 150 200 300", "mask added a 10 20 500 400"})) << ReadFileText(hostLog());
}

TEST_F(MotifMainWindowFileMenusTest, MasksOfCamerasWhoseNamesAreNotIdentifiersGoOutUnnamedAndComeBackByPosition) {
    connect({"--names", "cam-1,b,cam.3,d", "--rect", "1:10,10,50,50", "--rect", "2:20,20,60,60", "--rect",
             "3:100,100,200,150", "--rect", "4:1,2,3,4"});
    const auto masksOf = [&](int camera) {
        const auto& known = window->cameraSystem().reportedRectangularMasks()[camera];
        std::string text;
        for (int i = 0; i < known.value.size; ++i)
            text += std::to_string(int(known.value[i].x1)) + "," + std::to_string(int(known.value[i].y2)) + " ";
        return text;
    };
    const std::vector<std::string> before = {masksOf(0), masksOf(1), masksOf(2), masksOf(3)};
    const std::string path = workspace / "masks/default.msk";

    // The export warns once, naming the two cameras.
    stopTicks();
    window->exportRectangularMasks();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kMasks); }));
    std::string text;
    std::unique_ptr<ModalAnswerer> status = readStatus(kMasks, text);
    ok(kMasks);
    ASSERT_TRUE(PumpUntil([&] { return status->answered(); }));
    EXPECT_NE(text.find("cameras 1 (cam-1), 3 (cam.3)"), std::string::npos) << text;
    EXPECT_NE(text.find("by position"), std::string::npos) << text;
    ASSERT_TRUE(PumpUntil([&] { return !shown(kMasks); }));
    const BtNullable<MaskFileCameras> exported = readRectangularMasksFile(path.c_str(), BtGlobalExceptionHandler);
    ASSERT_FALSE(exported.isNull);
    ASSERT_EQ(exported.value.size, 4) << ReadFileText(path);
    EXPECT_TRUE(exported.value[0].name.isNull());
    EXPECT_STREQ(exported.value[1].name.cStr(), "b");
    EXPECT_TRUE(exported.value[2].name.isNull());

    // Cleared, then imported: every camera has its own masks again.
    window->startTimer();
    window->clearAllRectangularMasks();
    ASSERT_TRUE(PumpUntil([&] { return masksOf(0).empty() && masksOf(1).empty() && masksOf(2).empty() && masksOf(3).empty(); },
                          10.0));
    window->importRectangularMasks();
    ASSERT_TRUE(PumpUntil([&] { return viewable(kMasks); }));
    ok(kMasks);
    ASSERT_TRUE(PumpUntil([&] { return !shown(kMasks); }));
    EXPECT_TRUE(PumpUntil([&] { return std::vector<std::string>{masksOf(0), masksOf(1), masksOf(2), masksOf(3)} == before; },
                          10.0))
        << masksOf(0) << "| " << masksOf(1) << "| " << masksOf(2) << "| " << masksOf(3);
    EXPECT_TRUE(hostLogged({"mask added cam-1 10 10 50 50", "mask added cam.3 100 100 200 150"})) << ReadFileText(hostLog());
}

TEST_F(MotifMainWindowFileMenusTest, EachDialogKeepsItsPatternAndItsHistoryInANewWorkspace) {
    // A new workspace has neither directory: each dialog asks to create its own.
    rmdir((workspace / "thresholds").c_str());
    rmdir((workspace / "masks").c_str());
    connect();
    stopTicks();
    const struct {
        const char* label;
        void (MotifMainWindow::*action)();
        const char* dialog;
        const char* directory;
        const char* pattern;
        const char* file;
    } cases[] = {
        {"save thresholds", &MotifMainWindow::saveThresholdsAs, kThresholds, "thresholds", "*.thr", "default.thr"},
        {"export masks", &MotifMainWindow::exportRectangularMasks, kMasks, "masks", "*.msk", "default.msk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string question;
        const char* name = c.dialog;
        ModalAnswerer yes(
            [this, name] {
                Widget form = dialog(name);
                return form != nullptr ? FindMessageBox(form, "questionMessageBox") : nullptr;
            },
            [&question](Widget box) {
                question = MessageBoxText(box);
                press(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
            });
        ((*window).*(c.action))();
        ASSERT_TRUE(PumpUntil([&] { return yes.answered() && viewable(name); }));
        const std::string directory = workspace / c.directory + "/";
        EXPECT_NE(question.find(directory), std::string::npos) << question;
        EXPECT_EQ(filter(name), directory + c.pattern);
        EXPECT_EQ(selection(name), directory + c.file);
        EXPECT_EQ(ListTexts(child(name, "*dirHistComboBox*comboBoxListSW.comboBoxList")),
                  std::vector<std::string>{directory});
        ok(name);
        ASSERT_TRUE(PumpUntil([&] { return !shown(name); }));
        EXPECT_NE(ReadFileText(directory + c.file), "");

        // Opened again, the dialog still has its pattern.
        ((*window).*(c.action))();
        ASSERT_TRUE(PumpUntil([&] { return viewable(name); }));
        EXPECT_EQ(filter(name), directory + c.pattern);
        cancel(name);
    }
}

TEST_F(MotifMainWindowFileMenusTest, NothingIsWrittenOnceTheHostsAreGoneWhileTheDialogIsUp) {
    const struct {
        const char* label;
        void (MotifMainWindow::*action)();
        const char* dialog;
        const char* file;
    } cases[] = {
        {"save thresholds", &MotifMainWindow::saveThresholdsAs, kThresholds, "thresholds/default.thr"},
        {"export masks", &MotifMainWindow::exportRectangularMasks, kMasks, "masks/default.msk"},
    };
    connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!window->cameraSystemAdapter().isConnected()) {
            window->mainController.start();
            ASSERT_TRUE(PumpUntil([&] { return window->cameraSystemAdapter().isConnected(); }, 20.0));
        }
        stopTicks();
        ((*window).*(c.action))();
        ASSERT_TRUE(PumpUntil([&] { return viewable(c.dialog); }));
        window->disconnect();
        std::string text;
        Widget over = dialog(c.dialog);
        ModalAnswerer answer([over] { return FindMessageBox(over, "errorMessageBox"); },
                             [&text](Widget box) {
                                 text = MessageBoxText(box);
                                 press(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                             });
        ok(c.dialog);
        ASSERT_TRUE(PumpUntil([&] { return answer.answered(); }));
        EXPECT_EQ(text, "No connection");
        EXPECT_TRUE(shown(c.dialog));
        EXPECT_EQ(ReadFileText(workspace / c.file), "");
        cancel(c.dialog);
    }
}

}  // namespace
