// BwTextField: text access, editability, numeric input and labelled fields.
#include "widgets/BwTextField.h"

#include "toolkit/BtTextValidator.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwMessageBox.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

constexpr int kLabelGap = 5;

// The modifier lists decide which Return presses match. A modifier that is not named does not
// matter, so in the single-line tables Ctrl+Return activates as well as plain Return, while Shift,
// Meta or Alt rule the match out.
const char* const kEditableTranslations = ":<Key>osfActivate: activate()\n~s ~m ~a <Key>Return: activate()";
// An event with nothing after its colon is bound to no action. The entries must be present,
// because overriding merges tables and a left-out event would keep its former activate().
const char* const kReadOnlyTranslations = ":<Key>osfActivate:\n~s ~m ~a <Key>Return:";
// The added "c" requires Ctrl, so plain Return is not matched here and keeps the binding the
// multi-line widget already has.
const char* const kMultiLineEditableTranslations = ":<Key>osfActivate: activate()\n~s c ~m ~a <Key>Return: activate()";
const char* const kMultiLineReadOnlyTranslations = ":<Key>osfActivate:\n~s c ~m ~a <Key>Return:";

// The four tables, parsed on first use and shared by every field for the process.
XtTranslations returnTranslations(bool multiLine, bool editable) {
    static XtTranslations tables[2][2] = {};
    // The flags index as 0 or 1: a read-only multi-line text uses tables[1][0]. The reference lets
    // the parsed table be stored straight into its slot.
    XtTranslations& table = tables[multiLine][editable];
    if (table == nullptr) {
        const char* text = multiLine ? (editable ? kMultiLineEditableTranslations : kMultiLineReadOnlyTranslations)
                                     : (editable ? kEditableTranslations : kReadOnlyTranslations);
        table = XtParseTranslationTable(text);
    }
    return table;
}

// Takes ownership of text that Motif allocated for the caller, so the copy has to be made before
// the memory is freed. A null pointer, as Motif returns when nothing is selected, can go through
// here because XtFree ignores null.
BtStr takeXtText(char* text) {
    BtStr value(text);
    XtFree(text);
    return value;
}

BtStr trimmedRight(BtStr text) {
    text.trimRight();
    return text;
}

// The resource of the widget as a colour of the default colormap; false when it is not set or
// names no colour.
bool colourResource(Widget widget, const char* name, Pixel* pixel) {
    String value = nullptr;
    // The offset is 0 because the base address handed over below is that of the value itself. The
    // null default leaves the value null when the resource database has no matching entry.
    XtResource resource = {const_cast<String>(name), const_cast<String>(XmCBackground), const_cast<String>(XmRString),
                           sizeof(String), 0, const_cast<String>(XmRString), nullptr};
    // The lookup follows the widget's own name and class path in the resource database. Since the
    // class is "Background", a general entry such as "*Background" answers for whichever name is
    // asked.
    XtGetApplicationResources(widget, &value, &resource, 1, nullptr, 0);
    if (value == nullptr)
        return false;
    Display* display = XtDisplayOfObject(widget);
    XColor shown, exact;
    // The server fills in both the colour it can display and the exact one from its database; the
    // pixel comes from the former. An unknown name or a full colormap fails here and leaves the
    // caller's pixel untouched.
    if (!XAllocNamedColor(display, DefaultColormap(display, DefaultScreen(display)), value, &shown, &exact))
        return false;
    *pixel = shown.pixel;
    return true;
}

Pixel foregroundOf(Widget widget) {
    Pixel foreground = 0;
    XtVaGetValues(widget, XmNforeground, &foreground, nullptr);
    return foreground;
}

// Motif derives the shadows from the background and the widget's colormap. It also computes a
// foreground and a select colour, which are dropped, so the text colour stays as it was.
void shadowsOf(Widget widget, Pixel background, Pixel* top, Pixel* bottom) {
    Colormap colormap = 0;
    XtVaGetValues(widget, XmNcolormap, &colormap, nullptr);
    Pixel foreground = 0, select = 0;
    XmGetColors(XtScreenOfObject(widget), colormap, background, &foreground, top, bottom, &select);
}

void setEditable(Widget text, bool editable, bool multiLine) {
    // The old state must be read before the resource is set, or the comparison below would find no
    // change and the key bindings would never be switched. Calls that keep the state skip the
    // override and leave the present bindings alone.
    const bool was = BwIsEditable(text);
    Pixel background = 0;
    const int found = BwTextFieldBackground(&background, text, editable);
    XtVaSetValues(text, XmNeditable, editable ? True : False, nullptr);
    if (was != editable)
        XtOverrideTranslations(text, returnTranslations(multiLine, editable));
    if (found) {
        BwSetBackgroundColor(text, background);
        XtVaSetValues(text, XmNhighlightColor, foregroundOf(text), nullptr);
    }
}

