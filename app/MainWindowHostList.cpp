// MainWindowHostList: the host names of the host list dialog as the operator edits them, apart from the dialog's widgets.
#include "app/MainWindowHostList.h"

#include "hostclient/BhIPHost.h"

// Keeps an editable copy of the host names, which load refills. startAdding or startEditing sets
// the mode, entryRefusal vets a text without touching the list, and enter applies it according to
// the mode. Positions count from 1 but the list indexes from 0, so entryAt checks the range before
// 1 is subtracted.
int MainWindowHostList::load(BhAcquireHosts& hosts, const BtStr& offered) {
    list.clear();
    for (int i = 0; i < hosts.hostCount(); ++i) {
        list.append(hosts.hosts()[i]);
    }
    if (!offered.isNull()) {
        int listed = 0;
        // The index found in hosts also holds for the copy, which has the same order: index 2
        // gives position 3.
        if (hosts.findHost(offered, &listed)) {
            return listed + 1;
        }
        list.append(offered);
        return list.count;
    }
    // An index of -1 becomes position 0, which entryAt rejects.
    const int current = hosts.currentIndex() + 1;
    return entryAt(current) != nullptr ? current : 0;
}

const BtStr* MainWindowHostList::entryAt(int position) const {
    if (position < 1 || position > list.count) {
        return nullptr;
    }
    return list[position - 1];
}

bool MainWindowHostList::startEditing(int position) {
    if (entryAt(position) == nullptr) {
        return false;
    }
    entryMode = EntryMode::Editing;
    return true;
}

bool MainWindowHostList::remove(int position) {
    if (entryAt(position) == nullptr) {
        return false;
    }
    // The detached entry is deleted here, so pointers from entryAt to it end with it.
    delete list.removeAt(position - 1);
    return true;
}

BtStr MainWindowHostList::entryRefusal(const BtStr& text) {
    if (text.length() == 0) {
        return BtStr("Enter a host name.");
    }
    BtExceptionHandler reasons;
    if (BhIPHost::checkHostText(text, reasons)) {
        return BtStr();
    }
    BtStr refusal;
    for (const BtExceptionHandler::Message* m = reasons.top(); m != nullptr; m = m->next()) {
        // The walk runs from newest to oldest, so each older reason goes in front.
        refusal = refusal.isNull() ? m->text() : m->text() + "\n" + refusal;
    }
    return refusal;
}

MainWindowHostList::Entered MainWindowHostList::enter(const BtStr& text, int selected) {
    switch (entryMode) {
    case EntryMode::Adding:
        list.append(text);
        return Entered::Added;
    case EntryMode::Editing:
        if (entryAt(selected) == nullptr) {
            return Entered::Unchanged;
        }
        *list[selected - 1] = text;
        return Entered::Replaced;
    case EntryMode::Idle:
        break;
    }
    return Entered::Unchanged;
}
