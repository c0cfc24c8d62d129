// BtLensModel: radial and tangential lens distortion, applied and removed.
#include "toolkit/BtLensModel.h"

#include <cmath>

#include "toolkit/BtRandom.h"

namespace {

// The forward model normalises a pixel by centre and scale, distorts it and maps it back. Removing
// distortion has no such direct formula here, so it iterates on the same forward function until
// the distorted estimate matches the given point. The float variants pass through the double ones,
// and nothing is kept between calls.
constexpr float kDefaultCentre = 256.0f;
constexpr int kUndistortPasses = 4;
constexpr int kFixedPointSteps = 3;
// An estimate farther than this from the centre means the iteration diverges.
constexpr double kDivergenceLimit = 512.0;

// Distortion of a normalised point, giving normalised coordinates.
void distortNormalised(double xn, double yn, const BtLensModel& lens, double& dx, double& dy) {
    const double r2 = xn * xn + yn * yn;
    const double radial = 1.0 + lens.k1 * r2 + lens.k2 * r2 * r2 + lens.k3 * r2 * r2 * r2;
    dx = radial * xn + 2.0 * lens.p1 * xn * yn + lens.p2 * (r2 + 2.0 * xn * xn);
    dy = radial * yn + lens.p1 * (r2 + 2.0 * yn * yn) + 2.0 * lens.p2 * xn * yn;
}

// Aitken's extrapolation of three successive estimates.
double aitken(double s0, double s1, double s2) {
    // Equal successive differences make e zero, as when the steps have settled and s0 = s1 = s2;
    // returning s2 then avoids 0/0.
    const double d = s1 - s0;
    const double e = s2 - s1 - d;
    return e != 0.0 ? s0 - d * d / e : s2;
}

}  // namespace

// With a scale of 1 the normalised coordinates are plain pixel offsets, so k1 acts on squared
// pixels: 100 pixels from the centre r2 is 10000, and k1 = 1e-6 gives a radial factor of 1.01.
BtLensModel::BtLensModel(float k1)
    : k1(k1),
      k2(0.0f),
      k3(0.0f),
      p1(0.0f),
      p2(0.0f),
      cx(kDefaultCentre),
      cy(kDefaultCentre),
      fx(1.0f),
      fy(1.0f) {}

void BtLensDistort(double* x, double* y, const BtLensModel& lens) {
    double dx;
    double dy;
    distortNormalised((*x - lens.cx) / lens.fx, (*y - lens.cy) / lens.fy, lens, dx, dy);
    *x = dx * lens.fx + lens.cx;
    *y = dy * lens.fy + lens.cy;
}

void BtLensUndistort(double* x, double* y, const BtLensModel& lens) {
    // The measured point is both the target and the first guess; fx and fy must not be zero.
    const double mx = (*x - lens.cx) / lens.fx;
    const double my = (*y - lens.cy) / lens.fy;
    double u = mx;
    double v = my;
    for (int pass = 0; pass < kUndistortPasses; ++pass) {
        double us[kFixedPointSteps];
        double vs[kFixedPointSteps];
        for (int step = 0; step < kFixedPointSteps; ++step) {
            double dx;
            double dy;
            distortNormalised(u, v, lens, dx, dy);
            // Subtracts the amount by which the distorted estimate misses the target. With k1 =
            // 0.1, mx = 1 and my = 0, u goes 0.9, 0.9271, 0.9203, and Aitken then gives 0.9217,
            // which solves u + 0.1 u^3 = 1.
            u -= dx - mx;
            v -= dy - my;
            us[step] = u;
            vs[step] = v;
        }
        u = aitken(us[0], us[1], us[2]);
        v = aitken(vs[0], vs[1], vs[2]);
        // Written so that a NaN estimate counts as diverged too.
        if (!(std::fabs(lens.fx * u) <= kDivergenceLimit) ||
            !(std::fabs(lens.fy * v) <= kDivergenceLimit)) {
            // The outputs are written only after the last pass, so the caller's point is still
            // intact here.
            return;
        }
    }
    *x = lens.fx * u + lens.cx;
    *y = lens.fy * v + lens.cy;
}

void BtLensDistortFloat(float* x, float* y, const BtLensModel& lens) {
    double dx = *x;
    double dy = *y;
    BtLensDistort(&dx, &dy, lens);
    *x = static_cast<float>(dx);
    *y = static_cast<float>(dy);
}

void BtLensUndistortFloat(float* x, float* y, const BtLensModel& lens) {
    double dx = *x;
    double dy = *y;
    BtLensUndistort(&dx, &dy, lens);
    *x = static_cast<float>(dx);
    *y = static_cast<float>(dy);
}

void BtRandomLensModel(BtLensModel& lens) {
    lens.k1 = BtRandomUniform(-0.25f, 0.25f);
    lens.k2 = BtRandomUniform(-0.25f, 0.25f);
    lens.k3 = BtRandomUniform(-0.1f, 0.1f);
    lens.p1 = BtRandomUniform(-0.01f, 0.01f);
    lens.p2 = BtRandomUniform(-0.01f, 0.01f);
    lens.cx = BtRandomUniform(246.0f, 266.0f);
    lens.cy = BtRandomUniform(246.0f, 266.0f);
    lens.fx = BtRandomUniform(250.0f, 1000.0f);
    lens.fy = BtRandomUniform(250.0f, 1000.0f);
}
