// BwStyle: the process-wide look of the widgets the toolkit builds, and the functions that apply
// it to widgets Motif makes by itself.
#include "widgets/BwStyle.h"

#include <cmath>

#include "widgets/BwColors.h"
#include "widgets/BwWidgetUtils.h"

namespace {

// Keeps four process-wide settings in plain variables and pushes them into widgets that already
// exist. The BwStyle functions read the variables at the moment of the call, so the settings must
// be made before the widgets are styled. For toggles there is also a colour path: BwStyleToggle
// asks BwContrastSelectColor, which may ask BwShiftColor, which mixes each component with mixed.
int shadowThickness = 2;
int highlightThickness = 2;
int compactMargins = 0;
int compactSpacing = 0;

constexpr int kCompactScrollBarSize = 15;
constexpr float kShiftWeight = 0.4f;

void setThicknesses(Widget widget) {
    XtVaSetValues(widget, XmNshadowThickness, shadowThickness, XmNhighlightThickness, highlightThickness, nullptr);
}

// Rounds the component to the nearest of 255 steps, then takes 40 % of the target and 60 % of the
// component. For 0.5 the step is 128, or 0.502, which gives 0.301 toward black and 0.701 toward
// white.
float mixed(float component, float target) {
    const float quantised = static_cast<int>(component * 255 + 0.5f) / 255.0f;
    const float value = kShiftWeight * target + (1 - kShiftWeight) * quantised;
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

} // namespace

void BwSetShadowThickness(int thickness) { shadowThickness = thickness; }
int BwGetShadowThickness() { return shadowThickness; }
void BwSetHighlightThickness(int thickness) { highlightThickness = thickness; }
int BwGetHighlightThickness() { return highlightThickness; }
void BwSetCompactMargins(int compact) { compactMargins = compact; }
int BwGetCompactMargins() { return compactMargins; }
void BwSetCompactSpacing(int compact) { compactSpacing = compact; }
int BwGetCompactSpacing() { return compactSpacing; }

void BwStyleOptionMenu(Widget optionMenu) {
    setThicknesses(BwWidgetByName(optionMenu, "OptionButton"));
    Widget pulldown = nullptr;
    XtVaGetValues(optionMenu, XmNsubMenuId, &pulldown, nullptr);
    // Without a pulldown only the button is styled.
    if (pulldown == nullptr)
        return;
    XtVaSetValues(pulldown, XmNshadowThickness, shadowThickness, nullptr);
    WidgetList children = nullptr;
    Cardinal count = 0;
    // The children array belongs to the pulldown: it is read in place and must not be freed.
    XtVaGetValues(pulldown, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; ++i) {
        if (XmIsSeparator(children[i]) || XmIsSeparatorGadget(children[i]))
            continue;
        XtVaSetValues(children[i], XmNshadowThickness, shadowThickness, nullptr);
    }
}

void BwStyleScrolledWindow(Widget scrolledWindow) {
    XtVaSetValues(scrolledWindow, XmNshadowThickness, shadowThickness, nullptr);
    if (compactSpacing)
        XtVaSetValues(scrolledWindow, XmNspacing, 1, nullptr);
    Widget horizontal = nullptr;
    Widget vertical = nullptr;
    XtVaGetValues(scrolledWindow, XmNhorizontalScrollBar, &horizontal, XmNverticalScrollBar, &vertical, nullptr);
    // Either bar may be missing, in which case its variable stays null.
    if (horizontal != nullptr) {
        setThicknesses(horizontal);
        if (compactSpacing)
            XtVaSetValues(horizontal, XmNheight, kCompactScrollBarSize, nullptr);
    }
    if (vertical != nullptr) {
        setThicknesses(vertical);
        if (compactSpacing)
            XtVaSetValues(vertical, XmNwidth, kCompactScrollBarSize, nullptr);
    }
}

void BwStyleToggle(Widget toggle, int withShadow) {
    if (withShadow)
        XtVaSetValues(toggle, XmNshadowThickness, shadowThickness, nullptr);
    XtVaSetValues(toggle, XmNhighlightThickness, highlightThickness, nullptr);
    unsigned char indicatorOn = 0;
    Boolean fillOnSelect = False;
    XtVaGetValues(toggle, XmNindicatorOn, &indicatorOn, XmNfillOnSelect, &fillOnSelect, nullptr);
    // Without an indicator the select colour fills the button behind the label, so it must stand
    // out from the label's foreground.
    if (indicatorOn == XmINDICATOR_NONE && fillOnSelect) {
        Pixel select = 0;
        XtVaGetValues(toggle, XmNselectColor, &select, nullptr);
        XtVaSetValues(toggle, XmNselectColor, BwContrastSelectColor(toggle, select), nullptr);
    }
}

// With a black foreground (0) a pixel of brightness 0.3 is too close and moves toward white, while
// one of 0.8 is returned as it is. A difference of exactly 0.5 still counts as too close.
Pixel BwContrastSelectColor(Widget widget, Pixel pixel) {
    Pixel foreground = 0;
    XtVaGetValues(widget, XmNforeground, &foreground, nullptr);
    const float fg = BwPixelBrightness(widget, foreground);
    const float c = BwPixelBrightness(widget, pixel);
    if (std::fabs(c - fg) > 0.5f)
        return pixel;
    return BwShiftColor(widget, pixel, fg >= 0.5f);
}

// The casts cut off the fraction: a component of 128 becomes 178 toward white (178.8) and 76
// toward black (76.8).
Pixel BwShiftColor(Widget widget, Pixel pixel, int towardBlack) {
    float r = 0, g = 0, b = 0;
    BwPixelToRGB(widget, pixel, &r, &g, &b);
    const float target = towardBlack ? 0.0f : 1.0f;
    return BwRGBToPixel(widget, static_cast<int>(255 * mixed(r, target)), static_cast<int>(255 * mixed(g, target)),
                        static_cast<int>(255 * mixed(b, target)));
}
