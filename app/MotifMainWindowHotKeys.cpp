// MotifMainWindowHotKeys: the main window's hot keys: the hidden camera menu, the keys that text
// fields take over while they have the focus, and the ways the focus leaves them.
#include "app/MotifMainWindowHotKeys.h"

#include <cstdio>

#include "app/MotifMainWindowActionCallbacks.h"
#include "app/ShortCutSpec.h"
#include "widgets/BwAccelerator.h"
#include "widgets/BwArgList.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

/// The function keys F1 to F12 select the cameras of the same numbers.
constexpr int kCameraHotKeys = 12;
/// The translations of the hot keys that text fields take over while they have the focus.
constexpr const char* kDeleteMaskTranslation = "<Key>BackSpace";
constexpr const char* kThresholdLeftTranslation = "<Key>Left";
constexpr const char* kThresholdRightTranslation = "<Key>Right";
/// The short-cut text of the "Toggle Scan Mode" entry.
constexpr const char* kScanModeShortCut = "Space";

}  // namespace

MotifMainWindowHotKeys::MotifMainWindowHotKeys(MotifMainWindowUserActions& actions) : actions(actions) {}

void MotifMainWindowHotKeys::createCameraMenu(Widget menuBar) {
    Widget pulldown = XmCreatePulldownMenu(menuBar, const_cast<char*>("camPulldown"), nullptr, 0);
    // Managed but never mapped: its place in the bar stays blank while its accelerators work.
    BwCreateManagedWidget(XmCreateCascadeButton, menuBar, "camCascade",
                          BwArgList("subMenuId", reinterpret_cast<XtArgVal>(pulldown), "mappedWhenManaged",
                                    static_cast<XtArgVal>(False), "shadowThickness",
                                    static_cast<XtArgVal>(BwGetShadowThickness()), nullptr));
    for (int number = 1; number <= kCameraHotKeys; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "cam%dBtn", number);
        Widget button = BwCreateManagedWidget(XmCreatePushButton, pulldown, name,
                                              BwArgList("userData", static_cast<XtArgVal>(number), nullptr));
        XtAddCallback(button, XmNactivateCallback, onCameraHotKey, &actions);
        char key[32];
        std::snprintf(key, sizeof key, "<Key>F%d", number);
        _addAccelerator(button, key);
    }
    struct KeyButton {
        const char* name;
        const char* translation;
        XtCallbackProc callback;
    };
    using A = MotifMainWindowUserActions;
    const KeyButton keys[] = {
        {"threshUpBtn", "<Key>Up", MotifMainWindowActionCall<&A::thresholdUp>},
        {"threshDownBtn", "<Key>Down", MotifMainWindowActionCall<&A::thresholdDown>},
        {"threshLeftBtn", kThresholdLeftTranslation, MotifMainWindowActionCall<&A::thresholdDown>},
        {"threshRightBtn", kThresholdRightTranslation, MotifMainWindowActionCall<&A::thresholdUp>},
        {"prevCamBtn", "<Key>KP_Subtract", MotifMainWindowActionCall<&A::previousCamera>},
        {"nextCamBtn", "<Key>KP_Add", MotifMainWindowActionCall<&A::nextCamera>},
    };
    for (const KeyButton& key : keys) {
        Widget button = BwCreateManagedWidget(XmCreatePushButton, pulldown, key.name);
        XtAddCallback(button, XmNactivateCallback, key.callback, &actions);
        _addAccelerator(button, key.translation);
    }
    threshLeftBtn = XtNameToWidget(pulldown, "threshLeftBtn");
    threshRightBtn = XtNameToWidget(pulldown, "threshRightBtn");
}

void MotifMainWindowHotKeys::onCameraHotKey(Widget button, XtPointer clientData, XtPointer) {
    static_cast<MotifMainWindowUserActions*>(clientData)->cameraToggleActivated(button);
}

void MotifMainWindowHotKeys::bindEntries(Widget toggleScanModeEntry, Widget deleteSelectedMaskEntry) {
    toggleScanModeBtn = toggleScanModeEntry;
    deleteSelectedMaskBtn = deleteSelectedMaskEntry;
    _addAccelerator(deleteSelectedMaskBtn, kDeleteMaskTranslation);
    setScanModeKeyEnabled(true);
}

void MotifMainWindowHotKeys::setScanModeKeyEnabled(bool enabled) {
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

void MotifMainWindowHotKeys::setTextFieldKeysEnabled(bool enabled) {
    _addAccelerator(threshLeftBtn, enabled ? kThresholdLeftTranslation : "");
    _addAccelerator(threshRightBtn, enabled ? kThresholdRightTranslation : "");
    _addAccelerator(deleteSelectedMaskBtn, enabled ? kDeleteMaskTranslation : "");
    setScanModeKeyEnabled(enabled);
}

void MotifMainWindowHotKeys::addTextFieldFocusHandler(Widget textField) {
    XtAddEventHandler(textField, FocusChangeMask, False, onTextFieldFocus, &actions);
}

void MotifMainWindowHotKeys::onTextFieldFocus(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    MotifMainWindowUserActions* actions = static_cast<MotifMainWindowUserActions*>(clientData);
    // The field's window also hears of focus changes that are not its own: while the pointer
    // rests on it, of every one of the window around it (NotifyPointer), and of the keyboard grab
    // each hot key makes while it is down (NotifyGrab, NotifyUngrab). Those leave the keys alone.
    const XFocusChangeEvent& change = event->xfocus;
    if (change.detail == NotifyPointer || change.mode == NotifyGrab || change.mode == NotifyUngrab) {
        return;
    }
    if (event->type == FocusIn) {
        actions->disableLeftRightKeys();
    } else if (event->type == FocusOut) {
        actions->enableLeftRightKeys();
    }
}

void MotifMainWindowHotKeys::leaveTextFieldOnReturn(Widget textField) {
    XtAddCallback(textField, XmNactivateCallback, onTextFieldReturn, this);
}

void MotifMainWindowHotKeys::onTextFieldReturn(Widget, XtPointer clientData, XtPointer) {
    static_cast<MotifMainWindowHotKeys*>(clientData)->focusOutOfTextFields();
}

void MotifMainWindowHotKeys::takeFocusFromTextFieldsOnClick(Widget widget) {
    XtAddEventHandler(widget, ButtonPressMask, False, onClickOutsideTextFields, this);
}

void MotifMainWindowHotKeys::onClickOutsideTextFields(Widget, XtPointer clientData, XEvent*, Boolean*) {
    static_cast<MotifMainWindowHotKeys*>(clientData)->focusOutOfTextFields();
}

void MotifMainWindowHotKeys::setFocusTarget(Widget target) { focusTarget = target; }

void MotifMainWindowHotKeys::focusOutOfTextFields() {
    if (focusTarget == nullptr) {
        return;
    }
    if (!XmProcessTraversal(focusTarget, XmTRAVERSE_CURRENT)) {
        XmProcessTraversal(focusTarget, XmTRAVERSE_NEXT_TAB_GROUP);
    }
}
