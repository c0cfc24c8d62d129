// BtMatrix3*: 3x3 single-precision matrices held as 9 row-major floats (element (r, c) at 3r + c).
#pragma once

#include "toolkit/BtVector.h"

/// The 3x3 identity.
extern const float BtMatrix3Identity[9];

/// Copies the 9 floats of m to out.
void BtMatrix3Copy(float out[9], const float m[9]);
/// out = a x b; a and b are read completely before out is written, so out may be a or b.
void BtMatrix3Multiply(float out[9], const float a[9], const float b[9]);

/// out = m with every element times s.
void BtMatrix3Scale(float out[9], const float m[9], float s);
/// Every element of m times s.
void BtMatrix3ScaleInPlace(float m[9], float s);
/// out = m with s added to every element.
void BtMatrix3AddScalar(float out[9], const float m[9], float s);
/// out = m with s subtracted from every element.
void BtMatrix3SubtractScalar(float out[9], const float m[9], float s);
/// out = a + b, elementwise.
void BtMatrix3Add(float out[9], const float a[9], const float b[9]);
/// out = a - b, elementwise.
void BtMatrix3Subtract(float out[9], const float a[9], const float b[9]);
/// m = m + a, elementwise.
void BtMatrix3AddInPlace(float m[9], const float a[9]);

/// s on the diagonal, 0 elsewhere.
void BtMatrix3SetScale(float m[9], float s);
/// s on the diagonal; the other elements are left as they are.
void BtMatrix3SetDiagonal(float m[9], float s);

/// out = the transpose of m; out must not be m.
void BtMatrix3Transpose(float out[9], const float m[9]);
/// m = its transpose.
void BtMatrix3TransposeInPlace(float m[9]);

/// out = v x m; out may be v.
void BtMatrix3TransformRow(BtVector3& out, const BtVector3& v, const float m[9]);
/// out = m x v with v as a column; out may be v.
void BtMatrix3TransformColumn(BtVector3& out, const float m[9], const BtVector3& v);

/// The determinant, expanded along the first row.
float BtMatrix3Determinant(const float m[9]);
/// out = the inverse of m: row r is the cross product of columns r + 1 and r + 2 (modulo 3)
/// divided by the determinant; out must not be m; a singular m gives infinities or NaN.
void BtMatrix3Inverse(float out[9], const float m[9]);
/// True when the determinant is above 0.
bool BtMatrix3IsRightHanded(const float m[9]);

/// True when every element is equal (a NaN element is never equal).
bool BtMatrix3Equal(const float a[9], const float b[9]);
/// True when every element differs by at most 1e-4 in magnitude (a NaN is never near).
bool BtMatrix3NearlyEqual(const float a[9], const float b[9]);
/// True when no element is NaN.
bool BtMatrix3IsValid(const float m[9]);

/// m = m x diag(sx, sy, sz): column 0 times sx, column 1 times sy, column 2 times sz.
void BtMatrix3ScaleColumns(float m[9], float sx, float sy, float sz);
/// Multiplies the component of every row along axis by the axis's length L and keeps the rest:
/// row v += axis x ((v . axis) / L) x ((L - 1) / L). A zero axis gives NaN elements.
void BtMatrix3ScaleAlong(float m[9], const BtVector3& axis);
