// MotifMainWindow: the host list dialog, in which the operator picks, adds, edits and removes acquisition hosts, and the host entry dialog.
#include "app/MotifMainWindow.h"

#include "widgets/BwListDialog.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwShowStatus.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

namespace {

constexpr int kHostListChars = 80;
constexpr int kVisibleHosts = 20;
constexpr int kHostTextColumns = 80;
// Limits both what can be typed into the host entry and what is asked of printable for a list row.
constexpr int kHostTextMaxLength = 450;

// The pointer must be the MotifMainWindow itself, as registered with setUserData, okData and the
// list's buttons; the cast checks nothing.
MotifMainWindow* windowOf(void* data) { return static_cast<MotifMainWindow*>(data); }

int connectHook(BwListDialog*, void* data) {
    windowOf(data)->connectToSelectedHost();
    return 1;
}

int cancelHook(BwListDialog*, void* data) {
    windowOf(data)->cancelHostList();
    return 1;
}

void onDefault(BwList*, void* data) { windowOf(data)->connectToSelectedHost(); }
void onAdd(BwList*, void* data) { windowOf(data)->addHostPressed(); }
void onEdit(BwList*, void* data) { windowOf(data)->editHostPressed(); }
void onRemove(BwList*, void* data) { windowOf(data)->removeHostPressed(); }
void onHostEntered(BuStrDialog*, void* data) { windowOf(data)->hostEntered(); }

/// The first selected position of the list, counted from 1; 0 without a selection.
int selectedPosition(const BwList& list) {
    const BtDArray<int> positions = list.selectedPositions();
    return positions.size > 0 ? positions[0] : 0;
}

// A host text as its list entry shows it: a text read from the file may hold any bytes.
BtStr shownEntry(const BtStr& text) { return text.printable(kHostTextMaxLength); }

void selectPosition(BwList& list, int position) {
    BtDArray<int> positions;
    positions.append(position);
    list.selectPositions(positions, true);
}

}  // namespace

// The dialog is configured and created on the first call only, or its buttons would be added
// again. The rows are refilled on each call.
void MotifMainWindow::openHostList() {
    BwListDialog& dialog = hostListDialog();
    BwList& list = dialog.listControl;
    if (dialog.formWidget() == nullptr) {
        list.sizingChars = kHostListChars;
        list.visibleItemCount = kVisibleHosts;
        list.addButton("Add...", onAdd, this, BuListButtonFixed, false);
        list.addButton("Edit...", onEdit, this, BuListButtonNeedsSelection, false);
        list.addButton("Remove", onRemove, this, BuListButtonNeedsSelection, false);
        list.buttons.defaultCallback = onDefault;
        list.buttons.defaultData = this;
        dialog.setTitle("Acquistion Host(s)");
        dialog.setButtons(BwButtonsOkCancel);
        dialog.setResizable(true);
        dialog.setOkHook(connectHook);
        dialog.setCancelHook(cancelHook);
        dialog.setUserData(this);
        dialog.create(mainForm(), "hostListDialog");
    }
    list.deleteAllItems();
    BhAcquireHosts& hosts = controller().hosts();
    // hostList and the rows are filled from the same hosts and must stay in step: a row's position
    // is what later finds its entry in hostList.
    hostList.load(hosts);
    for (int i = 0; i < hosts.hostCount(); ++i) {
        list.addItem(shownEntry(hosts.hosts()[i]), nullptr);
    }
    // The current index counts from 0 and list positions from 1, so host index 2 selects row 3.
    if (hosts.hasCurrentHost())
        selectPosition(list, hosts.currentIndex() + 1);
    dialog.show();
}

void MotifMainWindow::hostButtonPressed() {
    if (isConnected())
        disconnect();
    openHostList();
}

