// BwShortCutWidgets: the widgets attached to short-cut functions, kept in step with their keys.
#include "widgets/BwShortCutWidgets.h"

#include <cstdint>

#include "widgets/BwAccelerator.h"
#include "widgets/BwShortCutBlocking.h"
#include "widgets/BwShortCutRegistry.h"
#include "widgets/BwShortCutTexts.h"
#include "widgets/BwEvents.h"
#include "widgets/BwXmStr.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Ancestors named in a focus log line besides the field itself.
constexpr int kLoggedAncestors = 7;

// A blocked function is treated like a keyless one, so its widgets lose the text as well as the
// accelerator. Without bind only the text is touched and the widget's accelerators are left alone.
void applyTo(const BwWidgetShortCut& shortCut, Widget widget, bool bind) {
    if (!shortCut.noKey && !BwShortCutIsBlocked(shortCut)) {
        if (bind) {
            _addAccelerator(widget, BwKeyTranslation(shortCut.modifiers, shortCut.keysym).cStr());
        }
        // Motif copies the string when the resource is set, so the local one may go at the end of
        // the block.
        BwXmStr text(BwAcceleratorText(shortCut));
        XtVaSetValues(widget, XmNacceleratorText, text.xmString(), nullptr);
        return;
    }
    if (bind) {
        BwRemoveAccelerator(widget);
    }
    BwXmStr empty("");
    XtVaSetValues(widget, XmNacceleratorText, empty.xmString(), nullptr);
}

// A position past the end does nothing, which BwApplyShortCutsAt relies on; a negative one must be
// kept out by the caller.
void applyAt(int i) {
    // Applying may run callbacks that change the registry; read the function afresh each time.
    BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    for (int j = 0; i < shortCuts.size && j < shortCuts[i].widgets.size; ++j) {
        applyTo(shortCuts[i], shortCuts[i].widgets[j], shortCuts[i].bindAccelerator[j]);
    }
}

// Compares the blocked states by position and applies only the functions that switched: before
// {no, yes, no} and after {no, no, yes} apply 1 and 2. Both arrays must come from the same
// registry order.
void applyChanged(const BtDArray<bool>& before, const BtDArray<bool>& after) {
    for (int i = 0; i < before.size && i < after.size; ++i) {
        if (before[i] != after[i]) {
            applyAt(i);
        }
    }
}

bool isAttached(const BwWidgetShortCut& shortCut, Widget widget) {
    for (int j = 0; j < shortCut.widgets.size; ++j) {
        if (shortCut.widgets[j] == widget) {
            return true;
        }
    }
    return false;
}

// Tells whether the widget already has the detach callback, so that it is added once however many
// functions share the widget.
bool isAttachedAnywhere(Widget widget) {
    const BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    for (int i = 0; i < shortCuts.size; ++i) {
        if (isAttached(shortCuts[i], widget)) {
            return true;
        }
    }
    return false;
}

// Destroy callback of attached widgets. It goes through all functions, since one widget can be
// attached to several, and leaves no pointer to it behind.
void detach(Widget widget, XtPointer, XtPointer) {
    BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    for (int i = 0; i < shortCuts.size; ++i) {
        BwWidgetShortCut& shortCut = shortCuts[i];
        int kept = 0;
        for (int j = 0; j < shortCut.widgets.size; ++j) {
            if (shortCut.widgets[j] != widget) {
                // widgets and bindAccelerator are parallel arrays and must be packed together. For
                // {A, B, C} with B gone, A stays at 0, C moves to 1 and both shrink to 2.
                shortCut.widgets[kept] = shortCut.widgets[j];
                shortCut.bindAccelerator[kept] = shortCut.bindAccelerator[j];
                ++kept;
            }
        }
        shortCut.widgets.resize(kept);
        shortCut.bindAccelerator.resize(kept);
    }
}

// XtIsSensitive also takes the ancestors into account, so a widget in an insensitive parent does
// not count. A null shell accepts a widget under any shell.
bool isUsable(Widget widget, Widget shell) {
    return BwAncestorsManaged(widget) && XtIsSensitive(widget) && (shell == nullptr || BwTopManager(widget) == shell);
}

bool hasModifiers(const BwWidgetShortCut& shortCut) {
    return (shortCut.modifiers & (kBwShiftModifier | kBwControlModifier | kBwAltModifier)) != 0;
}

