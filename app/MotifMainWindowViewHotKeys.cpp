// MotifMainWindowView: the hot keys of the main window: the hidden camera menu whose entries
// carry the camera and threshold keys, the keys that text fields take over while they have the
// focus and the ways the focus leaves them, and the short-cut texts.
#include "app/MotifMainWindowViewHotKeys.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/MotifMainWindowView.h"
#include "app/MotifMainWindowViewCallbacks.h"
#include "graphics/BgwGLWidget.h"
#include "toolkit/BtDArray.h"
#include "widgets/BwAccelerator.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwKeyNames.h"
#include "widgets/BwShortCutFile.h"
#include "widgets/BwShortCutTexts.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

/// The function keys F1 to F12 select the cameras of the same numbers.
constexpr int kCameraHotKeys = 12;

// One word that may stand before the key of a short-cut text, with the bit that parseShortCutSpec
// collects for it.
struct Modifier {
    const char* word;
    int bit;
};

// The words are compared with strcmp, so "ctrl" does not match "Ctrl". The order here is also the
// order in which the modifiers are written back: "Alt+Shift+F5" comes out as "Shift+Alt+F5".
constexpr Modifier kModifiers[] = {
    {"Shift", kBwShiftModifier},
    {"Ctrl", kBwControlModifier},
    {"Alt", kBwAltModifier},
};

// Returns false so that a caller can report the reason and give up in one return statement.
bool fail(const char* text, const BtStr& reason) {
    std::cerr << "Unable to parse " << text << "\n  error_message: " << reason.cStr() << "\n";
    return false;
}

}  // namespace

// Cuts the text at its plus signs, takes the last part as the key and the parts before it as
// modifiers, then writes both back in the fixed order of kModifiers. With "Ctrl+Shift+F5" the
// parts are "Ctrl", "Shift" and "F5", and the text to show becomes "Shift+Ctrl+F5" if the key name
// is accepted. On failure a message goes to std::cerr, the result is false and spec keeps what it
// held. The text must not be null.
bool parseShortCutSpec(const char* text, ShortCutSpec* spec) {
    BtDArray<BtStr> parts;
    const char* start = text;
    // The terminator ends a part just as a plus sign does, so at least one part is appended, an
    // empty one for an empty text. This is what lets the key be taken from parts.size - 1 without
    // a check.
    for (const char* c = text;; ++c) {
        if (*c == '+' || *c == '\0') {
            parts.append(BtStr(start, static_cast<int>(c - start)));
            if (*c == '\0') {
                break;
            }
            start = c + 1;
        }
    }
    int modifiers = 0;
    // Stops one short of the end, because the last part is the key: for three parts i takes the
    // values 0 and 1.
    for (int i = 0; i + 1 < parts.size; ++i) {
        const Modifier* found = nullptr;
        for (const Modifier& modifier : kModifiers) {
            if (std::strcmp(parts[i].cStr(), modifier.word) == 0) {
                found = &modifier;
            }
        }
        if (found == nullptr) {
            return fail(text, "Invalid modifier");
        }
        // A repeated word is refused rather than merged, so "Ctrl+Ctrl+F5" fails at its second
        // part.
        if ((modifiers & found->bit) != 0) {
            return fail(text, "Duplicate modifier");
        }
        modifiers |= found->bit;
    }
    const BtStr& key = parts[parts.size - 1];
    KeySym keysym = NoSymbol;
    if (!BwIsValidKeyName(key) || !BwKeysymFromDisplayName(key, &keysym)) {
        return fail(text, BtStr("Invalid key: ") + key);
    }
    // The text is built again from the bits instead of copied, which gives one spelling to short
    // cuts that differ just in the order of their modifiers.
    BtStr shown("");
    for (const Modifier& modifier : kModifiers) {
        if ((modifiers & modifier.bit) != 0) {
            shown.append(modifier.word);
            shown.append("+");
        }
    }
    shown.append(key.cStr());
    // Written after the last check, so a failed parse cannot leave the caller with a half-filled
    // spec.
    spec->acceleratorText = shown;
    spec->translation = BwKeyTranslation(modifiers, keysym);
    return true;
}

