// BgGamma: gamma correction of 32-bit pixel buffers.
#pragma once

/// Replaces red, green and blue (the three upper bytes) of width x height words by
/// (int)(pow(v / 255, 1 / gamma) x 255); the alpha byte stays. A gamma that is not positive
/// changes nothing.
void BgApplyGamma(unsigned int* pixels, int width, int height, float gamma);
