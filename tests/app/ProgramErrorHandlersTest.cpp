// Tests of the program's fatal X error handlers and of its warning filter, each in a child with a
// display of its own.
#include <string>

#include <gtest/gtest.h>

#include "app/ProgramEntry.h"
#include "tests/support/XtTestApp.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <Xm/Label.h>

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

TEST(ProgramErrorHandlersTest, TheWarningFilterLeavesOutOnlyTheMissingCharsetsOfAFontSet) {
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        programLanguageProc(child.display, nullptr, nullptr);
        installProgramWarningFilter(child.context);
        // Its font list, the fallback font set, is made in the UTF-8 character type.
        XtVaCreateManagedWidget("label", xmLabelWidgetClass, child.shell, nullptr);
        XtAppWarningMsg(child.context, "someName", "someType", "SomeClass", "another warning", nullptr, nullptr);
    });
    EXPECT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("Missing charsets"), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("Warning: another warning\n"), std::string::npos) << outcome.errors;
}
