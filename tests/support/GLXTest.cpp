// GLXTest: the test fixture of the GL code: a small window with a current context.
#include "tests/support/GLXTest.h"

#include "graphics/BgMatrix.h"

#include "graphics/BgGLHeaders.h"

void GLXTest::SetUp() {
    ASSERT_TRUE(window.valid()) << "no GLX window could be made on the test display";
    glViewport(0, 0, window.width(), window.height());
}

void GLXTest::usePixelProjection() {
    BgMatrixMode(1);
    glLoadIdentity();
    glOrtho(-0.5, window.width() - 0.5, -0.5, window.height() - 0.5, -1.0, 1.0);
    BgMatrixMode(0);
    glLoadIdentity();
}

void GLXTest::clearTo(unsigned int rgb) {
    glClearColor((rgb & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f,
                 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
