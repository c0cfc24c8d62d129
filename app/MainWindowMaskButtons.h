// MainWindowMaskButtons: the numbers and kinds of the main window's mask buttons, from MainWindowMaskButtons.def.
#pragma once

/// The mask buttons; their numbers are those of the view's setMaskButtonMapped and
/// setMaskButtonSensitive.
enum class MaskButton {
#define MAIN_WINDOW_MASK_BUTTON(id, form, name, label, forAllCameras, callback) id,
#include "app/MainWindowMaskButtons.def"
#undef MAIN_WINDOW_MASK_BUTTON
};

constexpr int kMaskButtonCount = 0
#define MAIN_WINDOW_MASK_BUTTON(id, form, name, label, forAllCameras, callback) +1
#include "app/MainWindowMaskButtons.def"
#undef MAIN_WINDOW_MASK_BUTTON
    ;

/// The button's number in the view's operations.
constexpr int maskButtonNumber(MaskButton button) { return static_cast<int>(button); }

/// The button acts on every camera and shows with the overview; false for one that acts on the
/// selected camera and shows without it.
constexpr bool maskButtonForAllCameras(MaskButton button) {
    switch (button) {
#define MAIN_WINDOW_MASK_BUTTON(id, form, name, label, forAllCameras, callback) \
    case MaskButton::id:                                                         \
        return forAllCameras;
#include "app/MainWindowMaskButtons.def"
#undef MAIN_WINDOW_MASK_BUTTON
    }
    return false;
}
