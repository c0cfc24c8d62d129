// BtMatrix4*: 4x4 single-precision matrices held as 16 row-major floats (element (r, c) at 4r + c).
#include "toolkit/BtMatrix4.h"

#include <cmath>
#include <cstring>

// Builds, combines, transforms and inverts 4x4 matrices, and moves 3x3 blocks out of and into
// them. BtMatrixMultiply does the plain product and BtMatrix4Multiply wraps it with a temporary;
// BtMatrixMultiplyInPlace instead calls through a replaceable function pointer, the only mutable
// state shared here. Determinants, cofactors and the in-place inverse and adjugate rest on one
// recursive routine over index lists, while BtMatrix4Inverse has its own closed form. Point
// transforms extend the point with w = 1, reuse the vector transforms and divide by w.
const float BtMatrix4Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Only BtMatrixMultiplyInPlace reads this pointer here, so a replacement does not affect direct
// calls to BtMatrix4Multiply. It is called without a test and must point to a function.
void (*BtMatrix4MultiplyFunction)(float out[16], const float a[16],
                                  const float b[16]) = BtMatrix4Multiply;

namespace {

// An absolute bound, not scaled by the size of the elements: 1000 and 1000.01 are not near, though
// they differ by only one part in 100000.
constexpr float kNearlyEqualTolerance = 1e-4f;

// The index list without the entry at position; the first length - 1 entries of out are used.
void BtIndexListWithout(int out[4], const int list[4], int length, int position) {
    int n = 0;
    for (int i = 0; i < length; ++i) {
        if (i != position) {
            out[n++] = list[i];
        }
    }
}

// Determinant of the sub-matrix of m made of the listed rows and columns, expanded along the first
// listed row.
float subDeterminant(const float m[16], const int rows[4], const int columns[4], int length) {
    if (length == 1) {
        return m[4 * rows[0] + columns[0]];
    }
    int minorRows[4];
    BtIndexListWithout(minorRows, rows, length, 0);
    float sum = 0.0f;
    for (int i = 0; i < length; ++i) {
        int minorColumns[4];
        BtIndexListWithout(minorColumns, columns, length, i);
        const float term =
            m[4 * rows[0] + columns[i]] * subDeterminant(m, minorRows, minorColumns, length - 1);
        // The sign follows the position in the list, not the column number: in columns {0, 2, 3},
        // column 2 is at position 1 and its term is subtracted.
        sum += (i % 2 == 0) ? term : -term;
    }
    return sum;
}

const int kAllIndexes[4] = {0, 1, 2, 3};

// m = the transposed cofactor matrix, each element divided by divisor.
void replaceByAdjugate(float m[16], float divisor) {
    float transposed[16];
    BtMatrix4Transpose(transposed, m);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[4 * i + j] = BtMatrix4CofactorAt(transposed, i, j) / divisor;
        }
    }
}

}  // namespace

void BtMatrixCopy(float out[16], const float m[16]) {
    for (int r = 0; r < 4; ++r) {
        std::memcpy(out + 4 * r, m + 4 * r, 4 * sizeof(float));
    }
}

void BtMatrix4Copy(float out[16], const float m[16]) { std::memcpy(out, m, 16 * sizeof(float)); }

void BtVector4Copy(float out[4], const float v[4]) { std::memcpy(out, v, 4 * sizeof(float)); }

void BtMatrixMultiply(float out[16], const float a[16], const float b[16]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[4 * r + k] * b[4 * k + c];
            }
            // Elements are stored while a and b are still being read: if out were a, the new
            // element (r, 0) would enter the sum for (r, 1).
            out[4 * r + c] = sum;
        }
    }
}

void BtMatrix4Multiply(float out[16], const float a[16], const float b[16]) {
    float product[16];
    BtMatrixMultiply(product, a, b);
    BtMatrix4Copy(out, product);
}

void BtMatrixMultiplyInPlace(float a[16], const float b[16]) { BtMatrix4MultiplyFunction(a, a, b); }

