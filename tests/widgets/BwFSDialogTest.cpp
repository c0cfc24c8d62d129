// Tests of the file-selection dialog on real widgets over real directory trees: the listing
// (kinds, order, filters, broken patterns, hidden files and their marks), typed filter paths,
// navigation, the selection field, the directory history, new directories and the question
// that creates a missing one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "tests/support/DialogTest.h"
#include "tests/support/ListEntries.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtDirConfig.h"
#include "toolkit/BtDirHistLib.h"
#include "widgets/BwFSDialog.h"
#include "widgets/BwColors.h"
#include "widgets/BwListBox.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

#include "widgets/BwMotif.h"

namespace {

using Texts = std::vector<std::string>;

// A path that does not exist, or that stat cannot reach, gives false instead of a test failure, so
// a test can also assert that a directory was not made. Since stat follows links, a link to a
// directory counts as one.
bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Sets the access and the modification time to the same whole second. An ASSERT in a void helper
// leaves only the helper, so after a failure here the caller still goes on, with the failure
// recorded.
void setModTime(const std::string& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

std::string fieldText(Widget field) { return BwTextFieldGetString(field).cStr(); }

// A message box's text with its wrapping undone.
std::string unwrapped(std::string text) {
    // Each line break becomes exactly one space and nothing else changes, so the result matches a
    // one-line text only where the wrapping put the break in place of a space.
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
    }
    return text;
}

// The dialog object exists from the start, but its widgets are not created in SetUp. A test can
// therefore still set members or X resources that have to be in place first, and then call open()
// or create() itself.
class BwFSDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Every test has a history context of its own: the history lives for the whole process.
        context = std::string("test-") + testing::UnitTest::GetInstance()->current_test_info()->name();
        dialog.historyContext = context.c_str();
        // The trailing slash matters: the dialog reports its directories with one, so dir can be
        // compared with currentDirectory() directly and file names can be appended to it as they
        // are.
        dir = scratch.path() + "/";
        mkdir((dir + "b_dir").c_str(), 0755);
        mkdir((dir + "a_dir").c_str(), 0755);
        scratch.writeFile("zeta.thr", "z");
        scratch.writeFile("alpha.msk", "a");
        scratch.writeFile("mid.thr", "m");
        mkfifo((dir + "pipe").c_str(), 0644);
        // The target is never made, so the link exists while a stat through it fails. It gets no
        // time of its own below, because utimes follows the link and would fail too.
        symlink((dir + "nowhere").c_str(), (dir + "dangling").c_str());
        // The times come last because adding an entry to a directory changes that directory's own
        // time. By age, newest first, the files run mid.thr (3000), alpha.msk (2000), zeta.thr
        // (1000), pipe (500), which differs from their order by name, so the two sort keys cannot
        // be confused.
        setModTime(dir + "zeta.thr", 1000);
        setModTime(dir + "mid.thr", 3000);
        setModTime(dir + "alpha.msk", 2000);
        setModTime(dir + "pipe", 500);
        setModTime(dir + "a_dir", 5000);
        setModTime(dir + "b_dir", 4000);
    }

    // May be called again in one test: the widgets are made the first time only, and later calls
    // move the same dialog to another directory. Passing the directory itself as the selected path
    // leaves the selection field without a file name. The wait is needed because simulated clicks
    // reach a list only once its window is on the screen.
    void open(const std::string& directory) {
        if (dialog.isNotCreated())
            dialog.create(parent, "fsDialog");
        dialog.setDirectory(directory.c_str(), false);
        dialog.setSelectedPath(directory.c_str());
        dialog.show();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.fileList.listWidget()); }));
        PumpPending();
        // Quick clicks in a row must not count as double clicks, unless a test asks for them.
        XtVaSetValues(dialog.dirList.listWidget(), XmNdoubleClickInterval, 0, nullptr);
        XtVaSetValues(dialog.fileList.listWidget(), XmNdoubleClickInterval, 0, nullptr);
    }

    Texts dirs() { return ListTexts(dialog.dirList.listWidget()); }
    Texts files() { return ListTexts(dialog.fileList.listWidget()); }

    // Return in a field of the dialog, typed for real.
    void pressReturnIn(Widget field, const std::string& text) {
        // A simulated key goes to whichever window has the X focus, so three things must hold
        // before the tap: the field is the shell's traversal target, the shell has the server's
        // focus, and Motif reports the field as its focus widget. XSync then makes the server
        // handle the key before the pending events are drained.
        BwTextFieldSetString(field, text.c_str());
        XmProcessTraversal(field, XmTRAVERSE_CURRENT);
        ASSERT_TRUE(FocusWindow(dialog.shellWidget()));
        ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(field) == field; }));
        TapKey(XK_Return);
        XSync(display(), False);
        PumpPending();
    }

    // Button 3 held down on the file entry until the hidden-file menu shows.
    void pressMenuOn(int position) {
        // Positions count from 1, as in Motif lists. The toggle's pointer is tested for null first
        // because the menu does not exist before its first use. The button is still down on
        // return, so a call must be followed by releaseMenuOnToggle(), or the pressed button would
        // carry over into later clicks.
        int x = 0, y = 0;
        ASSERT_TRUE(ListEntryCentre(dialog.fileList.listWidget(), position, &x, &y));
        MovePointer(dialog.fileList.listWidget(), x, y);
        XTestFakeButtonEvent(display(), Button3, True, CurrentTime);
        XSync(display(), False);
        ASSERT_TRUE(
            PumpUntil([&] { return dialog.hiddenToggle != nullptr && IsWidgetViewable(dialog.hiddenToggle); }));
        PumpPending();
    }

    // ... and released over "Hidden".
    void releaseMenuOnToggle() {
        Dimension width = 0, height = 0;
        XtVaGetValues(dialog.hiddenToggle, XmNwidth, &width, XmNheight, &height, nullptr);
        // The menu has to see the pointer enter the toggle before the button comes up, since the
        // release acts on the item under the pointer. Hence the sync and the pumping between the
        // move and the release. The effect of the release is not awaited here; the caller pumps
        // until it shows.
        MovePointer(dialog.hiddenToggle, width / 2, height / 2);
        XSync(display(), False);
        PumpPending();
        XTestFakeButtonEvent(display(), Button3, False, CurrentTime);
        XSync(display(), False);
    }

    // Answers the next question over the dialog with the button of the child kind.
    static Widget question(Widget over) { return FindMessageBox(over, "questionMessageBox"); }

    ScratchDir scratch;
    std::string dir;
    std::string context;
    // Declared last and so destroyed first, while the scratch directory and the context string
    // still exist.
    BwFSDialog dialog;
};

