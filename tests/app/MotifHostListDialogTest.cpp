// Tests of the host list and host entry dialogs of the main window: hosts added, edited, removed and chosen with real input, connections to the simulated host and the acquisition-host file they write.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MotifMainWindow.h"
#include "app/Storage.h"
#include "hostclient/BhAcquireHosts.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/ListEntries.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatusText.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtFileInfo.h"
#include "widgets/BwEvents.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using camerasystemtest::hostText;
using simhosttest::SimHostProcess;

namespace {

using Lines = std::vector<std::string>;

// Drives the host list and host entry dialogs through clicks and checks the result in three
// places: the widgets, the window's controller and camera system, and the acquisition-host file.
// Widgets are looked up by name on each call, because the list dialog does not exist before its
// first use. A test opens the list first, since the helpers that enter, select and answer click on
// widgets inside it. Entries change only the dialog's list until OK or a double click connects;
// that connection then writes the file. A derived fixture covers a command-line host text that is
// refused at the start.
class MotifHostListDialogTest : public mainwintest::MainWindowFixture {
protected:
    // The widgets of the two dialogs by their names; null before they are made.
    Widget listForm() const { return NamedIn(hostListDialog(), "*list"); }
    Widget listWidget() const { return NamedIn(listForm(), "*scrolledList"); }
    // "Add...", "Edit..." and "Remove" by their place in the list's button area.
    Widget listButton(int index) const { return NamedIn(listForm(), ("*btnForm.button" + std::to_string(index)).c_str()); }
    Widget hostDialog() const { return NamedIn(hostListDialog(), "*hostDialog"); }
    Widget hostField() const { return NamedIn(hostDialog(), "*valueText"); }
    std::string hostTextValue() const { return BwTextFieldGetString(hostField()).cStr(); }
    // A null widget is passed on instead of being given to XtNameToWidget, which needs a real
    // reference widget. Lookups can therefore be chained, as hostField() does through
    // hostDialog(), and wait conditions may run before a dialog is made.
    static Widget NamedIn(Widget widget, const char* name) {
        return widget != nullptr ? XtNameToWidget(widget, name) : nullptr;
    }

    // Opens the host list and waits until it shows.
    void openList() {
        window->openHostList();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(listWidget()); }));
        // With the interval at 0, two clicks on entries in quick succession stay two single
        // clicks. Otherwise a selectEntry() soon after another click could count as a double click
        // and start a connection.
        XtVaSetValues(listWidget(), XmNdoubleClickInterval, doubleClickInterval, nullptr);
    }
    static void clickSettled(Widget widget) {
        BwFlushDisplay(XtWidgetToApplicationContext(widget), widget);
        Click(widget);
    }
    // Presses the list button, then enters text in the host entry dialog with its OK button.
    void enterHost(int button, const std::string& text) {
        clickSettled(listButton(button));
        ASSERT_TRUE(PumpUntil([&] { return IsShown(hostDialog()); }));
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(hostField()); }));
        // The text replaces what the field holds, so the same helper serves Add, where the field
        // is empty, and Edit, where it holds the selected entry.
        BwTextFieldSetString(hostField(), text.c_str());
        clickSettled(DialogButton(hostDialog(), "OKBtn"));
        // A text that the dialog refuses keeps it up, so the wait fails here. The ASSERT leaves
        // only this helper: the calling test runs on with a failure recorded.
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostDialog()); }));
    }
    // Positions count from 1, as Motif lists count them. The wait compares the whole selection, so
    // it also fails if a second entry stays selected.
    void selectEntry(int position) {
        BwFlushDisplay(app(), listWidget());
        ClickListEntry(listWidget(), position);
        ASSERT_TRUE(PumpUntil([&] { return ListSelection(listWidget()) == std::vector<int>{position}; }));
    }
    // Answers the message box that a press brings up and returns its text.
    std::string answerBox(Widget over, const char* name, const std::function<void()>& press) {
        std::string shown;
        // The answerer is set up before press() runs, so that a box whose opening does not return
        // until it is closed can still be answered. It writes into shown, which must outlive it.
        ModalAnswerer answerer([over, name] { return FindDialog(over, name); },
                               [&shown](Widget box) {
                                   Widget text = XtNameToWidget(box, "*text");
                                   // Two kinds of box are handled: one with a text widget of its
                                   // own, and a Motif message box, whose message is read instead.
                                   // The button is chosen the same way, with the OK button as the
                                   // fallback.
                                   shown = text != nullptr ? BwTextGetStringRaw(text).cStr() : MessageBoxText(box);
                                   Widget button = XtNameToWidget(box, "*CloseBtn");
                                   if (button == nullptr)
                                       button = XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON);
                                   clickSettled(button);
                               });
        press();
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // If no box comes, the caller gets an empty string.
        EXPECT_TRUE(PumpUntil([&] { return answerer.answered(); })) << name;
        PumpPending();
        return shown;
    }

    std::string hostLabel() const { return LabelText(XtNameToWidget(window->mainForm(), "*hostValue")); }
    bool hostsFileExists() const { return BtFileExists((configDir / "acquirehosts.dat").c_str()); }
    // The file's hosts, the current one in brackets.
    std::string hostsFile() const {
        // A fresh object is loaded on each call, so the result shows what is on disk and not the
        // list the window holds in memory.
        BhAcquireHosts file;
        if (!file.load())
            return "<unreadable>";
        std::string text;
        for (int i = 0; i < file.hostCount(); ++i) {
            const std::string name = file.hosts()[i].cStr();
            // Hosts a and b with current index 1 give "a,[b]". A current index that matches no
            // entry gives no brackets at all.
            text += (i ? "," : "") + (i == file.currentIndex() ? "[" + name + "]" : name);
        }
        return text;
    }

    // In milliseconds. It reaches the list widget only when it is set there, so a test that
    // changes it while the list is open must also set the resource again.
    int doubleClickInterval = 0;
};

}  // namespace

