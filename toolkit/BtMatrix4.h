// BtMatrix4*: 4x4 single-precision matrices held as 16 row-major floats (element (r, c) at 4r + c).
#pragma once

#include "toolkit/BtEuler.h"
#include "toolkit/BtVector.h"

// Points and directions are rows: v is transformed as v x M, so the translation sits in the last
// row and the perspective terms in the last column.

/// The 4x4 identity.
extern const float BtMatrix4Identity[16];

/// The 4x4 product that BtMatrixMultiplyInPlace uses; initially BtMatrix4Multiply. A replacement
/// must allow out to be a or b.
extern void (*BtMatrix4MultiplyFunction)(float out[16], const float a[16], const float b[16]);

/// Copies m to out row by row.
void BtMatrixCopy(float out[16], const float m[16]);
/// Copies the 16 floats of m to out.
void BtMatrix4Copy(float out[16], const float m[16]);
/// Copies the 4 floats of v to out.
void BtVector4Copy(float out[4], const float v[4]);

/// out = a x b, written element by element: out must be neither a nor b.
void BtMatrixMultiply(float out[16], const float a[16], const float b[16]);
/// out = a x b, formed in a temporary: out may be a or b.
void BtMatrix4Multiply(float out[16], const float a[16], const float b[16]);
/// a = a x b through BtMatrix4MultiplyFunction.
void BtMatrixMultiplyInPlace(float a[16], const float b[16]);

/// m = the rotation by angle (radians) about z: rows (c, s, 0, 0), (-s, c, 0, 0), (0, 0, 1, 0),
/// (0, 0, 0, 1).
void BtMatrixRotationZ(float m[16], float angle);
/// s on the diagonal, 0 elsewhere.
void BtMatrix4SetScale(float m[16], float s);
/// s on the diagonal; the other elements are left as they are.
void BtMatrix4SetDiagonal(float m[16], float s);

/// out = a + b, elementwise.
void BtMatrix4Add(float out[16], const float a[16], const float b[16]);
/// out = a - b, elementwise.
void BtMatrix4Subtract(float out[16], const float a[16], const float b[16]);
/// out = m with s added to every element.
void BtMatrix4AddScalar(float out[16], const float m[16], float s);
/// Every element of m times s.
void BtMatrix4ScaleInPlace(float m[16], float s);

/// out = the transpose of m; out must not be m.
void BtMatrix4Transpose(float out[16], const float m[16]);
/// m = its transpose.
void BtMatrix4TransposeInPlace(float m[16]);

/// out = v x m; out may be v.
void BtMatrix4TransformRow(BtVector4& out, const BtVector4& v, const float m[16]);
/// out = m x v with v as a column; out may be v.
void BtMatrix4TransformColumn(BtVector4& out, const float m[16], const BtVector4& v);
/// [x y z 1] x m, with x, y and z then divided by the resulting w (a w of 0 gives infinities or
/// NaN); out may be p.
void BtMatrixTransformPoint(BtVector3& out, const BtVector3& p, const float m[16]);
/// m x [x y z 1] as a column, divided by its w; out may be p.
void BtMatrix4TransformPointColumn(BtVector3& out, const float m[16], const BtVector3& p);

/// The determinant, by cofactor expansion along the first row.
float BtMatrix4Determinant(const float m[16]);
/// (-1)^(i+j) times the determinant of m without row i and column j (i, j in 0..3).
float BtMatrix4CofactorAt(const float m[16], int i, int j);
/// out = the inverse of m in closed form (out may be m); a singular m gives infinities or NaN.
void BtMatrix4Inverse(float out[16], const float m[16]);
/// m = its inverse, as the adjugate divided by the determinant; a singular m gives infinities
/// or NaN.
void BtMatrix4InvertInPlace(float m[16]);
/// m = its adjugate (the transposed cofactor matrix).
void BtMatrix4AdjugateInPlace(float m[16]);

/// True when every element is equal (a NaN element is never equal).
bool BtMatrix4Equal(const float a[16], const float b[16]);
/// True when every element differs by at most 1e-4 in magnitude (a NaN is never near).
bool BtMatrix4NearlyEqual(const float a[16], const float b[16]);
/// True when no element is NaN.
bool BtMatrix4IsValid(const float m[16]);

/// out3 = the upper-left 3x3 block of m4.
void BtMatrix4ToMatrix3(float out3[9], const float m4[16]);
/// Writes m3 into the upper-left 3x3 block of m4; the other elements are left as they are.
void BtMatrix3ToMatrix4(float m4[16], const float m3[9]);
/// BtMatrixToEuler of the upper-left 3x3 block of m4.
void BtMatrix4ToEuler(float angles[3], const float m4[16], const BtEulerOrder& order);