TEST_F(BwFSDialogTest, ListsDirectoriesAndFilesApartAndLeavesOutTheConfigurationFile) {
    // The content is deliberately not valid, so the listing has to leave the file out by its name
    // and also has to survive failing to read it.
    scratch.writeFile(BtDirConfigFileName, "not even a configuration");
    open(dir);
    EXPECT_EQ(dialog.currentDirectory(), dir.c_str());
    EXPECT_EQ(dirs(), (Texts{"..", "a_dir", "b_dir"}));
    // The FIFO is a file; the broken link is left out.
    EXPECT_EQ(files(), (Texts{"alpha.msk", "mid.thr", "pipe", "zeta.thr"}));
    EXPECT_EQ(fieldText(dialog.filterText), dir + "*");
    EXPECT_EQ(fieldText(dialog.selectionText), dir);

    // setDirectory alone does not refill the lists, so reread() has to follow. The root has no
    // parent, which is why ".." must be missing there.
    dialog.setDirectory("/", false);
    dialog.reread();
    EXPECT_EQ(dialog.currentDirectory(), "/");
    const Texts root = dirs();
    // Stops the test before front() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root.front(), "..");
}

TEST_F(BwFSDialogTest, SortsByNameOrTimeAndTheArrowReversesBothLists) {
    open(dir);
    // Choosing the time key also switches to descending, so the newest file comes first: 3000,
    // 2000, 1000, 500. The directories have 5000 and 4000, which happens to give the same order as
    // their names; only the reversal below tells the two apart.
    Click(dialog.sortByModTimeToggle);
    ASSERT_TRUE(PumpUntil([&] { return dialog.sortKey == 2; }));
    PumpPending();
    EXPECT_TRUE(dialog.sortDescending);
    EXPECT_EQ(files(), (Texts{"mid.thr", "alpha.msk", "zeta.thr", "pipe"}));
    EXPECT_EQ(dirs(), (Texts{"..", "a_dir", "b_dir"}));

    // The arrow reverses the order within both lists, but ".." stays in front whichever way the
    // rest is sorted.
    Click(dialog.sortArrow);
    ASSERT_TRUE(PumpUntil([&] { return !dialog.sortDescending; }));
    PumpPending();
    EXPECT_EQ(files(), (Texts{"pipe", "zeta.thr", "alpha.msk", "mid.thr"}));
    EXPECT_EQ(dirs(), (Texts{"..", "b_dir", "a_dir"}));
    unsigned char direction = 0;
    XtVaGetValues(dialog.sortArrow, XmNarrowDirection, &direction, nullptr);
    EXPECT_EQ(direction, XmARROW_DOWN);

    // Going back to names also resets the direction to ascending, although the arrow was used
    // before. Each toggle thus brings its own default direction.
    Click(dialog.sortByNameToggle);
    ASSERT_TRUE(PumpUntil([&] { return dialog.sortKey == 1; }));
    PumpPending();
    EXPECT_FALSE(dialog.sortDescending);
    EXPECT_EQ(files(), (Texts{"alpha.msk", "mid.thr", "pipe", "zeta.thr"}));
    Click(dialog.sortArrow);
    ASSERT_TRUE(PumpUntil([&] { return dialog.sortDescending; }));
    PumpPending();
    EXPECT_EQ(files(), (Texts{"zeta.thr", "pipe", "mid.thr", "alpha.msk"}));
    EXPECT_EQ(dirs(), (Texts{"..", "b_dir", "a_dir"}));
}