void selectAllOnTabRelease(Widget widget, XtPointer, XEvent* event, Boolean*) {
    // Index 0 is the key's unshifted symbol, so Shift+Tab counts too. When Tab moves the focus
    // into a field, the press goes to the previous widget and the release arrives here, which
    // selects the text of the field just entered.
    if (event->type == KeyRelease && XLookupKeysym(&event->xkey, 0) == XK_Tab)
        BwTextFieldSelectAll(widget);
}

void activateOnLosingFocus(Widget widget, XtPointer, XtPointer callData) {
    // The call data is passed on as received, so its reason is still that of losing the focus, and
    // an activate callback can tell this from a pressed key.
    XtCallCallbacks(widget, XmNactivateCallback, callData);
}

// Shows every refusal of the base validator in an error box over the parent widget.
class MotifValidator : public BtTextValidator {
public:
    MotifValidator(const char* fieldName, Widget parent) : BtTextValidator(fieldName), parent(parent) {}
    void showMessage(const BtStr& message) override { BwErrorBox(parent, message); }

private:
    Widget parent;
};

// The widget's text read by the base validator, refusals shown over the widget's parent.
int checkedInt(const BtStr& text, Widget widget, const char* fieldName, int* result, int minimum, int maximum) {
    // The validator lives for this one check. Its message box hangs on the parent, so the widget
    // needs one.
    MotifValidator validator(fieldName, XtParent(widget));
    return validator.checkInt(text, result, minimum, maximum) ? 1 : 0;
}

int checkedFloat(const BtStr& text, Widget widget, const char* fieldName, float* result, float minimum,
                 float maximum) {
    MotifValidator validator(fieldName, XtParent(widget));
    return validator.checkFloat(text, result, minimum, maximum) ? 1 : 0;
}

Widget createFieldForm(Widget parent, const char* baseName, const BwArgList& formArgs) {
    // With the base name "port" the form is called "portForm". It is returned unmanaged so that
    // the callers can fill it first.
    const BtStr name = BtStr(baseName) + "Form";
    return BwCreateWidget(XmCreateForm, parent, name.cStr(), formArgs);
}

// The text field right of the widget left of it, offset 5 or the arguments' own "leftOffset".
Widget createFormField(Widget form, const char* baseName, Widget left, int columns, const BwArgList& extra) {
    BwArgList args(extra);
    // The gap has to be known before the attachment is made: a "leftOffset" of 12 in the arguments
    // gives 12 here, none gives 5.
    XtArgVal offset = kLabelGap;
    extra.find(XmNleftOffset, &offset);
    // No right attachment is added, so unless the arguments bring one the width follows from the
    // columns and does not stretch with the form.
    args.attachForm("TB");
    args.attachWidgetOffset("L", left, static_cast<int>(offset));
    args.add(XmNcolumns, columns);
    args.add(XmNshadowThickness, BwGetShadowThickness());
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    const BtStr name = BtStr(baseName) + "TextField";
    return BwCreateManagedWidget(XmCreateTextField, form, name.cStr(), args);
}

}  // namespace

BtStr BwTextFieldGetString(Widget textField) { return trimmedRight(takeXtText(XmTextFieldGetString(textField))); }

void BwTextFieldSetString(Widget textField, const BtStr& text) {
    // The field's side is trimmed but the new text is not. A field holding "12  " is left alone
    // when given "12", whereas "12 " is written every time, even over an identical "12 ".
    if (BwTextFieldGetString(textField) == BtStr(text.cStr()))
        return;
    // Setting the string runs the field's value-changed callbacks. The comparison above therefore
    // also ends the loop when such a callback writes the same text back.
    XmTextFieldSetString(textField, const_cast<char*>(text.cStr()));
    XmTextFieldSetInsertionPosition(textField, XmTextFieldGetLastPosition(textField));
}

BtStr BwTextGetString(Widget text) { return trimmedRight(BwTextGetStringRaw(text)); }

BtStr BwTextGetStringRaw(Widget text) { return takeXtText(XmTextGetString(text)); }

void BwTextSetString(Widget text, const BtStr& value) {
    // Trailing white space counts on both sides here, so "a" replaces "a" followed by a line
    // break, which a trimmed comparison would miss.
    if (BwTextGetStringRaw(text) == BtStr(value.cStr()))
        return;
    XmTextSetString(text, const_cast<char*>(value.cStr()));
    XmTextSetInsertionPosition(text, XmTextGetLastPosition(text));
}

