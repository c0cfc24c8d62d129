// MotifHostListDialog: the host list dialog, in which the operator picks, adds, edits and removes acquisition hosts, and the host entry dialog.
#pragma once

#include "app/MainWindowHostList.h"
#include "widgets/BwListDialog.h"
#include "widgets/BwStrDialog.h"

class MainWindowController;

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The dialog "hostListDialog" lists the host texts to connect to; its "Add..." and "Edit..."
/// buttons open the host entry dialog "hostDialog", which asks for one host text. The entries
/// are a working copy of the controller's acquisition-host list (MainWindowHostList): they become
/// that list, and are saved, only once a connection made from the dialog runs. Both dialogs make
/// their widgets on first use and are afterwards only shown and hidden.
class MotifHostListDialog {
public:
    /// controller outlives the dialog.
    explicit MotifHostListDialog(MainWindowController& controller);
    MotifHostListDialog(const MotifHostListDialog&) = delete;
    MotifHostListDialog& operator=(const MotifHostListDialog&) = delete;

    /// Shows the list over parent (the main form; the widgets are made under it on the first
    /// call), its entries those of the controller's acquisition-host list with the current host
    /// selected.
    void open(Widget parent);
    bool isShown() const;
    /// OK and a double click on an entry: without a selection "Select an acquisition host."; a
    /// connection that fails shows its reasons and leaves the dialog up; one that runs closes both
    /// dialogs.
    void connectToSelectedHost();
    /// Cancel: the connection's hosts are let go and the list closes.
    void cancelHostList();
    void addHostPressed();
    /// Nothing without a selection.
    void editHostPressed();
    void removeHostPressed();
    /// The host entry dialog's OK: a text that cannot be entered is refused in an error box and
    /// the dialog stays up; otherwise the list takes it and the dialog closes with its field
    /// emptied.
    void hostEntered();

private:
    /// Makes the host entry dialog's widgets when it has none.
    void ensureHostDialog();

    MainWindowController& controller;
    MainWindowHostList hostList;
    BwListDialog listDialog;
    /// Made inside the list's dialog, so it goes first.
    BwStrDialog hostEntry;
    /// What the list was opened over; what a connection leaves to be told is shown there.
    Widget parent = nullptr;
};
