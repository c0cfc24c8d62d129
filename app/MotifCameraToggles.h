// MotifCameraToggles: the main window's row of camera buttons, one toggle per camera, of which
// at most one is set.
#pragma once

#include <memory>

#include "app/MainWindowToggleRows.h"
#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BwArgList.h"
#include "widgets/BwBubbleHelp.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Toggle n (from 1) is "cam<n>Btn", labelled n, with "userData" n and the camera's name as
/// pop-up help. The buttons live in a row-column container of one row per 20 cameras, or as
/// arranged, inside the scrolled window "cameraTogglesScroll" of the form "cameraTogglesForm";
/// every change of the camera count replaces the container and all its buttons.
class MotifCameraToggles {
public:
    /// One camera's toggle.
    struct CamWidget {
        Widget widget = nullptr;
        /// Held apart so that its address survives the array's reallocations: the pop-up
        /// watches the button with it.
        std::unique_ptr<BwBubbleHelp> help = std::make_unique<BwBubbleHelp>();
    };

    /// The container kinds.
    static constexpr int kRadioBoxMode = 0;
    static constexpr int kWorkAreaMode = 1;

    MotifCameraToggles() = default;
    /// Drops the pop-ups; the widgets go with their parent.
    ~MotifCameraToggles();
    MotifCameraToggles(const MotifCameraToggles&) = delete;
    MotifCameraToggles& operator=(const MotifCameraToggles&) = delete;

    /// Creates and manages the form "cameraTogglesForm" under parent with the caller's
    /// arguments, holding the radio box "cameraRadioBox" in a scrolled window attached on all four
    /// sides, which scrolls vertically once arranged to show fewer rows than there are.
    void createInForm(Widget parent, const BwArgList& args);
    /// The same with the work area "cameraWorkArea" (no one-of-many behaviour of its own).
    void createWorkAreaInForm(Widget parent, const BwArgList& args);
    /// Replaces the container and every toggle by one toggle per name; each toggle calls callback
    /// with clientData on "valueChangedCallback" when a callback is given. A null name gives no
    /// pop-up help. No toggle is set afterwards.
    void setCameras(const BtArray<BtStr>& names, XtCallbackProc callback, XtPointer clientData);
    /// Presses the toggle at index (from 0) unless it is set, so its value-changed callback runs.
    /// Each of the selecting calls scrolls the toggle at index into view.
    void select(int index);
    /// Presses the toggle at index whatever its state.
    void press(int index);
    /// Sets the toggle at index (from 0) and unsets the others, without notification; -1 unsets
    /// them all.
    void setOnly(int index);
    /// Lays the toggles out in rows of rows.perRow() and sizes the scrolled window to show
    /// rows.shownRows() of them, with a vertical scroll bar where that is not all.
    void arrange(const MainWindowToggleRows& rows);
    /// The size of each toggle, the largest label's; 0 x 0 without toggles.
    int buttonWidth() const;
    int buttonHeight() const;
    /// The width a vertical scroll bar takes beside the toggles.
    int scrollBarWidth() const;
    /// What the container takes beyond its rows of toggles, in each direction.
    int marginWidth() const;
    int marginHeight() const;
    /// Whether the toggle at index is set.
    bool isSet(int index) const;
    int count() const { return toggles.size; }
    /// The toggle at index (from 0).
    Widget toggle(int index) const { return toggles[index].widget; }

    BtDArray<CamWidget> toggles;
    /// kRadioBoxMode or kWorkAreaMode, chosen when the container is first made.
    int mode = kRadioBoxMode;
    Widget form = nullptr;
    Widget scroll = nullptr;
    Widget container = nullptr;

private:
    /// Scrolls the toggle at index, when there is one, into the scrolled window's view.
    void bringIntoView(int index);
    /// The largest width or height (XmNwidth, XmNheight) of the toggles; 0 without toggles.
    int largest(const char* dimension) const;
    /// Lays the toggles out in rows (at least one), as many in each.
    void setRows(int rows);
    void createForm(Widget parent, const BwArgList& args, int containerMode);
    /// A new, managed container of the current mode in the form.
    Widget createContainer();
    /// Creates the toggles of the names in the container, with the border width.
    void fill(const BtArray<BtStr>& names, XtCallbackProc callback, XtPointer clientData, int borderWidth);
};
