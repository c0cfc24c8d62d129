// Tests of the scale with a text field on real widgets: the scaled representation and its open
// ends, text typed and committed with Return or by leaving the field, the slider dragged with the
// pointer, widening, and the layout.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/ScaleInput.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwScaleText.h"
#include "widgets/BwTextField.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

#include "widgets/BwMotif.h"

namespace {

// Runs a BwScaleText in a real window and checks that its held integers, the Motif slider and the
// text field agree. Values are held as integers in units that depend on the decimals, and toScaled
// and toFloat convert between these and floats. Typed text, slider moves and the setters reach the
// value by separate paths, and the counted callbacks show which of them tell the owner. The
// fixture installs the callbacks, and show() must run before text can be committed or the slider
// moved. Real input arrives asynchronously, so the tests wait for each effect.
struct Calls {
    int value = 0;
    int dragStart = 0;
    int textCommit = 0;
};

// The data installed along with each of these callbacks must be a Calls record, since the cast is
// unchecked.
void onValue(BuScaleText*, void* data) { ++static_cast<Calls*>(data)->value; }
void onDragStart(BuScaleText*, void* data) { ++static_cast<Calls*>(data)->dragStart; }
void onTextCommit(BuScaleText*, void* data) { ++static_cast<Calls*>(data)->textCommit; }

std::string fieldText(const BwScaleText& scale) {
    // Motif returns an allocated copy that the caller must release with XtFree, so it is moved
    // into a string first.
    char* text = XmTextFieldGetString(scale.textWidget);
    std::string result = text;
    XtFree(text);
    return result;
}

// Builds the text expected in the field from a value read back from the scale, always with the
// full number of decimals: 2.5 with two decimals is "2.50".
std::string shownAs(float x, int decimals) {
    BtStr text;
    text.format("%.*f", decimals, static_cast<double>(x));
    return text.cStr();
}

// Only for resources of type int, such as XmNvalue: Xt writes as many bytes as the resource has,
// so a narrower one would fill only part of the variable.
int scaleResource(const BwScaleText& scale, const char* name) {
    int value = 0;
    XtVaGetValues(scale.scaleWidget, name, &value, nullptr);
    return value;
}

class BwScaleTextTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNx, 0, XmNy, 0, XmNwidth, 400, XmNheight, 120, nullptr);
        parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
        XtManageChild(parent);
        // Installed before any test creates the widgets, so a callback fired while they are built
        // would be counted too.
        scale.valueCallback = onValue;
        scale.valueData = &calls;
        scale.dragStartCallback = onDragStart;
        scale.dragStartData = &calls;
        scale.textCommitCallback = onTextCommit;
        scale.textCommitData = &calls;
    }

    // Creates the widgets with whatever the test has set on the scale so far. It is meant to run
    // once per test, so a loop that shares the fixture's scale has to guard the call.
    void show() {
        BwArgList args;
        args.attachForm("LRT");
        scale.create(parent, "threshScaleText", args);
        scale.manage();
        realize();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(scale.textWidget); }));
    }
    // Keys reach the field only if the shell has the X focus and the field has Motif's traversal
    // focus, in that order.
    void focusText() {
        ASSERT_TRUE(FocusWindow(shell()));
        XmProcessTraversal(scale.textWidget, XmTRAVERSE_CURRENT);
        ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(scale.textWidget) == scale.textWidget; }));
    }
    // Types the text into the field and presses Return; waits for the take-over.
    void commit(const char* text) {
        focusText();
        XmTextFieldSetString(scale.textWidget, const_cast<char*>(text));
        // Waits for the commit callback rather than for a new value, because refused or unchanged
        // text leaves the value as it was. Counting from the present number lets a test commit
        // many times.
        const int before = calls.textCommit;
        TapKey(XK_Return);
        ASSERT_TRUE(PumpUntil([&] { return calls.textCommit == before + 1; })) << text;
    }

    Widget parent = nullptr;
    BwScaleText scale;
    Calls calls;
};

TEST_F(BwScaleTextTest, AFreshIntegerScaleShowsZeroOnASliderFrom0To100) {
    show();
    EXPECT_EQ(fieldText(scale), "0");
    EXPECT_EQ(scaleResource(scale, XmNminimum), 0);
    EXPECT_EQ(scaleResource(scale, XmNmaximum), 100);
    EXPECT_EQ(scaleResource(scale, XmNscaleMultiple), 10);
    EXPECT_EQ(scale.floatValue(), 0.0f);

    // On the default range the multiple is a tenth of 100. A tenth of 9 would be 0 in whole
    // numbers, so here it is held at 1.
    BwScaleText fine;
    fine.setRange(0, 9, 4);
    fine.create(parent, "fine");
    EXPECT_EQ(scaleResource(fine, XmNscaleMultiple), 1);
    fine.manage();
    EXPECT_EQ(fieldText(fine), "4");
    EXPECT_EQ(calls.value, 0);
}

