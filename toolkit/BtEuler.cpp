// BtEuler*: Euler angles for every axis order, rotation matrices and a continuity filter.
#include "toolkit/BtEuler.h"

#include <cmath>
#include <cstdlib>

#include "toolkit/BtArray.h"
#include "toolkit/BtMatrix3.h"

namespace {

// Converts between Euler angles in radians and 3x3 matrices for a given axis order, and picks,
// among equivalent angle triples, one close to a previous triple. Angles are stored by axis
// number, not by their place in the order, so the conversions and the ordered continuity functions
// translate between the two. BtMatrixToEuler undoes the product that BtEulerToMatrix builds. The
// continuity functions end in makeContinuous, and those without a method argument use the shared
// continuityMethod.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kHalfPi = static_cast<float>(kPi / 2.0);
// Beyond this magnitude of the middle sine the first and third angles are taken together.
constexpr float kGimbalLimit = 0.70711f;

int continuityMethod = BtEulerNearestByCosine;

// The elementary rotation (for row vectors) about axis (1..3) by angle; the identity otherwise.
void elementaryRotation(float r[9], int axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    BtMatrix3Copy(r, BtMatrix3Identity);
    switch (axis) {
    case 1:
        r[4] = c;
        r[5] = s;
        r[7] = -s;
        r[8] = c;
        break;
    case 2:
        r[0] = c;
        r[2] = -s;
        r[6] = s;
        r[8] = c;
        break;
    case 3:
        // A quarter turn makes the first row about (0, 1, 0), so the row vector (1, 0, 0) turns
        // into (0, 1, 0).
        r[0] = c;
        r[1] = s;
        r[3] = -s;
        r[4] = c;
        break;
    default:
        break;
    }
}

// The angle of axis (1..3) in an angle triple; 0 for any other axis.
float angleOf(const float angles[3], int axis) {
    return (axis >= 1 && axis <= 3) ? angles[axis - 1] : 0.0f;
}

// x moved by the whole number of turns that brings it nearest to reference.
double nearestTurn(double reference, double x) {
    // Rounds the distance to whole turns: for reference 6.2 and x 0.1, 6.1 / 6.283 + 0.5 is 1.47,
    // so one turn is added, giving 6.383.
    return x + kTwoPi * std::floor((reference - x) / kTwoPi + 0.5);
}

// Algorithm on angle triples (first, middle, third) in axis order; false for an unknown method.
bool makeContinuous(int method, float out[3], const float previous[3], const float current[3]) {
    const double first[3] = {current[0], current[1], current[2]};
    // The other triple for the same rotation when the three axes differ: both outer angles gain
    // half a turn and the middle one is mirrored about a quarter turn. (0.1, 0.2, 0.3) becomes
    // about (3.242, 2.942, 3.442).
    const double second[3] = {current[0] + kPi, kPi - current[1], current[2] + kPi};
    double result[3];
    if (method == BtEulerNearestBySquares) {
        double a[3];
        double b[3];
        double sumA = 0.0;
        double sumB = 0.0;
        for (int i = 0; i < 3; ++i) {
            a[i] = BtWrapAngleNear(previous[i], static_cast<float>(first[i]));
            b[i] = BtWrapAngleNear(previous[i], static_cast<float>(second[i]));
            sumA += (a[i] - previous[i]) * (a[i] - previous[i]);
            sumB += (b[i] - previous[i]) * (b[i] - previous[i]);
        }
        // The strict comparison keeps the current reading when both sums are equal.
        const double* chosen = (sumB < sumA) ? b : a;
        for (int i = 0; i < 3; ++i) {
            result[i] = chosen[i];
        }
    } else if (method == BtEulerNearestByCosine) {
        // The sum is 0 when the two middle cosines have opposite signs, or when both are 0.
        // Mirroring negates the cosine: previous 1.4 and current 1.7 give 1 and -1, and the
        // mirrored middle is about 1.442, close to 1.4.
        const bool flip = BtCosineSign(previous[1]) + BtCosineSign(current[1]) == 0;
        const double* chosen = flip ? second : first;
        for (int i = 0; i < 3; ++i) {
            result[i] = nearestTurn(previous[i], chosen[i]);
        }
    } else {
        // Leaves out unwritten, so the caller has to supply a result.
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<float>(result[i]);
    }
    return true;
}

}  // namespace

