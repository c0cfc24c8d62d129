// BuScaleText: the toolkit-neutral half of the scale with a text field.
#include "widgets/BuScaleText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// The largest scaled form of a finite value: the integers from the open ends outward would be
// taken for an open end or lie beyond it.
constexpr double kLargestHeld = BuScaleText::kOpenMaximumInt - 1;

// Exact comparison is enough, because the open ends are these constants themselves and not
// computed values. Infinities do not match; coarseningFor excludes them separately.
bool isOpenEnd(float x) { return x == -FLT_MAX || x == FLT_MAX; }

// x times 10 to the power e, in double precision: a float's 24 bits would round a scaled form of
// up to 29 bits by more than a unit.
double scaledOf(double x, int e) { return e >= 0 ? x * std::pow(10.0, e) : x / std::pow(10.0, -e); }

// v divided by 10 to the power e.
double decimalOf(double v, int e) { return e >= 0 ? v / std::pow(10.0, e) : v * std::pow(10.0, -e); }

}  // namespace

BuScaleText::~BuScaleText() = default;

void BuScaleText::setWidenRange(bool on) { widen = on; }

bool BuScaleText::widenRange() const { return widen; }

float BuScaleText::openMinimum() { return -FLT_MAX; }

float BuScaleText::openMaximum() { return FLT_MAX; }

int BuScaleText::decimalsInUse() const {
    // Owners may set the field directly, so it is held here and not only in setDecimals.
    return decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
}

// Can be negative: with no decimals and a coarsening of 1 it is -1, so one scaled unit stands for
// 10.
int BuScaleText::exponent() const { return integerMode ? 0 : decimalsInUse() - coarsening; }

double BuScaleText::unit() const { return decimalOf(1.0, exponent()); }

// The one-value test comes before the widen test, so even a widening scale holds the minimum when
// its range is empty or reversed.
int BuScaleText::held(int v) const {
    if (minimum >= maximum)
        return minimum;
    if (widen)
        return v;
    return v < minimum ? minimum : (v > maximum ? maximum : v);
}

// Integer mode passes x through because held() limits it after conversion. The negated comparison
// also sends an end that is not a number to low.
float BuScaleText::heldBetween(float x, float low, float high) const {
    if (widen || integerMode)
        return x;
    if (!(low < high))
        return low;
    return x < low ? low : (x > high ? high : x);
}

// The comparison notices an owner that assigned minimum directly. With one decimal, an end set as
// 0.25 is scaled to 3 but still reads back as 0.25; once the owner writes 5 into minimum, the
// result is 0.5.
float BuScaleText::decimalMinimum() const { return minimum == endsScaledFrom[0] ? floatMinimum : plainFloat(minimum); }

float BuScaleText::decimalMaximum() const { return maximum == endsScaledFrom[1] ? floatMaximum : plainFloat(maximum); }

void BuScaleText::keepDecimalEnds(float low, float high) {
    floatMinimum = low;
    floatMaximum = high;
    endsScaledFrom[0] = minimum;
    endsScaledFrom[1] = maximum;
}

bool BuScaleText::sliderMovable() const { return sensitive && minimum < maximum; }

int BuScaleText::toScaled(float x) const {
    if (x == -FLT_MAX)
        return kOpenMinimumInt;
    if (x == FLT_MAX)
        return kOpenMaximumInt;
    const double rounded = std::floor(scaledOf(x, exponent()) + 0.5);
    // Tested before the limits, since comparisons with not-a-number are false and the cast below
    // would then be undefined.
    if (std::isnan(rounded))
        return 0;
    // Limits come from the hosts: a scaled form beyond 32 bits saturates instead of overflowing.
    if (rounded > static_cast<double>(INT32_MAX))
        return kOpenMaximumInt;
    if (rounded < static_cast<double>(INT32_MIN))
        return kOpenMinimumInt;
    return static_cast<int>(rounded);
}

