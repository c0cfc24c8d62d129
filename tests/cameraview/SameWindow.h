// SameWindow: two whole windows read back compared pixel for pixel, for the tests that check a
// drawing against a plain reference drawing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

/// Expects drawn and plain (windows of the given width, as GLXTestWindow::readRgb reads them) to
/// hold the same pixels, a failure naming how many differ and where the first is, and every
/// colour of shown to appear in drawn, so that the comparison is not one of empty pictures.
inline void expectSameWindow(const std::vector<unsigned int>& drawn, const std::vector<unsigned int>& plain,
                             int width, const std::vector<unsigned int>& shown) {
    ASSERT_EQ(plain.size(), drawn.size());
    int differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != plain[i] && differing++ == 0)
            first = i;
    }
    EXPECT_EQ(0, differing) << "first at (" << first % width << ", " << first / width << ")";
    for (unsigned int colour : shown)
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), colour), 0) << std::hex << colour;
}
