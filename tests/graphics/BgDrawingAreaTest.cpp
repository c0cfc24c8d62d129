// Tests of the GL drawing area: nested drawing brackets across areas, clearing, projection and the
// image passes.
#include "graphics/BgxDrawingArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgGLState.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "tests/support/GLXTestWindow.h"

#include "graphics/BgGLHeaders.h"

namespace {

// A drawing area over a test window with a context made through BgGLX.
class TestArea : public BgxDrawingArea {
public:
    // Checks the bookkeeping of nested drawing stretches, the clearing and projection of an area,
    // its background images and the making of GLX contexts. TestArea joins a window without a
    // context to a context made by BgGLX, and counts the calls by which areas take and hand back
    // the context. beginDrawing and endDrawing keep the current area and the nesting depth, which
    // all areas share, so a stretch left open in one test would reach the next. GL calls and pixel
    // reads belong between the two, while the area's context is current.
    TestArea(int w, int h) : window(w, h, windowOptions()) {
        EXPECT_TRUE(window.valid());
        width = w;
        height = h;
        rgba = true;
        EXPECT_TRUE(BgGLX::createContext(holder, window.display(), window.visualInfo(), true, nullptr));
    }
    ~TestArea() override {
        // Unbinding comes first because GLX puts off destroying a context for as long as it is
        // current. It is skipped when another area's context is current, which must stay so.
        if (glXGetCurrentContext() == holder.context)
            BgGLX::makeCurrent(None, nullptr);
        BgGLX::destroyContext(holder);
    }

    bool isInitialised() const override { return holder.created; }
    void makeCurrent() override {
        ++makeCurrentCalls;
        BgxDrawingArea::makeCurrent();
    }
    void beforeReinstateContext() override { ++beforeReinstateCalls; }
    BgGLXDrawable glxDrawable() const override { return window.window(); }
    BgGLXContextHolder& glxContext() override { return holder; }

    static GLXTestWindow::Options windowOptions() {
        GLXTestWindow::Options options;
        // The window brings no context of its own, so the one in holder is the one under test.
        options.createContext = false;
        return options;
    }

    GLXTestWindow window;
    BgGLXContextHolder holder;
    int makeCurrentCalls = 0;
    int beforeReinstateCalls = 0;
};

constexpr unsigned int Word(unsigned int red, unsigned int green, unsigned int blue,
                            unsigned int alpha = 255) {
    return red << 24 | green << 16 | blue << 8 | alpha;
}

// The area's colour at a pixel after drawing, read with its own context current.
unsigned int rgbOf(TestArea& area, int x, int y) {
    // rgbAt reads through whichever context is current, so the read needs a stretch of its own.
    area.beginDrawing();
    const unsigned int rgb = area.window.rgbAt(x, y);
    area.endDrawing();
    return rgb;
}

}  // namespace

TEST(BgDrawingAreaTest, NestedStretchesOnOneAreaMakeTheContextCurrentOnce) {
    TestArea a(16, 16);
    a.beginDrawing();
    a.beginDrawing();
    EXPECT_EQ(1, a.makeCurrentCalls);
    EXPECT_EQ(&a, BgDrawingArea::currentArea());
    EXPECT_EQ(2, BgDrawingArea::nestingDepth());
    a.endDrawing();
    EXPECT_EQ(&a, BgDrawingArea::currentArea());
    a.endDrawing();
    EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    // The outermost end clears the current area but leaves its context bound in GLX; the two are
    // separate states.
    EXPECT_EQ(a.holder.context, glXGetCurrentContext());
    // After the outermost end the next stretch makes the context current again.
    a.beginDrawing();
    EXPECT_EQ(2, a.makeCurrentCalls);
    a.endDrawing();
}

