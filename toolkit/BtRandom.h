// BtRandom*: uniform and Gaussian random numbers over the C library's rand().
#pragma once

/// srand(seed).
void BtSeedRandom(unsigned int seed);
/// lo x (1 - r / 2^31) + hi x (r / 2^31), in double precision: r in 0..2^31 - 1 lands in [lo, hi].
float BtRandomToRange(int r, float lo, float hi);
/// A uniform value in [lo, hi) (finite bounds): BtRandomToRange of new rand() values until the
/// result differs from hi. Equal bounds return the bound; lo above hi gives a value in (hi, lo].
float BtRandomUniform(float lo, float hi);
/// The floor of BtRandomUniform (lo, hi): lo..hi - 1; equal bounds return the bound.
int BtRandomInt(int lo, int hi);
/// A standard normal value by Box-Muller: cos(2 pi u2) x sqrt(-2 ln u1) with u1, u2 uniform in
/// (0, 1).
float BtRandomGaussian();
