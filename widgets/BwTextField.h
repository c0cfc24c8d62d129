// BwTextField: the text of XmText and XmTextField widgets as BtStr, editability with its colours
// and Return key, numeric input whose complaints appear in an error box, and labelled fields.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

// The XmTextField functions take text fields only; the XmText functions take either kind.

/// The field's text without trailing white space.
BtStr BwTextFieldGetString(Widget textField);
/// When the text differs from BwTextFieldGetString of the field, sets it and puts the insertion
/// point after its last character; otherwise nothing (no redraw, the cursor stays).
void BwTextFieldSetString(Widget textField, const BtStr& text);
/// The text without trailing white space.
BtStr BwTextGetString(Widget text);
/// The text untouched.
BtStr BwTextGetStringRaw(Widget text);
/// As BwTextFieldSetString, compared with the untouched text.
void BwTextSetString(Widget text, const BtStr& value);
/// The text "%d" of the number.
void BwTextSetInt(Widget text, int value);
void BwTextFieldSetInt(Widget textField, int value);
/// The number formatted with the printf format ("%g" when null) as BtFormatFloat does, so that no
/// minus sign shows on zero.
void BwTextSetFloat(Widget text, const char* format, float value);
void BwTextFieldSetFloat(Widget textField, const char* format, float value);
/// The selected text; the null string when nothing is selected.
BtStr BwTextGetSelection(Widget text);
BtStr BwTextFieldGetSelection(Widget textField);
void BwTextClearSelection(Widget text);
void BwTextFieldClearSelection(Widget textField);
/// Selects from position 0 to the last position.
void BwTextFieldSelectAll(Widget textField);
/// Selects all of the field whenever a Tab key is released in it.
void BwSelectAllOnTab(Widget textField);
/// Losing the focus calls the widget's "activateCallback" list with the same call data.
void BwActivateOnLosingFocus(Widget text, XtPointer data);
/// "mappedWhenManaged" and the sensitivity both set to the flag.
void BwSetShownAndSensitive(Widget widget, bool on);

/// Looks up the widget's resource "textFieldBackground" (editable) or "readOnlyBackground"
/// (read-only), class "Background", as a colour name and allocates it in the default colormap;
/// when found, *pixel is that colour made to contrast with the widget's foreground and 1 is
/// returned. Otherwise the resource "background" is tried the same way, without the contrast
/// step. 0 when neither gives a colour.
int BwTextFieldBackground(Pixel* pixel, Widget widget, bool editable);
/// "background" and the shadow colours Motif computes for it.
void BwSetBackgroundColor(Widget widget, Pixel pixel);
/// Sets "editable"; when that changes the state, Return (without Shift, Meta or Alt) and the
/// activate key activate an editable field and do nothing in a read-only one. When a background
/// is found for the state it is set with its shadows, and "highlightColor" becomes the
/// foreground.
void BwSetTextFieldEditable(Widget textField, bool editable);
/// The same for a multi-line text whose activating key is Ctrl+Return.
void BwSetMultiLineEditable(Widget text, bool editable);
/// For a scrolled XmText: when a background is found for the state, sets it, its shadows,
/// "editable" and "highlightColor" (the foreground) together and gives the scrolled window's
/// scroll bars the same background and shadows; otherwise changes nothing.
void BwSetTextEditable(Widget text, bool editable);
/// The background for the state, the sensitivity, then the colours when a background was found.
void BwSetTextFieldSensitive(Widget textField, bool sensitive);
/// The "editable" resource.
bool BwIsEditable(Widget text);

// The numeric readers return 1 and write *result when the text is valid, else 0. With a field
// name a refusal is explained in an error box over the field's parent ("No value entered for
// <name>.", "Invalid input for <name>." or the range message); a null name keeps them quiet.

/// A base-10 int within [minimum, maximum]; an open bound is the smallest or largest int.
int BwGetIntField(Widget textField, const char* fieldName, int* result, int minimum, int maximum);
/// A float within [minimum, maximum]; an open bound is the lowest or largest float.
int BwGetFloatField(Widget textField, const char* fieldName, float* result, float minimum, float maximum);
/// BwGetIntField and BwGetFloatField for an XmText of one or more lines, read with
/// BwTextGetString.
int BwGetIntText(Widget text, const char* fieldName, int* result, int minimum, int maximum);
int BwGetFloatText(Widget text, const char* fieldName, float* result, float minimum, float maximum);
/// A hexadecimal int (strtol base 16, the whole text) within [minimum, maximum], with the range
/// messages in hexadecimal.
int BwGetHexField(Widget textField, const char* fieldName, int* result, int minimum, int maximum);

/// A form "<base>Form" with the parent's arguments, holding a label "<base>Label" (attached left,
/// top and bottom, aligned at its beginning, labelArgs first) and a text field "<base>TextField"
/// of the given columns (textFieldArgs first, attached top and bottom, left to the label with
/// offset 5 or the "leftOffset" found in textFieldArgs) made editable. The form is managed; the
/// widgets are written to the out-pointers that are not null.
Widget BwLabeledTextField(Widget parent, const char* baseName, const BwArgList& formArgs, const char* label,
                          int columns, Widget* textField, Widget* labelWidget,
                          const BwArgList& textFieldArgs = BwArgList(), const BwArgList& labelArgs = BwArgList());
/// The same with a push button "<base>Btn" in place of the label; the text field takes no extra
/// arguments and keeps its default editability.
Widget BwButtonTextField(Widget parent, const char* baseName, const BwArgList& formArgs, const char* label,
                         int columns, Widget* textField, Widget* button, const BwArgList& textFieldArgs = BwArgList(),
                         const BwArgList& buttonArgs = BwArgList());