void BtMatrixRotationZ(float m[16], float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // For row vectors, (1, 0, 0) becomes (c, s, 0), so a positive angle turns x towards y.
    const float rotation[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    BtMatrix4Copy(m, rotation);
}

void BtMatrix4SetScale(float m[16], float s) {
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    BtMatrix4SetDiagonal(m, s);
}

void BtMatrix4SetDiagonal(float m[16], float s) {
    for (int i = 0; i < 4; ++i) {
        // Element (i, i) lies at 4i + i = 5i, that is at 0, 5, 10 and 15.
        m[5 * i] = s;
    }
}

void BtMatrix4Add(float out[16], const float a[16], const float b[16]) {
    for (int i = 0; i < 16; ++i) {
        out[i] = a[i] + b[i];
    }
}

void BtMatrix4Subtract(float out[16], const float a[16], const float b[16]) {
    for (int i = 0; i < 16; ++i) {
        out[i] = a[i] - b[i];
    }
}

void BtMatrix4AddScalar(float out[16], const float m[16], float s) {
    for (int i = 0; i < 16; ++i) {
        out[i] = m[i] + s;
    }
}

void BtMatrix4ScaleInPlace(float m[16], float s) {
    for (int i = 0; i < 16; ++i) {
        m[i] *= s;
    }
}

void BtMatrix4Transpose(float out[16], const float m[16]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[4 * c + r] = m[4 * r + c];
        }
    }
}

void BtMatrix4TransposeInPlace(float m[16]) {
    for (int r = 0; r < 4; ++r) {
        // Starting at r + 1 swaps each off-diagonal pair once; starting at 0 would swap it twice
        // and leave m unchanged.
        for (int c = r + 1; c < 4; ++c) {
            const float t = m[4 * r + c];
            m[4 * r + c] = m[4 * c + r];
            m[4 * c + r] = t;
        }
    }
}

void BtMatrix4TransformRow(BtVector4& out, const BtVector4& v, const float m[16]) {
    // The copy keeps the inputs intact when out is v, as in BtMatrixTransformPoint; otherwise the
    // new x would enter the sums for y, z and w.
    const BtVector4 in = v;
    out.x = in.x * m[0] + in.y * m[4] + in.z * m[8] + in.w * m[12];
    out.y = in.x * m[1] + in.y * m[5] + in.z * m[9] + in.w * m[13];
    out.z = in.x * m[2] + in.y * m[6] + in.z * m[10] + in.w * m[14];
    out.w = in.x * m[3] + in.y * m[7] + in.z * m[11] + in.w * m[15];
}

void BtMatrix4TransformColumn(BtVector4& out, const float m[16], const BtVector4& v) {
    const BtVector4 in = v;
    out.x = m[0] * in.x + m[1] * in.y + m[2] * in.z + m[3] * in.w;
    out.y = m[4] * in.x + m[5] * in.y + m[6] * in.z + m[7] * in.w;
    out.z = m[8] * in.x + m[9] * in.y + m[10] * in.z + m[11] * in.w;
    out.w = m[12] * in.x + m[13] * in.y + m[14] * in.z + m[15] * in.w;
}

void BtMatrixTransformPoint(BtVector3& out, const BtVector3& p, const float m[16]) {
    BtVector4 h = {p.x, p.y, p.z, 1.0f};
    // With the identity changed to have m[15] = 2, the point (2, 4, 6) gets w = 2 and ends as (1,
    // 2, 3).
    BtMatrix4TransformRow(h, h, m);
    out.x = h.x / h.w;
    out.y = h.y / h.w;
    out.z = h.z / h.w;
}

// Here the translation is read from m[3], m[7] and m[11], and w comes from the last row. A matrix
// laid out for BtMatrixTransformPoint has to be transposed first to have the same effect.
void BtMatrix4TransformPointColumn(BtVector3& out, const float m[16], const BtVector3& p) {
    BtVector4 h = {p.x, p.y, p.z, 1.0f};
    BtMatrix4TransformColumn(h, m, h);
    out.x = h.x / h.w;
    out.y = h.y / h.w;
    out.z = h.z / h.w;
}

float BtMatrix4Determinant(const float m[16]) {
    return subDeterminant(m, kAllIndexes, kAllIndexes, 4);
}

float BtMatrix4CofactorAt(const float m[16], int i, int j) {
    int rows[4];
    int columns[4];
    BtIndexListWithout(rows, kAllIndexes, 4, i);
    BtIndexListWithout(columns, kAllIndexes, 4, j);
    const float minor = subDeterminant(m, rows, columns, 3);
    // For (0, 1) the minor uses rows {1, 2, 3} and columns {0, 2, 3}, and the odd index sum
    // negates it.
    return ((i + j) % 2 == 0) ? minor : -minor;
}