TEST_F(BwScaleTextTest, DecimalsAreHeldScaledAndRoundedHalfUp) {
    BwScaleText conversions;
    conversions.setDecimals(2);
    const struct {
        const char* label;
        float value;
        int scaled;
    } cases[] = {
        {"two decimals", 12.345f, 1235},
        {"a half goes up", 0.125f, 13},
        {"a negative half goes up too", -0.125f, -12},
        {"the lowest float is the open minimum", -FLT_MAX, BuScaleText::kOpenMinimumInt},
        {"the highest float is the open maximum", FLT_MAX, BuScaleText::kOpenMaximumInt},
        {"beyond 32 bits saturates upward", 3e7f, BuScaleText::kOpenMaximumInt},
        {"beyond 32 bits saturates downward", -1e30f, BuScaleText::kOpenMinimumInt},
        {"infinity saturates", INFINITY, BuScaleText::kOpenMaximumInt},
        {"just inside 32 bits", 2.1e7f, 2100000000},
        {"not a number", NAN, 0},
    };
    // With two decimals the value is multiplied by 100 and a half goes to the higher integer:
    // 0.125 gives 12.5 and then 13, -0.125 gives -12.5 and then -12. 2.1e7 gives 2100000000, below
    // the 32-bit limit of 2147483647, while 3e7 would give 3000000000 and becomes the open maximum
    // instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(conversions.toScaled(c.value), c.scaled);
    }
    BwScaleText integers;
    EXPECT_EQ(integers.toScaled(12.5f), 13);
    EXPECT_EQ(integers.toScaled(-12.5f), -12);
    EXPECT_EQ(integers.toFloat(7), 7.0f);
    EXPECT_EQ(conversions.toFloat(314), 3.14f);
    // The open minimum is a marker and not a count of hundredths, so it is not divided by 100 but
    // read back as the lowest float.
    EXPECT_EQ(conversions.toFloat(BuScaleText::kOpenMinimumInt), -FLT_MAX);

    scale.setDecimals(2);
    // The text and floatValue come from the held 1235 and not from the float passed in, so both
    // give 12.35 afterwards.
    scale.setFloatRange(0, 100, 12.345f);
    EXPECT_EQ(scale.minimum, 0);
    EXPECT_EQ(scale.maximum, 10000);
    EXPECT_EQ(scale.value, 1235);
    show();
    EXPECT_EQ(fieldText(scale), "12.35");
    EXPECT_FLOAT_EQ(scale.floatValue(), 12.35f);
    // 3.14159 becomes 314.159 hundredths and is held as 314, which the slider and the rewritten
    // text then show.
    commit("3.14159");
    EXPECT_EQ(scale.value, 314);
    EXPECT_EQ(scaleResource(scale, XmNvalue), 314);
    EXPECT_EQ(fieldText(scale), "3.14");
    EXPECT_EQ(calls.value, 1);
    commit("3.14");
    EXPECT_EQ(calls.value, 2) << "the current value typed again still calls back";
    float shown = 0;
    // Rounds the given number to what the scale can show: 271.8 hundredths become 272, so 2.72.
    scale.displayedFloat(&shown, 2.718f);
    EXPECT_FLOAT_EQ(shown, 2.72f);
}

TEST_F(BwScaleTextTest, ConversionsSaturateAndGiveZeroForNotANumberWhateverTheDecimals) {
    const struct {
        const char* label;
        int decimals;
        float value;
        int scaled;
    } cases[] = {
        {"zero with 39 decimals", 39, 0.0f, 0},
        {"zero with two thousand million decimals", 2000000000, 0.0f, 0},
        {"one with 40 decimals is held at nine", 40, 1.0f, 1000000000},
        {"minus one", 2000000000, -1.0f, -1000000000},
        {"beyond 32 bits at nine decimals", 39, 3.0f, BuScaleText::kOpenMaximumInt},
        {"infinity", 39, INFINITY, BuScaleText::kOpenMaximumInt},
        {"minus infinity", 2000000000, -INFINITY, BuScaleText::kOpenMinimumInt},
        {"not a number", 2000000000, NAN, 0},
        {"negative decimals are none", -5, 12.5f, 13},
    };
    // Ten to the power 39 is beyond the range of a float, and zero times infinity is not a number,
    // so the rows with 0 catch a factor that was not limited. Held at nine decimals, 1 gives
    // 1000000000, while 3 would give 3000000000 and saturates.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The fields are public, so the conversion has to limit the decimals itself and not count
        // on setDecimals having done it. Without the setter, integerMode must be switched off too,
        // or the decimals would not apply.
        for (const bool throughTheSetter : {false, true}) {
            SCOPED_TRACE(throughTheSetter ? "setDecimals" : "the field set directly");
            BwScaleText conversions;
            if (throughTheSetter) {
                conversions.setDecimals(c.decimals);
            } else {
                conversions.integerMode = false;
                conversions.decimals = c.decimals;
            }
            EXPECT_EQ(conversions.toScaled(c.value), c.scaled);
        }
    }
    BwScaleText many;
    many.setDecimals(40);
    EXPECT_EQ(many.toFloat(1000000000), 1.0f);
}

