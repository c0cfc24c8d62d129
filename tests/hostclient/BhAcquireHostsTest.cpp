// Tests of the host lists of the running process and their file in the configuration directory,
// each run in a child process whose environment names the directories.
#include "hostclient/BhAcquireHosts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hostclient/HostFilesTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

using Strings = std::vector<std::string>;

// These two lines mark the new format. A file of the old format starts directly with its HOSTS
// block.
const char kHeader[] = "Orvik Lumarin Acquire Hosts File\nv2.00\n";

// The last byte is kept out of gethostname's reach, since a name that is cut short need not be
// terminated. The zero from the initializer then ends the string.
std::string machineName() {
    char name[256] = {0};
    gethostname(name, sizeof name - 1);
    return name;
}

// A list as "a,b,c@index".
std::string describe(const BhAbstractAcquireHosts::HostList& hostList) {
    // Hosts a and b with the second one current give "a,b@1". An empty list with no current host
    // gives "@-1".
    std::string text;
    for (int i = 0; i < hostList.hosts.size; ++i) {
        text += (i > 0 ? "," : "") + std::string(hostList.hosts[i].cStr());
    }
    return text + "@" + std::to_string(hostList.current);
}

// The default list, then "name=list" per machine list, then the global messages, one per line.
std::string describe(const BhAcquireHosts& hosts) {
    std::string text = "default=" + describe(hosts.defaultList) + "\n";
    for (const auto& entry : hosts.machineLists) {
        text += std::string(entry.first.cStr()) + "=" + describe(entry.second) + "\n";
    }
    // The messages come from the process-wide handler, not from the hosts object, so the text also
    // holds whatever was reported earlier in the same process.
    for (const std::string& message : MessagesOldestFirst(BtGlobalExceptionHandler)) {
        text += message + "\n";
    }
    return text;
}

// Runs body in a child process whose configuration directory is configDir.
std::string inConfigDir(const std::string& configDir, const std::function<std::string()>& body) {
    // The environment changes and the messages stay in the child, so one test cannot influence the
    // next. What body returns comes back as the child's output.
    const ChildOutcome outcome = ForkChild([&] {
        setenv("VESK_CONFIG_DIR", configDir.c_str(), 1);
        unsetenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT");
        // The child starts with a copy of the parent's handler, whose messages would otherwise
        // show up in the text that describe builds.
        BtGlobalExceptionHandler.clear();
        return body();
    });
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a string.
    EXPECT_TRUE(outcome.exited) << outcome.errors;
    return outcome.output;
}

// Loads the file of configDir into fresh lists, in a child process.
std::string loaded(const std::string& configDir) {
    return inConfigDir(configDir, [] {
        BhAcquireHosts hosts;
        const bool ok = hosts.load();
        return std::string(ok ? "loaded\n" : "failed\n") + describe(hosts);
    });
}

TEST(BhAcquireHostsTest, UsesThisMachinesNameAndTheProcessEnvironment) {
    BhAcquireHosts hosts;
    EXPECT_EQ(machineName(), std::string(hosts.localHostName().cStr()));
    const ChildOutcome outcome = ForkChild([] {
        unsetenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT");
        // One object is asked before and after the variable is set, so an answer remembered from
        // construction or from the first call would give "no no".
        BhAcquireHosts childHosts;
        std::string result = childHosts.newFormatRequested() ? "yes" : "no";
        setenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT", "yes please", 1);
        result += childHosts.newFormatRequested() ? " yes" : " no";
        return result;
    });
    EXPECT_EQ("no yes", outcome.output) << "the variable is looked up at every call";
}

TEST(BhAcquireHostsTest, TheFileLivesInTheConfigurationDirectory) {
    ScratchDir dir;
    // The directory is given once without and once with a trailing slash, and the path has a
    // single slash in both cases.
    EXPECT_EQ(dir.path() + "/acquirehosts.dat",
              inConfigDir(dir.path(), [] { return std::string(BhAcquireHostsFilePath().cStr()); }));
    EXPECT_EQ(dir.path() + "/acquirehosts.dat",
              inConfigDir(dir.path() + "/", [] { return std::string(BhAcquireHostsFilePath().cStr()); }));
}

