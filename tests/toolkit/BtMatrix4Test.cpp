// Tests of the 4x4 matrix functions against hand-computed results.
#include "toolkit/BtMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks row-major 4x4 float matrices against results worked out by hand, from products,
// transforms and determinants to inverses and block copies. Points are multiplied as rows from the
// left, which is why a translation sits in the last row. The constants here serve several tests as
// inputs and expected values. expectMatrix allows for rounding, while BtMatrix4Equal is used where
// the numbers are exact. One test swaps a global function pointer and has to put it back.
const float kCounting[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// The identity with the translation (1, 2, 3) in the last row.
const float kTranslation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
// Two 2x2 blocks: [[1, 2], [3, 4]] (determinant -2) and [[1, 2], [3, 5]] (determinant -1).
const float kBlocks[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 2, 0, 0, 3, 5};
const float kBlocksInverse[16] = {-2, 1, 0, 0, 1.5f, -0.5f, 0, 0, 0, 0, -5, 2, 0, 0, 3, -1};
// Scale (2, 4, 8) then translation (1, 2, 3); not symmetric, so a transposed result shows.
const float kScaleShift[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
const float kScaleShiftInverse[16] = {0.5f, 0, 0,      0, 0,     0.25f, 0,       0,
                                      0,    0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1};

// On a mismatch the index is shown as row and column: element 14 is (3, 2).
void expectMatrix(const float expected[16], const float actual[16]) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "element (" << i / 4 << ", " << i % 4 << ")";
    }
}

// Shared by the test and the replacement product, so the test sets it to 0 before counting.
int multiplyCalls = 0;
// Passes the work on to the real product, so the result can be checked along with the call count.
void countingMultiply(float out[16], const float a[16], const float b[16]) {
    ++multiplyCalls;
    BtMatrix4Multiply(out, a, b);
}

}  // namespace

TEST(BtMatrix4Test, ProductsTakeRowsOfTheLeftTimesColumnsOfTheRight) {
    // The translation adds the last column times (1, 2, 3) to the first three: the first row
    // becomes 1+4, 2+8, 3+12, 4.
    const float countingTimesTranslation[16] = {5,  10, 15, 4,  13, 22, 31, 8,
                                                21, 34, 47, 12, 29, 46, 63, 16};
    // In the other order only the last row changes. It becomes row 0 + 2 * row 1 + 3 * row 2 + row
    // 3, so its first element is 1 + 10 + 27 + 13 = 51.
    const float translationTimesCounting[16] = {1, 2,  3,  4,  5,  6,  7,  8,
                                                9, 10, 11, 12, 51, 58, 65, 72};
    float out[16];
    BtMatrixMultiply(out, kCounting, kTranslation);
    expectMatrix(countingTimesTranslation, out);
    BtMatrix4Multiply(out, kTranslation, kCounting);
    expectMatrix(translationTimesCounting, out);
}

TEST(BtMatrix4Test, MultiplyMayWriteOverEitherOperand) {
    const float countingTimesTranslation[16] = {5,  10, 15, 4,  13, 22, 31, 8,
                                                21, 34, 47, 12, 29, 46, 63, 16};
    float a[16];
    BtMatrix4Copy(a, kCounting);
    BtMatrix4Multiply(a, a, kTranslation);
    expectMatrix(countingTimesTranslation, a);

    // Here the right operand is overwritten. If row 0 were stored before row 1 is worked out, b[0]
    // would be 5, and element (1, 0) would come out as 5*5 + 8*1 = 33 instead of 13.
    float b[16];
    BtMatrixCopy(b, kTranslation);
    BtMatrix4Multiply(b, kCounting, b);
    expectMatrix(countingTimesTranslation, b);
}

