// Tests of forgetting a per-context cache's entries when their context goes: deleted only where
// that context is current.
#include "graphics/BgContextLists.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/GLXTest.h"

namespace {

// Checks that forgetting a context removes its entries from a list in any case, but hands them to
// the release callback only while that context is current. The tests mix entries of the window's
// context with entries of otherContext and compare the ids released and the ids left.
struct Entry {
    GLXContext context;
    int id;
};

std::vector<int> ids(const std::vector<Entry>& entries) {
    std::vector<int> result;
    for (const Entry& entry : entries)
        result.push_back(entry.id);
    return result;
}

// Stands for a context that lives elsewhere; never dereferenced.
GLXContext otherContext() {
    // A static's address lasts for the whole run and differs from the window's context, so it can
    // serve as a key.
    static char place;
    return reinterpret_cast<GLXContext>(&place);
}

class BgContextListsTest : public GLXTest {};

}  // namespace

TEST_F(BgContextListsTest, EntriesOfTheCurrentContextAreReleasedThenForgotten) {
    ASSERT_TRUE(BgGLX::isCurrentContext(window.context()));
    std::vector<Entry> entries = {{window.context(), 1}, {otherContext(), 2}, {window.context(), 3}};
    std::vector<int> released;
    BgForgetContextEntries(entries, window.context(), [&](const Entry& entry) { released.push_back(entry.id); });
    EXPECT_EQ(released, (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(entries), std::vector<int>{2});
}

TEST_F(BgContextListsTest, EntriesOfAContextThatIsNotCurrentAreOnlyForgotten) {
    EXPECT_FALSE(BgGLX::isCurrentContext(otherContext()));
    EXPECT_FALSE(BgGLX::isCurrentContext(nullptr));
    // Entry 2 belongs to the current context but not to the one being forgotten, so it must
    // neither be released nor removed.
    std::vector<Entry> entries = {{otherContext(), 1}, {window.context(), 2}, {otherContext(), 3}};
    std::vector<int> released;
    BgForgetContextEntries(entries, otherContext(), [&](const Entry& entry) { released.push_back(entry.id); });
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(ids(entries), std::vector<int>{2});
}
