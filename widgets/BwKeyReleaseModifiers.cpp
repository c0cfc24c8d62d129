// BwKeyReleaseModifiers: key releases that carry the modifiers their key was pressed with.
#include "widgets/BwKeyReleaseModifiers.h"

#include <vector>

namespace {

// Puts its own Xt dispatcher in front of the previous ones for KeyPress and KeyRelease on a
// display. A press stores its Shift, Control and Mod1 bits by keycode, and the release of the same
// key gets them added to its state before both go on to the dispatcher that was there before. The
// installer and the dispatcher share the records in pressedKeys, looked up by display.
constexpr unsigned int kCarriedModifiers = ShiftMask | ControlMask | Mod1Mask;
// X keycodes are 8 bits wide.
constexpr int kKeycodes = 256;

struct PressedKeys {
    Display* display;
    XtEventDispatchProc nextPress;
    XtEventDispatchProc nextRelease;
    unsigned int modifiersAtPress[kKeycodes];
};

// Adding a display may move the records, so a pointer from pressedKeysOf holds only until then.
std::vector<PressedKeys> pressedKeys;

PressedKeys* pressedKeysOf(Display* display) {
    for (PressedKeys& keys : pressedKeys) {
        if (keys.display == display)
            return &keys;
    }
    return nullptr;
}

Boolean dispatchPastDispatcher(XtEventDispatchProc next, XEvent* event) {
    if (next != nullptr)
        return next(event);
    Widget widget = XtWindowToWidget(event->xany.display, event->xany.window);
    return widget != nullptr && XtDispatchEventToWidget(widget, event);
}

Boolean dispatchKeyKeepingPressModifiers(XEvent* event) {
    XKeyEvent& key = event->xkey;
    PressedKeys* keys = pressedKeysOf(key.display);
    if (keys == nullptr)
        return dispatchPastDispatcher(nullptr, event);
    // The dispatch may run a nested loop that comes back here: nothing of keys is used after it.
    unsigned int& atPress = keys->modifiersAtPress[key.keycode % kKeycodes];
    if (event->type == KeyPress) {
        atPress = key.state & kCarriedModifiers;
        return dispatchPastDispatcher(keys->nextPress, event);
    }
    // With Alt lifted before the letter, the release arrives without Mod1Mask and leaves with it.
    key.state |= atPress;
    // A release without a press of its own then adds nothing.
    atPress = 0;
    return dispatchPastDispatcher(keys->nextRelease, event);
}

}  // namespace

void BwKeepPressModifiersOnRelease(Display* display) {
    if (pressedKeysOf(display) != nullptr)
        return;
    PressedKeys keys = {display, nullptr, nullptr, {}};
    keys.nextPress = XtSetEventDispatcher(display, KeyPress, dispatchKeyKeepingPressModifiers);
    keys.nextRelease = XtSetEventDispatcher(display, KeyRelease, dispatchKeyKeepingPressModifiers);
    pressedKeys.push_back(keys);
}