// Fills one pulldown with push buttons that exist for their accelerators. It also stores the left
// and right threshold buttons, so it has to run before setTextFieldKeysEnabled, which binds those
// two again.
void MotifMainWindowView::createCameraMenu(Widget menuBar) {
    Widget pulldown = XmCreatePulldownMenu(menuBar, const_cast<char*>("camPulldown"), nullptr, 0);
    // Managed but never mapped: its place in the bar stays blank while its accelerators work.
    BwCreateManagedWidget(XmCreateCascadeButton, menuBar, "camCascade",
                          BwArgList("subMenuId", reinterpret_cast<XtArgVal>(pulldown), "mappedWhenManaged",
                                    static_cast<XtArgVal>(False), "shadowThickness",
                                    static_cast<XtArgVal>(BwGetShadowThickness()), nullptr));
    // For number 3 this makes "cam3Btn" with userData 3 and the accelerator "<Key>F3".
    for (int number = 1; number <= kCameraHotKeys; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "cam%dBtn", number);
        Widget button = BwCreateManagedWidget(XmCreatePushButton, pulldown, name,
                                              BwArgList("userData", static_cast<XtArgVal>(number), nullptr));
        XtAddCallback(button, XmNactivateCallback, onCameraHotKey, this);
        char key[32];
        std::snprintf(key, sizeof key, "<Key>F%d", number);
        _addAccelerator(button, key);
    }
    struct KeyButton {
        const char* name;
        const char* translation;
        XtCallbackProc callback;
    };
    using V = MotifMainWindowView;
    // Left lowers the threshold like Down, and Right raises it like Up. Left and Right take their
    // translations from shared constants because setTextFieldKeysEnabled has to restore exactly
    // the same ones.
    const KeyButton keys[] = {
        {"threshUpBtn", "<Key>Up", MotifMainWindowViewCall<&V::thresholdUp>},
        {"threshDownBtn", "<Key>Down", MotifMainWindowViewCall<&V::thresholdDown>},
        {"threshLeftBtn", kThresholdLeftTranslation, MotifMainWindowViewCall<&V::thresholdDown>},
        {"threshRightBtn", kThresholdRightTranslation, MotifMainWindowViewCall<&V::thresholdUp>},
        {"prevCamBtn", "<Key>KP_Subtract", MotifMainWindowViewCall<&V::previousCamera>},
        {"nextCamBtn", "<Key>KP_Add", MotifMainWindowViewCall<&V::nextCamera>},
    };
    for (const KeyButton& key : keys) {
        Widget button = BwCreateManagedWidget(XmCreatePushButton, pulldown, key.name);
        XtAddCallback(button, XmNactivateCallback, key.callback, this);
        _addAccelerator(button, key.translation);
    }
    threshLeftBtn = XtNameToWidget(pulldown, "threshLeftBtn");
    threshRightBtn = XtNameToWidget(pulldown, "threshRightBtn");
}

// The camera buttons share this callback, so the button itself is passed on to tell which of them
// was activated.
void MotifMainWindowView::onCameraHotKey(Widget button, XtPointer clientData, XtPointer) {
    static_cast<MotifMainWindowView*>(clientData)->cameraToggleActivated(button);
}

// Needs deleteSelectedMaskBtn, which createMenus stores.
void MotifMainWindowView::setDeleteMaskKeyEnabled(bool enabled) {
    _addAccelerator(deleteSelectedMaskBtn, enabled ? kDeleteMaskTranslation : "");
}

