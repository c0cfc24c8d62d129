// MainWindowAcquireHosts: loading the acquisition-host list, choosing the host text, saving the list.
#include "app/MainWindowAcquireHosts.h"

#include "hostclient/BhIPHost.h"
#include "toolkit/BtReport.h"

namespace {

// The list names a current host that lies within it.
bool hasCurrentHostInList(BhAbstractAcquireHosts& hosts) {
    return hosts.currentIndex() >= 0 && hosts.currentIndex() < hosts.hostCount();
}

}  // namespace

bool MainWindowAcquireHosts::load(Storage& from, BtStr& hostText) {
    bool broken = false;
    BhAcquireHosts loaded;
    const BtExceptionHandler::Message* before = BtGlobalExceptionHandler.top();
    from.load(loaded, BtGlobalExceptionHandler);
    if (BtGlobalExceptionHandler.errorAddedSince(before)) {
        // A file that is only missing is created at exit; one that exists but could not be read is
        // the operator's to mend, so it is reported and kept from being written over.
        hostsFileBroken = from.exists();
        if (hostsFileBroken) {
            const BtExceptionHandler::Message* cause = BtGlobalExceptionHandler.top();
            while (cause->next() != nullptr && cause->next() != before) {
                cause = cause->next();
            }
            hostsFileReason = cause->text();
            broken = true;
        } else {
            BtGlobalExceptionHandler.clear();
        }
    } else {
        hostsFileBroken = false;
        acquireHosts.defaultList = loaded.defaultList;
        acquireHosts.machineLists = loaded.machineLists;
    }
    if (!commandLineHostText.isNull() && !BhIPHost::checkHostText(commandLineHostText, BtGlobalExceptionHandler)) {
        refusedHostText = commandLineHostText;
        commandLineHostText = BtStr();
        return broken;
    }
    if (!commandLineHostText.isNull()) {
        hostText = commandLineHostText;
        if (!acquireHosts.findHost(commandLineHostText, nullptr)) {
            acquireHosts.addHost(commandLineHostText);
        }
        acquireHosts.setCurrentHost(commandLineHostText);
    } else if (hasCurrentHostInList(acquireHosts)) {
        hostText = acquireHosts.currentHost();
    } else if (acquireHosts.hostCount() == 1) {
        // The only host of a list that names no current one is still the one to connect to.
        acquireHosts.setCurrentIndex(0);
        hostText = acquireHosts.currentHost();
    }
    return broken;
}

BtStr MainWindowAcquireHosts::currentHostText() {
    return hasCurrentHostInList(acquireHosts) ? BtStr(acquireHosts.currentHost()) : BtStr();
}

void MainWindowAcquireHosts::keepConnectedEntries(const BtDLList<BtStr>& entries, int index) {
    // The refused text is among the entries only as the list offered it: it goes.
    const bool offered = !refusedHostText.isNull() && !acquireHosts.findHost(refusedHostText, nullptr);
    BtDLList<BtStr> kept;
    int keptIndex = index;
    for (int i = 0; i < entries.count; ++i) {
        if (offered && *entries[i] == refusedHostText) {
            keptIndex -= i < index ? 1 : 0;
            continue;
        }
        kept.append(*entries[i]);
    }
    refusedHostText = BtStr();
    acquireHosts.setHostList(kept);
    acquireHosts.setCurrentIndex(keptIndex);
}

void MainWindowAcquireHosts::save() {
    // A file that exists but could not be read keeps what it holds rather than the list in memory.
    if (hostsFileBroken) {
        if (!unsavedHostsTold) {
            unsavedHostsTold = true;
            BtGlobalExceptionHandler.addWarning(BtStr("The host list was not saved: the acquisition-host file ") +
                                                BhAcquireHostsFilePath() +
                                                BtStr(" could not be read when the program started (") +
                                                hostsFileReason + BtStr("), and is kept as it is."));
        }
        return;
    }
    acquireHosts.save();
}
