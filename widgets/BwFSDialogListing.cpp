// BwFSDialog: reading the current directory into the directory and file lists, and the pop-up
// menu that hides a file of the directory.
#include "widgets/BwFSDialog.h"

#include "toolkit/BtDirConfig.h"
#include "toolkit/BtDirDetails.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtStrMatcher.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwListBox.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// XBell takes a percentage from -100 to 100; 100 is the loudest bell.
constexpr int kBellVolume = 100;
constexpr unsigned int kMenuButton = Button3;
// Held, these keep button 3 from opening the hidden-file menu.
constexpr unsigned int kMenuBlockingState = ShiftMask | ControlMask | Mod1Mask | Button1Mask | Button2Mask;
// Both marks are two characters long, so a marked name starts at the same offset whether the file
// is hidden or not.
constexpr const char* kHiddenMark = "H ";
constexpr const char* kShownMark = "  ";
constexpr int kHiddenIndicatorSize = 15;

}  // namespace

// Settles currentDir and the two patterns first, and touches the text fields and lists only once
// the widgets exist. Any directory that turns out unusable is set to null on the way, which
// selects startDirectory() further down.
void BwFSDialog::reread() {
    BtStr directory = currentDir;
    const bool created = isCreated();
    if (!directory.isNull()) {
        // An empty directory rings the bell and falls back to the start directory; a null one
        // falls back silently.
        if (directory.length() == 0) {
            if (created)
                XBell(XtDisplay(filterText), kBellVolume);
            directory.makeNull();
        } else if (BtFileExists(directory.cStr()) && BtIsDirectory(directory.cStr())) {
            if (!BtIsAbsolutePath(directory))
                directory = BtAbsolutePath(directory.cStr());
        } else if (BtFileExists(directory.cStr())) {
            // The path exists but is no directory, so creating it cannot help and the user is not
            // asked.
            if (created)
                XBell(XtDisplay(filterText), kBellVolume);
            directory.makeNull();
        } else if (!isShown() || !askToCreate(directory, XtParent(filterText)) ||
                   !BtIsDirectory(directory.cStr())) {
            // Reached when the dialog is not shown, when the question was answered without a
            // directory being created, or when the path is still no directory afterwards.
            directory.makeNull();
        }
    }
    if (directory.isNull())
        directory = startDirectory();
    // The rest of the reading appends names and patterns straight to this string, so it has to end
    // in "/".
    directory = normalizeDirectory(directory);
    currentDir = directory;

    if (dirsFilter.isNull())
        dirsFilter = "*";
    if (filter.isNull() || filter.findChar('/'))
        filter = "*";
    if (!created)
        return;

    setFilterText(directory + filter);
    const BtStr typed = BwTextFieldGetString(selectionText);
    BtStr selection = directory;
    // Keeps the typed file name across a change of directory: "/old/a.txt" becomes "/data/a.txt"
    // when "/data/" is read. With several files selected, or when the text names a directory, the
    // field shows the directory alone.
    if (fileList.selectedCount() < 2 && typed.length() > 0 && !typed.endsWith(BtStr("/")) &&
        !BtIsDirectory(typed.cStr()))
        selection = directory + BtBaseName(typed);
    setSelectionText(selection);
    BwSetTextFieldEditable(selectionText, true);

    // A missing or unreadable configuration is nothing to report.
    const BtExceptionHandler saved = BtGlobalExceptionHandler;
    // The hidden names have to be loaded before the listing, which looks up each file in them.
    BtDirConfig::load(dirConfig, directory);
    BtGlobalExceptionHandler = saved;

    listDirectory(directory);
}

// The names arrive already sorted by the current key and direction, and the loop only drops or
// splits them, so both lists keep that order. The directory must end in "/".
void BwFSDialog::listDirectory(const BtStr& directory) {
    const BtDArray<BtStr> names = BtListDirectory(directory.cStr(), BtDirDetails::kAllEntries, sortKey,
                                                  BtNullable<int>(sortDescending ? BtDirDetails::kDescending
                                                                                 : BtDirDetails::kAscending),
                                                  nullptr);
    // A pattern that does not compile leaves its matcher matching nothing.
    BtStrMatcher dirMatcher;
    dirMatcher.setPattern(dirsFilter.cStr(), true, false);
    BtStrMatcher fileMatcher;
    fileMatcher.setPattern(filter.cStr(), true, false);
    // Read once, so that within one listing either all file entries carry a mark or none does.
    const bool marks = showHidden();

    BtDArray<BtStr> dirs;
    BtDArray<BtStr> files;
    for (int i = 0; i < names.size; ++i) {
        const BtStr& name = names[i];
        const BtStr path = directory + name;
        // A name that fails the test is left out, for instance when the file was deleted after the
        // directory was read.
        if (!BtFileExists(path.cStr()))
            continue;
        // Directories are matched against dirsFilter alone; the file filter and the hidden names
        // do not apply to them.
        if (BtIsDirectory(path.cStr())) {
            if (dirMatcher.matches(name.cStr()))
                dirs.append(name);
            continue;
        }
        // The file that stores the hidden names is itself kept out of the list, even with "Show
        // Hidden" on.
        if (!fileMatcher.matches(name.cStr()) || name == BtDirConfigFileName)
            continue;
        const bool hidden = BtDirConfig::isHidden(dirConfig, name);
        if (marks)
            files.append((hidden ? BtStr(kHiddenMark) : BtStr(kShownMark)) + name);
        else if (!hidden)
            files.append(name);
    }

    const BtArray<void*> noItems;
    dirList.deleteAllItems();
    // Added without asking dirMatcher, so the way up stays open whatever the pattern; the root has
    // no parent to go to.
    if (directory != "/")
        dirList.addItem("..", nullptr);
    dirList.addItems(dirs, noItems);
    dirList.updateButtons();
    fileList.deleteAllItems();
    fileList.addItems(files, noItems);
}

