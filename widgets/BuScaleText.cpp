// BuScaleText: the toolkit-neutral half of the scale with a text field.
#include "widgets/BuScaleText.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPowersOfTen[BuScaleText::kMaxDecimals + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,
                                                                 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};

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

float BuScaleText::scale() const { return integerMode ? 1.0f : kPowersOfTen[decimalsInUse()]; }

int BuScaleText::held(int v) const { return minimum < maximum ? v : minimum; }

bool BuScaleText::sliderMovable() const { return sensitive && minimum < maximum; }

int BuScaleText::toScaled(float x) const {
    if (x == -FLT_MAX)
        return kOpenMinimumInt;
    if (x == FLT_MAX)
        return kOpenMaximumInt;
    const float rounded = std::floor(x * scale() + 0.5f);
    if (std::isnan(rounded))
        return 0;
    // Limits come from the hosts: a scaled form beyond 32 bits saturates instead of overflowing.
    if (static_cast<double>(rounded) > static_cast<double>(INT32_MAX))
        return kOpenMaximumInt;
    if (static_cast<double>(rounded) < static_cast<double>(INT32_MIN))
        return kOpenMinimumInt;
    return static_cast<int>(rounded);
}

float BuScaleText::toFloat(int v) const {
    if (v == kOpenMinimumInt)
        return -FLT_MAX;
    if (v == kOpenMaximumInt)
        return FLT_MAX;
    return static_cast<float>(v) / scale();
}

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
    if (integerMode) {
        text.format("%d", v);
    } else {
        float number = 0;
        if (v == kOpenMinimumInt)
            number = -FLT_MAX;
        else if (v == kOpenMaximumInt)
            number = FLT_MAX;
        else
            number = static_cast<float>(v) / scale();
        text.format("%.*f", decimalsInUse(), static_cast<double>(number));
    }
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
    if (!created())
        return;
    applyRange(value);
    showValueText(value);
    if (notify) {
        dragging = false;
        callValueCallback();
    }
}

void BuScaleText::setFloatRange(float min, float max, float v) { setRange(toScaled(min), toScaled(max), toScaled(v)); }

void BuScaleText::setFloatValue(float x) {
    const int v = held(toScaled(x));
    if (v == value)
        return;
    value = v;
    if (created()) {
        applyRange(value);
        showValueText(value);
    }
}

float BuScaleText::floatValue() const {
    const int v = scaleValue();
    if (integerMode)
        return static_cast<float>(v);
    return toFloat(v);
}

void BuScaleText::floatRange(float* min, float* max, float* v) const {
    *min = toFloat(minimum);
    *max = toFloat(maximum);
    *v = toFloat(value);
}

void BuScaleText::displayedFloat(float* out, float x) const {
    BtStr text;
    text.format("%.*f", decimalsInUse(), static_cast<double>(toFloat(toScaled(x))));
    float shown = 0;
    if (text.toFloat(&shown, true))
        *out = shown;
}

void BuScaleText::setDecimals(int d) {
    decimals = d;
    decimals = decimalsInUse();
    integerMode = false;
}

void BuScaleText::setSensitive(bool on) {
    sensitive = on;
    setTextEditable(on);
    setScaleSensitive(sliderMovable());
}

void BuScaleText::scaleDragged(int v) {
    v = held(v);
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
    if (widen || putBack)
        applyRange(value);
}

void BuScaleText::applyText() {
    if (integerMode) {
        int v = 0;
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
    const float low = toFloat(minimum);
    const float high = toFloat(maximum);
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
    value = held(toScaled(f));
    applyRange(value);
    showValueText(value);
    callValueCallback();
}

void BuScaleText::textCommitted(bool) {
    dragging = false;
    applyText();
    if (textCommitCallback != nullptr)
        textCommitCallback(this, textCommitData);
}
