// Tests of Euler angles: matrices from and to angles for every order, and the continuity filter.
#include "toolkit/BtEuler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/BtMatrix3.h"
#include "toolkit/BtMatrix4.h"

namespace {

const float kPi = static_cast<float>(M_PI);

// The expected values come as x, y, z and are compared by slot: angles are stored by axis,
// whatever order the rotations are applied in.
void expectAngles(float x, float y, float z, const float angles[3], float tolerance = 1e-5f) {
    EXPECT_NEAR(x, angles[0], tolerance);
    EXPECT_NEAR(y, angles[1], tolerance);
    EXPECT_NEAR(z, angles[2], tolerance);
}

// The same angle up to whole turns: where first and third angles are taken together the third
// may come back a turn away.
void expectSameTurn(const float expected[3], const float actual[3]) {
    // std::remainder reduces the difference to the range -pi to pi, so 3.0 and 3.0 - 2 pi differ
    // by about 0 here, while angles half a turn apart still fail.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(0.0, std::remainder(static_cast<double>(expected[i]) - actual[i], 2 * M_PI),
                    2e-4)
            << "axis " << i + 1 << ": " << expected[i] << " and " << actual[i];
    }
}

// Restores the process-wide continuity method when a test ends.
struct MethodGuard {
    // The method is read at construction, so a test has to declare the guard before it calls
    // BtSetEulerContinuityMethod; otherwise the changed value would be saved and restored.
    MethodGuard() : saved(BtEulerContinuityMethod()) {}
    ~MethodGuard() { BtSetEulerContinuityMethod(saved); }
    int saved;
};

}  // namespace

TEST(BtEulerTest, ARotationAboutZAloneGivesTheZRotationRows) {
    const float t = 0.7f;
    const float angles[3] = {0, 0, t};
    float m[9];
    BtEulerToMatrix(m, angles, BtEulerOrder{1, 2, 3});
    const float c = std::cos(t);
    const float s = std::sin(t);
    // Rows are stored one after another. For 0.7 the first row is about (0.765, 0.644, 0), so the
    // positive sine sits in the first row and the negative one in the second.
    const float expected[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    EXPECT_TRUE(BtMatrix3NearlyEqual(expected, m));

    // The turns all lie between -pi and pi, so each one must come back as itself and not as an
    // angle a whole turn away.
    const float turns[] = {-3.0f, -1.5f, 0.0f, 0.7f, 2.5f, 3.1f};
    for (float turn : turns) {
        SCOPED_TRACE(turn);
        const float z[3] = {0, 0, turn};
        BtEulerToMatrix(m, z, BtEulerOrder{1, 2, 3});
        float back[3];
        BtMatrixToEuler(back, BtEulerOrder{1, 2, 3}, m);
        expectAngles(0, 0, turn, back);
    }
}

TEST(BtEulerTest, TheFirstAxisRotationIsTheRightmostFactor) {
    // Order x, y, z with x = y = pi/2: R(y) x R(x) = rows (0, 1, 0), (0, 0, 1), (1, 0, 0).
    const float angles[3] = {kPi / 2, kPi / 2, 0};
    float m[9];
    BtEulerToMatrix(m, angles, BtEulerOrder{1, 2, 3});
    // The reverse product R(x) x R(y) would have the rows (0, 0, -1), (1, 0, 0), (0, -1, 0), so
    // this result tells the two conventions apart.
    const float expected[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    EXPECT_TRUE(BtMatrix3NearlyEqual(expected, m));

    const int order[3] = {1, 2, 3};
    float fromArrays[9];
    BtEulerToMatrixArrays(fromArrays, angles, order);
    // The array forms are held to exact equality, not nearness: they must give the very same
    // floats as the form that takes a BtEulerOrder.
    EXPECT_TRUE(BtMatrix3Equal(m, fromArrays));
    float fromCopy[9];
    BtEulerToMatrixCopied(fromCopy, angles, order);
    EXPECT_TRUE(BtMatrix3Equal(m, fromCopy));
}

TEST(BtEulerTest, AnglesComeBackForEveryOrderOfThreeAxes) {
    // The first three orders are the cyclic ones and the last three the odd ones, which makes up
    // all six arrangements of three different axes.
    const BtEulerOrder orders[] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2},
                                   {1, 3, 2}, {3, 2, 1}, {2, 1, 3}};
    // The middle angles include values beyond the 0.70711 sine where first and third combine.
    const float sets[][3] = {{0.3f, -0.4f, 1.1f},
                             {-2.0f, 0.9f, 0.5f},
                             {1.0f, -1.2f, -2.5f},
                             {0.1f, 1.4f, 0.2f},
                             {2.9f, 0.05f, -0.3f}};
    for (const BtEulerOrder& order : orders) {
        for (const float* set : sets) {
            // The set holds the first, middle and third angles; place them by axis.
            float angles[3];
            // Orders count axes from 1 and arrays from 0. For order 2, 3, 1 and the set 0.3, -0.4,
            // 1.1 the angles become x = 1.1, y = 0.3, z = -0.4.
            angles[order.first - 1] = set[0];
            angles[order.second - 1] = set[1];
            angles[order.third - 1] = set[2];
            SCOPED_TRACE(testing::Message()
                         << "order " << order.first << order.second << order.third << " angles "
                         << set[0] << " " << set[1] << " " << set[2]);
            float m[9];
            BtEulerToMatrix(m, angles, order);
            float back[3];
            BtMatrixToEuler(back, order, m);
            // The middle angles all lie within a quarter turn of zero. Beyond that, the same
            // rotation has a second triple (first + pi, pi - middle, third + pi), and comparing
            // angle by angle could fail for a correct result.
            expectSameTurn(angles, back);
            float again[9];
            BtEulerToMatrix(again, back, order);
            // Rebuilding the matrix checks the angles as a rotation, independently of which turn
            // each of them came back on.
            EXPECT_TRUE(BtMatrix3NearlyEqual(m, again));
        }
    }
}

