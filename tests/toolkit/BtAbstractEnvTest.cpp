// Tests of reading variables through an environment object, and of the Mirelon export.
#include "toolkit/BtAbstractEnv.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"
#include "toolkit/BtDirVariables.h"
#include "toolkit/BtSystemEnv.h"

namespace {

// Runs each scenario in a forked child, because setting variables or exiting on a missing one
// would otherwise change or end the test process itself. The child returns one string whose parts
// are joined by '|', and the parent compares that string and, where it matters, the exit code and
// error text. Two small helpers keep absence visible in such a string: a null string object and an
// undefined variable each get a marker, so neither can pass for an empty value.
std::string shown(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "<unset>";
}

}  // namespace

TEST(BtAbstractEnvTest, SystemEnvReadsSetsAndRemovesProcessVariables) {
    const ChildOutcome child = ForkChild([] {
        BtSystemEnv system;
        system.set("RIGVISTA_T1", "one");
        system.set("RIGVISTA_T1", "two");
        system.set("RIGVISTA_EMPTY", "");
        std::string text = shown(BtGetEnv("RIGVISTA_T1", system)) + "|" + shown(BtGetEnv("RIGVISTA_EMPTY", system)) +
                           "|" + shown(BtGetEnv("RIGVISTA_NONE", system)) + "|" +
                           shown(BtGetEnvRequired("RIGVISTA_T1", system));
        // This form returns a plain C string that the caller must release with free, so it is
        // copied into the text first.
        char* copy = BtGetEnvOrExit("RIGVISTA_T1", system);
        text += std::string("|") + copy;
        std::free(copy);
        system.unset("RIGVISTA_T1");
        return text + "|" + env("RIGVISTA_T1");
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.output, "two||<null>|two|two|<unset>");
}

TEST(BtAbstractEnvTest, RequiredVariableThatIsMissingEndsTheProcess) {
    for (const bool asStr : {false, true}) {
        SCOPED_TRACE(asStr ? "BtGetEnvRequired" : "BtGetEnvOrExit");
        const ChildOutcome child = ForkChild([asStr] {
            BtSystemEnv system;
            if (asStr) {
                BtGetEnvRequired("RIGVISTA_MISSING", system);
            } else {
                std::free(BtGetEnvOrExit("RIGVISTA_MISSING", system));
            }
            // Reached only if the lookup returns; the empty output expected below proves that it
            // did not.
            return std::string("still running");
        });
        ASSERT_TRUE(child.exited);
        EXPECT_EQ(child.code, 1);
        EXPECT_EQ(child.output, "");
        EXPECT_EQ(child.errors, "Environment variable 'RIGVISTA_MISSING' not defined.\n");
    }
}

TEST(BtAbstractEnvTest, MirelonExportTakesTheFirstDefinedVariableWithoutItsSlash) {
    // A null pointer leaves the variable undefined, while "" defines it as empty. An empty first
    // variable still wins, so the default path is not used. Only one trailing slash is removed:
    // "/o//" becomes "/o/".
    const struct {
        const char* label;
        const char* orvik;
        const char* zel;
        const char* expected;
    } cases[] = {
        {"neither", nullptr, nullptr, "/var/tmp/mirelon"},
        {"zel only", nullptr, "/m/", "/m"},
        {"orvik wins", "/o//", "/m", "/o/"},
        {"empty", "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ChildOutcome child = ForkChild([&c] {
            // The child inherits the parent's environment, so both variables are cleared before
            // the case defines its own.
            unsetenv("ORVIK_MIRELON_DIR");
            unsetenv("ZEL_MIRELON_DIR");
            if (c.orvik != nullptr) {
                setenv("ORVIK_MIRELON_DIR", c.orvik, 1);
            }
            if (c.zel != nullptr) {
                setenv("ZEL_MIRELON_DIR", c.zel, 1);
            }
            BtSetMirelonDir();
            return env("ORVIK_MIRELON_DIR") + "|" + env("ZEL_MIRELON_DIR");
        });
        // Both variables must end up with the same value, so "zel only" yields "/m|/m".
        EXPECT_EQ(child.output, std::string(c.expected) + "|" + c.expected);
    }
    const ChildOutcome set = ForkChild([] {
        BtSetMirelonDir("/s/");
        return env("ORVIK_MIRELON_DIR") + "|" + env("ZEL_MIRELON_DIR");
    });
    EXPECT_EQ(set.output, "/s|/s");
}
