// Tests of the 3x3 matrix functions against hand-computed results.
#include "toolkit/BtMatrix3.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Determinant 6; its inverse is the adjugate [[4, 1, -3], [0, 3, -3], [-2, -2, 6]] over 6.
const float kM[9] = {2, 0, 1, 1, 3, 2, 1, 1, 2};
const float kMInverse[9] = {2.0f / 3, 1.0f / 6, -0.5f, 0, 0.5f, -0.5f, -1.0f / 3, -1.0f / 3, 1};
// The rows are evenly spaced, so the first and third add up to twice the second. That makes the
// determinant 0, which the tests below use as the singular case.
const float kCounting[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// The tolerance absorbs rounding in values such as 1/3. On a mismatch, the index is shown as row
// and column: element 5 is (1, 2).
void expectMatrix(const float expected[9], const float actual[9]) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "element (" << i / 3 << ", " << i % 3 << ")";
    }
}

}  // namespace

TEST(BtMatrix3Test, ProductMayWriteOverEitherOperand) {
    // kCounting x kM, by hand.
    const float product[9] = {7, 9, 11, 19, 21, 26, 31, 33, 41};
    float out[9];
    BtMatrix3Multiply(out, kCounting, kM);
    expectMatrix(product, out);

    // The output is also the left operand. Writing results straight into it would spoil later
    // sums: with 7 and 9 already stored, element (0, 2) would be 7*1 + 9*2 + 3*2 = 31 instead of
    // 11.
    float a[9];
    BtMatrix3Copy(a, kCounting);
    BtMatrix3Multiply(a, a, kM);
    expectMatrix(product, a);

    float b[9];
    BtMatrix3Copy(b, kM);
    BtMatrix3Multiply(b, kCounting, b);
    expectMatrix(product, b);
}

TEST(BtMatrix3Test, DeterminantAndInverse) {
    EXPECT_FLOAT_EQ(6.0f, BtMatrix3Determinant(kM));
    EXPECT_FLOAT_EQ(0.0f, BtMatrix3Determinant(kCounting));

    float inverse[9];
    BtMatrix3Inverse(inverse, kM);
    expectMatrix(kMInverse, inverse);
    BtMatrix3Inverse(inverse, BtMatrix3Identity);
    expectMatrix(BtMatrix3Identity, inverse);

    float product[9];
    BtMatrix3Inverse(inverse, kM);
    BtMatrix3Multiply(product, kM, inverse);
    // Thirds and sixths are not exact in floats, so the product is only nearly the identity.
    EXPECT_TRUE(BtMatrix3NearlyEqual(product, BtMatrix3Identity));
}

TEST(BtMatrix3Test, HandednessFollowsTheDeterminantSign) {
    // Negating one axis gives determinant -1.
    const float mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_TRUE(BtMatrix3IsRightHanded(BtMatrix3Identity));
    EXPECT_TRUE(BtMatrix3IsRightHanded(kM));
    EXPECT_FALSE(BtMatrix3IsRightHanded(mirror));
    // A determinant of 0 does not count as right-handed either.
    EXPECT_FALSE(BtMatrix3IsRightHanded(kCounting));
}

TEST(BtMatrix3Test, RowAndColumnTransforms) {
    const BtVector3 v = {1, 0, 1};
    BtVector3 row;
    // With v = (1, 0, 1) the result is the sum of the first and third rows: 1+7, 2+8, 3+9.
    BtMatrix3TransformRow(row, v, kCounting);
    EXPECT_FLOAT_EQ(8.0f, row.x);
    EXPECT_FLOAT_EQ(10.0f, row.y);
    EXPECT_FLOAT_EQ(12.0f, row.z);

    BtVector3 column = v;
    // From the other side it is the sum of the first and third columns: 1+3, 4+6, 7+9. The output
    // is the input vector too, so all three sums must use its old values.
    BtMatrix3TransformColumn(column, kCounting, column);
    EXPECT_FLOAT_EQ(4.0f, column.x);
    EXPECT_FLOAT_EQ(10.0f, column.y);
    EXPECT_FLOAT_EQ(16.0f, column.z);
}