float BuScaleText::plainFloat(int v) const {
    if (v == kOpenMinimumInt)
        return -FLT_MAX;
    if (v == kOpenMaximumInt)
        return FLT_MAX;
    const double x = decimalOf(v, exponent());
    // With a coarse unit, rounding up can take x just past the float range, where the cast would
    // be undefined.
    return x < -FLT_MAX ? -FLT_MAX : (x > FLT_MAX ? FLT_MAX : static_cast<float>(x));
}

float BuScaleText::toFloat(int v) const {
    // The scaled ends are the decimal ends rounded to a unit; they read back as the ends themselves.
    if (!integerMode && v == minimum)
        return decimalMinimum();
    if (!integerMode && v == maximum)
        return decimalMaximum();
    return plainFloat(v);
}

// Starts from no coarsening each time, so the result does not depend on the current unit. For 0 to
// 10 with nine decimals the scaled end goes 1e10, 1e9, 1e8; the last fits, giving 2. Each pass
// divides a finite number by ten, so the loop ends.
int BuScaleText::coarseningFor(float low, float high, float x) const {
    double largest = 0;
    for (const float each : {low, high, x}) {
        if (std::isfinite(each) && !isOpenEnd(each))
            largest = std::max(largest, std::fabs(static_cast<double>(each)));
    }
    int coarser = 0;
    while (std::floor(scaledOf(largest, decimalsInUse() - coarser) + 0.5) > kLargestHeld)
        ++coarser;
    return coarser;
}

// The order matters: toScaled reads coarsening through exponent(), and keepDecimalEnds records the
// scaled ends just computed.
void BuScaleText::fitUnit(float low, float high, float x) {
    coarsening = coarseningFor(low, high, x);
    minimum = toScaled(low);
    maximum = toScaled(high);
    keepDecimalEnds(low, high);
}

// The unit only gets coarser here, never finer. After a refit the member value is still in the old
// unit, so the caller must store the result.
int BuScaleText::scaledToHold(float x) {
    const float low = decimalMinimum();
    const float high = decimalMaximum();
    x = heldBetween(x, low, high);
    if (!integerMode && coarseningFor(low, high, x) > coarsening)
        fitUnit(low, high, x);
    return held(toScaled(x));
}

// The stretching is local: with 0 to 100 and v = 150 the slider gets 0 to 150 while maximum stays
// 100, so a later value inside the range shrinks the slider back.
void BuScaleText::applyRange(int v) {
    setScaleSensitive(sliderMovable());
    if (minimum >= maximum) {
        setScaleRange(minimum, maximum, minimum);
        return;
    }
    int low = minimum;
    int high = maximum;
    if (widen) {
        if (v < low)
            low = v;
        if (v > high)
            high = v;
    }
    setScaleRange(low, high, v);
}

void BuScaleText::showValueText(int v) {
    BtStr text;
    if (integerMode)
        text.format("%d", v);
    else
        text.format("%.*f", decimalsInUse(), static_cast<double>(toFloat(v)));
    setText(text);
}

void BuScaleText::showValue() {
    setScaleValue(value);
    showValueText(value);
}

void BuScaleText::callValueCallback() {
    if (valueCallback != nullptr)
        valueCallback(this, valueData);
}

void BuScaleText::setRange(int min, int max, int v) {
    minimum = min;
    maximum = max;
    // plainFloat is used because toFloat could return the decimal ends kept from the previous
    // range.
    keepDecimalEnds(plainFloat(min), plainFloat(max));
    value = held(v);
    if (created()) {
        applyRange(value);
        showValueText(value);
    }
}

void BuScaleText::setValue(int v, bool notify) {
    v = held(v);
    if (v == value)
        return;
    value = v;
    // Before creation the value is only stored, and notify has no effect.
    if (!created())
        return;
    applyRange(value);
    showValueText(value);
    if (notify) {
        dragging = false;
        callValueCallback();
    }
}

