// Tests of the program's fatal X error handlers, each in a child with a display of its own.
#include <gtest/gtest.h>

#include "app/ProgramEntry.h"
#include "tests/support/XtTestApp.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

TEST(ProgramErrorHandlersTest, AnXProtocolErrorEndsTheProcessWithItsText) {
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        installProgramErrorHandlers(child.context);
        // No window has this id.
        XMapWindow(child.display, static_cast<Window>(0x3fffffff));
        XSync(child.display, False);
    });
    EXPECT_TRUE(AbortedWith(outcome, "\nX Error: BadWindow")) << outcome.errors;
}

TEST(ProgramErrorHandlersTest, AnXtErrorEndsTheProcessWithItsMessage) {
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        installProgramErrorHandlers(child.context);
        XtAppError(child.context, "the toolkit gave up");
    });
    EXPECT_TRUE(AbortedWith(outcome, "the toolkit gave up\n")) << outcome.errors;
}
