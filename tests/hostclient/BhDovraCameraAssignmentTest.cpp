// Tests of assigning wanted cameras to hosts and of the default-cameras command.
#include "hostclient/BhDovraCameraAssignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace BhDovraProtocol;

namespace {

// Entries written "~" stand for null, "" for empty.
BtDArray<BtStr> names(std::initializer_list<const char*> texts) {
    // The entries are compared as std::string because comparing the pointers with a literal would
    // not compare the texts.
    BtDArray<BtStr> list;
    for (const char* text : texts)
        list.append(std::string(text) == "~" ? BtStr() : BtStr(text));
    return list;
}

// Puts a list into one line for comparing, with null entries shown as "~" so that they differ from
// empty ones.
std::string joined(const BtDArray<BtStr>& list) {
    std::string text;
    for (int i = 0; i < list.size; ++i)
        text += std::string(i ? "," : "") + (list[i].isNull() ? "~" : list[i].cStr());
    return text;
}

// Separates the hosts by "|". A host whose list is null is shown as "null", which differs from a
// host with an empty list, shown as nothing.
std::string joined(const HostCameraLists& lists) {
    std::string text;
    for (int i = 0; i < lists.size; ++i)
        text += std::string(i ? "|" : "") + (lists[i].isNull ? "null" : joined(lists[i].value));
    return text;
}

std::string topText(const BtExceptionHandler& status) {
    return status.top() != nullptr ? status.top()->text().cStr() : "(none)";
}

// The two flags default to true, so a host given by name and cameras alone can be asked for other
// cameras. A test turns off just the ability it is about.
struct Host {
    const char* name;
    std::vector<const char*> cameras;
    bool config = true;
    bool supports = true;
};

// Hosts kept in memory in place of real connections. Applied lists are only recorded and do not
// change the cameras, so a test can see what would have been sent and how often.
class Hosts final : public HostsInterface {
public:
    explicit Hosts(std::vector<Host> hosts) : hosts(std::move(hosts)) {}

    int hostCount() override { return static_cast<int>(hosts.size()); }
    int cameraCount(int host) override { return static_cast<int>(hosts[static_cast<size_t>(host)].cameras.size()); }
    BtDArray<BtStr> cameraNames(int host, BtExceptionHandler&) override {
        BtDArray<BtStr> list;
        for (const char* camera : hosts[static_cast<size_t>(host)].cameras)
            list.append(camera);
        return list;
    }
    bool speaksConfigProtocol(int host) override { return hosts[static_cast<size_t>(host)].config; }
    bool supportsWantedCameras(int mode, int host) override {
        // Records the mode of each query, which lets a test check that the caller's mode is passed
        // on.
        modes.push_back(mode);
        return hosts[static_cast<size_t>(host)].supports;
    }
    BtStr hostName(int host) override { return hosts[static_cast<size_t>(host)].name; }
    void applyCameraLists(const HostCameraLists& lists, BtExceptionHandler&) override {
        applied.push_back(joined(lists));
    }

    std::vector<Host> hosts;
    std::vector<std::string> applied;
    std::vector<int> modes;
};

}  // namespace

