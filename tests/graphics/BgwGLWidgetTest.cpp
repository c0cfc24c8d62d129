// Tests of the GL widget in a form under the test display: GL initialisation, the redraw cycle
// from exposes, requests and the timer, input and focus by real XTest input, resizing, reading
// back and tearing down with redraws still pending.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/BgDrawable.h"
#include "graphics/BgLRect.h"
#include "graphics/BgPrimitives.h"
#include "graphics/BgWindowFont.h"
#include "graphics/BgwGLWidget.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StatusText.h"
#include "tests/support/XtTestApp.h"
#include "toolkit/BtExceptionHandler.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

#include "graphics/BgXFont.h"
#include "graphics/BgwGLw.h"

namespace {

// The GL widget's own size. placement() adds 4 pixels on each side, which makes the shell 208 by
// 158.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// 0x00BBGGRR colours.
constexpr unsigned int kRed = 0x0000FF;
constexpr unsigned int kGreen = 0x00FF00;
constexpr unsigned int kBlue = 0xFF0000;

// What the widget's callbacks saw.
struct Record {
    int inits = 0;
    int draws = 0;
    int resizes = 0;
    int projections = 0;
    void* initData = nullptr;
    void* drawData = nullptr;
    void* resizeData = nullptr;
    // One entry for each call, receiver first and event second, as in "callback ButtonPress". The
    // order of the entries is the order of the calls.
    std::vector<std::string> events;
    // Painted over the whole window by every draw when set (0x00BBGGRR).
    bool paint = false;
    unsigned int paintColour = 0;
    // Left half red, right half blue, when set.
    bool halves = false;
};

// Works for widgets whose client data is a Record. It has to be set before the first callback can
// run, since the result is used without a check.
Record* recordOf(BgwGLWidget* widget) {
    return static_cast<Record*>(widget->clientData);
}

std::string eventName(const XEvent* event) {
    switch (event->type) {
    case ButtonPress:
        return "ButtonPress";
    case ButtonRelease:
        return "ButtonRelease";
    case MotionNotify:
        return "MotionNotify";
    case KeyPress:
        return "KeyPress";
    case KeyRelease:
        return "KeyRelease";
    case EnterNotify:
        return "EnterNotify";
    case LeaveNotify:
        return "LeaveNotify";
    default:
        return "other";
    }
}

// Red is the lowest byte: kBlue, 0xFF0000, gives red 0, green 0 and blue 1. Like any glClear it
// needs a current context and stays inside the scissor box, which onDraw() uses for its halves.
void clearTo(unsigned int rgb) {
    glClearColor((rgb & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void onInit(BgwGLWidget* widget, void* data) {
    Record* record = recordOf(widget);
    ++record->inits;
    record->initData = data;
}

// With neither paint nor halves set it only counts, and the window shows what the widget itself
// cleared and drew.
void onDraw(BgwGLWidget* widget, void* data) {
    Record* record = recordOf(widget);
    ++record->draws;
    record->drawData = data;
    if (record->paint)
        clearTo(record->paintColour);
    if (record->halves) {
        const int w = widget->normal.width;
        const int h = widget->normal.height;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, w / 2, h);
        clearTo(kRed);
        // The right half takes the rest of the width, so an odd width leaves no column unpainted:
        // 5 is split into 2 and 3.
        glScissor(w / 2, 0, w - w / 2, h);
        clearTo(kBlue);
        // Left on, the scissor test would confine the widget's next clear to the right half.
        glDisable(GL_SCISSOR_TEST);
    }
}

void onResize(BgwGLWidget* widget, void* data) {
    Record* record = recordOf(widget);
    ++record->resizes;
    record->resizeData = data;
}

// Takes itself out while setProjection() runs, so that the call cannot lead back here without end,
// then puts itself in again so that the next projection is counted too. The record comes from the
// user data, because the area passed in is not the widget that carries the client data.
void onProjection(BgDrawingArea* area, void* data) {
    ++static_cast<Record*>(data)->projections;
    area->projectionCallback = nullptr;
    area->setProjection();
    area->projectionCallback = &onProjection;
}

void onInput(BgwGLWidget* widget, void*, XEvent* event) {
    recordOf(widget)->events.push_back("callback " + eventName(event));
}

// The data is the listener's own label, so one function can stand for several listeners and still
// show which of them was called.
void onListener(BgwGLWidget* widget, void* data, XEvent* event) {
    recordOf(widget)->events.push_back(static_cast<const char*>(data) + (" " + eventName(event)));
}

void onEnterOrLeave(BgwGLWidget* widget, void*, XEvent* event) {
    recordOf(widget)->events.push_back("crossing " + eventName(event));
}

// A green square over pixels 10 to 19 in both directions.
class SquareDrawable : public BgDrawable {
public:
    void draw(bool) override {
        glColor3f(0.0f, 1.0f, 0.0f);
        // The second corner is the far edge, so 19 is the last pixel covered. One unit has to
        // equal one pixel, which is up to the projection the widget has set.
        glRecti(10, 10, 20, 20);
        ++draws;
    }
    int draws = 0;
};

class BgwGLWidgetTest : public XtTest {
protected:
    // The callbacks are set before any create(), so the first initialisation and the first draw
    // are recorded as well. The blue clear colour tells a cleared window from one that was never
    // drawn.
    void SetUp() override {
        XtTest::SetUp();
        form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        XtManageChild(form);
        gl.setClientData(&record);
        gl.normal.setInitCallback(&onInit);
        gl.normal.setDrawCallback(&onDraw);
        gl.normal.setResizeCallback(&onResize);
        gl.normal.projectionCallback = &onProjection;
        gl.normal.projectionUserData = &record;
        gl.normal.clearColour = kBlue;
        gl.setInputCallback(&onInput);
    }

    // The form's attachments at 4 pixels, in a shell that fits the size.
    BwArgList placement(int width = kWidth, int height = kHeight) {
        XtVaSetValues(shell(), XmNwidth, width + 8, XmNheight, height + 8, nullptr);
        BwArgList args(XmNwidth, static_cast<XtArgVal>(width), XmNheight, static_cast<XtArgVal>(height), nullptr);
        args.attachFormOffset("LRTB", 4);
        return args;
    }

    // Creates, manages and realises the widget and waits for its first redraw.
    void build(const BwArgList& args) {
        // The asserts in here end just this function. A caller that cannot go on after a failure
        // has to wrap the call, as the sharing tests do with buildSharing().
        ASSERT_TRUE(gl.create(form, "glWidget", args, nullptr, status));
        gl.manage();
        // The shell is realised once per test. Tests that destroy the GL widget and build another
        // find it realised already.
        if (!XtIsRealized(shell()))
            realize();
        // Waiting for the first draw is not enough: a work procedure still pending could draw
        // again and upset the counts a test takes next.
        ASSERT_TRUE(PumpUntil([&] {
            return IsWidgetViewable(gl.widget()) && gl.normal.isInitialised() && record.draws > 0 &&
                   !gl.normal.workProcPending;
        }));
    }
    void build() { build(placement()); }

    // Creates the widget and a small second one with one share slot and realises both.
    void buildSharing(BgwGLWidget& second, GLXContext* slot) {
        // Both widgets count into the same record, so its numbers are sums over the two.
        second.setClientData(&record);
        // Both get the address of one slot, so the context made first can be stored there and
        // shared by the one made second.
        ASSERT_TRUE(gl.create(form, "glWidget", placement(), slot));
        BwArgList args(XmNwidth, 20, XmNheight, 20, nullptr);
        ASSERT_TRUE(second.create(form, "second", args, slot));
        gl.manage();
        second.manage();
        realize();
        ASSERT_TRUE(PumpUntil([&] { return gl.normal.isInitialised() && second.normal.isInitialised(); }));
    }

    // The window's pixel at (x, y) counted from the lower left, as the screen shows it.
    unsigned int screenRgb(int x, int y) {
        XSync(display(), False);
        Widget w = gl.widget();
        // X counts rows from the top and GL from the bottom: in a window 150 high, y 0 is X's row
        // 149.
        XImage* image = XGetImage(display(), XtWindow(w), x, gl.normal.height - 1 - y, 1, 1, AllPlanes, ZPixmap);
        // The value returned has more than 24 bits set and matches no colour, so a failed read
        // fails the comparison instead of passing for black.
        if (image == nullptr)
            return 0xFFFFFFFF;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // The screen's pixel has red in the high byte and the tests' colours have it in the low
        // one, so the outer bytes change places: 0x0000FF becomes 0xFF0000.
        return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
    }

    // Handles the X events that are queued, and nothing else: no timer, no work procedure.
    void handleQueuedXEvents() {
        // Without the round trip to the server, an expose just asked for might not have arrived
        // yet and the loop would end too early.
        XSync(display(), False);
        // The limit keeps a steady stream of events from holding the test here for ever.
        for (int i = 0; i < 1000 && (XtAppPending(app()) & XtIMXEvent) != 0; ++i)
            XtAppProcessEvent(app(), XtIMXEvent);
    }

    // An expose of the whole GL window.
    void expose() { XClearArea(display(), XtWindow(gl.widget()), 0, 0, 0, 0, True); }

    // Waits until neither redraw source is left, so that a redraw of the previous case is not
    // counted in the next one. The result is false if that does not happen, so callers assert it.
    bool settled() {
        return PumpUntil([&] { return !gl.normal.workProcPending && !gl.normal.timerPending; });
    }

    Widget form = nullptr;
    // The record and the status handler are declared before the widget. Members are destroyed in
    // reverse order, so both still exist while the widget goes and may use them.
    Record record;
    BtExceptionHandler status;
    BgwGLWidget gl;
};

}  // namespace

TEST_F(BgwGLWidgetTest, RealisedInAFormItInitialisesOnceAndDrawsItsExpose) {
    SquareDrawable square;
    // Added before the widget exists, so the very first expose has to draw it.
    gl.normal.addOverlayDrawable(&square);
    build();
    EXPECT_EQ(1, record.inits);
    EXPECT_EQ(&record, record.initData);
    EXPECT_EQ(&record, record.drawData);
    EXPECT_EQ(kWidth, gl.normal.width);
    EXPECT_EQ(kHeight, gl.normal.height);
    // How often the projection is set depends on how many sizes the layout goes through, so just a
    // minimum is checked.
    EXPECT_GE(record.projections, 1);
    EXPECT_GE(gl.normal.depthBits, 16);
    EXPECT_NE(nullptr, gl.normal.context.context);
    EXPECT_EQ(XtWindow(gl.widget()), gl.normal.xWindow);
    EXPECT_TRUE(gl.isManaged());
    // Outside a redraw no area is current and the nesting is back at 0, so the begins and ends of
    // drawing were balanced.
    EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    EXPECT_EQ(0, BgDrawingArea::nestingDepth());
    EXPECT_EQ(kBlue, screenRgb(kWidth / 2, kHeight / 2));
    EXPECT_EQ(kGreen, screenRgb(15, 15));
    EXPECT_GE(square.draws, 1);
    // The square is local and dies before the fixture's widget, so it has to be taken out here.
    // Removing returns the drawable, and a second removal returns null.
    EXPECT_EQ(&square, gl.normal.removeOverlayDrawable(&square));
    EXPECT_FALSE(gl.normal.hasOverlayDrawable(&square));
    EXPECT_EQ(nullptr, gl.normal.removeOverlayDrawable(&square));
    gl.normal.redrawNow();
    EXPECT_EQ(kBlue, screenRgb(15, 15));
    EXPECT_FALSE(status.hasMessages());
}

TEST_F(BgwGLWidgetTest, RedrawClearsOnlyWhenAskedAndShowsItsFrameBySwapOrFlush) {
    struct Case {
        const char* label;
        bool doubleBuffer;
        bool clearOnRedraw;
        unsigned int expected;
    };
    // There is no double-buffered case without a clear: after a swap the contents of the back
    // buffer are undefined, so no colour could be expected.
    const Case cases[] = {
        {"double-buffered, cleared: the swap shows the new frame", true, true, kRed},
        {"single-buffered, cleared: the flush shows it", false, true, kRed},
        {"single-buffered, not cleared: the old frame stays", false, false, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Double buffering is a property of the visual, so each case needs a new widget and sets
        // the flag before it is created.
        gl.destroyWidgets();
        record = Record();
        gl.normal.doubleBuffer = c.doubleBuffer;
        // The first frame is cleared to blue in each case, which makes the old frame known before
        // the redraw under test.
        gl.normal.clearOnRedraw = true;
        gl.normal.clearColour = kBlue;
        build();
        ASSERT_EQ(kBlue, screenRgb(5, 5));
        gl.normal.clearColour = kRed;
        gl.normal.clearOnRedraw = c.clearOnRedraw;
        // The colour is red by now. Red on the screen means that the redraw cleared and that its
        // frame was shown; blue means that the old frame stayed.
        gl.normal.redrawNow();
        EXPECT_EQ(c.expected, screenRgb(5, 5));
        EXPECT_EQ(c.expected, screenRgb(kWidth - 1, kHeight - 1));
    }
}

TEST_F(BgwGLWidgetTest, ExposuresAndRequestsBeforeTheirRedrawGiveOneRedraw) {
    typedef BgwGLWidget::Window Window;
    struct Case {
        const char* label;
        // Before the exposes are handled.
        std::function<void(Window&)> before;
        int exposes;
        // After the exposes are handled, before the work procedure or timer runs.
        std::function<void(Window&)> between;
        bool workProcedure;
        int draws;
    };
    // The second case still expects the work procedure to be pending, as redrawNow() does not
    // remove it: it draws once itself, and the procedure then runs and finds nothing to do, so the
    // total is 1 and not 2.
    const Case cases[] = {
        {"two exposes install one work procedure", [](Window&) {}, 2, [](Window&) {}, true, 1},
        {"redrawNow before the work procedure runs leaves it nothing to draw", [](Window&) {}, 1,
         [](Window& w) { w.redrawNow(); }, true, 1},
        {"an expose while a request is pending is left to the timer", [](Window& w) { w.requestRedraw(); }, 1,
         [](Window&) {}, false, 1},
        {"two requests schedule one timer", [](Window& w) { w.requestRedraw(); w.requestRedraw(); }, 0,
         [](Window&) {}, false, 1},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The number of draws is taken from a quiet state, so the difference below belongs to this
        // case alone.
        ASSERT_TRUE(settled());
        const int draws = record.draws;
        c.before(gl.normal);
        for (int i = 0; i < c.exposes; ++i)
            expose();
        // Just the expose handler can run here. The work procedure and the timer wait for
        // settled(), which leaves time to look at the pending state and to call between.
        handleQueuedXEvents();
        EXPECT_EQ(c.workProcedure, gl.normal.workProcPending);
        EXPECT_TRUE(gl.normal.isRedrawPending());
        c.between(gl.normal);
        ASSERT_TRUE(settled());
        EXPECT_EQ(draws + c.draws, record.draws);
        EXPECT_FALSE(gl.normal.isRedrawPending());
    }
}

TEST_F(BgwGLWidgetTest, TheTimerLeavesAPendingExposeToTheWorkProcedure) {
    build();
    BgwGLWidget::RedrawHandle handle(gl.normal);
    handle.requestRedraw();
    // Draws at once what was requested, but the timer already scheduled goes on running and will
    // find nothing requested.
    handle.redrawNow();
    const int draws = record.draws;
    // Puts the state of a waiting expose in place without a work procedure. Should the timer draw
    // or reset the state, nothing else could have done it.
    handle.redrawState() = BgwGLWidget::RedrawState::ExposePending;
    ASSERT_TRUE(PumpUntil([&] { return !gl.normal.timerPending; }));
    EXPECT_EQ(draws, record.draws);
    EXPECT_EQ(BgwGLWidget::RedrawState::ExposePending, handle.redrawState());
    // Now the expose gets its work procedure, which makes the one draw and clears the state.
    handle.installExposeWorkProc();
    ASSERT_TRUE(settled());
    EXPECT_EQ(draws + 1, record.draws);
    EXPECT_EQ(BgwGLWidget::RedrawState::NothingPending, handle.redrawState());
}

TEST_F(BgwGLWidgetTest, GoingAwayWithARedrawPendingDrawsNothingMore) {
    struct Case {
        const char* label;
        bool timer;
        bool deleteObject;
    };
    const Case cases[] = {
        {"widget destroyed with an expose pending", false, false},
        {"widget destroyed with a request pending", true, false},
        {"object deleted with an expose pending", false, true},
        {"object deleted with a request pending", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared before the widget, so the callbacks can still count into it while the widget is
        // being deleted.
        Record seen;
        auto widget = std::make_unique<BgwGLWidget>();
        widget->setClientData(&seen);
        widget->normal.setDrawCallback(&onDraw);
        ASSERT_TRUE(widget->create(form, "doomed", placement()));
        widget->manage();
        if (!XtIsRealized(shell()))
            realize();
        // The first draw must be over, or it would be counted among those after the widget has
        // gone.
        ASSERT_TRUE(PumpUntil([&] {
            return IsWidgetViewable(widget->widget()) && seen.draws > 0 && !widget->normal.workProcPending;
        }));
        const int draws = seen.draws;
        if (c.timer) {
            widget->normal.requestRedraw();
            EXPECT_TRUE(widget->normal.timerPending);
        } else {
            XClearArea(display(), XtWindow(widget->widget()), 0, 0, 0, 0, True);
            // Lets the expose reach the widget but not its work procedure, so the widget goes away
            // between the two.
            handleQueuedXEvents();
            EXPECT_TRUE(widget->normal.workProcPending);
        }
        if (c.deleteObject) {
            widget.reset();
        } else {
            // Called outside event handling, XtDestroyWidget destroys at once, so the effects can
            // be checked on the next line. The object itself lives on with null handles.
            XtDestroyWidget(widget->widget());
            EXPECT_EQ(nullptr, widget->widget());
            EXPECT_EQ(nullptr, widget->normal.context.context);
            // Cleared flags stand for a removed work procedure and timer; either of them running
            // later would use a window that no longer exists.
            EXPECT_FALSE(widget->normal.workProcPending);
            EXPECT_FALSE(widget->normal.timerPending);
        }
        // By the time this fires the 1 ms timer has been due and the loop has been idle, which
        // runs work procedures: a redraw left behind would have happened.
        bool later = false;
        XtAppAddTimeOut(app(), 20, [](XtPointer data, XtIntervalId*) { *static_cast<bool*>(data) = true; }, &later);
        ASSERT_TRUE(PumpUntil([&] { return later; }));
        EXPECT_EQ(draws, seen.draws);
        EXPECT_EQ(nullptr, BgDrawingArea::currentArea());
    }
}

TEST_F(BgwGLWidgetTest, InputReachesTheCallbackThenTheListenersInOrder) {
    gl.addInputListener(&onListener, const_cast<char*>("first"));
    gl.addInputListener(&onListener, const_cast<char*>("second"));
    gl.leaveCallback = &onEnterOrLeave;
    gl.enterCallback = &onEnterOrLeave;
    build();
    focus(shell());
    // The events seen so far whose names hold the word.
    auto seen = [&](const std::string& word) {
        std::vector<std::string> matching;
        for (const std::string& e : record.events) {
            if (e.find(word) != std::string::npos)
                matching.push_back(e);
        }
        return matching;
    };
    MovePointer(gl.widget(), 20, 20);
    // Enter events are waited for first, so that the motion sent next happens with the pointer
    // known to be inside.
    ASSERT_TRUE(PumpUntil([&] { return gl.pointerInside; }));
    EXPECT_EQ((std::vector<std::string>{"crossing EnterNotify"}), seen("crossing"));
    MovePointer(gl.widget(), 30, 30);
    // Entering may bring a motion event of its own, so there can be more than three entries and
    // just the last three are compared.
    ASSERT_TRUE(PumpUntil([&] { return seen("Motion").size() >= 3; }));
    EXPECT_EQ((std::vector<std::string>{"callback MotionNotify", "first MotionNotify", "second MotionNotify"}),
              std::vector<std::string>(record.events.end() - 3, record.events.end()));
    Click(gl.widget());
    // A press and a release, each seen by the callback and two listeners, make 2 * 3 = 6 entries.
    ASSERT_TRUE(PumpUntil([&] { return seen("Button").size() >= 6; }));
    EXPECT_EQ((std::vector<std::string>{"callback ButtonPress", "first ButtonPress", "second ButtonPress",
                                        "callback ButtonRelease", "first ButtonRelease", "second ButtonRelease"}),
              seen("Button"));
    TapKey(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return seen("Key").size() >= 6; }));
    EXPECT_EQ((std::vector<std::string>{"callback KeyPress", "first KeyPress", "second KeyPress", "callback KeyRelease",
                                        "first KeyRelease", "second KeyRelease"}),
              seen("Key"));
    // The pixel (1, 1) lies in the 4-pixel margin of the form, outside the GL widget, so the
    // pointer leaves it.
    MovePointer(form, 1, 1);
    ASSERT_TRUE(PumpUntil([&] { return !gl.pointerInside; }));
    EXPECT_EQ((std::vector<std::string>{"crossing EnterNotify", "crossing LeaveNotify"}), seen("crossing"));
}

TEST_F(BgwGLWidgetTest, KeyboardFocusFollowsTheFocusMode) {
    struct Case {
        const char* label;
        int focusMode;
        // Button 3 is held while button 1 is pressed.
        bool holdButton3;
        bool clicks;
        bool focused;
    };
    const Case cases[] = {
        {"mode 1: entering takes the focus", 1, false, false, true},
        {"mode 2: entering does not", 2, false, false, false},
        {"mode 2: a plain press takes it", 2, false, true, true},
        {"mode 2: a press with button 3 held does not", 2, true, true, false},
        {"mode 0: a press does not", 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gl.destroyWidgets();
        record = Record();
        gl.focusMode = c.focusMode;
        // Another widget has to hold the focus first, or it could not be seen whether the GL
        // widget takes it.
        Widget text = XmCreateTextField(form, const_cast<char*>("text"), nullptr, 0);
        XtManageChild(text);
        BwArgList args = placement();
        // Given explicitly because focus mode 0 does not add it. That case should fail to take the
        // focus because of its mode, not because the widget cannot be traversed to.
        args.add(XmNtraversalOn, True);
        build(args);
        auto buttonEvents = [&] {
            size_t buttons = 0;
            for (const std::string& e : record.events)
                buttons += e.find("callback Button") != std::string::npos ? 1 : 0;
            return buttons;
        };
        // Starts outside the GL widget, so that the move to (50, 50) below is an entry in each
        // case.
        MovePointer(form, 1, 1);
        focus(shell());
        XmProcessTraversal(text, XmTRAVERSE_CURRENT);
        ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(form) == text; }));
        MovePointer(gl.widget(), 50, 50);
        ASSERT_TRUE(PumpUntil([&] { return gl.pointerInside; }));
        if (c.holdButton3) {
            // Pressing button 3 alone is a plain press: the focus goes back to the text afterwards.
            XTestFakeButtonEvent(display(), 3, True, CurrentTime);
            // The press must have been handled before the focus goes back to the text; handled
            // later, it would take the focus away again.
            ASSERT_TRUE(PumpUntil([&] { return buttonEvents() >= 1; }));
            XmProcessTraversal(text, XmTRAVERSE_CURRENT);
            ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(form) == text; }));
        }
        if (c.clicks) {
            XTestFakeButtonEvent(display(), 1, True, CurrentTime);
            XTestFakeButtonEvent(display(), 1, False, CurrentTime);
        }
        if (c.holdButton3) {
            // The server keeps the button down until it is told otherwise, which would carry over
            // into the following cases.
            XTestFakeButtonEvent(display(), 3, False, CurrentTime);
        }
        // A press and a release for each button used: 2 with a click alone, 4 with button 3 held
        // as well.
        const size_t expectedEvents = (c.clicks ? 2 : 0) + (c.holdButton3 ? 2 : 0);
        ASSERT_TRUE(PumpUntil([&] { return buttonEvents() >= expectedEvents; }));
        // Focus changes follow as events of their own, so what is still queued is handled before
        // the focus is read.
        PumpPending();
        EXPECT_EQ(c.focused, XmGetFocusWidget(form) == gl.widget());
        XtDestroyWidget(text);
    }
}

