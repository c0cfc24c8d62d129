// Tests of text access, editability and its colours, numeric input with its error boxes, and
// labelled fields, on real Motif text widgets.
#include <algorithm>
#include <climits>
#include <cfloat>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MessageBoxes.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwAccelerator.h"
#include "widgets/BwTextField.h"

namespace {

// Allocating a name yields the pixel of the closest colour the screen can show. It is taken from
// the default colormap of the default screen, so the result can be compared with a background
// pixel read from a widget that uses that colormap.
Pixel namedPixel(Display* display, const char* name) {
    XColor shown, exact;
    EXPECT_TRUE(XAllocNamedColor(display, DefaultColormap(display, DefaultScreen(display)), name, &shown, &exact));
    return shown.pixel;
}

Pixel backgroundOf(Widget widget) {
    Pixel pixel = 0;
    XtVaGetValues(widget, XmNbackground, &pixel, nullptr);
    return pixel;
}

// Adds the entry in place to the database Xt already holds for this display, which is why a local
// copy of the pointer is enough. Colours that Motif reads at creation, such as XmNbackground, have
// to be put here before the widget is made. The specifiers used below name a single widget, which
// keeps the other fields uncoloured.
void putResource(Display* display, const char* specifier, const char* value) {
    XrmDatabase database = XtDatabase(display);
    XrmPutStringResource(&database, specifier, value);
}

// The client data is the address of an int in the test, which must live as long as the widget can
// still call back. A text field and a push button can share this procedure because it ignores the
// widget and the call data.
void countActivation(Widget, XtPointer clientData, XtPointer) { ++*static_cast<int*>(clientData); }

// Fixture with a form in a shell of fixed size. Nothing is realized here: a test that needs
// windows, keys or selections calls realize() itself once its widgets are made.
class BwTextFieldTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNwidth, 300, XmNheight, 120, nullptr);
        form = XmCreateForm(shell(), const_cast<char*>("fieldForm"), nullptr, 0);
        XtManageChild(form);
    }

    // The field is created without arguments, so anything special about it comes from the resource
    // database through its name.
    Widget textField(const char* name) {
        Widget field = XmCreateTextField(form, const_cast<char*>(name), nullptr, 0);
        XtManageChild(field);
        return field;
    }

    Widget form = nullptr;
};

// The setter compares the new text with what the getter returns, and the getter drops trailing
// blanks. Setting "12" over "12 " is therefore no change: the field is not written, and the cursor
// stays where the user had it.
TEST_F(BwTextFieldTest, SettingTheTextTheFieldShowsKeepsTheCursor) {
    Widget field = textField("plainField");
    XmTextFieldSetString(field, const_cast<char*>("12 "));
    XmTextFieldSetInsertionPosition(field, 1);
    EXPECT_EQ(std::string(BwTextFieldGetString(field).cStr()), "12");

    BwTextFieldSetString(field, "12");
    EXPECT_EQ(XmTextFieldGetInsertionPosition(field), 1);
    // Motif's own call shows the blank that BwTextFieldGetString would hide, proving that the
    // field was not rewritten. The string belongs to the caller and is released with XtFree.
    char* raw = XmTextFieldGetString(field);
    EXPECT_STREQ(raw, "12 ");
    XtFree(raw);

    // A text that really differs is written, and the cursor ends up behind its last character, at
    // 4 for "1234".
    BwTextFieldSetString(field, "1234");
    EXPECT_EQ(std::string(BwTextFieldGetString(field).cStr()), "1234");
    EXPECT_EQ(XmTextFieldGetInsertionPosition(field), 4);

    // Plain "%.2f" formatting turns -0.001 into "-0.00". The expected "0.00" pins that a value
    // rounded to zero loses its minus sign, while -7 below keeps it.
    BwTextFieldSetFloat(field, "%.2f", -0.001f);
    EXPECT_EQ(std::string(BwTextFieldGetString(field).cStr()), "0.00");
    BwTextFieldSetInt(field, -7);
    EXPECT_EQ(std::string(BwTextFieldGetString(field).cStr()), "-7");
}

