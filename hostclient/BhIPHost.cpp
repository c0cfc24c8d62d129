// BhIPHost: the host list, camera numbering, closing and the waits over the host descriptors.
#include "hostclient/BhIPHost.h"

#include <new>

#include "hostclient/BhIPHostInit.h"
#include "toolkit/BtSocketWait.h"

namespace {

// The separator of the hosts in a host list text.
constexpr char kHostSeparator = ',';

} // namespace

// Keeps an ordered list of host records and maps camera numbers that run across all hosts to a
// single record. Replacing the list follows one order: close and drop the old records, build the
// new ones, then size the select arrays to match. Camera numbers start at 1 and follow list order,
// so they shift when a stored camera count changes. The select arrays are scratch space for
// waitForFlaggedHosts, so two waits on one object must not overlap.
BhIPHost::BhIPHost() = default;

// Takes over the records only; a pending initialisation stays with the other object.
BhIPHost::BhIPHost(const BhIPHost& other) : hosts(other.hosts) { _resizeHostArrays(); }

BhIPHost::~BhIPHost() {
    // A pending initialisation refers to the records, so it goes first.
    pendingInit.reset();
    closeSockets();
    _clearHosts();
    selectDescriptors.setSize(0);
    selectHostIndices.setSize(0);
    selectReady.setSize(0);
}

void BhIPHost::_clearHosts() {
    closeSockets();
    hosts.setSize(0);
}

void BhIPHost::_resizeHostArrays() {
    selectDescriptors.setSize(hosts.size);
    selectHostIndices.setSize(hosts.size);
    selectReady.setSize(hosts.size);
}

// Empty pieces are skipped and a name already listed is not added again, whatever its case:
// "a,,B,A" gives a and B. Nothing here trims spaces, and each host gets the same port.
void BhIPHost::setHosts(const BtStr& text, int port) {
    _clearHosts();
    const char* rest = text.isNull() ? "" : text.cStr();
    const int length = text.length();
    int start = 0;
    while (start < length) {
        int end = start;
        while (end < length && rest[end] != kHostSeparator)
            ++end;
        if (end > start) {
            const BtStr piece(rest + start, end - start);
            if (!hasHost(piece))
                hosts.append(Host(piece, port));
        }
        start = end + 1;
    }
    _resizeHostArrays();
}

bool BhIPHost::hasHost(const BtStr& text) const {
    for (int i = 0; i < hosts.size; ++i) {
        const BtStr& name = hosts[i].name;
        // Two null names count as the same host, a null and a non-null one do not.
        if (name.isNull() || text.isNull()) {
            if (name.isNull() && text.isNull())
                return true;
            continue;
        }
        if (name.compareNoCase(text.cStr()) == 0)
            return true;
    }
    return false;
}

void BhIPHost::copyHosts(const BhIPHost& other) {
    if (&other == this) {
        // Fresh records of the own names: the list is rebuilt from a copy taken first.
        const BhIPHost copy(other);
        copyHosts(copy);
        return;
    }
    _clearHosts();
    hosts.setSize(other.hosts.size);
    // Built from name and port alone, so descriptors, camera counts and flags do not carry over.
    for (int i = 0; i < hosts.size; ++i)
        ::new (static_cast<void*>(hosts.items + i)) Host(other.hosts[i].name, other.hosts[i].port);
    _resizeHostArrays();
}

void BhIPHost::copyHostsWithCounts(const BhIPHost& other) {
    if (&other == this) {
        const BhIPHost copy(other);
        copyHostsWithCounts(copy);
        return;
    }
    copyHosts(other);
    // Runs after copyHosts, which has rebuilt the list, so index i means the same host on both
    // sides.
    for (int i = 0; i < hosts.size; ++i) {
        hosts[i].numCameras = other.hosts[i].cameraCount();
        hosts[i].capabilityFlags = other.hosts[i].capabilityFlags;
    }
}

void BhIPHost::assignHosts(const BtArray<Host>& records) {
    // Given its own list, _clearHosts would empty the source before it is read, hence the copy.
    if (&records == &hosts) {
        const BtDArray<Host> copy(hosts);
        assignHosts(copy);
        return;
    }
    _clearHosts();
    hosts.setSize(records.size);
    for (int i = 0; i < hosts.size; ++i)
        ::new (static_cast<void*>(hosts.items + i)) Host(records[i]);
    _resizeHostArrays();
}

void BhIPHost::copyCountsAndFlags(const BtArray<Host>& records) {
    // Records are paired by position, not by name; hosts beyond the shorter list keep their
    // values.
    const int n = records.size < hosts.size ? records.size : hosts.size;
    for (int i = 0; i < n; ++i) {
        hosts[i].numCameras = records[i].cameraCount();
        hosts[i].capabilityFlags = records[i].capabilityFlags;
    }
}

