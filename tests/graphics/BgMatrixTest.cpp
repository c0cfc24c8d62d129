// Tests of the matrix stacks beyond GL's own, projections, rotations, the look-at matrix and depth
// offsets.
#include "graphics/BgMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/BgGLError.h"
#include "graphics/BgGLState.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgColor.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

class BgMatrixTest : public GLXTest {};

// GL stores matrices column by column, so element 12 is the x translation. A test labels a matrix
// by translating the identity by a number and recognises it here after a pop.
float modelviewX() {
    float m[16];
    getModelviewMatrix(m);
    return m[12];
}

}  // namespace

TEST_F(BgMatrixTest, ModelviewPushesBeyondGLsStackKeepTheirMatricesInOrder) {
    BgMatrixMode(0);
    glLoadIdentity();
    constexpr int kPushes = 40;
    for (int i = 1; i <= kPushes; ++i) {
        glLoadIdentity();
        glTranslatef(static_cast<float>(i), 0.0f, 0.0f);
        // The return value counts the pushes not yet popped, while GL's depth includes the current
        // matrix: the first push returns 1 at depth 2.
        EXPECT_EQ(i, BgPushMatrix());
        // GL's stack stops at 32 entries; the layer holds the rest.
        EXPECT_EQ(std::min(i + 1, 32), BgMatrixStackDepth(0)) << "push " << i;
    }
    // Overwrites the current matrix, so that the first value read below has to come from a pop.
    glLoadIdentity();
    // Pops run in the reverse order: pushes 40 down to 32 come back from the layer, then 31 down
    // to 1 from GL's own stack.
    for (int i = kPushes; i >= 1; --i) {
        BgPopMatrix();
        EXPECT_FLOAT_EQ(static_cast<float>(i), modelviewX()) << "pop back to push " << i;
    }
    EXPECT_EQ(1, BgMatrixStackDepth(0));
    EXPECT_FALSE(BgCheckGLError("matrix stack"));
}

TEST_F(BgMatrixTest, TheThirtySecondPushLeavesGLsStackAlone) {
    BgMatrixMode(0);
    // GL starts with one entry, so 31 pushes fill its 32.
    for (int i = 0; i < 31; ++i)
        BgPushMatrix();
    EXPECT_EQ(32, BgMatrixStackDepth(0));
    glLoadIdentity();
    glTranslatef(7.0f, 0.0f, 0.0f);
    // The returned count goes on to 32 although GL's depth no longer grows.
    EXPECT_EQ(32, BgPushMatrix());
    EXPECT_EQ(32, BgMatrixStackDepth(0));
    glLoadIdentity();
    BgPopMatrix();
    EXPECT_FLOAT_EQ(7.0f, modelviewX());
    EXPECT_EQ(32, BgMatrixStackDepth(0));
    // The layer is empty by now, so this pop reaches GL's stack and its depth falls to 31.
    BgPopMatrix();
    EXPECT_EQ(31, BgMatrixStackDepth(0));
    for (int i = 0; i < 30; ++i)
        BgPopMatrix();
    EXPECT_FALSE(BgCheckGLError("matrix stack"));
}

TEST_F(BgMatrixTest, ProjectionPushesUseGLsStackAndFollowTheMode) {
    BgMatrixMode(1);
    EXPECT_EQ(1, BgPushMatrix());
    EXPECT_EQ(2, BgMatrixStackDepth(1));
    EXPECT_EQ(1, BgMatrixStackDepth(0));
    glLoadIdentity();
    glTranslatef(0.0f, 3.0f, 0.0f);
    float m[16];
    // Reads the matrix of the current mode, here the projection; element 13 is its y translation.
    BgGetCurrentMatrix(m);
    EXPECT_FLOAT_EQ(3.0f, m[13]);
    BgPopMatrix();
    EXPECT_EQ(1, BgMatrixStackDepth(1));
    BgMatrixMode(0);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
}

TEST_F(BgMatrixTest, AnUnmatchedPopKeepsLaterPushesOnGLsStack) {
    BgMatrixMode(0);
    BgPopMatrix();
    EXPECT_TRUE(BgHasGLError());
    // Had the failed pop been counted, this push would return 0 and later pushes and pops would no
    // longer match GL's depth.
    EXPECT_EQ(1, BgPushMatrix());
    EXPECT_EQ(2, BgMatrixStackDepth(0));
    BgPopMatrix();
}