TEST(BhAcquireHostsTest, LoadingWithoutAFileCreatesTheConfigurationDirectoryAndChangesNothing) {
    ScratchDir dir;
    // Two levels are missing, so load() has to create "work" as well as "config". It still returns
    // false, because there is no file to read.
    const std::string config = dir / "work/config";
    const std::string path = config + "/acquirehosts.dat";
    EXPECT_EQ("failed\ndefault=@-1\nE:File does not exist.\nE:Unable to open \"" + path + "\".\n", loaded(config));
    EXPECT_TRUE(std::filesystem::is_directory(config));
}

TEST(BhAcquireHostsTest, LoadsHandWrittenFilesOfBothFormats) {
    ScratchDir dir;
    // Without the header lines this is read as the old format. CURRENT names a host, which is
    // turned into its index, here 2, while the "4#" and ":4001" parts stay in the host texts.
    dir.writeFile("acquirehosts.dat", "HOSTS {\n  alpha\n  4#beta\n  gamma:4001\n}\nCURRENT: gamma:4001\n");
    EXPECT_EQ("loaded\ndefault=alpha,4#beta,gamma:4001@2\n", loaded(dir.path()));

    const std::string local = machineName();
    // The header selects the new format, with a default list followed by lists for named machines.
    // This machine's list precedes "~other" both in the file and in byte order, since '~' comes
    // after letters, digits and the hyphen.
    dir.writeFile("acquirehosts.dat", std::string(kHeader) +
                                          "HOSTS {\n  top\n}\nCURRENT: top\n"
                                          "ACQUIRE_HOSTS {\n  HOSTNAME: " + local + "\n  HOSTS {\n    mine1\n"
                                          "    mine2\n  }\n  CURRENT_HOST: mine2\n}\n"
                                          "ACQUIRE_HOSTS {\n  HOSTNAME: ~other\n  HOSTS {\n    theirs\n  }\n"
                                          "  CURRENT_HOST: theirs\n}\n");
    EXPECT_EQ("loaded\ndefault=top@0\n" + local + "=mine1,mine2@1\n~other=theirs@0\n", loaded(dir.path()));
    // The default list has "top" as its current host. Getting "mine2" shows that a list for this
    // machine takes precedence over it.
    EXPECT_EQ("mine2", inConfigDir(dir.path(), [] {
                  BhAcquireHosts hosts;
                  hosts.load();
                  return std::string(hosts.currentHost().cStr());
              })) << "this machine's list is the list in use";
}

TEST(BhAcquireHostsTest, ReportsAFileThatCannotBeRead) {
    ScratchDir dir;
    // Host "a" is parsed before the missing CURRENT line is noticed, yet the expected list is
    // empty: a failed load leaves nothing half read behind.
    const std::string path = dir.writeFile("acquirehosts.dat", "HOSTS {\n  a\n}\n");
    EXPECT_EQ("failed\ndefault=@-1\nE:No CURRENT host is specified.\nE:Unable to read \"" + path + "\".\n",
              loaded(dir.path()));
    // A first line that is neither the header nor the start of a HOSTS block makes the load fail.
    // It is not taken for the old format.
    dir.writeFile("acquirehosts.dat", "Orvik's hosts\nHOSTS: a\nCURRENT: a\n");
    EXPECT_EQ("failed\ndefault=@-1\nE:Invalid datafile header id.\nE:File is not a Orvik Lumarin Acquire Hosts File\n"
              "E:Unable to read \"" + path + "\".\n",
              loaded(dir.path()));
}

