// Tests of the checked conversions of peer numbers.
#include "hostclient/BhDovraNumbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace BhDovraProtocol;

// The two conversions can disagree at the edge: 2147483647.5 truncates to the largest int, but
// rounds to 2147483648 and is refused.
TEST(BhDovraNumbersTest, IntConversionsAcceptExactlyTheIntRange) {
    struct Case {
        const char* label;
        double value;
        bool truncates;
        // The smallest int is written as -2147483647 - 1 in the table because 2147483648 on its
        // own does not fit an int.
        int truncated;
        bool rounds;
        int rounded;
    } cases[] = {
        {"fraction", -2.7, true, -2, true, -3},
        {"half", 2.5, true, 2, true, 3},
        {"largest int", 2147483647.0, true, 2147483647, true, 2147483647},
        {"just below the largest rounds over", 2147483646.6, true, 2147483646, true, 2147483647},
        {"rounding past the largest", 2147483647.5, true, 2147483647, false, 0},
        {"above the range", 2147483648.0, false, 0, false, 0},
        {"smallest int", -2147483648.0, true, -2147483647 - 1, true, -2147483647 - 1},
        {"below the range", -2147483649.0, false, 0, false, 0},
        {"infinite", INFINITY, false, 0, false, 0},
        {"NaN", NAN, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Refused values expect 0, the value set here, so a refusal must not leave a partial
        // result behind.
        int truncated = 0;
        int rounded = 0;
        EXPECT_EQ(c.truncates, truncatedInt(c.value, truncated));
        EXPECT_EQ(c.truncated, truncated);
        EXPECT_EQ(c.rounds, roundedInt(c.value, rounded));
        EXPECT_EQ(c.rounded, rounded);
    }
}

TEST(BhDovraNumbersTest, FloatConversionRefusesWhatAFloatCannotHold) {
    float out = 7;
    EXPECT_TRUE(finiteFloat(FLT_MAX, out));
    EXPECT_EQ(FLT_MAX, out);
    // Too small is not an error: 1e-50 is below the smallest float and is accepted as 0.
    EXPECT_TRUE(finiteFloat(1e-50, out));
    EXPECT_EQ(0.0f, out);
    // A value that no conversion below would produce, so the last check shows that the three
    // refusals left it untouched.
    out = 7;
    // FLT_MAX is about 3.4e38, so 1e39 is finite as a double but not as a float.
    EXPECT_FALSE(finiteFloat(1e39, out));
    EXPECT_FALSE(finiteFloat(-INFINITY, out));
    EXPECT_FALSE(finiteFloat(NAN, out));
    EXPECT_EQ(7.0f, out);
}