TEST(BtMatrix3Test, ElementwiseOperations) {
    float out[9];
    BtMatrix3Scale(out, kCounting, 2);
    EXPECT_FLOAT_EQ(18.0f, out[8]);
    BtMatrix3ScaleInPlace(out, 0.5f);
    EXPECT_TRUE(BtMatrix3Equal(out, kCounting));
    BtMatrix3AddScalar(out, kCounting, 1);
    EXPECT_FLOAT_EQ(2.0f, out[0]);
    BtMatrix3SubtractScalar(out, kCounting, 1);
    EXPECT_FLOAT_EQ(0.0f, out[0]);
    BtMatrix3Add(out, kCounting, kM);
    EXPECT_FLOAT_EQ(11.0f, out[8]);
    BtMatrix3Subtract(out, kCounting, kM);
    EXPECT_FLOAT_EQ(7.0f, out[8]);
    BtMatrix3AddInPlace(out, kM);
    // Small whole numbers are exact in floats, so subtracting and adding kM gives back the same
    // matrix exactly.
    EXPECT_TRUE(BtMatrix3Equal(out, kCounting));

    BtMatrix3Transpose(out, kCounting);
    const float transposed[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    EXPECT_TRUE(BtMatrix3Equal(out, transposed));
    BtMatrix3TransposeInPlace(out);
    EXPECT_TRUE(BtMatrix3Equal(out, kCounting));

    BtMatrix3Copy(out, kCounting);
    BtMatrix3SetDiagonal(out, 0);
    const float hollow[9] = {0, 2, 3, 4, 0, 6, 7, 8, 0};
    EXPECT_TRUE(BtMatrix3Equal(out, hollow));
    // Unlike SetDiagonal above, this also clears the elements off the diagonal.
    BtMatrix3SetScale(out, 2);
    const float scale[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    EXPECT_TRUE(BtMatrix3Equal(out, scale));
}

TEST(BtMatrix3Test, ComparisonsTreatNaNAsUnequal) {
    float m[9];
    BtMatrix3Copy(m, BtMatrix3Identity);
    // Off by 0.00005: too much for the exact comparison, but within the tolerance of the near one.
    m[4] = 1.00005f;
    EXPECT_FALSE(BtMatrix3Equal(m, BtMatrix3Identity));
    EXPECT_TRUE(BtMatrix3NearlyEqual(m, BtMatrix3Identity));
    m[4] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(BtMatrix3IsValid(m));
    // NaN differs from everything, itself included, so the matrix is not even near itself.
    EXPECT_FALSE(BtMatrix3NearlyEqual(m, m));
    EXPECT_TRUE(BtMatrix3IsValid(kM));
}

TEST(BtMatrix3Test, ScaleColumnsMultipliesEachColumn) {
    float m[9];
    BtMatrix3Copy(m, kCounting);
    BtMatrix3ScaleColumns(m, 1, 10, 100);
    const float expected[9] = {1, 20, 300, 4, 50, 600, 7, 80, 900};
    EXPECT_TRUE(BtMatrix3Equal(m, expected));
}

TEST(BtMatrix3Test, ScaleAlongStretchesOnlyTheComponentAlongTheAxis) {
    float m[9];
    BtMatrix3Copy(m, kCounting);
    // The axis gives both the direction and, by its length, the factor: length 2 along x doubles
    // the first column.
    BtMatrix3ScaleAlong(m, BtVector3{2, 0, 0});
    const float doubledFirstColumn[9] = {2, 2, 3, 8, 5, 6, 14, 8, 9};
    expectMatrix(doubledFirstColumn, m);

    // Axis of length 5: a row along it grows five-fold, rows across it stay.
    const float rows[9] = {0, 3, 4, 1, 0, 0, 0, 4, -3};
    BtMatrix3Copy(m, rows);
    // The first row is the axis itself, so all of it grows from (0, 3, 4) to (0, 15, 20). The
    // third is at right angles to it, as 4*3 - 3*4 = 0, and stays.
    BtMatrix3ScaleAlong(m, BtVector3{0, 3, 4});
    const float stretched[9] = {0, 15, 20, 1, 0, 0, 0, 4, -3};
    expectMatrix(stretched, m);
}
