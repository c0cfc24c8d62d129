// BwAccelerator: hot keys bound to buttons, either as Motif menu accelerators or as key grabs on
// the button's top-level shell that activate the button from a key handler there.
#include "widgets/BwAccelerator.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

#include "toolkit/BtLog.h"
#include "widgets/BwKeyNames.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Hot keys live in one record per vendor shell, which holds the bound buttons and the X key grabs
// made for them. _addAccelerator writes an entry and then calls _updateGrabs, the one place that
// compares the two lists, so a change of entries must be followed by it. A key press that reaches
// the shell goes to onKeyPress, which finds the entry and runs the button's callbacks. Destroy
// callbacks on buttons and shells drop entries and records so that no widget pointer outlives its
// widget. The optional filter is consulted in keyEventIsBlocked ahead of dispatch and again in
// onKeyPress.
constexpr uint64_t kShellRecordTag = 0x87abef01;
// Shift, Control and Mod1: the modifiers a hot key is told apart by.
constexpr int kAcceleratorMask = ShiftMask | ControlMask | Mod1Mask;
// Three lock modifiers, each on or off, give 2 * 2 * 2 = 8 subsets, numbered 0 to 7 for
// lockSubset.
constexpr int kLockCombinations = 8;
constexpr size_t kMaxLogText = 1023;

// One button's binding. Buttons served by Motif's resource have an entry too, with grab false, so
// they take part in matching and in deciding which grabs are still needed.
struct Entry {
    Widget button;
    unsigned char keycode;
    // Compared for equality with the event state after masking, so a bit outside mask would keep
    // the entry from ever matching.
    int modifiers;
    int mask;
    bool grab;
};

// One key and modifier pair grabbed on a shell. It stands for all its lock variants and is shared
// by every entry with the same pair.
struct Grab {
    unsigned char keycode;
    int modifiers;
};

// The record's address is the client data of the key handler and the destroy callbacks, and Xt
// needs the same pointer to unregister them. That is why the registry maps to pointers and the
// record is never moved or copied.
struct ShellRecord {
    uint64_t tag;
    Widget shell;
    std::vector<Entry> entries;
    // What has been grabbed so far, not what is wanted; _updateGrabs works out the difference from
    // the entries.
    std::vector<Grab> grabs;
};

// Cache for one display at a time: a null display means nothing is computed yet, and asking for
// another display overwrites it. A mask of 0 means that the lock key is bound to no modifier.
struct LockMasks {
    Display* display = nullptr;
    unsigned int masks[3] = {0, 0, 0};
};

// The registry owns its records; it is torn down at exit as by removing every entry.
struct Registry {
    std::map<Widget, ShellRecord*> records;
    ~Registry();
};

Registry registry;
LockMasks lockMasks;
BwAcceleratorFilter acceleratorFilter = nullptr;
void* acceleratorFilterData = nullptr;
BwPreDispatchFilter preDispatchFilter = nullptr;
void* preDispatchData = nullptr;
bool acceleratorDebug = false;

// The text goes through "%s" so that a percent sign in it is not read as a format.
void logLine(const char* text) { BtLogPrintf("%s", text); }

ShellRecord* recordOf(Widget shell) {
    auto found = registry.records.find(shell);
    return found != registry.records.end() ? found->second : nullptr;
}

// The pointer is into the vector: adding or erasing an entry makes it stale.
Entry* entryOf(ShellRecord* record, Widget button) {
    for (Entry& entry : record->entries) {
        if (entry.button == button)
            return &entry;
    }
    return nullptr;
}

// The map has eight rows of max_keypermod keycodes, and row r belongs to modifier bit 1 << r. A
// key found in row 4 gives 1 << 4 = 16, which is Mod2Mask.
unsigned int maskOfKeysym(Display* display, XModifierKeymap* map, KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    // Keycode 0 means that no key has this keysym. Unused slots of the map are 0 as well, so
    // searching for it would report a modifier that the key does not have.
    for (int row = 0; row < 8 && code != 0; ++row) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[row * map->max_keypermod + i] == code)
                return 1u << row;
        }
    }
    return 0;
}

void computeLockMasks(Display* display) {
    if (lockMasks.display == display)
        return;
    XModifierKeymap* map = XGetModifierMapping(display);
    const KeySym locks[3] = {XK_Num_Lock, XK_Scroll_Lock, XK_Caps_Lock};
    for (int i = 0; i < 3; ++i)
        lockMasks.masks[i] = maskOfKeysym(display, map, locks[i]);
    XFreeModifiermap(map);
    lockMasks.display = display;
}

