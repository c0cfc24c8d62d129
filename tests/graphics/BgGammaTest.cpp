// Tests of the display-gamma correction of pixel buffers.
#include "graphics/BgGamma.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BgGammaTest, ColourBytesAreCorrectedAndAlphaStays) {
    struct Case {
        const char* label;
        float gamma;
        unsigned int before, after;
    };
    // Each colour byte v becomes 255 * (v / 255) ^ (1 / gamma), cut to a whole number. With gamma
    // 2, 64 gives 127.7 and so 0x7F, 1 gives 15.9 and so 0x0F, and 128 gives 180.6 and so 0xB4.
    // The lowest byte is alpha and is left alone.
    const Case cases[] = {
        {"gamma 1 keeps every byte", 1.0f, 0x01408037u, 0x01408037u},
        {"gamma 2 on 0, 1 and 64", 2.0f, 0x00014001u, 0x000F7F01u},
        {"gamma 2 on 128 and 255", 2.0f, 0x80FF8010u, 0xB4FFB410u},
        {"alpha 255 stays", 2.0f, 0x000000FFu, 0x000000FFu},
        {"gamma 0 changes nothing", 0.0f, 0x01408037u, 0x01408037u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        unsigned int pixel = c.before;
        BgApplyGamma(&pixel, 1, 1, c.gamma);
        EXPECT_EQ(c.after, pixel) << std::hex << pixel;
    }
}

TEST(BgGammaTest, EveryPixelOfTheSizeIsCorrectedAndNoneBeyond) {
    // The seventh pixel lies just past the 3 x 2 image and guards against writing too far.
    std::vector<unsigned int> pixels(7, 0x40404040u);
    BgApplyGamma(pixels.data(), 3, 2, 2.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0x7F7F7F40u, pixels[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(0x40404040u, pixels[6]);

    // A width or height of zero must touch nothing, not even the first pixel.
    BgApplyGamma(pixels.data(), 0, 2, 2.0f);
    BgApplyGamma(pixels.data(), 3, 0, 2.0f);
    EXPECT_EQ(0x40404040u, pixels[6]);
    EXPECT_EQ(0x7F7F7F40u, pixels[0]);
}
