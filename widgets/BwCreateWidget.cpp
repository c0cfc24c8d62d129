// BwCreateWidget: widgets made through Motif's creation functions with argument lists, and menus.
#include "widgets/BwCreateWidget.h"

#include <cstdarg>

#include "widgets/BwStyle.h"
#include "widgets/BwVarArgs.h"

namespace {

// Runs a Motif creation function with an argument list and manages the result on request; every
// creator here ends in this one function. Variants that take pairs first gather the optional list
// and the pairs into one array, while those that take an Arg array or a BwArgList pass it straight
// on. The menu functions build on the list variants: the pulldown comes first, then the cascade
// button that refers to it, and items are added to the pulldown afterwards.
Widget make(BwCreateFunction create, Widget parent, const char* name, Arg* args, int count, bool managed) {
    Widget widget = create(parent, const_cast<char*>(name), args, static_cast<Cardinal>(count));
    if (managed)
        XtManageChild(widget);
    return widget;
}

Widget makeFromPairs(BwCreateFunction create, Widget parent, const char* name, const BwArgList* list, va_list ap,
                     bool managed) {
    BwVarArgs args;
    args.initEmpty();
    if (list != nullptr)
        args.appendArgs(list->args(), list->count());
    args.appendPairs(ap);
    Widget widget = make(create, parent, name, args.items(), args.count(), managed);
    // The creation function reads the Args during its call, so the array is given up only once the
    // widget exists.
    args.release();
    return widget;
}

Widget makePulldown(Widget menuBar, const char* name, const char* label, char mnemonic, Widget* cascade) {
    BtStr pulldownName(name);
    pulldownName.append("_pulldown");
    BwArgList pulldownArgs;
    pulldownArgs.add(XmNshadowThickness, BwGetShadowThickness());
    // The pulldown has to exist before the cascade button, whose "subMenuId" is this widget. It
    // stays unmanaged, as Motif posts it when the button is used.
    Widget pulldown = BwCreateWidget(XmCreatePulldownMenu, menuBar, pulldownName.cStr(), pulldownArgs);
    BtStr cascadeName(name);
    cascadeName.append("_cascade");
    BwArgList cascadeArgs;
    cascadeArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(cascadeArgs.ownXmString(label)));
    cascadeArgs.add(XmNsubMenuId, reinterpret_cast<XtArgVal>(pulldown));
    cascadeArgs.add(XmNshadowThickness, BwGetShadowThickness());
    // The step through unsigned char keeps characters above 127 positive: 0xE9 becomes KeySym
    // 0xE9, where a signed char would be extended to a huge value. Zero means no mnemonic, and the
    // resource is then left out.
    if (mnemonic != 0)
        cascadeArgs.add(XmNmnemonic, static_cast<KeySym>(static_cast<unsigned char>(mnemonic)));
    *cascade = BwCreateManagedWidget(XmCreateCascadeButton, menuBar, cascadeName.cStr(), cascadeArgs);
    return pulldown;
}

} // namespace

Widget BwCreateWidgetArgs(BwCreateFunction create, Widget parent, const char* name, Arg* args, int count) {
    return make(create, parent, name, args, count, false);
}

Widget BwCreateManagedWidgetArgs(BwCreateFunction create, Widget parent, const char* name, Arg* args, int count) {
    return make(create, parent, name, args, count, true);
}

Widget BwVaCreateWidget(BwCreateFunction create, Widget parent, const char* name, ...) {
    va_list ap;
    va_start(ap, name);
    Widget widget = makeFromPairs(create, parent, name, nullptr, ap, false);
    // The callee has read from ap, so nothing but va_end may be done with it here.
    va_end(ap);
    return widget;
}

Widget BwVaCreateManagedWidget(BwCreateFunction create, Widget parent, const char* name, ...) {
    va_list ap;
    va_start(ap, name);
    Widget widget = makeFromPairs(create, parent, name, nullptr, ap, true);
    va_end(ap);
    return widget;
}

Widget BwCreateWidget(BwCreateFunction create, Widget parent, const char* name, const BwArgList& args) {
    return make(create, parent, name, args.args(), args.count(), false);
}

Widget BwCreateManagedWidget(BwCreateFunction create, Widget parent, const char* name, const BwArgList& args) {
    return make(create, parent, name, args.args(), args.count(), true);
}

Widget BwVaCreateWidgetArgs(BwCreateFunction create, Widget parent, const char* name, const BwArgList* args, ...) {
    va_list ap;
    va_start(ap, args);
    Widget widget = makeFromPairs(create, parent, name, args, ap, false);
    va_end(ap);
    return widget;
}

Widget BwVaCreateManagedWidgetArgs(BwCreateFunction create, Widget parent, const char* name,
                                   const BwArgList* args, ...) {
    va_list ap;
    va_start(ap, args);
    Widget widget = makeFromPairs(create, parent, name, args, ap, true);
    va_end(ap);
    return widget;
}

Widget BwCreatePulldownMenu(Widget menuBar, const char* name, const char* label, char mnemonic) {
    // Only the pulldown goes back to the caller; the button is already managed and needs no
    // further handling.
    Widget cascade = nullptr;
    return makePulldown(menuBar, name, label, mnemonic, &cascade);
}

Widget BwCreateHelpPulldownMenu(Widget menuBar, const char* name, const char* label, char mnemonic) {
    Widget cascade = nullptr;
    Widget pulldown = makePulldown(menuBar, name, label, mnemonic, &cascade);
    // The resource wants the cascade button, not the pulldown, which is why makePulldown() hands
    // both back. Motif sets this button at the far end of the bar.
    XtVaSetValues(menuBar, XmNmenuHelpWidget, cascade, nullptr);
    return pulldown;
}

Widget BwCreateMenuItem(Widget menu, const char* name, const char* label, XtCallbackProc callback, XtPointer data,
                        char mnemonic, BwCreateFunction create, const char* callbackName) {
    BwArgList args;
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(label)));
    args.add(XmNshadowThickness, BwGetShadowThickness());
    if (mnemonic != 0)
        args.add(XmNmnemonic, static_cast<KeySym>(static_cast<unsigned char>(mnemonic)));
    args.add(XmNsensitive, True);
    Widget item = BwCreateManagedWidget(create, menu, name, args);
    // The callback name must be one that the widget made by create supports, such as
    // "activateCallback" for a push button or "valueChangedCallback" for a toggle. With a null
    // callback the item is still made, and callbackName and data go unused.
    if (callback != nullptr)
        XtAddCallback(item, callbackName, callback, data);
    return item;
}
