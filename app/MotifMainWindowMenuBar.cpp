// MotifMainWindowMenuBar: the menu bar of the main window: File, View, Applications, Tools, Hot
// Keys and Help, with their mnemonics and accelerators.
#include "app/MotifMainWindowMenuBar.h"

#include "app/MotifMainWindowActionCallbacks.h"
#include "toolkit/BtFunctionBase.h"
#include "widgets/BwAccelerator.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwKeyReleaseModifiers.h"
#include "widgets/BwLabelName.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Builds the menu bar from tables: each pulldown is made together with its cascade button, then a
// loop turns the rows of a table into separators, push buttons and toggles. An activated entry
// reaches the user actions through its callback, which gets the actions object as client data, so
// that object must outlive the menus. Entries needed later are found again by widget name, which
// ties the names in the tables to the lookups in create. The Overview methods work on a toggle
// that create stores, so create must run first.
enum class EntryKind { Button, Toggle, Separator };

/// One entry of a pulldown. A label with "&" in it is split into its text and mnemonic and
/// names the entry after the text; so does a label whose entry is marked fromLabel.
struct MenuEntry {
    EntryKind kind;
    const char* label;
    // Null when the name comes from the label. Otherwise it is the widget name that lookups and
    // resource settings use.
    const char* name;
    // 0 stands for no mnemonic.
    char mnemonic;
    // Only the text drawn beside the label. It binds no key, so an entry may show a key that is
    // handled elsewhere, as "Delete Selected Mask" does with "Backspace".
    const char* acceleratorText;
    // The key binding in Xt translation syntax, such as "Ctrl<Key>E"; null when the entry binds
    // none itself.
    const char* accelerator;
    // Null for a separator, or for a button whose callback is added after its creation. A toggle
    // must have one, since createEntry adds it unchecked.
    XtCallbackProc callback;
    // When set, createEntry overwrites name and mnemonic with what it takes from the label, so the
    // tables leave those two null and 0.
    bool fromLabel;
};

/// One pulldown and the cascade button of the menu bar that opens it.
struct Menu {
    const char* label;
    char mnemonic;
    // Widget name of the cascade button; create looks up "helpCascade" by it.
    const char* cascade;
    const char* pulldown;
};

/// What the "Clear All Rectangular Masks" entry holds and calls.
struct ClearAllRectangularMasks {
    // Borrowed: deleting the callable leaves the actions alone.
    MotifMainWindowUserActions* actions;
    void operator()() const { actions->clearAllRectangularMasks(); }
};
using ClearAllRectangularMasksCallable = BtFunctionBase<void()>::FunctionObjectCallable<ClearAllRectangularMasks>;

// Adapts a callable to the signature Xt calls; the callable itself travels as client data.
void callCallable(Widget, XtPointer clientData, XtPointer) {
    static_cast<BtFunctionBase<void()>::Callable*>(clientData)->call();
}

// Runs from the button's destroy callback and ends the ownership that begins with the new in
// create. The callable must therefore be registered for deletion on one widget only.
void deleteCallable(Widget, XtPointer clientData, XtPointer) {
    delete static_cast<BtFunctionBase<void()>::Callable*>(clientData);
}