// The names of the field and its nearest ancestors, outermost first, joined by "->".
BtStr fieldPath(Widget field) {
    BtStr path(XtName(field));
    Widget ancestor = XtParent(field);
    // Works upwards and puts each name in front: field "name" in "form" in "dialog" gives
    // "dialog->form->name". It stops at the top of the tree or after kLoggedAncestors parents.
    for (int n = 0; n < kLoggedAncestors && ancestor != nullptr; ++n, ancestor = XtParent(ancestor)) {
        path = BtStr(XtName(ancestor)) + "->" + path;
    }
    return path;
}

bool isEditable(Widget field) {
    // Stays False for a widget without this resource, because Xt ignores names it does not know.
    Boolean editable = False;
    XtVaGetValues(field, XmNeditable, &editable, nullptr);
    return editable != False;
}

// Every switch but suspendAll is set, so nothing remains from a field that had the focus before. A
// kind outside the range leaves all switches as they are; the test needs kBwFreeTextField to be
// the lowest kind and kBwTimecodeTextField the highest.
void setFieldSwitches(int kind) {
    BwShortCutBlockSwitches& on = BwShortCutBlocking();
    if (kind < kBwFreeTextField || kind > kBwTimecodeTextField) {
        return;
    }
    on.plain = kind == kBwFreeTextField;
    on.shift = kind == kBwFreeTextField;
    on.control = false;
    on.alt = false;
    on.intField = kind == kBwIntTextField;
    on.floatField = kind == kBwFloatTextField;
    on.timecodeField = kind == kBwTimecodeTextField;
}

// Declared ahead because liftFieldBlocks removes this callback, while the callback itself calls
// liftFieldBlocks.
void onFieldGone(Widget field, XtPointer, XtPointer);

// Undoes onFieldFocus, both on loss of focus and on destruction of the field.
void liftFieldBlocks(Widget field) {
    XtRemoveCallback(field, XmNdestroyCallback, onFieldGone, nullptr);
    BwShortCutLog("%s lost focus, restoring subset of shortcuts.", fieldPath(field).cStr());
    // The states must be taken before the switches change, or no difference would be found and the
    // accelerators would stay removed.
    const BtDArray<bool> before = BwShortCutBlockedStates();
    // Carried over the reset because suspendAll does not belong to the text field.
    const bool suspendAll = BwShortCutBlocking().suspendAll;
    BwShortCutBlocking() = BwShortCutBlockSwitches();
    BwShortCutBlocking().suspendAll = suspendAll;
    applyChanged(before, BwShortCutBlockedStates());
}

// Covers a field destroyed while it has the focus; its blocks would otherwise remain with no field
// left to lift them. Editability is not asked here.
void onFieldGone(Widget field, XtPointer, XtPointer) { liftFieldBlocks(field); }

// A field that cannot be edited blocks nothing. kind is the integer that BwTrackTextFieldFocus
// packed into the pointer.
void onFieldFocus(Widget field, XtPointer kind, XtPointer) {
    if (!isEditable(field)) {
        return;
    }
    BwShortCutLog("%s obtained focus, disabling subset of shortcuts.", fieldPath(field).cStr());
    const BtDArray<bool> before = BwShortCutBlockedStates();
    setFieldSwitches(static_cast<int>(reinterpret_cast<intptr_t>(kind)));
    applyChanged(before, BwShortCutBlockedStates());
    // Removing first keeps a single destroy callback when the focus arrives twice without a loss
    // between.
    XtRemoveCallback(field, XmNdestroyCallback, onFieldGone, nullptr);
    XtAddCallback(field, XmNdestroyCallback, onFieldGone, nullptr);
}

void onFieldFocusLost(Widget field, XtPointer, XtPointer) {
    if (isEditable(field)) {
        liftFieldBlocks(field);
    }
}

}  // namespace

// Attaching the same widget again keeps its first bind value and only applies the function once
// more.
void BwAddShortCutWidget(const BtStr& name, Widget widget, bool bind) {
    BwShortCutRegistry& registry = BwShortCuts();
    const int i = registry.find(name);
    if (i < 0 || widget == nullptr) {
        return;
    }
    if (!isAttached(registry.shortCuts[i], widget)) {
        // Must be asked before the widget is appended; afterwards it would always be found and
        // detach would never be installed.
        if (!isAttachedAnywhere(widget)) {
            XtAddCallback(widget, XmNdestroyCallback, detach, nullptr);
        }
        registry.shortCuts[i].widgets.append(widget);
        registry.shortCuts[i].bindAccelerator.append(bind);
    }
    applyAt(i);
}

