// Tests of how the camera buttons share the room the main window leaves them, without a display.
#include <gtest/gtest.h>

#include "app/MainWindowToggleRows.h"

// Buttons stand in rows of 20, or fewer for a small count, as long as the rows fit the height,
// even where the width is too narrow for 20. When they do not fit, rows widen to what the width
// holds, and if that is still too tall, only some rows are shown and the rest scroll.
TEST(MainWindowToggleRowsTest, RowsOfTwentyWidenWhereTheyDoNotFitAndScrollWhereNoRowsFit) {
    // Buttons of 38 x 22, and a scroll bar of 16 pixels.
    struct Case {
        const char* label;
        int count;
        int width;
        int height;
        int perRow;
        int rows;
        int shownRows;
    } cases[] = {
        {"a few cameras in one short row", 4, 900, 400, 4, 1, 1},
        {"no cameras, one empty row", 0, 900, 400, 1, 1, 1},
        {"rows of 20 that fit stay", 128, 900, 7 * 22, 20, 7, 7},
        {"rows of 20 that fit stay on a narrow width", 128, 300, 7 * 22, 20, 7, 7},
        {"too many rows of 20 widen to the width", 256, 900, 12 * 22, 23, 12, 12},
        {"widened rows that still do not fit scroll", 512, 900, 6 * 22, 23, 23, 6},
        {"1024 cameras scroll", 1024, 1200, 8 * 22, 31, 34, 8},
        {"no height shows one row", 512, 900, 0, 23, 23, 1},
        {"the scroll bar takes a button off the row", 256, 38 * 24, 5 * 22, 23, 12, 5},
        {"a narrow width keeps rows of 20 and scrolls", 256, 300, 5 * 22, 20, 13, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A scroll bar costs width: 38 * 24 pixels hold 24 buttons, but less 16 they hold 23, so
        // 256 cameras need 12 rows.
        const MainWindowToggleRows rows(c.count, 38, 22, c.width, c.height, 16);
        EXPECT_EQ(c.perRow, rows.perRow());
        EXPECT_EQ(c.rows, rows.rows());
        EXPECT_EQ(c.shownRows, rows.shownRows());
        EXPECT_EQ(c.shownRows < c.rows, rows.scrolls());
        // Rounding the rows down would leave the last cameras without a button.
        EXPECT_GE(rows.perRow() * rows.rows(), c.count);
    }
}