TEST_F(BwScaleTextTest, DecimalsBeyondNineAreShownAsNine) {
    const struct {
        const char* label;
        int decimals;
    } cases[] = {{"64", 64}, {"a hundred thousand", 100000}, {"two thousand million", 2000000000}};
    scale.setDecimals(2);
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scale.setDecimals(c.decimals);
        EXPECT_EQ(scale.decimals, BuScaleText::kMaxDecimals);
        // The range is converted with the decimals in force, so they are set first. One would be
        // 1000000000 units at nine decimals, above the open maximum of 536870911; in the coarser
        // unit it is 100000000 and the half is 50000000.
        scale.setFloatRange(0, 1, 0.5f);
        EXPECT_EQ(fieldText(scale), "0.500000000");
        // A thousand million units of 1e-9 would pass the open maximum's integer: the units are
        // ten times coarser.
        EXPECT_EQ(scale.minimum, 0);
        EXPECT_EQ(scale.maximum, 100000000);
        EXPECT_EQ(scale.value, 50000000);
        float shown = 0;
        scale.displayedFloat(&shown, 0.25f);
        EXPECT_EQ(shown, 0.25f);
    }
    // Owners may set the field itself; the text still has nine decimals.
    scale.decimals = 100000;
    scale.setFloatValue(0.25f);
    EXPECT_EQ(fieldText(scale), "0.250000000");
}

TEST_F(BwScaleTextTest, ARangeOfOneValueKeepsTheSliderAtThatValue) {
    // Leaves trough to the right of the slider for the click below.
    scale.width = 300;
    scale.setDecimals(2);
    scale.setFloatRange(0, 10, 2);
    show();
    ASSERT_TRUE(XtIsSensitive(scale.scaleWidget));
    // The slider gets 500 to 501 because its ends may not be equal, and it is made insensitive so
    // that the operator cannot reach the extra step.
    scale.setFloatRange(5, 5, 5);
    EXPECT_FALSE(XtIsSensitive(scale.scaleWidget));
    EXPECT_EQ(scaleResource(scale, XmNminimum), 500);
    EXPECT_EQ(scaleResource(scale, XmNmaximum), 501) << "Motif needs a step between the ends";
    EXPECT_EQ(scaleResource(scale, XmNvalue), 500);
    EXPECT_EQ(fieldText(scale), "5.00");

    // A click in the trough right of the slider would page the value up.
    Widget bar = ScaleBar(scale);
    ASSERT_NE(bar, nullptr);
    Dimension width = 0, height = 0;
    XtVaGetValues(bar, XmNwidth, &width, XmNheight, &height, nullptr);
    MovePointer(bar, width - 10, height / 2);
    Display* d = display();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    // Nothing should happen, so there is no state to wait for: the events are pushed through the
    // server and drained before the checks.
    XSync(d, False);
    PumpPending();
    EXPECT_EQ(scaleResource(scale, XmNvalue), 500);
    EXPECT_EQ(scale.value, 500);
    EXPECT_EQ(scale.floatValue(), 5.0f);
    EXPECT_EQ(calls.value, 0);

    scale.setSensitive(true);
    EXPECT_FALSE(XtIsSensitive(scale.scaleWidget)) << "the owner's wish waits for a wider range";
    EXPECT_TRUE(BwIsEditable(scale.textWidget));
    // Calls the handler directly with the extra step 501, as if the slider had moved there. The
    // value must stay at 500.
    scale.scaleValueChanged(501);
    EXPECT_EQ(scale.value, 500);
    EXPECT_EQ(scaleResource(scale, XmNvalue), 500) << "the slider is put back";
    EXPECT_EQ(calls.value, 0);
    // 700 is held to 500, which is already the value, so even with notify nobody is called.
    scale.setValue(700, true);
    EXPECT_EQ(scale.value, 500);
    EXPECT_EQ(calls.value, 0);
    commit("7");
    EXPECT_EQ(scale.value, 500);
    EXPECT_EQ(fieldText(scale), "5.00");
    EXPECT_EQ(calls.value, 1) << "typing calls back with the one value";
    EXPECT_EQ(scale.floatValue(), 5.0f);

    // With the ends the wrong way round the minimum wins over both the maximum and the value: 8
    // gives 800, and the slider again gets one extra step.
    scale.setFloatRange(8, 3, 4);
    EXPECT_EQ(scale.value, 800) << "a minimum above the maximum is the one value";
    EXPECT_EQ(scaleResource(scale, XmNminimum), 800);
    EXPECT_EQ(scaleResource(scale, XmNmaximum), 801);
    EXPECT_EQ(fieldText(scale), "8.00");

    // A wider range makes the slider usable again without another call to setSensitive, because
    // the owner's last wish was true.
    scale.setFloatRange(0, 10, 2);
    EXPECT_TRUE(XtIsSensitive(scale.scaleWidget));
    EXPECT_EQ(scaleResource(scale, XmNminimum), 0);
    EXPECT_EQ(scaleResource(scale, XmNmaximum), 1000);
    EXPECT_EQ(scaleResource(scale, XmNvalue), 200);

    BwScaleText integers;
    integers.setRange(7, 7, 3);
    // setRange holds the value inside the range at once, before there are any widgets: 3 becomes
    // 7.
    EXPECT_EQ(integers.value, 7);
    integers.create(parent, "integers");
    integers.manage();
    EXPECT_FALSE(XtIsSensitive(integers.scaleWidget));
    EXPECT_EQ(scaleResource(integers, XmNminimum), 7);
    EXPECT_EQ(scaleResource(integers, XmNmaximum), 8);
    EXPECT_EQ(scaleResource(integers, XmNvalue), 7);
    EXPECT_EQ(fieldText(integers), "7");
}