TEST(BgDrawingAreaTest, ANestedStretchOnAnotherAreaHandsBackToTheEnclosingOne) {
    TestArea a(16, 16);
    TestArea b(16, 16);
    a.beginDrawing();
    b.beginDrawing();
    EXPECT_EQ(b.holder.context, glXGetCurrentContext());
    EXPECT_EQ(&a, b.previous);
    b.endDrawing();
    // The area being left gets the call before the enclosing one takes over again. Area a has no
    // enclosing area, so its count stays 0.
    EXPECT_EQ(1, b.beforeReinstateCalls);
    EXPECT_EQ(&a, BgDrawingArea::currentArea());
    EXPECT_EQ(a.holder.context, glXGetCurrentContext());
    EXPECT_EQ(static_cast<unsigned long>(a.window.window()), glXGetCurrentDrawable());
    a.endDrawing();
    EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    EXPECT_EQ(a.holder.context, glXGetCurrentContext());
    EXPECT_EQ(0, a.beforeReinstateCalls);
}

TEST(BgDrawingAreaTest, AnUnmatchedEndChangesNothing) {
    TestArea a(16, 16);
    // The depth must stop at 0: at -1 the next begin would bring it only to 0 and the stretches
    // would no longer pair up.
    a.endDrawing();
    EXPECT_EQ(0, BgDrawingArea::nestingDepth());
    a.beginDrawing();
    a.endDrawing();
    EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    EXPECT_EQ(0, BgDrawingArea::nestingDepth());
}

TEST(BgDrawingAreaTest, ADestroyedAreaIsNoLongerCurrent) {
    // Held by pointer so that it can be destroyed in the middle of its stretch.
    auto a = std::make_unique<TestArea>(16, 16);
    a->beginDrawing();
    a.reset();
    EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    // The stretch the destroyed area began is still open: b's stretch nests in it, and ending b's
    // hands back to no area, since none is left to hand back to.
    TestArea b(16, 16);
    b.beginDrawing();
    EXPECT_EQ(nullptr, b.previous);
    EXPECT_EQ(&b, BgDrawingArea::currentArea());
    EXPECT_EQ(2, BgDrawingArea::nestingDepth());
    EXPECT_EQ(b.holder.context, glXGetCurrentContext());
    b.endDrawing();
    EXPECT_EQ(0, b.beforeReinstateCalls);
    EXPECT_EQ(1, BgDrawingArea::nestingDepth());
    EXPECT_EQ(b.holder.context, glXGetCurrentContext());
    // This second end closes the stretch that the destroyed area began, taking the depth from 1 to
    // 0.
    b.endDrawing();
    EXPECT_EQ(0, BgDrawingArea::nestingDepth());
    EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    EXPECT_EQ(1, b.makeCurrentCalls);
}

TEST(BgDrawingAreaTest, SavedContextIsReinstated) {
    TestArea a(16, 16);
    TestArea b(16, 16);
    b.makeCurrentOnly();
    EXPECT_EQ(&b, BgDrawingArea::currentArea());
    EXPECT_FALSE(a.hasSavedContext());
    // a remembers that b was current, without a drawing stretch; reinstating hands the context
    // back and empties the memory.
    a.saveCurrentContext();
    EXPECT_TRUE(a.hasSavedContext());
    a.makeCurrent();
    EXPECT_EQ(a.holder.context, glXGetCurrentContext());
    a.reinstateSavedContext();
    EXPECT_FALSE(a.hasSavedContext());
    EXPECT_EQ(b.holder.context, glXGetCurrentContext());
    b.beginDrawing();
    b.endDrawing();
}

TEST(BgDrawingAreaTest, ClearUsesTheClearColourWithAlphaZero) {
    TestArea a(16, 16);
    a.clearColour = 0x007F7F7F;
    a.depthBuffer = true;
    a.beginDrawing();
    // Fills the depth buffer with 0.5 and then sets the clear value to 1.0, so that reading 1.0
    // later proves that clear() cleared the depth.
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    a.clear();
    GLfloat colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_FLOAT_EQ(127 / 255.0f, colour[0]);
    EXPECT_FLOAT_EQ(127 / 255.0f, colour[1]);
    EXPECT_FLOAT_EQ(127 / 255.0f, colour[2]);
    EXPECT_FLOAT_EQ(0.0f, colour[3]);
    EXPECT_EQ(Rgb(127, 127, 127), a.window.rgbAt(3, 3));
    float depth = 0.0f;
    BgReadDepth(&depth, 3, 3, 3, 3);
    EXPECT_FLOAT_EQ(1.0f, depth);
    a.clearColour = 0x00FF0080;
    // The reverse check: the clear value is now 0.5, but without a depth buffer flag the stored
    // 1.0 must survive.
    a.depthBuffer = false;
    glClearDepth(0.5);
    a.clear();
    EXPECT_EQ(Rgb(128, 0, 255), a.window.rgbAt(3, 3));
    BgReadDepth(&depth, 3, 3, 3, 3);
    EXPECT_FLOAT_EQ(1.0f, depth);
    a.endDrawing();
}