TEST(BtEulerTest, OddOrdersChangeTheSignsBack) {
    // Order z, y, x of a pure z rotation.
    const float t = 0.6f;
    const float angles[3] = {0, 0, t};
    float m[9];
    BtEulerToMatrix(m, angles, BtEulerOrder{3, 2, 1});
    // The slots start at 9, so a slot the conversion failed to write would show up in the
    // comparison.
    float back[3] = {9, 9, 9};
    BtMatrixToEuler(back, BtEulerOrder{3, 2, 1}, m);
    expectAngles(0, 0, t, back);
}

TEST(BtEulerTest, ARepeatedAxisPutsTheThirdAngleInTheSharedSlot) {
    // Order x, y, x of a pure rotation about y by b.
    const float b = 1.0f;
    const float c = std::cos(b);
    const float s = std::sin(b);
    const float ry[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    // Slots belong to axes, and the order x, y, x names only slots 0 and 1. The z slot has no
    // angle to receive, so its 7 must survive the call.
    float angles[3] = {9, 9, 7};
    BtMatrixToEuler(angles, BtEulerOrder{1, 2, 1}, ry);
    EXPECT_NEAR(0.0f, angles[0], 1e-6f);
    EXPECT_NEAR(b, angles[1], 1e-6f);
    EXPECT_FLOAT_EQ(7.0f, angles[2]);

    // R(x, third) x R(y, middle) x R(x, first): the shared slot receives the third angle.
    const float first = 0.3f;
    const float middle = 0.8f;
    const float third = -0.5f;
    const BtEulerOrder xyz = {1, 2, 3};
    const float firstAngles[3] = {first, 0, 0};
    const float middleAngles[3] = {0, middle, 0};
    const float thirdAngles[3] = {third, 0, 0};
    float r1[9];
    float r2[9];
    float r3[9];
    // With the other two angles at zero, each call yields a pure rotation about one axis, which
    // lets the x, y, x product be built by hand.
    BtEulerToMatrix(r1, firstAngles, xyz);
    BtEulerToMatrix(r2, middleAngles, xyz);
    BtEulerToMatrix(r3, thirdAngles, xyz);
    float m[9];
    BtMatrix3Multiply(m, r2, r1);
    // The output is also the right operand here, so BtMatrix3Multiply must not overwrite elements
    // of m that it has yet to read.
    BtMatrix3Multiply(m, r3, m);
    float out[3] = {0, 0, 7};
    BtEulerFromMatrix(m, out, BtEulerOrder{1, 2, 1});
    // The x slot holds -0.5, the third angle; the first angle, 0.3, is not reported anywhere in
    // the output.
    EXPECT_NEAR(third, out[0], 1e-5f);
    EXPECT_NEAR(middle, out[1], 1e-5f);
    EXPECT_FLOAT_EQ(7.0f, out[2]);
}

TEST(BtEulerTest, FourByFourMatricesUseTheirUpperLeftBlock) {
    const float angles[3] = {0.2f, -0.3f, 0.4f};
    float m3[9];
    BtEulerToMatrix(m3, angles, BtEulerOrder{1, 2, 3});
    float m4[16];
    // The identity supplies the fourth row and column, which the 3x3 matrix has no values for.
    BtMatrix4Copy(m4, BtMatrix4Identity);
    BtMatrix3ToMatrix4(m4, m3);
    // Element 12 lies outside the upper-left block, so a large value there must not disturb the
    // angles.
    m4[12] = 50;
    float back[3];
    BtMatrix4ToEuler(back, m4, BtEulerOrder{1, 2, 3});
    expectAngles(0.2f, -0.3f, 0.4f, back);
}

TEST(BtEulerTest, AngleHelpers) {
    // The second argument picks the half turn: a sine of 0.5 gives pi/6 when it is positive and
    // the supplement, pi - pi/6, when it is negative. Sines beyond 1 or -1 count as the limit,
    // where a plain arcsine would give NaN.
    EXPECT_NEAR(kPi / 6, BtAngleFromSine(0.5f, 1.0f), 1e-6f);
    EXPECT_NEAR(kPi - kPi / 6, BtAngleFromSine(0.5f, -1.0f), 1e-6f);
    EXPECT_NEAR(kPi / 2, BtAngleFromSine(2.0f, 1.0f), 1e-6f);
    EXPECT_NEAR(-kPi / 2, BtAngleFromSine(-3.0f, 1.0f), 1e-6f);

    float out = 0;
    // The result is both returned and stored in the first argument, so both are checked.
    EXPECT_FLOAT_EQ(std::atan2(1.0f, -1.0f), BtAtan2(out, 1.0f, -1.0f));
    EXPECT_FLOAT_EQ(std::atan2(1.0f, -1.0f), out);

    // 7.0 - 2 pi is 0.7168, the equivalent nearest to 0. For an angle of 0 near 10 the choice is 4
    // pi, about 12.57 and 2.57 away, over 2 pi, which is 3.72 away.
    EXPECT_NEAR(0.7168f, BtWrapAngleNear(0, 7.0f), 1e-4f);
    EXPECT_NEAR(-0.7168f, BtWrapAngleNear(0, -7.0f), 1e-4f);
    EXPECT_NEAR(4 * kPi, BtWrapAngleNear(10, 0), 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, BtWrapAngleNear(0.5f, 1.0f));
    // A huge angle is wrapped in one step, not turn by turn.
    EXPECT_TRUE(std::isfinite(BtWrapAngleNear(0, 1e30f)));

    EXPECT_EQ(1, BtCosineSign(0));
    EXPECT_EQ(-1, BtCosineSign(3.0f));
    // The cosine of the float nearest pi/2 is tiny but not zero, so the plain sign of the cosine
    // would not give 0 here.
    EXPECT_EQ(0, BtCosineSign(kPi / 2));
    EXPECT_EQ(0, BtCosineSign(-kPi / 2));
    EXPECT_EQ(1, BtCosineSign(2 * kPi + 0.1f));
    EXPECT_EQ(-1, BtCosineSign(-2.0f));
}

TEST(BtEulerTest, CosineMethodFlipsWhenTheMiddleAnglesCrossAQuarterTurn) {
    MethodGuard guard;
    // This expects the cosine method as the process-wide default, which holds only while tests
    // that change the method put it back.
    EXPECT_EQ(BtEulerNearestByCosine, BtEulerContinuityMethod());
    const float previous[3] = {0, 0.1f, 0};
    const float current[3] = {3.1f, 3.0f, 3.1f};
    float out[3];
    BtMakeEulerContinuous(out, previous, current);
    // The middle angles 0.1 and 3.0 have cosines of opposite sign, so the equivalent triple is
    // taken: pi - 3.0 = 0.1416 in the middle, and 3.1 + pi - 2 pi = -0.0416 on either side.
    expectAngles(3.1f + kPi - 2 * kPi, kPi - 3.0f, 3.1f + kPi - 2 * kPi, out);
    EXPECT_NEAR(-0.0416f, out[0], 1e-4f);
    EXPECT_NEAR(0.1416f, out[1], 1e-4f);

    // Same side of the quarter turn: the angles only move by whole turns.
    const float near[3] = {0.2f, 0.3f, 6.4f};
    BtMakeEulerContinuous(out, previous, near);
    expectAngles(0.2f, 0.3f, 6.4f - 2 * kPi, out);
}

TEST(BtEulerTest, SquaresMethodTakesTheCloserCandidate) {
    MethodGuard guard;
    BtSetEulerContinuityMethod(BtEulerNearestBySquares);
    const float zero[3] = {0, 0, 0};
    // Unflipped and wrapped, this is (0.1, 0.2, -0.083), close to zero on each axis, while the
    // flipped triple lies about 3 away on each.
    const float current[3] = {0.1f, 0.2f, 6.2f};
    float out[3];
    BtMakeEulerContinuous(out, zero, current);
    expectAngles(0.1f, 0.2f, 6.2f - 2 * kPi, out);

    const float previous[3] = {kPi, kPi - 0.1f, kPi};
    // Flipping (0, 0.1, 0) gives (pi, pi - 0.1, pi), which is exactly the previous triple, so the
    // flipped candidate must win.
    const float flipped[3] = {0, 0.1f, 0};
    BtMakeEulerContinuous(out, previous, flipped);
    expectAngles(kPi, kPi - 0.1f, kPi, out);
}

TEST(BtEulerTest, AnUnknownMethodLeavesTheOutputAlone) {
    MethodGuard guard;
    BtSetEulerContinuityMethod(5);
    const float previous[3] = {0, 0.1f, 0};
    const float current[3] = {3.1f, 3.0f, 3.1f};
    // Values unlike any input show that the call wrote nothing at all.
    float out[3] = {7, 8, 9};
    BtMakeEulerContinuous(out, previous, current);
    expectAngles(7, 8, 9, out);

    // The ordered form differs for an unknown method: the output, still 7, 8, 9 from above,
    // receives the current angles unchanged.
    BtMakeEulerContinuousOrdered(5, out, previous, current, BtEulerOrder{1, 2, 3});
    expectAngles(3.1f, 3.0f, 3.1f, out);
}

TEST(BtEulerTest, OrderedFormsReadAndWriteTheAnglesInAxisOrder) {
    MethodGuard guard;
    // Order y, x, z: the middle angle is the x angle.
    const float previous[3] = {0.1f, 0, 0};
    // The x angle is the middle one, so 0.1 against 3.0 in slot 0 triggers the flip. Taking slot 1
    // as the middle would compare 0 with 3.1 and give a different triple.
    const float current[3] = {3.0f, 3.1f, 3.1f};
    float out[3];
    BtMakeEulerContinuousOrdered(BtEulerNearestByCosine, out, previous, current,
                                 BtEulerOrder{2, 1, 3});
    EXPECT_NEAR(0.1416f, out[0], 1e-4f);
    EXPECT_NEAR(-0.0416f, out[1], 1e-4f);
    EXPECT_NEAR(-0.0416f, out[2], 1e-4f);

    float viaOrder[3];
    // Without a method argument the process-wide one applies. It is the cosine method here, so the
    // result must match the explicit call above.
    BtMakeEulerContinuousOrdered(viaOrder, previous, current, BtEulerOrder{2, 1, 3});
    expectAngles(out[0], out[1], out[2], viaOrder);
    const int order[3] = {2, 1, 3};
    float viaArray[3];
    BtMakeEulerContinuousOrdered(viaArray, previous, current, order);
    expectAngles(out[0], out[1], out[2], viaArray);
}
