// Tests of reporting pending GL errors on the error stream.
#include "graphics/BgGLError.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

class BgGLErrorTest : public GLXTest {};

}  // namespace

TEST_F(BgGLErrorTest, NoPendingErrorWritesNothing) {
    testing::internal::CaptureStderr();
    const bool reported = BgCheckGLError("idle");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(reported);
}

TEST_F(BgGLErrorTest, APendingErrorIsReportedOnceInTheLayersFormat) {
    glMatrixMode(GL_MODELVIEW);
    // The modelview stack starts with one matrix, so this pop sets GL_STACK_UNDERFLOW, 0x0504 or
    // 1284 in decimal.
    glPopMatrix();
    testing::internal::CaptureStderr();
    const bool reported = BgCheckGLError("after the pop");
    // This runs while stderr is still captured, so the single expected line also proves that the
    // second call writes nothing.
    const bool again = BgCheckGLError("later");
    EXPECT_EQ("after the pop: (1284) stack underflow\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(reported);
    EXPECT_FALSE(again);
}

TEST_F(BgGLErrorTest, HasGLErrorTakesTheErrorOff) {
    // No GL capability has this value, so glEnable sets an error flag, which the first query must
    // clear.
    glEnable(0x7FFF);
    EXPECT_TRUE(BgHasGLError());
    EXPECT_FALSE(BgHasGLError());
}
