// BtEuler*: Euler angles for every axis order, rotation matrices and a continuity filter.
#pragma once

/// An axis order: the first, second and third rotation axes, each 1 (x), 2 (y) or 3 (z), the
/// second differing from the other two. Euler angles are three floats in radians indexed by axis
/// (x angle, y angle, z angle). Only BtEulerToMatrix accepts other axis numbers.
struct BtEulerOrder {
    int first;
    int second;
    int third;
};

/// The continuity methods of BtMakeEulerContinuous.
enum BtEulerContinuityMethodKind {
    /// Each candidate moved by whole turns near the previous angles; the smaller sum of squared
    /// differences wins.
    BtEulerNearestBySquares = 0,
    /// The candidate chosen by the cosine signs of the middle angles, then moved by whole turns.
    BtEulerNearestByCosine = 1
};

/// m3 = R(third) x R(second) x R(first), each the elementary rotation (for row vectors) about
/// that axis by the axis's angle. An axis outside 1..3 contributes the identity.
void BtEulerToMatrix(float m3[9], const float angles[3], const BtEulerOrder& order);
/// BtEulerToMatrix with the order given as an array of three axis numbers.
void BtEulerToMatrixArrays(float m3[9], const float angles[3], const int order[3]);
/// BtEulerToMatrixArrays over a heap copy of the angles; a failed allocation is fatal.
void BtEulerToMatrixCopied(float m3[9], const float angles[3], const int order[3]);

/// The Euler angles of the rotation m3 in the given order. With a repeated axis (first equal to
/// third) the third angle ends up in the shared slot and the slot of the unused axis is left as
/// it is.
void BtMatrixToEuler(float angles[3], const BtEulerOrder& order, const float m3[9]);
/// BtMatrixToEuler with the arguments in this order.
void BtEulerFromMatrix(const float m3[9], float angles[3], const BtEulerOrder& order);

/// asin of s clamped to [-1, 1]; pi minus that angle when c < 0.
float BtAngleFromSine(float s, float c);
/// out = atan2(y, x), also returned.
float BtAtan2(float& out, float y, float x);
/// a moved by whole turns of 2 pi into [ref - pi, ref + pi]; NaN and infinities give NaN.
float BtWrapAngleNear(float ref, float a);
/// For a moved into [-pi, pi]: 1 strictly between -pi/2 and pi/2, 0 at exactly +-pi/2, -1 beyond.
int BtCosineSign(float a);

/// Sets the process-wide continuity method (initially BtEulerNearestByCosine).
void BtSetEulerContinuityMethod(int method);
/// The process-wide continuity method.
int BtEulerContinuityMethod();

/// out = whichever of current (a, b, c) and its equivalent (a + pi, pi - b, c + pi), moved by
/// whole turns, continues previous (p, q, r) best, by the process-wide method; out may be
/// previous or current. Any method other than 0 or 1 leaves out untouched.
void BtMakeEulerContinuous(float out[3], const float previous[3], const float current[3]);
/// BtMakeEulerContinuous with the given method over the angles read in the axis order
/// (angles[first - 1], angles[second - 1], angles[third - 1]), the result written back in the
/// same order. A method other than 0 or 1 writes the current angles unchanged.
void BtMakeEulerContinuousOrdered(int method, float out[3], const float previous[3],
                                  const float current[3], const BtEulerOrder& order);
/// BtMakeEulerContinuousOrdered with the process-wide method.
void BtMakeEulerContinuousOrdered(float out[3], const float previous[3], const float current[3],
                                  const BtEulerOrder& order);
/// BtMakeEulerContinuousOrdered with the process-wide method and the order as three axis numbers.
void BtMakeEulerContinuousOrdered(float out[3], const float previous[3], const float current[3],
                                  const int order[3]);