TEST_F(BgwGLWidgetTest, TraversalIsAddedUnlessTheArgumentsSetIt) {
    struct Case {
        const char* label;
        int focusMode;
        bool given;
        Boolean value;
        Boolean expected;
    };
    const Case cases[] = {
        {"not given: added", 1, false, False, True},
        {"given False: kept", 1, true, False, False},
        {"not given, focus mode 0: not added", 0, false, False, False},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gl.focusMode = c.focusMode;
        BwArgList args = placement();
        if (c.given)
            args.add(XmNtraversalOn, c.value);
        ASSERT_TRUE(gl.create(form, "glWidget", args));
        // Starts as the opposite of the expected value, so a resource that was not written fails
        // the check.
        Boolean traversal = !c.expected;
        XtVaGetValues(gl.widget(), XmNtraversalOn, &traversal, nullptr);
        EXPECT_EQ(c.expected, traversal);
    }
}

TEST_F(BgwGLWidgetTest, ResizingTheFormResizesTheViewAndItsProjection) {
    build();
    const int projections = record.projections;
    XtVaSetValues(shell(), XmNwidth, 308, XmNheight, 208, nullptr);
    // The margins take 8 pixels, so a shell of 308 by 208 leaves 300 by 200 for the view.
    ASSERT_TRUE(PumpUntil([&] { return gl.normal.width == 300 && gl.normal.height == 200; }));
    EXPECT_GE(record.resizes, 1);
    EXPECT_EQ(&record, record.resizeData);
    EXPECT_GT(record.projections, projections);
    // A resize only marks the viewport as out of date; the next redraw sets it and clears the
    // mark.
    EXPECT_TRUE(gl.normal.viewportDirty);
    gl.normal.clearColour = kRed;
    gl.normal.redrawNow();
    EXPECT_FALSE(gl.normal.viewportDirty);
    // The new top right pixel, which lies outside the old window of 200 by 150.
    EXPECT_EQ(kRed, screenRgb(299, 199));
}