TEST(BgDrawingAreaTest, DefaultProjectionPutsPixelCentresOnWholeNumbers) {
    TestArea a(16, 12);
    a.beginDrawing();
    glViewport(0, 0, 16, 12);
    a.setProjection();
    EXPECT_EQ(0, BgCurrentMatrixMode());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    BgSetColor(0xFFFFFF);
    BgBeginPoints();
    // The last pixel of a 16 x 12 window. It is hit at its centre when the projection runs from
    // -0.5 to 15.5 and from -0.5 to 11.5.
    BgVertex(15.0f, 11.0f);
    BgEndPoints();
    EXPECT_EQ(Rgb(255, 255, 255), a.window.rgbAt(15, 11));
    a.endDrawing();

    struct Call {
        BgDrawingArea* area;
        void* data;
    };
    // Static because the callback is a lambda without captures; it is cleared next since it keeps
    // its content if the test is repeated in one process.
    static std::vector<Call> calls;
    calls.clear();
    int marker = 0;
    a.projectionCallback = [](BgDrawingArea* area, void* data) { calls.push_back({area, data}); };
    a.projectionUserData = &marker;
    a.beginDrawing();
    // The callback only records, so the identity set here must survive: with a callback installed,
    // setProjection does not apply its default projection.
    BgMatrixMode(1);
    glLoadIdentity();
    BgMatrixMode(0);
    a.setProjection();
    float projection[16];
    getProjectionMatrix(projection);
    EXPECT_FLOAT_EQ(1.0f, projection[0]);
    a.endDrawing();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(&a, calls[0].area);
    EXPECT_EQ(&marker, calls[0].data);
}

TEST(BgDrawingAreaTest, DepthOffsetFollowsTheCurrentAreasDepthBits) {
    TestArea a(16, 16);
    a.depthBits = 8;
    a.beginDrawing();
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    BgApplyDepthOffset(m, 1.0f);
    // 8 depth bits give 2^8 = 256 steps, so the shift is -64 / 256 = -0.25. Element 14 is the z
    // translation of a column-major matrix.
    EXPECT_FLOAT_EQ(-64.0f / 256.0f, m[14]);
    a.endDrawing();
}