TEST_F(BwFSDialogTest, AFilledSortToggleGetsASelectColourItsForegroundStandsOutOn) {
    // A light select colour under a white foreground, as a light colour scheme gives.
    XrmDatabase database = XtDatabase(display());
    // Xt reads the resource database while a widget is created, so the entries must be stored
    // before create(). The database belongs to the display and outlives this test, so the dialog
    // gets a name of its own here and the entries do not match the "fsDialog" of the other tests.
    XrmPutStringResource(&database, "*styledFsDialog*sortByRadioBox*foreground", "white");
    XrmPutStringResource(&database, "*styledFsDialog*sortByRadioBox*selectColor", "#cccccc");
    dialog.create(parent, "styledFsDialog");
    const Pixel lightGrey = BwStringToPixel(parent, "#cccccc");
    for (Widget toggle : {dialog.sortByNameToggle, dialog.sortByModTimeToggle}) {
        SCOPED_TRACE(XtName(toggle));
        Pixel select = 0;
        XtVaGetValues(toggle, XmNselectColor, &select, nullptr);
        // The expected pixel is computed from the requested grey with the toolkit's own helper
        // instead of being written as a number, because pixel values depend on the visual.
        EXPECT_EQ(select, BwShiftColor(toggle, lightGrey, 1));
    }
}

