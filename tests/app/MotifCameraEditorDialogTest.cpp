// Tests of the camera editor's Motif dialog on real widgets: its lists and buttons pressed with real input, over the simulated host and over fixed names.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MotifCameraEditorDialog.h"
#include "hostclient/BhCameraSettings.h"
#include "tests/app/CameraEditorTestSupport.h"
#include "tests/support/DialogTest.h"
#include "tests/support/ListEntries.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwEvents.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using namespace editortest;

namespace {

// The camera editor dialog is opened over a client and driven with real clicks, and the tests
// compare the list lines and what reaches the client. open() must run first, as it creates the
// widgets the accessors look up. Input is handled asynchronously, so each helper pumps events
// until the expected state shows. The client is either a simulated host's, where the result can be
// followed to the cameras, or one with fixed names.
class MotifCameraEditorDialogTest : public DialogTest {
protected:
    // The global handler outlives the fixture, so messages left by one test would show up in the
    // next.
    void TearDown() override {
        BtGlobalExceptionHandler.clear();
        DialogTest::TearDown();
    }

    // Gives the dialog its client, creates it as the main window does and shows it.
    void open(CameraEditorWindow::Client& client) {
        // The client is set before the dialog is shown, because showing it fills the lists from
        // the client.
        dialog.setClient(&client);
        dialog.create(parent, "cameraEditorDialog");
        dialog.show();
        // A click on a window that is not yet viewable would be lost, so both lists are awaited.
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(configuredList()); }));
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(availableList()); }));
        // Quick clicks in a row select; they must not count as a double click.
        for (Widget list : {configuredList(), availableList()})
            XtVaSetValues(list, XmNdoubleClickInterval, 0, nullptr);
    }

    Widget configuredList() const { return dialog.motifWidgets().configuredList.listWidget(); }
    Widget availableList() const { return dialog.motifWidgets().availableList.listWidget(); }
    // The list buttons by their place: "Remove" below the configured list, "Rescan" and "Add"
    // below the available one.
    Widget removeButton() const { return XtNameToWidget(form("configuredCamerasList"), "*btnForm.button0"); }
    // Both lists name their buttons alike, so the search has to start from the form of the right
    // list.
    Widget rescanButton() const { return XtNameToWidget(form("availableCamerasList"), "*btnForm.button0"); }
    Widget addButton() const { return XtNameToWidget(form("availableCamerasList"), "*btnForm.button1"); }
    // The leading asterisk lets the name match at any depth below the dialog's form.
    Widget form(const char* name) const { return XtNameToWidget(dialog.formWidget(), (std::string("*") + name).c_str()); }

    // Selects the positions with real clicks, the first plain and the others with Control held.
    static void select(Widget list, const std::vector<int>& positions) {
        // Positions count from 1, as Motif lists do. A plain click replaces the selection and a
        // Control click adds to it, so only the first click goes without the modifier.
        for (size_t i = 0; i < positions.size(); ++i) {
            BwFlushDisplay(XtWidgetToApplicationContext(list), list);
            ClickListEntry(list, positions[i], i == 0 ? 0 : ControlMask);
            const int position = positions[i];
            // Each click must have taken effect before the next is sent.
            ASSERT_TRUE(PumpUntil([&] {
                const std::vector<int> selected = ListSelection(list);
                return std::find(selected.begin(), selected.end(), position) != selected.end();
            }));
        }
        // The list reports its selection in ascending order, so clicks on 3 and then 1 are
        // compared as 1, 3.
        std::vector<int> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_TRUE(PumpUntil([&] { return ListSelection(list) == sorted; })) << ListSelection(list).size();
    }

    // Clicks the button and waits until the list shows the lines.
    static void pressUntil(Widget button, Widget list, const Lines& lines) {
        // The list changes some time after the click, so the lines are awaited and, on failure,
        // printed as they stand.
        clickSettled(button);
        EXPECT_TRUE(PumpUntil([&] { return ListTexts(list) == lines; })) << Joined(ListTexts(list));
    }

    static std::string Joined(const Lines& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += "[" + line + "]";
        return text;
    }

    class Dialog final : public MotifCameraEditorDialog {
    public:
        MotifWidgets& motifWidgets() const { return *static_cast<MotifWidgets*>(const_cast<Dialog*>(this)->widgets()); }
    };

    // The clients outlive the dialog, whose controller lets go of its client when destroyed.
    FixedEditorClient client;
    // Members are destroyed in reverse order: the dialog goes first, then simClient, which works
    // on the host's rig, and the host last.
    std::unique_ptr<FourCameraHostRig> host;
    std::unique_ptr<SimEditorClient> simClient;
    Dialog dialog;
};

}  // namespace

