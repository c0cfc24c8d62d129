// BwBubbleHelp: the tool-tip: a one-line label that pops up next to a widget the pointer rests on.
#pragma once

#include <cstdint>

#include "toolkit/BtStr.h"
#include "toolkit/BtTimedEvent.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// A tip pops up when the pointer has rested on its widget for kBwBubbleHelpDelayMs and goes when
/// the pointer leaves. Once a tip has been shown, help mode is on: further tips appear at once
/// until the pointer has been outside every tipped widget for the same delay. Owners set the
/// placement, colour and filter fields directly, before create for the colour.
class BwBubbleHelp {
public:
    /// Asked before each pop-up; false keeps the tip hidden.
    using ShowFilter = bool (*)(BwBubbleHelp* help, void* data);

    BwBubbleHelp() = default;
    BwBubbleHelp(const BwBubbleHelp&) = delete;
    BwBubbleHelp& operator=(const BwBubbleHelp&) = delete;
    /// While the widget exists: pops a shown tip down, cancels a pending delay and stops watching
    /// the widget.
    ~BwBubbleHelp();

    /// Builds the pop-up under the widget (an override-redirect vendor shell named shellName,
    /// holding "form" and its "label") and starts watching the pointer crossing the widget.
    void create(Widget widget, const char* shellName);
    /// Keeps a text that differs from the current one, re-places a shown tip and shows the text;
    /// then aligns the label at its beginning when beginning is not 0, else centres it.
    void setText(const BtStr& text, int beginning);
    bool isShown() const { return shown; }
    /// Places and pops up the tip at once.
    void show();
    /// Pops the tip down.
    void hide();

    /// Written at construction, not tested.
    uint64_t tag = 0x7aabbee;
    /// The widget that has the help; null once it is destroyed.
    Widget widget = nullptr;
    /// When set, the tip is placed relative to this widget instead.
    Widget positionWidget = nullptr;
    Widget shell = nullptr;
    Widget label = nullptr;
    /// The delay timer while it runs.
    BtTimedEvent* pendingEvent = nullptr;
    /// Use red, green and blue (0 to 255) as the label's background.
    bool hasColour = false;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    BtStr text = "";
    bool shown = false;
    /// Centred below or above the widget (true), or at the offset (false).
    bool centred = true;
    /// In centred placement: below the widget (true) or above it (false).
    bool below = true;
    /// Offset placement, in the coordinates of the position widget's parent.
    int offsetX = 0;
    int offsetY = 0;
    ShowFilter showFilter = nullptr;
    void* filterData = nullptr;

private:
    /// Where the tip goes, in root coordinates.
    void place();
    /// Places and pops up the tip unless the filter refuses; true when it did.
    bool popUpUnlessFiltered();
    void cancelPending();

    static void onEnter(Widget, XtPointer clientData, XEvent*, Boolean*);
    static void onLeave(Widget, XtPointer clientData, XEvent*, Boolean*);
    static void onDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onDelay(BtTimedEvent* event, void* userData);
};

/// How long the pointer rests on a widget before its tip appears, and how long help mode lasts
/// after the pointer left the last tipped widget.
constexpr unsigned long kBwBubbleHelpDelayMs = 900;

/// Whether a tip was shown recently, so further tips appear at once.
bool BwBubbleHelpModeOn();

/// A heap tip made, created and given the text; it is deleted when the widget is destroyed.
BwBubbleHelp* BwAddBubbleHelp(Widget widget, const char* shellName, const BtStr& text, int beginning);
