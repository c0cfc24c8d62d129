// Tests of resource lookups by the application class and of the colour functions.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/ProgramEntry.h"
#include "toolkit/BtDArray.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwColors.h"
#include "widgets/BwResources.h"

namespace {

// Checks resource lookups against a live X resource database, and the conversions between pixels
// and colour components. The fixture merges lines of its own into the display's database before
// each test, so lookups through the shell can find both the program's fallback lines and the
// test's. A lookup joins the application class and the resource name, as in
// "Rigvista.noSuchResource". The one lookup that has to abort goes through RunInDisplayChild, so
// that the abort does not end the test program.
class BwResourcesTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        // Resources of the test's own, merged over the fallback resources of the program.
        XrmDatabase database = XtDatabase(display());
        // Xrm skips the white space after the colon but keeps what trails the value, so the stored
        // text still ends in two blanks and a tab. That tail is what tells the plain string reader
        // from the copying one.
        XrmPutLineResource(&database, "Rigvista.testText:  padded text  \t");
        XrmPutLineResource(&database, "Rigvista.testInts: 4 x 15  -2 7y 8");
        XrmPutLineResource(&database, "Rigvista.testColor: #ff8000");
        XrmPutLineResource(&database, "Rigvista.testFlag: on");
        // Bound loosely, unlike the lines above that start with the class name; both forms have to
        // answer.
        XrmPutLineResource(&database, "*testInt: 42");
    }
};

} // namespace

TEST_F(BwResourcesTest, TheProgramsFallbackResourcesAnswerByTheApplicationClass) {
    EXPECT_EQ(BwHasResource(shell(), "zoomFactor"), 1);
    EXPECT_EQ(BwGetIntResource(shell(), "zoomFactor"), 3);
    EXPECT_FLOAT_EQ(BwGetFloatResource(shell(), "defaultErrorTolerance"), 0.4f);
    EXPECT_EQ(BwGetBooleanResource(shell(), "colorMapMode"), False);
    EXPECT_EQ(BwGetIntResource(shell(), "defaultImageWidth"), 1024);
    EXPECT_EQ(BwHasResource(shell(), "noSuchResource"), 0);
}

// The harness opens the application with the program's own list, so every line of it answers.
TEST_F(BwResourcesTest, EveryFallbackResourceOfTheProgramAnswersWithItsValue) {
    // The list ends with a null pointer, and each line has the form "*name: value". The name is
    // what lies between the star and the colon, hence the length colon - 1.
    for (String* line = kRigvistaFallbackResources; *line != nullptr; ++line) {
        SCOPED_TRACE(*line);
        const std::string text = *line;
        const size_t colon = text.find(':');
        // The two ASSERTs end the test at a malformed line, because the substr calls below rely on
        // the star and the colon being there.
        ASSERT_EQ('*', text[0]);
        ASSERT_NE(std::string::npos, colon);
        const std::string name = text.substr(1, colon - 1);
        // Each line needs a value that is not blank: otherwise the search gives npos and substr
        // throws.
        const std::string value = text.substr(text.find_first_not_of(" \t", colon + 1));
        ASSERT_EQ(BwHasResource(shell(), name.c_str()), 1);
        EXPECT_EQ(value, BwGetStrResource(shell(), name.c_str()));
    }
}

TEST_F(BwResourcesTest, TypedReadersConvertTheDatabaseText) {
    EXPECT_EQ(BwGetIntResource(shell(), "testInt"), 42);
    EXPECT_EQ(BwGetBooleanResource(shell(), "testFlag"), True);
    EXPECT_STREQ(BwGetStrResource(shell(), "testText"), "padded text  \t");
    // The copy loses the trailing blanks that the plain reader keeps, and it belongs to the
    // caller, who releases it with free.
    char* copy = BwGetStrResourceCopy(shell(), "testText");
    EXPECT_STREQ(copy, "padded text");
    free(copy);

    BtDArray<int> values;
    values.append(99);
    // The reader drops the 99 already in the array and skips words that are not wholly numbers: "4
    // x 15  -2 7y 8" gives 4, 15, -2 and 8, and 7y is not read as 7.
    BwGetIntListResource(shell(), "testInts", values);
    ASSERT_EQ(values.size, 4);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[1], 15);
    EXPECT_EQ(values[2], -2);
    EXPECT_EQ(values[3], 8);
}