TEST_F(BwFSDialogTest, TypedFilterPathsChooseTheDirectoryAndThePattern) {
    // Gives a_dir a subdirectory but no file, so the case that moves there expects an empty file
    // list from a directory that is not itself empty.
    mkdir((dir + "a_dir/deeper").c_str(), 0755);
    open(dir);
    // The typed text is split into a directory part and a pattern part. With only a directory
    // typed, the filter in force decides: "*.thr" has a wildcard and is kept, while "mid.thr" is a
    // plain name and gives way to "*". With only a pattern typed, the directory stays.
    struct Case {
        const char* label;
        std::string typed;
        std::string filterBefore;
        std::string directory;
        std::string filter;
        Texts files;
    } cases[] = {
        {"directory and pattern", dir + "*.thr", "*", dir, "*.thr", {"mid.thr", "zeta.thr"}},
        {"alternatives", dir + "*.thr|*.msk", "*", dir, "*.thr|*.msk", {"alpha.msk", "mid.thr", "zeta.thr"}},
        {"a directory keeps a wildcard pattern", dir + "a_dir/", "*.thr", dir + "a_dir/", "*.thr", {}},
        {"a directory replaces a plain name", dir, "mid.thr", dir, "*",
         {"alpha.msk", "mid.thr", "pipe", "zeta.thr"}},
        {"a bare pattern keeps the directory", "*.msk", "*", dir, "*.msk", {"alpha.msk"}},
        {"a pattern that does not compile lists no file", dir + "zeta[", "*", dir, "zeta[", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts again from dir with its own filter, because the case before may have
        // moved the dialog, as the one that ends in a_dir does.
        dialog.setDirectory(dir.c_str(), false);
        dialog.filter = c.filterBefore.c_str();
        dialog.reread();
        pressReturnIn(dialog.filterText, c.typed);
        EXPECT_EQ(dialog.currentDirectory(), c.directory.c_str());
        EXPECT_EQ(dialog.filter, c.filter.c_str());
        EXPECT_EQ(files(), c.files);
        EXPECT_EQ(fieldText(dialog.filterText), c.directory + c.filter);
    }
    // A broken directory pattern lists no directory but "..", and nothing is wrong with the place.
    pressReturnIn(dialog.dirsFilterText, "[");
    EXPECT_EQ(dirs(), (Texts{".."}));
    // An empty directory pattern is replaced by "*", in the field as well, and this brings the
    // directories back after the broken one.
    pressReturnIn(dialog.dirsFilterText, "");
    EXPECT_EQ(fieldText(dialog.dirsFilterText), "*");
    EXPECT_EQ(dirs(), (Texts{"..", "a_dir", "b_dir"}));
}

TEST_F(BwFSDialogTest, ClicksInTheListsNavigateAndFillTheSelectionField) {
    scratch.writeFile("a_dir/inner.thr", "i");
    open(dir);
    // Entry 1 is "..", so entry 2 is a_dir. A single click only proposes the directory in the
    // filter field; the dialog itself stays where it is, which is checked after the field has
    // changed so that the click is known to have been handled.
    ClickListEntry(dialog.dirList.listWidget(), 2);
    ASSERT_TRUE(PumpUntil([&] { return fieldText(dialog.filterText) == dir + "a_dir/*"; }));
    EXPECT_EQ(dialog.currentDirectory(), dir.c_str());

    ClickListEntry(dialog.fileList.listWidget(), 2);
    ASSERT_TRUE(PumpUntil([&] { return fieldText(dialog.selectionText) == dir + "mid.thr"; }));
    EXPECT_EQ(dialog.selectedPath(), (dir + "mid.thr").c_str());

    // A double click opens the directory; the chosen name moves along.
    int x = 0, y = 0;
    ASSERT_TRUE(ListEntryCentre(dialog.dirList.listWidget(), 2, &x, &y));
    MovePointer(dialog.dirList.listWidget(), x, y);
    // open() set the interval to 0, so it is raised here to five seconds to let two clicks count
    // as a double click even on a slow machine. It goes back to 0 afterwards, or the next single
    // click could be taken as part of another double click.
    XtVaSetValues(dialog.dirList.listWidget(), XmNdoubleClickInterval, 5000, nullptr);
    ClickHere(display());
    ClickHere(display());
    ASSERT_TRUE(PumpUntil([&] { return dialog.currentDirectory() == (dir + "a_dir/").c_str(); }));
    PumpPending();
    EXPECT_EQ(files(), (Texts{"inner.thr"}));
    // The name is carried over although a_dir holds no mid.thr: only the directory part of the
    // path is exchanged.
    EXPECT_EQ(fieldText(dialog.selectionText), dir + "a_dir/mid.thr");
    XtVaSetValues(dialog.dirList.listWidget(), XmNdoubleClickInterval, 0, nullptr);

    // From a_dir the entry ".." is resolved to the parent's real path, so the field shows dir
    // followed by "*" and no "a_dir/../" remains in it.
    ClickListEntry(dialog.dirList.listWidget(), 1);
    ASSERT_TRUE(PumpUntil([&] { return fieldText(dialog.filterText) == dir + "*"; }));
}

TEST_F(BwFSDialogTest, TwoChosenFilesShowMultipleAndGiveBothPaths) {
    // Set before open(), which creates the widgets on its first call.
    dialog.multipleSelection = true;
    open(dir);
    ClickListEntry(dialog.fileList.listWidget(), 1);
    ASSERT_TRUE(PumpUntil([&] { return ListSelection(dialog.fileList.listWidget()) == std::vector<int>{1}; }));
    ClickListEntry(dialog.fileList.listWidget(), 4, ControlMask);
    // The text in the field now stands for several files and is not a path. So it can be neither
    // edited nor cleared, resultPath is null, and the choice has to be read through
    // selectedPaths(), which gives the paths in list order.
    ASSERT_TRUE(PumpUntil([&] { return fieldText(dialog.selectionText) == "<multiple>"; }));
    EXPECT_FALSE(BwIsEditable(dialog.selectionText));
    EXPECT_FALSE(dialog.canClearSelection());
    EXPECT_TRUE(dialog.resultPath.isNull());
    const BtDArray<BtStr> paths = dialog.selectedPaths();
    ASSERT_EQ(paths.size, 2);
    EXPECT_EQ(paths[0], (dir + "alpha.msk").c_str());
    EXPECT_EQ(paths[1], (dir + "zeta.thr").c_str());

    // A click without Control replaces both selected entries, and with one file left the field
    // holds a real path and can be edited again.
    ClickListEntry(dialog.fileList.listWidget(), 3);
    ASSERT_TRUE(PumpUntil([&] { return fieldText(dialog.selectionText) == dir + "pipe"; }));
    EXPECT_TRUE(BwIsEditable(dialog.selectionText));
    EXPECT_EQ(dialog.selectedPaths().size, 1);
}

TEST_F(BwFSDialogTest, SelectingAFileTheFilterHidesResetsTheFilter) {
    open(dir);
    dialog.setFilter("*.msk");
    dialog.reread();
    EXPECT_EQ(files(), (Texts{"alpha.msk"}));
    // zeta.thr exists but does not match "*.msk", so it could not be shown as selected. The filter
    // falls back to "*", and the file is then entry 4 after alpha.msk, mid.thr and pipe.
    dialog.selectPath((dir + "zeta.thr").c_str(), false);
    EXPECT_EQ(dialog.filter, "*");
    EXPECT_EQ(ListSelection(dialog.fileList.listWidget()), std::vector<int>{4});
    EXPECT_EQ(fieldText(dialog.selectionText), dir + "zeta.thr");

    // A path given while hidden is only remembered.
    dialog.hide();
    dialog.setSelectedPath((dir + "mid.thr").c_str());
    EXPECT_EQ(dialog.resultPath, (dir + "mid.thr").c_str());
    EXPECT_EQ(fieldText(dialog.selectionText), dir + "zeta.thr");
}

TEST_F(BwFSDialogTest, HiddenFilesLeaveTheListOrShowTheirMarkAndKeepOddNames) {
    // The name itself is we"ird\name.thr. The quote and the backslash are there because hidden
    // names are stored in a text file, where both must be written so that they can be read back
    // unchanged.
    const std::string odd = "we\"ird\\name.thr";
    scratch.writeFile(odd, "o");
    open(dir);
    ASSERT_EQ(files(), (Texts{"alpha.msk", "mid.thr", "pipe", odd, "zeta.thr"}));

    // Shift held, or another button, opens no menu.
    ClickListEntry(dialog.fileList.listWidget(), 2, ShiftMask, Button3);
    ClickListEntry(dialog.fileList.listWidget(), 2, 0, Button2);
    // Gives a menu the time to appear before its absence is checked; without this the check could
    // pass merely because the clicks had not been handled yet.
    PumpPending();
    EXPECT_EQ(dialog.popupMenu, nullptr);

    // Button 3 pressed on the entry opens the menu with "Hidden" off; released on "Hidden" it
    // hides the file.
    pressMenuOn(4);
    EXPECT_FALSE(XmToggleButtonGetState(dialog.hiddenToggle));
    EXPECT_TRUE(XtIsSensitive(dialog.hiddenToggle));
    EXPECT_EQ(fieldText(dialog.selectionText), dir + odd);
    releaseMenuOnToggle();
    ASSERT_TRUE(PumpUntil([&] { return files().size() == 4; }));
    EXPECT_EQ(files(), (Texts{"alpha.msk", "mid.thr", "pipe", "zeta.thr"}));
    // The press had selected the file, so hiding it also takes its name out of the selection field
    // and leaves the directory alone.
    EXPECT_EQ(fieldText(dialog.selectionText), dir);
    // The menu must be gone before the next click, because an open popup menu takes the pointer
    // events for itself.
    ASSERT_TRUE(PumpUntil([&] { return !IsWidgetViewable(dialog.hiddenToggle); }));

    // The name went through the file and comes back as it was.
    BtDLList<BtStr> hidden;
    // Read straight from the directory's configuration and not through the dialog, which shows
    // that the mark was saved and not merely kept in memory.
    BtDirConfig::load(hidden, dir.c_str());
    EXPECT_TRUE(BtDirConfig::isHidden(hidden, odd.c_str()));

    // While hidden files are shown, each entry starts with a two-character mark, "H " for a hidden
    // one and two spaces for the others, so the names stay aligned. The sort order still follows
    // the bare name.
    Click(dialog.showHiddenToggle);
    ASSERT_TRUE(PumpUntil([&] { return files().size() == 5; }));
    EXPECT_EQ(files(), (Texts{"  alpha.msk", "  mid.thr", "  pipe", "H " + odd, "  zeta.thr"}));

    // With the marks shown, switching "Hidden" off only changes the mark.
    pressMenuOn(4);
    EXPECT_TRUE(XmToggleButtonGetState(dialog.hiddenToggle));
    EXPECT_EQ(fieldText(dialog.selectionText), dir + odd);
    releaseMenuOnToggle();
    ASSERT_TRUE(PumpUntil([&] { return files()[3] == "  " + odd; }));
    // The same list object held the odd name after the first load, so this also relies on load()
    // replacing the old contents and not adding to them.
    BtDirConfig::load(hidden, dir.c_str());
    EXPECT_FALSE(BtDirConfig::isHidden(hidden, odd.c_str()));
}

TEST_F(BwFSDialogTest, NewDirectoryIsMadeOrRefusedWithTheReason) {
    open(dir);
    Widget newButton = XtNameToWidget(dialog.dirList.title.form, "newDirBtn");
    ASSERT_NE(newButton, nullptr);
    struct Case {
        const char* label;
        std::string name;
        std::string refusal;
    } cases[] = {
        {"an empty name", "   ", "Enter a directory name."},
        {"an existing directory", "a_dir", "Directory already exists."},
        {"an existing file", "mid.thr", "A file with that name already exists."},
        {"a new name", "  fresh ", ""},
    };
    // Spaces around the name are dropped before it is judged: three spaces count as empty, and "
    // fresh " makes a directory called "fresh". The dialog stays the same object throughout, so
    // each round also checks that the text typed in the round before is gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clickSettled(newButton);
        ASSERT_TRUE(PumpUntil([&] { return dialog.newDirDialog.isShown(); }));
        EXPECT_EQ(fieldText(dialog.newDirDialog.valueText), "");
        BwTextFieldSetString(dialog.newDirDialog.valueText, c.name.c_str());
        std::string shown;
        Widget over = dialog.newDirDialog.widget();
        std::unique_ptr<ModalAnswerer> answerer;
        // The answerer must be waiting before OK is clicked, as the error box comes up in response
        // to that click. It is made only for refusals, since no box is expected for the good name.
        // It is destroyed before the string its callback writes to, which is declared earlier.
        if (!c.refusal.empty()) {
            answerer = std::make_unique<ModalAnswerer>([over] { return FindMessageBox(over, "errorMessageBox"); },
                                                       [&shown](Widget box) {
                                                           shown = MessageBoxText(box);
                                                           Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                                                       });
        }
        clickSettled(dialog.newDirDialog.okButton());
        if (c.refusal.empty()) {
            ASSERT_TRUE(PumpUntil([&] { return !dialog.newDirDialog.isShown(); }));
            EXPECT_TRUE(isDirectory(dir + "fresh"));
            EXPECT_EQ(dirs(), (Texts{"..", "a_dir", "b_dir", "fresh"}));
        } else {
            ASSERT_TRUE(PumpUntil([&] { return answerer->answered(); }));
            EXPECT_EQ(shown, c.refusal);
            EXPECT_TRUE(dialog.newDirDialog.isShown());
            // A refusal leaves the name dialog open for another try, so the test closes it itself
            // to let the next case start from the button again.
            clickSettled(dialog.newDirDialog.cancelButton());
            ASSERT_TRUE(PumpUntil([&] { return !dialog.newDirDialog.isShown(); }));
        }
    }
}

