// Tests of how the bottom panel's columns share a width, without a display.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowPanelBands.h"

// Columns are placed left to right into bands, and a column opens a new band when adding its width
// would pass the available width. The table spells the layout as one digit per column, so "011"
// puts column 0 in band 0 and the other two in band 1. The expected width is that of the widest
// band, which may exceed the available width when a single column does.
TEST(MainWindowPanelBandsTest, ColumnsWrapIntoBandsOnlyWhereTheyDoNotFitSideBySide) {
    struct Case {
        const char* label;
        std::vector<int> widths;
        int available;
        std::string bands;
        int width;
    } cases[] = {
        {"all fit side by side", {415, 209, 444}, 1250, "000", 1068},
        {"exactly the width", {400, 200, 394}, 994, "000", 994},
        {"the last one wraps", {415, 209, 444}, 994, "001", 624},
        {"a wide last one stands alone", {415, 209, 670}, 994, "001", 670},
        {"the first one is wide, the others share the next band", {800, 209, 700}, 994, "011", 909},
        {"none fit together", {600, 500, 700}, 994, "012", 700},
        {"a column wider than the width stands alone", {300, 1200, 300}, 994, "012", 1200},
        {"one column", {500}, 994, "0", 500},
        {"no columns", {}, 994, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const MainWindowPanelBands bands(c.widths, c.available);
        std::string placed;
        for (size_t column = 0; column < c.widths.size(); ++column)
            placed += std::to_string(bands.band(static_cast<int>(column)));
        EXPECT_EQ(c.bands, placed);
        EXPECT_EQ(c.width, bands.width());
        // Bands are numbered from 0 without gaps, so the last digit plus one is their count: "011"
        // gives 2, and no columns give 0.
        EXPECT_EQ(c.bands.empty() ? 0 : c.bands.back() - '0' + 1, bands.bandCount());
    }
}

TEST(MainWindowPanelBandsTest, EachBandKnowsItsFirstAndLastColumn) {
    // 800 + 209 is 1009, over 994, while 209 + 700 is 909, so column 0 is both ends of its band
    // and columns 1 and 2 share the next.
    const MainWindowPanelBands bands({800, 209, 700}, 994);
    EXPECT_TRUE(bands.startsBand(0));
    EXPECT_TRUE(bands.endsBand(0));
    EXPECT_TRUE(bands.startsBand(1));
    EXPECT_FALSE(bands.endsBand(1));
    EXPECT_FALSE(bands.startsBand(2));
    EXPECT_TRUE(bands.endsBand(2));
}
