// Tests of the camera editor's controller: its line texts and marks, adding, removing and applying, over widgets that record what they are told.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/CameraEditorTestSupport.h"

using namespace editortest;

namespace {

/// Widgets whose lists are string vectors; the test sets the selections (from 0) and the
/// operator's actions go through the listener.
class RecordingWidgets final : public CameraEditorWindow::Widgets {
public:
    // A rewrite drops the selection, whereas updateConfiguredEntries keeps it. The two separate
    // counters let a test tell which way the editor took.
    void setConfiguredEntries(const BtDArray<CameraEditorWindow::ConfiguredCameraListEntry>& entries) override {
        ++configuredRewrites;
        configured.clear();
        marks.clear();
        configuredSelected.clear();
        for (int i = 0; i < entries.size; ++i) {
            configured.push_back(entries[i].text.cStr());
            marks.push_back(entries[i].unavailable);
        }
    }
    // Overwrites the lines in place and stops at the shorter of the two lists, so an update can
    // neither add nor remove a line.
    void updateConfiguredEntries(const BtDArray<CameraEditorWindow::ConfiguredCameraListEntry>& entries) override {
        ++configuredUpdates;
        for (int i = 0; i < entries.size && i < static_cast<int>(configured.size()); ++i) {
            configured[static_cast<size_t>(i)] = entries[i].text.cStr();
            marks[static_cast<size_t>(i)] = entries[i].unavailable;
        }
    }
    void setAvailableNames(const BtDArray<BtStr>& names) override {
        ++availableRewrites;
        available.clear();
        availableSelected.clear();
        for (int i = 0; i < names.size; ++i)
            available.push_back(names[i].cStr());
    }
    BtDArray<int> availableSelection() override { return lines(availableSelected); }
    BtDArray<int> configuredSelection() override { return lines(configuredSelected); }
    bool showStatus(BtExceptionHandler& status) override { return ShowStatusInto(status, shown); }
    void close() override { ++closes; }

    static BtDArray<int> lines(const std::vector<int>& selected) {
        BtDArray<int> result;
        for (int line : selected)
            result.append(line);
        return result;
    }

    Lines configured;
    std::vector<bool> marks;
    Lines available;
    std::vector<int> configuredSelected;
    std::vector<int> availableSelected;
    int configuredRewrites = 0;
    int configuredUpdates = 0;
    int availableRewrites = 0;
    std::vector<std::string> shown;
    int closes = 0;
};

class RecordingEditor final : public CameraEditorWindow {
public:
    // Lets go of the client while recorded still exists and widgets() still resolves to this
    // class. Once the base destructor runs, neither is true.
    ~RecordingEditor() override { setClient(nullptr); }
    Widgets* widgets() override { return &recorded; }
    RecordingWidgets recorded;
};

class CameraEditorWindowTest : public testing::Test {
protected:
    // The global handler outlives the test, so messages left in it would show up in the next one.
    void TearDown() override { BtGlobalExceptionHandler.clear(); }

    // Opens the editor over the client's names, the rescan reported at once.
    void open(const std::vector<const char*>& configured, const std::vector<const char*>& available) {
        // The names go in first: unless reportLater is set, the search reports before open
        // returns, and the lists are built from these names.
        client.configured = names(configured);
        client.available = names(available);
        editor.setClient(&client);
        editor.reset();
    }

    // The client outlives the editor, whose controller lets go of it when destroyed.
    FixedEditorClient client;
    RecordingEditor editor;
    // Declared after editor, since it binds to a member of it.
    RecordingWidgets& widgets = editor.recorded;
};

}  // namespace

