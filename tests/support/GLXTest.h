// GLXTest: the test fixture of the GL code: a small window with a current context.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/GLXTestWindow.h"

/// A 64 x 48 window whose context is current for the whole test; the viewport covers the window.
class GLXTest : public ::testing::Test {
protected:
    void SetUp() override;

    /// The projection maps pixel centres to whole numbers, (0, 0) the lower left pixel; the
    /// model-view matrix is the identity and selected.
    void usePixelProjection();
    /// Clears the colour buffer to the colour (0x00BBGGRR) and the depth buffer to 1.
    void clearTo(unsigned int rgb);

    GLXTestWindow window{64, 48};
};
