// ScaleInput: clicks in a scale's trough.
#include "tests/support/ScaleInput.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

#include "widgets/BwMotif.h"

namespace {

// Finds the scroll bar among a scale's children and clicks in its trough through XTest, so the
// events come from the server like real input. ScaleSliderShare reads the slider's position from
// the scale's resources, and ClickScaleTroughAwayFromTheSlider uses it to pick the side to click.
// The distance here is in pixels from the trough's end.
constexpr int kFromTheEnd = 10;

}  // namespace

Widget ScaleBar(const BwScaleText& scale) {
    if (scale.scaleWidget == nullptr)
        return nullptr;
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(scale.scaleWidget, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; ++i) {
        if (XmIsScrollBar(children[i]))
            return children[i];
    }
    return nullptr;
}

void ClickScaleTrough(const BwScaleText& scale, bool upper, bool toTheEnd) {
    Widget bar = ScaleBar(scale);
    if (bar == nullptr) {
        ADD_FAILURE() << "the scale has no scroll bar";
        return;
    }
    Dimension width = 0, height = 0;
    unsigned char orientation = XmHORIZONTAL;
    XtVaGetValues(bar, XmNwidth, &width, XmNheight, &height, XmNorientation, &orientation, nullptr);
    // The upper end is at the right of a horizontal bar and at the top of a vertical one: with
    // width 200, upper clicks at x 190 and lower at x 10.
    if (orientation == XmHORIZONTAL)
        MovePointer(bar, upper ? width - kFromTheEnd : kFromTheEnd, height / 2);
    else
        MovePointer(bar, width / 2, upper ? kFromTheEnd : height - kFromTheEnd);
    Display* display = XtDisplay(bar);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    // Control has to be down before the button press and up only after the release, so that both
    // button events carry the modifier.
    if (toTheEnd)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    if (toTheEnd)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    // Waits until the server has handled the faked input; False keeps the events already queued
    // for the application.
    XSync(display, False);
}

double ScaleSliderShare(const BwScaleText& scale) {
    int minimum = 0, maximum = 0, value = 0;
    XtVaGetValues(scale.scaleWidget, XmNminimum, &minimum, XmNmaximum, &maximum, XmNvalue, &value, nullptr);
    // An empty range would divide by zero, so it counts as the lower end.
    if (maximum <= minimum)
        return 0;
    return (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
}

bool ClickScaleTroughAwayFromTheSlider(const BwScaleText& scale) {
    // With a range of 0 to 200, value 50 gives 0.25 and the upper side is clicked; exactly 0.5
    // picks the lower side.
    const bool upper = ScaleSliderShare(scale) < 0.5;
    ClickScaleTrough(scale, upper, false);
    return upper;
}