TEST(BgDrawingAreaBackgroundTest, AZoomedImageIsCentredAndShifted) {
    TestArea a(400, 300);
    const std::vector<unsigned int> image(100 * 50, Word(0, 0, 255));
    struct Case {
        const char* label;
        float zoom, yScale;
        int xOffset;
        // The image's lower left and upper right pixels.
        int x1, y1, x2, y2;
    };
    // At zoom 2 the 100 x 50 image covers 200 x 100, so it starts at x (400 - 200) / 2 = 100 and y
    // (300 - 100) / 2 = 100 and ends at 299 and 199.
    const Case cases[] = {
        {"zoom 2 in 400 x 300", 2.0f, 1.0f, 0, 100, 100, 299, 199},
        // 200 x 50 at x 0 and y floor((300 - 50) / 2) = 125.
        {"shifted left, half height", 2.0f, 0.5f, -100, 0, 125, 199, 174},
    };
    const unsigned int blue = Rgb(0, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This call keeps the first image's zoom, scale and offsets, so each case has to set all
        // three itself.
        a.setBackgroundImage(image.data(), 100, 50, true, kBgNoDepth);
        a.backgroundImages[0].zoom = c.zoom;
        a.backgroundImages[0].yScale = c.yScale;
        a.backgroundImages[0].xOffset = c.xOffset;
        a.beginDrawing();
        glViewport(0, 0, 400, 300);
        a.clear();
        EXPECT_EQ(blue, a.window.rgbAt(c.x1, c.y1));
        EXPECT_EQ(blue, a.window.rgbAt(c.x2, c.y2));
        const int inside = (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
        // The first count shows that the rectangle has no holes, the second that nothing blue lies
        // outside it.
        EXPECT_EQ(inside, a.window.countRgb(blue, c.x1, c.y1, c.x2, c.y2));
        EXPECT_EQ(inside, a.window.countRgb(blue, 0, 0, 399, 299));
        a.endDrawing();
    }
    a.hideBackgroundImages = true;
    a.beginDrawing();
    a.clear();
    EXPECT_EQ(0, a.window.countRgb(blue, 0, 0, 399, 299));
    a.endDrawing();
}

TEST(BgDrawingAreaBackgroundTest, EachKindOfImageIsDrawnInItsPass) {
    TestArea a(32, 32);
    const std::vector<unsigned int> image(4 * 4, Word(255, 255, 255, 128));
    struct Case {
        const char* label;
        bool drawOpaque;
        float depth;
        int pass0, pass1;
    };
    // White at half alpha over black: blended 128 (or 127), opaque 255, not drawn 0.
    const Case cases[] = {
        {"no depth, not opaque: blended in pass 0", false, kBgNoDepth, 128, 0},
        {"depth, not opaque: pass 1 only", false, 0.5f, 0, 255},
        {"opaque without depth: pass 0", true, kBgNoDepth, 255, 0},
        {"opaque with depth: pass 0", true, 0.5f, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied so that the image of the case before leaves no fields behind.
        a.backgroundImages.setSize(0);
        a.setBackgroundImage(image.data(), 4, 4, c.drawOpaque, c.depth);
        for (int pass = 0; pass < 2; ++pass) {
            a.beginDrawing();
            glViewport(0, 0, 32, 32);
            BgOrtho2D(-1.0, 1.0, -1.0, 1.0);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            // Blending is off on entry, so the 128 in pass 0 shows that the image pass turns it on
            // itself. The 255 in pass 1 shows that alpha is ignored there.
            BgBlendFunc(1, 0);
            a.drawBackgroundImages(pass);
            // A 4 x 4 image centred in 32 x 32 covers pixels 14 to 17, so (15, 15) lies inside it.
            const int red = static_cast<int>(a.window.rgbAt(15, 15) & 0xFF);
            EXPECT_NEAR(pass == 0 ? c.pass0 : c.pass1, red, 1) << "pass " << pass;
            GLboolean depthWrites = GL_FALSE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            if (pass == 0) {
                // Depth writes left off would also block a later clear of the depth buffer.
                EXPECT_TRUE(depthWrites);
            }
            a.endDrawing();
        }
    }
}

TEST(BgDrawingAreaBackgroundTest, OnlyOpaqueImagesWithADepthWriteTheirDepth) {
    TestArea a(32, 32);
    a.depthBuffer = true;
    const std::vector<unsigned int> image(4 * 4, Word(255, 255, 255));
    struct Case {
        const char* label;
        float depth;
        float written;
    };
    // The projection's depth range is 0 to 10, so the eye distance 5 lies at depth 0.5.
    const Case cases[] = {
        {"with depth", 5.0f, 0.5f},
        {"without depth", kBgNoDepth, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        a.setBackgroundImage(image.data(), 4, 4, true, c.depth);
        a.beginDrawing();
        glViewport(0, 0, 32, 32);
        BgMatrixMode(1);
        glLoadIdentity();
        BgOrtho(-1, 1, -1, 1, 0, 10);
        BgMatrixMode(0);
        glClearDepth(1.0);
        // Depth is written only while the test is enabled; GL_ALWAYS keeps the comparison from
        // rejecting the image.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        a.clearColour = 0;
        // clear() also draws the opaque background images, after clearing the depth to 1.0. An
        // image without a depth must leave that 1.0 in place, though its colour is drawn.
        a.clear();
        float depth = 0.0f;
        BgReadDepth(&depth, 15, 15, 15, 15);
        EXPECT_NEAR(c.written, depth, 1e-4f);
        EXPECT_EQ(Rgb(255, 255, 255), a.window.rgbAt(15, 15));
        glDisable(GL_DEPTH_TEST);
        a.endDrawing();
    }
}

TEST(BgDrawingAreaBackgroundTest, NearerImagesAreDrawnLater) {
    TestArea a(32, 32);
    const std::vector<unsigned int> red(4 * 4, Word(255, 0, 0));
    const std::vector<unsigned int> green(4 * 4, Word(0, 255, 0));
    BgDrawingArea::BackgroundImage nearer;
    nearer.pixels = green.data();
    nearer.width = nearer.height = 4;
    nearer.depth = 0.25f;
    BgDrawingArea::BackgroundImage farther = nearer;
    farther.pixels = red.data();
    farther.depth = 0.75f;
    // The nearer image is appended first, so drawing in list order would leave red on top. No
    // depth test is enabled here, so the order of drawing alone decides.
    a.backgroundImages.append(nearer);
    a.backgroundImages.append(farther);
    a.beginDrawing();
    glViewport(0, 0, 32, 32);
    BgOrtho2D(-1.0, 1.0, -1.0, 1.0);
    a.drawBackgroundImages(1);
    EXPECT_EQ(Rgb(0, 255, 0), a.window.rgbAt(15, 15));
    a.endDrawing();
}

TEST(BgDrawingAreaBackgroundTest, TheImageListIsEditedInPlace) {
    TestArea a(8, 8);
    // Three arrays for their distinct addresses, by which images are told apart and removed. The
    // images are not drawn, so sizes larger than the arrays do no harm here.
    const unsigned int one[1] = {0}, two[1] = {0}, three[1] = {0};
    a.setBackgroundImage(one, 1, 1, false, kBgNoDepth);
    a.backgroundImages[0].xOffset = 7;
    a.backgroundImages[0].opacity = 0.5f;
    // The first image's other fields are kept.
    a.setBackgroundImage(two, 2, 3, true, 4.0f);
    ASSERT_EQ(1, a.backgroundImages.size);
    EXPECT_EQ(two, a.backgroundImages[0].pixels);
    EXPECT_EQ(7, a.backgroundImages[0].xOffset);
    EXPECT_EQ(0.5f, a.backgroundImages[0].opacity);
    EXPECT_TRUE(a.backgroundImages[0].drawOpaque);
    EXPECT_EQ(4.0f, a.backgroundImages[0].depth);

    BgDrawingArea::BackgroundImage record;
    record.pixels = three;
    record.yOffset = -2;
    a.backgroundImages.append(record);
    a.backgroundImages.append(record);
    // Replaces the whole list of three with this one record, whereas setBackgroundImage updated
    // fields of the first image.
    a.setBackgroundImageRecord(record);
    ASSERT_EQ(1, a.backgroundImages.size);
    int x = 9, y = 9;
    a.backgroundImageOffset(0, &x, &y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(-2, y);

    BgDrawingArea::BackgroundImage first = record;
    first.pixels = one;
    a.backgroundImages.append(first);
    a.backgroundImages.append(first);
    // two is no longer in the list, so nothing changes. Removing one then takes out a single entry
    // of the two that match.
    a.removeBackgroundImage(two);
    EXPECT_EQ(3, a.backgroundImages.size);
    a.removeBackgroundImage(one);
    ASSERT_EQ(2, a.backgroundImages.size);
    EXPECT_EQ(three, a.backgroundImages[0].pixels);
    EXPECT_EQ(one, a.backgroundImages[1].pixels);
    a.removeBackgroundImage(three);
    a.removeBackgroundImage(one);
    EXPECT_EQ(0, a.backgroundImages.size);
    // An emptied list gives up its storage as well, and asking for the offset of an image that is
    // not there yields zeros.
    EXPECT_EQ(nullptr, a.backgroundImages.items);
    a.backgroundImageOffset(0, &x, &y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
}

TEST(BgDrawingAreaBackgroundTest, ACrashReportListsEveryImage) {
    TestArea a(8, 8);
    const unsigned int pixels[1] = {0};
    a.setBackgroundImage(pixels, 3, 2, true, 1.5f);
    std::ostringstream out;
    a.printBackgroundImages(out);
    std::ostringstream address;
    // Printed through a stream like the report itself, since the text form of a pointer depends on
    // the library.
    address << static_cast<const void*>(pixels);
    EXPECT_EQ("bkg image index: 0\n  pixels: " + address.str() +
                  "\n  width: 3\n  height: 2\n  draw opaque: 1\n  x offset: 0\n  y offset: 0\n"
                  "  zoom: 1\n  x scale: 1\n  y scale: 1\n  depth: 1.5\n  opacity: 1\n",
              out.str());
}

TEST(BgGLXTest, SharingFollowsTheShareSlot) {
    GLXTestWindow window(8, 8, TestArea::windowOptions());
    ASSERT_TRUE(window.valid());
    struct Case {
        const char* label;
        bool useSlot;
        bool shared;
    };
    const Case cases[] = {{"no slot", false, false}, {"an empty slot", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GLXContext slot = nullptr;
        BgGLXContextHolder first, second;
        ASSERT_TRUE(BgGLX::createContext(first, window.display(), window.visualInfo(), true,
                                         c.useSlot ? &slot : nullptr));
        // An empty slot is filled with the first context made, and the second is then created to
        // share with it; without a slot the two stay apart.
        EXPECT_EQ(c.useSlot ? first.context : nullptr, slot);
        ASSERT_TRUE(BgGLX::createContext(second, window.display(), window.visualInfo(), true,
                                         c.useSlot ? &slot : nullptr));
        EXPECT_EQ(window.display(), BgGLX::glxDisplay());
        BgGLX::makeCurrent(window.window(), first.context);
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glEndList();
        BgGLX::makeCurrent(window.window(), second.context);
        // The list was made in the first context, so the second knows its name only if they share
        // display lists.
        EXPECT_EQ(c.shared, glIsList(list) == GL_TRUE);
        // Neither context may still be current when it is destroyed.
        BgGLX::makeCurrent(None, nullptr);
        BgGLX::destroyContext(first);
        BgGLX::destroyContext(second);
    }
}

TEST(BgGLXTest, TheDirectRenderingChoiceIsReported) {
    GLXTestWindow window(8, 8, TestArea::windowOptions());
    ASSERT_TRUE(window.valid());
    struct Case {
        bool direct;
        std::string message;
    };
    // Mesa grants direct rendering under Xvfb.
    const Case cases[] = {{true, ""}, {false, "GLX: not requesting a direct rendering context.\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direct);
        BgGLXContextHolder holder;
        // The capture spans the creation alone, so that no other output gets into the comparison.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(BgGLX::createContext(holder, window.display(), window.visualInfo(), c.direct, nullptr));
        EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
        EXPECT_TRUE(holder.created);
        BgGLX::destroyContext(holder);
    }
}

TEST(BgGLXTest, AContextThatCannotBeMadeIsReportedAndItsAreaDrawsNothing) {
    GLXTestWindow window(8, 8, TestArea::windowOptions());
    ASSERT_TRUE(window.valid());
    BtExceptionHandler status;
    BgGLXContextHolder holder;
    // A null visual makes the creation fail; the reason goes to status and the holder stays empty.
    EXPECT_FALSE(BgGLX::createContext(holder, window.display(), nullptr, true, nullptr, status));
    ASSERT_NE(nullptr, status.top());
    EXPECT_STREQ("Unable to create a GLX context.", status.top()->text().cStr());
    EXPECT_EQ(nullptr, holder.context);
    EXPECT_FALSE(holder.created);

    // An area whose context failed: another area's context is not used for its drawing.
    TestArea other(8, 8);
    other.beginDrawing();
    TestArea broken(8, 8);
    // Without its context the area counts as not initialised, the same state as after a failed
    // creation.
    BgGLX::destroyContext(broken.holder);
    broken.beginDrawing();
    // beginDrawing must unbind the other area's context, or the calls below would draw into that
    // area's window.
    EXPECT_EQ(nullptr, glXGetCurrentContext());
    broken.clear();
    broken.setProjection();
    broken.endDrawing();
    other.endDrawing();
    EXPECT_EQ(Rgb(0, 0, 0), rgbOf(other, 1, 1));
}
