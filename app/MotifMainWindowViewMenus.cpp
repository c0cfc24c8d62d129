// MotifMainWindowView: the menu bar of the main window: File, View, Applications, Tools, Hot Keys
// and Help, with their mnemonics and accelerators.
#include "app/MotifMainWindowView.h"

#include "app/MotifMainWindowViewCallbacks.h"
#include "app/MotifMainWindowViewHotKeys.h"
#include "toolkit/BtFunctionBase.h"
#include "widgets/BwAccelerator.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwLabelName.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Selects the branch that createEntry takes for a table row: a separator uses none of the row's
// other fields, a toggle reports through its value-changed callback and a button through its
// activate callback. createMenus lists the rows of a pulldown in tables, creates them in table
// order and afterwards finds by name the few widgets it has to keep or wire further.
enum class EntryKind { Button, Toggle, Separator };

/// One entry of a pulldown. A label with "&" in it is split into its text and mnemonic and
/// names the entry after the text; so does a label whose entry is marked fromLabel.
struct MenuEntry {
    // Decides which of the following fields are read; for a separator none of them is.
    EntryKind kind;
    const char* label;
    // Null where fromLabel is set, since the name is then made from the label.
    const char* name;
    // Zero gives the entry no mnemonic; ignored where fromLabel is set.
    char mnemonic;
    // What the user reads beside the label. It binds no key, so it has to be kept in step with
    // accelerator by hand.
    const char* acceleratorText;
    // The translation that is really bound to the entry; null binds none.
    const char* accelerator;
    // Called with the view as client data. It may be null for a button whose callback is added
    // after the table has been created.
    XtCallbackProc callback;
    // When set, createEntry derives the text, the mnemonic and the widget name from label and
    // ignores the name and mnemonic fields.
    bool fromLabel;
};

/// One pulldown and the cascade button of the menu bar that opens it.
struct Menu {
    const char* label;
    char mnemonic;
    // Also the name by which the cascade can be found again, as createMenus does with
    // "helpCascade".
    const char* cascade;
    const char* pulldown;
};

/// What the "Clear All Rectangular Masks" entry holds and calls.
struct ClearAllRectangularMasks {
    // Not owned: the view has to live as long as the menu entry can be activated.
    MotifMainWindowView* view;
    void operator()() const { view->clearAllRectangularMasks(); }
};
using ClearAllRectangularMasksCallable = BtFunctionBase<void()>::FunctionObjectCallable<ClearAllRectangularMasks>;

// Adapts an Xt callback to a callable object, which arrives as the client data and stays owned by
// the entry.
void callCallable(Widget, XtPointer clientData, XtPointer) {
    static_cast<BtFunctionBase<void()>::Callable*>(clientData)->call();
}

// Bound to the entry's destroy callback, so the callable lives exactly as long as the widget that
// calls it. It must be registered once per callable, or the object would be deleted twice.
void deleteCallable(Widget, XtPointer clientData, XtPointer) {
    delete static_cast<BtFunctionBase<void()>::Callable*>(clientData);
}

// The pulldown is made before its cascade button because the button needs it as subMenuId. The
// pulldown is returned, not the button, since it is the parent of the entries.
Widget createPulldown(Widget menuBar, const Menu& menu) {
    Widget pulldown = XmCreatePulldownMenu(menuBar, const_cast<char*>(menu.pulldown), nullptr, 0);
    BwSetValue(pulldown, "shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()));
    BwArgList args("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()), "subMenuId",
                   reinterpret_cast<XtArgVal>(pulldown), "mnemonic", static_cast<XtArgVal>(menu.mnemonic), nullptr);
    args.add("labelString", reinterpret_cast<XtArgVal>(args.ownXmString(menu.label)));
    BwCreateManagedWidget(XmCreateCascadeButton, menuBar, menu.cascade, args);
    return pulldown;
}

}  // namespace

// A member rather than a local helper, though createEntry calls it through the view. Separators
// share the name "separator", so a lookup by name cannot tell them apart.
Widget MotifMainWindowView::createMenuSeparator(Widget menu, const BwArgList& args) {
    return BwCreateManagedWidget(XmCreateSeparator, menu, "separator", args);
}

