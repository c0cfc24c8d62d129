// Tests of BtUsePosixLocale, each in a child process, since it acts once per process.
#include "toolkit/BtPosixLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ChildOutput {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Runs body in a forked child with its standard output and error streams captured.
ChildOutput runInChild(const std::function<void()>& body) {
    ChildOutput result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return result;
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        body();
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    result.out = readAll(outPipe[0]);
    result.err = readAll(errPipe[0]);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

// The child starts in a locale other than "POSIX", so that a switch shows.
constexpr const char* kStartLocale = "C.UTF-8";

void printState(const char* step) {
    const char* lang = getenv("LANG");
    printf("%s: locale=%s LANG=%s\n", step, setlocale(LC_ALL, nullptr), lang == nullptr ? "<unset>" : lang);
}

ChildOutput runWithLang(const char* lang) {
    return runInChild([lang] {
        if (lang == nullptr)
            unsetenv("LANG");
        else
            setenv("LANG", lang, 1);
        setlocale(LC_ALL, kStartLocale);
        BtUsePosixLocale();
        printState("first");
        setlocale(LC_ALL, kStartLocale);
        setenv("LANG", "en_GB.UTF-8", 1);
        BtUsePosixLocale();
        BtUsePosixLocale();
        printState("later");
    });
}

TEST(BtPosixLocaleTest, SwitchesToPosixOnTheFirstCallOnly) {
    const struct {
        const char* label;
        const char* lang;
    } cases[] = {
        {"a locale with a codeset", "en_US.UTF-8"},
        {"a locale without a codeset", "de_DE"},
        {"a name longer than 31 characters", "abcdefghijklmnopqrstuvwxyzabcdefghij.UTF-8"},
    };
    const std::string posixName = runInChild([] { printf("%s", setlocale(LC_ALL, "POSIX")); }).out;
    ASSERT_FALSE(posixName.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ChildOutput child = runWithLang(c.lang);
        EXPECT_EQ(child.exitStatus, 0);
        EXPECT_EQ(child.err, "");
        EXPECT_EQ(child.out, "first: locale=" + posixName + " LANG=" + posixName + "\n" +
                                 "later: locale=" + kStartLocale + " LANG=en_GB.UTF-8\n");
    }
}

TEST(BtPosixLocaleTest, NothingBeforeTheDotLeavesTheLocaleAlone) {
    const struct {
        const char* label;
        const char* lang;
    } cases[] = {
        {"only a codeset", ".UTF-8"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ChildOutput child = runWithLang(c.lang);
        EXPECT_EQ(child.exitStatus, 0);
        EXPECT_EQ(child.err, "");
        EXPECT_EQ(child.out, std::string("first: locale=") + kStartLocale + " LANG=" + c.lang + "\n" +
                                 "later: locale=" + kStartLocale + " LANG=en_GB.UTF-8\n");
    }
}

TEST(BtPosixLocaleTest, UndefinedLangIsReportedOnceAndChangesNothing) {
    const ChildOutput child = runWithLang(nullptr);
    EXPECT_EQ(child.exitStatus, 0);
    EXPECT_EQ(child.err, "LANG environment variable is not defined!\n");
    EXPECT_EQ(child.out, std::string("first: locale=") + kStartLocale + " LANG=<unset>\n" +
                             "later: locale=" + kStartLocale + " LANG=en_GB.UTF-8\n");
}

} // namespace