void BtMatrix4Inverse(float out[16], const float m[16]) {
    // All elements are read into locals before any is written, which is what lets out be m.
    const float a00 = m[0], a01 = m[1], a02 = m[2], a03 = m[3];
    const float a10 = m[4], a11 = m[5], a12 = m[6], a13 = m[7];
    const float a20 = m[8], a21 = m[9], a22 = m[10], a23 = m[11];
    const float a30 = m[12], a31 = m[13], a32 = m[14], a33 = m[15];

    // 2x2 determinants of the row pairs (0, 1) and (2, 3).
    const float s0 = a00 * a11 - a10 * a01;
    const float s1 = a00 * a12 - a10 * a02;
    const float s2 = a00 * a13 - a10 * a03;
    const float s3 = a01 * a12 - a11 * a02;
    const float s4 = a01 * a13 - a11 * a03;
    const float s5 = a02 * a13 - a12 * a03;
    const float c0 = a20 * a31 - a30 * a21;
    const float c1 = a20 * a32 - a30 * a22;
    const float c2 = a20 * a33 - a30 * a23;
    const float c3 = a21 * a32 - a31 * a22;
    const float c4 = a21 * a33 - a31 * a23;
    const float c5 = a22 * a33 - a32 * a23;

    // Each product pairs a 2x2 determinant of the upper rows with the one of the lower rows in the
    // two other columns. For the diagonal matrix (2, 3, 4, 5) only s0 = 6 and c5 = 20 are nonzero,
    // so det = 120 and out[0] = 3 * 20 / 120 = 0.5.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    out[0] = (a11 * c5 - a12 * c4 + a13 * c3) / det;
    out[1] = (-a01 * c5 + a02 * c4 - a03 * c3) / det;
    out[2] = (a31 * s5 - a32 * s4 + a33 * s3) / det;
    out[3] = (-a21 * s5 + a22 * s4 - a23 * s3) / det;
    out[4] = (-a10 * c5 + a12 * c2 - a13 * c1) / det;
    out[5] = (a00 * c5 - a02 * c2 + a03 * c1) / det;
    out[6] = (-a30 * s5 + a32 * s2 - a33 * s1) / det;
    out[7] = (a20 * s5 - a22 * s2 + a23 * s1) / det;
    out[8] = (a10 * c4 - a11 * c2 + a13 * c0) / det;
    out[9] = (-a00 * c4 + a01 * c2 - a03 * c0) / det;
    out[10] = (a30 * s4 - a31 * s2 + a33 * s0) / det;
    out[11] = (-a20 * s4 + a21 * s2 - a23 * s0) / det;
    out[12] = (-a10 * c3 + a11 * c1 - a12 * c0) / det;
    out[13] = (a00 * c3 - a01 * c1 + a02 * c0) / det;
    out[14] = (-a30 * s3 + a31 * s1 - a32 * s0) / det;
    out[15] = (a20 * s3 - a21 * s1 + a22 * s0) / det;
}

// The determinant is an argument, so it is computed from m before replaceByAdjugate begins to
// overwrite m.
void BtMatrix4InvertInPlace(float m[16]) { replaceByAdjugate(m, BtMatrix4Determinant(m)); }

// Dividing by 1 leaves the bare adjugate, so a singular m needs no special case.
void BtMatrix4AdjugateInPlace(float m[16]) { replaceByAdjugate(m, 1.0f); }

bool BtMatrix4Equal(const float a[16], const float b[16]) {
    for (int i = 0; i < 16; ++i) {
        // 0.0 and -0.0 count as equal, as do two infinities of the same sign.
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

bool BtMatrix4NearlyEqual(const float a[16], const float b[16]) {
    for (int i = 0; i < 16; ++i) {
        // The negated <= makes a NaN difference fail, where a plain > would let it pass. Two equal
        // infinities fail too, since their difference is NaN, although BtMatrix4Equal accepts
        // them.
        if (!(std::fabs(a[i] - b[i]) <= kNearlyEqualTolerance)) {
            return false;
        }
    }
    return true;
}

bool BtMatrix4IsValid(const float m[16]) {
    for (int i = 0; i < 16; ++i) {
        // Infinite elements pass; only NaN is rejected.
        if (std::isnan(m[i])) {
            return false;
        }
    }
    return true;
}

void BtMatrix4ToMatrix3(float out3[9], const float m4[16]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out3[3 * r + c] = m4[4 * r + c];
        }
    }
}

// The last row and column of m4 need values beforehand, for example from BtMatrix4Identity, if the
// whole matrix is to be used.
void BtMatrix3ToMatrix4(float m4[16], const float m3[9]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m4[4 * r + c] = m3[3 * r + c];
        }
    }
}

void BtMatrix4ToEuler(float angles[3], const float m4[16], const BtEulerOrder& order) {
    float m3[9];
    BtMatrix4ToMatrix3(m3, m4);
    BtMatrixToEuler(angles, order, m3);
}
