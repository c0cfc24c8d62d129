// BhIPHost broadcasts and gathers over the enabled hosts, and the tests and waits made before reading.
#include "hostclient/BhIPHost.h"

#include "toolkit/BtSocketWait.h"

// Hosts are written in list order and the first short write ends the loop, so on false the hosts
// before it already hold the data and those after it got nothing. With no enabled host the result
// is true.
bool BhIPHost::writeToHosts(const void* data, int n, BtExceptionHandler* handler) {
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && hosts[i].write(data, n, handler) != n)
            return false;
    }
    return true;
}

// On false, failedHost receives the index into hosts of the host that stopped the loop; on true it
// is left untouched, so a caller must not read it then.
bool BhIPHost::writeCharToHosts(int byte, BtExceptionHandler* handler, int* failedHost) {
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && !hosts[i].writeByte(byte, handler)) {
            if (failedHost != nullptr)
                *failedHost = i;
            return false;
        }
    }
    return true;
}

bool BhIPHost::writeUShortToHosts(int v, BtExceptionHandler* handler) {
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && !hosts[i].writeUShort(v, handler))
            return false;
    }
    return true;
}

// Returns the value shared by the enabled hosts, or -1 for a failed read, a mismatch or no enabled
// host. Replies 5, 6, 5 stop at the second host, leaving the third host's value unread.
int BhIPHost::readAgreeingUShort() {
    int common = -1;
    bool first = true;
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].disabled)
            continue;
        const int value = hosts[i].readUShort();
        if (value < 0)
            return -1;
        if (!first && value != common) {
            BtGlobalExceptionHandler.reportError("Host data mismatch.  %d vs. %d\n", value, common);
            return -1;
        }
        common = value;
        first = false;
    }
    return common;
}

// With no enabled host the sum is 0, where readAgreeingUShort gives -1; a failed read drops the
// partial sum.
int BhIPHost::readUShortSum() {
    int sum = 0;
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].disabled)
            continue;
        const int value = hosts[i].readUShort();
        if (value < 0)
            return -1;
        sum += value;
    }
    return sum;
}

// A mismatch returns -1 without a report, unlike in readAgreeingUShort. Negative reads return
// before being stored, so -1 in common can mean that no host has been read yet.
int BhIPHost::readAgreeingByte(BtExceptionHandler* handler) {
    int common = -1;
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].disabled)
            continue;
        const int value = hosts[i].readByte(handler);
        if (value < 0 || (common != -1 && value != common))
            return -1;
        common = value;
    }
    return common;
}

// An empty list counts as not open, yet a list holding only disabled hosts counts as open.
bool BhIPHost::allSocketsOpen() const {
    if (hosts.size == 0)
        return false;
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && hosts[i].fd == -1)
            return false;
    }
    return true;
}

// True when no host is enabled, whereas anyHostHasInput is false then.
bool BhIPHost::allHostsHaveInput() const {
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && !hosts[i].hasInput())
            return false;
    }
    return true;
}

bool BhIPHost::anyHostHasInput() const {
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled && hosts[i].hasInput())
            return true;
    }
    return false;
}

bool BhIPHost::allHostsDisabled() const {
    for (int i = 0; i < hosts.size; ++i) {
        if (!hosts[i].disabled)
            return false;
    }
    return true;
}

// A camera that belongs to no host also gives false, so false does not prove an enabled host.
bool BhIPHost::cameraHostIsDisabled(int camera) const {
    const int index = hostIndexForCamera(camera);
    return index != kNoHost && hosts[index].disabled;
}

bool BhIPHost::cameraHostAnswersSettings(int camera) const {
    const int index = hostIndexForCamera(camera);
    return index != kNoHost && (hosts[index].capabilityFlags & Host::kAnswersSettings) != 0;
}

// Disabled hosts are not skipped here: one without the flag makes the result false.
bool BhIPHost::allHostsSupportMasks() const {
    for (int i = 0; i < hosts.size; ++i) {
        if ((hosts[i].capabilityFlags & Host::kSupportsCircularMasks) == 0)
            return false;
    }
    return true;
}

bool BhIPHost::allHostsSpeakConfigProtocol() const {
    for (int i = 0; i < hosts.size; ++i) {
        if ((hosts[i].capabilityFlags & Host::kSpeaksConfigProtocol) == 0)
            return false;
    }
    return true;
}

void BhIPHost::waitForInput() {
    // Costs nothing while the scratch arrays are as long as the host list.
    _resizeHostArrays();
    int count = 0;
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].disabled)
            continue;
        // Bytes received ahead are input that no descriptor shows.
        if (!hosts[i].received.empty())
            return;
        // Descriptors are packed without gaps: with host 1 of three disabled, hosts 0 and 2 fill
        // slots 0 and 1, so a slot is not a host index.
        selectDescriptors[count++] = hosts[i].fd;
    }
    if (count > 0)
        BtSocketWaitAnyReadable(selectDescriptors.items, count, -1, 0);
}
