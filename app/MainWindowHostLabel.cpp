// MainWindowHostLabel: which hosts the host label names, and how their names are joined and cut.
#include "app/MainWindowHostLabel.h"

#include "hostclient/BhIPHost.h"

namespace {

// A line of the host label holds at most this many characters where its hosts allow; a single
// host longer than that is cut to kHostLabelKept characters and "...".
constexpr int kHostLabelLimit = 40;
constexpr int kHostLabelKept = 37;
// Follows a placeholder host in the host label: the program connects to nothing for it.
constexpr const char* kPlaceholderMark = " (placeholder)";

}  // namespace

bool isPlaceholderHost(const BtStr& name) {
    BhIPHost::Host record;
    record.name = name;
    BtExceptionHandler ignored;
    BhIPHost::HostSpec spec;
    return BhIPHost::parseHostSpec(record, ignored, spec) && spec.disabled;
}

BtStr MainWindowHostLabel::text(const BtDArray<BtStr>& names, bool connected) {
    BtStr label("");
    int lineLength = 0;
    for (int i = 0; i < names.size; ++i) {
        BtStr shown = names[i].printable();
        if (isPlaceholderHost(names[i])) {
            shown.append(kPlaceholderMark);
        }
        if (shown.length() > kHostLabelLimit) {
            shown = BtStr(shown.cStr(), kHostLabelKept) + "...";
        }
        // A comma follows every host but the last; a host that would take a line beyond the limit
        // starts the next one.
        const int needed = shown.length() + (i + 1 < names.size ? 1 : 0);
        if (i > 0) {
            label.append(",");
            ++lineLength;
            if (lineLength + needed > kHostLabelLimit) {
                label.append("\n");
                lineLength = 0;
            }
        }
        label.append(shown.cStr());
        lineLength += shown.length();
    }
    if (!connected) {
        label.append(" [not connected]");
    }
    return label;
}

BtStr MainWindowHostLabel::follow(const BtDArray<BtStr>& connectionHosts, bool connected) {
    // A connect that failed left the camera system with the hosts before it, so the hosts tried
    // stay named until the next connection.
    if (connectionHosts.size > 0 && !failedHostsNamed) {
        named = connectionHosts;
    }
    return text(named, connected);
}

void MainWindowHostLabel::nameFailedHosts(const BtStr& hostText) {
    BhIPHost tried;
    tried.setHosts(hostText, 0);
    named.setSize(0);
    for (int i = 0; i < tried.hosts.size; ++i) {
        named.append(tried.hosts[i].name);
    }
    failedHostsNamed = true;
}
