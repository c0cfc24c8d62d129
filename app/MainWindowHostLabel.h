// MainWindowHostLabel: which hosts the main window's host label names, and the text that names them.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

/// Keeps the hosts the label names: those of the connection, or of the one last made when the
/// connection has no hosts left, or of a connect that failed since, until the next connection.
class MainWindowHostLabel {
public:
    /// Every host name (as BtStr::printable gives it), a placeholder host's ("2#host") followed by
    /// " (placeholder)", joined by ",": a name longer than 40 characters cut to 37 and "...", the
    /// names wrapped into lines ("\n" after a comma) of at most 40 characters, the comma included,
    /// where the names allow; then " [not connected]" when not connected.
    static BtStr text(const BtDArray<BtStr>& names, bool connected);

    /// The label over the connection's hosts (empty after Cancel in the host list, which leaves the
    /// hosts of the connection that ended named); the hosts of a failed connect stay named instead.
    BtStr follow(const BtDArray<BtStr>& connectionHosts, bool connected);
    /// The hosts of hostText, whose connect failed, are named from now on.
    void nameFailedHosts(const BtStr& hostText);
    /// A connect succeeded: the connection's hosts are named again.
    void connectionMade() { failedHostsNamed = false; }

private:
    /// The host names the label last named; empty before the first connection.
    BtDArray<BtStr> named;
    /// named are those of a host text whose connect failed, not the connection's.
    bool failedHostsNamed = false;
};

/// A host text of a valid count and "#" before the name: a placeholder host.
bool isPlaceholderHost(const BtStr& name);