TEST(BhAcquireHostsTest, SavesTheFormatThatTheListsAndTheEnvironmentCallFor) {
    ScratchDir dir;
    const std::string path = dir / "acquirehosts.dat";
    const std::string oldFormat = "HOSTS {\n  a\n  b\n}\nCURRENT: b\n";
    // The three saves of this test work on the same file, and the second and third load what the
    // one before wrote, so their order matters.
    EXPECT_EQ("saved", inConfigDir(dir.path(), [] {
                  BhAcquireHosts hosts;
                  hosts.addHost("a");
                  hosts.addHost("b");
                  hosts.setCurrentHost("b");
                  return std::string(hosts.save() ? "saved" : "failed");
              }));
    EXPECT_EQ(oldFormat, ReadFileText(path));
    EXPECT_EQ("loaded\ndefault=a,b@1\n", loaded(dir.path()));

    EXPECT_EQ("saved", inConfigDir(dir.path(), [] {
                  // This has to happen inside the body, as inConfigDir removes the variable just
                  // before calling it.
                  setenv("ORVIK_ACQUIRE_HOSTS_NEW_FORMAT", "yes", 1);
                  BhAcquireHosts hosts;
                  hosts.load();
                  return std::string(hosts.save() ? "saved" : "failed");
              }));
    const std::string local = machineName();
    // The loaded file had no list for this machine. Its default list "a,b" with b current is
    // therefore written twice, at the top and again under the machine's name.
    EXPECT_EQ(std::string(kHeader) + "HOSTS {\n  a\n  b\n}\nCURRENT: b\nACQUIRE_HOSTS {\n  HOSTNAME: " + local +
                  "\n  HOSTS {\n    a\n    b\n  }\n  CURRENT_HOST: b\n}\n",
              ReadFileText(path));
    // This child runs without the variable, so the header in the file alone decides how it is
    // read.
    EXPECT_EQ("loaded\ndefault=a,b@1\n" + local + "=a,b@1\n", loaded(dir.path()));

    // With a list of its own this machine keeps writing the new format, its list at the top.
    EXPECT_EQ("saved", inConfigDir(dir.path(), [] {
                  BhAcquireHosts hosts;
                  hosts.load();
                  // After the load this machine has its own list, and the new host joins that one.
                  // Index 2 then selects "c", and saving copies the extended list to the top as
                  // well.
                  hosts.addHost("c");
                  hosts.setCurrentIndex(2);
                  return std::string(hosts.save() ? "saved" : "failed");
              }));
    EXPECT_EQ(std::string(kHeader) + "HOSTS {\n  a\n  b\n  c\n}\nCURRENT: c\nACQUIRE_HOSTS {\n  HOSTNAME: " + local +
                  "\n  HOSTS {\n    a\n    b\n    c\n  }\n  CURRENT_HOST: c\n}\n",
              ReadFileText(path));
}

TEST(BhAcquireHostsTest, SavingIntoAMissingDirectoryFails) {
    ScratchDir dir;
    const std::string config = dir / "missing";
    const std::string result = inConfigDir(config, [] {
        BhAcquireHosts hosts;
        hosts.addHost("a");
        hosts.setCurrentIndex(0);
        // Unlike load(), save() does not create the configuration directory, which the last check
        // of this test confirms.
        const bool saved = hosts.save();
        const Strings messages = MessagesOldestFirst(BtGlobalExceptionHandler);
        // The messages are ordered oldest first, so back() is the newest one, the reason for the
        // failed save.
        return std::string(saved ? "saved|" : "failed|") + (messages.empty() ? "" : messages.back());
    });
    EXPECT_EQ("failed|E:File \"" + config + "/acquirehosts.dat\" is unwritable.", result);
    EXPECT_FALSE(std::filesystem::exists(config));
}