// Bit i of the number selects masks[i]. With masks 16, 0 and 2, combination 5 (bits 0 and 2) gives
// 16 | 2 = 18. A mask of 0 adds nothing, so some combinations then give the same subset.
unsigned int lockSubset(int combination) {
    unsigned int subset = 0;
    for (int i = 0; i < 3; ++i) {
        if ((combination & (1 << i)) != 0)
            subset |= lockMasks.masks[i];
    }
    return subset;
}

// Grabs (or ungrabs) the pair for every combination of the lock modifiers.
void setGrab(Widget shell, const Grab& grab, bool on) {
    // lockSubset reads the cached masks, so they must be those of this display before the loop
    // starts.
    computeLockMasks(XtDisplay(shell));
    for (int c = 0; c < kLockCombinations; ++c) {
        // An X key grab fires only for exactly the modifier state it names, so a plain grab would
        // fail while Num Lock is on. With owner_events False the press is reported to the shell,
        // where onKeyPress listens.
        const Modifiers modifiers = grab.modifiers | lockSubset(c);
        if (on)
            XtGrabKey(shell, grab.keycode, modifiers, False, GrabModeSync, GrabModeAsync);
        else
            XtUngrabKey(shell, grab.keycode, modifiers);
    }
}

// Masking drops lock and pointer button bits. For Control+S with a lock modifier of 16 on, the
// state is 4 | 16 = 20; 20 & 13 (Shift 1, Control 4, Mod1 8) leaves 4, which equals ControlMask.
const Entry* matchingEntry(ShellRecord* record, const XKeyEvent& key) {
    for (const Entry& entry : record->entries) {
        if (entry.keycode == key.keycode && entry.modifiers == static_cast<int>(key.state & entry.mask))
            return &entry;
    }
    return nullptr;
}

// Whether the filter lets the accelerator act; true without a filter.
bool acceleratorIsActive(const Entry& entry, Display* display) {
    if (acceleratorFilter == nullptr)
        return true;
    if (topManager(entry.button) == nullptr) {
        logLine("_acceleratorIsActive: No shell");
        return false;
    }
    // Group 0, level 0 is the unshifted symbol, so the filter gets the same keysym whether or not
    // Shift is among the modifiers.
    const KeySym keysym = XkbKeycodeToKeysym(display, entry.keycode, 0, 0);
    return acceleratorFilter(entry.button, keysym, entry.modifiers, entry.mask, acceleratorFilterData);
}

// Calls the callback lists directly with a filled-in Motif structure, without going through the
// button's arm and disarm actions. Gadgets are tested separately because they are not subclasses
// of the widget classes. A button of another class is left alone.
void activate(Widget button, XEvent* event) {
    if (XmIsPushButton(button) || XmIsPushButtonGadget(button)) {
        XmPushButtonCallbackStruct data = {};
        data.reason = XmCR_ACTIVATE;
        data.event = event;
        data.click_count = 1;
        XtCallCallbacks(button, XmNactivateCallback, &data);
        return;
    }
    if (XmIsToggleButton(button) || XmIsToggleButtonGadget(button)) {
        const Boolean state = !XmToggleButtonGetState(button);
        // The last argument, False, keeps Motif from calling the value-changed callbacks itself;
        // they are called below with the key event, and would otherwise run twice.
        XmToggleButtonSetState(button, state, False);
        XmToggleButtonCallbackStruct data = {};
        data.reason = XmCR_VALUE_CHANGED;
        data.event = event;
        data.set = state;
        XtCallCallbacks(button, XmNvalueChangedCallback, &data);
    }
}

void onKeyPress(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    ShellRecord* record = static_cast<ShellRecord*>(clientData);
    if (event->type != KeyPress)
        return;
    const Entry* entry = matchingEntry(record, event->xkey);
    if (entry == nullptr || !XtIsSensitive(entry->button))
        return;
    // The button's callbacks may rebind or destroy it: act on copies.
    const Entry match = *entry;
    if (!acceleratorIsActive(match, event->xkey.display))
        return;
    // Nothing in the record may be read after this call: a callback that removes the last entry
    // makes _updateGrabs delete the record.
    activate(match.button, event);
}

// Motif's menu accelerators drop a key press whose serial number and time are not past those of
// the last event they took, as the same event seen again. Keys typed while the program is busy
// all carry the serial number of the request the server handled last, and keys typed at once
// the same time as well, so all but the first of them would be lost. The dispatcher below gives
// each press of another key a serial number past the one before it; a press of the same key with
// the same stamps is left as it is, since it may be that event dispatched again.
struct KeyPressOrder {
    Display* display;
    XtEventDispatchProc next;
    unsigned long serial;
    Time time;
    unsigned int keycode;
    // False until the first press, so that the zero stamps of a new element are not taken for an
    // earlier event.
    bool seen;
};

