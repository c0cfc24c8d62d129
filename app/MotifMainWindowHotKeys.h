// MotifMainWindowHotKeys: the main window's hot keys: the hidden camera menu, the keys that text
// fields take over while they have the focus, and the ways the focus leaves them.
#pragma once

#include "app/MotifMainWindowUserActions.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Binds the camera and threshold keys to entries of a hidden menu, and Space and BackSpace to
/// two entries of the Hot Keys menu. While a text field has the keyboard focus, Left, Right,
/// BackSpace and Space belong to the field: its focus handler tells the user actions, which hand
/// the keys over here.
class MotifMainWindowHotKeys {
public:
    explicit MotifMainWindowHotKeys(MotifMainWindowUserActions& actions);
    MotifMainWindowHotKeys(const MotifMainWindowHotKeys&) = delete;
    MotifMainWindowHotKeys& operator=(const MotifMainWindowHotKeys&) = delete;

    /// The hidden cascade "camCascade" of menuBar: F1 to F12 for the cameras, Up, Down, Left and
    /// Right for the threshold, the keypad's minus and plus for the previous and next camera.
    void createCameraMenu(Widget menuBar);
    /// Binds Space to the "Toggle Scan Mode" entry and BackSpace to "Delete Selected Mask".
    void bindEntries(Widget toggleScanModeEntry, Widget deleteSelectedMaskEntry);
    /// Left, Right, BackSpace and Space as hot keys (true), or left to the text field that has
    /// the focus (false).
    void setTextFieldKeysEnabled(bool enabled);
    /// FocusIn on the widget calls disableLeftRightKeys, FocusOut enableLeftRightKeys: the field's
    /// own focus changes, not those of the window under the pointer or of a hot key's grab.
    void addTextFieldFocusHandler(Widget textField);
    /// Return in the text field, after its own activate callbacks, moves the keyboard focus to
    /// the focus target.
    void leaveTextFieldOnReturn(Widget textField);
    /// A button press on the widget moves the keyboard focus to the focus target, out of a text
    /// field.
    void takeFocusFromTextFieldsOnClick(Widget widget);
    /// The widget that takes the focus from the text fields: the GL area.
    void setFocusTarget(Widget target);

private:
    MotifMainWindowUserActions& actions;
    /// The hidden entries of the Left and Right keys.
    Widget threshLeftBtn = nullptr;
    Widget threshRightBtn = nullptr;
    /// The Hot Keys entries of the Space and BackSpace keys.
    Widget toggleScanModeBtn = nullptr;
    Widget deleteSelectedMaskBtn = nullptr;
    Widget focusTarget = nullptr;

    void setScanModeKeyEnabled(bool enabled);
    /// Moves the keyboard focus to the focus target, or to the next tab group when it takes none.
    void focusOutOfTextFields();
    static void onCameraHotKey(Widget button, XtPointer clientData, XtPointer callData);
    static void onTextFieldFocus(Widget textField, XtPointer clientData, XEvent* event, Boolean* goOn);
    static void onTextFieldReturn(Widget textField, XtPointer clientData, XtPointer callData);
    static void onClickOutsideTextFields(Widget widget, XtPointer clientData, XEvent* event, Boolean* goOn);
};