TEST_F(BwFSDialogTest, AMissingDirectoryIsCreatedOnlyWhenTheAnswerIsYes) {
    // The question is placed over a widget the caller names. A form of its own is used so that the
    // last case can take that widget away while the question is open, without touching the dialog.
    Widget asker = XmCreateForm(parent, const_cast<char*>("askerForm"), nullptr, 0);
    XtManageChild(asker);
    PumpPending();
    struct Case {
        const char* label;
        std::function<void(Widget)> answer;
        bool created;
    } cases[] = {
        {"yes", [](Widget box) { Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)); }, true},
        {"no", [](Widget box) { Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)); }, false},
        {"closed by the window manager", [](Widget box) { SendDeleteWindow(ShellOf(box)); }, false},
        {"abandoned", [asker](Widget) { XtUnmanageChild(asker); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The "abandoned" case unmanages the form, so it is managed again each time and the cases
        // do not depend on their order.
        XtManageChild(asker);
        // The counter gives each case a path nobody has made yet, from missing1/deeper to
        // missing4/deeper. Neither level exists, so a yes has to create the parent as well.
        const std::string missing = dir + "missing" + std::to_string(++n) + "/deeper";
        std::string asked;
        ModalAnswerer answerer([asker] { return question(asker); },
                               [&](Widget box) {
                                   asked = unwrapped(MessageBoxText(box));
                                   c.answer(box);
                               });
        // The call returns after the question is settled, so the answer can be compared at once.
        // Closing the window and losing the form both count as no, and no directory is left behind
        // by either.
        EXPECT_EQ(dialog.askToCreate(missing.c_str(), asker), c.created);
        EXPECT_TRUE(answerer.answered());
        EXPECT_EQ(asked, "Directory \"" + missing + "\" does not exist, create it?");
        EXPECT_EQ(isDirectory(missing), c.created);
    }
}

