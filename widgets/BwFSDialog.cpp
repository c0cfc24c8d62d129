// BwFSDialog: the Motif file-selection dialog: its widgets, navigation, history, sorting, new
// directories and the selection.
#include "widgets/BwFSDialog.h"

#include "toolkit/BtDirHistLib.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtFileInfo.h"
#include "toolkit/BtFileOps.h"
#include "toolkit/BtPath.h"
#include "toolkit/BtReport.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwListBox.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwShowStatus.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <Xm/ArrowB.h>

namespace {

// XBell takes a percentage from -100 to 100 relative to the keyboard's base volume, so 100 is the
// loudest setting.
constexpr int kBellVolume = 100;
constexpr int kMargin = 2;
constexpr int kFilterFormWidth = 700;
constexpr int kVisibleEntries = 25;
constexpr int kTitleGap = 5;
constexpr int kShowHiddenGap = 10;
constexpr int kNewDirColumns = 30;
// The key also decides the default direction: setSort and setSortKey sort by time in descending
// order and by name in ascending order unless told otherwise.
constexpr int kSortKeyName = 1;
constexpr int kSortKeyTime = 2;
// Shown in the selection field while two or more files are selected. It is not a path: resultPath
// is null during that time, and selectedPaths reads the list instead of the field.
constexpr const char* kMultipleText = "<multiple>";

// Blanks are cut on the left side alone, so blanks typed after a path stay part of it.
BtStr trimmedText(Widget field) {
    BtStr text = BwTextFieldGetString(field);
    text.trimLeft();
    return text;
}

// Listing a directory needs read permission and entering it needs execute permission, so both are
// tested. The null test comes first and keeps a null path away from the file functions.
bool usableDirectory(const BtStr& path) {
    return !path.isNull() && BtFileExists(path.cStr()) && BtIsDirectory(path.cStr()) &&
           BtFileIsReadable(path.cStr()) && BtFileIsExecutable(path.cStr());
}

// A label attached to the form's left and top edges.
Widget topLabel(Widget form, const char* name, const char* text) {
    BwArgList args;
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(text)));
    args.attachForm("LT");
    return BwCreateManagedWidget(XmCreateLabel, form, name, args);
}

// Below the form's label: the clear button "X" at the right edge and the editable field beside it.
Widget fieldWithClearButton(Widget form, Widget label, const char* fieldName, const char* buttonName,
                            Widget* button) {
    // The button is created before the field because the field's right edge is attached to it. It
    // goes back to the caller through the pointer, since the caller adds the callback that clears
    // the field.
    BwArgList buttonArgs;
    buttonArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(buttonArgs.ownXmString("X")));
    buttonArgs.add(XmNshadowThickness, BwGetShadowThickness());
    buttonArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    buttonArgs.attachForm("RB");
    buttonArgs.attachWidget("T", label);
    *button = BwCreateManagedWidget(XmCreatePushButton, form, buttonName, buttonArgs);

    BwArgList fieldArgs;
    fieldArgs.add(XmNshadowThickness, BwGetShadowThickness());
    fieldArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    fieldArgs.attachForm("LB");
    fieldArgs.attachWidget("T", label);
    fieldArgs.attachWidget("R", *button);
    Widget field = BwCreateManagedWidget(XmCreateTextField, form, fieldName, fieldArgs);
    BwSetTextFieldEditable(field, true);
    return field;
}

}  // namespace

BwFSDialog::BwFSDialog() { init(); }

BwFSDialog::BwFSDialog(const BtStr& context) : BuFSDialog(context) { init(); }

void BwFSDialog::init() {
    setTitle("Select File");
    setButtons(BwButtonsOkCancel);
    setMargin(kMargin);
    setResizable(true);
}

BwFSDialog::~BwFSDialog() {
    // The widgets go before the members whose callbacks they hold.
    destroyForm();
}

// Before createContents there is no toggle, and hidden files then count as not shown.
bool BwFSDialog::showHidden() const {
    return showHiddenToggle != nullptr && XmToggleButtonGetState(showHiddenToggle);
}

// With Show Hidden on, the first two characters of a list text are not part of the name: a text of
// ten characters gives a name of eight. The toggle must therefore agree with the state in which
// the list was filled, which is why onShowHidden rereads at once.
BtStr BwFSDialog::entryName(const BtStr& text) const {
    if (showHidden() && text.length() >= 2)
        return text.fromIndex(2);
    return text;
}

// Searches by the bare name, whether or not the list texts carry the two extra characters.
// Positions count from 1 as in Motif lists, so 0 is free to mean "not found", "no name" or "no
// list yet".
int BwFSDialog::fileEntryPosition(const BtStr& name) const {
    if (name.isNull() || fileList.listWidget() == nullptr)
        return 0;
    const BtDArray<BtStr> texts = fileList.itemTexts();
    for (int i = 0; i < texts.size; ++i) {
        if (entryName(texts[i]) == name)
            return i + 1;
    }
    return 0;
}