TEST_F(BwScaleTextTest, OpenEndsReadBackAsTheExtremeFloatsAndShowInFull) {
    scale.setDecimals(2);
    // Each open end is held as the marker integer of plus or minus 536870911, and floatRange turns
    // the markers back into the exact extreme floats.
    scale.setFloatRange(BuScaleText::openMinimum(), BuScaleText::openMaximum(), 0);
    EXPECT_EQ(scale.minimum, -536870911);
    EXPECT_EQ(scale.maximum, 536870911);
    // value starts at 1 so that the 0 read below shows it was written.
    float low = 0, high = 0, value = 1;
    scale.floatRange(&low, &high, &value);
    EXPECT_EQ(low, -FLT_MAX);
    EXPECT_EQ(high, FLT_MAX);
    EXPECT_EQ(value, 0.0f);
    show();
    EXPECT_EQ(fieldText(scale), "0.00");
    scale.setValue(BuScaleText::kOpenMaximumInt, false);
    BtStr full;
    // The highest float has 39 digits before the point, so this catches a text cut to a short
    // length.
    full.format("%.2f", static_cast<double>(FLT_MAX));
    EXPECT_EQ(fieldText(scale), full.cStr());
    EXPECT_EQ(calls.value, 0);
}

TEST_F(BwScaleTextTest, TypedDecimalsAreHeldInsideTheRangeUnlessItWidens) {
    const struct {
        const char* label;
        bool widen;
        int value;
        const char* text;
        int sliderMaximum;
    } cases[] = {
        {"held inside", false, 1000, "10.00", 1000},
        {"widened", true, 2500, "25.00", 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwScaleText decimal;
        decimal.setDecimals(2);
        decimal.setWidenRange(c.widen);
        EXPECT_EQ(decimal.widenRange(), c.widen);
        decimal.setRange(0, 1000, 500);
        scale.setDecimals(2);
        scale.setWidenRange(c.widen);
        scale.setRange(0, 1000, 500);
        if (!XtIsRealized(shell()))
            show();
        // In the first pass the range above is set before the widgets exist, and this repeats it
        // once they do. In both passes the typing below therefore starts from 500.
        scale.setRange(0, 1000, 500);
        // 25 is 2500 hundredths, above the maximum of 1000. Without widening it is cut to 1000;
        // with widening the value and the slider's maximum both go to 2500.
        commit("25");
        EXPECT_EQ(scale.value, c.value);
        EXPECT_EQ(fieldText(scale), c.text);
        EXPECT_EQ(scaleResource(scale, XmNmaximum), c.sliderMaximum);
        EXPECT_EQ(scale.maximum, 1000) << "widening never moves the held maximum";
        // -3 is -300 hundredths: cut to the minimum of 0, or kept when the range may widen.
        commit("-3");
        EXPECT_EQ(scale.value, c.widen ? -300 : 0);
    }
}

TEST_F(BwScaleTextTest, BadIntegerTextPutsTheValueBackWithoutAValueCallback) {
    scale.setRange(0, 255, 40);
    show();
    const struct {
        const char* label;
        bool widen;
        const char* text;
    } cases[] = {
        {"too large", false, "300"},
        {"too large, widening", true, "300"},
        {"negative", false, "-1"},
        {"not a number", false, "4x"},
        {"empty", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scale.setWidenRange(c.widen);
        const int commits = calls.textCommit;
        // An integer scale refuses text outside the range instead of cutting it: 300 gives back 40
        // and not 255, and widening makes no difference.
        commit(c.text);
        EXPECT_EQ(fieldText(scale), "40");
        EXPECT_EQ(scale.value, 40);
        EXPECT_EQ(calls.value, 0);
        EXPECT_EQ(calls.textCommit, commits + 1) << "the commit callback hears of every take-over";
    }
    commit("200");
    EXPECT_EQ(scale.value, 200);
    EXPECT_EQ(scaleResource(scale, XmNvalue), 200);
    EXPECT_EQ(calls.value, 1);
    // Typing the value already held still counts as a value callback, unlike setValue with the
    // current value.
    commit("200");
    EXPECT_EQ(calls.value, 2);
}

TEST_F(BwScaleTextTest, LeavingTheFieldCommitsOnlyWhenAskedTo) {
    const struct {
        const char* label;
        bool commitOnFocusLoss;
        int value;
    } cases[] = {{"asked to", true, 77}, {"not asked", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row has its own scale and record, so the value starts at 0 again and the count
        // covers this row only.
        BwScaleText field;
        Calls seen;
        field.valueCallback = onValue;
        field.valueData = &seen;
        field.commitOnFocusLoss = c.commitOnFocusLoss;
        BwArgList args;
        args.attachForm("LRB");
        field.create(parent, "focusScale", args);
        field.manage();
        if (!XtIsRealized(shell()))
            realize();
        // Gives Tab somewhere to take the focus; without a second widget it could stay in the
        // field.
        Widget other = XmCreatePushButton(parent, const_cast<char*>("other"), nullptr, 0);
        XtVaSetValues(other, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
        XtManageChild(other);
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(field.textWidget) && IsWidgetViewable(other); }));
        ASSERT_TRUE(FocusWindow(shell()));
        XmProcessTraversal(field.textWidget, XmTRAVERSE_CURRENT);
        ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(field.textWidget) == field.textWidget; }));
        XmTextFieldSetString(field.textWidget, const_cast<char*>("77"));
        TapKey(XK_Tab);
        ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(field.textWidget) != field.textWidget; }));
        // When nothing is to be committed no event announces it, so the queue is drained before
        // the value is checked to be still 0.
        PumpPending();
        EXPECT_EQ(field.value, c.value);
        EXPECT_EQ(seen.value, c.commitOnFocusLoss ? 1 : 0);
        // Both widgets go at the end of the row, so the next row builds its own in the same parent
        // without leftovers.
        XtDestroyWidget(other);
        XtDestroyWidget(field.form);
    }
}

