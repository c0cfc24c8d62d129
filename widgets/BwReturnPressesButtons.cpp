// BwReturnPressesButtons: Return and keypad Enter press the push button, arrow button or toggle
// that has the keyboard focus.
#include "widgets/BwReturnPressesButtons.h"

#include <vector>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <Xm/ArrowB.h>

namespace {

// Return with the modifiers Motif's own Return and Space of a button take (none of Shift, Meta,
// Alt); keypad Enter reaches translations as Motif's virtual activate key.
constexpr const char* kPressKeys = "~s ~m ~a <Key>Return: ArmAndActivate()\n"
                                   ":<Key>osfActivate: ArmAndActivate()";

std::vector<Display*> displaysWithHook;
XtTranslations pressKeys = nullptr;

bool isInMenu(Widget widget) {
    Widget parent = XtParent(widget);
    if (parent == nullptr || !XmIsRowColumn(parent))
        return false;
    unsigned char type = XmWORK_AREA;
    XtVaGetValues(parent, XmNrowColumnType, &type, nullptr);
    return type != XmWORK_AREA;
}

void onWidgetCreated(Widget, XtPointer, XtPointer callData) {
    const XtCreateHookDataRec* created = static_cast<XtCreateHookDataRec*>(callData);
    Widget widget = created->widget;
    if (created->type != XtHcreate || !XtIsWidget(widget))
        return;
    if (!XmIsPushButton(widget) && !XmIsToggleButton(widget) && !XmIsArrowButton(widget))
        return;
    if (isInMenu(widget))
        return;
    if (pressKeys == nullptr)
        pressKeys = XtParseTranslationTable(kPressKeys);
    XtOverrideTranslations(widget, pressKeys);
}

}  // namespace

void BwPressFocusedButtonsOnReturn(Display* display) {
    for (Display* known : displaysWithHook) {
        if (known == display)
            return;
    }
    displaysWithHook.push_back(display);
    XtAddCallback(XtHooksOfDisplay(display), XtNcreateHook, onWidgetCreated, nullptr);
}
