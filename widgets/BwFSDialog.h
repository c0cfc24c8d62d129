// BwFSDialog: the Motif file-selection dialog: directory history, filter field, directories and
// files side by side in a split pane, the selection field, new directories, sorting by name or
// time, and files hidden per directory.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtDLList.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "widgets/BuFSDialog.h"
#include "widgets/BwComboBox2.h"
#include "widgets/BwDialog.h"
#include "widgets/BwList.h"
#include "widgets/BwSplitPane.h"
#include "widgets/BwStrDialog.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Widgets in the child area: "dirHistForm" (label "dirHistLabel", combo box "dirHistComboBox"),
/// "filterForm" ("filterLabel", "filterText", "clearFilterBtn"), the split pane "panedWindow"
/// with "dirList" (title bar: "dirsText", "newDirBtn") and "fileList" (title bar:
/// "showHiddenToggle", "sortByLabel", "sortByRadioBox" with "sortByNameToggle" and
/// "sortByModTimeToggle", "sortDirectionArrow"), the optional "childArea", and "selectionForm"
/// ("selectionLabel", "selectionText", "clearSelectionBtn"). With "Show Hidden" on every file
/// entry carries a two-character mark, "H " for a hidden file and two blanks otherwise.
class BwFSDialog : public BuFSDialog, public BwDialog<BwFSDialog> {
public:
    /// The last check of an OK; its user data is the dialog's hook user data.
    using ValidateCallback = bool (*)(BwFSDialog* dialog, void* userData);

    /// What runModalWith applies to the dialog and gets back.
    struct State {
        BtStr directory;
        BtStr filter;
        BtStr selection;
        BtStr historyContext;
    };

    /// "Select File", OK and Cancel, margin 2, resizable, modal.
    BwFSDialog();
    explicit BwFSDialog(const BtStr& context);
    ~BwFSDialog() override;

    void workspaceChanged(const BtStr& previousDataDir) override;
    BtStr currentDirectory() const override;
    BtStr selectedPath() override;
    BtDArray<BtStr> selectedPaths() override;
    bool isShown() const override;
    bool isCreated() const override;
    bool dirListContains(const BtStr& name) const override;
    bool fileListContains(const BtStr& name) const override;
    void selectDir(const BtStr& name) override;
    void selectFile(const BtStr& name) override;
    void selectPath(const BtStr& path, bool onlyWhenShown) override;
    void clearHistoryList() override;
    void addHistoryItem(const BtStr& text) override;
    void selectHistoryItem(const BtStr& text) override;
    void setSortArrow(bool descending) override;
    bool canClearFilter() const override;
    void setFilterText(const BtStr& text) override;
    bool canClearSelection() const override;
    void setSelectionText(const BtStr& text) override;
    bool isNotCreated() const override;
    void setExtraArea() override;
    void setDirectory(const BtStr& path, bool force) override;
    void setFilter(const BtStr& pattern) override;
    void setTitle(const BtStr& text) override;
    void setSelectedPath(const BtStr& path) override;
    void reread() override;
    void show() override;
    void hide() override;
    Widget widget() const override;
    int validateOk() override;
    void createContents(Widget childArea) override;

    /// Puts the directory in front of the history context and, while shown, refreshes the box.
    void addToHistory(const BtStr& directory);
    /// The box holds the context's directories that still exist and can be read and searched;
    /// the current directory's entry is selected.
    void refreshHistory();
    /// The sort key and direction (null: the key's own, descending for times).
    void setSort(int key, const BtNullable<int>& descending);
    /// Runs the dialog modally with the state applied, writes the outcome back into it and puts
    /// the dialog's own state back; returns the run's result.
    int runModalWith(State& state);
    void setOpenDirectoryPaths(bool open);
    /// The path becomes the current directory (unless it is not a usable directory) without a
    /// history entry; a change reads the listing and selects the result path again.
    void changeDirectory(const BtStr& path);
    /// Asks whether to create the missing directory and creates it on Yes; true when it exists
    /// afterwards.
    bool askToCreate(const BtStr& directory, Widget parent);

    Widget showHiddenToggle = nullptr;
    Widget sortByNameToggle = nullptr;
    Widget sortByModTimeToggle = nullptr;
    Widget sortArrow = nullptr;
    Widget filterText = nullptr;
    BwSplitPane splitPane;
    BwList dirList;
    Widget dirsFilterText = nullptr;
    BwList fileList;
    Widget extraArea = nullptr;
    Widget selectionText = nullptr;
    Widget popupMenu = nullptr;
    Widget hiddenToggle = nullptr;
    BwComboBox2 historyCombo;
    bool withExtraArea = false;
    /// The field behind currentDirectory().
    BtStr currentDir;
    BtStr filter = "*";
    BtStr dirsFilter = "*";
    BtStr resultPath;
    ValidateCallback validateCallback = nullptr;
    bool firstShow = true;
    /// The hidden names of the current directory.
    BtDLList<BtStr> dirConfig;
    BwStrDialog newDirDialog;

private:
    void init();
    bool showHidden() const;
    /// The file name of an entry's text, the hidden mark dropped.
    BtStr entryName(const BtStr& text) const;
    /// The position of the file entry whose name is name; 0 when none.
    int fileEntryPosition(const BtStr& name) const;
    void selectListPosition(BwList& list, int position);
    void fillHistory();
    void setSortToggles();
    void setSortKey(int key);
    void reestablishSelection();
    /// Selects the result path's entry in the lists shown: a directory path without a trailing
    /// "/" in the directory list, any other in the file list.
    void selectResultEntry();
    /// The target directory of a directory-list entry, with a trailing "/".
    BtStr dirTarget(const BtStr& entry) const;
    void resolveFilterDirectory(const BtStr& directory);
    void createNewDirDialog(Widget parent);
    /// The hidden-file menu over the entry under the pointer.
    void openHiddenMenu(XButtonEvent* event);
    void hiddenToggled();
    void fileSelectionUpdated();
    void listDirectory(const BtStr& directory);

    static void onHistoryChosen(BuComboBox2*, void* data);
    static void onFilterReturn(Widget, XtPointer clientData, XtPointer);
    static void onClearFilter(Widget, XtPointer clientData, XtPointer);
    static void onSelectionReturn(Widget, XtPointer clientData, XtPointer);
    static void onClearSelection(Widget, XtPointer clientData, XtPointer);
    static void onDirSelected(BwList*, void* data);
    static void onDirDefault(Widget, XtPointer clientData, XtPointer);
    static void onDirsFilterReturn(Widget, XtPointer clientData, XtPointer);
    static void onNewDir(Widget, XtPointer clientData, XtPointer);
    static void onNewDirOk(BuStrDialog*, void* data);
    static void onFileSelected(BwList*, void* data);
    static void onFileDefault(Widget, XtPointer clientData, XtPointer);
    static void onFileListButton(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onHiddenToggled(Widget, XtPointer clientData, XtPointer);
    static void onShowHidden(Widget, XtPointer clientData, XtPointer);
    static void onSortToggle(Widget, XtPointer clientData, XtPointer callData);
    static void onSortArrow(Widget, XtPointer clientData, XtPointer);
};