TEST_F(BwFSDialogTest, OkInAMissingDirectoryAsksAndNoKeepsTheDialogOpen) {
    int validated = 0;
    dialog.setUserData(&validated);
    // Counts its calls through the user data pointer and accepts every choice, so the test can
    // tell whether onOk() got as far as the validation.
    dialog.validateCallback = [](BwFSDialog*, void* data) {
        ++*static_cast<int*>(data);
        return true;
    };
    open(dir);
    const std::string wanted = dir + "not_there/new.thr";
    BwTextFieldSetString(dialog.selectionText, wanted.c_str());
    Widget over = dialog.formWidget();
    {
        // The block ends this answerer's life before the next one starts. Otherwise two of them
        // would wait for the same kind of box, and the cancelling one could answer the second
        // question.
        ModalAnswerer answerer([over] { return question(over); },
                               [](Widget box) { Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)); });
        EXPECT_EQ(dialog.onOk(), 0);
        EXPECT_TRUE(answerer.answered());
    }
    EXPECT_TRUE(dialog.isShown());
    EXPECT_FALSE(isDirectory(dir + "not_there"));
    // The question comes before the validation, so a no means that the callback is not called at
    // all.
    EXPECT_EQ(validated, 0);
    {
        ModalAnswerer answerer([over] { return question(over); },
                               [](Widget box) { Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)); });
        // The refusal left the typed path in the field, so the second OK asks the same question
        // again. After the yes the directory is made, the callback runs once and the path becomes
        // the result, although new.thr itself does not exist.
        dialog.onOk();
        EXPECT_TRUE(answerer.answered());
    }
    EXPECT_TRUE(isDirectory(dir + "not_there"));
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(dialog.resultPath, wanted.c_str());
    PumpUntil([&] { return !dialog.isShown(); });
    EXPECT_FALSE(dialog.isShown());
}