void BwTextSetInt(Widget text, int value) {
    BtStr number;
    number.format("%d", value);
    BwTextSetString(text, number);
}

// The comparison is made on text, not on numbers: a field showing "007" is rewritten to "7" when
// given 7, while one showing "7" keeps its cursor.
void BwTextFieldSetInt(Widget textField, int value) {
    BtStr number;
    number.format("%d", value);
    BwTextFieldSetString(textField, number);
}

// Changes too small for the format do not touch the widget: with "%.1f", 2.51 over a shown "2.5"
// formats to the same text.
void BwTextSetFloat(Widget text, const char* format, float value) { BwTextSetString(text, BtFormatFloat(format, value)); }

void BwTextFieldSetFloat(Widget textField, const char* format, float value) {
    BwTextFieldSetString(textField, BtFormatFloat(format, value));
}

BtStr BwTextGetSelection(Widget text) { return takeXtText(XmTextGetSelection(text)); }

BtStr BwTextFieldGetSelection(Widget textField) { return takeXtText(XmTextFieldGetSelection(textField)); }

void BwTextClearSelection(Widget text) { XmTextClearSelection(text, CurrentTime); }

void BwTextFieldClearSelection(Widget textField) { XmTextFieldClearSelection(textField, CurrentTime); }

void BwTextFieldSelectAll(Widget textField) {
    XmTextFieldSetSelection(textField, 0, XmTextFieldGetLastPosition(textField), CurrentTime);
}

void BwSelectAllOnTab(Widget textField) {
    // Xt keeps one registration per procedure and client data, so calling this twice for a field
    // still selects once per release.
    XtAddEventHandler(textField, KeyReleaseMask, False, selectAllOnTabRelease, nullptr);
}

void BwActivateOnLosingFocus(Widget text, XtPointer data) {
    // Unlike event handlers, callbacks are added again on each call; a second call would run the
    // activate list twice per loss of focus.
    XtAddCallback(text, XmNlosingFocusCallback, activateOnLosingFocus, data);
}

void BwSetShownAndSensitive(Widget widget, bool on) {
    // An unmapped widget is still managed, so it keeps its place in the layout and its neighbours
    // do not move when it is hidden.
    XtVaSetValues(widget, XmNmappedWhenManaged, on ? True : False, nullptr);
    XtSetSensitive(widget, on ? True : False);
}

int BwTextFieldBackground(Pixel* pixel, Widget widget, bool editable) {
    Pixel found = 0;
    // The pixel is written only on success, which is why callers must test the result before using
    // it.
    if (colourResource(widget, editable ? "textFieldBackground" : "readOnlyBackground", &found)) {
        *pixel = BwContrastSelectColor(widget, found);
        return 1;
    }
    // Entries given by class already match the lookup above, so this one serves entries that name
    // "background" itself.
    if (colourResource(widget, XmNbackground, &found)) {
        *pixel = found;
        return 1;
    }
    return 0;
}

void BwSetBackgroundColor(Widget widget, Pixel pixel) {
    Pixel top = 0, bottom = 0;
    shadowsOf(widget, pixel, &top, &bottom);
    // Motif does not recompute the shadows when only the background is set, so all three go
    // together; otherwise the old shadows would surround the new colour.
    XtVaSetValues(widget, XmNbackground, pixel, XmNtopShadowColor, top, XmNbottomShadowColor, bottom, nullptr);
}

void BwSetTextFieldEditable(Widget textField, bool editable) { setEditable(textField, editable, false); }

void BwSetMultiLineEditable(Widget text, bool editable) { setEditable(text, editable, true); }

void BwSetTextEditable(Widget text, bool editable) {
    Pixel background = 0;
    // Leaving here also leaves "editable" as it was, unlike setEditable, which changes the state
    // whether or not a colour is found. The Return bindings are not switched in this function at
    // all.
    if (!BwTextFieldBackground(&background, text, editable))
        return;
    Pixel top = 0, bottom = 0;
    shadowsOf(text, background, &top, &bottom);
    XtVaSetValues(text, XmNbackground, background, XmNtopShadowColor, top, XmNbottomShadowColor, bottom, XmNeditable,
                  editable ? True : False, XmNhighlightColor, foregroundOf(text), nullptr);
    Widget scrolled = XtParent(text);
    // A text that is not directly inside a scrolled window is finished at this point, with its own
    // colours set.
    if (!XmIsScrolledWindow(scrolled))
        return;
    Widget horizontal = nullptr, vertical = nullptr;
    XtVaGetValues(scrolled, XmNhorizontalScrollBar, &horizontal, XmNverticalScrollBar, &vertical, nullptr);
    for (Widget bar : {horizontal, vertical}) {
        // A scrolled window may lack either bar, and its resource is then null.
        if (bar != nullptr)
            XtVaSetValues(bar, XmNbackground, background, XmNtopShadowColor, top, XmNbottomShadowColor, bottom,
                          nullptr);
    }
}

