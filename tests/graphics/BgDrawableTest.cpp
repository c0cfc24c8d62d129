// Tests of the drawables drawn over a GL window's content, in window pixels.
#include "graphics/BgDrawable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "graphics/BgColor.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgPrimitives.h"
#include "tests/support/GLXTest.h"
#include "toolkit/BtDoubleLinkedList.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Draws one white point at a window pixel and records its calls.
class PointDrawable : public BgDrawable {
public:
    // Draws overlay drawables over a window whose matrices and depth test were deliberately set to
    // something else. PointDrawable paints one pixel and logs its x with whether more drawables
    // follow, so one run shows order, position and skipped items. The fixture's SetUp prepares the
    // caller's state and expectCallerStateKept checks it after drawOverlayDrawables. The list
    // holds pointers to drawables on the test's stack, which outlive the call.
    PointDrawable(int x, int y, std::vector<std::string>* calls) : x(x), y(y), calls(calls) {}

    void draw(bool moreFollow) override {
        calls->push_back(std::to_string(x) + (moreFollow ? " more" : " last"));
        // Noted during the call, since the depth test is back on by the time drawOverlayDrawables
        // returns.
        depthTestOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        BgSetColor(0xFFFFFF);
        BgBeginPoints();
        BgVertex(static_cast<float>(x), static_cast<float>(y));
        BgEndPoints();
    }

    int x, y;
    std::vector<std::string>* calls;
    bool depthTestOn = true;
};

class BgDrawableTest : public GLXTest {
protected:
    void SetUp() override {
        GLXTest::SetUp();
        clearTo(Rgb(0, 0, 0));
        // A projection the drawables must not see.
        BgOrtho2D(0.0, 1.0, 0.0, 1.0);
        glTranslatef(0.25f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
    }

    void expectCallerStateKept() {
        float projection[16];
        getProjectionMatrix(projection);
        // A projection of width 1 has a scale of 2 / 1 = 2, and element 12 of the column-major
        // modelview matrix is the x shift of 0.25. Both stack depths of 1 show that each push was
        // matched by a pop.
        EXPECT_FLOAT_EQ(2.0f, projection[0]);
        float modelview[16];
        getModelviewMatrix(modelview);
        EXPECT_FLOAT_EQ(0.25f, modelview[12]);
        EXPECT_EQ(0, BgCurrentMatrixMode());
        EXPECT_EQ(1, BgMatrixStackDepth(0));
        EXPECT_EQ(1, BgMatrixStackDepth(1));
    }
};

}  // namespace

TEST_F(BgDrawableTest, VisibleDrawablesDrawInOrderInWindowPixels) {
    std::vector<std::string> calls;
    PointDrawable first(3, 4, &calls);
    PointDrawable hidden(20, 20, &calls);
    hidden.hidden = true;
    PointDrawable last(60, 40, &calls);
    BtDoubleLinkedList list;
    list.append(&first);
    list.append(&hidden);
    list.append(&last);

    drawOverlayDrawables(window.width(), window.height(), list);
    // The hidden drawable makes no call and leaves no pixel, and the last visible one is told that
    // nothing follows.
    EXPECT_EQ((std::vector<std::string>{"3 more", "60 last"}), calls);
    EXPECT_FALSE(first.depthTestOn);
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(3, 4));
    EXPECT_EQ(Rgb(255, 255, 255), window.rgbAt(60, 40));
    EXPECT_EQ(2, window.countRgb(Rgb(255, 255, 255), 0, 0, 63, 47));
    expectCallerStateKept();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(BgDrawableTest, OnlyHiddenDrawablesChangeNoState) {
    std::vector<std::string> calls;
    PointDrawable hidden(20, 20, &calls);
    hidden.hidden = true;
    BtDoubleLinkedList list;
    list.append(&hidden);
    // SetUp left the test on; switching it off shows that the call does not simply enable it at
    // the end.
    glDisable(GL_DEPTH_TEST);
    drawOverlayDrawables(window.width(), window.height(), list);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    expectCallerStateKept();
}

TEST(BgDrawablePrintTest, PrintsItsNameOrNull) {
    std::vector<std::string> calls;
    PointDrawable drawable(0, 0, &calls);
    std::ostringstream unnamed;
    drawable.printOn(unnamed);
    EXPECT_EQ("drawable name = [NULL]", unnamed.str());
    drawable.name = "cursor";
    std::ostringstream named;
    drawable.printOn(named);
    EXPECT_EQ("drawable name = [cursor]", named.str());
}