TEST_F(BwScaleTextTest, DraggingTheSliderStartsOnceAndCallsBackPerPosition) {
    // A wide slider over only 50 steps makes each 30-pixel move below worth several steps, so
    // every move changes the value.
    scale.width = 300;
    scale.setRange(0, 50, 0);
    show();
    Widget bar = ScaleBar(scale);
    ASSERT_NE(bar, nullptr);
    Dimension height = 0;
    XtVaGetValues(bar, XmNheight, &height, nullptr);
    // The slider sits at the left end while the value is the minimum.
    MovePointer(bar, 8, height / 2);
    Display* d = display();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    int seenValues = 0;
    for (int x = 28; x <= 148; x += 30) {
        MovePointer(bar, x, height / 2);
        // Taken after the move but before any events are pumped, so it is still the value of the
        // previous position.
        const int before = scale.value;
        ASSERT_TRUE(PumpUntil([&] { return scale.value != before; })) << "drag to " << x;
        ++seenValues;
        EXPECT_TRUE(scale.dragging);
        EXPECT_EQ(fieldText(scale), std::to_string(scale.value));
    }
    // The release ends the drag at a value that was already reported, so it must not call back
    // again.
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(PumpUntil([&] { return !scale.dragging; }));
    EXPECT_EQ(calls.dragStart, 1);
    EXPECT_EQ(calls.value, seenValues) << "one call per distinct position, none for the release";
    EXPECT_GT(scale.value, 0);
}