// The position counts from 1. Callers must drop the "not found" value 0 before they come here.
void BwFSDialog::selectListPosition(BwList& list, int position) {
    BwListBoxSelectPos(list.handler.box, position, 1);
    list.updateButtons();
    list.makePositionVisible(position);
}


BtStr BwFSDialog::currentDirectory() const { return currentDir; }

// Asking has a side effect: the text of the field replaces resultPath. It also needs the field to
// exist, so runModalWith tests isCreated() before calling it.
BtStr BwFSDialog::selectedPath() {
    resultPath = trimmedText(selectionText);
    return resultPath;
}

BtDArray<BtStr> BwFSDialog::selectedPaths() {
    BtDArray<BtStr> paths;
    // With no file or a single one selected the field decides, so a typed path counts as well.
    // From two files on the field holds the placeholder, and the paths are built from currentDir
    // and the selected names instead.
    if (fileList.selectedCount() < 2) {
        paths.append(BwTextFieldGetString(selectionText));
        return paths;
    }
    const BtDArray<BtStr> texts = fileList.selectedTexts();
    for (int i = 0; i < texts.size; ++i)
        paths.append(BtJoinPath(currentDir, entryName(texts[i])));
    return paths;
}

bool BwFSDialog::isShown() const { return BwDialogBase::isShown(); }

bool BwFSDialog::isCreated() const { return formWidget() != nullptr; }

bool BwFSDialog::isNotCreated() const { return formWidget() == nullptr; }

bool BwFSDialog::dirListContains(const BtStr& name) const {
    return BwListBoxTextExists(dirList.handler.box, name.cStr()) != 0;
}

bool BwFSDialog::fileListContains(const BtStr& name) const {
    return BwListBoxTextExists(fileList.handler.box, name.cStr()) != 0;
}

void BwFSDialog::selectDir(const BtStr& name) {
    const int position = BwListBoxTextPos(dirList.handler.box, name.cStr());
    if (position > 0)
        selectListPosition(dirList, position);
}

void BwFSDialog::selectFile(const BtStr& name) {
    const int position = BwListBoxTextPos(fileList.handler.box, name.cStr());
    if (position > 0)
        selectListPosition(fileList, position);
}

void BwFSDialog::clearHistoryList() { historyCombo.deleteAllItems(); }

void BwFSDialog::addHistoryItem(const BtStr& text) { historyCombo.addItem(text.cStr(), nullptr); }

void BwFSDialog::selectHistoryItem(const BtStr& text) { historyCombo.selectText(text.cStr(), false); }

// Descending is the up arrow, and createContents uses the same mapping for the initial direction;
// both places must agree. The arrow widget must exist, so setSortKey returns before this call when
// nothing is created yet.
void BwFSDialog::setSortArrow(bool descending) {
    XtVaSetValues(sortArrow, XmNarrowDirection, descending ? XmARROW_UP : XmARROW_DOWN, nullptr);
}

bool BwFSDialog::canClearFilter() const { return XtIsSensitive(filterText) && BwIsEditable(filterText); }

void BwFSDialog::setFilterText(const BtStr& text) { BwTextFieldSetString(filterText, text); }

// fileSelectionUpdated makes this field read-only while several files are selected, so the clear
// button does nothing then and the placeholder stays.
bool BwFSDialog::canClearSelection() const {
    return XtIsSensitive(selectionText) && BwIsEditable(selectionText);
}

void BwFSDialog::setSelectionText(const BtStr& text) { BwTextFieldSetString(selectionText, text); }

// Has an effect only before the widgets are created, because createContents reads the flag once
// while it lays out the form.
void BwFSDialog::setExtraArea() { withExtraArea = true; }

void BwFSDialog::setTitle(const BtStr& text) { BwDialogBase::setTitle(text); }

// While the dialog is hidden this merely stores resultPath; the next show() opens the directory
// and selects the entry.
void BwFSDialog::setSelectedPath(const BtStr& path) { selectPath(path, true); }

Widget BwFSDialog::widget() const { return formWidget(); }

// Decides what a directory path without a trailing slash means to selectPath: open that directory
// itself, or open the one that contains it.
void BwFSDialog::setOpenDirectoryPaths(bool open) { openDirectoryPaths = open; }

// A null direction picks the default of the key: descending for time, ascending otherwise. This
// stores values without touching the arrow or the lists; setSortKey is the call that updates them.
void BwFSDialog::setSort(int key, const BtNullable<int>& descending) {
    sortKey = key;
    sortDescending = descending.isNull ? key == kSortKeyTime : descending.value != 0;
}