TEST(BgMatrixDeathTest, AStackDepthOfAnUnknownModeAborts) {
    // The message is a regular expression, hence the escaped full stop.
    EXPECT_DEATH(BgMatrixStackDepth(3), "Invalid mode\\.");
}

TEST_F(BgMatrixTest, Ortho2DMapsPixelCentresToWholeNumbersAndSelectsTheModelview) {
    clearTo(Rgb(0, 0, 0));
    // 64 units span 64 pixels and pixel 0 covers -0.5 to 0.5, so a whole number falls on a pixel's
    // centre, where rounding cannot move it to a neighbour.
    BgOrtho2D(-0.5, window.width() - 0.5, -0.5, window.height() - 0.5);
    EXPECT_EQ(0, BgCurrentMatrixMode());
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    // Relies on the modelview being selected: in projection mode this would wipe out the
    // projection just set.
    glLoadIdentity();
    BgSetColor(0xFFFFFF);
    BgBeginPoints();
    BgVertex(0.0f, 0.0f);
    BgVertex(63.0f, 47.0f);
    BgEndPoints();
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(0, 0));
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(63, 47));
    EXPECT_EQ(2, window.countRgb(Rgb(255, 255, 255), 0, 0, 63, 47));
}

TEST_F(BgMatrixTest, ProjectionModelviewProductIsTheMatrixThatMapsPoints) {
    BgOrtho2D(0.0, 10.0, 0.0, 20.0);
    glLoadIdentity();
    glTranslatef(5.0f, 0.0f, 0.0f);
    float product[16];
    // The product maps points to the range -1 to 1. For x, 0.2 * 5 - 1 = 0 ends up in element 12;
    // for y, 0.1 * 10 - 1 = 0.
    BgGetProjectionModelviewMatrix(product);
    // The point (0, 10) moves to x 5, the centre of the projection, and y 10, its centre too.
    const float x = product[0] * 0.0f + product[4] * 10.0f + product[12];
    const float y = product[1] * 0.0f + product[5] * 10.0f + product[13];
    EXPECT_NEAR(0.0f, x, 1e-6f);
    EXPECT_NEAR(0.0f, y, 1e-6f);
    // Building the product must leave the modelview matrix, the mode and the stack depth as they
    // were.
    EXPECT_FLOAT_EQ(5.0f, modelviewX());
    EXPECT_EQ(0, BgCurrentMatrixMode());
    EXPECT_EQ(1, BgMatrixStackDepth(0));
}

TEST_F(BgMatrixTest, RotationsTakeRadians) {
    BgMatrixMode(0);
    glLoadIdentity();
    // Taken as degrees, the same number would turn the axis by only 1.57 degrees and leave element
    // 1 near 0.03.
    BgRotateZ(static_cast<float>(M_PI / 2));
    float m[16];
    getModelviewMatrix(m);
    // The x axis turns onto the y axis.
    EXPECT_NEAR(0.0f, m[0], 1e-5f);
    EXPECT_NEAR(1.0f, m[1], 1e-5f);
}

TEST_F(BgMatrixTest, LookAtMatrixIsTheModelviewMatrixThatLookAtLoads) {
    struct Case {
        const char* label;
        float eye[3];
        float centre[3];
        float roll;
    };
    const Case cases[] = {
        {"without roll", {1.0f, 2.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
        {"rolled", {1.0f, 2.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, 30.0f},
        {"rolled back, looking past the origin", {-3.0f, 0.5f, 2.0f}, {4.0f, -1.0f, -6.0f}, -75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float mine[16];
        BgLookAtMatrix(mine, c.eye, c.centre, c.roll);
        BgMatrixMode(0);
        // BgLookAt works on the current matrix, so the identity has to be loaded first for a fair
        // comparison with the array.
        glLoadIdentity();
        BgLookAt(c.eye[0], c.eye[1], c.eye[2], c.centre[0], c.centre[1], c.centre[2], c.roll);
        float gl[16];
        getModelviewMatrix(gl);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(gl[i], mine[i], 1e-5f) << "element " << i;
    }
}

TEST_F(BgMatrixTest, DepthOffsetShiftsDepthBySteps) {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    BgApplyDepthOffset(m, 2.0f);
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    // More than 16 depth bits count as 16, so a 24-bit buffer has the same step, 1/65536. The
    // offset of 2 then moves element 14 from 0 to -128/65536, about -0.00195.
    const float step = std::ldexp(1.0f, -std::min(static_cast<int>(bits), 16));
    EXPECT_FLOAT_EQ(-128.0f * step, m[14]);
    EXPECT_FLOAT_EQ(1.0f, m[15]);
}