TEST(BtMatrix4Test, MultiplyInPlaceGoesThroughTheReplaceableProduct) {
    void (*saved)(float*, const float*, const float*) = BtMatrix4MultiplyFunction;
    BtMatrix4MultiplyFunction = countingMultiply;
    multiplyCalls = 0;
    float a[16];
    BtMatrix4Copy(a, kCounting);
    BtMatrixMultiplyInPlace(a, kTranslation);
    // Restored before the checks, so that later tests get the normal product back whatever the
    // outcome.
    BtMatrix4MultiplyFunction = saved;

    EXPECT_EQ(1, multiplyCalls);
    // Element (3, 2) is 15 + 16*3 = 63, so the product was really stored in a.
    EXPECT_FLOAT_EQ(63.0f, a[14]);
    // The pointer must lead to BtMatrix4Multiply by default.
    EXPECT_EQ(&BtMatrix4Multiply, saved);
}

TEST(BtMatrix4Test, PointsAreTransformedAsRowsAndDividedByW) {
    float m[16];
    BtMatrix4Copy(m, BtMatrix4Identity);
    m[12] = 10;
    m[13] = 20;
    m[14] = 30;
    BtVector3 p = {1, 2, 3};
    // The same vector is input and output, so the new x must not be used in working out y and z.
    BtMatrixTransformPoint(p, p, m);
    EXPECT_FLOAT_EQ(11.0f, p.x);
    EXPECT_FLOAT_EQ(22.0f, p.y);
    EXPECT_FLOAT_EQ(33.0f, p.z);

    // Now w comes out as 2, and the sums 11, 22 and 33 are halved.
    m[15] = 2;
    BtVector3 q = {1, 2, 3};
    BtMatrixTransformPoint(q, q, m);
    EXPECT_FLOAT_EQ(5.5f, q.x);
    EXPECT_FLOAT_EQ(11.0f, q.y);
    EXPECT_FLOAT_EQ(16.5f, q.z);

    // Transposed, the translation of kScaleShift sits in the last column.
    float t[16];
    BtMatrix4Transpose(t, kScaleShift);
    BtVector3 c = {1, 1, 1};
    // Scale first, then shift: 2*1 + 1, 4*1 + 2, 8*1 + 3.
    BtMatrix4TransformPointColumn(c, t, c);
    EXPECT_FLOAT_EQ(3.0f, c.x);
    EXPECT_FLOAT_EQ(6.0f, c.y);
    EXPECT_FLOAT_EQ(11.0f, c.z);
}

TEST(BtMatrix4Test, RowAndColumnTransformsUseTheMatrixFromEitherSide) {
    const BtVector4 v = {1, 0, 0, 1};
    BtVector4 row;
    // Picks out the first and last rows and adds them: 1+13, 2+14, 3+15, 4+16.
    BtMatrix4TransformRow(row, v, kCounting);
    EXPECT_FLOAT_EQ(14.0f, row.x);
    EXPECT_FLOAT_EQ(16.0f, row.y);
    EXPECT_FLOAT_EQ(18.0f, row.z);
    EXPECT_FLOAT_EQ(20.0f, row.w);

    BtVector4 column;
    // The same vector on the right adds the first and last columns: 1+4, 5+8, 9+12, 13+16.
    BtMatrix4TransformColumn(column, kCounting, v);
    EXPECT_FLOAT_EQ(5.0f, column.x);
    EXPECT_FLOAT_EQ(13.0f, column.y);
    EXPECT_FLOAT_EQ(21.0f, column.z);
    EXPECT_FLOAT_EQ(29.0f, column.w);
}

TEST(BtMatrix4Test, DeterminantsAndCofactorsMatchHandExpansion) {
    const float triangular[16] = {2, 1, 3, 4, 0, 3, 5, 6, 0, 0, 4, 7, 0, 0, 0, 5};
    // For a triangular matrix the determinant is the product of the diagonal: 2*3*4*5.
    EXPECT_FLOAT_EQ(120.0f, BtMatrix4Determinant(triangular));
    // The determinants of the two blocks multiply: -2 * -1.
    EXPECT_FLOAT_EQ(2.0f, BtMatrix4Determinant(kBlocks));
    // Evenly spaced rows depend on each other, so the matrix is singular.
    EXPECT_FLOAT_EQ(0.0f, BtMatrix4Determinant(kCounting));
    EXPECT_FLOAT_EQ(1.0f, BtMatrix4Determinant(BtMatrix4Identity));

    // Swapping two rows changes the sign.
    const float swapped[16] = {3, 4, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 3, 5};
    EXPECT_FLOAT_EQ(-2.0f, BtMatrix4Determinant(swapped));

    // Without row 0 and column 0, what remains is 4 and the second block: 4 * -1 = -4.
    EXPECT_FLOAT_EQ(-4.0f, BtMatrix4CofactorAt(kBlocks, 0, 0));
    // The remaining determinant is 3 * -1 = -3, and the odd position (0, 1) flips its sign.
    EXPECT_FLOAT_EQ(3.0f, BtMatrix4CofactorAt(kBlocks, 0, 1));
    EXPECT_FLOAT_EQ(-10.0f, BtMatrix4CofactorAt(kBlocks, 2, 2));
    EXPECT_FLOAT_EQ(0.0f, BtMatrix4CofactorAt(kBlocks, 0, 2));
}