// The history form sits at the top with the filter form below it, the selection form sits at the
// bottom, and the split pane takes the height that is left. A widget has to exist before another
// can be attached to it, so the pane comes after its neighbours.
void BwFSDialog::createContents(Widget childArea) {
    BwArgList histArgs;
    histArgs.attachForm("LRT");
    Widget histForm = BwCreateWidget(XmCreateForm, childArea, "dirHistForm", histArgs);
    Widget histLabel = topLabel(histForm, "dirHistLabel", "Dir History");
    // The combo box gets the background of the form around it. The form must exist before its
    // color can be read, and the combo's settings are filled in before its create() call.
    Pixel formBackground = 0;
    XtVaGetValues(histForm, XmNbackground, &formBackground, nullptr);
    historyCombo.hasBackground = true;
    historyCombo.background = formBackground;
    historyCombo.cursorToEnd = true;
    historyCombo.alwaysNotify = true;
    historyCombo.valueCallback = onHistoryChosen;
    historyCombo.valueData = this;
    BwArgList comboArgs;
    comboArgs.attachForm("LRB");
    comboArgs.attachWidget("T", histLabel);
    historyCombo.create(histForm, "dirHistComboBox", comboArgs);
    historyCombo.manage();
    // Duplicates are skipped here, but directories that cannot be used are not. show() calls
    // fillHistory, which rebuilds the list with that test as well.
    BtDLList<BtStr> entries;
    BtDirHistLib::instance().getEntries(historyContext.cStr(), entries);
    for (BtList<BtStr*>::ReadCursor entry(entries); entry.data() != nullptr; entry.next()) {
        if (!historyCombo.textExists(entry.data()->cStr()))
            historyCombo.addItem(entry.data()->cStr(), nullptr);
    }
    // Records the directory in the history store; the combo takes it over when fillHistory runs.
    if (!currentDir.isNull())
        addToHistory(currentDir);
    XtManageChild(histForm);

    BwArgList filterArgs;
    filterArgs.add(XmNwidth, kFilterFormWidth);
    filterArgs.attachForm("LR");
    filterArgs.attachWidget("T", histForm);
    Widget filterForm = BwCreateWidget(XmCreateForm, childArea, "filterForm", filterArgs);
    Widget clearFilter = nullptr;
    filterText = fieldWithClearButton(filterForm, topLabel(filterForm, "filterLabel", "Filter"), "filterText",
                                      "clearFilterBtn", &clearFilter);
    XtAddCallback(clearFilter, XmNactivateCallback, onClearFilter, this);
    XtAddCallback(filterText, XmNactivateCallback, onFilterReturn, this);
    XtManageChild(filterForm);

    BwArgList selectionArgs;
    selectionArgs.attachForm("LRB");
    Widget selectionForm = BwCreateWidget(XmCreateForm, childArea, "selectionForm", selectionArgs);
    Widget clearSelection = nullptr;
    selectionText = fieldWithClearButton(selectionForm, topLabel(selectionForm, "selectionLabel", "Selection"),
                                         "selectionText", "clearSelectionBtn", &clearSelection);
    XtAddCallback(clearSelection, XmNactivateCallback, onClearSelection, this);
    XtAddCallback(selectionText, XmNactivateCallback, onSelectionReturn, this);
    XtManageChild(selectionForm);

    // The widget on which the bottom edge of the split pane rests: the selection form, or the
    // extra area when one is placed above it.
    Widget below = selectionForm;
    if (withExtraArea) {
        BwArgList extraArgs;
        extraArgs.attachForm("LR");
        extraArgs.attachWidget("B", selectionForm);
        extraArea = BwCreateManagedWidget(XmCreateForm, childArea, "childArea", extraArgs);
        below = extraArea;
    }

    BwArgList paneArgs;
    paneArgs.attachForm("LR");
    paneArgs.attachWidget("T", filterForm);
    paneArgs.attachWidget("B", below);
    splitPane.create(childArea, "panedWindow", paneArgs);

    BwArgList listArgs;
    listArgs.attachForm("LRTB");

    dirList.innerLeft = dirList.innerRight = dirList.innerTop = dirList.innerBottom = 0;
    dirList.visibleItemCount = kVisibleEntries;
    dirList.title.titleText = "Dirs";
    dirList.browseSelectCallback = onDirSelected;
    dirList.browseSelectData = this;
    dirList.create(splitPane.leftForm, "dirList", listArgs);
    // Motif reports a double click or Return in the list as the default action. That changes the
    // directory, while a plain selection through onDirSelected just writes the target into the
    // filter field.
    XtAddCallback(dirList.listWidget(), XmNdefaultActionCallback, onDirDefault, this);
    BwArgList newArgs;
    newArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(newArgs.ownXmString("New")));
    newArgs.add(XmNmarginHeight, 0);
    newArgs.add(XmNshadowThickness, BwGetShadowThickness());
    newArgs.attachForm("RTB");
    Widget newDirBtn = BwCreateManagedWidget(XmCreatePushButton, dirList.title.form, "newDirBtn", newArgs);
    XtAddCallback(newDirBtn, XmNactivateCallback, onNewDir, this);
    BwArgList dirsArgs;
    dirsArgs.add(XmNcolumns, 4);
    dirsArgs.add(XmNvalue, reinterpret_cast<XtArgVal>("*"));
    dirsArgs.add(XmNshadowThickness, BwGetShadowThickness());
    dirsArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    dirsArgs.attachForm("TB");
    dirsArgs.attachWidgetOffset("L", dirList.title.titleLabel, kTitleGap);
    dirsArgs.attachWidgetOffset("R", newDirBtn, kTitleGap);
    dirsFilterText = BwCreateManagedWidget(XmCreateTextField, dirList.title.form, "dirsText", dirsArgs);
    BwSetTextFieldEditable(dirsFilterText, true);
    XtAddCallback(dirsFilterText, XmNactivateCallback, onDirsFilterReturn, this);
    dirList.updateButtons();
    dirList.setManaged(true);

    fileList.innerLeft = fileList.innerRight = fileList.innerTop = fileList.innerBottom = 0;
    fileList.visibleItemCount = kVisibleEntries;
    fileList.title.titleText = "Files";
    // The policy is fixed when the list is created, so multipleSelection must be set before. Each
    // policy reports through its own callback, but both lead to onFileSelected, which handles any
    // number of selected files.
    if (multipleSelection) {
        fileList.selectionPolicy = BuListExtendedSelect;
        fileList.extendedSelectCallback = onFileSelected;
        fileList.extendedSelectData = this;
    } else {
        fileList.browseSelectCallback = onFileSelected;
        fileList.browseSelectData = this;
    }
    fileList.create(splitPane.rightForm, "fileList", listArgs);
    XtAddCallback(fileList.listWidget(), XmNdefaultActionCallback, onFileDefault, this);
    XtAddEventHandler(fileList.listWidget(), ButtonPressMask, False, onFileListButton, this);

    // The title row is built from right to left: the arrow at the edge, then the sort buttons,
    // their label and the Show Hidden toggle. Each is attached to the one before it, so the order
    // of creation cannot be changed freely.
    Widget titleForm = fileList.title.form;
    sortArrow = BwVaCreateManagedWidget(XmCreateArrowButton, titleForm, "sortDirectionArrow", XmNarrowDirection,
                                        sortDescending ? XmARROW_UP : XmARROW_DOWN, XmNrightAttachment,
                                        XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                                        XmATTACH_FORM, nullptr);
    XtAddCallback(sortArrow, XmNactivateCallback, onSortArrow, this);
    Widget radioBox = BwVaCreateWidget(XmCreateRadioBox, titleForm, "sortByRadioBox", XmNorientation, XmHORIZONTAL,
                                       XmNpacking, XmPACK_COLUMN, XmNrightAttachment, XmATTACH_WIDGET,
                                       XmNrightWidget, sortArrow, XmNtopAttachment, XmATTACH_FORM, nullptr);
    struct SortToggle {
        const char* name;
        const char* label;
        Widget* widget;
        int key;
    } toggles[] = {{"sortByNameToggle", "Name", &sortByNameToggle, kSortKeyName},
                   {"sortByModTimeToggle", "Time", &sortByModTimeToggle, kSortKeyTime}};
    for (const SortToggle& t : toggles) {
        BwArgList args;
        args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(t.label)));
        // Without the indicator the toggles look like buttons, and the fill shows which one is
        // set.
        args.add(XmNindicatorOn, False);
        args.add(XmNfillOnSelect, True);
        args.add(XmNshadowThickness, 1);
        args.add(XmNhighlightThickness, 1);
        args.add(XmNset, sortKey == t.key);
        *t.widget = BwCreateManagedWidget(XmCreateToggleButton, radioBox, t.name, args);
        BwStyleToggle(*t.widget, 0);
        XtAddCallback(*t.widget, XmNvalueChangedCallback, onSortToggle, this);
    }
    XtManageChild(radioBox);
    BwArgList sortLabelArgs;
    sortLabelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(sortLabelArgs.ownXmString("Sort By:")));
    sortLabelArgs.attachForm("TB");
    sortLabelArgs.attachWidget("R", radioBox);
    Widget sortLabel = BwCreateManagedWidget(XmCreateLabel, titleForm, "sortByLabel", sortLabelArgs);
    BwArgList hiddenArgs;
    hiddenArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(hiddenArgs.ownXmString("Show Hidden")));
    // Must start in the state that entryName assumes for the first filling of the list: off means
    // texts without extra characters.
    hiddenArgs.add(XmNset, False);
    hiddenArgs.attachForm("TB");
    hiddenArgs.attachWidgetOffset("R", sortLabel, kShowHiddenGap);
    showHiddenToggle = BwCreateManagedWidget(XmCreateToggleButton, titleForm, "showHiddenToggle", hiddenArgs);
    XtAddCallback(showHiddenToggle, XmNvalueChangedCallback, onShowHidden, this);
    fileList.updateButtons();
    fileList.setManaged(true);
    splitPane.manage();
}