TEST_F(MotifHostListDialogTest, AnAddedHostIsSelectedAndWrittenToTheFileOnlyOnceConnected) {
    SimHostProcess process(camerasystemtest::simhostProgram(), {"--port", "0", "--cameras", "2"}, 1);
    const std::string host = hostText(process, 1);
    // This has to come before openList(), which makes the dialog.
    EXPECT_EQ(nullptr, hostListDialog()) << "the dialog was made before its first use";
    openList();
    EXPECT_EQ("Acquistion Host(s)", ShellTitle(hostListDialog()));
    EXPECT_EQ("Add...", LabelText(listButton(0)));
    EXPECT_EQ("Edit...", LabelText(listButton(1)));
    EXPECT_EQ("Remove", LabelText(listButton(2)));
    EXPECT_TRUE(XtIsSensitive(listButton(0)));
    EXPECT_FALSE(XtIsSensitive(listButton(1)));
    EXPECT_FALSE(XtIsSensitive(listButton(2)));
    EXPECT_TRUE(ListTexts(listWidget()).empty());

    // OK with nothing selected refuses.
    EXPECT_EQ("Select an acquisition host.",
              answerBox(hostListDialog(), "errorMessageBox", [&] { clickSettled(DialogButton(hostListDialog(), "OKBtn")); }));
    EXPECT_TRUE(IsShown(hostListDialog()));

    // An empty host text is refused and the entry dialog stays up.
    clickSettled(listButton(0));
    ASSERT_TRUE(PumpUntil([&] { return IsShown(hostDialog()); }));
    EXPECT_EQ("Add Host", ShellTitle(hostDialog()));
    EXPECT_EQ("Host:", LabelText(NamedIn(hostDialog(), "*valueLabel")));
    // XtVaGetValues writes through these pointers in the size of each resource: XmNcolumns is a
    // short and XmNmaxLength an int. A variable of another type would be filled wrongly.
    short columns = 0;
    int maxLength = 0;
    XtVaGetValues(hostField(), XmNcolumns, &columns, XmNmaxLength, &maxLength, nullptr);
    EXPECT_EQ(80, columns);
    EXPECT_EQ(450, maxLength);
    EXPECT_EQ(XtParent(listForm()), XtParent(ShellOf(hostDialog())))
        << "the entry dialog is not a child of the host list's inner area";
    EXPECT_EQ("Enter a host name.",
              answerBox(hostDialog(), "errorMessageBox", [&] { clickSettled(DialogButton(hostDialog(), "OKBtn")); }));
    EXPECT_TRUE(IsShown(hostDialog()));
    // So is a host text that names no host, with its own reason; nothing is added.
    BwTextFieldSetString(hostField(), "2#");
    EXPECT_EQ("Invalid format for disabled host 2#.",
              answerBox(hostDialog(), "errorMessageBox", [&] { clickSettled(DialogButton(hostDialog(), "OKBtn")); }));
    EXPECT_TRUE(IsShown(hostDialog()));
    EXPECT_TRUE(ListTexts(listWidget()).empty());
    clickSettled(DialogButton(hostDialog(), "CancelBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostDialog()); }));

    enterHost(0, host);
    EXPECT_EQ((Lines{host}), ListTexts(listWidget()));
    // The new entry is selected without a click, which is what makes Edit and Remove available
    // below.
    EXPECT_EQ((std::vector<int>{1}), ListSelection(listWidget()));
    EXPECT_TRUE(XtIsSensitive(listButton(1)));
    EXPECT_TRUE(XtIsSensitive(listButton(2)));
    EXPECT_FALSE(hostsFileExists()) << "adding wrote the file";
    EXPECT_EQ("", hostTextValue()) << "the field kept the text";

    clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_TRUE(window->cameraSystem().isConnected());
    EXPECT_EQ("[" + host + "]", hostsFile());
    EXPECT_EQ(host, hostLabel());
    // Being connected does not prove that frames are shown. The timecode leaves its placeholder
    // only when an update has run.
    ASSERT_TRUE(PumpUntil([&] { return LabelText(XtNameToWidget(window->mainForm(), "*timecodeValue")) != "--:--:--:--"; })) << "the update cycle did not run";
}

TEST_F(MotifHostListDialogTest, EditingAndRemovingChangeTheListOnlyAndADoubleClickConnects) {
    SimHostProcess process(camerasystemtest::simhostProgram(), {"--port", "0"}, 1);
    const std::string second = hostText(process, 1);
    // Nothing listens on port 1: a connection to it is refused at once.
    const std::string refused = "127.0.0.1:1";
    window->controller().hosts().addHost("old-a");
    window->controller().hosts().addHost("old-b");
    window->controller().hosts().addHost(refused.c_str());
    // The index counts from 0 and the list from 1, so index 1, "old-b", must appear as selected
    // position 2.
    window->controller().hosts().setCurrentIndex(1);
    openList();
    EXPECT_EQ((Lines{"old-a", "old-b", refused}), ListTexts(listWidget()));
    EXPECT_EQ((std::vector<int>{2}), ListSelection(listWidget())) << "the current host is not selected";

    // This first round only checks that the dialog starts with the selected text, then cancels.
    // The entry must still be "old-b" when enterHost() edits it next.
    clickSettled(listButton(1));
    ASSERT_TRUE(PumpUntil([&] { return IsShown(hostDialog()); }));
    EXPECT_EQ("Edit Host", ShellTitle(hostDialog()));
    EXPECT_EQ("old-b", hostTextValue());
    clickSettled(DialogButton(hostDialog(), "CancelBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostDialog()); }));
    enterHost(1, second);
    EXPECT_EQ((Lines{"old-a", second, refused}), ListTexts(listWidget()));
    EXPECT_EQ((std::vector<int>{2}), ListSelection(listWidget()));

    selectEntry(1);
    clickSettled(listButton(2));
    // Removing "old-a" moves the others up: second is now at position 1 and the refused host at
    // position 2, which the selections below rely on.
    ASSERT_TRUE(PumpUntil([&] { return ListTexts(listWidget()).size() == 2; }));
    EXPECT_EQ((Lines{second, refused}), ListTexts(listWidget()));
    EXPECT_FALSE(hostsFileExists()) << "editing or removing wrote the file";
    // The three are still old-a, old-b and the refused host, since the dialog's edits have not
    // been handed over.
    EXPECT_EQ(3, window->controller().hosts().hostCount()) << "the controller's list changed before a connection";

    // A host that does not answer leaves the dialog open and the lists and the file as they were.
    selectEntry(2);
    const std::string failure = answerBox(hostListDialog(), "exceptionDialog", [&] {
        clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    });
    EXPECT_FALSE(failure.empty());
    EXPECT_TRUE(IsShown(hostListDialog()));
    EXPECT_FALSE(hostsFileExists());
    EXPECT_EQ(3, window->controller().hosts().hostCount());

    // A double click on an entry connects to it as OK does.
    selectEntry(1);
    // Five seconds is ample for the two clicks below to count as one double click even on a slow
    // machine. At 0 they would be two single clicks.
    doubleClickInterval = 5000;
    XtVaSetValues(listWidget(), XmNdoubleClickInterval, doubleClickInterval, nullptr);
    ClickListEntry(listWidget(), 1);
    ClickHere(display());
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_TRUE(window->cameraSystem().isConnected());
    // Position 1 was chosen, so index 0 is current and bracketed. The refused host is saved too,
    // because the whole list is taken over and not just the host connected.
    EXPECT_EQ("[" + second + "]," + refused, hostsFile());
    EXPECT_EQ(second, hostLabel()) << "the label names the hosts connected";
}

TEST_F(MotifHostListDialogTest, CancelClosesEveryConnectionAndTwoHostsInOneTextStayOneEntry) {
    SimHostProcess process(camerasystemtest::simhostProgram(), {"--port", "0", "--cameras", "2", "--port", "0"}, 2);
    const std::string both = hostText(process, 2);
    openList();
    enterHost(0, both);
    clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_EQ(2, window->cameraSystem().hostSet().hosts.size);
    // Brackets around the whole text prove a single entry: with two entries only the current one
    // would be bracketed.
    EXPECT_EQ("[" + both + "]", hostsFile());

    clickSettled(XtNameToWidget(window->mainForm(), "*hostBtn"));
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(listWidget()); }));
    // The Host button has already ended the connection by the time the list shows, before Cancel
    // is pressed.
    EXPECT_FALSE(window->cameraSystem().isConnected());
    EXPECT_EQ((Lines{both}), ListTexts(listWidget()));
    EXPECT_EQ((std::vector<int>{1}), ListSelection(listWidget()));

    clickSettled(DialogButton(hostListDialog(), "CancelBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_EQ(0, window->cameraSystem().hostSet().hosts.size);
    EXPECT_EQ(both + " [not connected]", hostLabel()) << "the label names the hosts that were connected";
    // An id of 0 stands for no timer pending.
    EXPECT_EQ(window->timerId(), XtIntervalId(0)) << "the update timer still runs";
}

TEST_F(MotifHostListDialogTest, HostsOfTheFileAreListedEscapedAndKeptAsTheyAre) {
    SimHostProcess process(camerasystemtest::simhostProgram(), {"--port", "0"}, 1);
    const std::string good = hostText(process, 1);
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows; "\x8ab" would be read as one escape.
    configDir.writeFile("acquirehosts.dat", "HOSTS {\n  " + good + "\n  a\x01\x8a" "b\n}\nCURRENT: " + good + "\n");
    // Two hosts and no command-line host: the list opens without a connection.
    window->start();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(listWidget()); }));
    // The four bytes of the second host appear as ten characters: a, two escapes of four
    // characters each, and b.
    EXPECT_EQ((Lines{good, "a\\x01\\x8ab"}), ListTexts(listWidget()));
    EXPECT_EQ((std::vector<int>{1}), ListSelection(listWidget()));

    // The connection takes the entries over as the acquisition-host list, which is saved.
    clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_TRUE(window->cameraSystem().isConnected());
    EXPECT_EQ("[" + good + "],a\x01\x8a" "b", hostsFile()) << "the entry shown escaped was not kept as it was";
}

