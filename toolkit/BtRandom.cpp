// BtRandom*: uniform and Gaussian random numbers over the C library's rand().
#include "toolkit/BtRandom.h"

#include <cmath>
#include <cstdlib>

namespace {

// rand() gives 0..2^31 - 1.
constexpr double kRandomRange = 2147483648.0;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

}  // namespace

void BtSeedRandom(unsigned int seed) { std::srand(seed); }

float BtRandomToRange(int r, float lo, float hi) {
    const double t = r / kRandomRange;
    return static_cast<float>(lo * (1.0 - t) + hi * t);
}

float BtRandomUniform(float lo, float hi) {
    // With equal bounds every draw would equal hi.
    if (lo == hi) {
        return lo;
    }
    float value;
    do {
        // Rounding to float can land on hi although r stays below 2^31: with bounds 0 and 1, r =
        // 2147483647 gives t = 1 - 2^-31, which becomes 1.0f and is drawn again.
        value = BtRandomToRange(std::rand(), lo, hi);
    } while (value == hi);
    return value;
}

int BtRandomInt(int lo, int hi) {
    if (lo == hi) {
        return lo;
    }
    // The floor keeps negative ranges right: for -3 and 0 a draw of -0.5 gives -1, where a plain
    // cast would give 0, the excluded bound.
    return static_cast<int>(
        std::floor(BtRandomUniform(static_cast<float>(lo), static_cast<float>(hi))));
}

float BtRandomGaussian() {
    float u1;
    float u2;
    do {
        u1 = BtRandomUniform(0.0f, 1.0f);
        u2 = BtRandomUniform(0.0f, 1.0f);
    } while (u1 == 0.0f || u2 == 0.0f);
    // A u1 of 0 would make the logarithm infinite, hence the redraw above.
    return static_cast<float>(std::cos(kTwoPi * u2) * std::sqrt(-2.0 * std::log(u1)));
}