// The dialog must have been created, since setSortToggles writes to the toggles without a check.
void BwFSDialog::show() {
    // Remembers the directory of the first showing. workspaceChanged prefers it over currentDir
    // when it moves the dialog to another data directory.
    if (firstShow) {
        lastDirectory = currentDir;
        firstShow = false;
    }
    setSortToggles();
    fillHistory();
    BwDialogBase::show();
    // The question appears only for a directory that is set but missing; a null one passes and
    // startDirectory() fills in below. If the directory still does not exist afterwards, the other
    // branch falls back to the start directory.
    if (currentDir.isNull() || BtFileExists(currentDir.cStr()) || askToCreate(currentDir, formWidget())) {
        // A path stored by setSelectedPath while the dialog was hidden takes precedence; otherwise
        // the directory itself becomes the selection.
        if (resultPath.isNull()) {
            resultPath = currentDir.isNull() ? startDirectory() : currentDir;
        }
        setSelectionText(resultPath);
        // The directory may have changed while hidden, and selectPath reads only another one.
        reread();
        selectPath(resultPath, false);
    } else {
        currentDir = startDirectory();
        reread();
    }
    // Gives the keyboard focus to the selection field, so that a path can be typed at once.
    XmProcessTraversal(selectionText, XmTRAVERSE_CURRENT);
}

