// BwWheelScroll: mouse-wheel scrolling of a scroll bar from the wheel buttons over a widget.
#include "widgets/BwWheelScroll.h"

// X headers last (see widgets/BwX11.h).
#include <Xm/Xm.h>

namespace {

// Turns wheel-button releases over one widget into new values for a scroll bar. Adding creates a
// heap record and hands it to Xt as client data for an event handler and a destroy callback; the
// handler reads the bar's resources, computes the value and passes it to the record's callback.
// The record must therefore outlive both registrations, which removal undoes before it deletes the
// record.
constexpr unsigned kWheelUp = Button4;
constexpr unsigned kWheelDown = Button5;

void onButtonRelease(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BwWheelScroll* record = static_cast<BwWheelScroll*>(clientData);
    if (event->type != ButtonRelease || !XtIsManaged(record->scrollBar))
        return;
    int minimum = 0, maximum = 0, value = 0, sliderSize = 0;
    XtVaGetValues(record->scrollBar, XmNminimum, &minimum, XmNmaximum, &maximum, XmNvalue, &value, XmNsliderSize,
                  &sliderSize, nullptr);
    // Rounds down, so a slider size below 4 gives a step of 0 and the callback is not called.
    const int quarter = sliderSize / 4;
    int newValue = value;
    if (event->xbutton.button == kWheelUp) {
        newValue = value - quarter;
        if (newValue < minimum)
            newValue = minimum;
    } else if (event->xbutton.button == kWheelDown) {
        newValue = value + quarter;
        // The value marks the slider's start, so its end is what must stay within the maximum.
        // With maximum 100, slider size 20 and value 78, the step of 5 gives 83, which is cut back
        // to 80.
        if (newValue + sliderSize > maximum)
            newValue = maximum - sliderSize;
    } else {
        return;
    }
    if (newValue != value && record->callback != nullptr)
        record->callback(newValue, record->userData);
}

void onWidgetDestroyed(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwWheelScroll*>(clientData)->widget = nullptr;
}

} // namespace

BwWheelScroll* BwAddWheelScroll(Widget widget, Widget scrollBar, BwWheelScrollCallback callback, void* userData) {
    BwWheelScroll* record = new BwWheelScroll{BwWheelScroll::kTag, widget, scrollBar, callback, userData};
    XtAddEventHandler(widget, ButtonReleaseMask, False, onButtonRelease, record);
    XtAddCallback(widget, XtNdestroyCallback, onWidgetDestroyed, record);
    return record;
}

void BwRemoveWheelScroll(BwWheelScroll* record) {
    if (record == nullptr)
        return;
    // A destroyed widget has already dropped its handlers, and its pointer may not be used. For a
    // live one, the arguments must match those of the registration or Xt finds nothing to remove.
    if (record->widget != nullptr) {
        XtRemoveEventHandler(record->widget, ButtonReleaseMask, False, onButtonRelease, record);
        XtRemoveCallback(record->widget, XtNdestroyCallback, onWidgetDestroyed, record);
    }
    delete record;
}
