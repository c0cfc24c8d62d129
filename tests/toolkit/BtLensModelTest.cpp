// Tests of the lens model: distortion by hand, undistortion as its inverse, divergence.
#include "toolkit/BtLensModel.h"

#include <gtest/gtest.h>

#include "toolkit/BtRandom.h"

namespace {

// Checks the lens functions, which change a point in place, against values worked out by hand and
// against each other: distorting and then undistorting must return the starting point. The double
// and float variants run on the same inputs, with wider tolerances for float. The helper sets one
// scale for both axes and leaves the centre at the constructor's 256, 256, so with f = 100 a point
// at x = 356 lies one unit from the centre.
BtLensModel lens(float k1, float p1, float p2, float f) {
    BtLensModel model(k1);
    model.p1 = p1;
    model.p2 = p2;
    model.fx = f;
    model.fy = f;
    return model;
}

}  // namespace

TEST(BtLensModelTest, TheSingleCoefficientFormCentresOnTheGlobImage) {
    const BtLensModel model(0.5f);
    EXPECT_FLOAT_EQ(0.5f, model.k1);
    EXPECT_FLOAT_EQ(0.0f, model.k2 + model.k3 + model.p1 + model.p2);
    EXPECT_FLOAT_EQ(256.0f, model.cx);
    EXPECT_FLOAT_EQ(256.0f, model.cy);
    EXPECT_FLOAT_EQ(1.0f, model.fx);
    EXPECT_FLOAT_EQ(1.0f, model.fy);
}

TEST(BtLensModelTest, DistortionFollowsTheRadialAndTangentialTerms) {
    // One scale unit right of the centre: r2 = 1, radial = 1.1.
    double x = 356;
    double y = 256;
    BtLensDistort(&x, &y, lens(0.1f, 0, 0, 100));
    EXPECT_NEAR(366.0, x, 1e-4);
    EXPECT_NEAR(256.0, y, 1e-4);

    x = 356;
    y = 256;
    // The tangential terms add 0.02 * (1 + 2) = 0.06 to x and 0.01 * 1 to y. So x = 256 + 100 *
    // (1.1 + 0.06) = 372 and y = 256 + 100 * 0.01 = 257.
    BtLensDistort(&x, &y, lens(0.1f, 0.01f, 0.02f, 100));
    EXPECT_NEAR(372.0, x, 1e-4);
    EXPECT_NEAR(257.0, y, 1e-4);

    float fx = 356;
    float fy = 256;
    BtLensDistortFloat(&fx, &fy, lens(0.1f, 0.01f, 0.02f, 100));
    EXPECT_NEAR(372.0f, fx, 1e-3f);
    EXPECT_NEAR(257.0f, fy, 1e-3f);
}

TEST(BtLensModelTest, UndistortionUndoesDistortionNearTheCentre) {
    BtLensModel model = lens(0.05f, 0.002f, -0.001f, 400);
    model.k2 = -0.01f;
    model.cx = 250;
    model.cy = 262;
    // The first point is the centre itself, which must stay fixed. The farthest, 330, 330, has r2
    // = 0.2² + 0.17² = 0.0689, so the radial factor is only about 1.003 and the inverse can be
    // found.
    const double points[][2] = {{250, 262}, {300, 280}, {180, 200}, {330, 330}};
    for (const double* p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        double x = p[0];
        double y = p[1];
        BtLensDistort(&x, &y, model);
        BtLensUndistort(&x, &y, model);
        EXPECT_NEAR(p[0], x, 1e-6);
        EXPECT_NEAR(p[1], y, 1e-6);

        float fx = static_cast<float>(p[0]);
        float fy = static_cast<float>(p[1]);
        BtLensDistortFloat(&fx, &fy, model);
        BtLensUndistortFloat(&fx, &fy, model);
        EXPECT_NEAR(p[0], fx, 1e-3);
        EXPECT_NEAR(p[1], fy, 1e-3);
    }
}

TEST(BtLensModelTest, ADivergingUndistortionLeavesThePoint) {
    double x = 756;
    double y = 256;
    // Here the point is 5 units out, so r2 = 25 and the radial factor is 1 + 50 * 25 = 1251. The
    // input must come back unchanged, not as some partial result.
    BtLensUndistort(&x, &y, lens(50, 0, 0, 100));
    EXPECT_DOUBLE_EQ(756.0, x);
    EXPECT_DOUBLE_EQ(256.0, y);
}

TEST(BtLensModelTest, RandomModelsStayInTheirRanges) {
    BtSeedRandom(7);
    for (int i = 0; i < 200; ++i) {
        BtLensModel model;
        BtRandomLensModel(model);
        // The ranges are half-open: the lower bound may occur, the upper may not. ASSERT stops at
        // the first model outside them.
        ASSERT_GE(model.k1, -0.25f);
        ASSERT_LT(model.k1, 0.25f);
        ASSERT_GE(model.k3, -0.1f);
        ASSERT_LT(model.k3, 0.1f);
        ASSERT_GE(model.p2, -0.01f);
        ASSERT_LT(model.p2, 0.01f);
        ASSERT_GE(model.cy, 246.0f);
        ASSERT_LT(model.cy, 266.0f);
        ASSERT_GE(model.fx, 250.0f);
        ASSERT_LT(model.fx, 1000.0f);
    }
}