namespace {

// Turns one table row into a managed widget: it settles text, name and mnemonic, collects the
// arguments, creates the widget by kind, and then adds the callback and the accelerator, which
// both need the finished widget.
Widget createEntry(MotifMainWindowView* view, Widget menu, const MenuEntry& entry) {
    if (entry.kind == EntryKind::Separator) {
        return view->createMenuSeparator(menu, BwArgList());
    }
    BtStr text = entry.label;
    BtStr name = entry.name == nullptr ? BtStr() : BtStr(entry.name);
    KeySym mnemonic = static_cast<KeySym>(entry.mnemonic);
    BwArgList args("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    // "&Toggle Scan Mode" yields the text "Toggle Scan Mode", the mnemonic T and the name
    // "toggleScanModeButton". createMenus looks entries up by such names, so changing the wording
    // of a label also changes the name to look for.
    if (entry.fromLabel) {
        const BwLabelPair pair = BwSplitMnemonic(text);
        text = pair.text;
        // A label without an ampersand has no mnemonic; NoSymbol keeps the resource from being set
        // below.
        mnemonic = pair.mnemonic.isNull() ? NoSymbol : static_cast<KeySym>(pair.mnemonic.cStr()[0]);
        name = BwLabelToName(text) + "Button";
    } else {
        // Set just for entries with a given name; those named after their label keep the highlight
        // thickness they get otherwise.
        args.add("highlightThickness", static_cast<XtArgVal>(BwGetHighlightThickness()));
    }
    args.add("labelString", reinterpret_cast<XtArgVal>(args.ownXmString(text.cStr())));
    if (mnemonic != NoSymbol) {
        args.add("mnemonic", static_cast<XtArgVal>(mnemonic));
    }
    if (entry.acceleratorText != nullptr) {
        args.add("acceleratorText", reinterpret_cast<XtArgVal>(args.ownXmString(entry.acceleratorText)));
    }
    Widget widget = nullptr;
    // A toggle's callback is added without a null check, so a toggle row must supply one. A button
    // row may leave it out.
    if (entry.kind == EntryKind::Toggle) {
        widget = BwCreateManagedWidget(XmCreateToggleButton, menu, name.cStr(), args);
        XtAddCallback(widget, XmNvalueChangedCallback, entry.callback, view);
    } else {
        widget = BwCreateManagedWidget(XmCreatePushButton, menu, name.cStr(), args);
        if (entry.callback != nullptr) {
            XtAddCallback(widget, XmNactivateCallback, entry.callback, view);
        }
    }
    // Apart from acceleratorText: an entry can show a short cut without binding it, or the
    // reverse.
    if (entry.accelerator != nullptr) {
        _addAccelerator(widget, entry.accelerator);
    }
    return widget;
}

void createEntries(MotifMainWindowView* view, Widget menu, const MenuEntry* entries, int count) {
    for (int i = 0; i < count; ++i) {
        createEntry(view, menu, entries[i]);
    }
}

// Takes the count from the array itself, so a row can be added to a table without changing a
// number elsewhere.
template <int n>
void createEntries(MotifMainWindowView* view, Widget menu, const MenuEntry (&entries)[n]) {
    createEntries(view, menu, entries, n);
}

}  // namespace

// Builds the pulldowns from left to right, as the cascades stand in the bar in order of creation.
// Along the way it stores the overview, scan-mode and delete-mask widgets that other methods use,
// so these must not be called before it. Callbacks receive this view as client data.
void MotifMainWindowView::createMenus(Widget menuBar) {
    using V = MotifMainWindowView;
    const EntryKind button = EntryKind::Button;

    // The File menu is filled in two batches, with the entry that needs an owned callable at the
    // end of the first one.
    Widget file = createPulldown(menuBar, {"File", 'F', "fileCascade", "filePulldown"});
    const MenuEntry fileOpen[] = {
        {button, "Open Thresholds...", "openThresholdsButton", 'O', nullptr, nullptr,
         MotifMainWindowViewCall<&V::openThresholds>, false},
        {button, "Save Thresholds As...", "saveThresholdsAsButton", 'A', nullptr, nullptr,
         MotifMainWindowViewCall<&V::saveThresholdsAs>, false},
        {EntryKind::Separator, nullptr, nullptr, 0, nullptr, nullptr, nullptr, false},
        // Its callback is an owned callable, added below.
        {button, "Clear All Rectangular Masks", nullptr, 0, nullptr, nullptr, nullptr, true},
    };
    createEntries(this, file, fileOpen);
    // The name is the one createEntry makes from the label: "Clear All Rectangular Masks" becomes
    // "clearAllRectangularMasksButton".
    Widget clearRectangular = XtNameToWidget(file, "clearAllRectangularMasksButton");
    // One object serves both callbacks below: activation calls it, and destruction of the entry
    // deletes it. Without the destroy callback it would leak with the menu.
    ClearAllRectangularMasksCallable* clear = new ClearAllRectangularMasksCallable(ClearAllRectangularMasks{this});
    XtAddCallback(clearRectangular, XmNactivateCallback, callCallable, clear);
    XtAddCallback(clearRectangular, XmNdestroyCallback, deleteCallable, clear);
    const MenuEntry fileRest[] = {
        {button, "Import &Rectangular Masks...", nullptr, 0, nullptr, nullptr,
         MotifMainWindowViewCall<&V::importRectangularMasks>, true},
        {button, "&Export Rectangular Masks...", nullptr, 0, nullptr, nullptr,
         MotifMainWindowViewCall<&V::exportRectangularMasks>, true},
        {EntryKind::Separator, nullptr, nullptr, 0, nullptr, nullptr, nullptr, false},
        {button, "Exit", "exitBtn", 'E', "Ctrl+E", "Ctrl<Key>E", MotifMainWindowViewCall<&V::exitMainWindow>, false},
    };
    // Comes after the first batch so that these entries stand below it.
    createEntries(this, file, fileRest);

    Widget view = createPulldown(menuBar, {"View", 'V', "viewCascade", "viewPulldown"});
    const MenuEntry viewEntries[] = {
        {button, "Reset", "resetBtn", 'R', "Ctrl+R", "Ctrl<Key>R", MotifMainWindowViewCall<&V::resetView>, false},
        {EntryKind::Toggle, "Overview", "overviewBtn", 'O', "Ctrl+O", "Ctrl<Key>O",
         MotifMainWindowViewCall<&V::overviewToggled>, false},
    };
    createEntries(this, view, viewEntries);
    overviewBtnWidget = XtNameToWidget(view, "overviewBtn");

    Widget apps = createPulldown(menuBar, {"Applications", 'A', "appsCascade", "appsPulldown"});
    const MenuEntry appsEntries[] = {
        {button, "Calibrate...", "calibBtn", 'C', nullptr, nullptr, MotifMainWindowViewCall<&V::runCalibrate>, false},
        {button, "Acquire...", "acquireBtn", 'A', nullptr, nullptr, MotifMainWindowViewCall<&V::runAcquire>, false},
    };
    createEntries(this, apps, appsEntries);

    Widget tools = createPulldown(menuBar, {"Tools", 'T', "toolsCascade", "toolsPulldown"});
    const MenuEntry toolsEntries[] = {
        {button, "Camera Editor...", "cameraEditorBtn", 'E', nullptr, nullptr,
         MotifMainWindowViewCall<&V::openCameraEditor>, false},
    };
    createEntries(this, tools, toolsEntries);

    Widget hotKeys = createPulldown(menuBar, {"Hot Keys", 'H', "hotkeysCascade", "hotkeysPulldown"});
    const MenuEntry hotKeyEntries[] = {
        {button, "&Toggle Scan Mode", nullptr, 0, nullptr, nullptr, MotifMainWindowViewCall<&V::toggleScanMode>, true},
        {button, "Delete Selected Mask", "deleteSelectedMaskBtn", 'D', "Backspace", kDeleteMaskTranslation,
         MotifMainWindowViewCall<&V::deleteSelectedMask>, false},
    };
    createEntries(this, hotKeys, hotKeyEntries);
    // This name too is derived from its label, "&Toggle Scan Mode", whereas the delete entry below
    // has its name from the table.
    toggleScanModeBtn = XtNameToWidget(hotKeys, "toggleScanModeButton");
    deleteSelectedMaskBtn = XtNameToWidget(hotKeys, "deleteSelectedMaskBtn");
    // The table row gives this entry neither accelerator nor text; both come from here, by the
    // same path that restores them after a text field loses the focus. The button must be stored
    // first.
    setScanModeKeyEnabled(true);

    // Creating it here puts the blank place of its unmapped cascade between Hot Keys and Help.
    createCameraMenu(menuBar);

    Widget help = createPulldown(menuBar, {"Help", 'H', "helpCascade", "helpPulldown"});
    // Both entries share one name, so one resource setting addresses them both.
    const MenuEntry helpEntries[] = {
        {button, "On Version...", "onVersionBtn", 'V', "Alt+V", "Meta<Key>V", MotifMainWindowViewCall<&V::showVersion>,
         false},
        {button, "On Changes...", "onVersionBtn", 'C', "Alt+C", "Meta<Key>C", MotifMainWindowViewCall<&V::showChanges>,
         false},
    };
    createEntries(this, help, helpEntries);
    // Motif sets the cascade named by this resource apart at the end of the bar. The cascade has
    // to exist by now, so this follows the creation of the Help menu.
    BwSetValue(menuBar, "menuHelpWidget", reinterpret_cast<XtArgVal>(XtNameToWidget(menuBar, "helpCascade")));
}
