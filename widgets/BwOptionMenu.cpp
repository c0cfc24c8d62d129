// BwOptionMenu: a labelled Motif option menu whose entries carry int values.
#include "widgets/BwOptionMenu.h"

#include "toolkit/BtStr.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"

namespace {

// The prefix of the button names that BwOptionMenuGetIndex and BwOptionMenuSetIndex read.
constexpr char kIndexedButtonPrefix[] = "button_";
// sizeof counts the terminating null, so "button_" gives 8 - 1 = 7, which is the position where
// the number starts in a name such as "button_12".
constexpr int kIndexedButtonPrefixLength = sizeof kIndexedButtonPrefix - 1;

Widget menuHistory(Widget optionMenu) {
    // Starts as null because XtVaGetValues leaves the variable alone when the widget has no such
    // resource.
    Widget history = nullptr;
    XtVaGetValues(optionMenu, XmNmenuHistory, &history, nullptr);
    return history;
}

}  // namespace

// Meant to run once per object: a second call would overwrite form and optionMenu and append to
// the entries already there.
void BwOptionMenu::create(Widget parent, const char* formName, const char* labelText, const OptionsEntry* options,
                          const BwArgList& formArgs) {
    form = BwCreateWidget(XmCreateForm, parent, formName, formArgs);

    BwArgList labelArgs;
    labelArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(labelArgs.ownXmString(labelText)));
    labelArgs.attachForm("TB");
    Widget label = BwCreateManagedWidget(XmCreateLabelGadget, form, "label", labelArgs);

    // The pulldown has to exist before the option menu, whose XmNsubMenuId names it. Both have the
    // form as parent, as Motif expects of an option menu and its pulldown.
    Widget menu = BwCreateWidget(XmCreatePulldownMenu, form, "menu");
    // A null table gives a menu without entries; otherwise the element with the null label ends
    // the loop and makes no button.
    for (const OptionsEntry* option = options; option != nullptr && option->label != nullptr; ++option) {
        BwArgList buttonArgs;
        buttonArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(buttonArgs.ownXmString(option->label)));
        Widget button = BwCreateManagedWidget(XmCreatePushButtonGadget, menu, option->name, buttonArgs);
        // The button keeps a plain pointer to this object, so the object must stay alive for as
        // long as the button can be activated.
        XtAddCallback(button, XmNactivateCallback, onActivate, this);
        entries.append(Entry{button, option->value});
    }

    BwArgList menuArgs;
    menuArgs.attachWidget("L", label);
    menuArgs.attachForm("TB");
    menuArgs.add(XmNsubMenuId, reinterpret_cast<XtArgVal>(menu));
    optionMenu = BwCreateManagedWidget(XmCreateOptionMenu, form, "optionMenu", menuArgs);
    BwStyleOptionMenu(optionMenu);
}

void BwOptionMenu::createManaged(Widget parent, const char* formName, const char* labelText,
                                 const OptionsEntry* options, const BwArgList& formArgs) {
    create(parent, formName, labelText, options, formArgs);
    XtManageChild(form);
}

// Compares widgets, not names or labels. A result of 0 can mean either an entry whose value is 0
// or no matching entry, so a table that has to tell the two apart should not use 0.
int BwOptionMenu::value() const {
    const Widget history = menuHistory(optionMenu);
    for (int i = 0; i < entries.size; ++i) {
        if (entries[i].button == history) {
            return entries[i].value;
        }
    }
    return 0;
}

// With duplicate values the first entry in table order wins. Setting the resource does not
// activate the button, so the owner's callback is not run by this call.
void BwOptionMenu::setValue(int value) {
    for (int i = 0; i < entries.size; ++i) {
        if (entries[i].value == value) {
            XtVaSetValues(optionMenu, XmNmenuHistory, entries[i].button, nullptr);
            return;
        }
    }
}

void BwOptionMenu::notify() {
    if (callback != nullptr) {
        callback(userData, this);
    }
}

void BwOptionMenu::onActivate(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwOptionMenu*>(clientData)->notify();
}

int BwOptionMenuGetIndex(Widget optionMenu) {
    const Widget history = menuHistory(optionMenu);
    if (history == nullptr) {
        return -1;
    }
    const BtStr name(XtName(history));
    int index = 0;
    // The length test comes first so that fromIndex is not asked for a position past the end.
    // "button_12" gives 12, while "other", with 5 characters, gives 0, the same result as
    // "button_0".
    if (name.length() < kIndexedButtonPrefixLength || !name.fromIndex(kIndexedButtonPrefixLength).toInt(&index)) {
        return 0;
    }
    return index;
}

Widget BwOptionMenuSetIndex(Widget optionMenu, int n) {
    Widget pulldown = nullptr;
    XtVaGetValues(optionMenu, XmNsubMenuId, &pulldown, nullptr);
    if (pulldown == nullptr) {
        return nullptr;
    }
    BtStr name(kIndexedButtonPrefix);
    name.appendFormat("%d", n);
    const Widget button = XtNameToWidget(pulldown, name.cStr());
    // For n = 3 the name looked for is "button_3". The choice is set only when that button was
    // found, so a failed lookup keeps the old one.
    if (button != nullptr) {
        XtVaSetValues(optionMenu, XmNmenuHistory, button, nullptr);
    }
    return button;
}
