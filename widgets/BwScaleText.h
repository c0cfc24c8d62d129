// BwScaleText: the Motif scale with a text field: a form holding an XmScale, the text field
// "text" and an optional label.
#pragma once

#include "widgets/BuScaleText.h"
#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The form (named by the owner) holds "text", "label" when the label is set, and "scale". The
/// widgets are destroyed with their parent; typed text that cannot be read is refused quietly.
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

private:
    static void onTextCommit(Widget, XtPointer clientData, XtPointer callData);
    static void onValueChanged(Widget, XtPointer clientData, XtPointer callData);
    static void onDrag(Widget, XtPointer clientData, XtPointer callData);
};
