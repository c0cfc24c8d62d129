// MotifHostListDialog: the host list dialog, in which the operator picks, adds, edits and removes acquisition hosts, and the host entry dialog.
#include "app/MotifHostListDialog.h"

#include "app/MainWindowController.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwShowStatus.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

namespace {

// Runs the host list and the host entry box around one shared model, hostList. Opening loads the
// controller's hosts into it and mirrors them into the list widget, so that row n is entry n, both
// counted from 1. Callbacks carry the dialog as untyped data and forward to its methods, which
// change the model first and then the widget. Connecting hands the model's entries to the
// controller.
constexpr int kHostListChars = 80;
constexpr int kVisibleHosts = 20;
constexpr int kHostTextColumns = 80;
constexpr int kHostTextMaxLength = 450;

MotifHostListDialog* dialogOf(void* data) { return static_cast<MotifHostListDialog*>(data); }

int connectHook(BwListDialog*, void* data) {
    dialogOf(data)->connectToSelectedHost();
    return 1;
}

int cancelHook(BwListDialog*, void* data) {
    dialogOf(data)->cancelHostList();
    return 1;
}

void onDefault(BwList*, void* data) { dialogOf(data)->connectToSelectedHost(); }
void onAdd(BwList*, void* data) { dialogOf(data)->addHostPressed(); }
void onEdit(BwList*, void* data) { dialogOf(data)->editHostPressed(); }
void onRemove(BwList*, void* data) { dialogOf(data)->removeHostPressed(); }
void onHostEntered(BuStrDialog*, void* data) { dialogOf(data)->hostEntered(); }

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

MotifHostListDialog::MotifHostListDialog(MainWindowController& controller) : controller(controller) {}

void MotifHostListDialog::open(Widget over) {
    parent = over;
    BwList& list = listDialog.listControl;
    // Settings, buttons and callbacks are given once, before create makes the widgets; running
    // this again on a later opening would add the buttons a second time.
    if (listDialog.formWidget() == nullptr) {
        list.sizingChars = kHostListChars;
        list.visibleItemCount = kVisibleHosts;
        list.addButton("Add...", onAdd, this, BuListButtonFixed, false);
        list.addButton("Edit...", onEdit, this, BuListButtonNeedsSelection, false);
        list.addButton("Remove", onRemove, this, BuListButtonNeedsSelection, false);
        list.buttons.defaultCallback = onDefault;
        list.buttons.defaultData = this;
        listDialog.setTitle("Acquistion Host(s)");
        listDialog.setButtons(BwButtonsOkCancel);
        listDialog.setResizable(true);
        listDialog.setOkHook(connectHook);
        listDialog.setCancelHook(cancelHook);
        listDialog.setUserData(this);
        listDialog.create(parent, "hostListDialog");
    }
    // Rows of an earlier opening are still in the widget. They go first, or the reloaded entries
    // would be added behind them and positions would no longer match hostList.
    list.deleteAllItems();
    const int current = hostList.load(controller.hosts(), controller.refusedCommandLineHost());
    for (int position = 1; position <= hostList.entries().count; ++position) {
        list.addItem(shownEntry(*hostList.entryAt(position)), nullptr);
    }
    if (current > 0)
        selectPosition(list, current);
    listDialog.show();
}

bool MotifHostListDialog::isShown() const { return listDialog.isShown(); }

void MotifHostListDialog::connectToSelectedHost() {
    const int position = selectedPosition(listDialog.listControl);
    if (position == 0) {
        BwErrorBox(listDialog.formWidget(), "Select an acquisition host.");
        return;
    }
    // Rows count from 1 but the controller's index from 0, so the third row is passed as 2. Both
    // failures return with the list still up, leaving the operator free to choose again.
    switch (controller.connectToHostListEntry(hostList.entries(), position - 1)) {
    case MainWindowController::HostListConnect::ConnectFailed:
        BwShowPendingErrors(listDialog.formWidget());
        return;
    case MainWindowController::HostListConnect::StartFailed:
        return;
    case MainWindowController::HostListConnect::Connected:
        break;
    }
    if (hostEntry.formWidget() != nullptr && hostEntry.isShown())
        hostEntry.hide();
    listDialog.hide();
    // The list is hidden by now, so remaining messages are shown over the widget it was opened
    // from.
    BwShowPendingErrors(parent);
}

void MotifHostListDialog::cancelHostList() {
    controller.closeHosts();
    listDialog.hide();
}

void MotifHostListDialog::ensureHostDialog() {
    if (hostEntry.formWidget() != nullptr)
        return;
    hostEntry.setButtons(BwButtonsOkCancel);
    hostEntry.valueLabelText = "Host:";
    hostEntry.columns = kHostTextColumns;
    hostEntry.maxLength = kHostTextMaxLength;
    hostEntry.okCallback = onHostEntered;
    hostEntry.okData = this;
    // The list dialog must have its widgets by now, which holds because the list's own Add and
    // Edit buttons lead here.
    hostEntry.create(XtParent(listDialog.listControl.form), "hostDialog");
}

void MotifHostListDialog::addHostPressed() {
    ensureHostDialog();
    hostEntry.setTitle("Add Host");
    // hostList remembers that an add is under way; hostEntered later passes just the text and a
    // position to enter, whose result depends on this mode.
    hostList.startAdding();
    hostEntry.show();
}

void MotifHostListDialog::editHostPressed() {
    const int position = selectedPosition(listDialog.listControl);
    // Without a selection the position is 0 and startEditing refuses it, so the entry dereferenced
    // below exists.
    if (!hostList.startEditing(position))
        return;
    ensureHostDialog();
    hostEntry.setTitle("Edit Host");
    // The field gets the stored text rather than the printable form shown in the list, so the
    // operator edits the entry itself.
    hostEntry.setValue(*hostList.entryAt(position));
    hostEntry.show();
}

void MotifHostListDialog::removeHostPressed() {
    BwList& list = listDialog.listControl;
    // The row goes only when hostList gave up its entry, which keeps both numberings in step.
    if (hostList.remove(selectedPosition(list)))
        list.deleteSelected();
}

void MotifHostListDialog::hostEntered() {
    const BtStr text = hostEntry.value();
    const BtStr refusal = MainWindowHostList::entryRefusal(text);
    if (!refusal.isNull()) {
        BwErrorBox(hostEntry.formWidget(), refusal);
        return;
    }
    hostEntry.setValue("");
    BwList& list = listDialog.listControl;
    const int position = selectedPosition(list);
    switch (hostList.enter(text, position)) {
    case MainWindowHostList::Entered::Added:
        list.addItem(shownEntry(text), nullptr);
        // The new row is the last, so its position equals the count: added to four rows, it is row
        // 5.
        selectPosition(list, list.itemCount());
        break;
    case MainWindowHostList::Entered::Replaced: {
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
