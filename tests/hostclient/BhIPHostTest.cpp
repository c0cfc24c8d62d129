// Tests of BhIPHost's host list, camera numbering, closing and descriptor ownership.
#include "hostclient/BhIPHost.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// F_GETFD changes nothing and fails for a number that is not open. The system may hand a closed
// number out again, so ask before anything else is opened.
bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Keeps the list order, so comparisons check the order of the hosts as well as their names.
std::vector<std::string> names(const BhIPHost& set) {
    std::vector<std::string> out;
    for (int i = 0; i < set.hosts.size; ++i)
        out.push_back(set.hosts[i].name.cStr());
    return out;
}

// Real descriptors for the ownership tests. The read end is meant to be given to a host list,
// which then closes it; the destructor here closes just the write end. Closing the read end here
// too could hit a number that has since been reused.
struct Pipe {
    Pipe() {
        int ends[2];
        EXPECT_EQ(0, pipe(ends));
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        if (isOpen(write))
            close(write);
    }
    int read;
    int write;
};

// Three hosts with the counts 4, null and 2.
void setCounts(BhIPHost& set) {
    // The null count sits in the middle on purpose: camera numbering has to step over host b to
    // reach host c.
    set.setHosts("a,b,c", 4000);
    set.hosts[0].numCameras = 4;
    set.hosts[2].numCameras = 2;
}

// The pieces are stored as written. "A" is dropped as a repeat of "a", but "b:5000" stays whole as
// a name and its record gets the default port 4000, since setHosts does not take the port out of
// the text.
TEST(BhIPHostTest, SetHostsSkipsEmptyPiecesAndDuplicatesIgnoringCase) {
    BhIPHost set;
    set.setHosts("a,,A,b:5000", 4000);
    EXPECT_EQ((std::vector<std::string>{"a", "b:5000"}), names(set));
    for (int i = 0; i < set.hosts.size; ++i) {
        EXPECT_EQ(4000, set.hosts[i].port);
        EXPECT_EQ(-1, set.hosts[i].fd);
        EXPECT_TRUE(set.hosts[i].numCameras.isNull);
        EXPECT_FALSE(set.hosts[i].disabled);
    }
    // The three select arrays are kept as long as the host list.
    EXPECT_EQ(2, set.selectDescriptors.size);
    EXPECT_EQ(2, set.selectHostIndices.size);
    EXPECT_EQ(2, set.selectReady.size);
    // Lookup ignores case but compares the whole text, so "b" does not find "b:5000".
    EXPECT_TRUE(set.hasHost("B:5000"));
    EXPECT_FALSE(set.hasHost("b"));

    // Blanks around a piece are not trimmed and become part of the name.
    set.setHosts(" a , b", 4000);
    EXPECT_EQ((std::vector<std::string>{" a ", " b"}), names(set));
}

TEST(BhIPHostTest, NullOrEmptyTextGivesNoHosts) {
    BhIPHost set;
    set.setHosts("a,b", 4000);
    // A null text replaces the earlier two hosts with an empty list instead of leaving them in
    // place.
    set.setHosts(BtStr(), 4000);
    EXPECT_EQ(0, set.hosts.size);
    EXPECT_EQ(0, set.selectDescriptors.size);
    set.setHosts(",,", 4000);
    EXPECT_EQ(0, set.hosts.size);
}

