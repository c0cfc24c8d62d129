// BtMatrix3*: 3x3 single-precision matrices held as 9 row-major floats (element (r, c) at 3r + c).
#include "toolkit/BtMatrix3.h"

#include <cmath>
#include <cstring>

// These functions work on arrays the caller owns and keep no state between calls. Elementwise
// operations may write over their inputs because each result depends only on its own index, which
// is how the in-place forms reuse them. The product and the vector transforms buffer their data to
// allow the same, whereas the transpose and the inverse need a separate output. The determinant
// underlies both the inverse and the handedness test.
const float BtMatrix3Identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

namespace {

constexpr float kNearlyEqualTolerance = 1e-4f;

}  // namespace

void BtMatrix3Copy(float out[9], const float m[9]) { std::memcpy(out, m, 9 * sizeof(float)); }

void BtMatrix3Multiply(float out[9], const float a[9], const float b[9]) {
    // Collecting the product here keeps a and b intact until the last element is computed, even
    // when out is one of them.
    float product[9];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            product[3 * r + c] =
                a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
        }
    }
    BtMatrix3Copy(out, product);
}

void BtMatrix3Scale(float out[9], const float m[9], float s) {
    for (int i = 0; i < 9; ++i) {
        out[i] = m[i] * s;
    }
}

void BtMatrix3ScaleInPlace(float m[9], float s) { BtMatrix3Scale(m, m, s); }

void BtMatrix3AddScalar(float out[9], const float m[9], float s) {
    for (int i = 0; i < 9; ++i) {
        out[i] = m[i] + s;
    }
}

void BtMatrix3SubtractScalar(float out[9], const float m[9], float s) {
    for (int i = 0; i < 9; ++i) {
        out[i] = m[i] - s;
    }
}

void BtMatrix3Add(float out[9], const float a[9], const float b[9]) {
    for (int i = 0; i < 9; ++i) {
        out[i] = a[i] + b[i];
    }
}

void BtMatrix3Subtract(float out[9], const float a[9], const float b[9]) {
    for (int i = 0; i < 9; ++i) {
        out[i] = a[i] - b[i];
    }
}

void BtMatrix3AddInPlace(float m[9], const float a[9]) { BtMatrix3Add(m, m, a); }

void BtMatrix3SetScale(float m[9], float s) {
    for (int i = 0; i < 9; ++i) {
        m[i] = 0.0f;
    }
    // Has to follow the clearing loop, which also zeroes the diagonal.
    BtMatrix3SetDiagonal(m, s);
}

void BtMatrix3SetDiagonal(float m[9], float s) {
    m[0] = s;
    m[4] = s;
    m[8] = s;
}

void BtMatrix3Transpose(float out[9], const float m[9]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Were out the same array as m, writing element 3 from element 1 in the first row
            // would destroy the value the second row still has to read.
            out[3 * c + r] = m[3 * r + c];
        }
    }
}

// Swaps the three pairs mirrored across the diagonal, 1 with 3, 2 with 6 and 5 with 7.
void BtMatrix3TransposeInPlace(float m[9]) {
    float t = m[1];
    m[1] = m[3];
    m[3] = t;
    t = m[2];
    m[2] = m[6];
    m[6] = t;
    t = m[5];
    m[5] = m[7];
    m[7] = t;
}

void BtMatrix3TransformRow(BtVector3& out, const BtVector3& v, const float m[9]) {
    // The copy keeps the old x and y available after out.x and out.y are written, in case out is
    // v.
    const BtVector3 in = v;
    out.x = in.x * m[0] + in.y * m[3] + in.z * m[6];
    out.y = in.x * m[1] + in.y * m[4] + in.z * m[7];
    out.z = in.x * m[2] + in.y * m[5] + in.z * m[8];
}

void BtMatrix3TransformColumn(BtVector3& out, const float m[9], const BtVector3& v) {
    const BtVector3 in = v;
    out.x = m[0] * in.x + m[1] * in.y + m[2] * in.z;
    out.y = m[3] * in.x + m[4] * in.y + m[5] * in.z;
    out.z = m[6] * in.x + m[7] * in.y + m[8] * in.z;
}

float BtMatrix3Determinant(const float m[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

void BtMatrix3Inverse(float out[9], const float m[9]) {
    const float det = BtMatrix3Determinant(m);
    for (int r = 0; r < 3; ++r) {
        // Taking the next two columns cyclically builds the cofactor signs into the differences,
        // so no alternating sign is needed. For diag(2, 4, 5) the determinant is 40 and row 0 uses
        // columns 1 and 2, giving 4 * 5 / 40 = 0.5 as its first element.
        const int a = (r + 1) % 3;
        const int b = (r + 2) % 3;
        // Columns a and b of m, crossed.
        out[3 * r] = (m[3 + a] * m[6 + b] - m[6 + a] * m[3 + b]) / det;
        out[3 * r + 1] = (m[6 + a] * m[b] - m[a] * m[6 + b]) / det;
        out[3 * r + 2] = (m[a] * m[3 + b] - m[3 + a] * m[b]) / det;
    }
}

// A singular matrix or a NaN determinant gives false.
bool BtMatrix3IsRightHanded(const float m[9]) { return BtMatrix3Determinant(m) > 0.0f; }

bool BtMatrix3Equal(const float a[9], const float b[9]) {
    for (int i = 0; i < 9; ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

bool BtMatrix3NearlyEqual(const float a[9], const float b[9]) {
    for (int i = 0; i < 9; ++i) {
        // The negated comparison rejects NaN differences. Equal infinities also subtract to NaN,
        // so they are not near each other although BtMatrix3Equal accepts them.
        if (!(std::fabs(a[i] - b[i]) <= kNearlyEqualTolerance)) {
            return false;
        }
    }
    return true;
}

// Infinities pass, so a true result does not prove that the elements are finite.
bool BtMatrix3IsValid(const float m[9]) {
    for (int i = 0; i < 9; ++i) {
        if (std::isnan(m[i])) {
            return false;
        }
    }
    return true;
}

void BtMatrix3ScaleColumns(float m[9], float sx, float sy, float sz) {
    for (int r = 0; r < 3; ++r) {
        m[3 * r] *= sx;
        m[3 * r + 1] *= sy;
        m[3 * r + 2] *= sz;
    }
}

void BtMatrix3ScaleAlong(float m[9], const BtVector3& axis) {
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // One division by the length belongs to normalising the axis in the updates below. A unit axis
    // gives a gain of 0 and leaves m unchanged.
    const float gain = (length - 1.0f) / length;
    for (int r = 0; r < 3; ++r) {
        float* row = m + 3 * r;
        // Computed before the row changes, since all three updates need the original projection.
        // For axis (2, 0, 0) and row (3, 1, 0), along is 3 and gain 0.5, so row[0] grows by 2 * 3
        // * 0.5 to 6 and row[1] stays 1.
        const float along = (row[0] * axis.x + row[1] * axis.y + row[2] * axis.z) / length;
        row[0] += axis.x * along * gain;
        row[1] += axis.y * along * gain;
        row[2] += axis.z * along * gain;
    }
}
