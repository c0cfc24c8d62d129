// BuScaleText: the toolkit-neutral half of a number shown twice, as a slider and as text: the
// value, range and decimals, the conversions, the text, and when the owner is called back.
#pragma once

#include <cstdint>

#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

/// Every number is held as a 32-bit integer in scaled units. In integer mode a unit is 1; in
/// decimal mode it is 10 to the power of minus the decimals, unless the decimal range, or a value
/// given with an open end, would then not fit between the open ends: the unit is then made ten,
/// a hundred, ... times coarser until it does (0 to 10 with nine decimals is held in units of 1e-7).
/// Two integers stand for the open ends, which as decimal values are the lowest and highest finite
/// floats; a value whose scaled form would not fit 32 bits saturates to the open end on its side
/// (not a number gives 0). Decimals are held within 0 to kMaxDecimals. Unless the range widens,
/// every value is held inside [minimum, maximum], and in decimal mode the ends read back as the
/// decimal ends that were set, exactly. A range whose minimum is not below its maximum holds one
/// value, the minimum: the slider is insensitive and every value set, dragged, clicked or typed
/// becomes the minimum. The owner sets the configuration before create; the toolkit half calls
/// scaleDragged, scaleValueChanged and textCommitted from its widgets' callbacks.
class BuScaleText {
public:
    using Callback = void (*)(BuScaleText* scale, void* data);

    static constexpr int32_t kOpenMinimumInt = -536870911;
    static constexpr int32_t kOpenMaximumInt = 536870911;
    /// The most decimals: with more, no value from 1 up has a scaled form within 32 bits.
    static constexpr int32_t kMaxDecimals = 9;

    BuScaleText() = default;
    virtual ~BuScaleText();
    BuScaleText(const BuScaleText&) = delete;
    BuScaleText& operator=(const BuScaleText&) = delete;

    virtual void setWidenRange(bool widen);
    virtual bool widenRange() const;
    /// The widgets exist.
    virtual bool created() const = 0;
    /// Moves the slider to the scaled value.
    virtual void setScaleValue(int value) = 0;
    /// The slider's minimum, maximum and value together.
    virtual void setScaleRange(int minimum, int maximum, int value) = 0;
    /// The slider's position in scaled units.
    virtual int scaleValue() const = 0;
    virtual void setText(const BtStr& text) = 0;
    virtual void setTextEditable(bool editable) = 0;
    virtual void setScaleSensitive(bool sensitive) = 0;
    /// The text as a finite decimal number; false for anything else.
    virtual bool readFloatText(float* out) = 0;
    /// The text as an integer within [minimum, maximum]; false for anything else.
    virtual bool readIntText(int* out, int minimum, int maximum) = 0;

    /// Sets the three scaled integers; once created, applies the range and shows the value's
    /// text. No callback.
    void setRange(int minimum, int maximum, int value);
    /// Nothing when equal to the value; otherwise sets it and, once created, applies the range,
    /// shows the text and, with notify, ends a drag and calls the value callback.
    void setValue(int value, bool notify);
    /// setRange with each decimal converted (toScaled), in decimal mode after the unit was fitted
    /// to the ends and the value.
    void setFloatRange(float minimum, float maximum, float value);
    /// Nothing when the converted value is the held one; otherwise as setValue without callback.
    /// A value the unit cannot hold makes it coarser first.
    void setFloatValue(float value);
    /// The slider's position (the widgets must exist) held inside the range, as a decimal outside
    /// integer mode.
    float floatValue() const;
    void floatRange(float* minimum, float* maximum, float* value) const;
    /// x as the text field would show it with the decimals, read back.
    void displayedFloat(float* out, float x) const;
    /// Decimal mode with d decimals, held within 0 to kMaxDecimals.
    void setDecimals(int d);
    /// The text's editability and the slider's sensitivity together; while the range holds one
    /// value the slider stays insensitive.
    void setSensitive(bool sensitive);
    static float openMinimum();
    static float openMaximum();
    static int openMinimumInt() { return kOpenMinimumInt; }
    static int openMaximumInt() { return kOpenMaximumInt; }