// Makes the pulldown first, because the cascade button needs it as subMenuId. The pulldown is left
// unmanaged: Motif shows it when the cascade is activated.
Widget createPulldown(Widget menuBar, const Menu& menu) {
    Widget pulldown = XmCreatePulldownMenu(menuBar, const_cast<char*>(menu.pulldown), nullptr, 0);
    BwSetValue(pulldown, "shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()));
    // A Latin letter has its own character code as its keysym, so the char 'F' can be passed
    // directly as the mnemonic.
    BwArgList args("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()), "subMenuId",
                   reinterpret_cast<XtArgVal>(pulldown), "mnemonic", static_cast<XtArgVal>(menu.mnemonic), nullptr);
    args.add("labelString", reinterpret_cast<XtArgVal>(args.ownXmString(menu.label)));
    BwCreateManagedWidget(XmCreateCascadeButton, menuBar, menu.cascade, args);
    return pulldown;
}

Widget createEntry(MotifMainWindowUserActions* actions, Widget menu, const MenuEntry& entry) {
    // Must come before the label is read, as separators carry a null label.
    if (entry.kind == EntryKind::Separator) {
        return BwCreateManagedWidget(XmCreateSeparator, menu, "separator", BwArgList());
    }
    BtStr text = entry.label;
    BtStr name = entry.name == nullptr ? BtStr() : BtStr(entry.name);
    KeySym mnemonic = static_cast<KeySym>(entry.mnemonic);
    BwArgList args("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    if (entry.fromLabel) {
        // For "&Toggle Scan Mode" the text becomes "Toggle Scan Mode", the mnemonic 'T' and the
        // name "toggleScanModeButton", which create later looks up. "Clear All Rectangular Masks"
        // has no "&", so its mnemonic is NoSymbol.
        const BwLabelPair pair = BwSplitMnemonic(text);
        text = pair.text;
        mnemonic = pair.mnemonic.isNull() ? NoSymbol : static_cast<KeySym>(pair.mnemonic.cStr()[0]);
        name = BwLabelToName(text) + "Button";
    } else {
        args.add("highlightThickness", static_cast<XtArgVal>(BwGetHighlightThickness()));
    }
    args.add("labelString", reinterpret_cast<XtArgVal>(args.ownXmString(text.cStr())));
    // NoSymbol is 0, so a 0 in the table and a label without "&" both end here with no mnemonic
    // set.
    if (mnemonic != NoSymbol) {
        args.add("mnemonic", static_cast<XtArgVal>(mnemonic));
    }
    if (entry.acceleratorText != nullptr) {
        args.add("acceleratorText", reinterpret_cast<XtArgVal>(args.ownXmString(entry.acceleratorText)));
    }
    Widget widget = nullptr;
    if (entry.kind == EntryKind::Toggle) {
        // A toggle reports through valueChanged and a push button through activate, hence the
        // separate branches.
        widget = BwCreateManagedWidget(XmCreateToggleButton, menu, name.cStr(), args);
        XtAddCallback(widget, XmNvalueChangedCallback, entry.callback, actions);
    } else {
        widget = BwCreateManagedWidget(XmCreatePushButton, menu, name.cStr(), args);
        // A null callback is left out here so that the caller can add one with client data other
        // than the actions.
        if (entry.callback != nullptr) {
            XtAddCallback(widget, XmNactivateCallback, entry.callback, actions);
        }
    }
    if (entry.accelerator != nullptr) {
        _addAccelerator(widget, entry.accelerator);
    }
    return widget;
}

void createEntries(MotifMainWindowUserActions* actions, Widget menu, const MenuEntry* entries, int count) {
    for (int i = 0; i < count; ++i) {
        createEntry(actions, menu, entries[i]);
    }
}

// Takes the count from the array's type, so a row added to a table needs no count changed beside
// it.
template <int n>
void createEntries(MotifMainWindowUserActions* actions, Widget menu, const MenuEntry (&entries)[n]) {
    createEntries(actions, menu, entries, n);
}

}  // namespace

MotifMainWindowMenuBar::MotifMainWindowMenuBar(MotifMainWindowUserActions& actions, MotifMainWindowHotKeys& hotKeys)
    : actions(actions), hotKeys(hotKeys) {}

bool MotifMainWindowMenuBar::overviewState() const { return BwToggleIsSet(overviewToggle) != 0; }

void MotifMainWindowMenuBar::setOverviewState(bool on) { BwSetToggleQuietly(overviewToggle, on ? 1 : 0); }

void MotifMainWindowMenuBar::setOverviewSensitive(bool sensitive) {
    XtSetSensitive(overviewToggle, sensitive ? True : False);
}

