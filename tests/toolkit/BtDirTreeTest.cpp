// Tests of removing a directory tree and searching one for matching names.
#include "toolkit/BtDirTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

namespace {

// Each entry is copied into an owned std::string, so the results outlive the temporary array
// passed in. Every path must be non-null, because a std::string cannot be built from a null
// pointer.
std::vector<std::string> toStrings(const BtArray<BtStr>& paths) {
    std::vector<std::string> result;
    for (int i = 0; i < paths.size; ++i) {
        result.push_back(paths[i].cStr());
    }
    return result;
}

// Works on a copy, so the caller's vector keeps the order of the search, which the nesting check
// still needs.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(BtDirTreeTest, RemovesATreeButNeverTheTargetsOfItsLinks) {
    ScratchDir dir;
    const std::string outside = dir / "outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    dir.writeFile("outside/keep", "kept");
    const std::string tree = dir / "tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/a/b").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tree + "/empty").c_str(), 0755), 0);
    dir.writeFile("tree/top", "");
    dir.writeFile("tree/a/b/deep", "");
    // A removal that descended through this link would delete outside/keep, which is read back at
    // the end.
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/a/linkOut").c_str()), 0);
    // The target of this link does not exist, so a check that follows links would report it
    // absent. Left behind, it would keep the tree's directory from being empty and so from being
    // removed.
    ASSERT_EQ(symlink((dir / "nothing").c_str(), (tree + "/dangling").c_str()), 0);

    EXPECT_TRUE(BtRemoveTree(tree.c_str()));
    EXPECT_FALSE(exists(tree));
    EXPECT_EQ(ReadFileText(outside + "/keep"), "kept");
}

TEST(BtDirTreeTest, RemovesOnlyRealDirectories) {
    ScratchDir dir;
    const std::string target = dir / "target";
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    dir.writeFile("target/inside", "");
    ASSERT_EQ(symlink(target.c_str(), (dir / "link").c_str()), 0);
    const std::string file = dir.writeFile("file", "");

    // The link leads to a real directory, yet the call must refuse it and leave the contents
    // behind it untouched.
    EXPECT_FALSE(BtRemoveTree((dir / "link").c_str()));
    EXPECT_FALSE(BtRemoveTree(file.c_str()));
    EXPECT_FALSE(BtRemoveTree((dir / "missing").c_str()));
    EXPECT_TRUE(exists(target + "/inside"));
    EXPECT_TRUE(exists(file));
}

TEST(BtDirTreeTest, FindsMatchesOfTheAskedKindsAtAnyDepth) {
    ScratchDir dir;
    ASSERT_EQ(mkdir((dir / "x.d").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "x.d/inner.d").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "other").c_str(), 0755), 0);
    dir.writeFile("top.d", "");
    dir.writeFile("x.d/inner.d/leaf.d", "");
    dir.writeFile("other/no.txt", "");
    // The link points at a directory but is expected among the files and not among the
    // directories.
    ASSERT_EQ(symlink((dir / "other").c_str(), (dir / "x.d/skip.d").c_str()), 0);
    const std::string start = dir.path();

    // Expected paths are written in byte order because they are compared with the sorted result.
    // The "all" case is the union of the other two: three files plus two directories give five
    // entries.
    const struct {
        const char* label;
        int mode;
        std::vector<std::string> expected;
    } cases[] = {
        {"files", kBtFindFiles, {start + "/top.d", start + "/x.d/inner.d/leaf.d", start + "/x.d/skip.d"}},
        {"all",
         kBtFindAll,
         {start + "/top.d", start + "/x.d", start + "/x.d/inner.d", start + "/x.d/inner.d/leaf.d",
          start + "/x.d/skip.d"}},
        {"directories", kBtFindDirectories, {start + "/x.d", start + "/x.d/inner.d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> found = toStrings(BtFindFiles(start.c_str(), "*.d", c.mode));
        EXPECT_EQ(sorted(found), c.expected);
        // A directory's own entry follows what was found inside it.
        const auto outer = std::find(found.begin(), found.end(), start + "/x.d");
        const auto inner = std::find(found.begin(), found.end(), start + "/x.d/inner.d");
        // The "files" search does not return x.d, so there is no order to check. When x.d is
        // present but x.d/inner.d is missing, inner is the end position and the comparison fails
        // as it should.
        if (outer != found.end()) {
            EXPECT_LT(inner - found.begin(), outer - found.begin());
        }
    }
    // A start path that is itself a file gives an empty result, although its name would match the
    // pattern.
    EXPECT_EQ(BtFindFiles((start + "/top.d").c_str(), "*", kBtFindAll).size, 0);
    EXPECT_EQ(BtFindFiles((start + "/missing").c_str(), "*", kBtFindAll).size, 0);
}

}  // namespace