void BwFSDialog::onFileListButton(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    // The xbutton member of the event is valid for button events only.
    if (event->type != ButtonPress)
        return;
    static_cast<BwFSDialog*>(clientData)->openHiddenMenu(&event->xbutton);
}

void BwFSDialog::openHiddenMenu(XButtonEvent* event) {
    if (event->button != kMenuButton || (event->state & kMenuBlockingState) != 0)
        return;
    Widget list = fileList.listWidget();
    // List positions count from 1, and 0 means that no entry lies under the pointer.
    const int position = XmListYToPos(list, static_cast<Position>(event->y));
    if (position < 1 || position > fileList.itemCount())
        return;
    // The entry is selected before the menu opens because hiddenToggled() works on the selected
    // position, not on the pointer's.
    BwListBoxSelectPos(fileList.handler.box, position, 1);
    fileList.updateButtons();

    // The menu is built at the first use and kept; later calls only set its toggle and position.
    if (popupMenu == nullptr) {
        // Posted by this handler only: Motif's own posting would ignore the modifier rule and
        // post it a second time.
        Arg menuArgs[1];
        XtSetArg(menuArgs[0], XmNpopupEnabled, XmPOPUP_DISABLED);
        popupMenu = XmCreatePopupMenu(list, const_cast<char*>("popupMenu"), menuArgs, 1);
        BwArgList args;
        args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString("Hidden")));
        args.add(XmNvisibleWhenOff, True);
        args.add(XmNindicatorSize, kHiddenIndicatorSize);
        args.add(XmNset, False);
        hiddenToggle = BwCreateManagedWidget(XmCreateToggleButton, popupMenu, "fileHiddenToggle", args);
        XtAddCallback(hiddenToggle, XmNvalueChangedCallback, onHiddenToggled, this);
    }
    const BtStr name = entryName(BwListBoxGetText(fileList.handler.box, position));
    // The last argument keeps the value-changed callback from running, so opening the menu does
    // not itself hide or show the file.
    XmToggleButtonSetState(hiddenToggle, BtDirConfig::isHidden(dirConfig, name), False);

    // Saving rewrites an existing configuration file, which must then be writable; without one it
    // has to create the file, which takes a writable directory.
    const BtStr configPath = BtDirConfigFilePath(currentDir);
    const bool writable = BtFileExists(configPath.cStr())
                              ? BtFileIsWritable(configPath.cStr()) != 0
                              : BtFileExists(currentDir.cStr()) && BtIsDirectory(currentDir.cStr()) &&
                                    BtFileIsWritable(currentDir.cStr());
    XtSetSensitive(hiddenToggle, writable ? True : False);
    // The position is set first, because managing a pop-up menu posts it.
    XmMenuPosition(popupMenu, event);
    XtManageChild(popupMenu);
}

void BwFSDialog::onHiddenToggled(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwFSDialog*>(clientData)->hiddenToggled();
}

void BwFSDialog::hiddenToggled() {
    const int position = BwListBoxGetSelectedPos(fileList.handler.box);
    if (position == 0)
        return;
    const BtStr name = entryName(BwListBoxGetText(fileList.handler.box, position));
    // Motif has already flipped the toggle when the callback runs, so this is the state the user
    // wants.
    const bool hide = XmToggleButtonGetState(hiddenToggle) != False;
    // Hiding takes the base name of a path: given the bare name, one holding a "\" would lose
    // everything up to it. Showing compares whole entries.
    BtDirConfig::setHidden(dirConfig, hide ? currentDir + name : name, hide);
    BtDirConfig::save(dirConfig, currentDir);
    if (showHidden()) {
        // Only the text of the entry changes, "  a.o" to "H a.o" for example, so its position
        // stays valid.
        const BtStr marked = (hide ? BtStr(kHiddenMark) : BtStr(kShownMark)) + name;
        BwListBoxSetText(fileList.handler.box, position, marked.cStr(), 1);
    } else if (hide) {
        BwListBoxDeletePos(fileList.handler.box, position);
        fileList.updateButtons();
        // The deleted entry was the selected one, so the field goes back to the bare directory.
        setSelectionText(currentDir);
    }
}