TEST_F(BgwGLWidgetTest, GrabbingResamplesTheWindowWithinItsRowsAndColumns) {
    gl.normal.doubleBuffer = false;
    record.halves = true;
    build(placement(400, 300));
    ASSERT_EQ(400, gl.normal.width);
    // A grabbed word has red in the top byte and alpha in the lowest. Dropping the alpha turns
    // 0xFF0000FF into 0xFF0000, so the colours here are written the other way round from kRed and
    // kBlue.
    auto colour = [](unsigned int word) { return word >> 8; };
    const unsigned int red = 0xFF0000;
    const unsigned int blue = 0x0000FF;
    struct Case {
        const char* label;
        int width;
        int height;
        int expectedHeight;
    };
    // The window is 400 by 300, so a width of 100 at the same aspect needs 100 * 300 / 400 = 75
    // rows.
    const Case cases[] = {
        {"height -1 keeps the aspect", 100, -1, 75},
        {"widened past the window", 800, 600, 600},
        {"taller than the aspect: rows outside are 0", 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgLRect grabbed;
        ASSERT_TRUE(gl.grabImage(grabbed, c.width, c.height));
        ASSERT_EQ(c.width, grabbed.width());
        ASSERT_EQ(c.expectedHeight, grabbed.height());
        const int middle = c.expectedHeight / 2;
        EXPECT_EQ(red, colour(grabbed.pixel(0, middle)));
        // Checked 2 pixels to either side of the seam, since resampling may place or mix the
        // pixels right at it differently.
        EXPECT_EQ(red, colour(grabbed.pixel(c.width / 2 - 2, middle)));
        EXPECT_EQ(blue, colour(grabbed.pixel(c.width / 2 + 2, middle)));
        EXPECT_EQ(blue, colour(grabbed.pixel(c.width - 1, middle)));
    }
    BgLRect tall;
    ASSERT_TRUE(gl.grabImage(tall, 100, 100));
    // The picture takes 75 of the 100 rows and lies in the middle, so the first and last rows are
    // outside it. Their words are 0 altogether, alpha included.
    EXPECT_EQ(0u, tall.pixel(50, 0));
    EXPECT_EQ(0u, tall.pixel(50, 99));
    BgLRect none;
    // A width of 0 has no pixels to grab and is refused.
    EXPECT_FALSE(gl.grabImage(none, 0, 10));
}

TEST_F(BgwGLWidgetTest, AColourIndexViewWithoutSuchVisualsDrawsInRgbaWithAWarning) {
    gl.normal.rgba = false;
    gl.createOverlay = true;
    const bool overlayVisual = BgwGLWidget::hasOverlayVisual(shell());
    build();
    // The flag changes to true when the view falls back to RGBA. If it is still false, the display
    // could do what was asked and there is no fallback to test.
    if (!gl.normal.rgba) {
        GTEST_SKIP() << "the display has colour-index visuals";
    }
    const std::string messages = StatusText(status);
    EXPECT_NE(std::string::npos, messages.find("W:The display has no colour-index visual"));
    EXPECT_TRUE(gl.normal.isInitialised());
    EXPECT_EQ(kBlue, screenRgb(5, 5));
    // The overlay part depends on the display too, so its warning is expected just where no
    // overlay visual was found.
    if (!overlayVisual) {
        EXPECT_EQ(nullptr, gl.overlay.widget);
        EXPECT_NE(std::string::npos, messages.find("W:The display has no overlay visual"));
    }
}

TEST_F(BgwGLWidgetTest, ViewsMadeWithOneShareSlotShareDisplayLists) {
    // Starts out null, which marks that there is no context to share with yet.
    GLXContext slot = nullptr;
    BgwGLWidget second;
    ASSERT_NO_FATAL_FAILURE(buildSharing(second, &slot));
    // Whichever was realised first filled the slot.
    EXPECT_TRUE(slot == gl.normal.context.context || slot == second.normal.context.context);
    EXPECT_NE(gl.normal.context.context, second.normal.context.context);
    // GL calls need the view's own context, and outside a redraw none is current for it, so the
    // drawing is opened and closed by hand.
    gl.normal.beginDrawing();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    gl.normal.endDrawing();
    second.normal.beginDrawing();
    // The name was made in the first view's context. It is known in this one only because the two
    // share their lists.
    EXPECT_TRUE(glIsList(list));
    second.normal.endDrawing();
}

TEST_F(BgwGLWidgetTest, ReleasingAContextDeletesItsFontListsFromTheListsItShares) {
    GLXContext slot = nullptr;
    BgwGLWidget second;
    ASSERT_NO_FATAL_FAILURE(buildSharing(second, &slot));
    // The display-list names in use in the namespace both contexts share.
    auto sharedLists = [&] {
        // Counts through the second view, whose context is still there after the first one has
        // been released.
        second.normal.beginDrawing();
        int live = 0;
        for (GLuint name = 1; name <= 4096; ++name)
            live += glIsList(name) ? 1 : 0;
        second.normal.endDrawing();
        return live;
    };
    // With no list at the start, the counts below come from the text drawn here.
    ASSERT_EQ(0, sharedLists());

    const GLXContext context = gl.normal.context.context;
    gl.normal.beginDrawing();
    BgRasterPos2(2.0f, 2.0f);
    // Text is drawn with both the built-in font and the X font, as each keeps lists of its own
    // that have to be deleted.
    BgWindowDrawString("lists");
    xFontDrawString("lists");
    gl.normal.endDrawing();
    EXPECT_TRUE(BgHasGlyphLists(context));
    EXPECT_GT(sharedLists(), 0);

    // The outermost endDrawing leaves the context current, as a view's last redraw does.
    gl.normal.beginDrawing();
    gl.normal.endDrawing();
    gl.normal.releaseContext();
    EXPECT_FALSE(BgHasGlyphLists(context));
    // Destroying one of two sharing contexts does not free their lists, as they live as long as
    // the other does. They have to be deleted one by one while the first context still exists, or
    // this count would stay above 0.
    EXPECT_EQ(0, sharedLists());
}

TEST_F(BgwGLWidgetTest, AStencilVisualIsFoundWhenProbed) {
    // Set before the widget is built, because the search for a visual takes place during that.
    gl.normal.probeStencil = true;
    build();
    EXPECT_TRUE(gl.hasStencil8());
}

// The GL driver's threads do not survive a fork: the process that ends is a fresh one.
FRESH_TEST(BgwGLWidgetFresh, PrivateColormapOnATrueColourVisual) {
    XtTestApplication& application = TestApp();
    Widget shell = XtVaAppCreateShell("freshShell", "Rigvista", topLevelShellWidgetClass, application.display,
                                      XmNwidth, 60, XmNheight, 60, nullptr);
    BgwGLWidget gl;
    ASSERT_TRUE(gl.create(shell, "glWidget", BwArgList(XmNwidth, 50, XmNheight, 50, nullptr)));
    gl.manage();
    XtRealizeWidget(shell);
    // Realising the shell creates the window and initialises GL, which has to be done before the
    // colormap is asked for.
    ASSERT_TRUE(gl.normal.isInitialised());
    // A true-colour visual has no colour cells to allocate, so this ends the process and nothing
    // after it would run. The next test starts this one in a process of its own and checks how it
    // ends.
    gl.normal.createPrivateColormap();
}

TEST(BgwGLWidgetProcessTest, APrivateColormapWithoutFreeCellsEndsTheProcess) {
    std::vector<std::string> environment;
    // The child needs these two variables to reach the same display. One that is not set is left
    // out, not passed on empty.
    for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    // The name must match the FRESH_TEST above letter by letter; renaming one means renaming the
    // other.
    const ChildOutcome outcome = RunTestFresh("BgwGLWidgetFresh.PrivateColormapOnATrueColourVisual", environment);
    EXPECT_TRUE(outcome.exited) << outcome.output;
    // It has to have ended by itself with status 1, not by a signal. The child's output goes into
    // each message, since its own failures would not be seen otherwise.
    EXPECT_EQ(1, outcome.code) << outcome.output;
    EXPECT_NE(std::string::npos, outcome.output.find("XAllocColorCells failed\n")) << outcome.output;
}