TEST_F(BwResourcesTest, ColourResourcesGiveTheComponentsOfTheirPixel) {
    unsigned short red = 0, green = 0, blue = 0;
    BwGetColorResource(shell(), "testColor", &red, &green, &blue);
    EXPECT_EQ(red, 0xffff);
    // Only the high byte is compared, since the low byte depends on how 8 bits are widened to 16.
    EXPECT_EQ(green >> 8, 0x80);
    EXPECT_EQ(blue, 0);
    // Blue is the top byte here: 00, 80, ff from #ff8000.
    EXPECT_EQ(BwGetColorResourceBGR(shell(), "testColor"), 0x0080ff);
    EXPECT_EQ(BwGetPixelResource(shell(), "testColor"), BwRGBToPixel(shell(), 255, 128, 0));
}

TEST_F(BwResourcesTest, AMissingStringResourceAbortsWithItsFullName) {
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        BwGetIntResource(child.shell, "noSuchResource");
    });
    EXPECT_TRUE(AbortedWith(
        outcome, "BwGetStrResource: cannot retrieve \"Rigvista.noSuchResource\" from resource database.\n"))
        << outcome.errors;
}

TEST_F(BwResourcesTest, ANameWithAWildcardIsWarnedAboutAndStillLookedUp) {
    testing::internal::CaptureStderr();
    const int found = BwHasResource(shell(), "*zoomFactor");
    const std::string errors = testing::internal::GetCapturedStderr();
    // Xrm reads the "*" as a loose binding, so the name still finds the fallback line.
    EXPECT_EQ(found, 1);
    EXPECT_NE(errors.find("WARNING: Invalid resource \"*zoomFactor\" queried.\n"), std::string::npos);
}

TEST_F(BwResourcesTest, BrightnessWeighsTheComponentsAndSplitsAtOneHalf) {
    const struct {
        const char* color;
        float brightness;
        int bright;
    } cases[] = {
        {"#000000", 0.0f, 0},
        {"#ffffff", 1.0f, 1},
        {"#ff0000", std::sqrt(0.299f), 1},
        {"#0000ff", std::sqrt(0.114f), 0},
        {"#cccccc", 0.8f, 1},
    };
    // The expected numbers are the root of the weighted squares of the components. Pure red gives
    // sqrt(0.299), about 0.547 and bright; pure blue gives sqrt(0.114), about 0.338 and dark. For
    // a grey the weights add up to 1, so #cccccc gives 204 / 255 = 0.8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        const Pixel pixel = BwStringToPixel(shell(), c.color);
        EXPECT_NEAR(BwPixelBrightness(shell(), pixel), c.brightness, 1e-3);
        EXPECT_EQ(BwIsBrightPixel(shell(), pixel), c.bright);
    }
}

TEST_F(BwResourcesTest, PixelsRoundTripThroughTheirComponents) {
    const Pixel pixel = BwRGBToPixel(shell(), 0x12, 0x80, 0xfe);
    float red = 0, green = 0, blue = 0;
    BwPixelToRGB(shell(), pixel, &red, &green, &blue);
    // The narrow tolerance needs a visual with 8 bits per component; a coarser one would round the
    // values further away.
    EXPECT_NEAR(red, 0x12 / 255.0, 1e-4);
    EXPECT_NEAR(green, 0x80 / 255.0, 1e-4);
    EXPECT_NEAR(blue, 0xfe / 255.0, 1e-4);
}

TEST_F(BwResourcesTest, BackgroundAndForegroundBrightnessOfAWidget) {
    XtVaSetValues(shell(), XtNbackground, BwStringToPixel(shell(), "white"), nullptr);
    EXPECT_EQ(BwHasBrightBackground(shell()), 1);
    XtVaSetValues(shell(), XtNbackground, BwStringToPixel(shell(), "black"), nullptr);
    EXPECT_EQ(BwHasBrightBackground(shell()), 0);
}
