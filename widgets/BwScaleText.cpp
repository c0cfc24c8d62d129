// BwScaleText: the Motif scale with a text field.
#include "widgets/BwScaleText.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Puts a slider and a text field under one owner and translates between the owner's scaled units
// and the steps in which Motif's slider counts. fitSlider picks the step size and records the
// range; from then on toSliderStep carries values to the slider and fromSliderStep carries
// positions back, both relying on sliderLow, sliderHigh and sliderUnit. User actions arrive in the
// static callbacks, which hand them to textCommitted, scaleValueChanged and scaleDragged. The
// setters and readers use the widget pointers without a check, so create must have run first.
constexpr int kGap = 5;
constexpr int kTopOffset = 7;
constexpr int kMarginTopExtra = 2;
// A range wider than this many units moves in steps of ten on page keys and clicks.
constexpr int64_t kFineRange = 9;

// Motif refuses a slider whose ends meet, warns and keeps its old range, so a range of one value
// gets a slider of one step that stands at that value.
void giveOneStepAtLeast(int& min, int& max, int& v) {
    // A reversed range is treated like an empty one: 5 to 3 becomes 5 to 6, and the maximum passed
    // in is dropped.
    if (min < max)
        return;
    // Stepping down first keeps min + 1 below from overflowing int.
    if (min == INT_MAX)
        --min;
    v = min;
    max = min + 1;
}

// C++ division cuts toward zero, so a negative quotient with a remainder needs one less: -7 / 10
// gives 0 and becomes -1. The divisor must be positive, as sliderUnit is.
int64_t floorDivide(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// The mirror case: 7 / 10 gives 0 and becomes 1, while -7 / 10 is already rounded up by the cut
// toward zero.
int64_t ceilDivide(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0 ? 1 : 0); }

}  // namespace

void BwScaleText::fitSlider(int& min, int& max, int& v) {
    giveOneStepAtLeast(min, max, v);
    sliderLow = min;
    sliderHigh = max;
    sliderUnit = 1;
    // The ends are rounded outward, which can add a step at each.
    const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    // For 0 to 100,000,000 a unit of 1 needs 100,000,002 steps, over the limit of 16,777,216; a
    // unit of 10 needs 10,000,002 and is taken. The full int range ends at a unit of 1000.
    while (span / sliderUnit + 2 > kMaxSliderSpan)
        sliderUnit *= 10;
    min = static_cast<int>(floorDivide(sliderLow, sliderUnit));
    max = static_cast<int>(ceilDivide(sliderHigh, sliderUnit));
    // Must come last, since toSliderStep reads the range and unit set above.
    v = toSliderStep(v);
}

int BwScaleText::toSliderStep(int v) const {
    const int64_t held = std::min<int64_t>(std::max(v, sliderLow), sliderHigh);
    // Adding half a unit before rounding down gives the nearest step, halves going up: with a unit
    // of 10, 14 gives step 1 and 15 gives step 2. The sum is 64-bit, so it cannot overflow near
    // INT_MAX.
    const int64_t step = floorDivide(held + sliderUnit / 2, sliderUnit);
    const int64_t low = floorDivide(sliderLow, sliderUnit);
    const int64_t high = ceilDivide(sliderHigh, sliderUnit);
    return static_cast<int>(std::min(std::max(step, low), high));
}

int BwScaleText::fromSliderStep(int step) const {
    const int64_t scaled = static_cast<int64_t>(step) * sliderUnit;
    // The outward rounding in fitSlider lets an end step overshoot the range. With a maximum of
    // 100,000,005 and a unit of 10 the last step is 10,000,001, which scales to 100,000,010 and is
    // held back to 100,000,005.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(scaled, sliderLow), sliderHigh));
}

bool BwScaleText::created() const { return form != nullptr; }

void BwScaleText::setScaleValue(int v) { XmScaleSetValue(scaleWidget, toSliderStep(v)); }