// An accepted choice adds its directory to the history, a canceled one adds nothing. With multiple
// selection the field may hold the placeholder instead of a path, so currentDir is recorded.
// Otherwise a chosen directory is recorded itself, and a chosen file through its directory part.
void BwFSDialog::hide() {
    if (isAccepted()) {
        if (multipleSelection) {
            addToHistory(currentDir);
        } else {
            const BtStr path = selectedPath();
            if (BtIsDirectory(path.cStr())) {
                addToHistory(path);
            } else {
                const BtStr directory = BtDirName(path);
                if (!directory.isNull())
                    addToHistory(directory);
            }
        }
    }
    historyCombo.popDown();
    BwDialogBase::hide();
}

// The last argument False sets the toggles without calling onSortToggle, so bringing them in line
// with sortKey does not start another sort.
void BwFSDialog::setSortToggles() {
    XmToggleButtonSetState(sortByNameToggle, sortKey == kSortKeyName, False);
    XmToggleButtonSetState(sortByModTimeToggle, sortKey == kSortKeyTime, False);
}


// With force the path is taken without any test, even if it does not exist; show() then offers to
// create it. Without force an unusable directory is replaced by the start directory. The lists are
// not read here, unlike in changeDirectory.
void BwFSDialog::setDirectory(const BtStr& path, bool force) {
    const BtStr directory = normalizeDirectory(path);
    if (force) {
        currentDir = directory;
        return;
    }
    const bool valid = usableDirectory(directory);
    currentDir = valid ? directory : startDirectory();
    // The start directory used as a substitute is not recorded, since nobody asked for it.
    if (isCreated() && valid)
        addToHistory(directory);
}

void BwFSDialog::changeDirectory(const BtStr& path) {
    const BtStr old = currentDir;
    const BtStr directory = normalizeDirectory(path);
    currentDir = usableDirectory(directory) ? directory : startDirectory();
    // Returns without reading when the directory stays the same. A caller that needs fresh lists
    // for the same directory has to call reread() itself.
    if (currentDir == old)
        return;
    reread();
    selectResultEntry();
}

// resultPath is stored even when the dialog is hidden and the rest is skipped, because show()
// picks it up from there. show() itself passes false to get the full work done.
void BwFSDialog::selectPath(const BtStr& path, bool onlyWhenShown) {
    resultPath = path;
    if (onlyWhenShown && !isShown())
        return;
    const bool pathIsDirectory = !path.isNull() && BtIsDirectory(path.cStr());
    const bool trailingSlash = !path.isNull() && path.endsWith(BtStr("/"));
    // "/data/run1/" opens run1 because of the slash. "/data/run1" opens run1 if it is a directory
    // and openDirectoryPaths is on; otherwise its parent is opened.
    BtStr directory = trailingSlash || (pathIsDirectory && openDirectoryPaths) ? path : BtDirName(path);
    if (directory.isNull())
        directory = startDirectory();
    directory = normalizeDirectory(directory);

    bool read = false;
    // A directory that does not exist leaves currentDir and the lists as they were.
    if (directory != currentDir && (pathIsDirectory || BtFileExists(directory.cStr()))) {
        currentDir = directory;
        reread();
        read = true;
    }
    if (path.isNull() || path.length() == 0 || (!pathIsDirectory && !trailingSlash)) {
        // A file that the filter hides becomes visible; one still to be written is hidden by
        // nothing, and the filter stays.
        const bool hidden = !path.isNull() && BtFileExists(path.cStr());
        // The flag keeps the directory from being read twice in one call: the filter is widened
        // only if the lists were not just filled above.
        if (fileEntryPosition(BtBaseName(path)) == 0 && !read && hidden) {
            currentDir = directory;
            filter = "*";
            reread();
        }
    }
    selectResultEntry();
    addToHistory(directory);
    if (historyCombo.created() && historyCombo.textExists(directory.cStr()))
        historyCombo.selectText(directory.cStr(), false);
    if (isCreated())
        setSelectionText(resultPath);
}