namespace {

// A command-line host text that names no host or no port: the start shows its reasons in a box
// and opens the host list with the text selected below the file's hosts, connected to nothing.
class RefusedCommandLineHostTest : public MotifHostListDialogTest {
protected:
    static constexpr const char* kRefused = "127.0.0.1:abc";

    // Writes fileHost as the only and current host, then starts the window with the refused text.
    // Call it inside ASSERT_NO_FATAL_FAILURE, since a failed wait here ends only this helper.
    void startRefused(const std::string& fileHost) {
        configDir.writeFile("acquirehosts.dat", "HOSTS {\n  " + fileHost + "\n}\nCURRENT: " + fileHost + "\n");
        window->setCommandLineHost(kRefused);
        std::string shown;
        // It must be in place before start(), which brings up the box itself.
        ModalAnswerer answerer([this] { return FindDialog(window->mainForm(), "exceptionDialog"); },
                               [&shown](Widget box) {
                                   shown = BwTextGetStringRaw(XtNameToWidget(box, "*text")).cStr();
                                   clickSettled(XtNameToWidget(box, "*CloseBtn"));
                               });
        window->start();
        ASSERT_TRUE(PumpUntil([&] { return answerer.answered() && IsWidgetViewable(listWidget()); }));
        EXPECT_EQ("Invalid port number for host 127.0.0.1:abc.", shown);
        // The list was opened by start() and not by openList(), so the interval has to be set
        // here.
        XtVaSetValues(listWidget(), XmNdoubleClickInterval, doubleClickInterval, nullptr);
        EXPECT_FALSE(window->cameraSystem().isConnected()) << "the file's only host was connected instead";
        EXPECT_EQ((Lines{fileHost, kRefused}), ListTexts(listWidget()));
        EXPECT_EQ((std::vector<int>{2}), ListSelection(listWidget()));
    }
};

}  // namespace

