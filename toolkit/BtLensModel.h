// BtLensModel: radial and tangential lens distortion, applied and removed.
#pragma once

/// A lens: radial coefficients k1, k2, k3, tangential coefficients p1, p2, the centre (cx, cy)
/// and the scale (fx, fy), all in pixels where they have a unit.
struct BtLensModel {
    /// {k1, 0, 0, 0, 0, 256, 256, 1, 1}.
    explicit BtLensModel(float k1 = 0.0f);

    float k1;
    float k2;
    float k3;
    float p1;
    float p2;
    float cx;
    float cy;
    float fx;
    float fy;
};

/// Moves the pixel (x, y) where the lens shows it: with (xn, yn) the point normalised by the
/// centre and scale and r2 = xn^2 + yn^2, radial = 1 + k1 r2 + k2 r2^2 + k3 r2^3 and
/// x' = (radial xn + 2 p1 xn yn + p2 (r2 + 2 xn^2)) fx + cx,
/// y' = (radial yn + p1 (r2 + 2 yn^2) + 2 p2 xn yn) fy + cy.
void BtLensDistort(double* x, double* y, const BtLensModel& lens);
/// The inverse of BtLensDistort by four passes of three fixed-point steps, each pass finished by
/// Aitken's acceleration. When an estimate leaves the range of 512 pixels around the centre the
/// iteration is taken to diverge and the point is left unchanged.
void BtLensUndistort(double* x, double* y, const BtLensModel& lens);
/// BtLensDistort over floats, computed in double precision.
void BtLensDistortFloat(float* x, float* y, const BtLensModel& lens);
/// BtLensUndistort over floats, computed in double precision.
void BtLensUndistortFloat(float* x, float* y, const BtLensModel& lens);
/// Fills lens with uniform random values: k1, k2 in [-0.25, 0.25), k3 in [-0.1, 0.1), p1, p2 in
/// [-0.01, 0.01), cx, cy in [246, 266), fx, fy in [250, 1000).
void BtRandomLensModel(BtLensModel& lens);