// An existing directory without a trailing slash is looked up in the directory list when
// openDirectoryPaths is on; anything else is looked up in the file list. A name that is not listed
// leaves the selection alone.
void BwFSDialog::selectResultEntry() {
    if (resultPath.isNull() || !isCreated())
        return;
    const BtStr name = BtBaseName(resultPath);
    if (BtIsDirectory(resultPath.cStr()) && !resultPath.endsWith(BtStr("/")) && openDirectoryPaths) {
        if (dirListContains(name))
            selectDir(name);
        return;
    }
    const int position = fileEntryPosition(name);
    if (position > 0)
        selectListPosition(fileList, position);
}

void BwFSDialog::setFilter(const BtStr& pattern) {
    filter = pattern;
    if (!isCreated())
        return;
    if (currentDir.isNull())
        currentDir = startDirectory();
    setFilterText(currentDir + pattern);
}

// The answer to the question is not needed, as the second test looks at the directory itself. If
// there is still none, currentDir keeps its value, or becomes the start directory when null, and
// the bell reports the failure.
void BwFSDialog::resolveFilterDirectory(const BtStr& directory) {
    if (!directory.isNull() && !BtFileExists(directory.cStr()))
        askToCreate(directory, XtParent(filterText));
    if (!directory.isNull() && BtIsDirectory(directory.cStr())) {
        currentDir = normalizeDirectory(directory);
        return;
    }
    if (currentDir.isNull())
        currentDir = startDirectory();
    XBell(XtDisplay(filterText), kBellVolume);
}

// Returns 0 to refuse the OK and 1 to accept it. A missing directory must be created first; a No
// or a failed creation refuses. The callback comes last, when resultPath already holds the text of
// the field, and any nonzero answer from it becomes 1.
int BwFSDialog::validateOk() {
    resultPath = trimmedText(selectionText);
    const BtStr directory = BtDirName(resultPath);
    if (!directory.isNull() && !BtFileExists(directory.cStr()) && !askToCreate(directory, formWidget()))
        return 0;
    if (validateCallback != nullptr)
        return validateCallback(this, hookUserData()) ? 1 : 0;
    return 1;
}

// The result tells whether the directory exists afterwards, not what was answered. A Yes whose
// creation fails therefore gives false, after the error has been shown.
bool BwFSDialog::askToCreate(const BtStr& directory, Widget parent) {
    BtStr question;
    question.format("Directory \"%s\" does not exist, create it?", directory.cStr());
    // Only a Yes creates it: No, the window manager's close and an abandoned question do not.
    if (BwAskYesNo(parent, question) == 1) {
        BtStr reason;
        // The detailed reason is added before the general message, which makes the general one the
        // newer of the two.
        if (!BtMakeDirectories(directory, &reason)) {
            if (!reason.isNull())
                BtAddGlobalError(reason);
            BtReportGlobalError("Unable to create \"%s\".", directory.cStr());
            BwShowPendingErrors(parent);
        }
    }
    return BtFileExists(directory.cStr()) != 0;
}


void BwFSDialog::addToHistory(const BtStr& directory) {
    if (directory.isNull())
        return;
    // The history's file messages are not the operator's business.
    const BtExceptionHandler saved = BtGlobalExceptionHandler;
    // Putting the whole handler back drops what addEntry reported and keeps the messages that were
    // pending before.
    BtDirHistLib::instance().addEntry(historyContext.cStr(), directory.cStr());
    BtGlobalExceptionHandler = saved;
    if (isShown())
        refreshHistory();
}

void BwFSDialog::refreshHistory() { fillHistory(); }

