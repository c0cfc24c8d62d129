// BwScaleText: the Motif scale with a text field: a form holding an XmScale, the text field
// "text" and an optional label.
#pragma once

#include <climits>
#include <cstdint>

#include "widgets/BuScaleText.h"
#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The form (named by the owner) holds "text", "label" when the label is set, and "scale". The
/// widgets are destroyed with their parent; typed text that cannot be read is refused quietly.
/// Motif's slider spans at most kMaxSliderSpan of its steps, so a wider scaled range is laid on a
/// slider whose steps are 10, 100, ... scaled units each; every value the slider gives lies within
/// the range it was last given, both ends included. While the slider stands on the step of the
/// held value, it gives that value.
class BwScaleText : public BuScaleText {
public:
    BwScaleText() = default;

    bool created() const override;
    void setScaleValue(int value) override;
    void setScaleRange(int minimum, int maximum, int value) override;
    int scaleValue() const override;
    /// Sets the field's string and puts the insertion cursor after it.
    void setText(const BtStr& text) override;
    void setTextEditable(bool editable) override;
    void setScaleSensitive(bool sensitive) override;
    bool readFloatText(float* out) override;
    bool readIntText(int* out, int minimum, int maximum) override;

    /// Builds the widgets; the form is left unmanaged.
    void create(Widget parent, const char* name, const BwArgList& formArgs);
    void create(Widget parent, const char* name);
    /// Shows the value on the slider and in the text, then manages the form.
    void manage();
    void unmanage();

    Widget form = nullptr;
    Widget labelWidget = nullptr;
    Widget scaleWidget = nullptr;
    Widget textWidget = nullptr;

    /// The widest range, in slider steps, that Motif's scale places exactly: it takes up to
    /// INT_MAX / 2, but reckons the slider's place in single precision, which beyond 2^24 steps
    /// misses its ends.
    static constexpr int kMaxSliderSpan = 1 << 24;

private:
    /// The slider's minimum, maximum and value, in its own steps, for a range and value in scaled
    /// units; the range and the step are kept for the conversions back.
    void fitSlider(int& minimum, int& maximum, int& value);
    /// The slider's position nearest the scaled value, within the slider's range.
    int toSliderStep(int value) const;
    /// The scaled value of a slider position, within the range last given to the slider; its end
    /// positions give the range's ends.
    int fromSliderStep(int step) const;
    /// The steps a click in the trough moves: ten over a range of more than nine units, else one.
    int pageSteps() const;

    /// The range last given to the slider, in scaled units, and the scaled units of one step.
    int sliderLow = 0;
    int sliderHigh = 100;
    int64_t sliderUnit = 1;

    static void onTextCommit(Widget, XtPointer clientData, XtPointer callData);
    static void onValueChanged(Widget, XtPointer clientData, XtPointer callData);
    static void onDrag(Widget, XtPointer clientData, XtPointer callData);
};
