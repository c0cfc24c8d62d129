// Tests of the toolkit's fatal error handlers.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/XtTestApp.h"
#include "widgets/BwErrorHandlers.h"

// The cases sit at the edges of the table: 119 ends the unbroken run of core requests, 127 stands
// alone after a gap, and 0 and 200 lie outside. Opcodes without a name give "Unknown", not null.
TEST(BwErrorHandlersTest, RequestNamesFollowTheCoreProtocol) {
    const struct {
        int opcode;
        const char* name;
    } cases[] = {
        {1, "Unknown"},          {2, "X_ChangeWindowAttributes"}, {4, "X_DestroyWindow"},
        {74, "X_PolyText8"},     {119, "X_GetModifierMapping"},   {120, "Unknown"},
        {127, "X_NoOperation"},  {0, "Unknown"},                  {200, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opcode);
        EXPECT_STREQ(BwXRequestName(c.opcode), c.name);
    }
}

TEST(BwErrorHandlersTest, AnXErrorIsReportedWithItsRequestAndAborts) {
    // The handler aborts the process, so it runs in a child whose end and stderr are examined
    // here.
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        BwInstallErrorHandlers(child.context);
        XDestroyWindow(child.display, 0x7fffff0);
        // Xlib only buffers the request; the sync sends it and waits, so the BadWindow error
        // arrives before the child ends.
        XSync(child.display, False);
    });
    EXPECT_TRUE(AbortedWith(outcome, "\nX Error of failed request:   BadWindow")) << outcome.errors;
    EXPECT_TRUE(AbortedWith(outcome, "  Major opcode of failed request:   4 (X_DestroyWindow)\n")) << outcome.errors;
    // The number itself is not checked, as it depends on how many requests went before.
    EXPECT_TRUE(AbortedWith(outcome, "  Serial number of failed request:   ")) << outcome.errors;
}

TEST(BwErrorHandlersTest, AnXtErrorIsReportedWithItsMessageAndAborts) {
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        BwInstallErrorHandlers(child.context);
        // Calls the installed handler directly, so no sync is needed.
        XtAppError(child.context, "String to Int conversion failed.");
    });
    EXPECT_TRUE(AbortedWith(outcome, "\nXtError\nString to Int conversion failed.\n")) << outcome.errors;
}