TEST_F(MotifCameraEditorDialogTest, TheOperatorRemovesAndAddsCamerasAndOkMakesThemTheHostsDefaults) {
    host = std::make_unique<FourCameraHostRig>();
    controllertest::SimHostControllerRig& rig = host->rig;
    ASSERT_TRUE(rig.system.isConnected());
    simClient = std::make_unique<SimEditorClient>(rig);
    SimEditorClient& client = *simClient;
    open(client);

    EXPECT_EQ("Camera Configuration", ShellTitle(dialog.formWidget()));
    EXPECT_EQ("Configured Cameras", LabelText(XtNameToWidget(form("configuredCamerasList"), "*titleLabel")));
    EXPECT_EQ("Available Cameras", LabelText(XtNameToWidget(form("availableCamerasList"), "*titleLabel")));
    EXPECT_EQ("Remove", LabelText(removeButton()));
    EXPECT_EQ("Rescan", LabelText(rescanButton()));
    EXPECT_EQ("Add", LabelText(addButton()));
    // The selection policy resource is one unsigned char, and XtVaGetValues writes through the
    // pointer at the resource's own size, so the variable must have that type.
    unsigned char policy = 0;
    XtVaGetValues(configuredList(), XmNselectionPolicy, &policy, nullptr);
    EXPECT_EQ(XmEXTENDED_SELECT, policy);
    // The buttons stay usable with nothing selected.
    for (Widget button : {removeButton(), rescanButton(), addButton()})
        EXPECT_TRUE(XtIsSensitive(button)) << "a button follows the empty selection";
    EXPECT_EQ((Lines{"  Camera 1 (n1)", "  Camera 2 (n2)", "  Camera 3 (n3)", "  Camera 4 (n4)"}),
              ListTexts(configuredList()));
    EXPECT_TRUE(ListTexts(availableList()).empty());

    // Removing n1 and n3 renumbers the rest, so n2 becomes Camera 1 and n4 Camera 2, and the
    // removed names turn up in the available list.
    select(configuredList(), {3, 1});
    pressUntil(removeButton(), configuredList(), {"  Camera 1 (n2)", "  Camera 2 (n4)"});
    EXPECT_EQ((Lines{"n1", "n3"}), ListTexts(availableList()));
    // Position 2 of the available list is n3. An added camera goes to the end and not back to its
    // old place, which gives n2, n4, n3.
    select(availableList(), {2});
    pressUntil(addButton(), configuredList(), {"  Camera 1 (n2)", "  Camera 2 (n4)", "  Camera 3 (n3)"});
    EXPECT_EQ((Lines{"n1"}), ListTexts(availableList()));

    clickSettled(dialog.okButton());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
    EXPECT_EQ((std::vector<std::string>{"n2,n4,n3"}), client.applied);
    ASSERT_TRUE(rig.system.isConnected());
    // The main window's camera buttons follow the new order, so the change went through to the
    // connected system.
    EXPECT_EQ((std::vector<std::string>{"n2", "n4", "n3"}), rig.view.toggles);

    dialog.show();
    EXPECT_EQ((Lines{"  Camera 1 (n2)", "  Camera 2 (n4)", "  Camera 3 (n3)"}), ListTexts(configuredList()));
    // Each showing of the dialog searches once, the first in open() and the second just above.
    EXPECT_EQ(2, client.rescans);
}

TEST_F(MotifCameraEditorDialogTest, CamerasWithNamesLongerThanShownAreFoundShownCutAndGoBackWhole) {
    host = std::make_unique<FourCameraHostRig>(std::vector<std::string>{"--name-bytes", "300"});
    controllertest::SimHostControllerRig& rig = host->rig;
    ASSERT_TRUE(rig.system.isConnected());
    simClient = std::make_unique<SimEditorClient>(rig);
    SimEditorClient& client = *simClient;
    // The host's names are the word and two-byte characters up to 300 bytes; the lists show them
    // cut where a window cuts a name, the character across the bound left out.
    const auto whole = [](const char* word) {
        std::string name = word;
        while (name.size() < 300)
            name += "\xc3\xa9";
        return name;
    };
    // A character is added only if both its bytes fit: a bound of 7 bytes, for instance, would
    // give the word and two characters, 6 bytes in all.
    const auto shown = [](const char* word) {
        std::string name = word;
        while (name.size() + 2 <= static_cast<size_t>(BhDovraProtocol::kMaxNameBytes))
            name += "\xc3\xa9";
        return name;
    };
    const auto line = [&](int camera, const char* word) {
        return "  Camera " + std::to_string(camera) + " (" + shown(word) + ")";
    };
    open(client);
    EXPECT_EQ((Lines{line(1, "n1"), line(2, "n2"), line(3, "n3"), line(4, "n4")}), ListTexts(configuredList()));

    select(configuredList(), {2, 4});
    pressUntil(removeButton(), configuredList(), {line(1, "n1"), line(2, "n3")});
    ASSERT_EQ((Lines{shown("n2"), shown("n4")}), ListTexts(availableList())) << "the search found them";
    // Position 2 is n4, so n2 stays out and the configured order becomes n1, n3, n4.
    select(availableList(), {2});
    pressUntil(addButton(), configuredList(), {line(1, "n1"), line(2, "n3"), line(3, "n4")});

    clickSettled(dialog.okButton());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
    // The lists hold cut names, so applying the shown text would send names the host does not
    // have.
    EXPECT_EQ((std::vector<std::string>{whole("n1") + "," + whole("n3") + "," + whole("n4")}), client.applied);
    ASSERT_TRUE(rig.system.isConnected()) << "the host took the names as its own";
    ASSERT_EQ(3, rig.system.cameraCount());
    const char* const words[] = {"n1", "n3", "n4"};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(whole(words[index]), rig.system.cameraName(index).cStr()) << index;
}

