// BwWheelScroll: mouse-wheel scrolling of a scroll bar from the wheel buttons over a widget.
#pragma once

#include <cstdint>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Told the new scroll-bar value; it moves the view (the record itself sets nothing).
using BwWheelScrollCallback = void (*)(int value, void* userData);

/// One widget's wheel scrolling. A wheel button released over the widget moves a managed scroll
/// bar's value by a quarter of its slider size (button 4 up, at least "minimum"; button 5 down,
/// the slider kept within "maximum"); the callback is told the new value when it differs.
struct BwWheelScroll {
    static constexpr uint64_t kTag = 0x98a23a1;

    uint64_t tag;
    /// Null once the widget is destroyed.
    Widget widget;
    Widget scrollBar;
    BwWheelScrollCallback callback;
    void* userData;
};

/// Starts wheel scrolling over the widget; the record lives until BwRemoveWheelScroll.
BwWheelScroll* BwAddWheelScroll(Widget widget, Widget scrollBar, BwWheelScrollCallback callback, void* userData);
/// Stops it (when the widget still exists) and frees the record.
void BwRemoveWheelScroll(BwWheelScroll* record);