// Judges the held minimum and maximum, not the range passed to setScaleRange, so a new range
// counts here once it is stored there. A range of 0 to 9 gives 1 and 0 to 10 gives 10; the
// subtraction is 64-bit because the two ends may lie further apart than an int can hold.
int BwScaleText::pageSteps() const {
    const int64_t span = static_cast<int64_t>(maximum) - static_cast<int64_t>(minimum);
    return span > kFineRange ? 10 : 1;
}

// Range, value and page step go to Motif in one call, so the slider is not left with a new range
// around an old value.
void BwScaleText::setScaleRange(int min, int max, int v) {
    fitSlider(min, max, v);
    // The page steps follow the range: Motif leaves a slider of fewer steps than a page where it
    // is when the trough is clicked.
    XtVaSetValues(scaleWidget, XmNminimum, min, XmNmaximum, max, XmNvalue, v, XmNscaleMultiple, pageSteps(), nullptr);
}

// With a unit of 10 and a held value of 14 the slider stands on step 1, which alone would read
// back as 10; the comparison returns 14 instead. Once the slider is on step 2, the answer is 20.
int BwScaleText::scaleValue() const {
    int step = 0;
    XmScaleGetValue(scaleWidget, &step);
    // A step may be coarser than a scaled unit: on the held value's step it gives the value shown.
    if (step == toSliderStep(value))
        return value;
    return fromSliderStep(step);
}

void BwScaleText::setText(const BtStr& text) {
    XmTextFieldSetString(textWidget, const_cast<char*>(text.cStr()));
    XmTextFieldSetInsertionPosition(textWidget, text.length());
}

void BwScaleText::setTextEditable(bool editable) { BwSetTextFieldEditable(textWidget, editable); }

void BwScaleText::setScaleSensitive(bool sensitive) { XtSetSensitive(scaleWidget, sensitive ? True : False); }

bool BwScaleText::readFloatText(float* out) {
    float f = 0;
    // The finite check turns away NaN, which compares false against either limit. The caller's
    // variable is written only after both tests pass.
    if (!BwGetFloatField(textWidget, nullptr, &f, -FLT_MAX, FLT_MAX) || !std::isfinite(f))
        return false;
    *out = f;
    return true;
}

bool BwScaleText::readIntText(int* out, int min, int max) {
    return BwGetIntField(textWidget, nullptr, out, min, max) != 0;
}

void BwScaleText::create(Widget parent, const char* name) { create(parent, name, BwArgList()); }