TEST_F(BwFSDialogTest, TheHistoryHoldsTheDirectoriesOfAcceptedChoicesThatStillExist) {
    mkdir((dir + "gone").c_str(), 0755);
    open(dir);
    dialog.hide();
    open(dir + "gone/");
    // The file need not exist: accepting a path in an existing directory is enough to put that
    // directory into the history.
    BwTextFieldSetString(dialog.selectionText, (dir + "gone/x.thr").c_str());
    dialog.onOk();
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isShown(); }));
    EXPECT_TRUE(BtDirHistLib::instance().hasEntry(context.c_str(), (dir + "gone").c_str()));
    rmdir((dir + "gone").c_str());

    open(dir + "a_dir/");
    std::vector<std::string> shown;
    for (int i = 1; i <= dialog.historyCombo.itemCount(); ++i)
        shown.push_back(BwListBoxGetText(dialog.historyCombo.list.handler.box, i));
    // The entry for "gone" was there a moment ago but is left out now that its directory has been
    // removed. The current directory stands first, which makes dir entry 2 for the click below.
    EXPECT_EQ(shown, (std::vector<std::string>{dir + "a_dir/", dir}));
    EXPECT_EQ(fieldText(dialog.historyCombo.textField), dir + "a_dir/");

    // Choosing from the history changes the directory.
    Click(dialog.historyCombo.arrowButton);
    ASSERT_TRUE(PumpUntil([&] { return dialog.historyCombo.poppedUp; }));
    PumpPending();
    ClickListEntry(dialog.historyCombo.list.listWidget(), 2);
    ASSERT_TRUE(PumpUntil([&] { return dialog.currentDirectory() == dir.c_str(); }));
    PumpPending();
    EXPECT_EQ(files(), (Texts{"alpha.msk", "mid.thr", "pipe", "zeta.thr"}));
    EXPECT_EQ(fieldText(dialog.historyCombo.textField), dir);
}

TEST_F(BwFSDialogTest, ShowingAMissingDirectoryAsksToCreateItOrFallsBackToTheStart) {
    dialog.create(parent, "fsDialog");
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        const std::string missing = dir + (yes ? "made/" : "refused/");
        dialog.setDirectory(missing.c_str(), true);
        // Drops the path remembered from the round before, so that show() has only the directory
        // set above to go by.
        dialog.resultPath.makeNull();
        Widget over = dialog.formWidget();
        // Must be in place before show(), which puts the question itself and returns after it has
        // been answered.
        ModalAnswerer answerer([over] { return question(over); }, [yes](Widget box) {
            Click(XmMessageBoxGetChild(box, yes ? XmDIALOG_OK_BUTTON : XmDIALOG_CANCEL_BUTTON));
        });
        dialog.show();
        EXPECT_TRUE(answerer.answered());
        EXPECT_EQ(isDirectory(missing), yes);
        // After a no the dialog does not stay on a path that does not exist but goes to the start
        // directory, and the filter field has to follow it.
        const BtStr expected = yes ? BtStr(missing.c_str()) : BuFSDialogBase::startDirectory();
        EXPECT_EQ(dialog.currentDirectory(), expected);
        EXPECT_EQ(fieldText(dialog.filterText), std::string(expected.cStr()) + "*");
        dialog.hide();
    }
}

