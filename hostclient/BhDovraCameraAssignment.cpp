// BhDovraCameraAssignment: which cameras each host is asked to serve, and the default-cameras command.
#include "hostclient/BhDovraCameraAssignment.h"

#include <set>
#include <string>

#include "hostclient/BhDovraCommands.h"
#include "toolkit/BtJSonValue.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtReport.h"

namespace BhDovraProtocol {

namespace {

// Splits a wanted list of camera names over the hosts and builds the default-cameras command.
// assignCamerasToHosts cuts the list into one slice per host and configureHost turns a slice into
// an entry, which stays null when the host can be left alone. The lists are applied only after
// every host has been decided without an error. Errors travel through status, whose top is tested
// after each step, so an error already on top at the start makes the assignment fail as well.
constexpr char kNotConfigured[] = "The camera hosts are not configured for the requested cameras.";

// A null or empty entry of a wanted list stands for any camera of the host.
bool isOpen(const BtStr& name) { return name.isNull() || name.length() == 0; }

bool hasOpenEntry(const BtDArray<BtStr>& names) {
    for (int i = 0; i < names.size; ++i) {
        if (isOpen(names[i]))
            return true;
    }
    return false;
}

// The set drops repeats, so configureHost finds duplicates by comparing its size with the count of
// named entries.
std::set<std::string> distinctNames(const BtDArray<BtStr>& names) {
    std::set<std::string> distinct;
    for (int i = 0; i < names.size; ++i) {
        if (!isOpen(names[i]))
            distinct.insert(names[i].cStr());
    }
    return distinct;
}

// True when the host's cameras already are the wanted ones, an open or unknown name matching any.
bool alreadyServed(const BtDArray<BtStr>& hostNames, const BtDArray<BtStr>& wanted) {
    if (hostNames.size != wanted.size)
        return false;
    for (int i = 0; i < wanted.size; ++i) {
        // Names are compared position by position, so a host with a, b does not already serve a
        // wanted b, a.
        if (!isOpen(wanted[i]) && !hostNames[i].isNull() && hostNames[i] != wanted[i])
            return false;
    }
    return true;
}

}  // namespace

BtStr changeDefaultCamerasMessage(const BtDArray<BtStr>& names, BtExceptionHandler& status) {
    BtDArray<BtJSonValue> cameras;
    for (int i = 0; i < names.size; ++i) {
        // The first refused name ends the build, so a command never goes out with part of the
        // list.
        if (!checkSendableText(names[i], "camera name", status))
            return BtStr();
        cameras.append(BtJSonValue(std::string(names[i].cStr())));
    }
    BtDArray<BtJSonValue> command;
    command.append(BtJSonValue(std::string("change_default_cameras")));
    command.append(BtJSonValue(cameras));
    BtOSStream out;
    if (!BtWriteJSonValue(out, BtJSonValue(command), status))
        return BtStr();
    return out.text();
}

void configureHostsForCameras(int mode, HostsInterface& hosts, const BtDArray<BtStr>& wanted,
                              BtExceptionHandler& status) {
    const HostCameraLists lists = assignCamerasToHosts(mode, hosts, wanted, status);
    if (!status.newestIsError())
        hosts.applyCameraLists(lists, status);
}

void configureHostsForCameras(HostsInterface& hosts, const BtDArray<BtStr>& wanted, BtExceptionHandler& status) {
    configureHostsForCameras(kRealtimeMode, hosts, wanted, status);
}

HostCameraLists assignCamerasToHosts(int mode, HostsInterface& hosts, const BtDArray<BtStr>& wanted,
                                     BtExceptionHandler& status) {
    const int n = hosts.hostCount();
    HostCameraLists lists;
    // Each entry starts out null, which leaves its host as it is; a negative host count gives an
    // empty list.
    lists.resize(n > 0 ? n : 0);
    // A single host takes the whole list even if its camera count differs; configureHost decides
    // whether that is allowed.
    if (n == 1) {
        configureHost(mode, hosts, wanted, lists[0], 0, status);
    } else if (totalCameraCount(hosts) == wanted.size) {
        // With camera counts 2 and 3 and five names, the first host gets names 0 and 1 and the
        // second gets names 2 to 4.
        int next = 0;
        for (int h = 0; h < n; ++h) {
            const int count = hosts.cameraCount(h);
            // A matching total does not prove that each slice fits: counts 3 and -1 add up to 2
            // names, yet the first slice would run past the list.
            if (count < 0 || count > wanted.size - next) {
                BtAddError(status, kNotConfigured);
                break;
            }
            BtDArray<BtStr> slice;
            for (int i = 0; i < count; ++i)
                slice.append(wanted[next + i]);
            next += count;
            configureHost(mode, hosts, slice, lists[h], h, status);
            if (status.newestIsError())
                break;
        }
    } else {
        BtAddError(status, kNotConfigured);
    }
    if (status.newestIsError())
        return HostCameraLists();
    return lists;
}

void configureHost(int mode, HostsInterface& hosts, const BtDArray<BtStr>& wanted,
                   BtNullable<BtDArray<BtStr> >& entry, int h, BtExceptionHandler& status) {
    const int m = hosts.cameraCount(h);
    const int o = wanted.size;
    // An open entry can be filled only when the host's cameras are all used; with three cameras
    // and two entries, nothing tells which one to leave out.
    if (hasOpenEntry(wanted) && o != m) {
        BtStr message = "Unable to request specific cameras from ";
        message = message + hosts.hostName(h).printable();
        message.appendFormat(" because the host has %d configured cameras, we need %d cameras from that host, "
                             "and some cameras have no name.",
                             m, o);
        BtAddError(status, message);
        return;
    }
    const std::set<std::string> named = distinctNames(wanted);
    // The names a, a give a set of 1 against 2 entries. If they fill the host exactly, it is left
    // as it is without an error.
    if (static_cast<int>(named.size()) != namedEntries(wanted).size) {
        if (o != m)
            BtAddError(status, "Duplicate camera names.");
        return;
    }
    // Asked for only after the checks that need no names, since this may have to query the host.
    const BtDArray<BtStr> hostNames = hosts.cameraNames(h, status);
    if (status.newestIsError())
        return;
    if (alreadyServed(hostNames, wanted))
        return;
    // Support is needed only from here on; a host that already serves the names has returned
    // above.
    if (!hosts.speaksConfigProtocol(h) || !hosts.supportsWantedCameras(mode, h)) {
        BtAddError(status, kNotConfigured);
        return;
    }
    BtDArray<BtStr> unasked;
    for (int i = 0; i < hostNames.size; ++i) {
        if (!isOpen(hostNames[i]) && named.count(hostNames[i].cStr()) == 0)
            unasked.append(hostNames[i]);
    }
    // Duplicates have returned above, so the set's size is the number of named entries and the
    // rest are open.
    const int open = o - static_cast<int>(named.size());
    // If a, b, c are the host's cameras and x and two open entries are wanted, three cameras are
    // unasked for two places, so the choice is unclear. Without open entries, leftover cameras are
    // simply not requested.
    if (unasked.size != open && open != 0) {
        BtAddError(status, kNotConfigured);
        return;
    }
    BtDArray<BtStr> assigned(wanted);
    // Equal sizes keep next within unasked. For a host with a, b, c, the wanted list b, open, open
    // becomes b, a, c.
    if (unasked.size == open) {
        int next = 0;
        for (int i = 0; i < assigned.size; ++i) {
            if (isOpen(assigned[i]))
                assigned[i] = unasked[next++];
        }
    }
    // This is the only write to entry, so every earlier return leaves it untouched.
    entry = assigned;
}

// Counts are added as reported, so an unknown count adds 0 and usually makes the total miss the
// number of names.
int totalCameraCount(HostsInterface& hosts) {
    int total = 0;
    for (int h = 0; h < hosts.hostCount(); ++h)
        total += hosts.cameraCount(h);
    return total;
}

BtDArray<BtStr> namedEntries(const BtDArray<BtStr>& names) {
    BtDArray<BtStr> named;
    for (int i = 0; i < names.size; ++i) {
        if (!isOpen(names[i]))
            named.append(names[i]);
    }
    return named;
}

}  // namespace BhDovraProtocol
