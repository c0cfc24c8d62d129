// BwOptionMenu: a labelled Motif option menu whose entries carry int values.
#pragma once

#include "toolkit/BtDArray.h"
#include "widgets/BwArgList.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// A form holding a label and an option menu built from a table of (label, widget name, value)
/// entries. The owner fills callback and userData (at any time: the buttons read them when they
/// are activated) and calls create; the widgets belong to the form's parent.
class BwOptionMenu {
public:
    /// One push button of the menu and the value it stands for.
    struct Entry {
        Widget button;
        int value;
    };
    /// The caller's table element; a table ends with an element whose label is null.
    struct OptionsEntry {
        const char* label;
        const char* name;
        int value;
    };
    using Callback = void (*)(void* userData, BwOptionMenu* menu);

    BwOptionMenu() = default;
    BwOptionMenu(const BwOptionMenu&) = delete;
    BwOptionMenu& operator=(const BwOptionMenu&) = delete;

    /// Builds, under parent, the form formName (with formArgs, left unmanaged) holding the label
    /// gadget "label" with labelText, the pulldown "menu" with one push-button gadget per table
    /// element (named and labelled as the element says), and the option menu "optionMenu" to the
    /// right of the label, styled (BwStyleOptionMenu). Picking a button calls the callback.
    void create(Widget parent, const char* formName, const char* labelText, const OptionsEntry* options,
                const BwArgList& formArgs = BwArgList());
    /// create, then manages the form.
    void createManaged(Widget parent, const char* formName, const char* labelText, const OptionsEntry* options,
                       const BwArgList& formArgs = BwArgList());
    /// The value of the entry whose button is the menu's current choice ("menuHistory"); 0 when
    /// no entry's button is.
    int value() const;
    /// Makes the first entry with the value the current choice; nothing when no entry has it.
    void setValue(int value);
    /// Calls the callback with the user data when one is set.
    void notify();

    /// The XmForm holding label and option menu.
    Widget form = nullptr;
    Widget optionMenu = nullptr;
    /// One entry per push button, in table order.
    BtDArray<Entry> entries;
    /// Called when the user picks an entry; null for none.
    Callback callback = nullptr;
    void* userData = nullptr;

private:
    static void onActivate(Widget button, XtPointer clientData, XtPointer callData);
};

/// For option menus whose buttons are named "button_%d": the number in the name of the current
/// choice's button (0 when the text after "button_" is no number); -1 when there is no choice.
int BwOptionMenuGetIndex(Widget optionMenu);
/// Makes the button "button_<n>" of the option menu's pulldown the current choice and returns
/// it; null, with the choice unchanged, when the pulldown has no such button.
Widget BwOptionMenuSetIndex(Widget optionMenu, int n);
