// Tests of BtUsePosixLocale, each in a freshly started test process, since it acts once per
// process (and earlier tests of this program may already have compared names), and of the UTF-8
// character type.
#include "toolkit/BtPosixLocale.h"

#include <gtest/gtest.h>

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

// The process starts in a locale other than "POSIX", so that a switch shows.
constexpr const char* kStartLocale = "C.UTF-8";

const char kScenario[] = "BtPosixLocaleFresh.FirstCallThenLaterCalls";

// The collation stands for every category the switch changes; the character type stays.
void printState(const char* step) {
    const char* lang = getenv("LANG");
    const std::string characterType = setlocale(LC_CTYPE, nullptr);
    printf("%s: locale=%s ctype=%s LANG=%s\n", step, setlocale(LC_COLLATE, nullptr), characterType.c_str(),
           lang == nullptr ? "<unset>" : lang);
}

// Runs the scenario with LANG given as "LANG=value", or without LANG for null; the output holds
// the test program's own lines, the two state lines and whatever went to the error stream.
ChildOutcome runWithLang(const char* lang) {
    std::vector<std::string> environment;
    if (lang != nullptr)
        environment.push_back(std::string("LANG=") + lang);
    ChildOutcome outcome = RunTestFresh(kScenario, environment);
    EXPECT_TRUE(FreshTestPassed(outcome, kScenario)) << outcome.output;
    return outcome;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

const char kUndefinedMessage[] = "LANG environment variable is not defined!\n";

} // namespace

FRESH_TEST(BtPosixLocaleFresh, FirstCallThenLaterCalls) {
    setlocale(LC_ALL, kStartLocale);
    BtUsePosixLocale();
    printState("first");
    setlocale(LC_ALL, kStartLocale);
    setenv("LANG", "en_GB.UTF-8", 1);
    BtUsePosixLocale();
    BtUsePosixLocale();
    printState("later");
    fflush(stdout);
}

namespace {

TEST(BtPosixLocaleTest, SwitchesToPosixOnTheFirstCallOnly) {
    const struct {
        const char* label;
        const char* lang;
    } cases[] = {
        {"a locale with a codeset", "en_US.UTF-8"},
        {"a locale without a codeset", "de_DE"},
        {"a name longer than 31 characters", "abcdefghijklmnopqrstuvwxyzabcdefghij.UTF-8"},
    };
    const std::string posixName = ForkChild([] { return std::string(setlocale(LC_ALL, "POSIX")); }).output;
    ASSERT_FALSE(posixName.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ChildOutcome child = runWithLang(c.lang);
        EXPECT_EQ(occurrences(child.output, kUndefinedMessage), 0u);
        EXPECT_EQ(occurrences(child.output, "first: locale=" + posixName + " ctype=" + kStartLocale +
                                                " LANG=" + posixName + "\n"),
                  1u)
            << child.output;
        EXPECT_EQ(occurrences(child.output, std::string("later: locale=") + kStartLocale + " ctype=" + kStartLocale +
                                                " LANG=en_GB.UTF-8\n"),
                  1u)
            << child.output;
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
        const ChildOutcome child = runWithLang(c.lang);
        EXPECT_EQ(occurrences(child.output, kUndefinedMessage), 0u);
        EXPECT_EQ(occurrences(child.output, std::string("first: locale=") + kStartLocale + " ctype=" + kStartLocale +
                                                " LANG=" + c.lang + "\n"),
                  1u)
            << child.output;
        EXPECT_EQ(occurrences(child.output, std::string("later: locale=") + kStartLocale + " ctype=" + kStartLocale +
                                                " LANG=en_GB.UTF-8\n"),
                  1u)
            << child.output;
    }
}

TEST(BtPosixLocaleTest, UndefinedLangIsReportedOnceAndChangesNothing) {
    const ChildOutcome child = runWithLang(nullptr);
    EXPECT_EQ(occurrences(child.output, kUndefinedMessage), 1u) << child.output;
    EXPECT_EQ(occurrences(child.output,
                          std::string("first: locale=") + kStartLocale + " ctype=" + kStartLocale + " LANG=<unset>\n"),
              1u)
        << child.output;
    EXPECT_EQ(occurrences(child.output, std::string("later: locale=") + kStartLocale + " ctype=" + kStartLocale +
                                            " LANG=en_GB.UTF-8\n"),
              1u)
        << child.output;
}

}  // namespace

FRESH_TEST(BtPosixLocaleFresh, Utf8CharacterTypeWithPosixNumbers) {
    ASSERT_TRUE(BtUseUtf8CharacterType());
    BtUsePosixLocale();
    char number[32];
    snprintf(number, sizeof number, "%.2f", 1234.5);
    printf("codeset=%s numeric=%s number=%s value=%g\n", nl_langinfo(CODESET), setlocale(LC_NUMERIC, nullptr), number,
           strtod("2.25", nullptr));
    fflush(stdout);
}

namespace {

TEST(BtPosixLocaleTest, TheCharacterTypeIsUtf8WhileNumbersKeepThePosixRules) {
    // Started as on a machine whose language writes numbers with a decimal comma.
    const char kFresh[] = "BtPosixLocaleFresh.Utf8CharacterTypeWithPosixNumbers";
    const ChildOutcome child = RunTestFresh(kFresh, {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"});
    EXPECT_TRUE(FreshTestPassed(child, kFresh)) << child.output;
    EXPECT_NE(child.output.find("codeset=UTF-8 numeric=C number=1234.50 value=2.25\n"), std::string::npos)
        << child.output;
}

}  // namespace
