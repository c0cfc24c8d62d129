// MainWindowHostList: the host names of the host list dialog as the operator edits them, apart from the dialog's widgets.
#pragma once

#include "hostclient/BhAcquireHosts.h"
#include "toolkit/BtDLList.h"
#include "toolkit/BtStr.h"

/// The entries of the host list dialog, in list order, and what the host-entry dialog is doing
/// with them. Positions count from 1, as the dialog's list counts them; 0 stands for no selection.
class MainWindowHostList {
public:
    /// What the host-entry dialog's text is for; Idle until it first opens.
    enum class EntryMode { Idle, Adding, Editing };
    /// What an entered host text changed.
    enum class Entered {
        /// Nothing: the dialog edits and no entry is selected, or it was never opened.
        Unchanged,
        /// The text was appended as the last entry.
        Added,
        /// The text replaced the selected entry.
        Replaced,
    };

    MainWindowHostList() = default;
    MainWindowHostList(const MainWindowHostList&) = delete;
    MainWindowHostList& operator=(const MainWindowHostList&) = delete;

    /// The entries become a copy of the acquisition-host list, and offered, when not null, is
    /// appended to them unless the list holds it already. The position the dialog selects is
    /// returned: offered's when given, else the list's current host's, or 0 when it has none
    /// within the list.
    int load(BhAcquireHosts& hosts, const BtStr& offered = BtStr());
    const BtDLList<BtStr>& entries() const { return list; }
    /// The entry at position; null for a position outside the list.
    const BtStr* entryAt(int position) const;

    /// The host-entry dialog opens to add a host.
    void startAdding() { entryMode = EntryMode::Adding; }
    /// The host-entry dialog opens to edit the entry at position; false, with nothing changed,
    /// for a position outside the list.
    bool startEditing(int position);
    /// Removes the entry at position; false for a position outside the list.
    bool remove(int position);
    /// Why text cannot be entered: "Enter a host name." for an empty text; for a text that names
    /// no host or one that cannot be connected to (BhIPHost::checkHostText), its reasons, oldest
    /// first, one per line; null for a text that can be entered.
    static BtStr entryRefusal(const BtStr& text);
    /// The host-entry dialog's text entered, selected the position selected in the list.
    Entered enter(const BtStr& text, int selected);

private:
    BtDLList<BtStr> list;
    EntryMode entryMode = EntryMode::Idle;
};
