// Tests of the path texts: last component, directory part, joining, splitting and absolute paths.
#include "toolkit/BtPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// The texts of a handler's messages, oldest first, each on its own line.
std::string messagesOf(const BtExceptionHandler& handler) {
    // The walk starts at the newest message, so each text is put in front of those gathered so
    // far: for A reported before B it builds "B\n" and then "A\nB\n".
    std::string text;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        text = std::string(m->text().cStr()) + "\n" + text;
    }
    return text;
}

// Gives null a visible form, so that the tables can tell a null result from an empty one.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

}  // namespace

TEST(BtPathTest, BaseNameTakesTheLastComponent) {
    // Both slash kinds separate. One trailing separator is passed over, so "/a/b/" gives "b", but
    // a second one is not, so "/a/b//" gives an empty name. Without an earlier separator the text
    // comes back whole, as "c/" does, and empty input gives null.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"/a/b/c", "c"},  {"/a/b/", "b"}, {"c", "c"},     {"c/", "c/"},        {"a\\b", "b"},
        {"a\\b/c", "c"},  {"/", "/"},     {"", "<null>"}, {"a\\b\\", "b"},     {"//", ""},
        {"/a/b//", ""},   {"x/y.z", "y.z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(BtBaseName(c.text)), c.expected);
    }
    EXPECT_TRUE(BtBaseName(BtStr()).isNull());
}

TEST(BtPathTest, DirNameTakesThePartBeforeTheLastSeparator) {
    // A separator in last position does not count: "a/b/" is cut at its first slash and gives "a",
    // "a/" has nothing to cut at and gives null, and "/a/b//" loses both slashes. A separator at
    // the very start yields "/" instead of an empty directory.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"/usr/local/bin/prog", "/usr/local/bin"},
        {"/prog", "/"},
        {"prog", "<null>"},
        {"a/b/", "a"},
        {"a\\b", "a"},
        {"//x", "/"},
        {"/", "<null>"},
        {"", "<null>"},
        {"a/", "<null>"},
        {"/a/b//", "/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(BtDirName(c.text)), c.expected);
    }
    EXPECT_TRUE(BtDirName(BtStr()).isNull());
}

TEST(BtPathTest, JoinPathPutsOneSlashOnlyWhenTheFirstPartLacksIt) {
    EXPECT_EQ(shown(BtJoinPath("/a/", "b")), "/a/b");
    EXPECT_EQ(shown(BtJoinPath("/a", "b")), "/a/b");
    // The start of the second part is not looked at, so its own slash is doubled.
    EXPECT_EQ(shown(BtJoinPath("/a", "/b")), "/a//b");
    // An empty or null directory still gets the slash, which turns the relative name "b" into the
    // absolute path "/b".
    EXPECT_EQ(shown(BtJoinPath("", "b")), "/b");
    EXPECT_EQ(shown(BtJoinPath(BtStr(), "b")), "/b");
    EXPECT_EQ(shown(BtJoinPathExt("/d", "name", "thr")), "/d/name.thr");
}

