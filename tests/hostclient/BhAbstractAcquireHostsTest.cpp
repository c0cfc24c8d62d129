// Tests of the acquisition-host lists: list operations, both file formats, per-machine lists and
// every message of the reader and writer.
#include "hostclient/BhAbstractAcquireHosts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hostclient/HostFilesTestSupport.h"
#include "tests/support/ChunkedInput.h"
#include "toolkit/BtReport.h"

namespace {

using Strings = std::vector<std::string>;

// The id line and the version line that open a file of the new format. Text without them is read
// as the old format, so tests of per-machine lists have to put this in front.
const char kHeader[] = "Orvik Lumarin Acquire Hosts File\nv2.00\n";

// An environment of its own, so that tests never touch the process environment.
class MapEnv : public BtAbstractEnv {
public:
    // Returns null for an unset name but an empty string for an empty value. The result is a
    // malloc'ed copy, so a later set or unset does not change what was handed out.
    char* get(const char* name) override {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : strdup(found->second.c_str());
    }
    // The value must not be null, since it is assigned to a std::string; use unset to remove a
    // name.
    void set(const char* name, const char* value) override { values[name] = value; }
    void unset(const char* name) override { values.erase(name); }

    std::map<std::string, std::string> values;
};

// The lists as seen from machine "m" in a private environment.
class TestHosts : public BhAbstractAcquireHosts {
public:
    // The machine name decides which list is in use and under which name the writer stores it, so
    // tests pass the same name when they read a text back.
    explicit TestHosts(const char* machine = "m") : machine(machine) {}

    // The base class gets the environment and the host name through these two overrides, which
    // keeps the results independent of the computer running the tests.
    BtAbstractEnv& env() override { return environment; }
    const BtStr& localHostName() const override { return machine; }

    MapEnv environment;
    BtStr machine;
};

// Takes current as it is, without a range check, so that tests can build lists with an index such
// as -1 or 7.
BhAbstractAcquireHosts::HostList list(const Strings& hosts, int current) {
    BhAbstractAcquireHosts::HostList result;
    for (const std::string& host : hosts) {
        result.hosts.append(host.c_str());
    }
    result.current = current;
    return result;
}

// A list as "a,b,c@index".
std::string describe(const BhAbstractAcquireHosts::HostList& hostList) {
    // An empty list without a current host gives "@-1". The index is printed even when it points
    // past the end, as in "@2" for an emptied list.
    std::string text;
    for (int i = 0; i < hostList.hosts.size; ++i) {
        text += (i > 0 ? "," : "") + std::string(hostList.hosts[i].cStr());
    }
    return text + "@" + std::to_string(hostList.current);
}

// The machine lists as "name=a,b@index" in key order.
Strings describeMachines(const BhAbstractAcquireHosts& hosts) {
    // The order is that of the map, not of insertion, so expected values must be sorted by machine
    // name.
    Strings result;
    for (const auto& entry : hosts.machineLists) {
        result.push_back(std::string(entry.first.cStr()) + "=" + describe(entry.second));
    }
    return result;
}

std::string written(BhAbstractAcquireHosts& hosts) {
    std::ostringstream out;
    // A refused write marks the test as failed but does not stop it; the text returned is then
    // whatever reached the stream.
    EXPECT_TRUE(hosts.write(out));
    return out.str();
}

// Reader and writer report on the process-wide handler. It is emptied before and after each test,
// so that the messages compared belong to that test.
class BhAbstractAcquireHostsTest : public testing::Test {
protected:
    void SetUp() override { BtGlobalExceptionHandler.clear(); }
    void TearDown() override { BtGlobalExceptionHandler.clear(); }

    // Reads text into hosts; notes receives the notes.
    bool read(TestHosts& hosts, const std::string& text) {
        std::istringstream in(text);
        // Emptied first, so that notes of an earlier read in the same test do not mix with the new
        // ones.
        notes.str("");
        return hosts.read(in, notes);
    }