TEST_F(BwScaleTextTest, SettingTheValueCallsBackOnlyWithNotifyAndAfterCreate) {
    scale.setValue(30, true);
    EXPECT_EQ(scale.value, 30);
    EXPECT_EQ(calls.value, 0) << "no callback before create";
    show();
    EXPECT_EQ(fieldText(scale), "30");
    scale.setValue(30, true);
    EXPECT_EQ(calls.value, 0) << "the current value changes nothing";
    scale.setValue(60, false);
    EXPECT_EQ(fieldText(scale), "60");
    EXPECT_EQ(scaleResource(scale, XmNvalue), 60);
    EXPECT_EQ(calls.value, 0);
    // Stands in for a drag in progress: setting the value from the program has to end it.
    scale.dragging = true;
    scale.setValue(61, true);
    EXPECT_EQ(calls.value, 1);
    EXPECT_FALSE(scale.dragging);
    // The first call sets the value already held, and the second rounds 70.4 to 70. Neither calls
    // back, so the count stays at 1.
    scale.setFloatValue(61.0f);
    scale.setFloatValue(70.4f);
    EXPECT_EQ(scale.value, 70);
    EXPECT_EQ(calls.value, 1);

    scale.setSensitive(false);
    EXPECT_FALSE(BwIsEditable(scale.textWidget));
    EXPECT_FALSE(XtIsSensitive(scale.scaleWidget));
    scale.setSensitive(true);
    EXPECT_TRUE(BwIsEditable(scale.textWidget));
    EXPECT_TRUE(XtIsSensitive(scale.scaleWidget));
    scale.unmanage();
    EXPECT_FALSE(XtIsManaged(scale.form));
}