// Enabling sets the text beside the entry and its accelerator from one parsed constant, so the two
// agree. If the parse fails, both stay as they were. Disabling replaces the accelerator but leaves
// the shown text in place.
void MotifMainWindowView::setScanModeKeyEnabled(bool enabled) {
    if (!enabled) {
        _addAccelerator(toggleScanModeBtn, "");
        return;
    }
    ShortCutSpec spec;
    if (parseShortCutSpec(kScanModeShortCut, &spec)) {
        BwArgList args;
        args.add("acceleratorText", reinterpret_cast<XtArgVal>(args.ownXmString(spec.acceleratorText.cStr())));
        args.setValues(toggleScanModeBtn);
        _addAccelerator(toggleScanModeBtn, spec.translation.cStr());
    }
}

// Switches the keys that would clash with typing in a field: left, right, the delete-mask key and
// the scan-mode key. The function keys, Up, Down and the keypad keys are not touched here. The
// four buttons must exist, so createMenus has to come first.
void MotifMainWindowView::setTextFieldKeysEnabled(bool enabled) {
    _addAccelerator(threshLeftBtn, enabled ? kThresholdLeftTranslation : "");
    _addAccelerator(threshRightBtn, enabled ? kThresholdRightTranslation : "");
    setDeleteMaskKeyEnabled(enabled);
    setScanModeKeyEnabled(enabled);
}

// Suits a text widget that already exists; the view is the client data and must outlive the
// handler.
void MotifMainWindowView::addTextFieldFocusHandler(Widget textField) {
    XtAddEventHandler(textField, FocusChangeMask, False, onTextFieldFocus, this);
}

void MotifMainWindowView::onTextFieldFocus(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    MotifMainWindowView* view = static_cast<MotifMainWindowView*>(clientData);
    // The field's window also hears of focus changes that are not its own: while the pointer
    // rests on it, of every one of the window around it (NotifyPointer), and of the keyboard grab
    // each hot key makes while it is down (NotifyGrab, NotifyUngrab). Those leave the keys alone.
    const XFocusChangeEvent& change = event->xfocus;
    if (change.detail == NotifyPointer || change.mode == NotifyGrab || change.mode == NotifyUngrab) {
        return;
    }
    // Gaining the focus hands the keys to the field and losing it gives them back, so the two
    // branches must stay a matching pair.
    if (event->type == FocusIn) {
        view->disableLeftRightKeys();
    } else if (event->type == FocusOut) {
        view->enableLeftRightKeys();
    }
}

// Motif calls a text field's activate callback when Return is pressed in it.
void MotifMainWindowView::leaveTextFieldOnReturn(Widget textField) {
    XtAddCallback(textField, XmNactivateCallback, onTextFieldReturn, this);
}

// Moving the focus away makes the field receive FocusOut, through which onTextFieldFocus turns the
// keys on again; nothing more is needed here.
void MotifMainWindowView::onTextFieldReturn(Widget, XtPointer clientData, XtPointer) {
    static_cast<MotifMainWindowView*>(clientData)->focusGLArea();
}

// An event handler runs beside the widget's own translations, so the click still does its usual
// work in the widget.
void MotifMainWindowView::takeFocusFromTextFieldsOnClick(Widget widget) {
    XtAddEventHandler(widget, ButtonPressMask, False, onClickOutsideTextFields, this);
}

void MotifMainWindowView::onClickOutsideTextFields(Widget, XtPointer clientData, XEvent*, Boolean*) {
    static_cast<MotifMainWindowView*>(clientData)->focusGLArea();
}

// Does nothing while the GL widget has not been created.
void MotifMainWindowView::focusGLArea() {
    Widget gl = glWidgetPart->normal.widget;
    if (gl == nullptr) {
        return;
    }
    // If the GL widget cannot take the focus, the next tab group is tried, so that the focus can
    // still leave the text field.
    if (!XmProcessTraversal(gl, XmTRAVERSE_CURRENT)) {
        XmProcessTraversal(gl, XmTRAVERSE_NEXT_TAB_GROUP);
    }
}