void BtEulerToMatrix(float m3[9], const float angles[3], const BtEulerOrder& order) {
    elementaryRotation(m3, order.first, angleOf(angles, order.first));
    float r[9];
    elementaryRotation(r, order.second, angleOf(angles, order.second));
    // m3 is operand and result at once, so BtMatrix3Multiply must allow that overlap. An axis
    // outside 1..3 contributes an identity factor.
    BtMatrix3Multiply(m3, r, m3);
    elementaryRotation(r, order.third, angleOf(angles, order.third));
    BtMatrix3Multiply(m3, r, m3);
}

void BtEulerToMatrixArrays(float m3[9], const float angles[3], const int order[3]) {
    BtEulerToMatrix(m3, angles, BtEulerOrder{order[0], order[1], order[2]});
}

void BtEulerToMatrixCopied(float m3[9], const float angles[3], const int order[3]) {
    // The copy lets angles lie inside m3, because BtEulerToMatrix starts writing m3 before it has
    // read the later angles.
    float* copy = static_cast<float*>(std::malloc(3 * sizeof(float)));
    if (copy == nullptr) {
        BtArrayAllocFailure(3, sizeof(float));
    }
    copy[0] = angles[0];
    copy[1] = angles[1];
    copy[2] = angles[2];
    BtEulerToMatrixArrays(m3, copy, order);
    std::free(copy);
}

// Reads m3 as R(third) * R(second) * R(first). For order 1, 2, 3 with angles a, b, c, the last row
// is then (sin b, -cos b sin a, cos b cos a), which yields b and a directly. The axis numbers must
// be 1..3 because they become indices.
void BtMatrixToEuler(float angles[3], const BtEulerOrder& order, const float m3[9]) {
    const int i = order.first - 1;
    const int j = order.second - 1;
    const int k = order.third - 1;
    auto M = [m3](int r, int c) { return m3[3 * r + c]; };
    // True when second follows first in the cycle 1, 2, 3, 1: first 3 with second 1 is even, first
    // 2 with second 1 is odd.
    const bool even = (i + 1) % 3 == j;

    float firstAngle;
    float middleAngle;
    float thirdAngle;
    if (i != k) {
        // The size of the middle cosine. Being non-negative, it keeps the middle angle between
        // minus and plus a quarter turn.
        const float root = std::sqrt(M(k, k) * M(k, k) + M(k, j) * M(k, j));
        middleAngle = std::atan2(M(k, i), root);
        firstAngle = std::atan2(-M(k, j), M(k, k));
        if (M(k, i) >= kGimbalLimit) {
            // Near a middle angle of +90 degrees the separate terms for the third angle shrink,
            // but these sums keep the factor 1 + sin b, at least 1.7 here, and give first + third.
            const float combined = std::atan2(M(i, j) + M(j, k), M(j, j) - M(i, k));
            // With a zero cosine only the sum is determined, so it is split evenly: a combined
            // angle of 1.0 gives 0.5 and 0.5.
            if (root == 0.0f) {
                firstAngle = combined / 2.0f;
            }
            thirdAngle = combined - firstAngle;
        } else if (M(k, i) <= -kGimbalLimit) {
            // Near -90 degrees the matrix fixes first - third instead, hence the reversed
            // subtraction below.
            const float combined = std::atan2(-(M(i, j) - M(j, k)), M(j, j) + M(i, k));
            if (root == 0.0f) {
                firstAngle = combined / 2.0f;
            }
            thirdAngle = firstAngle - combined;
        } else {
            thirdAngle = std::atan2(-M(j, i), M(i, i));
        }
    } else {
        // The axis not named by the order, as the indices 0, 1 and 2 add up to 3. Here M(i, i) is
        // the cosine of the middle angle, not its sine.
        const int h = 3 - i - j;
        const float root = std::sqrt(M(i, h) * M(i, h) + M(i, j) * M(i, j));
        middleAngle = std::atan2(root, M(i, i));
        firstAngle = std::atan2(M(i, j), -M(i, h));
        if (M(i, i) >= kGimbalLimit) {
            const float combined = std::atan2(M(j, h) - M(h, j), M(j, j) + M(h, h));
            if (root == 0.0f) {
                firstAngle = combined / 2.0f;
            }
            thirdAngle = combined - firstAngle;
        } else if (M(i, i) <= -kGimbalLimit) {
            const float combined = std::atan2(M(j, h) + M(h, j), M(j, j) - M(h, h));
            if (root == 0.0f) {
                firstAngle = combined / 2.0f;
            }
            thirdAngle = firstAngle - combined;
        } else {
            thirdAngle = std::atan2(M(j, i), M(h, i));
        }
    }
    // The formulas above are written for even orders; in an odd order each sine changes sign, and
    // so do the angles.
    if (!even) {
        firstAngle = -firstAngle;
        middleAngle = -middleAngle;
        thirdAngle = -thirdAngle;
    }
    angles[i] = firstAngle;
    angles[j] = middleAngle;
    angles[k] = thirdAngle;
}