// For multi-line text the comparison uses the raw string, unlike the single-line field.
// "one\ntwo\n" equals what is shown, so the cursor stays at 2; "one\ntwo" differs by the final
// line end alone, yet it is written and the cursor moves to the end, 3 + 1 + 3 = 7.
TEST_F(BwTextFieldTest, MultiLineTextIsComparedUntouched) {
    Widget text = XmCreateText(form, const_cast<char*>("plainText"), nullptr, 0);
    XtVaSetValues(text, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
    XtManageChild(text);
    XmTextSetString(text, const_cast<char*>("one\ntwo\n"));
    XmTextSetInsertionPosition(text, 2);
    EXPECT_EQ(std::string(BwTextGetString(text).cStr()), "one\ntwo");
    EXPECT_EQ(std::string(BwTextGetStringRaw(text).cStr()), "one\ntwo\n");
    BwTextSetString(text, "one\ntwo\n");
    EXPECT_EQ(XmTextGetInsertionPosition(text), 2);
    BwTextSetString(text, "one\ntwo");
    EXPECT_EQ(std::string(BwTextGetStringRaw(text).cStr()), "one\ntwo");
    EXPECT_EQ(XmTextGetInsertionPosition(text), 7);
    BwTextSetInt(text, 3);
    EXPECT_EQ(std::string(BwTextGetStringRaw(text).cStr()), "3");
}

TEST_F(BwTextFieldTest, SelectionsAreReadSelectedWholeAndCleared) {
    Widget field = textField("selectField");
    // Owning an X selection takes a window, so the field is realized before anything is selected.
    realize();
    XmTextFieldSetString(field, const_cast<char*>("select me"));
    EXPECT_TRUE(BwTextFieldGetSelection(field).isNull());
    BwTextFieldSelectAll(field);
    EXPECT_EQ(std::string(BwTextFieldGetSelection(field).cStr()), "select me");
    BwTextFieldClearSelection(field);
    EXPECT_TRUE(BwTextFieldGetSelection(field).isNull());

    // The selection was cleared just above, so finding the whole text selected again can come from
    // the Tab key alone. The key travels through the event loop, hence the wait instead of a
    // direct check.
    BwSelectAllOnTab(field);
    focus(field);
    TapKey(XK_Tab);
    EXPECT_TRUE(PumpUntil([&] { return BwTextFieldGetSelection(field) == "select me"; }));
}

// That a key has no effect cannot be waited for. Each Return is therefore followed by F12, which
// activates a separate button through its accelerator; keys arrive in order, so when the button's
// counter moves, the Return before it has been handled.
TEST_F(BwTextFieldTest, ReturnActivatesOnlyAnEditableField) {
    Widget field = textField("returnField");
    int activations = 0;
    XtAddCallback(field, XmNactivateCallback, countActivation, &activations);
    Widget marker = XmCreatePushButton(form, const_cast<char*>("markerBtn"), nullptr, 0);
    // Attached beside the field so that the two do not cover each other in the form.
    XtVaSetValues(marker, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, field, nullptr);
    XtManageChild(marker);
    int markers = 0;
    XtAddCallback(marker, XmNactivateCallback, countActivation, &markers);
    _addAccelerator(marker, "<Key>F12");
    realize();
    // The shell has the X focus and forwards keys to its Motif focus widget, the field.
    XmProcessTraversal(field, XmTRAVERSE_CURRENT);
    focus(shell());
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(shell()) == field; }));
    // Return, then the marker key: once the marker fired, Return has had its effect.
    auto pressReturn = [&] {
        // The marker counter runs on through the three cases, so the wait compares it with its
        // value before this key pair and not with a fixed number.
        const int before = markers;
        TapKey(XK_Return);
        TapKey(XK_F12);
        EXPECT_TRUE(PumpUntil([&] { return markers > before; }));
    };
    // The expected activations are running totals: 0 after the first read-only case, 1 after the
    // editable one, and still 1 when the field is read-only again.
    const struct {
        const char* label;
        bool editable;
        int activations;
    } cases[] = {{"read-only", false, 0}, {"editable", true, 1}, {"read-only again", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwSetTextFieldEditable(field, c.editable);
        EXPECT_EQ(BwIsEditable(field), c.editable);
        pressReturn();
        EXPECT_EQ(activations, c.activations);
    }
    // The same state again keeps the translations as they are.
    XtTranslations before = nullptr, after = nullptr;
    // The two table pointers are compared, not their contents, so even an equal table installed
    // anew would fail the test.
    XtVaGetValues(field, XtNtranslations, &before, nullptr);
    BwSetTextFieldEditable(field, false);
    XtVaGetValues(field, XtNtranslations, &after, nullptr);
    EXPECT_EQ(before, after);
}