    std::ostringstream notes;
};

TEST_F(BhAbstractAcquireHostsTest, StartsEmptyWithoutACurrentHost) {
    TestHosts hosts;
    EXPECT_EQ(0, hosts.hostCount());
    EXPECT_EQ(-1, hosts.currentIndex());
    EXPECT_FALSE(hosts.hasCurrentHost());
    EXPECT_TRUE(hosts.machineLists.empty());
    // Compares addresses: hostList gives the default list itself, so changes made through it are
    // kept.
    EXPECT_EQ(&hosts.defaultList, &hosts.hostList());
}

TEST_F(BhAbstractAcquireHostsTest, FindsAndSelectsHostsByExactName) {
    TestHosts hosts;
    hosts.addHost("alpha");
    hosts.addHost("4#beta");
    hosts.addHost("gamma:4001");
    hosts.addHost("alpha");
    int index = 99;
    // Also shows that equal names may be added twice; the search then stops at index 0 and not at
    // 3.
    EXPECT_TRUE(hosts.findHost("alpha", &index));
    EXPECT_EQ(0, index) << "the first of equal hosts";
    EXPECT_TRUE(hosts.findHost("gamma:4001", &index));
    EXPECT_EQ(2, index);
    EXPECT_FALSE(hosts.findHost("Alpha", &index));
    EXPECT_EQ(2, index) << "left alone when not found";
    // The index pointer may be null when just the presence of a host is of interest.
    EXPECT_TRUE(hosts.findHost("4#beta", nullptr));

    hosts.setCurrentHost("gamma:4001");
    EXPECT_EQ(2, hosts.currentIndex());
    EXPECT_EQ("gamma:4001", std::string(hosts.currentHost().cStr()));
    // The current index was 2 before this call, so the 0 expected below shows that an unknown name
    // moves it.
    hosts.setCurrentHost("unknown");
    EXPECT_EQ(0, hosts.currentIndex()) << "a name not in the list makes the first host current";
    hosts.setCurrentIndex(-1);
    EXPECT_FALSE(hosts.hasCurrentHost());
    // Four hosts were added, so 3 is the last index of the list.
    hosts.setCurrentIndex(3);
    EXPECT_TRUE(hosts.hasCurrentHost());
}

TEST_F(BhAbstractAcquireHostsTest, SettingTheCurrentHostOfAnEmptyListSelectsNone) {
    TestHosts hosts;
    hosts.setCurrentHost("anything");
    EXPECT_EQ(-1, hosts.currentIndex());
    // Index 0 is set on purpose, so that the -1 below has to come from setCurrentHost and cannot
    // be left from the start.
    hosts.setCurrentIndex(0);
    hosts.setCurrentHost("anything");
    EXPECT_EQ(-1, hosts.currentIndex()) << "index 0 does not exist in an empty list";
}

// Replacing works on the names and leaves the index as a bare number. The current host can
// therefore become another one, or none, and callers that care must select again.
TEST_F(BhAbstractAcquireHostsTest, ReplacingTheHostsKeepsTheCurrentIndex) {
    TestHosts hosts;
    hosts.addHost("old");
    hosts.setCurrentIndex(0);
    BtDLList<BtStr> names;
    names.append("x");
    names.append("y");
    names.append("z");
    hosts.setHostList(names);
    EXPECT_EQ("x,y,z@0", describe(hosts.hostList()));
    // Index 2 means "z" now; after the next replacement the same index means "r".
    hosts.setCurrentIndex(2);

    BtDArray<BtStr> array;
    array.append("p");
    array.append("q");
    array.append("r");
    array.append("s");
    hosts.setHosts(array);
    EXPECT_EQ("p,q,r,s@2", describe(hosts.hostList()));
    // Changes the caller's array after the call, to tell a copy from shared storage.
    array[0] = "changed";
    EXPECT_EQ("p", std::string(hosts.hosts()[0].cStr())) << "a copy is kept";

    // The list is now empty while the index stays 2, so an index of 0 or more does not prove that
    // a current host exists.
    hosts.setHostList(BtDLList<BtStr>());
    EXPECT_EQ("@2", describe(hosts.hostList()));
}

// The list in use is looked up by the local host name, with the default list as fallback. Adding
// and selecting hosts then work on whichever list was found.
TEST_F(BhAbstractAcquireHostsTest, TheLocalMachinesListIsTheListInUse) {
    TestHosts hosts("here");
    hosts.defaultList = list({"d1", "d2"}, 1);
    // A list of another machine must not be taken, even when it is the only machine list there is.
    hosts.machineLists["elsewhere"] = list({"e1"}, 0);
    EXPECT_EQ(&hosts.defaultList, &hosts.hostList()) << "no list for this machine";
    EXPECT_EQ("d2", std::string(hosts.currentHost().cStr()));

    hosts.machineLists["here"] = list({"h1", "h2", "h3"}, 2);
    // The same object again, not a copy, so the edits below land in the stored machine list.
    EXPECT_EQ(&hosts.machineLists["here"], &hosts.hostList());
    EXPECT_EQ(3, hosts.hostCount());
    EXPECT_EQ("h3", std::string(hosts.currentHost().cStr()));
    hosts.addHost("h4");
    hosts.setCurrentHost("h1");
    // "h4" went to the end and "h1" moved the index from 2 to 0, both in the list of machine
    // "here".
    EXPECT_EQ("h1,h2,h3,h4@0", describe(hosts.machineLists["here"]));
    EXPECT_EQ("d1,d2@1", describe(hosts.defaultList)) << "the default list is not touched";
}

// The file's format is asked for by a value beginning with "yes", presets per machine by exactly
// "yes".
TEST_F(BhAbstractAcquireHostsTest, TheNewFormatIsRequestedByAValueBeginningWithYes) {
    // The two answers differ for longer values: "yesterday" asks for the new format but not for
    // presets per machine. Both heed upper and lower case and take a leading blank as no match.
    struct Case {
        const char* label;
        const char* value;
        bool requested;
        bool perMachinePresets;
    } cases[] = {
        {"unset", nullptr, false, false},
        {"yes", "yes", true, true},
        {"yesterday", "yesterday", true, false},
        {"yes please", "yes please", true, false},
        {"Yes", "Yes", false, false},
        {"YES", "YES", false, false},
        {"empty", "", false, false},
        {"no", "no", false, false},
        {" yes", " yes", false, false},
        {"ye", "ye", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestHosts hosts;
        // A null value leaves the variable unset, which is a different case from the empty value
        // in the table.
        if (c.value != nullptr) {
            hosts.environment.set("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT", c.value);
        }
        EXPECT_EQ(c.requested, hosts.newFormatRequested());
        // The member and the free function must agree on the same environment.
        EXPECT_EQ(c.requested, BhNewFormatRequested(hosts.environment));
        EXPECT_EQ(c.perMachinePresets, BhPerMachinePresetsRequested(hosts.environment));
    }
}

// No machine list exists and the variable is unset, so the text has neither header nor machine
// block. The current host is written by name: index 1 becomes "CURRENT: 3#b".
TEST_F(BhAbstractAcquireHostsTest, WritesTheOldFormatWithoutMachineLists) {
    TestHosts hosts;
    hosts.defaultList = list({"a", "3#b", "c:4001"}, 1);
    EXPECT_EQ("HOSTS {\n  a\n  3#b\n  c:4001\n}\nCURRENT: 3#b\n", written(hosts));
}

// Machine "m" has no list of its own here, so the default list is written at the top and again as
// the block of "m".
TEST_F(BhAbstractAcquireHostsTest, WritesTheDefaultListTwiceWhenTheNewFormatIsRequested) {
    TestHosts hosts("m");
    hosts.environment.set("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT", "yes");
    hosts.defaultList = list({"a", "b"}, 0);
    const std::string text = written(hosts);
    EXPECT_EQ(std::string(kHeader) +
                  "HOSTS {\n  a\n  b\n}\nCURRENT: a\n"
                  "ACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS {\n    a\n    b\n  }\n  CURRENT_HOST: a\n}\n",
              text);

    // Reading back is not an exact mirror: the copy has a list for "m" that the original lacked.
    // From then on that list, and not the default one, is in use on "m".
    TestHosts back("m");
    ASSERT_TRUE(read(back, text));
    EXPECT_EQ("a,b@0", describe(back.defaultList));
    EXPECT_EQ((Strings{"m=a,b@0"}), describeMachines(back));
    EXPECT_EQ("", notes.str());
}

// Machine lists alone bring about the new format, without the variable being set. The top section
// holds the list in use, so a default list that differs from it is not saved.
TEST_F(BhAbstractAcquireHostsTest, WritesTheLocalMachinesListAtTheTopAndEveryMachineInKeyOrder) {
    TestHosts hosts("m");
    hosts.defaultList = list({"never", "written"}, 0);
    hosts.machineLists["z"] = list({"z1"}, 0);
    hosts.machineLists["m"] = list({"m1", "m2"}, 1);
    hosts.machineLists["a"] = list({"a1", "a2", "a3"}, 2);
    EXPECT_EQ(std::string(kHeader) +
                  "HOSTS {\n  m1\n  m2\n}\nCURRENT: m2\n"
                  "ACQUIRE_HOSTS {\n  HOSTNAME: a\n  HOSTS {\n    a1\n    a2\n    a3\n  }\n  CURRENT_HOST: a3\n}\n"
                  "ACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS {\n    m1\n    m2\n  }\n  CURRENT_HOST: m2\n}\n"
                  "ACQUIRE_HOSTS {\n  HOSTNAME: z\n  HOSTS {\n    z1\n  }\n  CURRENT_HOST: z1\n}\n",
              written(hosts));
}

// "m" would sort before "z" but is written last, because it is added after the stored lists.
// Reading the text puts both into the map, where "m" comes first again.
TEST_F(BhAbstractAcquireHostsTest, AddsTheLocalMachineAfterTheOthersWhenItHasNoListOfItsOwn) {
    TestHosts hosts("m");
    hosts.defaultList = list({"d"}, 0);
    hosts.machineLists["z"] = list({"z1"}, 0);
    const std::string text = written(hosts);
    EXPECT_EQ(std::string(kHeader) +
                  "HOSTS {\n  d\n}\nCURRENT: d\n"
                  "ACQUIRE_HOSTS {\n  HOSTNAME: z\n  HOSTS {\n    z1\n  }\n  CURRENT_HOST: z1\n}\n"
                  "ACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS {\n    d\n  }\n  CURRENT_HOST: d\n}\n",
              text);
    TestHosts back("m");
    ASSERT_TRUE(read(back, text));
    EXPECT_EQ("d@0", describe(back.defaultList));
    EXPECT_EQ((Strings{"m=d@0", "z=z1@0"}), describeMachines(back));
}

// The reader demands a current host found among the hosts. An index outside the list, below or
// above, is therefore written as the first host, which lets the text be read back.
TEST_F(BhAbstractAcquireHostsTest, AListWithoutACurrentHostNamesOnlyAHostItHolds) {
    TestHosts hosts;
    hosts.defaultList = list({"a", "b"}, -1);
    EXPECT_EQ("HOSTS {\n  a\n  b\n}\nCURRENT: a\n", written(hosts));
    hosts.defaultList.current = 7;
    EXPECT_EQ("HOSTS {\n  a\n  b\n}\nCURRENT: a\n", written(hosts));
    // With no host to fall back on, the name after CURRENT stays empty.
    hosts.defaultList = list({}, -1);
    EXPECT_EQ("HOSTS {\n}\nCURRENT: \n", written(hosts));
}

// Words are written without quoting, so a text that the reader would split, skip or take for a
// brace is refused. The second half holds near misses that do pass, and proves it by reading them
// back.
TEST_F(BhAbstractAcquireHostsTest, RefusesHostTextsAndMachineNamesThatWouldReadBackAsSomethingElse) {
    struct Case {
        const char* label;
        const char* host;
        const char* machine;
        // Control characters are quoted as \x and two hex digits, so a tab shows up as \x09 and
        // cannot break the message line.
        const char* message;
    } cases[] = {
        {"blank inside", "two words", nullptr,
         "E:The host \"two words\" is not a single word that the acquirehosts file can hold."},
        {"tab, told escaped", "a\tb", nullptr,
         "E:The host \"a\\x09b\" is not a single word that the acquirehosts file can hold."},
        {"empty", "", nullptr, "E:The host \"\" is not a single word that the acquirehosts file can hold."},
        {"comment", "#4", nullptr, "E:The host \"#4\" is not a single word that the acquirehosts file can hold."},
        {"closing brace", "}x", nullptr, "E:The host \"}x\" is not a single word that the acquirehosts file can hold."},
        {"opening brace", "x{", nullptr, "E:The host \"x{\" is not a single word that the acquirehosts file can hold."},
        {"brace and comment", "x{#y", nullptr,
         "E:The host \"x{#y\" is not a single word that the acquirehosts file can hold."},
        {"trailing backslash", "x\\", nullptr,
         "E:The host \"x\\\" is not a single word that the acquirehosts file can hold."},
        {"machine with line feed, told escaped", "ok", "a\nb",
         "E:The machine name \"a\\x0ab\" cannot be held by the acquirehosts file."},
        {"machine with leading blank", "ok", " a", "E:The machine name \" a\" cannot be held by the acquirehosts file."},
        {"machine with trailing backslash", "ok", "a\\",
         "E:The machine name \"a\\\" cannot be held by the acquirehosts file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtGlobalExceptionHandler.clear();
        TestHosts hosts("m");
        // The bad host comes second, after one that could already have been written. The empty
        // output below thus shows that checking is finished before writing starts.
        hosts.defaultList = list({"fine", c.host}, 0);
        // Without a machine name the case tests the default list in the old format; with one, the
        // bad text is the name and the hosts are fine.
        if (c.machine != nullptr) {
            hosts.machineLists[c.machine] = list({"fine", c.host}, 0);
        }
        std::ostringstream out;
        EXPECT_FALSE(hosts.write(out));
        EXPECT_EQ("", out.str());
        EXPECT_EQ((Strings{c.message}), MessagesOldestFirst(BtGlobalExceptionHandler));
    }
    TestHosts hosts("m");
    // Position decides: "#" is refused at the start of a word but accepted in "2#b", "}" at the
    // start but not in "c}", "{" at the end but not in "x{y", and a backslash at the end but not
    // in "d\e".
    hosts.defaultList = list({"a:1", "2#b", "c}", "d\\e", "x{y"}, 0);
    // An empty machine name and one with a blank inside are both kept, since the name is read as
    // the rest of its line and not as a word.
    hosts.machineLists[""] = list({"a"}, 0);
    hosts.machineLists["with blank"] = list({"a"}, 0);
    const std::string text = written(hosts);
    TestHosts back("m");
    // The message after the assertion is evaluated on failure alone, so indexing the first message
    // does no harm when the list of messages is empty.
    ASSERT_TRUE(read(back, text)) << text << MessagesOldestFirst(BtGlobalExceptionHandler)[0];
    EXPECT_EQ("a:1,2#b,c},d\\e,x{y@0", describe(back.defaultList));
    // The block for "m" was made from the default list while writing; the empty name sorts first.
    EXPECT_EQ((Strings{"=a@0", "m=a:1,2#b,c},d\\e,x{y@0", "with blank=a@0"}), describeMachines(back));
}

TEST_F(BhAbstractAcquireHostsTest, ReadsTheOldFormat) {
    TestHosts hosts;
    ASSERT_TRUE(read(hosts, "HOSTS {\n  a\n  b\n}\nCURRENT: b\n"));
    // The file names the current host, and the reader turns the name into an index: "b" is at 1.
    EXPECT_EQ("a,b@1", describe(hosts.defaultList));
    EXPECT_TRUE(hosts.machineLists.empty());
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(BhAbstractAcquireHostsTest, ReadsHandWrittenVariantsOfTheHostLists) {
    // Covers layouts that the writer does not produce but that people type: values on the tag's
    // line, other letter case, several hosts per line and carriage returns. A "#" makes a comment
    // at the start of a line only, so after a host it becomes a host too.
    struct Case {
        const char* label;
        const char* text;
        const char* hosts;
    } cases[] = {
        {"value line", "HOSTS: a b\tc\nCURRENT: c\n", "a,b,c@2"},
        {"lower and mixed case tags", "hosts {\n a\n}\nHosts: b\ncurrent: b\n", "a,b@1"},
        {"several words per line", "HOSTS {\n  a b\n\tc\n}\nCURRENT: b\n", "a,b,c@1"},
        {"comment lines and blank lines", "# my hosts\n\nHOSTS {\n  a\n# old: x\n\n  b\n}\nCURRENT: a\n", "a,b@0"},
        {"a trailing comment becomes hosts", "HOSTS {\n  a # spare\n}\nCURRENT: a\n", "a,#,spare@0"},
        {"the first of equal hosts is current", "HOSTS {\n  a\n  b\n  a\n}\nCURRENT: a\n", "a,b,a@0"},
        {"last line without line feed", "HOSTS {\n  a\n}\nCURRENT: a", "a@0"},
        {"carriage returns", "HOSTS {\r\n  a\r\n  b\r\n}\r\nCURRENT: b\r\n", "a,b@1"},
        {"a later CURRENT wins", "HOSTS: a b\nCURRENT: a\nCURRENT: b\n", "a,b@1"},
        {"new body without header", "HOSTS {\n  a\n}\nCURRENT: a\nACQUIRE_HOSTS {\n  HOSTNAME: x\n  HOSTS: y\n"
                                    "  CURRENT_HOST: y\n}\n", "a@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestHosts hosts;
        EXPECT_TRUE(read(hosts, c.text));
        EXPECT_EQ(c.hosts, describe(hosts.defaultList));
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
        // Empty notes matter most in the last case: without the header, the machine block is
        // passed over without a note or an error.
        EXPECT_EQ("", notes.str());
    }
}

// The blocks show that HOSTNAME may come last, that hosts may share the tag's line and that
// current_host is accepted in lower case. The table of faults shows that HOSTNAME in lower case is
// not.
TEST_F(BhAbstractAcquireHostsTest, ReadsPerMachineListsOfTheNewFormat) {
    const std::string text = std::string(kHeader) +
                             "HOSTS {\n  top\n}\nCURRENT: top\n"
                             "ACQUIRE_HOSTS {\n  HOSTNAME: studio-a\n  HOSTS {\n    a1\n    a2\n  }\n"
                             "  CURRENT_HOST: a2\n}\n"
                             "ACQUIRE_HOSTS {\n  HOSTS {\n    x\n  }\n  CURRENT_HOST: x\n  HOSTNAME: b\n}\n"
                             "ACQUIRE_HOSTS {\n  HOSTNAME: b\n  HOSTS: b1 b2\n  current_host: b1\n}\n";
    TestHosts hosts("studio-a");
    // Reading replaces the machine lists named in the file and does not clear the map first, so
    // this entry survives.
    hosts.machineLists["kept"] = list({"k"}, 0);
    ASSERT_TRUE(read(hosts, text));
    EXPECT_EQ("top@0", describe(hosts.defaultList));
    EXPECT_EQ((Strings{"b=b1,b2@0", "kept=k@0", "studio-a=a1,a2@1"}), describeMachines(hosts))
        << "a later block for the same machine replaces the earlier one; other lists stay";
    // The object is named "studio-a", so the list just read for that machine is at once the one in
    // use, ahead of "top".
    EXPECT_EQ("a1,a2@1", describe(hosts.hostList()));
    EXPECT_EQ("", notes.str());
}

// The reader must not rely on a line or the header arriving in one piece. With chunk 1 the bytes
// come singly; sizes 2 to 5 move the breaks to other places in the text.
TEST_F(BhAbstractAcquireHostsTest, ReadsTheSameFromInputArrivingInSmallChunks) {
    const std::string text = std::string(kHeader) +
                             "HOSTS {\n  a\n  b\n}\nCURRENT: b\n"
                             "ACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS {\n    c\n  }\n  CURRENT_HOST: c\n}\n";
    for (size_t chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        TestHosts hosts;
        ChunkedInput in(text, chunk);
        EXPECT_TRUE(hosts.read(in, notes));
        EXPECT_EQ("a,b@1", describe(hosts.defaultList));
        EXPECT_EQ((Strings{"m=c@0"}), describeMachines(hosts));
    }
}

// A tag can be known at one level and unknown at the other: CURRENT belongs to the top and
// CURRENT_HOST to a machine block. A note is no error, so the read still succeeds and the handler
// is not needed.
TEST_F(BhAbstractAcquireHostsTest, NotesTagsItDoesNotKnowAndReadsOn) {
    const std::string text = std::string(kHeader) +
                             "COLOUR: blue\nHOSTNAME: ignored at the top\nCURRENT_HOST: a\nacquire_hosts: x\n"
                             "HOSTS: a\nCURRENT: a\n"
                             "ACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS: b\n  CURRENT: b\n  ACQUIRE_HOSTS {\n  }\n"
                             "  CURRENT_HOST: b\n}\n\x06\x8a: raw\n";
    TestHosts hosts;
    ASSERT_TRUE(read(hosts, text));
    // The notes follow the order of the file. HOSTNAME at the top gives none, and the nested
    // ACQUIRE_HOSTS is read to its own closing brace, so that the outer block goes on with
    // CURRENT_HOST. Raw bytes in a tag are escaped.
    EXPECT_EQ("Unknown tag in acquirehosts file: COLOUR\n"
              "Unknown tag in acquirehosts file: CURRENT_HOST\n"
              "Unknown tag in acquirehosts file: acquire_hosts\n"
              "Unknown tag in acquirehosts file: CURRENT\n"
              "Unknown tag in acquirehosts file: ACQUIRE_HOSTS\n"
              "Unknown tag in acquirehosts file: \\x06\\x8a\n",
              notes.str());
    EXPECT_EQ("a@0", describe(hosts.defaultList));
    EXPECT_EQ((Strings{"m=b@0"}), describeMachines(hosts));
}

// A fault in the contents of a machine block gives two messages, the cause first and then the
// section it was in. Missing hosts are reported ahead of a missing current host, so an empty file
// gives one message.
TEST_F(BhAbstractAcquireHostsTest, ReportsEveryReadingFault) {
    struct Case {
        const char* label;
        // CURRENT is looked up among the hosts read so far, which is why a CURRENT line placed
        // before HOSTS fails although the host follows.
        std::string text;
        // Quoted file text is cut at 60 characters, counted after escaping: in the long line two
        // raw bytes take 4 characters each, which leaves 52 for the letter z before the dots.
        // Well-formed UTF-8 such as \xc3\xa9 is quoted as it is.
        Strings messages;
    } cases[] = {
        {"empty file", "", {"E:No HOSTS is specified."}},
        {"no hosts", "CURRENT_HOST: a\n", {"E:No HOSTS is specified."}},
        {"empty HOSTS block", "HOSTS {\n}\n", {"E:No HOSTS is specified."}},
        {"no current host", "HOSTS {\n  a\n}\n", {"E:No CURRENT host is specified."}},
        {"CURRENT before HOSTS", "CURRENT: a\nHOSTS {\n  a\n}\n",
         {"E:The CURRENT host (a) does not exist in the HOSTS section."}},
        {"CURRENT of another case", "HOSTS: a\nCURRENT: A\n",
         {"E:The CURRENT host (A) does not exist in the HOSTS section."}},
        {"unknown CURRENT_HOST", std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS {\n  HOSTNAME: m\n"
                                                        "  HOSTS: b\n  CURRENT_HOST: z\n}\n",
         {"E:The CURRENT_HOST (z) does not exist in the HOSTS section.", "E:Error reading ACQUIRE_HOSTS section."}},
        {"machine without hosts", std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS {\n  HOSTNAME: m\n}\n",
         {"E:No HOSTS is specified.", "E:Error reading ACQUIRE_HOSTS section."}},
        {"machine without current host",
         std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS: b\n}\n",
         {"E:No CURRENT host is specified.", "E:Error reading ACQUIRE_HOSTS section."}},
        {"machine without name", std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS {\n  HOSTS: b\n"
                                                        "  CURRENT_HOST: b\n}\n",
         {"E:No HOSTNAME specified in ACQUIRE_HOSTS section."}},
        {"machine name in lower case", std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS {\n"
                                                              "  hostname: m\n  HOSTS: b\n  CURRENT_HOST: b\n}\n",
         {"E:No HOSTNAME specified in ACQUIRE_HOSTS section."}},
        {"malformed machine body", std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS: stray\n",
         {"E:No ':' or '{' following tag 'stray'.", "E:Error reading ACQUIRE_HOSTS section."}},
        {"unclosed HOSTS block", "HOSTS {\n  a\nCURRENT: a\n",
         {"E:Hit end of file without reading '}' for tag HOSTS"}},
        {"a line without tag", "HOSTS: a\njust words\nCURRENT: a\n", {"E:No ':' or '{' following tag 'just words'."}},
        // The bytes of a damaged file are quoted escaped and cut.
        {"a line of raw bytes", "HOSTS: a\n\x8a\x01\x7f\xc3\xa9\n",
         {"E:No ':' or '{' following tag '\\x8a\\x01\\x7f\xc3\xa9'."}},
        {"a long line", "\x8a\x01" + std::string(100, 'z') + "\n",
         {"E:No ':' or '{' following tag '\\x8a\\x01" + std::string(52, 'z') + "...'."}},
        {"a current host of raw bytes", "HOSTS: a\nCURRENT: b\x0b\xff\n",
         {"E:The CURRENT host (b\\x0b\\xff) does not exist in the HOSTS section."}},
        {"raw bytes after an opening brace", "\x02x { \x03\n}\n", {"E:Invalid characters trailing '{' for '\\x02x'."}},
        {"a raw byte after a closing brace", "HOSTS {\n  a\n} \x04\n",
         {"E:Invalid character ('\\x04') trailing '}' for 'HOSTS'."}},
        {"an unclosed block of a raw tag", "\x05H {\n  a\n", {"E:Hit end of file without reading '}' for tag \\x05H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtGlobalExceptionHandler.clear();
        TestHosts hosts;
        // A missing or wrong entry and broken syntax both end in false, unlike an unknown tag.
        EXPECT_FALSE(read(hosts, c.text));
        EXPECT_EQ(c.messages, MessagesOldestFirst(BtGlobalExceptionHandler));
        EXPECT_EQ("@-1", describe(hosts.defaultList)) << "the default list is left empty";
    }
}

// The first letter of the text chooses the format: "O" calls for the full header, while "H" of
// HOSTS means the old one. "Other things" is therefore reported as a bad header and not as a line
// without tag.
TEST_F(BhAbstractAcquireHostsTest, AFileWithTheIdsFirstLetterMustHaveTheHeader) {
    struct Case {
        const char* label;
        std::string text;
        Strings messages;
    } cases[] = {
        {"another first line", "Other things\nHOSTS: a\nCURRENT: a\n",
         {"E:Invalid datafile header id.", "E:File is not a Orvik Lumarin Acquire Hosts File"}},
        {"version 3", "Orvik Lumarin Acquire Hosts File\nv3.00\nHOSTS: a\nCURRENT: a\n",
         {"E:Unsupported datafile version 3.00. Application uses version 2.00."}},
        {"version 1", "Orvik Lumarin Acquire Hosts File\nv1.50\nHOSTS: a\nCURRENT: a\n",
         {"E:Unsupported datafile version 1.50. Application uses version 2.00."}},
        {"no version", "Orvik Lumarin Acquire Hosts File\n", {"E:Unable to read data file version."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtGlobalExceptionHandler.clear();
        TestHosts hosts;
        // Filled beforehand, so that clearing the list before the header is checked would be
        // noticed.
        hosts.defaultList = list({"kept"}, 0);
        EXPECT_FALSE(read(hosts, c.text));
        EXPECT_EQ(c.messages, MessagesOldestFirst(BtGlobalExceptionHandler));
        EXPECT_EQ("kept@0", describe(hosts.defaultList)) << "the lists are not touched";
    }

    TestHosts hosts;
    // Version 2.50 passes while 1.50 and 3.00 in the table fail, so the major number has to be 2.
    EXPECT_TRUE(read(hosts, "Orvik Lumarin Acquire Hosts File, written by hand\nv2.50\nHOSTS: a\nCURRENT: a\n"))
        << "further text on the id line and a later minor version are accepted";
    // Read into the same object, where "x" takes the place of the "a" from the call before instead
    // of being added to it.
    EXPECT_TRUE(read(hosts, "HOSTS: x\nCURRENT: x\n")) << "anything else is the old format";
    EXPECT_EQ("x@0", describe(hosts.defaultList));
}

// The outcome of a read must come from the read itself and not from asking the handler whether it
// holds errors. The text has a machine block, so that the nested section is covered as well as the
// top.
TEST_F(BhAbstractAcquireHostsTest, AStaleErrorOnTheHandlerDoesNotFailAGoodRead) {
    BtAddGlobalError("an earlier failure");
    TestHosts hosts;
    EXPECT_TRUE(read(hosts, std::string(kHeader) + "HOSTS: a\nCURRENT: a\nACQUIRE_HOSTS {\n  HOSTNAME: m\n"
                                                   "  HOSTS: b\n  CURRENT_HOST: b\n}\n"));
    EXPECT_EQ((Strings{"m=b@0"}), describeMachines(hosts));
    // The old message is still there and nothing was added to it; reading does not clear the
    // handler.
    EXPECT_EQ((Strings{"E:an earlier failure"}), MessagesOldestFirst(BtGlobalExceptionHandler));
}

// A machine block is stored as soon as it has been read, before the end of the file shows that the
// top section lacks its CURRENT. A caller that needs all or nothing must read into a fresh object
// and take it over on success.
TEST_F(BhAbstractAcquireHostsTest, AFailedReadMayLeaveMachineListsBehind) {
    TestHosts hosts;
    EXPECT_FALSE(read(hosts, std::string(kHeader) + "ACQUIRE_HOSTS {\n  HOSTNAME: m\n  HOSTS: b\n"
                                                    "  CURRENT_HOST: b\n}\nHOSTS: a\n"));
    EXPECT_EQ((Strings{"m=b@0"}), describeMachines(hosts));
    // The default list did not get "a", although that host was read: it stays empty when the top
    // section is incomplete.
    EXPECT_EQ("@-1", describe(hosts.defaultList));
}

}  // namespace