TEST(BtPathTest, SplitPathSeparatesDirectoryBaseNameAndExtension) {
    // The extension starts after the last dot of the base name, so "b.tar.gz" splits into "b.tar"
    // and "gz". A leading dot counts as well and leaves an empty base name. No dot gives a null
    // extension, a final dot an empty one.
    const struct {
        const char* path;
        const char* directory;
        const char* baseName;
        const char* extension;
    } cases[] = {
        {"/a/b.tar.gz", "/a", "b.tar", "gz"},
        {".orvik_dir_config", "<null>", "", "orvik_dir_config"},
        {"/x", "/", "x", "<null>"},
        {"dir/file", "dir", "file", "<null>"},
        {"dir/", "<null>", "dir/", "<null>"},
        {"/a/b.", "/a", "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Filled beforehand, so that an output left unwritten, even one that should become null,
        // shows up as "stale".
        BtStr directory("stale");
        BtStr baseName("stale");
        BtStr extension("stale");
        BtSplitPath(c.path, &directory, &baseName, &extension);
        EXPECT_EQ(shown(directory), c.directory);
        EXPECT_EQ(shown(baseName), c.baseName);
        EXPECT_EQ(shown(extension), c.extension);
    }
    BtStr extension;
    // Parts the caller does not want may be passed as null.
    BtSplitPath("/a/b.c", nullptr, nullptr, &extension);
    EXPECT_EQ(shown(extension), "c");
}

TEST(BtPathTest, AbsolutePathFromNormalisesAsText) {
    // A ".." removes the component before it: from /home/u, ".." gives "/home", while "../../.."
    // runs out of components and gives null. Going above the root is forgiven when a name follows,
    // so "/../x" is "/x". Names such as "..." and ".b" are ordinary components.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"x/./y/../z", "/home/u/x/z"},
        {"/a//b/", "/a/b"},
        {".", "/home/u"},
        {"/..", "<null>"},
        {"/../x", "/x"},
        {"/../x/..", "/"},
        {"/a/..", "/"},
        {"/", "/"},
        {"//", "/"},
        {"/a//", "/a"},
        {"..", "/home"},
        {"../../..", "<null>"},
        {"a/...", "/home/u/a/..."},
        {"/a/.b/./c/", "/a/.b/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        BtExceptionHandler handler;
        EXPECT_EQ(shown(BtAbsolutePathFrom(c.path, "/home/u", &handler)), c.expected);
        // Even the null results come without a message, so a caller has to test the result and not
        // just the handler.
        EXPECT_FALSE(handler.hasMessages());
    }
}

TEST(BtPathTest, IsAbsolutePathLooksAtTheFirstCharacter) {
    EXPECT_TRUE(BtIsAbsolutePath("/x"));
    EXPECT_FALSE(BtIsAbsolutePath("x/"));
    EXPECT_FALSE(BtIsAbsolutePath(""));
    EXPECT_FALSE(BtIsAbsolutePath(BtStr()));
}

TEST(BtPathTest, RelativePathsStartAtTheWorkingDirectory) {
    ScratchDir dir;
    // The working directory belongs to the whole process, so it is changed in a child to keep
    // other tests unaffected.
    const ChildOutcome child = ForkChild([&] {
        if (chdir(dir.path().c_str()) != 0) {
            return std::string("chdir failed");
        }
        BtExceptionHandler handler;
        return shown(BtCwdPath(&handler)) + "|" + shown(BtAbsolutePath("sub/../f")) + "|" +
               shown(BtAbsolutePathFrom("g", nullptr, &handler)) + "|" + messagesOf(handler) +
               messagesOf(BtGlobalExceptionHandler);
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, dir.path() + "|" + dir.path() + "/f|" + dir.path() + "/g|");
}

TEST(BtPathTest, DeletedWorkingDirectoryGivesNullWithReasonsAndTheProgramGoesOn) {
    ScratchDir dir;
    const std::string gone = dir / "gone";
    const ChildOutcome child = ForkChild([&] {
        // The order matters: the directory has to be entered before it is removed, which leaves
        // the child in a working directory that no longer has a path.
        if (mkdir(gone.c_str(), 0755) != 0 || chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0) {
            return std::string("setup failed");
        }
        BtExceptionHandler handler;
        // The results are taken before the return expression, because the operands of + may be
        // evaluated in an unspecified order and the messages must be read after these calls.
        const BtStr given = BtAbsolutePathFrom("x", nullptr, &handler);
        const BtStr plain = BtAbsolutePath("y");
        // An absolute path does not need the working directory, so this one succeeds.
        const BtStr absolute = BtAbsolutePath("/a/./b");
        return shown(given) + "|" + messagesOf(handler) + "|" + shown(plain) + "|" +
               messagesOf(BtGlobalExceptionHandler) + "|" + shown(absolute);
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.code, 0);
    // The cause comes before the path that failed. The first message ends in a newline of its own
    // and messagesOf adds another, hence the blank line. The failure for "x" is found in the
    // handler passed in, the one for "y" in the global handler.
    EXPECT_EQ(child.output,
              "<null>|Could not get absolute path of current working directory.\n\n"
              "Unable to determine absolute path for \"x\".\n"
              "|<null>|Could not get absolute path of current working directory.\n\n"
              "Unable to determine absolute path for \"y\".\n"
              "|/a/b");
}

TEST(BtPathTest, CwdPathWithoutHandlerEndsTheProcessWhenTheDirectoryIsGone) {
    ScratchDir dir;
    const std::string gone = dir / "gone";
    const ChildOutcome child = ForkChild([&] {
        if (mkdir(gone.c_str(), 0755) != 0 || chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0) {
            return std::string("setup failed");
        }
        // Should this return, the text below would reach the child's output; the empty output and
        // exit code 1 show that it does not.
        BtCwdPath();
        return std::string("still running");
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.code, 1);
    EXPECT_EQ(child.output, "");
    EXPECT_EQ(child.errors, "Could not get absolute path of current working directory.\n");
}