TEST_F(BwTextFieldTest, TheBackgroundFollowsTheStateAndIsRefreshedForTheSameState) {
    // textFieldBackground belongs to the editable state and readOnlyBackground to the other. Two
    // different colours make a mix-up of the states visible.
    putResource(display(), "*colourField.textFieldBackground", "yellow");
    putResource(display(), "*colourField.readOnlyBackground", "white");
    Widget field = textField("colourField");
    Widget plain = textField("uncolouredField");
    const Pixel yellow = namedPixel(display(), "yellow");
    const Pixel white = namedPixel(display(), "white");

    Pixel found = 0;
    // The result tells whether a colour was found: 0 for the field without resources, 1 with the
    // pixel stored in found. The last argument selects the state asked about.
    EXPECT_EQ(BwTextFieldBackground(&found, plain, true), 0);
    EXPECT_EQ(BwTextFieldBackground(&found, field, true), 1);
    EXPECT_EQ(found, yellow);

    BwSetTextFieldEditable(field, false);
    EXPECT_EQ(backgroundOf(field), white);
    // Along with the background, the read-only state gives the highlight the foreground's colour.
    Pixel foreground = 0, highlight = 0;
    XtVaGetValues(field, XmNforeground, &foreground, XmNhighlightColor, &highlight, nullptr);
    EXPECT_EQ(highlight, foreground);

    // Same state: the colour is set again.
    XtVaSetValues(field, XmNbackground, yellow, nullptr);
    BwSetTextFieldEditable(field, false);
    EXPECT_EQ(backgroundOf(field), white);
    BwSetTextFieldEditable(field, true);
    EXPECT_EQ(backgroundOf(field), yellow);

    // Without any colour resource nothing but the state changes.
    const Pixel plainBackground = backgroundOf(plain);
    BwSetTextFieldEditable(plain, false);
    EXPECT_EQ(backgroundOf(plain), plainBackground);
    EXPECT_FALSE(BwIsEditable(plain));

    // The plain background resource serves when the state has none of its own.
    putResource(display(), "*fallbackField.background", "white");
    Widget fallback = textField("fallbackField");
    EXPECT_EQ(BwTextFieldBackground(&found, fallback, false), 1);
    EXPECT_EQ(found, white);
}

// A scrolled text needs a colour for the state it is to enter. The resource exists for read-only
// alone, so the first call colours text and scroll bar and the second one does nothing. This
// differs from BwSetTextFieldEditable, which changes the state of an uncoloured field too.
TEST_F(BwTextFieldTest, AScrolledTextAndItsScrollBarsTakeTheColourTogether) {
    putResource(display(), "*colouredText.readOnlyBackground", "white");
    Widget text = XmCreateScrolledText(form, const_cast<char*>("colouredText"), nullptr, 0);
    XtManageChild(text);
    Widget vertical = nullptr;
    // XmCreateScrolledText returns the text widget; the scrolled window that owns the scroll bars
    // is its parent.
    XtVaGetValues(XtParent(text), XmNverticalScrollBar, &vertical, nullptr);
    ASSERT_NE(vertical, nullptr);
    BwSetTextEditable(text, false);
    const Pixel white = namedPixel(display(), "white");
    EXPECT_EQ(backgroundOf(text), white);
    EXPECT_EQ(backgroundOf(vertical), white);
    EXPECT_FALSE(BwIsEditable(text));

    // No colour for the editable state: nothing changes, "editable" included.
    BwSetTextEditable(text, true);
    EXPECT_FALSE(BwIsEditable(text));
}