TEST_F(MotifCameraEditorDialogTest, ARescanTakesTheMarkAwayKeepingTheSelectionAndCancelDropsTheEdit) {
    // The camera x is configured but not among the available names, which gives its line the U
    // mark. The available list leaves out names already configured, so only c remains there.
    client.configured = names({"a", "x", "b"});
    client.available = names({"a", "b", "c"});
    open(client);
    EXPECT_EQ((Lines{"  Camera 1 (a)", "U Camera 2 (x)", "  Camera 3 (b)"}), ListTexts(configuredList()));
    EXPECT_EQ((Lines{"c"}), ListTexts(availableList()));

    select(configuredList(), {2});
    // Now the search finds x, and its mark must go.
    client.available = names({"a", "b", "x", "c"});
    pressUntil(rescanButton(), configuredList(), {"  Camera 1 (a)", "  Camera 2 (x)", "  Camera 3 (b)"});
    EXPECT_EQ((std::vector<int>{2}), ListSelection(configuredList()));
    EXPECT_EQ(2, client.rescans);

    // Nothing is selected anew: Remove works on the selection that outlived the rescan.
    pressUntil(removeButton(), configuredList(), {"  Camera 1 (a)", "  Camera 2 (b)"});
    EXPECT_EQ((Lines{"x", "c"}), ListTexts(availableList()));
    struct Case {
        const char* label;
        bool windowManager;
    } cases[] = {{"the Cancel button", false}, {"the window manager's close", true}};
    // Both ways of closing must act as Cancel, applying nothing, and the next showing starts again
    // from the client's names with x back in second place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.windowManager)
            SendDeleteWindow(ShellOf(dialog.formWidget()));
        else
            clickSettled(dialog.cancelButton());
        ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
        EXPECT_TRUE(client.applied.empty());
        dialog.show();
        EXPECT_EQ((Lines{"  Camera 1 (a)", "  Camera 2 (x)", "  Camera 3 (b)"}), ListTexts(configuredList()))
            << "the edit outlived the dialog";
        // The next pass clicks in the dialog, so it has to be on the screen again.
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(configuredList()); }));
    }
}

TEST_F(MotifCameraEditorDialogTest, OkWithAnUnnamedCameraShowsWhyAndKeepsTheDialogOpen) {
    // The null stands for a camera without a name, and its line ends after the number with no
    // parentheses.
    client.configured = names({"a", nullptr});
    client.available = names({"a"});
    open(client);
    EXPECT_EQ((Lines{"  Camera 1 (a)", "  Camera 2"}), ListTexts(configuredList()));

    std::string shown;
    Widget over = dialog.formWidget();
    // The answerer is set up before OK is clicked, since the message box is modal and has to be
    // answered while it is open. The first function finds the box, the second reads its text and
    // closes it.
    ModalAnswerer answerer([over] { return FindDialog(over, "exceptionDialog"); },
                           [&shown](Widget box) {
                               // The text is read before the click, as the box may be gone
                               // afterwards.
                               shown = BwTextGetStringRaw(XtNameToWidget(box, "*text")).cStr();
                               clickSettled(XtNameToWidget(box, "*CloseBtn"));
                           });
    clickSettled(dialog.okButton());
    ASSERT_TRUE(PumpUntil([&] { return answerer.answered(); }));
    EXPECT_NE(std::string::npos, shown.find("Some cameras do not have names.")) << shown;
    // Events still waiting are handled first, so that a late closing of the dialog would be
    // noticed.
    PumpPending();
    EXPECT_TRUE(dialog.isShown());
    EXPECT_TRUE(client.applied.empty());
}