TEST_F(BwScaleTextTest, TheLayoutPutsTheLabelTheSliderAndTheTextInARowOrAColumn) {
    const struct {
        const char* label;
        int horizontal;
        const char* text;
        const char* title;
        BtNullable<int> marginHeight;
        unsigned char scaleTop;
        int scaleTopOffset;
        unsigned char orientation;
    } cases[] = {
        {"a row with a label", 1, "Threshold:", nullptr, BtNullable<int>(), XmATTACH_FORM, 7, XmHORIZONTAL},
        {"a row with a margin", 1, nullptr, nullptr, BtNullable<int>(4), XmATTACH_FORM, 6, XmHORIZONTAL},
        {"a row with a title", 1, nullptr, "Gain", BtNullable<int>(), XmATTACH_FORM, 0, XmHORIZONTAL},
        {"a column with a label", 0, "Gain", nullptr, BtNullable<int>(), XmATTACH_WIDGET, 5, XmVERTICAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwScaleText layout;
        layout.horizontal = c.horizontal;
        layout.label = c.text;
        layout.title = c.title;
        layout.marginHeight = c.marginHeight;
        layout.columns = 4;
        layout.width = 200;
        layout.height = 90;
        // The window is never shown in this test: the attachments and the width are read as
        // resources straight after create, which also leaves the form unmanaged.
        layout.create(parent, "layout");
        EXPECT_FALSE(XtIsManaged(layout.form));
        EXPECT_STREQ(XtName(layout.textWidget), "text");
        EXPECT_STREQ(XtName(layout.scaleWidget), "scale");
        EXPECT_EQ(layout.labelWidget != nullptr, c.text != nullptr);
        short columns = 0;
        XtVaGetValues(layout.textWidget, XmNcolumns, &columns, nullptr);
        EXPECT_EQ(columns, 4);
        unsigned char orientation = 0, top = 0, bottom = 0, left = 0, right = 0;
        // Starts at -1 so that the offset of 0 expected for the row with a title must have come
        // from the widget.
        int topOffset = -1;
        Widget leftWidget = nullptr, rightWidget = nullptr, bottomWidget = nullptr, topWidget = nullptr;
        XtVaGetValues(layout.scaleWidget, XmNorientation, &orientation, XmNtopAttachment, &top, XmNtopOffset,
                      &topOffset, XmNtopWidget, &topWidget, XmNbottomAttachment, &bottom, XmNbottomWidget,
                      &bottomWidget, XmNleftAttachment, &left, XmNleftWidget, &leftWidget, XmNrightAttachment,
                      &right, XmNrightWidget, &rightWidget, nullptr);
        EXPECT_EQ(orientation, c.orientation);
        EXPECT_EQ(top, c.scaleTop);
        EXPECT_EQ(topOffset, c.scaleTopOffset);
        if (c.horizontal) {
            // In a row the slider lies between the label, or the form's edge if there is none, and
            // the text field. Its bottom is attached to the form only when there is a title.
            EXPECT_EQ(rightWidget, layout.textWidget);
            EXPECT_EQ(left, layout.labelWidget != nullptr ? XmATTACH_WIDGET : XmATTACH_FORM);
            EXPECT_EQ(bottom, c.title != nullptr ? XmATTACH_FORM : XmATTACH_NONE);
            Dimension width = 0;
            BwGetSize(layout.scaleWidget, &width, nullptr);
            EXPECT_EQ(width, 200);
        } else {
            // In a column the label is above the slider and the text below it, with the text
            // attached to the bottom of the form.
            EXPECT_EQ(topWidget, layout.labelWidget);
            EXPECT_EQ(bottomWidget, layout.textWidget);
            EXPECT_EQ(right, XmATTACH_FORM);
            unsigned char textBottom = 0;
            XtVaGetValues(layout.textWidget, XmNbottomAttachment, &textBottom, nullptr);
            EXPECT_EQ(textBottom, XmATTACH_FORM);
        }
        XtDestroyWidget(layout.form);
    }
}

TEST_F(BwScaleTextTest, ARangeTooWideForTheSliderGivesNoValueOutsideIt) {
    const struct {
        const char* label;
        float minimum;
        float maximum;
        bool widen;
        const char* lowText;
        const char* highText;
    } cases[] = {
        {"minus to plus ten million at two decimals", -1e7f, 1e7f, false, "-10000000.00", "10000000.00"},
        {"up to 21 million at two decimals", 0.0f, 2.1e7f, false, "0.00", "21000000.00"},
        {"widening", -1e7f, 1e7f, true, "-10000000.00", "10000000.00"},
    };
    constexpr size_t kCases = sizeof cases / sizeof cases[0];
    // Each case has its own scale, one below the other, all laid out before the window shows.
    BwScaleText scales[kCases];
    std::vector<int> values[kCases];
    XtVaSetValues(shell(), XmNheight, 200, nullptr);
    for (size_t i = 0; i < kCases; ++i) {
        BwScaleText& wide = scales[i];
        // A lambda without captures converts to the plain function pointer needed here, so the
        // list to fill comes in through the data pointer.
        wide.valueCallback = [](BuScaleText* scale, void* data) {
            static_cast<std::vector<int>*>(data)->push_back(scale->value);
        };
        wide.valueData = &values[i];
        wide.width = 300;
        wide.setWidenRange(cases[i].widen);
        wide.setDecimals(2);
        // Ten million at two decimals would be 1000000000 units, above the open maximum of
        // 536870911, so such a range needs care in the units. Halving each end before adding gives
        // the middle without first forming a larger sum: -1e7 and 1e7 give 0.
        wide.setFloatRange(cases[i].minimum, cases[i].maximum, cases[i].minimum / 2 + cases[i].maximum / 2);
        BwArgList args;
        args.attachForm("LR");
        if (i == 0)
            args.attachForm("T");
        else
            args.attachWidget("T", scales[i - 1].form);
        wide.create(parent, "wideScale", args);
        wide.manage();
    }
    realize();
    Display* d = display();
    for (size_t i = 0; i < kCases; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.label);
        BwScaleText& wide = scales[i];
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(wide.scaleWidget); }));
        Widget bar = ScaleBar(wide);
        ASSERT_NE(bar, nullptr);
        Dimension width = 0, height = 0;
        XtVaGetValues(bar, XmNwidth, &width, XmNheight, &height, nullptr);
        // From the slider in the middle of the trough to well beyond each end of it.
        for (const bool up : {true, false}) {
            // Puts the slider back in the middle, where the pointer presses next, so both
            // directions start from the same place.
            wide.setFloatValue(c.minimum / 2 + c.maximum / 2);
            const int from = width / 2;
            const int to = up ? width + 100 : -100;
            MovePointer(bar, from, height / 2);
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XSync(d, False);
            // Moves in four steps so that the drag passes through values in between. The target
            // lies 100 pixels past the trough, so the slider is pushed firmly against its end.
            for (int step = 1; step <= 4; ++step)
                MovePointer(bar, from + (to - from) * step / 4, height / 2);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            XSync(d, False);
            const int end = up ? wide.maximum : wide.minimum;
            // Waits for the drag to finish as well as for the end value, so the release has been
            // handled before the next direction starts.
            ASSERT_TRUE(PumpUntil([&] { return !wide.dragging && wide.value == end; }))
                << (up ? "up" : "down") << ": the value is " << wide.value;
            EXPECT_EQ(wide.floatValue(), wide.toFloat(end));
            EXPECT_EQ(fieldText(wide), up ? c.highText : c.lowText);
        }
        EXPECT_FALSE(values[i].empty());
        // Checks each value the owner was told during the drags, so a stray one on the way is
        // caught even if the last one was right.
        for (const int v : values[i]) {
            EXPECT_GE(v, wide.minimum);
            EXPECT_LE(v, wide.maximum);
        }
    }
}

