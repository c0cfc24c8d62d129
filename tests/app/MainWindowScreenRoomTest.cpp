// Tests of the room the main window may take on its screen, without a display.
#include <gtest/gtest.h>

#include "app/MainWindowScreenRoom.h"

namespace {

// The window's room is worked out from what is known of the screen: the work area, cut to the
// screen, less the sides of the frame. The helpers build those facts step by step, starting from a
// bare screen and adding a work area or a frame, each with the flag that says it was told. What is
// not told falls back to the whole screen or to the assumed frame.
MainWindowScreenFacts screen1024x768() {
    MainWindowScreenFacts facts;
    facts.screenWidth = 1024;
    facts.screenHeight = 768;
    return facts;
}

// The facts are taken by value and a changed copy is returned, so the helpers can be nested inside
// the table.
MainWindowScreenFacts withWorkArea(MainWindowScreenFacts facts, MainWindowScreenRect area) {
    facts.workAreaTold = true;
    facts.workArea = area;
    return facts;
}

MainWindowScreenFacts withFrame(MainWindowScreenFacts facts, MainWindowFrameExtents frame) {
    facts.frameTold = true;
    facts.frame = frame;
    return facts;
}

}  // namespace

TEST(MainWindowScreenRoomTest, TheFrameAroundTheWindowLiesInsideTheWorkAreaOrTheScreen) {
    const MainWindowFrameExtents assumed = MainWindowScreenRoom::kAssumedFrame;
    // The sides are in the order left, right, top, bottom. They take 10 from the width and 29 from
    // the height, so a work area of 1024 x 742 leaves 1014 x 713.
    const MainWindowFrameExtents icewm = {5, 5, 24, 5};
    struct Case {
        const char* label;
        MainWindowScreenFacts facts;
        MainWindowScreenRect area;
        MainWindowFrameExtents frame;
        int width;
        int height;
    } cases[] = {
        {"nothing told: the screen, with room for a title bar", screen1024x768(), {0, 0, 1024, 768}, assumed,
         1024 - assumed.left - assumed.right, 768 - assumed.top - assumed.bottom},
        {"a task bar below and the frame told", withFrame(withWorkArea(screen1024x768(), {0, 0, 1024, 742}), icewm),
         {0, 0, 1024, 742}, icewm, 1014, 713},
        {"a task bar above and a frame not yet told", withWorkArea(screen1024x768(), {0, 30, 1024, 738}),
         {0, 30, 1024, 738}, assumed, 1024 - assumed.left - assumed.right, 738 - assumed.top - assumed.bottom},
        {"a frame told without a work area", withFrame(screen1024x768(), {1, 1, 20, 5}), {0, 0, 1024, 768},
         {1, 1, 20, 5}, 1022, 743},
        {"a work area reaching past the screen is cut to it",
         withFrame(withWorkArea(screen1024x768(), {-10, 100, 2000, 2000}), icewm), {0, 100, 1024, 668}, icewm, 1014,
         639},
        {"a work area outside the screen counts as not told",
         withFrame(withWorkArea(screen1024x768(), {1024, 0, 100, 768}), icewm), {0, 0, 1024, 768}, icewm, 1014, 739},
        {"an empty work area counts as not told", withFrame(withWorkArea(screen1024x768(), {0, 0, 0, 0}), icewm),
         {0, 0, 1024, 768}, icewm, 1014, 739},
        {"a work area of extreme numbers is cut, not overflowed",
         withFrame(withWorkArea(screen1024x768(), {2147483600, 2147483600, 2147483647, 2147483647}), icewm),
         {0, 0, 1024, 768}, icewm, 1014, 739},
        {"negative frame sides count as none", withFrame(screen1024x768(), {-5, 3, -24, 2}), {0, 0, 1024, 768},
         {0, 3, 0, 2}, 1021, 766},
        {"a frame wider than the screen leaves no room", withFrame(screen1024x768(), {600, 600, 2147483647, 0}),
         {0, 0, 1024, 768}, {600, 600, 2147483647, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A work area at -10, 100 of 2000 x 2000 is cut to 0, 100 and 1024 x 668, which leaves
        // 1014 x 639 inside the frame. Adding position and size as plain ints would overflow for
        // the case of extreme numbers.
        const MainWindowScreenRoom room(c.facts);
        EXPECT_EQ(c.area.x, room.area().x);
        EXPECT_EQ(c.area.y, room.area().y);
        EXPECT_EQ(c.area.width, room.area().width);
        EXPECT_EQ(c.area.height, room.area().height);
        // Negative sides are raised to 0, but oversized ones are reported as told.
        EXPECT_EQ(c.frame.left, room.frame().left);
        EXPECT_EQ(c.frame.right, room.frame().right);
        EXPECT_EQ(c.frame.top, room.frame().top);
        EXPECT_EQ(c.frame.bottom, room.frame().bottom);
        // The room stops at 0: sides of 600 and 600 on a width of 1024 do not make it negative.
        EXPECT_EQ(c.width, room.width());
        EXPECT_EQ(c.height, room.height());
        // The screen's height stays whole whatever the work area and frame take.
        EXPECT_EQ(768, room.screenHeight());
    }
}