// Rebuilds the combo from the store. Directories that are missing or not accessible are left out
// of the list but stay in the store, so they return once they are usable again.
void BwFSDialog::fillHistory() {
    if (!historyCombo.created())
        return;
    historyCombo.deleteAllItems();
    BtDLList<BtStr> entries;
    BtDirHistLib::instance().getEntries(historyContext.cStr(), entries);
    for (BtList<BtStr*>::ReadCursor entry(entries); entry.data() != nullptr; entry.next()) {
        if (usableDirectory(*entry.data()) && !historyCombo.textExists(entry.data()->cStr()))
            historyCombo.addItem(entry.data()->cStr(), nullptr);
    }
    if (!currentDir.isNull() && historyCombo.textExists(currentDir.cStr()))
        historyCombo.selectText(currentDir.cStr(), false);
}

// Must be called after BtDataDir() has switched, because an unchanged data directory ends it at
// once. A directory outside the previous data directory is left alone.
void BwFSDialog::workspaceChanged(const BtStr& previousDataDir) {
    if (!isCreated() || previousDataDir == BtDataDir())
        return;
    BtStr remembered = !lastDirectory.isNull() ? lastDirectory : currentDir;
    if (remembered.isNull() || remembered.comparePrefix(previousDataDir.cStr()) != 0)
        return;
    // Keeps the part below the data directory: with "/ws1" before and "/ws2" now, "/ws1/run" loses
    // its first 4 characters and becomes "/ws2/run".
    remembered = BtDataDir() + remembered.fromIndex(previousDataDir.length());
    lastDirectory = remembered;
    selectPath(remembered, true);
    refreshHistory();
}

// Lends the dialog to a caller with its own directory, filter, selection and history context. The
// own values are saved, the caller's are used for one modal run and returned in state, and then
// the own values are restored.
int BwFSDialog::runModalWith(State& state) {
    State saved;
    saved.directory = currentDir.isNull() ? startDirectory() : currentDir;
    saved.filter = filter;
    // The field exists only after creation; before that resultPath is the only source of the
    // selection.
    saved.selection = isCreated() ? selectedPath() : resultPath;
    saved.historyContext = historyContext;

    setDirectory(state.directory, false);
    setFilter(state.filter);
    if (!state.selection.isNull())
        setSelectedPath(state.selection);
    historyContext = state.historyContext;
    refreshHistory();
    const int result = runModalAndHide();

    // The results must be copied out before the restore below, which overwrites the same members.
    state.directory = currentDir;
    state.filter = filter;
    state.selection = resultPath;
    state.historyContext = historyContext;

    setDirectory(saved.directory, false);
    setFilter(saved.filter);
    if (!saved.selection.isNull())
        setSelectedPath(saved.selection);
    historyContext = saved.historyContext;
    refreshHistory();
    return result;
}


// Choosing the current key again reverses the direction; another key starts with its default. From
// time descending, time again gives time ascending, while name gives name ascending.
void BwFSDialog::setSortKey(int key) {
    if (key == sortKey) {
        sortDescending = !sortDescending;
    } else {
        sortKey = key;
        sortDescending = key == kSortKeyTime;
    }
    if (!isCreated())
        return;
    setSortArrow(sortDescending);
    reestablishSelection();
}

void BwFSDialog::reestablishSelection() {
    // The lists take the new order first: selecting a path in the directory already shown does
    // not read it again.
    const bool several = fileList.selectedCount() >= 2;
    // Taken before the lists are read again. With several files selected the field holds the
    // placeholder, so the directory is selected instead, and the multiple selection is not
    // restored.
    const BtStr path = several ? currentDir : BwTextFieldGetString(selectionText);
    reread();
    selectPath(path, true);
}


void BwFSDialog::onHistoryChosen(BuComboBox2* combo, void* data) {
    if (combo->hasSelection())
        static_cast<BwFSDialog*>(data)->changeDirectory(combo->selectedText());
}

void BwFSDialog::onFilterReturn(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    const BtStr text = trimmedText(self->filterText);
    if (text.length() == 0) {
        self->currentDir.makeNull();
        self->filter.makeNull();
        XBell(XtDisplay(self->filterText), kBellVolume);
    } else if (text.endsWith(BtStr("/"))) {
        self->resolveFilterDirectory(text);
        if (!self->filter.findChar('*') && !self->filter.findChar('?'))
            self->filter = "*";
    } else {
        self->resolveFilterDirectory(normalizeDirectory(BtDirName(text)));
        self->filter = BtBaseName(text);
    }
    self->reread();
}

// Empties just the text. The filter in use and the lists do not change until Return is pressed in
// the field.
void BwFSDialog::onClearFilter(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    if (self->canClearFilter())
        self->setFilterText("");
}

void BwFSDialog::onSelectionReturn(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwFSDialog*>(clientData)->onOk();
}

void BwFSDialog::onClearSelection(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    if (self->canClearSelection())
        self->setSelectionText("");
}

