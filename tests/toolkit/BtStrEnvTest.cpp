// Tests of expanding "$NAME" references in texts and contracting a leading directory into one.
#include "toolkit/BtStrEnv.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "tests/support/ChildProcess.h"
#include "toolkit/BtAbstractEnv.h"

namespace {

// Checks both directions of path shortening: replacing $NAME references by their values, and
// replacing a leading directory by such a reference. Most tests pass in a TableEnv, which answers
// lookups from its own map and so makes the results independent of the machine. The forms that use
// the process environment run in a forked child, so their setenv() calls do not reach the other
// tests. One test joins the two directions and expects a contracted path to expand back to the
// original.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

// An environment of its own variables, as a caller puts in place of the process environment.
class TableEnv : public BtAbstractEnv {
public:
    explicit TableEnv(std::initializer_list<std::pair<const std::string, std::string>> variables)
        : variables(variables) {}
    // Returns null for an undefined name but an empty string for a variable set to nothing. The
    // text is a strdup() copy, so the caller has to free it.
    char* get(const char* name) override {
        ++lookups;
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : strdup(it->second.c_str());
    }
    void set(const char* name, const char* value) override { variables[name] = value; }
    void unset(const char* name) override { variables.erase(name); }
    int lookups = 0;

private:
    std::map<std::string, std::string> variables;
};

}  // namespace

TEST(BtStrEnvTest, ExpansionReplacesDefinedReferencesOnly) {
    // SELF, LOOP and OTHER refer to themselves or to each other. An inserted value is not scanned
    // again, which keeps such definitions from expanding forever: $LOOP/$OTHER becomes
    // $OTHER/$LOOP and stays so.
    TableEnv table({{"HOME", "/home/u/"},
                    {"D", "/data"},
                    {"E", ""},
                    {"SELF", "$SELF/x"},
                    {"LOOP", "$OTHER"},
                    {"OTHER", "$LOOP"},
                    {"ROOT", "///"}});
    const struct {
        const char* text;
        // Trimming drops the slashes that end the value: /home/u/ before /data gives /home/u/data
        // instead of a double slash, and a value of /// shrinks to nothing, so $ROOT/x gives /x.
        bool trimSlashes;
        const char* expected;
    } cases[] = {
        {"$HOME/data", true, "/home/u/data"},
        {"$HOME/data", false, "/home/u//data"},
        {"$UNDEFINED/x", true, "$UNDEFINED/x"},
        {"$UNDEFINED/x:$D/y", false, "$UNDEFINED/x:/data/y"},
        {"$UNDEFINED/x $D/y", false, "$UNDEFINED/x /data/y"},
        {"$/x", false, "$/x"},
        {"a$E/b", false, "a/b"},
        {"$D", false, "/data"},
        {"$D\t$D\n$D\f$D $D", false, "/data\t/data\n/data\f/data /data"},
        {"$SELF", false, "$SELF/x"},
        {"$LOOP/$OTHER", false, "$OTHER/$LOOP"},
        {"$ROOT/x", true, "/x"},
        {"no reference", false, "no reference"},
        {"$", false, "$"},
        {"cost\x7f$D", false, "cost\x7f/data"},
        {"$UNDEFINED$D/z", false, "$UNDEFINED/data/z"},
    };
    // An undefined reference stays as written and the scan goes on behind it. Among the characters
    // that end a name are slash, colon, blank, tab, line feed, form feed and the next $, so
    // $UNDEFINED$D/z still gets its $D replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BtStr text(c.text);
        text.expandEnv(c.trimSlashes, table);
        EXPECT_EQ(shown(text), c.expected);
    }
}

TEST(BtStrEnvTest, ExpansionFormsChooseSlashTrimming) {
    TableEnv table({{"HOME", "/home/u/"}});
    BtStr text("$HOME/a");
    text.expandEnv(table);
    // The plain form keeps the slash of the value, which gives two in a row here; the Path form
    // trims it.
    EXPECT_EQ(shown(text), "/home/u//a");
    text = "$HOME/a";
    text.expandEnvPath(table);
    EXPECT_EQ(shown(text), "/home/u/a");
    const BtStr original("$HOME/b");
    EXPECT_EQ(shown(BtExpandEnv(original, table)), "/home/u//b");
    EXPECT_EQ(shown(BtExpandEnvPath(original, table)), "/home/u/b");
    // The free functions return a new string, so their argument still holds the reference.
    EXPECT_EQ(shown(original), "$HOME/b");
    BtStr null;
    null.expandEnv(table);
    // Expanding a null string must not turn it into an empty one.
    EXPECT_TRUE(null.isNull());
}