void BuScaleText::setFloatRange(float min, float max, float v) {
    if (integerMode) {
        setRange(toScaled(min), toScaled(max), toScaled(v));
        return;
    }
    // v is limited before the unit is fitted, so a far-off value does not coarsen it: 1e9 in a
    // range of 0 to 1 counts as 1. A widening scale keeps v and fits the unit to it.
    const float at = heldBetween(v, min, max);
    fitUnit(min, max, at);
    value = held(toScaled(at));
    if (created()) {
        applyRange(value);
        showValueText(value);
    }
}

void BuScaleText::setFloatValue(float x) {
    const int coarseningBefore = coarsening;
    const int v = scaledToHold(x);
    // An equal integer is the same number only in the same unit: 5 means 0.05 in hundredths but
    // 0.5 in tenths.
    if (v == value && coarsening == coarseningBefore)
        return;
    value = v;
    if (created()) {
        applyRange(value);
        showValueText(value);
    }
}

float BuScaleText::floatValue() const {
    const int v = held(scaleValue());
    if (integerMode)
        return static_cast<float>(v);
    return toFloat(v);
}

void BuScaleText::floatRange(float* min, float* max, float* v) const {
    *min = toFloat(minimum);
    *max = toFloat(maximum);
    *v = toFloat(value);
}

// Goes through the same conversion as a stored value, so x shows the same rounding and range ends.
// *out keeps its content when the text does not read back.
void BuScaleText::displayedFloat(float* out, float x) const {
    BtStr text;
    text.format("%.*f", decimalsInUse(), static_cast<double>(toFloat(toScaled(x))));
    float shown = 0;
    if (text.toFloat(&shown, true))
        *out = shown;
}

// The scaled ends and value keep their integers and change meaning: 0 to 100 becomes 0 to 1 with
// two decimals. Mode and coarsening are set before plainFloat uses them. The widgets are not
// refreshed.
void BuScaleText::setDecimals(int d) {
    decimals = d;
    decimals = decimalsInUse();
    integerMode = false;
    coarsening = 0;
    keepDecimalEnds(plainFloat(minimum), plainFloat(maximum));
}

void BuScaleText::setSensitive(bool on) {
    sensitive = on;
    setTextEditable(on);
    setScaleSensitive(sliderMovable());
}

void BuScaleText::scaleDragged(int v) {
    v = held(v);
    // The start callback runs once per drag and before value changes, so the owner can still read
    // the old value in it.
    if (!dragging) {
        dragging = true;
        if (dragStartCallback != nullptr)
            dragStartCallback(this, dragStartData);
    }
    if (v != value) {
        value = v;
        showValueText(v);
        callValueCallback();
    }
}

void BuScaleText::scaleValueChanged(int v) {
    dragging = false;
    // A slider that stood off the one value of its range is put back.
    const bool putBack = v != held(v);
    v = held(v);
    if (v != value) {
        value = v;
        showValueText(v);
        callValueCallback();
    }
    // A widened slider is fitted to the value only here, after the release, and not while it is
    // being dragged.
    if (widen || putBack)
        applyRange(value);
}

void BuScaleText::applyText() {
    if (integerMode) {
        int v = 0;
        // An integer outside the range is refused and the old text restored, whereas decimal mode
        // moves the number to the nearer end.
        if (!readIntText(&v, minimum, maximum)) {
            showValueText(value);
            return;
        }
        v = held(v);
        setScaleValue(v);
        value = v;
        callValueCallback();
        return;
    }
    // The ends are read before scaledToHold, which may refit the unit and rewrite the scaled ends.
    const float low = decimalMinimum();
    const float high = decimalMaximum();
    float f = 0;
    if (!readFloatText(&f)) {
        showValueText(value);
        return;
    }
    if (!widen) {
        if (f < low)
            f = low;
        else if (f > high)
            f = high;
    }
    value = scaledToHold(f);
    applyRange(value);
    showValueText(value);
    // Called even when the typed number equals the old value, unlike after a drag or click.
    callValueCallback();
}

// The commit callback comes after any value callback, and also runs when the text was unreadable
// and has been replaced by the old value.
void BuScaleText::textCommitted(bool) {
    dragging = false;
    applyText();
    if (textCommitCallback != nullptr)
        textCommitCallback(this, textCommitData);
}