TEST_F(CameraEditorWindowTest, LinesAreMarkedUnavailableOnlyOnceTheSearchHasReported) {
    // Set before open, which would otherwise include the report and leave no moment to check the
    // unmarked lines.
    client.reportLater = true;
    // The camera without a name reads "Camera 2" with no brackets and gets no mark even after the
    // report. Of the four, x is the named one that the search does not find, so it alone turns to
    // "U". Of b, a and c, only c is not configured and can be offered.
    open({"a", nullptr, "x", "b"}, {"b", "a", "c"});
    EXPECT_EQ(1, client.rescans);
    EXPECT_EQ((Lines{"  Camera 1 (a)", "  Camera 2", "  Camera 3 (x)", "  Camera 4 (b)"}), widgets.configured);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), widgets.marks);
    EXPECT_TRUE(widgets.available.empty());
    EXPECT_EQ(0, widgets.availableRewrites) << "the available list changed before the search reported";

    // The selected line is a probe: setConfiguredEntries would clear it, so its presence at the
    // end shows that both reports updated the list in place.
    widgets.configuredSelected = {2};
    client.report();
    EXPECT_EQ((Lines{"  Camera 1 (a)", "  Camera 2", "U Camera 3 (x)", "  Camera 4 (b)"}), widgets.configured);
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), widgets.marks);
    EXPECT_EQ((Lines{"c"}), widgets.available) << "configured cameras are not offered again";
    EXPECT_EQ(1, widgets.configuredRewrites) << "the report rebuilt the configured list instead of updating it";

    // A later search that finds the camera takes the mark away in place.
    client.available = names({"x", "c"});
    // The request goes through the editor to the client. reportLater is still set, so the report
    // follows by hand.
    widgets.listener->rescan();
    EXPECT_EQ(2, client.rescans);
    client.report();
    EXPECT_EQ("  Camera 3 (x)", widgets.configured[2]);
    EXPECT_EQ((std::vector<int>{2}), widgets.configuredSelected);
    EXPECT_EQ((Lines{"c"}), widgets.available);
}