// Each case runs one getter and checks its result, the output variable and the error box. A null
// name refuses bad input silently. A limit of INT_MIN or INT_MAX counts as open, and the message
// then names the other limit alone. Hex messages print limits in hex: "100" is 256, above 255, and
// gives "0 - ff"; "a" is 10, below 16, and gives "greater than or equal to 10".
TEST_F(BwTextFieldTest, NumbersAreReadOrRefusedWithTheirMessage) {
    // Field kinds read an XmTextField, Text kinds a multi-line XmText.
    enum Kind { Int, Float, Hex, IntText, FloatText };
    const struct {
        const char* label;
        Kind kind;
        const char* text;
        const char* name;
        int minimum;
        int maximum;
        // The getter's result: 1 when the number was accepted and stored, 0 when it was refused.
        int expected;
        double value;
        // The box text as one line, or null when no box is expected.
        const char* message;
    } cases[] = {
        {"int in range", Int, "42", "Gain", 0, 100, 1, 42, nullptr},
        {"int empty", Int, "", "Gain", 0, 100, 0, 0, "No value entered for Gain."},
        {"int empty without a name", Int, " ", nullptr, 0, 100, 0, 0, nullptr},
        {"int invalid", Int, "4x", "Gain", 0, 100, 0, 0, "Invalid input for Gain."},
        {"int out of range", Int, "200", "Gain", 0, 100, 0, 0, "The valid range for Gain is 0 - 100."},
        {"int below an open maximum", Int, "-5", "Gain", 0, INT_MAX, 0, 0,
         "The value of Gain must be greater than or equal to 0."},
        {"int invalid without a name", Int, "abc", nullptr, 0, 100, 0, 0, nullptr},
        {"float in range", Float, "0.25", "Level", 0, 1, 1, 0.25, nullptr},
        {"float out of range", Float, "1.5", "Level", 0, 1, 0, 0, "The valid range for Level is 0.000 - 1.000."},
        {"hex", Hex, "ff", "Mask", 0, 255, 1, 255, nullptr},
        {"hex invalid", Hex, "fg", "Mask", 0, 255, 0, 0, "Invalid input for Mask."},
        {"hex empty", Hex, "", "Mask", 0, 255, 0, 0, "No value entered for Mask."},
        {"hex out of range", Hex, "100", "Mask", 0, 255, 0, 0, "The valid range for Mask is 0 - ff."},
        {"hex above an open minimum", Hex, "100", "Mask", INT_MIN, 255, 0, 0,
         "The value of Mask must be less than or equal to ff."},
        {"hex below an open maximum", Hex, "a", "Mask", 16, INT_MAX, 0, 0,
         "The value of Mask must be greater than or equal to 10."},
        {"hex invalid without a name", Hex, "zz", nullptr, 0, 255, 0, 0, nullptr},
        {"text int with a line end", IntText, "42\n", "Gain", 0, 100, 1, 42, nullptr},
        {"text int over two lines", IntText, "4\n2", "Gain", 0, 100, 0, 0, "Invalid input for Gain."},
        {"text int of empty lines", IntText, "\n\n", "Gain", 0, 100, 0, 0, "No value entered for Gain."},
        {"text int out of range", IntText, "101", "Gain", 0, 100, 0, 0, "The valid range for Gain is 0 - 100."},
        {"text int invalid without a name", IntText, "x", nullptr, 0, 100, 0, 0, nullptr},
        {"text float", FloatText, "0.5\n", "Level", 0, 1, 1, 0.5, nullptr},
        {"text float out of range", FloatText, "-1", "Level", 0, 1, 0, 0,
         "The valid range for Level is 0.000 - 1.000."},
        {"text float empty without a name", FloatText, "", nullptr, 0, 1, 0, 0, nullptr},
    };
    Widget field = textField("numberField");
    Widget text = XmCreateText(form, const_cast<char*>("numberText"), nullptr, 0);
    XtVaSetValues(text, XmNeditMode, XmMULTI_LINE_EDIT, XmNrows, 2, XmNtopAttachment, XmATTACH_WIDGET,
                  XmNtopWidget, field, nullptr);
    XtManageChild(text);
    realize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.kind == IntText || c.kind == FloatText)
            XmTextSetString(text, const_cast<char*>(c.text));
        else
            XmTextFieldSetString(field, const_cast<char*>(c.text));
        // Declared before the answerer, which holds a reference to it and is destroyed first at
        // the end of each case.
        std::string shown;
        std::unique_ptr<ModalAnswerer> answerer;
        // The answerer must exist before the getter is called: the box has to be found, read and
        // closed by the time the getter has returned and answered() is checked.
        if (c.message != nullptr) {
            // A lambda cannot capture a member by name, so the form is copied into a local
            // variable.
            Widget parent = form;
            answerer = std::make_unique<ModalAnswerer>([parent] { return FindMessageBox(parent, "errorMessageBox"); },
                                                       [&shown](Widget box) {
                                                           // The text is taken before OK is clicked, while the
                                                           // box is still up.
                                                           shown = MessageBoxText(box);
                                                           Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
                                                       });
        }
        // Both outputs start at -1, and a refused number must leave it there. The accepted cases
        // yield 42, 0.25, 255 and 0.5, so an output that was never written is noticed as well.
        int intValue = -1;
        float floatValue = -1;
        int result = 0;
        if (c.kind == Int)
            result = BwGetIntField(field, c.name, &intValue, c.minimum, c.maximum);
        else if (c.kind == Float)
            result = BwGetFloatField(field, c.name, &floatValue, c.minimum, c.maximum);
        else if (c.kind == Hex)
            result = BwGetHexField(field, c.name, &intValue, c.minimum, c.maximum);
        else if (c.kind == IntText)
            result = BwGetIntText(text, c.name, &intValue, c.minimum, c.maximum);
        else
            result = BwGetFloatText(text, c.name, &floatValue, c.minimum, c.maximum);
        const bool isFloat = c.kind == Float || c.kind == FloatText;
        EXPECT_EQ(result, c.expected);
        // The accepted values are exact in a float, so comparing them as doubles needs no
        // tolerance.
        if (c.expected == 1)
            EXPECT_DOUBLE_EQ(isFloat ? floatValue : intValue, c.value);
        else
            EXPECT_TRUE(isFloat ? floatValue == -1 : intValue == -1);
        if (c.message != nullptr) {
            EXPECT_TRUE(answerer->answered());
            // The box wraps the message: compare it as one line.
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            EXPECT_EQ(shown, c.message);
        }
    }
}

