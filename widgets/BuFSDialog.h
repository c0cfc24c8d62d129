// BuFSDialogBase and BuFSDialog: the toolkit-neutral half of the file-selection dialog: the state
// that outlives its widgets, the directory-history context, the start directory, and the
// operations the application calls.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtWorkspaceHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Registered with the process-wide workspace handler while it lives, when one is installed.
class BuFSDialogBase : public BtWorkspaceHandler::Client {
public:
    /// The history context "Default".
    BuFSDialogBase();
    explicit BuFSDialogBase(const BtStr& context);
    ~BuFSDialogBase() override;
    BuFSDialogBase(const BuFSDialogBase&) = delete;
    BuFSDialogBase& operator=(const BuFSDialogBase&) = delete;

    /// The data directory when one is set, else HOME, else "/"; always with a trailing "/".
    static BtStr startDirectory();
    /// "" becomes "/"; a missing trailing "/" is appended. Null stays null.
    static BtStr normalizeDirectory(const BtStr& path);

    /// A directory path without a trailing "/" opens that directory; otherwise it counts as a file.
    bool openDirectoryPaths = true;
    /// The file list allows extended selection.
    bool multipleSelection = false;
    /// 1 by name, 2 by modification time.
    int sortKey = 1;
    bool sortDescending = false;
    /// The current directory as it was at the first show.
    BtStr lastDirectory;
    /// The directory-history context the dialog reads and adds to.
    BtStr historyContext = "Default";

private:
    void registerClient();
};

/// What the application uses of a file-selection dialog.
class BuFSDialog : public BuFSDialogBase {
public:
    using BuFSDialogBase::BuFSDialogBase;

    /// Ends with "/" once a directory has been read; null before.
    virtual BtStr currentDirectory() const = 0;
    /// The selection field's text, trimmed; it is also kept as the result path.
    virtual BtStr selectedPath() = 0;
    /// The chosen files as full paths; the selection field's text while fewer than two are chosen.
    virtual BtDArray<BtStr> selectedPaths() = 0;
    virtual bool isShown() const = 0;
    virtual bool isCreated() const = 0;
    virtual bool dirListContains(const BtStr& name) const = 0;
    virtual bool fileListContains(const BtStr& name) const = 0;
    /// Selects the entry of exactly that text, with notification, and scrolls it into view.
    virtual void selectDir(const BtStr& name) = 0;
    virtual void selectFile(const BtStr& name) = 0;
    /// Makes the path the result and, unless onlyWhenShown is set while the dialog is hidden,
    /// shows its directory with its entry selected.
    virtual void selectPath(const BtStr& path, bool onlyWhenShown) = 0;
    virtual void clearHistoryList() = 0;
    virtual void addHistoryItem(const BtStr& text) = 0;
    virtual void selectHistoryItem(const BtStr& text) = 0;
    virtual void setSortArrow(bool descending) = 0;
    virtual bool canClearFilter() const = 0;
    virtual void setFilterText(const BtStr& text) = 0;
    virtual bool canClearSelection() const = 0;
    virtual void setSelectionText(const BtStr& text) = 0;
    virtual bool isNotCreated() const = 0;
    /// Before create: a form "childArea" goes above the selection row.
    virtual void setExtraArea() = 0;
    /// With force the path becomes the current directory as it is; otherwise only a readable,
    /// searchable directory does, else the start directory. The listing is not read.
    virtual void setDirectory(const BtStr& path, bool force) = 0;
    /// The file pattern; the listing is not read.
    virtual void setFilter(const BtStr& pattern) = 0;
    virtual void setTitle(const BtStr& text) = 0;
    virtual void setSelectedPath(const BtStr& path) = 0;
    /// Reads the current directory again into both lists.
    virtual void reread() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual Widget widget() const = 0;
    /// Notifications for subclasses; nothing here.
    virtual void dirSelectionChanged() {}
    virtual void fileSelectionChanged() {}
};