TEST(BhAcquireHostsTest, AFailedSaveLeavesTheOldFileAsItWas) {
    ScratchDir dir;
    const std::string old = "HOSTS {\n  old\n}\nCURRENT: old\n";
    const std::string path = dir.writeFile("acquirehosts.dat", old);
    const auto saveMany = [] {
        // Writing beyond the file size limit raises SIGXFSZ, which by default ends the process.
        // With the signal ignored the write fails with an error instead, and save() can report it.
        signal(SIGXFSZ, SIG_IGN);
        // The names "host0" to "host19" alone take 10 * 5 + 10 * 6 = 110 bytes, so 32 bytes cannot
        // hold the file. The limit stays within the child.
        const rlimit limit = {32, 32};
        setrlimit(RLIMIT_FSIZE, &limit);
        BhAcquireHosts hosts;
        for (int i = 0; i < 20; ++i) {
            hosts.addHost("host" + BtStr(std::to_string(i).c_str()));
        }
        hosts.setCurrentIndex(0);
        const bool saved = hosts.save();
        // Everything up to the first newline is the default list. Cutting it off leaves the
        // messages, as these fresh hosts have no machine lists.
        return std::string(saved ? "saved\n" : "failed\n") + describe(hosts).substr(describe(hosts).find('\n') + 1);
    };
    EXPECT_EQ("failed\nE:Unable to write \"" + path + "\".\n", inConfigDir(dir.path(), saveMany));
    EXPECT_EQ(old, ReadFileText(path));

    const auto saveRefused = [] {
        BhAcquireHosts hosts;
        // addHost takes the text with its space, and it is save() that refuses it. The file keeps
        // one host per line as a single word, so it could not be read back.
        hosts.addHost("two words");
        hosts.setCurrentIndex(0);
        const bool saved = hosts.save();
        return std::string(saved ? "saved\n" : "failed\n") + describe(hosts).substr(describe(hosts).find('\n') + 1);
    };
    EXPECT_EQ("failed\nE:The host \"two words\" is not a single word that the acquirehosts file can hold.\n"
              "E:Unable to write \"" + path + "\".\n",
              inConfigDir(dir.path(), saveRefused));
    EXPECT_EQ(old, ReadFileText(path));
    // Directory iteration has no defined order, which does not matter while a single name is
    // expected. The check covers the leftovers of both failed saves above.
    EXPECT_EQ((std::vector<std::string>{"acquirehosts.dat"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }()) << "no temporary file is left behind";
}

TEST(BhAcquireHostsTest, ASaveThatCannotCreateItsTemporaryFileLeavesTheOldFile) {
    ScratchDir dir;
    const std::string old = "HOSTS {\n  old\n}\nCURRENT: old\n";
    const std::string path = dir.writeFile("acquirehosts.dat", old);
    // Anyone may now write the file itself, so its own permissions cannot be what stops the save.
    // The obstacle has to be the directory, in which the temporary file must be created.
    ASSERT_EQ(0, chmod(path.c_str(), 0666));
    bool dropped = false;
    const ChildOutcome outcome = ForkUnprivileged(
        [&] {
            setenv("VESK_CONFIG_DIR", dir.path().c_str(), 1);
            BtGlobalExceptionHandler.clear();
            BhAcquireHosts hosts;
            hosts.addHost("new");
            hosts.setCurrentIndex(0);
            const bool saved = hosts.save();
            return std::string(saved ? "saved\n" : "failed\n") + describe(hosts).substr(describe(hosts).find('\n') + 1);
        },
        &dropped);
    // Without the drop of privileges the save could succeed, so the outcome says nothing.
    // GTEST_SKIP returns from the test before the checks below.
    if (!dropped) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    EXPECT_EQ("failed\nE:Unable to open \"" + path + "\".\n", outcome.output);
    EXPECT_EQ(old, ReadFileText(path));
}

// This half needs the environment and the file that the test of the same name in
// BhAcquireHostsTest prepares. Without ORVIK_DATA_DIR getenv returns null, from which a
// std::string must not be built.
FRESH_TEST(BhAcquireHostsFresh, TheConfigurationDirectoryDefaultsToDefaultInTheDataDirectory) {
    const std::string data = getenv("ORVIK_DATA_DIR");
    EXPECT_EQ(data + "/default/acquirehosts.dat", std::string(BhAcquireHostsFilePath().cStr()));
    BhAcquireHosts hosts;
    EXPECT_TRUE(hosts.load());
    EXPECT_EQ("x,y@0", describe(hosts.defaultList));
}

TEST(BhAcquireHostsTest, TheConfigurationDirectoryDefaultsToDefaultInTheDataDirectory) {
    ScratchDir dir;
    ASSERT_EQ(0, mkdir((dir / "default").c_str(), 0755));
    dir.writeFile("default/acquirehosts.dat", "HOSTS {\n  x\n  y\n}\nCURRENT: x\n");
    // The text has to match the suite and test name of the FRESH_TEST above, so renaming one means
    // renaming the other.
    const std::string name = "BhAcquireHostsFresh.TheConfigurationDirectoryDefaultsToDefaultInTheDataDirectory";
    // VESK_CONFIG_DIR is not among the variables passed, and the path is expected to fall back to
    // "default" below ORVIK_DATA_DIR.
    const ChildOutcome outcome = RunTestFresh(name, {"ORVIK_DATA_DIR=" + dir.path(), "HOME=" + dir.path(), "LANG=C"});
    EXPECT_TRUE(FreshTestPassed(outcome, name)) << outcome.output;
}

}  // namespace