// The names grow from the base name: "gain" gives gainForm, gainLabel and gainTextField, and with
// a button "path" gives pathBtn. Code that looks widgets up by name depends on these endings.
TEST_F(BwTextFieldTest, LabelledFieldsAreNamedAfterTheirBaseAndAttachedSideBySide) {
    Widget field = nullptr, label = nullptr;
    BwArgList fieldArgs;
    // The caller's offset of 12 must win over whatever the function sets itself.
    fieldArgs.add(XmNleftOffset, 12);
    Widget labelled = BwLabeledTextField(form, "gain", BwArgList(), "Gain", 6, &field, &label, fieldArgs);
    EXPECT_STREQ(XtName(labelled), "gainForm");
    EXPECT_STREQ(XtName(label), "gainLabel");
    EXPECT_STREQ(XtName(field), "gainTextField");
    EXPECT_EQ(LabelText(label), "Gain");
    Widget left = nullptr;
    int offset = 0;
    // XmNcolumns is a short resource; Xt stores through the address in that size, so the variable
    // must have this type.
    short columns = 0;
    XtVaGetValues(field, XmNleftWidget, &left, XmNleftOffset, &offset, XmNcolumns, &columns, nullptr);
    EXPECT_EQ(left, label);
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(columns, 6);
    EXPECT_TRUE(XtIsManaged(labelled));

    Widget button = nullptr;
    Widget buttoned = BwButtonTextField(form, "path", BwArgList(), "Browse", 20, &field, &button);
    EXPECT_STREQ(XtName(buttoned), "pathForm");
    EXPECT_STREQ(XtName(button), "pathBtn");
    EXPECT_STREQ(XtName(field), "pathTextField");
    // No field arguments were passed this time, so the offset read is the function's own 5. It
    // also replaces the 12 left from the first half.
    XtVaGetValues(field, XmNleftWidget, &left, XmNleftOffset, &offset, nullptr);
    EXPECT_EQ(left, button);
    EXPECT_EQ(offset, 5);
}

TEST_F(BwTextFieldTest, LosingTheFocusActivatesAndHiddenWidgetsAreInsensitive) {
    Widget first = textField("firstField");
    Widget second = textField("secondField");
    // Placed below the first field so that both are visible and can take the focus.
    XtVaSetValues(second, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, first, nullptr);
    int activations = 0;
    XtAddCallback(first, XmNactivateCallback, countActivation, &activations);
    BwActivateOnLosingFocus(first, nullptr);
    realize();
    XmProcessTraversal(first, XmTRAVERSE_CURRENT);
    focus(shell());
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(shell()) == first; }));
    // Tab moves the Motif focus to the second field. No Return is pressed, so the one activation
    // comes from leaving the first field.
    TapKey(XK_Tab);
    EXPECT_TRUE(PumpUntil([&] { return activations == 1; }));
    EXPECT_EQ(XmGetFocusWidget(shell()), second);

    BwSetShownAndSensitive(second, false);
    // Starts as True so that a value that was not read would fail. XmNmappedWhenManaged takes a
    // widget off the screen while a managed one keeps its room in the layout.
    Boolean mapped = True;
    XtVaGetValues(second, XmNmappedWhenManaged, &mapped, nullptr);
    EXPECT_FALSE(mapped);
    EXPECT_FALSE(XtIsSensitive(second));
}

}  // namespace