    /// The scaled integer of a decimal value, rounding halves upward.
    int toScaled(float x) const;
    /// The decimal value of a scaled integer; in decimal mode the scaled ends give the decimal
    /// ends that were set, and the integers between them values between those.
    float toFloat(int v) const;
    /// The decimal value of one scaled unit (1 in integer mode).
    double unit() const;

    /// A drag of the slider reached v.
    void scaleDragged(int v);
    /// The slider was released or clicked at v.
    void scaleValueChanged(int v);
    /// Return was pressed in the text field, or it lost the focus.
    void textCommitted(bool focusLost);
    /// The value on the slider and in the text.
    void showValue();
    /// The text of the scaled value.
    void showValueText(int v);

    /// Also take the text over when the field loses the keyboard focus.
    bool commitOnFocusLoss = false;
    /// Stretch the slider's range around a value outside it instead of holding the value inside.
    bool widen = false;
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t value = 0;
    /// Slider left to right with the text at the right (1), or upright with the text below (0).
    int32_t horizontal = 1;
    /// The slider's width (horizontal) or height (vertical) in pixels.
    BtNullable<int> width;
    BtNullable<int> height;
    /// The text field's width in characters and its margin height.
    BtNullable<int> columns;
    BtNullable<int> marginHeight;
    /// The label before the slider and the title on it; none while null.
    BtStr label;
    BtStr title;
    Callback dragStartCallback = nullptr;
    void* dragStartData = nullptr;
    Callback valueCallback = nullptr;
    void* valueData = nullptr;
    Callback textCommitCallback = nullptr;
    void* textCommitData = nullptr;
    int32_t decimals = 0;
    bool integerMode = true;
    bool dragging = false;

protected:
    /// setScaleRange around v: with widening, the slider's ends stretched to take it; a range of
    /// one value gives that value and an insensitive slider.
    void applyRange(int v);
    /// The owner wants the slider sensitive and the range holds more than one value.
    bool sliderMovable() const;

private:
    /// decimals held within 0 to kMaxDecimals.
    int decimalsInUse() const;
    /// Scaled units per decimal 1 are 10 to this power: the decimals in use less the coarsening (0
    /// in integer mode).
    int exponent() const;
    /// The decimal value of a scaled integer, the open ends mapped but not the range's ends.
    float plainFloat(int v) const;
    /// The coarsening under which the finite ends and x fit between the open ends.
    int coarseningFor(float low, float high, float x) const;
    /// Decimal mode: the coarsening for the decimal ends and x, then the scaled ends from the
    /// decimal ends, which are kept.
    void fitUnit(float low, float high, float x);
    /// x held inside [low, high] in decimal mode unless the range widens; low when the range holds
    /// one value.
    float heldBetween(float x, float low, float high) const;
    /// The decimal ends: those last set while the scaled ends are still the ones made of them, the
    /// scaled ends converted once an owner set them itself.
    float decimalMinimum() const;
    float decimalMaximum() const;
    void keepDecimalEnds(float low, float high);
    /// The held value of a decimal, the unit first made coarse enough for it in decimal mode.
    int scaledToHold(float x);
    /// v held inside [minimum, maximum] unless the range widens; the minimum when the range holds
    /// one value.
    int held(int v) const;
    void applyText();
    void callValueCallback();

    /// The owner's last setSensitive.
    bool sensitive = true;
    /// How many powers of ten coarser than the decimals one scaled unit is.
    int coarsening = 0;
    /// The decimal ends last set (decimal mode), which the scaled ends read back as, and the scaled
    /// ends they were made into.
    float floatMinimum = 0;
    float floatMaximum = 100;
    int32_t endsScaledFrom[2] = {0, 100};
};