TEST_F(CameraEditorWindowTest, AddingAndRemovingFollowTheSelectedLines) {
    open({"b"}, {"a", "b", "c", "d", "e"});
    ASSERT_EQ((Lines{"a", "c", "d", "e"}), widgets.available);

    widgets.availableSelected = {0, 2, 3};
    widgets.listener->addSelected();
    EXPECT_EQ((Lines{"  Camera 1 (b)", "  Camera 2 (a)", "  Camera 3 (d)", "  Camera 4 (e)"}), widgets.configured);
    EXPECT_EQ((Lines{"c"}), widgets.available);

    struct Case {
        const char* label;
        std::vector<int> selected;
        Lines configured;
        Lines available;
    } cases[] = {
        {"lines 3 and 1 in that order", {2, 0}, {"  Camera 1 (a)", "  Camera 2 (e)"}, {"b", "c", "d"}},
        {"nothing selected", {}, {"  Camera 1 (a)", "  Camera 2 (e)"}, {"b", "c", "d"}},
        {"every line", {1, 0}, {}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int rewrites = widgets.configuredRewrites;
        // Has to be set in each pass, because the rewrite of the pass before cleared it.
        widgets.configuredSelected = c.selected;
        widgets.listener->removeSelected();
        EXPECT_EQ(c.configured, widgets.configured);
        EXPECT_EQ(c.available, widgets.available);
        // A removal rewrites the list exactly once, whether it took out two lines or none.
        EXPECT_EQ(rewrites + 1, widgets.configuredRewrites);
    }

    // Adding with nothing selected rewrites both lists and changes nothing.
    const int rewrites = widgets.availableRewrites;
    // No selection needs clearing here: the last rewrite of the available list has emptied it.
    widgets.listener->addSelected();
    EXPECT_TRUE(widgets.configured.empty());
    EXPECT_EQ((Lines{"a", "b", "c", "d", "e"}), widgets.available);
    EXPECT_EQ(rewrites + 1, widgets.availableRewrites);
    // Adding and removing change only the editor's own list. The client hears of the edit with
    // apply.
    EXPECT_TRUE(client.applied.empty());
}

TEST_F(CameraEditorWindowTest, ANameConfiguredTwiceIsNotOfferedUntilBothAreRemoved) {
    open({"a", "a"}, {"a", "b"});
    EXPECT_EQ((Lines{"b"}), widgets.available);
    widgets.configuredSelected = {0};
    widgets.listener->removeSelected();
    EXPECT_EQ((Lines{"  Camera 1 (a)"}), widgets.configured);
    // One a is still configured, so the name stays withheld. Removing a line does not by itself
    // put its name back on offer.
    EXPECT_EQ((Lines{"b"}), widgets.available);
    widgets.configuredSelected = {0};
    widgets.listener->removeSelected();
    EXPECT_EQ((Lines{"a", "b"}), widgets.available);
}

TEST_F(CameraEditorWindowTest, NamesAreShownEscapedWhereTheyAreNotPrintableUtf8AndAppliedAsTheyCame) {
    // The byte e9 alone is not valid UTF-8 and is shown as the four characters \xe9, while c3 a9
    // is a valid letter and is shown unchanged. The tab is valid UTF-8 but not printable, so it
    // becomes \x09.
    open({"caf\xe9", "l\xc3\xa9o"}, {"caf\xe9", "a\tb", "l\xc3\xa9o"});
    EXPECT_EQ((Lines{"  Camera 1 (caf\\xe9)", "  Camera 2 (l\xc3\xa9o)"}), widgets.configured);
    EXPECT_EQ((Lines{"a\\x09b"}), widgets.available);
    // The selection is a line number, so the editor can add the name with its real tab rather than
    // the escaped text on display.
    widgets.availableSelected = {0};
    widgets.listener->addSelected();
    EXPECT_EQ("  Camera 3 (a\\x09b)", widgets.configured.at(2));
    widgets.listener->apply();
    // The escapes are for display only: the client gets the original bytes, with which it can find
    // the cameras again.
    EXPECT_EQ((std::vector<std::string>{"caf\xe9,l\xc3\xa9o,a\tb"}), client.applied);
}

TEST_F(CameraEditorWindowTest, ApplyRefusesUnnamedCamerasAndClosesUnlessTheClientLeftAnError) {
    // A camera without a name stops apply before the client is called, and the window stays open
    // so that the operator can correct the list.
    open({"a", nullptr}, {"a"});
    widgets.listener->apply();
    EXPECT_EQ((std::vector<std::string>{"E:Some cameras do not have names.\n"}), widgets.shown);
    EXPECT_TRUE(client.applied.empty());
    EXPECT_EQ(0, widgets.closes);

    // Takes out the unnamed camera, which leaves a as the list that the cases below apply.
    widgets.configuredSelected = {1};
    widgets.listener->removeSelected();
    struct Case {
        const char* label;
        std::string message;
        bool warns;
        int closes;
    } cases[] = {
        {"no message", "", false, 1},
        {"a warning", "slow host", true, 1},
        {"an error", "refused", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The records are emptied so that each case counts from zero. The edited list needs no
        // such step, as apply leaves it unchanged.
        widgets.shown.clear();
        widgets.closes = 0;
        client.applied.clear();
        client.applyMessage = c.message;
        client.applyWarns = c.warns;
        widgets.listener->apply();
        EXPECT_EQ((std::vector<std::string>{"a"}), client.applied);
        // A warning is shown just as an error is, but only the error keeps the window open.
        EXPECT_EQ(c.message.empty() ? 0u : 1u, widgets.shown.size());
        EXPECT_EQ(c.closes, widgets.closes);
        // The client's message travels in the status handed to apply, and nothing may be left over
        // in the global handler.
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    }
}

TEST_F(CameraEditorWindowTest, ANewClientStartsAFreshEditAndTheEditorLetsGoOfItsListeners) {
    open({"a"}, {"a", "b"});
    widgets.availableSelected = {0};
    widgets.listener->addSelected();
    // Confirms that there is an edit not yet applied, which the change of client must discard.
    ASSERT_EQ(2u, widgets.configured.size());

    FixedEditorClient second;
    second.configured = names({"z"});
    // The second client finds no cameras, so a report would turn the line into "U Camera 1 (z)".
    // Holding it back keeps the expected line unmarked.
    second.reportLater = true;
    editor.setClient(&second);
    // The old client is released by setClient itself, before reset is called.
    EXPECT_EQ(nullptr, client.listener);
    ASSERT_NE(nullptr, second.listener);
    editor.reset();
    EXPECT_EQ((Lines{"  Camera 1 (z)"}), widgets.configured);
    EXPECT_EQ(1, client.rescans) << "the old client was asked again";

    // second is destroyed at the end of this test, before the fixture's editor, so the editor must
    // not keep it as its client.
    editor.setClient(nullptr);
    EXPECT_EQ(nullptr, second.listener);
    EXPECT_EQ(nullptr, widgets.listener);
    // Without a client, reset has nobody to ask and must return without a search.
    editor.reset();
    EXPECT_EQ(1, second.rescans);
}

TEST(CameraEditorWindowSimHostTest, TheEditedCamerasBecomeTheHostsDefaultsAndTheNextOpeningShowsThem) {
    FourCameraHostRig host;
    controllertest::SimHostControllerRig& rig = host.rig;
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());

    SimEditorClient client(rig);
    // Declared after client and so destroyed before it, which lets the editor's destructor still
    // reach the client.
    RecordingEditor editor;
    RecordingWidgets& widgets = editor.recorded;
    editor.setClient(&client);
    editor.reset();
    EXPECT_EQ(1, client.rescans);
    EXPECT_EQ((Lines{"  Camera 1 (n1)", "  Camera 2 (n2)", "  Camera 3 (n3)", "  Camera 4 (n4)"}),
              widgets.configured);
    EXPECT_TRUE(widgets.available.empty());
    // All four cameras are configured, so the available list is empty with or without a report.
    // Only the rewrite count shows that the search came back.
    EXPECT_EQ(1, widgets.availableRewrites) << "the search did not report";

    widgets.configuredSelected = {0, 2};
    widgets.listener->removeSelected();
    EXPECT_EQ((Lines{"n1", "n3"}), widgets.available);
    widgets.availableSelected = {1};
    widgets.listener->addSelected();
    EXPECT_EQ((Lines{"n1"}), widgets.available);

    widgets.listener->apply();
    EXPECT_EQ((std::vector<std::string>{"n2,n4,n3"}), client.applied);
    EXPECT_TRUE(widgets.shown.empty()) << widgets.shown.front();
    EXPECT_EQ(1, widgets.closes);
    ASSERT_TRUE(rig.system.isConnected());
    // The view's toggles come from the new connection, which shows that the host took over the
    // names in the order applied.
    EXPECT_EQ((std::vector<std::string>{"n2", "n4", "n3"}), rig.view.toggles);

    // The second opening reads the names from the reconnected camera system, so it shows what the
    // host holds now.
    editor.reset();
    EXPECT_EQ((Lines{"  Camera 1 (n2)", "  Camera 2 (n4)", "  Camera 3 (n3)"}), widgets.configured);
    EXPECT_EQ((Lines{"n1"}), widgets.available);

    // A host that refuses keeps the connection; the main window's client shows the refusal
    // itself, so the editor closes.
    widgets.configuredSelected = {0, 1, 2};
    // With the three lines removed, apply passes an empty list to the controller.
    widgets.listener->removeSelected();
    widgets.listener->apply();
    EXPECT_EQ(2, widgets.closes);
    EXPECT_EQ(1u, rig.view.shown.size()) << "the refusal was not shown";
    EXPECT_TRUE(rig.system.isConnected());
    // The cameras of the first apply are still in force.
    EXPECT_EQ(3, rig.system.cameraCount());
}