// Ranges hosts send for their settings, each with a value inside.
const struct HostRange {
    const char* label;
    float minimum;
    float maximum;
    float value;
} kHostRanges[] = {
    {"0 to 10", 0, 10, 3},
    {"0 to 5000", 0, 5000, 1234.5f},
    {"minus to plus a million", -1e6f, 1e6f, -250000.25f},
    {"0 to a thousand million", 0, 1e9f, 3e8f},
    {"one value", 3, 3, 3},
    {"ends between the steps", 0.15f, 0.75f, 0.25f},
    {"below zero", -2.5e5f, -0.125f, -1000},
    {"no minimum", -FLT_MAX, 10, 2},
    {"no ends", -FLT_MAX, FLT_MAX, 0},
};

TEST_F(BwScaleTextTest, AtEveryPrecisionTheScaleStaysInsideTheRangeAndItsEndsGiveTheEndsExactly) {
    // One scale goes through every precision and range in turn, so each round also shows that
    // nothing is left over from the round before.
    scale.width = 300;
    show();
    for (int decimals = 0; decimals <= BuScaleText::kMaxDecimals; ++decimals) {
        for (const HostRange& range : kHostRanges) {
            SCOPED_TRACE(std::string(range.label) + " with " + std::to_string(decimals) + " decimals");
            // What the operator reads back: inside the range, and the text is the value shown.
            const auto readInside = [&](const char* after) {
                const float read = scale.floatValue();
                // The checks here are EXPECTs because a failed ASSERT returns nothing, which a
                // function that returns a value does not allow.
                EXPECT_GE(read, range.minimum) << after;
                EXPECT_LE(read, range.maximum) << after;
                EXPECT_EQ(fieldText(scale), shownAs(read, decimals)) << after;
                return read;
            };
            // The decimals come first, because the range is converted into units that depend on
            // them.
            scale.setDecimals(decimals);
            scale.setFloatRange(range.minimum, range.maximum, range.value);
            const float set = readInside("set");
            // unit() is the size of one step as a float. The difference is taken in double so that
            // the rounding of a float subtraction does not add to it.
            EXPECT_LE(std::fabs(static_cast<double>(set) - range.value), scale.unit()) << "off by more than a step";
            // With a single value there is no slider to move and nothing beyond it to type, so the
            // round ends here.
            if (range.minimum == range.maximum) {
                EXPECT_FALSE(XtIsSensitive(scale.scaleWidget));
                EXPECT_EQ(set, range.minimum);
                continue;
            }

            const int calledBefore = calls.value;
            // Returns the direction it clicked in, since the slider's place differs between
            // ranges; the value has to move strictly that way.
            const bool up = ClickScaleTroughAwayFromTheSlider(scale);
            ASSERT_TRUE(PumpUntil([&] { return calls.value > calledBefore; })) << "a click in the trough";
            const float paged = readInside("a click in the trough");
            EXPECT_TRUE(up ? paged > set : paged < set) << paged;

            // Control and a click in the trough move the slider onto the end on that side; the
            // end away from the slider first, so that the click lands in the trough.
            const bool firstUpper = ScaleSliderShare(scale) < 0.5;
            for (const bool upper : {firstUpper, !firstUpper}) {
                ClickScaleTrough(scale, upper, true);
                ASSERT_TRUE(PumpUntil([&] { return scale.value == (upper ? scale.maximum : scale.minimum); }))
                    << (upper ? "to the maximum" : "to the minimum");
                // Compared exactly: even where an end lies between two steps, such as 0.15 with
                // one decimal, the end of the slider must read back as that end and not as its
                // rounded neighbour.
                EXPECT_EQ(readInside("an end"), upper ? range.maximum : range.minimum);
            }

            // Typed beyond a finite end, the end; beyond an open one, the number typed.
            const bool open = range.maximum == FLT_MAX;
            // Goes past the end by the width of the range and one more: 0 to 10 gives 21. With no
            // minimum the sum rounds to the highest float, which is still finite and can be typed.
            const float beyond = open ? 1e30f : range.maximum + (range.maximum - range.minimum) + 1;
            BtStr typed;
            // Nine significant digits are enough for a float to come back unchanged from its text.
            typed.format("%.9g", static_cast<double>(beyond));
            commit(typed.cStr());
            const float taken = readInside("typed beyond the maximum");
            if (open)
                EXPECT_LE(std::fabs(static_cast<double>(taken) - beyond), scale.unit());
            else
                EXPECT_EQ(taken, range.maximum);
            // Lies below every finite minimum in the table, so it is held at that minimum; with an
            // open minimum the number itself is taken.
            commit("-1e30");
            EXPECT_EQ(readInside("typed beyond the minimum"), range.minimum == -FLT_MAX ? -1e30f : range.minimum);
        }
    }
}

}  // namespace