TEST_F(RefusedCommandLineHostTest, CorrectedInTheHostListItConnectsAndIsSavedAsCorrected) {
    SimHostProcess process(camerasystemtest::simhostProgram(), {"--port", "0"}, 1);
    const std::string good = hostText(process, 1);
    // The file's host is one that refuses connections, so the connection below can only come from
    // the corrected entry.
    ASSERT_NO_FATAL_FAILURE(startRefused("127.0.0.1:1"));

    // The refused text is already selected at position 2, so Edit replaces it in place and the
    // file's host stays first.
    enterHost(1, good);
    EXPECT_EQ((Lines{"127.0.0.1:1", good}), ListTexts(listWidget()));
    clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_TRUE(window->cameraSystem().isConnected());
    EXPECT_EQ("127.0.0.1:1,[" + good + "]", hostsFile());
}

TEST_F(RefusedCommandLineHostTest, ItIsNeverSavedWithTheListNorAtExit) {
    SimHostProcess process(camerasystemtest::simhostProgram(), {"--port", "0"}, 1);
    const std::string good = hostText(process, 1);
    ASSERT_NO_FATAL_FAILURE(startRefused(good));
    // The refusal and the opening of the list have left the file as it was written.
    EXPECT_EQ("[" + good + "]", hostsFile());

    selectEntry(1);
    clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    EXPECT_TRUE(window->cameraSystem().isConnected());
    EXPECT_EQ("[" + good + "]", hostsFile());

    // Once a connection runs the list no longer offers it.
    clickSettled(XtNameToWidget(window->mainForm(), "*hostBtn"));
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(listWidget()); }));
    EXPECT_EQ((Lines{good}), ListTexts(listWidget()));
    // Opening the list closed the connection, so it is made again: the exit below must happen
    // while connected.
    selectEntry(1);
    clickSettled(DialogButton(hostListDialog(), "OKBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(hostListDialog()); }));
    ASSERT_TRUE(window->cameraSystem().isConnected());

    window->exitMainWindow();
    // The fixture counts the exit, so the test can go on and read the file afterwards.
    EXPECT_EQ(1, exits);
    EXPECT_EQ("[" + good + "]", hostsFile());
}