// Activates the first usable widget only, in the order of attachment. The key and the blocking
// switches are not consulted, so this also works for a function without key.
bool BwActivateShortCut(const BtStr& name, Widget shell) {
    const BwWidgetShortCut* shortCut = BwShortCuts().lookup(name);
    if (shortCut == nullptr) {
        return false;
    }
    for (int j = 0; j < shortCut->widgets.size; ++j) {
        const Widget widget = shortCut->widgets[j];
        if (!isUsable(widget, shell)) {
            continue;
        }
        if (XmIsToggleButton(widget) || XmIsToggleButtonGadget(widget)) {
            // The last argument makes Motif call the toggle's value-changed callbacks, as a click
            // would.
            XmToggleButtonSetState(widget, !XmToggleButtonGetState(widget), True);
        } else {
            // The callbacks get null call data, so activate callbacks of attached widgets must not
            // rely on it.
            XtCallCallbacks(widget, XmNactivateCallback, nullptr);
        }
        return true;
    }
    return false;
}

// A widget attached to several functions gives the first in registry order; name is left alone
// when the result is false.
bool BwShortCutNameOfWidget(Widget widget, BtStr& name) {
    const BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    for (int i = 0; i < shortCuts.size; ++i) {
        if (isAttached(shortCuts[i], widget)) {
            name = shortCuts[i].function;
            return true;
        }
    }
    return false;
}

bool BwShortCutTextOfWidget(Widget widget, BtStr& text) {
    const BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    for (int i = 0; i < shortCuts.size; ++i) {
        // Keyless functions are passed over, so the text can come from a later function than the
        // one BwShortCutNameOfWidget names.
        if (!shortCuts[i].noKey && isAttached(shortCuts[i], widget)) {
            text = BwAcceleratorText(shortCuts[i]);
            return true;
        }
    }
    return false;
}

// Takes over the current keys only, not the defaults, and ignores records whose name is not
// registered. Unchanged functions are neither applied nor announced.
void BwSetShortCuts(const BtDArray<BwWidgetShortCut>& array) {
    BwShortCutRegistry& registry = BwShortCuts();
    for (int r = 0; r < array.size; ++r) {
        const BwWidgetShortCut& record = array[r];
        const int i = registry.find(record.function);
        if (i < 0) {
            continue;
        }
        BwWidgetShortCut& function = registry.shortCuts[i];
        if (function.modifiers == record.modifiers && function.keysym == record.keysym &&
            function.noKey == record.noKey) {
            continue;
        }
        function.modifiers = record.modifiers;
        function.keysym = record.keysym;
        function.noKey = record.noKey;
        // Applied before the listeners run, so they find the widgets in step with the new key.
        applyAt(i);
        registry.callListeners(record.function);
    }
}

// Three passes: all keys are restored, then all widgets updated, then all listeners called, so no
// listener sees a half-reset registry. Functions that already had their default are announced too.
void BwResetShortCutsToDefaults() {
    BtDArray<BwWidgetShortCut>& shortCuts = BwShortCuts().shortCuts;
    for (int i = 0; i < shortCuts.size; ++i) {
        shortCuts[i].keysym = shortCuts[i].defaultKeysym;
        shortCuts[i].noKey = shortCuts[i].defaultNoKey;
        shortCuts[i].modifiers = shortCuts[i].defaultModifiers;
    }
    BwApplyShortCuts();
    BwShortCuts().callAllListeners();
}

void BwApplyShortCuts() {
    // The size is read again on each turn because applying may change the registry.
    for (int i = 0; i < BwShortCuts().shortCuts.size; ++i) {
        applyAt(i);
    }
}

void BwApplyShortCutsAt(const BtArray<int>& positions) {
    for (int k = 0; k < positions.size; ++k) {
        if (positions[k] >= 0) {
            applyAt(positions[k]);
        }
    }
}

// Functions without key usually have modifiers 0 and are then applied too, which clears their
// widgets' text.
void BwApplyPlainShortCuts() {
    for (int i = 0; i < BwShortCuts().shortCuts.size; ++i) {
        if (!hasModifiers(BwShortCuts().shortCuts[i])) {
            applyAt(i);
        }
    }
}

// The switch is on only while the functions are applied. Putting it back changes no widget, so
// they keep this state until their functions are applied again.
void BwSuspendShortCuts() {
    BwShortCutBlocking().suspendAll = true;
    BwApplyShortCuts();
    BwShortCutBlocking().suspendAll = false;
}

// The kind travels inside the client data pointer itself, so nothing has to be allocated or freed
// for the field.
void BwTrackTextFieldFocus(Widget field, int kind) {
    XtAddCallback(field, XmNfocusCallback, onFieldFocus, reinterpret_cast<XtPointer>(static_cast<intptr_t>(kind)));
    XtAddCallback(field, XmNlosingFocusCallback, onFieldFocusLost, nullptr);
}