// Camera numbers start at 1 and run on from host to host, a null count adding none. With 4, null
// and 2, camera 5 is 5 - 4 = 1 on host index 2, and 7 lies past the total of 6.
TEST(BhIPHostTest, CamerasAreNumberedAcrossHostsWithKnownCounts) {
    BhIPHost set;
    setCounts(set);
    struct Case {
        int camera;
        int host;
        int local;
    } cases[] = {
        {1, 0, 1}, {4, 0, 4}, {5, 2, 1}, {6, 2, 2}, {7, BhIPHost::kNoHost, 0}, {0, BhIPHost::kNoHost, 0},
        {-3, BhIPHost::kNoHost, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("camera " + std::to_string(c.camera));
        // 99 is no expected answer, so the 0 for an unknown camera shows that the call really
        // writes its output.
        int local = 99;
        EXPECT_EQ(c.host, set.hostIndexForCamera(c.camera, &local));
        EXPECT_EQ(c.local, local);
        BhIPHost::Host* record = set.hostForCamera(c.camera, local);
        EXPECT_EQ(c.host == BhIPHost::kNoHost ? nullptr : &set.hosts[c.host], record);
    }
    EXPECT_EQ(6, set.totalCameraCount());
    // Host c starts after the 4 cameras of a and none of b: 1 + 4 = 5.
    EXPECT_EQ(5, set.firstCameraNumber(set.hosts[2], 1));
    EXPECT_EQ(1, set.firstCameraNumber(set.hosts[0], 1));
    const BhIPHost::Host stranger("x", 4000);
    // A record outside the list is numbered after all known cameras: 1 + 6 = 7.
    EXPECT_EQ(7, set.firstCameraNumber(stranger, 1));
}

TEST(BhIPHostTest, NoHostsHoldNoCameras) {
    BhIPHost set;
    int local = 5;
    EXPECT_EQ(BhIPHost::kNoHost, set.hostIndexForCamera(1, &local));
    EXPECT_EQ(0, local);
    EXPECT_EQ(0, set.totalCameraCount());
}

// copyHosts takes the host entries but leaves counts, flags and thresholds at their fresh state.
// copyHostsWithCounts also takes counts and flags, and there a null count arrives as a known 0, so
// the two states can't be told apart in the copy.
TEST(BhIPHostTest, CopyHostsMakesFreshRecords) {
    BhIPHost source;
    setCounts(source);
    source.hosts[0].capabilityFlags = 7;
    source.hosts[0].thresholds.resize(4);

    BhIPHost plain;
    plain.copyHosts(source);
    ASSERT_EQ(3, plain.hosts.size);
    EXPECT_TRUE(plain.hosts[0].numCameras.isNull);
    EXPECT_EQ(0, plain.hosts[0].capabilityFlags);
    EXPECT_EQ(0, plain.hosts[0].thresholds.size);
    EXPECT_EQ(4000, plain.hosts[1].port);
    EXPECT_EQ(3, plain.selectReady.size);

    BhIPHost counted;
    counted.copyHostsWithCounts(source);
    ASSERT_EQ(3, counted.hosts.size);
    EXPECT_EQ(4, counted.hosts[0].numCameras.value);
    EXPECT_FALSE(counted.hosts[1].numCameras.isNull);
    EXPECT_EQ(0, counted.hosts[1].numCameras.value);
    EXPECT_EQ(7, counted.hosts[0].capabilityFlags);
}

// Records are matched by position and not by name: the single record "x" fills host "a", and the
// hosts beyond it stay as they were.
TEST(BhIPHostTest, CopyCountsAndFlagsStopsAtTheShorterList) {
    BhIPHost set;
    set.setHosts("a,b,c", 4000);
    BtDArray<BhIPHost::Host> records;
    records.append(BhIPHost::Host("x", 1));
    records[0].numCameras = 3;
    records[0].capabilityFlags = 2;
    set.copyCountsAndFlags(records);
    EXPECT_EQ(3, set.hosts[0].numCameras.value);
    EXPECT_EQ(2, set.hosts[0].capabilityFlags);
    EXPECT_TRUE(set.hosts[1].numCameras.isNull);
}

// One set owns a descriptor. Copy construction and assignHosts both give the new record -1,
// otherwise the first of the sets to be destroyed would close the descriptor under the others.
TEST(BhIPHostTest, CopiesNeverShareADescriptor) {
    Pipe pipe;
    BhIPHost original;
    // From here the set owns the read end; the list becomes one host with port 0.
    original.useDescriptorAsHost("file", pipe.read);
    ASSERT_EQ(1, original.hosts.size);
    EXPECT_EQ(0, original.hosts[0].port);
    EXPECT_EQ(1, original.selectDescriptors.size);
    EXPECT_EQ(1, original.selectReady.size);
    {
        BhIPHost copy(original);
        ASSERT_EQ(1, copy.hosts.size);
        EXPECT_EQ(-1, copy.hosts[0].fd);
        EXPECT_EQ(1, copy.selectReady.size);
        BhIPHost assigned;
        assigned.assignHosts(original.hosts);
        EXPECT_EQ(-1, assigned.hosts[0].fd);
        EXPECT_EQ(BtStr("file"), assigned.hosts[0].name);
    }
    // Both copies have been destroyed by now, so a shared descriptor would show up as closed.
    EXPECT_TRUE(isOpen(pipe.read));
    EXPECT_EQ(pipe.read, original.hosts[0].fd);
    original.closeSockets();
    EXPECT_EQ(-1, original.hosts[0].fd);
    EXPECT_FALSE(isOpen(pipe.read));
}

// The first descriptor is closed when setHosts replaces the list, the second when the set goes out
// of scope.
TEST(BhIPHostTest, ReplacingOrDestroyingTheListClosesItsDescriptors) {
    Pipe first;
    Pipe second;
    {
        BhIPHost set;
        set.useDescriptorAsHost("file", first.read);
        set.setHosts("a", 4000);
        EXPECT_FALSE(isOpen(first.read));
        set.useDescriptorAsHost("file", second.read);
    }
    EXPECT_FALSE(isOpen(second.read));
}

// A disabled host has no descriptor to close, so closing merely clears its flag. The enabled host
// next to it has its descriptor closed and set to -1.
TEST(BhIPHostTest, ClosingAPlaceholderOnlyEnablesIt) {
    Pipe pipe;
    BhIPHost set;
    set.setHosts("3#cam,b", 4000);
    set.hosts[0].disabled = true;
    set.hosts[1].fd = pipe.read;
    // Port 0 is what useDescriptorAsHost gives to a host made from a descriptor.
    set.hosts[1].port = 0;
    set.closeSockets();
    EXPECT_FALSE(set.hosts[0].disabled);
    EXPECT_EQ(-1, set.hosts[0].fd);
    EXPECT_EQ(-1, set.hosts[1].fd);
    EXPECT_FALSE(isOpen(pipe.read));

    BhIPHost::Host placeholder("2#x", 4000);
    placeholder.disabled = true;
    // Works on a record that belongs to no set.
    BhIPHost::closeHostSocket(placeholder);
    EXPECT_FALSE(placeholder.disabled);
}

TEST(BhIPHostTest, DescriptorListsLeaveOutDisabledHosts) {
    BhIPHost set;
    set.setHosts("a,b,c", 4000);
    // Made-up numbers, used just as values to compare; no input or output goes through them.
    set.hosts[0].fd = 100010;
    set.hosts[1].disabled = true;
    set.hosts[2].fd = 100012;
    // With b left out, positions in this list no longer match host indices: position 1 belongs to
    // host 2.
    BtDArray<int> descriptors = set.hostDescriptors();
    ASSERT_EQ(2, descriptors.size);
    EXPECT_EQ(100010, descriptors[0]);
    EXPECT_EQ(100012, descriptors[1]);

    BtDArray<int> flags;
    flags.append(0);
    flags.append(1);
    BtDArray<int> indices;
    // Only flag 1 is set, so one host is collected and its index 1 is stored in indices[0]. The
    // call overwrites the descriptor list: the earlier 100010 gives way to -1, which is also what
    // host b holds.
    EXPECT_EQ(1, BhIPHost::collectFlaggedHosts(set.hosts, descriptors, indices, flags));
    EXPECT_EQ(-1, descriptors[0]);
    EXPECT_EQ(1, indices[0]);
    // The set closes its descriptors when destroyed, so the made-up numbers must be taken out
    // first.
    for (int i = 0; i < set.hosts.size; ++i)
        set.hosts[i].fd = -1;
}

// The pipes are declared before the set and so outlive it: the set closes the read ends first,
// then the pipes close their write ends.
TEST(BhIPHostTest, WaitForFlaggedHostsReportsTheReadyOnes) {
    Pipe quiet;
    Pipe talking;
    // The byte is waiting before the call, so one host is ready at once while the other pipe stays
    // empty.
    ASSERT_EQ(1, write(talking.write, "x", 1));
    BhIPHost set;
    set.setHosts("a,b,c", 4000);
    set.hosts[0].fd = quiet.read;
    set.hosts[1].fd = talking.read;
    set.hosts[2].fd = -1;
    BtDArray<int> flags;
    flags.append(1);
    flags.append(1);
    BtDArray<int> ready;
    // 7 marks untouched entries. Hosts 0 and 1 have flags and get 0 or 1; host 2 has no flag, so
    // its 7 must survive.
    ready.append(7);
    ready.append(7);
    ready.append(7);
    set.waitForFlaggedHosts(flags, ready);
    EXPECT_EQ(0, ready[0]);
    EXPECT_EQ(1, ready[1]);
    EXPECT_EQ(7, ready[2]);
}

} // namespace
