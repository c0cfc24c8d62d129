// MainWindowAcquireHosts: the main window's acquisition-host list: loading it, choosing the host, saving it.
#pragma once

#include "app/Storage.h"
#include "hostclient/BhAcquireHosts.h"
#include "toolkit/BtDLList.h"
#include "toolkit/BtStr.h"

/// Owns the acquisition-host list and the command line's host text, and decides which host text
/// a start connects to and what is written back. Problems go to the process-wide handler.
class MainWindowAcquireHosts {
public:
    /// The acquisition-host list.
    BhAcquireHosts& list() { return acquireHosts; }
    /// The host text of the command line; null when none was given. A text that cannot be parsed
    /// is refused by load: it never joins the list, so it is never saved.
    void setCommandLineHost(const BtStr& text) { commandLineHostText = text; }
    /// The command line gave a host text that load took.
    bool hasCommandLineHost() const { return !commandLineHostText.isNull(); }
    /// The command line's host text refused by load, which the host list offers until a connection
    /// runs; null when there is none.
    const BtStr& refusedCommandLineHost() const { return refusedHostText; }

    /// Replaces the list from storage (a broken or missing store leaves it as it was) and chooses
    /// hostText: the command line's text, the list's current host, or its only host; null when
    /// none. A command-line text that cannot be parsed becomes the refused text, its reasons on the
    /// process-wide status, and chooses nothing. True when the store exists but could not be
    /// read: its reasons wait on the process-wide status to be shown.
    bool load(Storage& from, BtStr& hostText);
    /// The list's current host text; null when the list names no current host within it.
    BtStr currentHostText();
    /// A connection to entries[index] (index from 0), the host list as the operator edited it, runs:
    /// entries become the list with that entry current, the refused command-line text, when the list
    /// had offered it, left out and forgotten.
    void keepConnectedEntries(const BtDLList<BtStr>& entries, int index);
    /// Writes the list to its file; reasons on the process-wide status. Over a file that could not
    /// be read by load nothing is written, and the first such call leaves a warning saying so, with
    /// the file's path and the reason.
    void save();

private:
    BhAcquireHosts acquireHosts;
    BtStr commandLineHostText;
    /// The command-line text that could not be parsed; null when there is none or once a
    /// connection runs.
    BtStr refusedHostText;
    /// The acquisition-host file exists but could not be read: it is not written over with the
    /// list in memory.
    bool hostsFileBroken = false;
    /// The operator has been told that the host list is not saved over an unreadable file.
    bool unsavedHostsTold = false;
    /// Why the acquisition-host file could not be read: the oldest message of its load, the cause
    /// beneath the others.
    BtStr hostsFileReason;
};