TEST(BhDovraCameraAssignmentTest, OneHostIsGivenItsCamerasForTheOpenEntries) {
    struct Case {
        const char* label;
        BtDArray<BtStr> wanted;
        // An empty result means that nothing may be applied, while "null" means one application in
        // which the host's list is null. The host has a, c, d, b: wanting a first and b last
        // already fits and gives null, whereas b, open, a, open has its gaps filled with c and d
        // in the host's order.
        const char* result;
        const char* message;
    } cases[] = {
        {"already served", names({"a", "~", "~", "b"}), "null", "(none)"},
        {"open entries filled", names({"b", "~", "a", "~"}), "b,c,a,d", "(none)"},
        {"empty entries count as open", names({"b", "", "a", ""}), "b,c,a,d", "(none)"},
        {"every name given", names({"d", "c", "b", "a"}), "d,c,b,a", "(none)"},
        {"fewer names than cameras", names({"b", "a"}), "b,a", "(none)"},
        {"duplicates filling the host", names({"a", "a", "b", "c"}), "null", "(none)"},
        {"duplicates", names({"a", "a"}), "", "Duplicate camera names."},
        {"an unknown name leaves too few cameras", names({"x", "~", "~", "~"}), "",
         "The camera hosts are not configured for the requested cameras."},
        {"open entries with another count", names({"a", ""}), "",
         "Unable to request specific cameras from h1 because the host has 4 configured cameras, we need 2 cameras "
         "from that host, and some cameras have no name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Hosts hosts({{"h1", {"a", "c", "d", "b"}}});
        BtExceptionHandler status;
        configureHostsForCameras(hosts, c.wanted, status);
        EXPECT_EQ(c.message, topText(status));
        if (*c.result == '\0') {
            // A refused request must not reach applyCameraLists at all, not even with an empty set
            // of lists.
            EXPECT_TRUE(hosts.applied.empty());
        } else {
            // The lists go out in a single call that covers the hosts together.
            ASSERT_EQ(1u, hosts.applied.size());
            EXPECT_EQ(c.result, hosts.applied[0]);
        }
    }
}

TEST(BhDovraCameraAssignmentTest, AHostWithoutWantedCameraSupportCannotBeChanged) {
    // The host speaks the configuration protocol but does not support wanted cameras. Its cameras
    // would only need swapping, so the missing support is what makes the request fail.
    Hosts hosts({{"h1", {"a", "b"}, true, false}});
    BtExceptionHandler status;
    configureHostsForCameras(2, hosts, names({"b", "a"}), status);
    EXPECT_EQ("The camera hosts are not configured for the requested cameras.", topText(status));
    // The support query is made once and receives the mode given to configureHostsForCameras.
    EXPECT_EQ(std::vector<int>{2}, hosts.modes);
    EXPECT_TRUE(hosts.applied.empty());

    // The opposite combination: support is reported, but the host does not speak the configuration
    // protocol. Either missing ability is enough to refuse the change.
    Hosts plain({{"h1", {"a", "b"}, false, true}});
    BtExceptionHandler again;
    configureHostsForCameras(plain, names({"b", "a"}), again);
    EXPECT_EQ("The camera hosts are not configured for the requested cameras.", topText(again));
}

TEST(BhDovraCameraAssignmentTest, SeveralHostsTakeConsecutiveSlices) {
    // Each host takes as many entries as it has cameras. The first slice, a and b, is already
    // served and gives null; the second, d and an open entry, takes c for the gap and gives d,c.
    Hosts hosts({{"h1", {"a", "b"}}, {"h2", {"c", "d"}}});
    BtExceptionHandler status;
    configureHostsForCameras(hosts, names({"a", "b", "d", "~"}), status);
    EXPECT_FALSE(status.hasMessages());
    ASSERT_EQ(1u, hosts.applied.size());
    EXPECT_EQ("null|d,c", hosts.applied[0]);
}

TEST(BhDovraCameraAssignmentTest, ACountMismatchOrAFailingHostChangesNoHost) {
    Hosts three({{"h1", {"a", "b"}}, {"h2", {"c", "d"}}});
    BtExceptionHandler status;
    // Three entries against four cameras cannot be divided among the hosts, so the result has no
    // lists, not even for the first host, whose slice would fit.
    EXPECT_EQ(0, assignCamerasToHosts(0, three, names({"a", "b", "c"}), status).size);
    EXPECT_EQ("The camera hosts are not configured for the requested cameras.", topText(status));

    Hosts failing({{"h1", {"a", "b"}}, {"h2", {"c", "d"}}});
    BtExceptionHandler again;
    // The slice b, a could be met by the first host, but the second has no camera x. Lists are
    // applied only when the whole assignment succeeds, so the first host keeps its order too.
    configureHostsForCameras(failing, names({"b", "a", "x", "~"}), again);
    EXPECT_EQ("The camera hosts are not configured for the requested cameras.", topText(again));
    EXPECT_TRUE(failing.applied.empty());
}

TEST(BhDovraCameraAssignmentTest, CountsAndNamedEntries) {
    Hosts hosts({{"h1", {"a"}}, {"h2", {"b", "c"}}});
    EXPECT_EQ(3, totalCameraCount(hosts));
    // Null and empty entries are both dropped, and the remaining names keep their order.
    EXPECT_EQ("a,b", joined(namedEntries(names({"~", "a", "", "b"}))));
}

TEST(BhDovraCameraAssignmentTest, TheDefaultCamerasCommandIsWrittenWithoutBlanks) {
    BtExceptionHandler status;
    // The whole text is compared, so even a blank after a comma would fail. An empty list below
    // still gives a command, with an empty array.
    EXPECT_EQ(BtStr("[\"change_default_cameras\",[\"left\",\"right\"]]"),
              changeDefaultCamerasMessage(names({"left", "right"}), status));
    EXPECT_EQ(BtStr("[\"change_default_cameras\",[]]"), changeDefaultCamerasMessage(BtDArray<BtStr>(), status));
    // Has to come before the next call, which puts a message into the same status.
    EXPECT_FALSE(status.hasMessages());
    // A name with a double quote is refused rather than escaped: the result is null and the status
    // names the camera.
    EXPECT_TRUE(changeDefaultCamerasMessage(names({"le\"ft"}), status).isNull());
    EXPECT_EQ("The camera name 'le\"ft' holds a double quote, which the camera-server protocol cannot send.",
              topText(status));
}
