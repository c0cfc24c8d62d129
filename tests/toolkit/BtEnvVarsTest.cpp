// Tests of BtEnvVars: copies of environment values, required variables, setting and removing.
#include "toolkit/BtEnvVars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Takes ownership of the heap copy: the characters go into a std::string first, then the buffer is
// freed. A null pointer becomes "<null>", so an undefined variable can be told from an empty one,
// and free(nullptr) does nothing.
std::string takeCopy(char* copy) {
    const std::string text = copy == nullptr ? "<null>" : copy;
    free(copy);
    return text;
}

TEST(BtEnvVarsTest, CopiesFollowSettingReplacingAndRemoving) {
    const char* name = "RIGVISTA_ENV_TEST";
    ASSERT_EQ(BtUnsetEnv(name), 0);
    EXPECT_EQ(takeCopy(BtGetEnvCopy(name)), "<null>");
    EXPECT_EQ(BtEnvDefined(name), 0);

    ASSERT_EQ(BtSetEnv(name, "first"), 0);
    // The copy is held across the second BtSetEnv, so reading "first" from it afterwards proves
    // that it does not point into the environment's own storage.
    char* copy = BtGetEnvCopy(name);
    ASSERT_EQ(BtSetEnv(name, "second"), 0);
    EXPECT_EQ(takeCopy(copy), "first");
    EXPECT_EQ(takeCopy(BtGetEnvCopy(name)), "second");
    EXPECT_EQ(BtEnvDefined(name), 1);

    // An empty value still counts as defined: the copy is "" rather than null.
    ASSERT_EQ(BtSetEnv(name, ""), 0);
    EXPECT_EQ(takeCopy(BtGetEnvCopy(name)), "");
    EXPECT_EQ(BtEnvDefined(name), 1);

    ASSERT_EQ(BtUnsetEnv(name), 0);
    EXPECT_EQ(takeCopy(BtGetEnvCopy(name)), "<null>");
    // Removing a variable that is already absent is a success, not an error.
    EXPECT_EQ(BtUnsetEnv(name), 0);
}

TEST(BtEnvVarsTest, BadNamesAndValuesAreRefused) {
    EXPECT_EQ(BtGetEnvCopy(nullptr), nullptr);
    EXPECT_EQ(BtEnvDefined(nullptr), 0);
    EXPECT_EQ(BtSetEnv(nullptr, "x"), -1);
    EXPECT_EQ(BtSetEnv("RIGVISTA_ENV_TEST", nullptr), -1);
    EXPECT_EQ(BtSetEnv("", "x"), -1);
    EXPECT_EQ(BtSetEnv("A=B", "x"), -1);
    EXPECT_EQ(BtUnsetEnv(nullptr), -1);
    // None of the refused calls may have defined the variable on the way to returning -1.
    EXPECT_EQ(BtEnvDefined("RIGVISTA_ENV_TEST"), 0);
}

TEST(BtEnvVarsTest, RequiredVariableIsCopiedWhenDefined) {
    ASSERT_EQ(BtSetEnv("RIGVISTA_ENV_REQUIRED", "value"), 0);
    EXPECT_EQ(takeCopy(BtGetEnvCopyOrExit("RIGVISTA_ENV_REQUIRED")), "value");
}

TEST(BtEnvVarsTest, MissingRequiredVariableEndsTheProcessWithStatusOne) {
    ASSERT_EQ(BtUnsetEnv("RIGVISTA_ENV_MISSING"), 0);
    // The call ends its process, so EXPECT_EXIT runs it in a child and matches the pattern against
    // what that child wrote to stderr.
    EXPECT_EXIT(BtGetEnvCopyOrExit("RIGVISTA_ENV_MISSING"), testing::ExitedWithCode(1),
                "^Environment variable 'RIGVISTA_ENV_MISSING' not defined\\.\n$");
}

} // namespace