// The text and label are made before the scale because the scale attaches itself to them.
void BwScaleText::create(Widget parent, const char* name, const BwArgList& formArgs) {
    form = BwCreateWidget(XmCreateForm, parent, name, formArgs);
    Pixel background = 0;
    // Read back from the finished form so that the scale can be given the same background below.
    XtVaGetValues(form, XmNbackground, &background, nullptr);
    const bool across = horizontal != 0;

    BwArgList textArgs;
    if (!columns.isNull)
        textArgs.add(XmNcolumns, static_cast<short>(columns.value));
    if (!marginHeight.isNull)
        textArgs.add(XmNmarginHeight, marginHeight.value);
    textArgs.attachForm(across ? "RT" : "BLR");
    textArgs.add(XmNshadowThickness, BwGetShadowThickness());
    textArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    textWidget = BwCreateManagedWidget(XmCreateTextField, form, "text", textArgs);
    setTextEditable(true);
    XtAddCallback(textWidget, XmNactivateCallback, onTextCommit, this);
    if (commitOnFocusLoss)
        XtAddCallback(textWidget, XmNlosingFocusCallback, onTextCommit, this);

    // A null label makes no widget and leaves labelWidget null, which the scale's attachments test
    // for; an empty string that is not null still makes one.
    if (!label.isNull()) {
        BwArgList labelArgs;
        labelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(labelArgs.ownXmString(label.cStr())));
        labelArgs.attachForm(across ? "LTB" : "LRT");
        labelWidget = BwCreateManagedWidget(XmCreateLabel, form, "label", labelArgs);
    }

    BwArgList scaleArgs;
    if (!title.isNull())
        scaleArgs.add(XmNtitleString, reinterpret_cast<XtArgVal>(scaleArgs.ownXmString(title.cStr())));
    if (across) {
        if (!width.isNull)
            scaleArgs.add(XmNwidth, width.value);
        scaleArgs.add(XmNorientation, XmHORIZONTAL);
    } else {
        if (!height.isNull)
            scaleArgs.add(XmNheight, height.value);
        scaleArgs.add(XmNorientation, XmVERTICAL);
    }
    scaleArgs.add(XmNshadowThickness, BwGetShadowThickness());
    scaleArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    int low = minimum;
    int high = maximum;
    int at = value;
    // Widening stretches the slider's range alone: 0 to 100 with a value of 150 gives a slider to
    // 150, while minimum and maximum stay as they are.
    if (widen) {
        if (value < low)
            low = value;
        if (value > high)
            high = value;
    }
    // From here low, high and at are slider steps, no longer scaled units.
    fitSlider(low, high, at);
    scaleArgs.add(XmNminimum, low);
    scaleArgs.add(XmNmaximum, high);
    scaleArgs.add(XmNscaleMultiple, pageSteps());
    scaleArgs.add(XmNvalue, at);
    if (!sliderMovable())
        scaleArgs.add(XmNsensitive, False);
    if (across) {
        if (labelWidget != nullptr)
            scaleArgs.attachWidgetOffset("L", labelWidget, kGap);
        else
            scaleArgs.attachForm("L");
        scaleArgs.attachWidgetOffset("R", textWidget, kGap);
        // Without a title the scale hangs from the top at an offset, 7 by default or the margin
        // plus 2, so a margin of 4 gives 6. With a title it is held at top and bottom.
        if (title.isNull()) {
            scaleArgs.attachFormOffset("T", marginHeight.isNull ? kTopOffset : marginHeight.value + kMarginTopExtra);
        } else {
            scaleArgs.attachForm("TB");
        }
    } else {
        if (labelWidget != nullptr)
            scaleArgs.attachWidgetOffset("T", labelWidget, kGap);
        else
            scaleArgs.attachForm("T");
        scaleArgs.attachForm("R");
        scaleArgs.attachWidgetOffset("B", textWidget, kGap);
    }
    scaleArgs.add(XmNbackground, background);
    scaleWidget = BwCreateManagedWidget(XmCreateScale, form, "scale", scaleArgs);
    XtAddCallback(scaleWidget, XmNvalueChangedCallback, onValueChanged, this);
    XtAddCallback(scaleWidget, XmNdragCallback, onDrag, this);
}

void BwScaleText::manage() {
    showValue();
    XtManageChild(form);
}

void BwScaleText::unmanage() { XtUnmanageChild(form); }

// Serves both Return and loss of focus, which the reason tells apart; missing call data counts as
// no loss of focus.
void BwScaleText::onTextCommit(Widget, XtPointer clientData, XtPointer callData) {
    const XmAnyCallbackStruct* data = static_cast<XmAnyCallbackStruct*>(callData);
    static_cast<BwScaleText*>(clientData)->textCommitted(data != nullptr && data->reason == XmCR_LOSING_FOCUS);
}

// Motif reports the position in slider steps, so it is turned into scaled units before the handler
// sees it.
void BwScaleText::onValueChanged(Widget, XtPointer clientData, XtPointer callData) {
    BwScaleText* scale = static_cast<BwScaleText*>(clientData);
    scale->scaleValueChanged(scale->fromSliderStep(static_cast<XmScaleCallbackStruct*>(callData)->value));
}

void BwScaleText::onDrag(Widget, XtPointer clientData, XtPointer callData) {
    BwScaleText* scale = static_cast<BwScaleText*>(clientData);
    scale->scaleDragged(scale->fromSliderStep(static_cast<XmScaleCallbackStruct*>(callData)->value));
}