TEST_F(BwFSDialogTest, AFileStillToBeWrittenKeepsTheFilterAlsoInADirectoryMadeOnRequest) {
    // As a save proposes a default file in a workspace that has no such directory yet.
    const std::string missing = dir + "masks/";
    dialog.create(parent, "fsDialog");
    dialog.setDirectory(missing.c_str(), true);
    dialog.setFilter("*.msk");
    // This file does not exist, so its absence from the list is no sign that the filter hides it.
    // The filter therefore stays, unlike for an existing file that does not match.
    dialog.setSelectedPath((missing + "default.msk").c_str());
    Widget over = dialog.formWidget();
    ModalAnswerer answerer([over] { return question(over); },
                           [](Widget box) { Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)); });
    dialog.show();
    EXPECT_TRUE(answerer.answered());
    ASSERT_TRUE(isDirectory(missing));
    EXPECT_EQ(dialog.filter, "*.msk");
    EXPECT_EQ(fieldText(dialog.filterText), missing + "*.msk");
    EXPECT_EQ(fieldText(dialog.selectionText), missing + "default.msk");

    // Here the path also leads to another directory. The dialog moves there, keeps "*.msk" because
    // new.msk is still to be written, and lists alpha.msk alone.
    dialog.selectPath((dir + "new.msk").c_str(), false);
    EXPECT_EQ(dialog.filter, "*.msk");
    EXPECT_EQ(fieldText(dialog.filterText), dir + "*.msk");
    EXPECT_EQ(files(), (Texts{"alpha.msk"}));
    EXPECT_EQ(fieldText(dialog.selectionText), dir + "new.msk");
}

TEST_F(BwFSDialogTest, ARunWithAStateGivesTheChoiceBackAndRestoresTheDialog) {
    scratch.writeFile("a_dir/run.thr", "r");
    open(dir);
    dialog.hide();
    // The state works in both directions: it sets up the run and afterwards holds what was chosen.
    // The directory goes in without a trailing slash and comes back with one.
    BwFSDialog::State state;
    state.directory = (dir + "a_dir").c_str();
    state.filter = "*.thr";
    state.selection = (dir + "a_dir/run.thr").c_str();
    state.historyContext = (context + "-run").c_str();
    ModalAnswerer answerer([this] { return dialog.okButton(); }, [](Widget ok) { clickSettled(ok); });
    EXPECT_EQ(dialog.runModalWith(state), BwDialogOk);
    EXPECT_TRUE(answerer.answered());
    EXPECT_EQ(state.directory, (dir + "a_dir/").c_str());
    EXPECT_EQ(state.filter, "*.thr");
    EXPECT_EQ(state.selection, (dir + "a_dir/run.thr").c_str());
    EXPECT_TRUE(BtDirHistLib::instance().hasEntry((context + "-run").c_str(), (dir + "a_dir").c_str()));
    // The run's directory, filter and context must not stay behind in the dialog, which is hidden
    // again and back at dir with "*".
    EXPECT_EQ(dialog.currentDirectory(), dir.c_str());
    EXPECT_EQ(dialog.filter, "*");
    EXPECT_EQ(dialog.historyContext, context.c_str());
    EXPECT_FALSE(dialog.isShown());

    // The history box holds the dialog's own context again, not the run's.
    BtDLList<BtStr> own;
    // The expected items are read from the stored history, so the comparison covers the order and
    // the exact text of the entries and does not depend on how many there are.
    BtDirHistLib::instance().getEntries(context.c_str(), own);
    std::vector<std::string> expected;
    for (BtList<BtStr*>::ReadCursor entry(own); entry.data() != nullptr; entry.next())
        expected.push_back(entry.data()->cStr());
    std::vector<std::string> shown;
    for (int i = 1; i <= dialog.historyCombo.itemCount(); ++i)
        shown.push_back(BwListBoxGetText(dialog.historyCombo.list.handler.box, i));
    EXPECT_FALSE(BtDirHistLib::instance().hasEntry(context.c_str(), (dir + "a_dir").c_str()));
    EXPECT_EQ(shown, expected);
}

}  // namespace