Widget MotifMainWindowMenuBar::create(Widget mainForm) {
    // Attached left, right and top only: the bar spans the form's width and keeps its own height.
    BwArgList barArgs("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    barArgs.attachForm("LRT");
    Widget menuBar = BwCreateManagedWidget(XmCreateMenuBar, mainForm, "menuBar", barArgs);
    using V = MotifMainWindowUserActions;
    const EntryKind button = EntryKind::Button;

    Widget file = createPulldown(menuBar, {"File", 'F', "fileCascade", "filePulldown"});
    // The File menu is filled from two tables, one after the other, since a pulldown shows its
    // entries in the order they are created.
    const MenuEntry fileOpen[] = {
        {button, "Open Thresholds...", "openThresholdsButton", 'O', nullptr, nullptr,
         MotifMainWindowActionCall<&V::openThresholds>, false},
        {button, "Save Thresholds As...", "saveThresholdsAsButton", 'A', nullptr, nullptr,
         MotifMainWindowActionCall<&V::saveThresholdsAs>, false},
        {EntryKind::Separator, nullptr, nullptr, 0, nullptr, nullptr, nullptr, false},
        // Its callback is an owned callable, added below.
        {button, "Clear All Rectangular Masks", nullptr, 0, nullptr, nullptr, nullptr, true},
    };
    createEntries(&actions, file, fileOpen);
    // The name is the one createEntry derived from the label, so changing the label's words means
    // changing this string too.
    Widget clearRectangular = XtNameToWidget(file, "clearAllRectangularMasksButton");
    // This entry calls an object of its own instead of taking the actions as client data. The
    // button owns that object: activate calls it and destroy deletes it.
    ClearAllRectangularMasksCallable* clear = new ClearAllRectangularMasksCallable(ClearAllRectangularMasks{&actions});
    XtAddCallback(clearRectangular, XmNactivateCallback, callCallable, clear);
    XtAddCallback(clearRectangular, XmNdestroyCallback, deleteCallable, clear);
    const MenuEntry fileRest[] = {
        {button, "Import &Rectangular Masks...", nullptr, 0, nullptr, nullptr,
         MotifMainWindowActionCall<&V::importRectangularMasks>, true},
        {button, "&Export Rectangular Masks...", nullptr, 0, nullptr, nullptr,
         MotifMainWindowActionCall<&V::exportRectangularMasks>, true},
        {EntryKind::Separator, nullptr, nullptr, 0, nullptr, nullptr, nullptr, false},
        {button, "Exit", "exitBtn", 'E', "Ctrl+E", "Ctrl<Key>E", MotifMainWindowActionCall<&V::exitMainWindow>, false},
    };
    createEntries(&actions, file, fileRest);

    Widget view = createPulldown(menuBar, {"View", 'V', "viewCascade", "viewPulldown"});
    const MenuEntry viewEntries[] = {
        {button, "Reset", "resetBtn", 'R', "Ctrl+R", "Ctrl<Key>R", MotifMainWindowActionCall<&V::resetView>, false},
        {EntryKind::Toggle, "Overview", "overviewBtn", 'O', "Ctrl+O", "Ctrl<Key>O",
         MotifMainWindowActionCall<&V::overviewToggled>, false},
    };
    createEntries(&actions, view, viewEntries);
    // Kept for the state and sensitivity methods. The string must match the name in the table
    // above.
    overviewToggle = XtNameToWidget(view, "overviewBtn");

    Widget apps = createPulldown(menuBar, {"Applications", 'A', "appsCascade", "appsPulldown"});
    const MenuEntry appsEntries[] = {
        {button, "Calibrate...", "calibBtn", 'C', nullptr, nullptr, MotifMainWindowActionCall<&V::runCalibrate>, false},
        {button, "Acquire...", "acquireBtn", 'A', nullptr, nullptr, MotifMainWindowActionCall<&V::runAcquire>, false},
    };
    createEntries(&actions, apps, appsEntries);

    Widget tools = createPulldown(menuBar, {"Tools", 'T', "toolsCascade", "toolsPulldown"});
    const MenuEntry toolsEntries[] = {
        {button, "Camera Editor...", "cameraEditorBtn", 'E', nullptr, nullptr,
         MotifMainWindowActionCall<&V::openCameraEditor>, false},
    };
    createEntries(&actions, tools, toolsEntries);

    Widget hotKeysMenu = createPulldown(menuBar, {"Hot Keys", 'H', "hotkeysCascade", "hotkeysPulldown"});
    const MenuEntry hotKeyEntries[] = {
        {button, "&Toggle Scan Mode", nullptr, 0, nullptr, nullptr, MotifMainWindowActionCall<&V::toggleScanMode>, true},
        {button, "Delete Selected Mask", "deleteSelectedMaskBtn", 'D', "Backspace", nullptr,
         MotifMainWindowActionCall<&V::deleteSelectedMask>, false},
    };
    createEntries(&actions, hotKeysMenu, hotKeyEntries);
    // The hot keys receive the two finished widgets, so the entries must exist by now. The first
    // name is derived from its label, the second is written out in the table.
    hotKeys.bindEntries(XtNameToWidget(hotKeysMenu, "toggleScanModeButton"),
                        XtNameToWidget(hotKeysMenu, "deleteSelectedMaskBtn"));

    hotKeys.createCameraMenu(menuBar);

    Widget help = createPulldown(menuBar, {"Help", 'H', "helpCascade", "helpPulldown"});
    // Both entries share one name, so one resource setting addresses them both.
    const MenuEntry helpEntries[] = {
        {button, "On Version...", "onVersionBtn", 'V', "Alt+V", "Meta<Key>V", MotifMainWindowActionCall<&V::showVersion>,
         false},
        {button, "On Changes...", "onVersionBtn", 'C', "Alt+C", "Meta<Key>C", MotifMainWindowActionCall<&V::showChanges>,
         false},
    };
    createEntries(&actions, help, helpEntries);
    // Motif sets the menuHelpWidget at the far end of the bar. It wants the cascade button, a
    // child of the bar, and not the pulldown that createPulldown returns.
    BwSetValue(menuBar, "menuHelpWidget", reinterpret_cast<XtArgVal>(XtNameToWidget(menuBar, "helpCascade")));
    // Motif opens a menu on the release of Alt and its letter, whichever of the two is lifted first.
    BwKeepPressModifiersOnRelease(XtDisplay(menuBar));
    return menuBar;
}
