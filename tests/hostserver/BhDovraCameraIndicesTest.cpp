// Tests of turning a client's camera names into server camera indices.
#include "hostclient/server/BhDovraCameraIndices.h"

#include <gtest/gtest.h>

#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::TestApplication;

namespace {

// Keeps the order and any repeats of the names, since both matter to the lookup. Empty braces give
// an empty list.
BtDArray<BtStr> nameList(std::initializer_list<const char*> names) {
    BtDArray<BtStr> list;
    for (const char* name : names)
        list.append(name);
    return list;
}

}  // namespace

TEST(BhDovraCameraIndicesTest, NamesGiveTheIndexOfTheFirstCameraWithThatName) {
    // "left" appears at index 0 and again at index 3, and the lookup must settle on 0.
    TestApplication application({"left", "right", "top", "left"});
    const CameraIndices found = cameraIndicesForNames(nameList({"top", "left"}), application);
    EXPECT_TRUE(found.error.isNull());
    ASSERT_EQ(2, found.indices.size);
    // The indices follow the order of the names asked for, not the order of the application's
    // cameras.
    EXPECT_EQ(2, found.indices[0]);
    EXPECT_EQ(0, found.indices[1]);

    // Asking for no cameras is a success with no indices, so callers must look at the error, not
    // at the size, to notice a failure.
    const CameraIndices none = cameraIndicesForNames(nameList({}), application);
    EXPECT_TRUE(none.error.isNull());
    EXPECT_EQ(0, none.indices.size);
}

TEST(BhDovraCameraIndicesTest, TheFirstDuplicateOrUnknownNameInOrderIsTheError) {
    TestApplication application({"left", "right"});
    // The names are checked from left to right and the first problem is reported. In left, x, left
    // the unknown x comes before the repeat, so x is named. "Left" shows that case matters, and an
    // empty name is looked up like any other.
    struct Case {
        const char* label;
        BtDArray<BtStr> names;
        const char* error;
    } cases[] = {
        {"duplicate", nameList({"right", "left", "right"}), "Duplicate camera 'right'"},
        {"unknown", nameList({"left", "Left"}), "Invalid camera 'Left'"},
        {"unknown before the duplicate", nameList({"left", "x", "left"}), "Invalid camera 'x'"},
        {"empty name", nameList({""}), "Invalid camera ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CameraIndices found = cameraIndicesForNames(c.names, application);
        EXPECT_EQ(BtStr(c.error), found.error);
        // No indices are handed out on an error, even when earlier names were found, such as
        // "right" and "left" before the repeated "right".
        EXPECT_EQ(0, found.indices.size);
    }
}
