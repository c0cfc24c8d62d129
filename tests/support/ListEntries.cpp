// ListEntries: the entries and selection of an XmList, and clicks on them.
#include "tests/support/ListEntries.h"

#include <algorithm>

#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

namespace {

// Reads an XmList through its Motif resources and clicks it through the X server with XTest. A
// click first turns the entry's position into a point in the list, moves the pointer there, and
// then sends the button events between the press and release of the modifier keys. The input
// reaches the widget as ordinary X events, so the caller has to run the event loop before looking
// for its effect.
void holdModifiers(Display* display, unsigned int modifiers, bool press) {
    const struct {
        unsigned int mask;
        KeySym key;
    } keys[] = {{ShiftMask, XK_Shift_L}, {ControlMask, XK_Control_L}};
    for (const auto& k : keys) {
        if ((modifiers & k.mask) != 0)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, k.key), press ? True : False, CurrentTime);
    }
}

}  // namespace

std::vector<std::string> ListTexts(Widget list) {
    XmString* items = nullptr;
    int count = 0;
    // The array belongs to the list widget, so it is read here and not freed.
    XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(BwXmStringToStr(items[i]).cStr());
    return texts;
}

std::vector<int> ListSelection(Widget list) {
    int* positions = nullptr;
    int count = 0;
    std::vector<int> result;
    if (XmListGetSelectedPos(list, &positions, &count))
        result.assign(positions, positions + count);
    // The positions are an allocated copy that the caller must free; with nothing selected the
    // pointer is still null, which XtFree accepts.
    XtFree(reinterpret_cast<char*>(positions));
    std::sort(result.begin(), result.end());
    return result;
}

bool ListEntryCentre(Widget list, int position, int* x, int* y) {
    Position left = 0, top = 0;
    Dimension width = 0, height = 0;
    if (!XmListPosToBounds(list, position, &left, &top, &width, &height))
        return false;
    *x = left + width / 2;
    *y = top + height / 2;
    return true;
}

void ClickListEntry(Widget list, int position, unsigned int modifiers, unsigned int button) {
    int x = 0, y = 0;
    if (!ListEntryCentre(list, position, &x, &y)) {
        ADD_FAILURE() << "entry " << position << " is not in view";
        return;
    }
    Display* display = XtDisplay(list);
    MovePointer(list, x, y);
    holdModifiers(display, modifiers, true);
    ClickHere(display, button);
    // Releasing the keys after the click keeps them from staying down for later input.
    holdModifiers(display, modifiers, false);
    XSync(display, False);
}

void ClickHere(Display* display, unsigned int button) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}