std::vector<KeyPressOrder> keyPressOrders;

Boolean dispatchKeyPressInOrder(XEvent* event) {
    XKeyEvent& key = event->xkey;
    for (KeyPressOrder& order : keyPressOrders) {
        if (order.display != key.display)
            continue;
        // The unsigned difference read as signed turns an earlier stamp into a negative step. Say
        // the last press had serial 500 and time 9000. Another key with the same stamps gives
        // steps 0 and 0 and becomes 501; a third key, again stamped 500, gives 500 - 501 = -1 and
        // becomes 502.
        const long serialStep = static_cast<long>(key.serial - order.serial);
        const long timeStep = static_cast<long>(key.time - order.time);
        if (order.seen && key.keycode != order.keycode && (serialStep < 0 || (serialStep == 0 && timeStep <= 0)))
            key.serial = order.serial + 1;
        // The number as adjusted is stored, since the next press has to come after what Motif was
        // given.
        order.serial = key.serial;
        order.time = key.time;
        order.keycode = key.keycode;
        order.seen = true;
        // The dispatch may run a nested loop that comes back here.
        const XtEventDispatchProc next = order.next;
        if (next != nullptr)
            return next(event);
        break;
    }
    // Reached when the display has no element here or there was no earlier dispatcher. A window
    // unknown to Xt counts as not dispatched.
    Widget widget = XtWindowToWidget(key.display, key.window);
    return widget != nullptr && XtDispatchEventToWidget(widget, event);
}

// Once per display: the dispatcher it replaces is called from the new one.
void keepKeyPressesInOrder(Display* display) {
    for (const KeyPressOrder& order : keyPressOrders) {
        if (order.display == display)
            return;
    }
    // The dispatcher that was in place becomes next. Installing a second time on one display would
    // store our own function as next, and every press would call itself without end; the loop
    // above prevents that.
    keyPressOrders.push_back({display, XtSetEventDispatcher(display, KeyPress, dispatchKeyPressInOrder), 0, 0, 0, false});
}

// Erasing comes first because it reads the shell from the record. Callers must already have taken
// the record off the buttons' destroy callbacks, or a button destroyed later would be handled with
// freed memory.
void deleteRecord(ShellRecord* record) {
    registry.records.erase(record->shell);
    delete record;
}

void onButtonDestroyed(Widget button, XtPointer clientData, XtPointer);

void onShellDestroyed(Widget, XtPointer clientData, XtPointer) {
    ShellRecord* record = static_cast<ShellRecord*>(clientData);
    // The window goes away with the shell: its grabs need no ungrabbing.
    for (const Entry& entry : record->entries)
        XtRemoveCallback(entry.button, XtNdestroyCallback, onButtonDestroyed, record);
    record->entries.clear();
    record->grabs.clear();
    deleteRecord(record);
}

// Undoes the registrations made in _addAccelerator. It releases no X grabs, so callers must have
// done that before.
void removeRecord(ShellRecord* record) {
    XtRemoveEventHandler(record->shell, KeyPressMask, False, onKeyPress, record);
    XtRemoveCallback(record->shell, XtNdestroyCallback, onShellDestroyed, record);
    for (const Entry& entry : record->entries)
        XtRemoveCallback(entry.button, XtNdestroyCallback, onButtonDestroyed, record);
    deleteRecord(record);
}

void removeEntry(ShellRecord* record, Widget button) {
    for (auto it = record->entries.begin(); it != record->entries.end(); ++it) {
        if (it->button == button) {
            // A button has at most one entry per record, and the iterator is invalid after the
            // erase, so the search stops here.
            record->entries.erase(it);
            return;
        }
    }
}

void onButtonDestroyed(Widget button, XtPointer clientData, XtPointer) {
    ShellRecord* record = static_cast<ShellRecord*>(clientData);
    removeEntry(record, button);
    // This deletes the record if the button was its last entry, so it has to be the final use of
    // it.
    _updateGrabs(record->shell);
}