void BtEulerFromMatrix(const float m3[9], float angles[3], const BtEulerOrder& order) {
    BtMatrixToEuler(angles, order, m3);
}

float BtAngleFromSine(float s, float c) {
    // Rounding can push a sine slightly past 1, for which asin would give NaN.
    const float clamped = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    const float angle = std::asin(clamped);
    // A negative cosine puts the angle in the other half circle: s = 0.5 with c = -0.87 gives pi -
    // 0.524, about 2.618.
    return c < 0.0f ? static_cast<float>(kPi) - angle : angle;
}

float BtAtan2(float& out, float y, float x) {
    out = std::atan2(y, x);
    return out;
}

float BtWrapAngleNear(float ref, float a) {
    // Brings a into the range from ref - pi up to, but not including, ref + pi. For ref 3.0 and a
    // -3.0 the count is -1, which gives about 3.283.
    const double turns = std::floor((static_cast<double>(a) - ref + kPi) / kTwoPi);
    return static_cast<float>(a - turns * kTwoPi);
}

int BtCosineSign(float a) {
    // Moves the angle to within half a turn of 0, then compares sizes without computing a cosine:
    // 4.0 becomes about -2.283, which is beyond a quarter turn, so the sign is -1.
    const float wrapped =
        static_cast<float>(a + kTwoPi * std::floor(-static_cast<double>(a) / kTwoPi + 0.5));
    const float magnitude = std::fabs(wrapped);
    if (magnitude < kHalfPi) {
        return 1;
    }
    return magnitude > kHalfPi ? -1 : 0;
}

void BtSetEulerContinuityMethod(int method) { continuityMethod = method; }

int BtEulerContinuityMethod() { return continuityMethod; }

// Takes the triples as they stand, with the middle angle at index 1. With an unknown method set,
// out is not written.
void BtMakeEulerContinuous(float out[3], const float previous[3], const float current[3]) {
    makeContinuous(continuityMethod, out, previous, current);
}

void BtMakeEulerContinuousOrdered(int method, float out[3], const float previous[3],
                                  const float current[3], const BtEulerOrder& order) {
    // For order 3, 1, 2 this is {2, 0, 1}, so the angle about axis 1 arrives in the middle place
    // that makeContinuous treats specially.
    const int axes[3] = {order.first - 1, order.second - 1, order.third - 1};
    float before[3];
    float now[3];
    for (int n = 0; n < 3; ++n) {
        before[n] = previous[axes[n]];
        now[n] = current[axes[n]];
    }
    float result[3];
    // An unknown method passes the current angles through unchanged.
    if (!makeContinuous(method, result, before, now)) {
        for (int n = 0; n < 3; ++n) {
            result[n] = now[n];
        }
    }
    // out is written after both inputs have been read, so it may be the same array as previous or
    // current.
    for (int n = 0; n < 3; ++n) {
        out[axes[n]] = result[n];
    }
}

void BtMakeEulerContinuousOrdered(float out[3], const float previous[3], const float current[3],
                                  const BtEulerOrder& order) {
    BtMakeEulerContinuousOrdered(continuityMethod, out, previous, current, order);
}

void BtMakeEulerContinuousOrdered(float out[3], const float previous[3], const float current[3],
                                  const int order[3]) {
    BtMakeEulerContinuousOrdered(continuityMethod, out, previous, current,
                                 BtEulerOrder{order[0], order[1], order[2]});
}