// Names are appended to currentDir without a separator here, in setFilter and in
// fileSelectionUpdated, so currentDir has to end in a slash: "/data/" and "run1" give
// "/data/run1/". The entry ".." leads to the parent instead.
BtStr BwFSDialog::dirTarget(const BtStr& entry) const {
    if (entry == "..")
        return normalizeDirectory(BtDirName(currentDir));
    return currentDir + entry + "/";
}

void BwFSDialog::onDirSelected(BwList* list, void* data) {
    auto* self = static_cast<BwFSDialog*>(data);
    const BtStr entry = BwListBoxGetSelectedText(list->handler.box);
    self->setFilterText(self->dirTarget(entry) + self->filter);
    self->dirSelectionChanged();
}

void BwFSDialog::onDirDefault(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    if (self->dirList.hasSelection())
        self->changeDirectory(self->dirTarget(BwListBoxGetSelectedText(self->dirList.handler.box)));
}

void BwFSDialog::onDirsFilterReturn(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    BtStr text = trimmedText(self->dirsFilterText);
    // An empty pattern means every directory. The "*" is written back so that the field shows the
    // pattern in use.
    if (text.length() == 0) {
        text = "*";
        BwTextFieldSetString(self->dirsFilterText, text);
    }
    self->dirsFilter = text;
    self->reread();
}

void BwFSDialog::onFileSelected(BwList*, void* data) { static_cast<BwFSDialog*>(data)->fileSelectionUpdated(); }

// Two or more files put the placeholder into the field, clear resultPath and lock the field,
// because the placeholder must not be edited as a path. One file gives its full path, and none
// gives the directory; both unlock the field again.
void BwFSDialog::fileSelectionUpdated() {
    const int count = fileList.selectedCount();
    if (count >= 2) {
        setSelectionText(kMultipleText);
        resultPath.makeNull();
        BwSetTextFieldEditable(selectionText, false);
    } else {
        resultPath = currentDir;
        if (count == 1)
            resultPath = currentDir + entryName(BwListBoxGetSelectedText(fileList.handler.box));
        setSelectionText(resultPath);
        BwSetTextFieldEditable(selectionText, true);
    }
    fileSelectionChanged();
}

void BwFSDialog::onFileDefault(Widget, XtPointer clientData, XtPointer) { static_cast<BwFSDialog*>(clientData)->onOk(); }

void BwFSDialog::onShowHidden(Widget, XtPointer clientData, XtPointer) { static_cast<BwFSDialog*>(clientData)->reread(); }

// In a radio box one click reports two changes, the toggle that goes off and the one that comes
// on. Only the latter may count, or the sort key would be set twice. Changes without an event did
// not come from the user and are ignored.
void BwFSDialog::onSortToggle(Widget widget, XtPointer clientData, XtPointer callData) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    const auto* toggle = static_cast<XmToggleButtonCallbackStruct*>(callData);
    if (toggle == nullptr || !toggle->set || toggle->event == nullptr)
        return;
    self->setSortKey(widget == self->sortByModTimeToggle ? kSortKeyTime : kSortKeyName);
}

void BwFSDialog::onSortArrow(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    self->sortDescending = !self->sortDescending;
    self->setSortArrow(self->sortDescending);
    self->reestablishSelection();
}


void BwFSDialog::createNewDirDialog(Widget parent) {
    newDirDialog.setTitle("New Directory");
    newDirDialog.valueLabelText = "Name:";
    newDirDialog.columns = kNewDirColumns;
    newDirDialog.okCallback = onNewDirOk;
    newDirDialog.okData = this;
    newDirDialog.create(parent, "newDirDialog");
}

// The dialog is built at the first use and kept. Its value is emptied each time, so that the
// previous name does not appear again.
void BwFSDialog::onNewDir(Widget button, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwFSDialog*>(clientData);
    if (self->newDirDialog.isNotCreated())
        self->createNewDirDialog(XtParent(button));
    self->newDirDialog.setValue("");
    self->newDirDialog.show();
}

// An empty or existing name and a failed creation leave the dialog open, so the name can be
// corrected. Success closes it and rereads the lists, which then can show the new directory;
// currentDir does not change.
void BwFSDialog::onNewDirOk(BuStrDialog* dialog, void* data) {
    auto* self = static_cast<BwFSDialog*>(data);
    const BtStr name = dialog->value();
    Widget over = dialog->widget();
    if (name.length() == 0) {
        BwErrorBox(over, "Enter a directory name.");
        return;
    }
    const BtStr path = self->currentDir + name;
    if (BtFileExists(path.cStr())) {
        BwErrorBox(over, BtIsDirectory(path.cStr()) ? "Directory already exists." : "A file with that name already exists.");
        return;
    }
    BtStr reason;
    if (BtMakeDirectories(path, &reason)) {
        dialog->hide();
        self->reread();
        return;
    }
    if (!reason.isNull())
        BtAddGlobalError(reason);
    BwShowPendingErrors(over);
}