TEST(BtMatrix4Test, BothInversesGiveTheHandComputedInverse) {
    struct Case {
        const char* label;
        const float* m;
        const float* inverse;
    };
    // The inverse of the scale and shift takes the shift off before dividing, so its last row is
    // -1/2, -2/4, -3/8.
    const Case cases[] = {
        {"identity", BtMatrix4Identity, BtMatrix4Identity},
        {"blocks", kBlocks, kBlocksInverse},
        {"scale and shift", kScaleShift, kScaleShiftInverse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float closedForm[16];
        BtMatrix4Inverse(closedForm, c.m);
        expectMatrix(c.inverse, closedForm);

        float inPlace[16];
        // This routine overwrites its argument, so it works on a copy and leaves the shared
        // constant alone.
        BtMatrix4Copy(inPlace, c.m);
        BtMatrix4InvertInPlace(inPlace);
        expectMatrix(c.inverse, inPlace);
    }
}

TEST(BtMatrix4Test, AMatrixTimesItsInverseIsNearlyTheIdentity) {
    // Has no block or triangular form that could hide a wrong term. The closed-form inverse is
    // tried on the right of the matrix, the in-place one on the left.
    const float general[16] = {4, 7, 2, 3, 0, 5, 1, 8, 6, 2, 9, 1, 3, 3, 1, 7};
    float inverse[16];
    BtMatrix4Inverse(inverse, general);
    float product[16];
    BtMatrix4Multiply(product, general, inverse);
    EXPECT_TRUE(BtMatrix4NearlyEqual(product, BtMatrix4Identity));

    BtMatrix4Copy(inverse, general);
    BtMatrix4InvertInPlace(inverse);
    BtMatrix4Multiply(product, inverse, general);
    EXPECT_TRUE(BtMatrix4NearlyEqual(product, BtMatrix4Identity));
}

TEST(BtMatrix4Test, AdjugateIsTheInverseTimesTheDeterminant) {
    // The determinant of kBlocks is 2, so each element is twice that of kBlocksInverse: -2 becomes
    // -4 and 1.5 becomes 3.
    const float expected[16] = {-4, 2, 0, 0, 3, -1, 0, 0, 0, 0, -10, 4, 0, 0, 6, -2};
    float m[16];
    BtMatrix4Copy(m, kBlocks);
    BtMatrix4AdjugateInPlace(m);
    expectMatrix(expected, m);
}

TEST(BtMatrix4Test, ElementwiseOperationsAndTransposes) {
    float out[16];
    BtMatrix4Add(out, kCounting, kTranslation);
    EXPECT_FLOAT_EQ(2.0f, out[0]);
    EXPECT_FLOAT_EQ(14.0f, out[12]);
    BtMatrix4Subtract(out, kCounting, kTranslation);
    EXPECT_FLOAT_EQ(0.0f, out[0]);
    EXPECT_FLOAT_EQ(12.0f, out[13]);
    BtMatrix4AddScalar(out, kCounting, 0.5f);
    EXPECT_FLOAT_EQ(16.5f, out[15]);
    // Works on the result of the line before: 16.5 * 2 = 33.
    BtMatrix4ScaleInPlace(out, 2.0f);
    EXPECT_FLOAT_EQ(33.0f, out[15]);

    BtMatrix4Transpose(out, kCounting);
    // Index 1 is (0, 1) and now holds the old (1, 0); index 12 is (3, 0) and holds the old (0, 3).
    EXPECT_FLOAT_EQ(5.0f, out[1]);
    EXPECT_FLOAT_EQ(4.0f, out[12]);
    BtMatrix4TransposeInPlace(out);
    EXPECT_TRUE(BtMatrix4Equal(out, kCounting));
}

TEST(BtMatrix4Test, ScaleClearsTheRestWhileDiagonalKeepsIt) {
    float m[16];
    BtMatrix4Copy(m, kCounting);
    BtMatrix4SetDiagonal(m, 9);
    EXPECT_FLOAT_EQ(9.0f, m[0]);
    EXPECT_FLOAT_EQ(9.0f, m[15]);
    EXPECT_FLOAT_EQ(2.0f, m[1]);

    BtMatrix4SetScale(m, 3);
    for (int i = 0; i < 16; ++i) {
        // The diagonal lies at 0, 5, 10 and 15, the multiples of 5; all else must be cleared.
        EXPECT_FLOAT_EQ(i % 5 == 0 ? 3.0f : 0.0f, m[i]) << i;
    }
}

TEST(BtMatrix4Test, RotationZTurnsXTowardsY) {
    float m[16];
    // A transposed matrix would turn the point to (0, -1, 0), so the sign of y settles the
    // direction. The tolerance is needed because the float angle is not exactly a quarter turn.
    BtMatrixRotationZ(m, static_cast<float>(M_PI / 2));
    BtVector3 p = {1, 0, 0};
    BtMatrixTransformPoint(p, p, m);
    EXPECT_NEAR(0.0f, p.x, 1e-6f);
    EXPECT_NEAR(1.0f, p.y, 1e-6f);
    EXPECT_NEAR(0.0f, p.z, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, m[10]);
    EXPECT_FLOAT_EQ(1.0f, m[15]);
}

TEST(BtMatrix4Test, ComparisonsTreatNaNAsUnequal) {
    float m[16];
    BtMatrix4Copy(m, BtMatrix4Identity);
    EXPECT_TRUE(BtMatrix4Equal(m, BtMatrix4Identity));
    m[5] = 1.00005f;
    EXPECT_FALSE(BtMatrix4Equal(m, BtMatrix4Identity));
    EXPECT_TRUE(BtMatrix4NearlyEqual(m, BtMatrix4Identity));
    // Together with the value above, this places the tolerance between 0.00005 and 0.001.
    m[5] = 1.001f;
    EXPECT_FALSE(BtMatrix4NearlyEqual(m, BtMatrix4Identity));

    m[5] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(BtMatrix4IsValid(m));
    EXPECT_FALSE(BtMatrix4Equal(m, m));
    EXPECT_FALSE(BtMatrix4NearlyEqual(m, m));
    EXPECT_TRUE(BtMatrix4IsValid(BtMatrix4Identity));
}

TEST(BtMatrix4Test, TheUpperLeftBlockIsReadAndWrittenAlone) {
    float m3[9];
    BtMatrix4ToMatrix3(m3, kCounting);
    // Indices 3 and 7 are skipped, as they belong to the fourth column.
    const float block[9] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(block[i], m3[i]);
    }

    float m4[16];
    BtMatrix4Copy(m4, kCounting);
    const float nines[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    BtMatrix3ToMatrix4(m4, nines);
    // The last column and the last row keep their old values: 4, 8, 12 and 13 to 16.
    const float expected[16] = {9, 9, 9, 4, 9, 9, 9, 8, 9, 9, 9, 12, 13, 14, 15, 16};
    EXPECT_TRUE(BtMatrix4Equal(expected, m4));
}

TEST(BtMatrix4Test, VectorCopyCopiesFourFloats) {
    const float v[4] = {1, 2, 3, 4};
    // The fifth element is a guard: it must still be 7 after the copy.
    float out[5] = {0, 0, 0, 0, 7};
    BtVector4Copy(out, v);
    EXPECT_FLOAT_EQ(4.0f, out[3]);
    EXPECT_FLOAT_EQ(7.0f, out[4]);
}