// Whether the button is served by a grab rather than by Motif's accelerator resource.
bool servedByGrab(Widget button) {
    if (!XmIsRowColumn(XtParent(button)))
        return true;
    Widget shell = XtParent(button);
    while (shell != nullptr && !XtIsShell(shell))
        shell = XtParent(shell);
    // A submenu's shell can hang under the shell of the menu above it. Climbing to the outermost
    // override shell shows what the whole menu tree is attached to.
    while (shell != nullptr && XtParent(shell) != nullptr && XtIsOverrideShell(XtParent(shell)))
        shell = XtParent(shell);
    // A popup menu over a drawing area ends here with a parent that is no row-column and gets a
    // grab. A menu-bar pulldown ends under the menu bar, itself a row-column, and a row-column in
    // an ordinary window has no override shell: both give false.
    return shell != nullptr && XtIsOverrideShell(shell) && XtParent(shell) != nullptr &&
           !XmIsRowColumn(XtParent(shell));
}

Registry::~Registry() {
    // removeRecord erases the map element, so each round takes the first one afresh instead of
    // keeping an iterator.
    while (!records.empty()) {
        ShellRecord* record = records.begin()->second;
        record->entries.clear();
        for (const Grab& grab : record->grabs)
            setGrab(record->shell, grab, false);
        record->grabs.clear();
        removeRecord(record);
    }
}

} // namespace

// Menu shells are override shells, not vendor shells, so a menu item resolves to the window its
// menu hangs under. Records are keyed by this result.
Widget topManager(Widget widget) {
    if (widget == nullptr) {
        logLine("topManager: w=null");
        return nullptr;
    }
    for (Widget w = widget; w != nullptr; w = XtParent(w)) {
        if (XtIsVendorShell(w))
            return w;
    }
    logLine("topManager: no vendor shell found");
    return nullptr;
}

Widget BwTopManager(Widget widget) { return topManager(widget); }

void _updateGrabs(Widget shell) {
    if (shell == nullptr) {
        logLine("_updateGrabs: no shell");
        return;
    }
    ShellRecord* record = recordOf(shell);
    if (record == nullptr)
        return;
    for (auto it = record->grabs.begin(); it != record->grabs.end();) {
        bool needed = false;
        // Entries with grab false count as well: an existing grab stays while any button of the
        // shell uses the pair.
        for (const Entry& entry : record->entries)
            needed = needed || (entry.keycode == it->keycode && entry.modifiers == it->modifiers);
        if (needed) {
            ++it;
            continue;
        }
        setGrab(shell, *it, false);
        it = record->grabs.erase(it);
    }
    for (const Entry& entry : record->entries) {
        if (!entry.grab)
            continue;
        // Buttons sharing a key share one grab, so the list holds each pair once and one ungrab is
        // enough.
        bool grabbed = false;
        for (const Grab& grab : record->grabs)
            grabbed = grabbed || (grab.keycode == entry.keycode && grab.modifiers == entry.modifiers);
        if (grabbed)
            continue;
        const Grab grab = {entry.keycode, entry.modifiers};
        setGrab(shell, grab, true);
        record->grabs.push_back(grab);
    }
    // With no entries the first loop has already released every grab, as removeRecord requires.
    // Pointers to the record are invalid from here on.
    if (record->entries.empty())
        removeRecord(record);
}

// Leaves the grabs and a possibly empty record in place; _updateGrabs must follow to clear them
// up.
int _removeAccelerator(Widget button) {
    if (button == nullptr)
        return 0;
    XtVaSetValues(button, XmNaccelerator, "", nullptr);
    Widget shell = topManager(button);
    if (shell == nullptr)
        return 0;
    ShellRecord* record = recordOf(shell);
    if (record == nullptr)
        return 0;
    if (entryOf(record, button) != nullptr) {
        // The callback must go together with the entry: left behind, it would later run with a
        // record that may have been deleted.
        XtRemoveCallback(button, XtNdestroyCallback, onButtonDestroyed, record);
        removeEntry(record, button);
    }
    return 1;
}

void BwRemoveAccelerator(Widget button) {
    if (_removeAccelerator(button)) {
        _updateGrabs(topManager(button));
        return;
    }
    BwAcceleratorLog("Unable to remove accelerator from %s.", button != nullptr ? XtName(button) : "(null)");
}