void BwSetTextFieldSensitive(Widget textField, bool sensitive) {
    Pixel background = 0;
    // The sensitivity stands in for editability in the lookup, so an insensitive field takes the
    // read-only colour, while its "editable" resource stays unchanged.
    const int found = BwTextFieldBackground(&background, textField, sensitive);
    XtSetSensitive(textField, sensitive ? True : False);
    if (found)
        BwSetBackgroundColor(textField, background);
}

bool BwIsEditable(Widget text) {
    // Xt writes a value of its own Boolean type through the pointer, so the variable must have
    // that type and not bool, whose size may differ.
    Boolean editable = False;
    XtVaGetValues(text, XmNeditable, &editable, nullptr);
    return editable != False;
}

int BwGetIntField(Widget textField, const char* fieldName, int* result, int minimum, int maximum) {
    // The text is trimmed on the right before the check, so "42 " is read as "42" and a field of
    // blanks reaches the validator as empty text.
    return checkedInt(BwTextFieldGetString(textField), textField, fieldName, result, minimum, maximum);
}

int BwGetFloatField(Widget textField, const char* fieldName, float* result, float minimum, float maximum) {
    return checkedFloat(BwTextFieldGetString(textField), textField, fieldName, result, minimum, maximum);
}

int BwGetIntText(Widget text, const char* fieldName, int* result, int minimum, int maximum) {
    return checkedInt(BwTextGetString(text), text, fieldName, result, minimum, maximum);
}

int BwGetFloatText(Widget text, const char* fieldName, float* result, float minimum, float maximum) {
    return checkedFloat(BwTextGetString(text), text, fieldName, result, minimum, maximum);
}

int BwGetHexField(Widget textField, const char* fieldName, int* result, int minimum, int maximum) {
    MotifValidator validator(fieldName, XtParent(textField));
    // The bounds are plain ints compared with the converted value: "1F" is read as 31 and passes
    // with bounds 0 and 255.
    return validator.checkHex(BwTextFieldGetString(textField), result, minimum, maximum) ? 1 : 0;
}

Widget BwLabeledTextField(Widget parent, const char* baseName, const BwArgList& formArgs, const char* label,
                          int columns, Widget* textField, Widget* labelWidget, const BwArgList& textFieldArgs,
                          const BwArgList& labelArgs) {
    Widget form = createFieldForm(parent, baseName, formArgs);
    BwArgList args(labelArgs);
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(label)));
    args.attachForm("LTB");
    args.add(XmNalignment, XmALIGNMENT_BEGINNING);
    const BtStr labelName = BtStr(baseName) + "Label";
    // The label has to exist before the field, which attaches its left side to it.
    Widget labelMade = BwCreateManagedWidget(XmCreateLabel, form, labelName.cStr(), args);
    Widget field = createFormField(form, baseName, labelMade, columns, textFieldArgs);
    // Motif creates text fields editable, so this normally applies just the colours. The Return
    // bindings are switched too if the field's arguments had made it read-only.
    BwSetTextFieldEditable(field, true);
    // Managing the form after its children lets it work out its size once, with both in place.
    XtManageChild(form);
    if (textField != nullptr)
        *textField = field;
    if (labelWidget != nullptr)
        *labelWidget = labelMade;
    return form;
}

Widget BwButtonTextField(Widget parent, const char* baseName, const BwArgList& formArgs, const char* label,
                         int columns, Widget* textField, Widget* button, const BwArgList&,
                         const BwArgList& buttonArgs) {
    Widget form = createFieldForm(parent, baseName, formArgs);
    BwArgList args(buttonArgs);
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(label)));
    args.attachForm("LTB");
    const BtStr buttonName = BtStr(baseName) + "Btn";
    Widget buttonMade = BwCreateManagedWidget(XmCreatePushButton, form, buttonName.cStr(), args);
    // The empty argument list means the gap to the button is always 5, and without a call to
    // BwSetTextFieldEditable the field also keeps the colours it was created with.
    Widget field = createFormField(form, baseName, buttonMade, columns, BwArgList());
    XtManageChild(form);
    if (textField != nullptr)
        *textField = field;
    if (button != nullptr)
        *button = buttonMade;
    return form;
}