// The descriptor becomes the set's only host, and closeSockets then handles it like any other
// record.
void BhIPHost::useDescriptorAsHost(const BtStr& name, int fd) {
    _clearHosts();
    hosts.append(Host(name, 0));
    hosts[0].fd = fd;
    _resizeHostArrays();
}

int BhIPHost::totalCameraCount() const {
    int total = 0;
    for (int i = 0; i < hosts.size; ++i)
        total += hosts[i].cameraCount();
    return total;
}

// Counts n down host by host. With counts 4, unknown and 2, camera 5 leaves 1 after the first
// host, skips the second and gives index 2 with local 1. When no host holds the camera, local is
// 0.
int BhIPHost::hostIndexForCamera(int n, int* local) const {
    if (local)
        *local = 0;
    if (n < 1)
        return kNoHost;
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].numCameras.isNull)
            continue;
        const int count = hosts[i].numCameras.value;
        if (count >= n) {
            if (local)
                *local = n;
            return i;
        }
        n -= count;
    }
    return kNoHost;
}

// The pointer refers into the host list, so it must not be kept across a change of that list.
BhIPHost::Host* BhIPHost::hostForCamera(int n, int& local) {
    const int index = hostIndexForCamera(n, &local);
    return index == kNoHost ? nullptr : &hosts[index];
}

// Adds the counts of the hosts before record to n: with counts 4 and 2, the second host and n = 1
// give 5. The record is recognised by its address, so a copy of it matches none and every host is
// counted.
int BhIPHost::firstCameraNumber(const Host& record, int n) const {
    for (int i = 0; i < hosts.size && &hosts[i] != &record; ++i)
        n += hosts[i].cameraCount();
    return n;
}

void BhIPHost::closeSockets() {
    for (int i = 0; i < hosts.size; ++i)
        closeHostSocket(hosts[i]);
}

// A disabled record only loses its flag here and close() is not called; another call would then
// close it.
void BhIPHost::closeHostSocket(Host& record) {
    if (record.disabled) {
        record.disabled = false;
        return;
    }
    record.close();
}

BtDArray<int> BhIPHost::hostDescriptors() const {
    BtDArray<int> descriptors;
    collectHostDescriptors(hosts, descriptors);
    return descriptors;
}

// Disabled records are left out, so a position in out is not a host index.
int BhIPHost::collectHostDescriptors(const BtArray<Host>& records, BtDArray<int>& out) {
    int count = 0;
    for (int i = 0; i < records.size; ++i) {
        if (!records[i].disabled)
            ++count;
    }
    out.setSize(count);
    int at = 0;
    for (int i = 0; i < records.size; ++i) {
        if (!records[i].disabled)
            out[at++] = records[i].fd;
    }
    return count;
}

// The indices lead from each collected descriptor back to its record: flags 0, 1, 1 give indices
// 1, 2. Only the flags choose here; disabled is not looked at.
int BhIPHost::collectFlaggedHosts(const BtArray<Host>& records, BtDArray<int>& descriptors, BtDArray<int>& indices,
                                  const BtArray<int>& flags) {
    const int n = records.size < flags.size ? records.size : flags.size;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (flags[i] != 0)
            ++count;
    }
    descriptors.setSize(count);
    indices.setSize(count);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (flags[i] == 0)
            continue;
        descriptors[at] = records[i].fd;
        indices[at] = i;
        ++at;
    }
    return count;
}

void BhIPHost::waitForFlaggedHosts(const BtArray<int>& flags, BtArray<int>& ready) {
    // Costs nothing when the list has not changed behind the set's back.
    _resizeHostArrays();
    const int n = hosts.size < flags.size ? hosts.size : flags.size;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (flags[i] == 0)
            continue;
        selectDescriptors[count] = hosts[i].fd;
        selectHostIndices[count] = i;
        ++count;
    }
    // With no host flagged there is nothing to wait for, and ready stays as it was.
    if (count == 0)
        return;
    // Bytes received ahead are input that no descriptor shows: then nothing is waited for.
    bool held = false;
    for (int k = 0; k < count && !held; ++k)
        held = !hosts[selectHostIndices[k]].received.empty();
    // The descriptors are asked even when bytes are held, so hosts with fresh input are reported
    // in the same call.
    BtSocketWaitReadable(selectDescriptors.items, selectReady.items, count, held ? 0 : -1, 0);
    for (int k = 0; k < count; ++k) {
        // Results are stored under the host's index, not its place in the select arrays. Entries
        // of unflagged hosts are not touched, so the caller must clear old values itself.
        const int index = selectHostIndices[k];
        if (index < ready.size)
            ready[index] = selectReady[k] || !hosts[index].received.empty();
    }
}