void _addAccelerator(Widget button, const char* translation) {
    if (translation == nullptr || translation[0] == '\0') {
        BwRemoveAccelerator(button);
        return;
    }
    KeySym keysym = 0;
    int modifiers = 0;
    BwParseKeyTranslation(translation, &keysym, &modifiers);
    // With a null button both calls only write their log lines. The return also keeps servedByGrab
    // from asking for the parent of a null widget.
    if (button == nullptr) {
        topManager(button);
        logLine("_addAccelerator: no shell");
        _updateGrabs(nullptr);
        return;
    }
    const bool grab = servedByGrab(button);
    // Rebinding keeps the button's entry, and with it its place in the walk order: only Motif's
    // accelerator is cleared.
    XtVaSetValues(button, XmNaccelerator, "", nullptr);
    Widget shell = topManager(button);
    if (shell == nullptr) {
        logLine("_addAccelerator: no shell");
    } else {
        const unsigned char keycode = XKeysymToKeycode(XtDisplay(shell), keysym);
        keepKeyPressesInOrder(XtDisplay(shell));
        ShellRecord* record = recordOf(shell);
        if (record == nullptr) {
            record = new ShellRecord{kShellRecordTag, shell, {}, {}};
            XtAddEventHandler(shell, KeyPressMask, False, onKeyPress, record);
            registry.records[shell] = record;
            XtAddCallback(shell, XtNdestroyCallback, onShellDestroyed, record);
        }
        // An existing entry already has its destroy callback, so only a new one registers it.
        if (Entry* entry = entryOf(record, button)) {
            *entry = {button, keycode, modifiers, kAcceleratorMask, grab};
        } else {
            record->entries.push_back({button, keycode, modifiers, kAcceleratorMask, grab});
            XtAddCallback(button, XtNdestroyCallback, onButtonDestroyed, record);
        }
    }
    // The entry has to be written first. When a grabbed button moves from Control+S to Control+P,
    // this releases Control+S unless another entry uses it, then grabs Control+P.
    _updateGrabs(topManager(button));
    if (!grab)
        XtVaSetValues(button, XmNaccelerator, translation, nullptr);
}

void BwSetAcceleratorFilter(BwAcceleratorFilter filter, void* userData) {
    // The pre-dispatch filter is cleared only while it is keyEventIsBlocked; another one installed
    // since then stays.
    if (preDispatchFilter == keyEventIsBlocked && filter == nullptr)
        BwRemovePreDispatchFilter(keyEventIsBlocked, preDispatchData);
    acceleratorFilter = filter;
    acceleratorFilterData = userData;
    // There is a single pre-dispatch slot, so this replaces whatever filter was in it.
    if (filter != nullptr)
        BwSetPreDispatchFilter(keyEventIsBlocked, userData);
}

// Applies the same entry and sensitivity tests as onKeyPress, but before dispatch. A refused key
// is therefore swallowed before Motif sees it, which extends the veto to buttons served by the
// accelerator resource. The filter gets its own stored data, not the first argument.
long keyEventIsBlocked(void*, XEvent* event) {
    if (event->type != KeyPress)
        return 0;
    Widget widget = XtWindowToWidget(event->xkey.display, event->xkey.window);
    Widget shell = topManager(widget);
    if (shell == nullptr) {
        logLine("keyEventIsBlocked: no shell");
        return 0;
    }
    ShellRecord* record = recordOf(shell);
    if (record == nullptr)
        return 0;
    const Entry* entry = matchingEntry(record, event->xkey);
    if (entry == nullptr || !XtIsSensitive(entry->button) || acceleratorFilter == nullptr)
        return 0;
    if (topManager(entry->button) == nullptr) {
        logLine("_acceleratorIsActive: No shell");
        return 1;
    }
    return acceleratorIsActive(*entry, event->xkey.display) ? 0 : 1;
}

void BwSetPreDispatchFilter(BwPreDispatchFilter filter, void* userData) {
    preDispatchFilter = filter;
    preDispatchData = userData;
}

void BwRemovePreDispatchFilter(BwPreDispatchFilter filter, void* userData) {
    if (filter == preDispatchFilter && userData == preDispatchData) {
        preDispatchFilter = nullptr;
        preDispatchData = nullptr;
    }
}

// The filters see only events that the program's loop passes through here rather than straight to
// XtDispatchEvent.
long BwDispatchEvent(XEvent* event) {
    if (preDispatchFilter != nullptr) {
        const long swallowed = preDispatchFilter(preDispatchData, event);
        if (swallowed != 0)
            return swallowed;
    }
    return XtDispatchEvent(event);
}

void BwSetAcceleratorDebug(bool on) { acceleratorDebug = on; }

bool BwAcceleratorDebug() { return acceleratorDebug; }

void BwAcceleratorLog(const char* format, ...) {
    if (!acceleratorDebug)
        return;
    // Longer text is cut by vsnprintf, which keeps the last byte for the terminator.
    char text[kMaxLogText + 1];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    BtLogPrintf("accel: %s", text);
}
