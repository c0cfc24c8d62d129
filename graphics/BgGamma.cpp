// BgGamma: gamma correction of 32-bit pixel buffers.
#include "graphics/BgGamma.h"

#include <cmath>

// Builds a table of all 256 byte values first, so that pow does not run per pixel, then maps the
// colour bytes through it.
void BgApplyGamma(unsigned int* pixels, int width, int height, float gamma) {
    // The negated comparison also turns away a gamma that is NaN.
    if (pixels == nullptr || width <= 0 || height <= 0 || !(gamma > 0.0f))
        return;
    unsigned int table[256];
    // The cast truncates: with gamma 2, 64 becomes 127.75 and is stored as 127.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned int>(std::pow(i / 255.0, 1.0 / gamma) * 255.0);
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        const unsigned int word = pixels[i];
        pixels[i] = table[word >> 24] << 24 | table[(word >> 16) & 0xFFu] << 16 |
                    table[(word >> 8) & 0xFFu] << 8 | (word & 0xFFu);
    }
}