// Runs for OK and for the list's default action. The list dialog closes only once the connection
// is made; after a failure it stays up for another choice.
void MotifMainWindow::connectToSelectedHost() {
    BwListDialog& dialog = hostListDialog();
    const int position = selectedPosition(dialog.listControl);
    if (position == 0) {
        BwErrorBox(dialog.formWidget(), "Select an acquisition host.");
        return;
    }
    switch (mainController.connectToHostListEntry(hostList.entries(), position - 1)) {
    case MainWindowController::HostListConnect::ConnectFailed:
        BwShowPendingErrors(dialog.formWidget());
        return;
    case MainWindowController::HostListConnect::StartFailed:
        // Unlike a failed connection, this case shows no pending errors from here.
        return;
    case MainWindowController::HostListConnect::Connected:
        break;
    }
    // The entry dialog is created on first use, so it may not exist yet; if it is still up, it
    // goes away together with the list.
    if (hostEntry.formWidget() != nullptr && hostEntry.isShown())
        hostEntry.hide();
    dialog.hide();
    // The list dialog is hidden by now, so what is left to report appears over the main form.
    BwShowPendingErrors(mainForm());
}

void MotifMainWindow::cancelHostList() {
    mainController.closeHosts();
    hostListDialog().hide();
}

void MotifMainWindow::ensureHostDialog() {
    if (hostEntry.formWidget() != nullptr)
        return;
    hostEntry.setButtons(BwButtonsOkCancel);
    hostEntry.valueLabelText = "Host:";
    hostEntry.columns = kHostTextColumns;
    hostEntry.maxLength = kHostTextMaxLength;
    hostEntry.okCallback = onHostEntered;
    hostEntry.okData = this;
    // The parent is taken from the list's form, so the host list dialog must have been created
    // before this runs.
    hostEntry.create(XtParent(hostListDialog().listControl.form), "hostDialog");
}

void MotifMainWindow::addHostPressed() {
    ensureHostDialog();
    hostEntry.setTitle("Add Host");
    // Tells hostList how to take the next text: hostEntered calls the same enter for adding and
    // editing, and its result decides what happens to the rows.
    hostList.startAdding();
    hostEntry.show();
}

void MotifMainWindow::editHostPressed() {
    const int position = selectedPosition(hostListDialog().listControl);
    if (position == 0)
        return;
    ensureHostDialog();
    hostEntry.setTitle("Edit Host");
    // The text comes from hostList and not from the row, which shows only a printable form;
    // editing the row's text could alter the stored host.
    hostEntry.setValue(*hostList.entryAt(position));
    hostList.startEditing(position);
    hostEntry.show();
}

void MotifMainWindow::removeHostPressed() {
    BwList& list = hostListDialog().listControl;
    const int position = selectedPosition(list);
    // Without a selection the position is 0. The row goes only when hostList has removed its
    // entry, which keeps the two in step.
    if (hostList.remove(position))
        list.deleteSelected();
}

void MotifMainWindow::hostEntered() {
    const BtStr text = hostEntry.value();
    const BtStr refusal = MainWindowHostList::entryRefusal(text);
    // A refused text stays in the field and the dialog stays open, so the operator can correct it;
    // hostList has not been touched yet.
    if (!refusal.isNull()) {
        BwErrorBox(hostEntry.formWidget(), refusal);
        return;
    }
    hostEntry.setValue("");
    BwList& list = hostListDialog().listControl;
    // The selection is read at the time of OK, not remembered from when Edit was pressed.
    const int position = selectedPosition(list);
    switch (hostList.enter(text, position)) {
    case MainWindowHostList::Entered::Added:
        list.addItem(shownEntry(text), nullptr);
        // The new row is the last one, so its position equals the item count: added to three rows,
        // it is row 4. Selecting it lets OK connect to it at once.
        selectPosition(list, list.itemCount());
        break;
    case MainWindowHostList::Entered::Replaced: {
        // One record replaces the row in place, so the other rows keep their positions and still
        // match hostList.
        BtDArray<BwListPosItem_t> records;
        records.resize(1);
        records[0].position = position;
        records[0].text = shownEntry(text);
        list.handler.replaceItems(records);
        break;
    }
    case MainWindowHostList::Entered::Unchanged:
        break;
    }
    hostEntry.hide();
}