TEST(BtStrEnvTest, ExpansionThroughTheProcessEnvironment) {
    const ChildOutcome child = ForkChild([] {
        setenv("RIGVISTA_DIR", "/r/", 1);
        BtStr text("$RIGVISTA_DIR/a");
        text.expandEnv();
        BtStr path("$RIGVISTA_DIR/a");
        path.expandEnvPath();
        // The child cannot hand objects back to the parent, so the four results travel as one text
        // with bars between them.
        return shown(text) + "|" + shown(path) + "|" + shown(BtExpandEnv("$RIGVISTA_DIR")) + "|" +
               shown(BtExpandEnvPath("$RIGVISTA_DIR/b"));
    });
    EXPECT_EQ(child.output, "/r//a|/r/a|/r/|/r/b");
}

TEST(BtStrEnvTest, ContractionReplacesAWholeLeadingDirectory) {
    TableEnv table({{"HOME", "/home/u/"}, {"ROOT", "/"}, {"PLAIN", "/home/u"}});
    const struct {
        const char* text;
        const char* name;
        // A directory matches only as a whole: the text must end or go on with a slash after it,
        // so /home/ux/y is no match for /home/u. Slashes ending the value do not count, so /home/u
        // matches /home/u/, and extra slashes in the text are dropped, as /home/u//data gives
        // $HOME/data.
        bool contracted;
        const char* expected;
    } cases[] = {
        {"/home/u/data/x", "HOME", true, "$HOME/data/x"},
        {"/home/u", "HOME", true, "$HOME"},
        {"/home/u/", "HOME", true, "$HOME"},
        {"/home/u//data", "HOME", true, "$HOME/data"},
        {"/other", "HOME", false, "/other"},
        {"/home/ux/y", "PLAIN", false, "/home/ux/y"},
        {"/home/ux/y", "HOME", false, "/home/ux/y"},
        {"/home", "HOME", false, "/home"},
        {"/home/u/x", "UNDEFINED", false, "/home/u/x"},
        {"/a/b", "ROOT", true, "$ROOT/a/b"},
        {"relative", "ROOT", false, "relative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.name);
        BtStr text(c.text);
        EXPECT_EQ(text.contractEnv(c.name, table), c.contracted);
        EXPECT_EQ(shown(text), c.expected);
    }
}

TEST(BtStrEnvTest, ContractedPathsExpandBack) {
    // The value ends in a slash, so the way back needs the trimming form of expansion; the plain
    // one would give /home/u/ws//masks/a.msk.
    TableEnv table({{"ORVIK_DATA_DIR", "/home/u/ws/"}});
    for (const char* path : {"/home/u/ws/masks/a.msk", "/home/u/ws", "/home/u/wsx/a"}) {
        SCOPED_TRACE(path);
        bool contracted = false;
        const BtStr written = BtContractEnv(path, "ORVIK_DATA_DIR", table, &contracted);
        // The first 11 characters are the whole of /home/u/wsx, so contraction is expected for the
        // first two paths and refused for the third, which merely begins with the same letters.
        EXPECT_EQ(contracted, std::strncmp(path, "/home/u/wsx", 11) != 0);
        EXPECT_EQ(shown(BtExpandEnvPath(written, table)), path);
    }
}

TEST(BtStrEnvTest, ContractionThroughTheProcessEnvironment) {
    const ChildOutcome child = ForkChild([] {
        setenv("RIGVISTA_DIR", "/r", 1);
        BtStr text("/r/a");
        const bool done = text.contractEnv("RIGVISTA_DIR");
        // Starts as true, so the f at the end of the output proves that the call reports a failed
        // contraction.
        bool copied = true;
        const BtStr copy = BtContractEnv("/s/a", "RIGVISTA_DIR", &copied);
        return shown(text) + (done ? "|t|" : "|f|") + shown(copy) + (copied ? "|t" : "|f");
    });
    EXPECT_EQ(child.output, "$RIGVISTA_DIR/a|t|/s/a|f");
}

TEST(BtStrEnvTest, TrailingSlashCount) {
    EXPECT_EQ(BtStr("").trailingSlashCount(), 0);
    EXPECT_EQ(BtStr().trailingSlashCount(), 0);
    EXPECT_EQ(BtStr("/a/b").trailingSlashCount(), 0);
    EXPECT_EQ(BtStr("/a//").trailingSlashCount(), 2);
    // A text made of slashes alone makes the count run back to the very start, where it has to
    // stop.
    EXPECT_EQ(BtStr("///").trailingSlashCount(), 3);
}
