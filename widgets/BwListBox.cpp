// BwListBox: an XmList whose entries carry item pointers kept in step with them.
#include "widgets/BwListBox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/BtArray.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Below this many items a search of the entries per item beats building a table of the items.
constexpr int kLinearLookupLimit = 8;

// Item pointers with a position each (0 until found), in an open-addressing table sized for them.
class PositionTable {
public:
    // The capacity is a power of two of at least twice n, so slots stay at most half used: n = 9
    // gives 32, n = 8 gives 16. A probe therefore always meets a free slot, provided no more than
    // n keys are added.
    explicit PositionTable(int n) {
        size_t capacity = 16;
        while (capacity < 2 * static_cast<size_t>(n))
            capacity *= 2;
        // With a power-of-two capacity, an AND with capacity - 1 wraps an index, which both the
        // hash and the probe step use.
        mask = capacity - 1;
        slots.resize(capacity);
    }
    // Adding the same key again lands on its existing slot, so duplicates in the caller's array
    // share one position.
    void add(const void* key) {
        Slot& slot = slotOf(key);
        slot.key = key;
        slot.used = true;
    }
    /// The key's position; null when the key was not added.
    int* find(const void* key) {
        Slot& slot = slotOf(key);
        return slot.used ? &slot.position : nullptr;
    }

private:
    // The used flag, not a null key, marks a slot as taken, because a null item pointer is a
    // legitimate key.
    struct Slot {
        const void* key = nullptr;
        int position = 0;
        bool used = false;
    };

    // The key's slot, or the free slot where it belongs.
    Slot& slotOf(const void* key) {
        // Aligned pointers differ little in their lowest bits, so the index is taken from higher
        // bits of the product, where the multiplication has mixed them.
        size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 17) & mask;
        while (slots[i].used && slots[i].key != key)
            i = (i + 1) & mask;
        return slots[i];
    }

    size_t mask;
    // Never resized after construction, so the position pointers handed out by find stay valid and
    // callers can write through them.
    std::vector<Slot> slots;
};

// Guards most calls that take a position. BwListBoxItemPos gives 0 for an unknown item, which
// fails here; many XmList functions would take 0 to mean the last entry.
bool validPosition(const BwListBox* box, int position) { return position >= 1 && position <= box->count; }

// Makes room for at least n pointers, keeping the first count.
void reserve(BwListBox* box, int n) {
    // Capacity never shrinks here; only freeItems gives the block back.
    if (n <= box->capacity)
        return;
    int capacity = box->capacity > 0 ? box->capacity : 8;
    // Doubles from the present capacity, or from 8: a request for 20 gives 32. Above 2^29 another
    // doubling could overflow int, so the exact request is used instead.
    while (capacity < n)
        capacity = capacity > (1 << 29) ? n : capacity * 2;
    void* block = std::realloc(static_cast<void*>(box->items), sizeof(void*) * static_cast<size_t>(capacity));
    if (block == nullptr)
        BtArrayAllocFailure(capacity, sizeof(void*));
    box->items = static_cast<void**>(block);
    box->capacity = capacity;
}

// Resets the count and capacity along with the pointer, so the box can be filled again afterwards;
// reserve then starts from a null block.
void freeItems(BwListBox* box) {
    std::free(static_cast<void*>(box->items));
    box->items = nullptr;
    box->count = 0;
    box->capacity = 0;
}

// Drops the array once it is empty, so that an empty box holds no block.
void setCount(BwListBox* box, int count) {
    if (count <= 0)
        freeItems(box);
    else
        box->count = count;
}

// Opens a gap of n pointers at the 0-based index and returns where it starts.
void** openGap(BwListBox* box, int index, int n) {
    reserve(box, box->count + n);
    std::memmove(box->items + index + n, box->items + index, sizeof(void*) * static_cast<size_t>(box->count - index));
    box->count += n;
    return box->items + index;
}

// This is the widget's own array, not a copy: it must not be freed or changed, and it goes stale
// as soon as the list's entries change.
XmString* widgetItems(const BwListBox* box) {
    XmString* items = nullptr;
    XtVaGetValues(box->list, XmNitems, &items, nullptr);
    return items;
}

// Only for resources of type int, since the widget writes through the address of one. The
// selection policy is an unsigned char and is read separately.
int intResource(const BwListBox* box, const char* name) {
    int value = 0;
    XtVaGetValues(box->list, name, &value, nullptr);
    return value;
}

// The position the widget's add functions take for the 1-based place: 0 (the end) past the last.
int addPosition(const BwListBox* box, int position) { return position > box->count ? 0 : position; }

// With 3 entries, -2 becomes 1, 3 stays 3 and 9 becomes 4, the place just past the end.
int clampedInsertPosition(const BwListBox* box, int position) {
    if (position < 1)
        return 1;
    return position > box->count + 1 ? box->count + 1 : position;
}

// Picks the callback list belonging to the policy, with browse as the fallback. Callbacks reached
// this way get null call data, so they must not read an XmListCallbackStruct.
void callPolicyCallbacks(Widget list, unsigned char policy) {
    const char* name = XmNbrowseSelectionCallback;
    if (policy == XmMULTIPLE_SELECT)
        name = XmNmultipleSelectionCallback;
    else if (policy == XmSINGLE_SELECT)
        name = XmNsingleSelectionCallback;
    else if (policy == XmEXTENDED_SELECT)
        name = XmNextendedSelectionCallback;
    XtCallCallbacks(list, name, nullptr);
}

// Deletes the valid positions (ascending or not, each once), doomed marking them by position,
// and keeps the other items in order.
void deleteMarked(BwListBox* box, const std::vector<char>& doomed, std::vector<int>& valid) {
    if (valid.empty())
        return;
    XmListDeletePositions(box->list, valid.data(), static_cast<int>(valid.size()));
    int kept = 0;
    // Compacts in place: kept never passes p - 1, so no pointer is overwritten before it is read.
    // With 5 entries and positions 4 and 2 doomed, entries 1, 3 and 5 move to indexes 0, 1 and 2.
    for (int p = 1; p <= box->count; ++p) {
        if (!doomed[static_cast<size_t>(p)])
            box->items[kept++] = box->items[p - 1];
    }
    setCount(box, kept);
}

// Replaces n texts from the position on with the selection cleared, then selects the entries
// of the items again, all at once: one by one, an extended list would keep only the last.
void replaceReselecting(BwListBox* box, XmString* strings, int n, int position, void** selected, int selectedCount) {
    XmListDeselectAllItems(box->list);
    XmListReplaceItemsPos(box->list, strings, n, position);
    if (selectedCount > 0) {
        std::vector<int> positions(static_cast<size_t>(selectedCount));
        BwListBoxItemPositions(box, selected, selectedCount, positions.data());
        BwListBoxSelectPositions(box, positions.data(), selectedCount, 0);
    }
}

}  // namespace

// Starts with no pointers whatever the widget holds, so the list has to be empty here for the two
// counts to agree. An earlier item array is not freed.
void BwListBoxInit(BwListBox* box, Widget list) {
    box->tag = BwListBox::kTag;
    box->list = list;
    box->items = nullptr;
    box->count = 0;
    box->capacity = 0;
}

// The widget itself is left alone; the zero tag makes BwListBoxIsInvalid report 1 from now on.
void BwListBoxFini(BwListBox* box) {
    box->tag = 0;
    box->list = nullptr;
    freeItems(box);
}

int BwListBoxIsInvalid(const BwListBox* box) {
    // The cheap tests come first because XtIsSubclass needs an existing widget to look at.
    if (box == nullptr || box->tag != BwListBox::kTag || box->list == nullptr)
        return 1;
    return XtIsSubclass(box->list, xmListWidgetClass) ? 0 : 1;
}

Widget BwListBoxWidget(const BwListBox* box) { return box->list; }

int BwListBoxGetItemCount(const BwListBox* box) { return intResource(box, XmNitemCount); }

int BwListBoxGetVisibleItemCount(const BwListBox* box) { return intResource(box, XmNvisibleItemCount); }

int BwListBoxGetTopPos(const BwListBox* box) { return intResource(box, XmNtopItemPosition); }

// Counts rows rather than entries, so it can exceed the item count: top 1 with 10 visible rows
// gives 10 even for 3 entries.
int BwListBoxGetBottomPos(const BwListBox* box) {
    int top = 0;
    int visible = 0;
    XtVaGetValues(box->list, XmNtopItemPosition, &top, XmNvisibleItemCount, &visible, nullptr);
    return top + visible - 1;
}

void** BwListBoxGetItems(const BwListBox* box, int* count) {
    *count = box->count;
    return box->items;
}

// A null result is ambiguous when entries may carry null pointers; the position must then be
// checked separately.
void* BwListBoxGetItem(const BwListBox* box, int position) {
    return validPosition(box, position) ? box->items[position - 1] : nullptr;
}

// A linear search by pointer value. A null item matches an entry that holds null.
int BwListBoxItemPos(const BwListBox* box, const void* item) {
    for (int i = 0; i < box->count; ++i) {
        if (box->items[i] == item)
            return i + 1;
    }
    return 0;
}

int BwListBoxContains(const BwListBox* box, const void* item) { return BwListBoxItemPos(box, item) != 0 ? 1 : 0; }

void BwListBoxItemPositions(const BwListBox* box, void* const* items, int n, int* positions) {
    if (n <= kLinearLookupLimit) {
        for (int i = 0; i < n; ++i)
            positions[i] = BwListBoxItemPos(box, items[i]);
        return;
    }
    // One pass over the entries with the wanted items in a table: linear in both counts.
    PositionTable table(n);
    for (int i = 0; i < n; ++i)
        table.add(items[i]);
    // Only a position still at 0 is filled in, so an item held by several entries keeps the first
    // one, as in BwListBoxItemPos.
    for (int p = 1; p <= box->count; ++p) {
        int* position = table.find(box->items[p - 1]);
        if (position != nullptr && *position == 0)
            *position = p;
    }
    // Every item was added above, so find cannot return null here; items that no entry holds still
    // have position 0.
    for (int i = 0; i < n; ++i)
        positions[i] = *table.find(items[i]);
}

int BwListBoxTextExists(const BwListBox* box, const char* text) {
    BwXmStr string(text);
    return XmListItemExists(box->list, string.xmString()) ? 1 : 0;
}

int BwListBoxTextPos(const BwListBox* box, const char* text) {
    BwXmStr string(text);
    return XmListItemPos(box->list, string.xmString());
}

// The position is checked against the pointer count but indexes the widget's array, which relies
// on the two being in step. A second read overwrites the first text, so copy it if both are
// needed.
const char* BwListBoxGetText(const BwListBox* box, int position) {
    if (!validPosition(box, position))
        return "";
    return BwXmStringText(widgetItems(box)[position - 1]);
}

const char* BwListBoxGetItemText(const BwListBox* box, const void* item) {
    return BwListBoxGetText(box, BwListBoxItemPos(box, item));
}

void* BwListBoxGetFirstItem(const BwListBox* box) { return BwListBoxGetItem(box, 1); }

// In an empty box the position is 0, which gives null.
void* BwListBoxGetLastItem(const BwListBox* box) { return BwListBoxGetItem(box, box->count); }

void BwListBoxInsertItem(BwListBox* box, const char* text, void* item, int position) {
    const int at = clampedInsertPosition(box, position);
    // Must be worked out before openGap raises the count. With 3 entries, place 4 is past the end
    // and becomes 0, but against a count of 4 it would not.
    const int widgetPosition = addPosition(box, at);
    *openGap(box, at - 1, 1) = item;
    BwXmStr string(text);
    XmListAddItemUnselected(box->list, string.xmString(), widgetPosition);
}

void BwListBoxAddItem(BwListBox* box, const char* text, void* item) {
    BwListBoxInsertItem(box, text, item, box->count + 1);
}

void BwListBoxInsertItems(BwListBox* box, const char* const* texts, void* const* items, int n, int position) {
    if (n <= 0)
        return;
    const int at = clampedInsertPosition(box, position);
    const int widgetPosition = addPosition(box, at);
    // The items must not come from box->items itself, since opening the gap can move that block.
    std::memcpy(openGap(box, at - 1, n), items, sizeof(void*) * static_cast<size_t>(n));
    std::vector<XmString> strings(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        strings[static_cast<size_t>(i)] = BwCreateXmString(texts[i]);
    // The widget keeps copies of the strings, so the ones created here are freed straight after.
    XmListAddItemsUnselected(box->list, strings.data(), n, widgetPosition);
    for (XmString string : strings)
        BwFreeXmString(string);
}

void BwListBoxInsertItemBefore(BwListBox* box, const char* text, void* item, const void* before) {
    const int position = BwListBoxItemPos(box, before);
    if (position != 0)
        BwListBoxInsertItem(box, text, item, position);
}

// An invalid position is dropped before it reaches XmListSelectPos, which reads 0 as the last
// entry.
void BwListBoxSelectPos(BwListBox* box, int position, int notify) {
    if (validPosition(box, position))
        XmListSelectPos(box->list, position, notify ? True : False);
}

void BwListBoxSelectItem(BwListBox* box, const void* item, int notify) {
    BwListBoxSelectPos(box, BwListBoxItemPos(box, item), notify);
}

void BwListBoxSelectItems(BwListBox* box, void* const* items, int n, int notify) {
    for (int i = 0; i < n; ++i)
        BwListBoxSelectItem(box, items[i], i == n - 1 ? notify : 0);
}

int BwListBoxSelectText(BwListBox* box, const char* text, int notify) {
    BwXmStr string(text);
    // Tested first so that a missing text leaves both the selection and the scroll position as
    // they were.
    if (!XmListItemExists(box->list, string.xmString()))
        return 0;
    XmListSelectItem(box->list, string.xmString(), notify ? True : False);
    XmListSetBottomItem(box->list, string.xmString());
    return 1;
}

// Positions are checked against the widget's own item count. Under single and browse only
// positions[0] is looked at, so later ones affect neither the selection nor the result.
int BwListBoxSelectPositions(BwListBox* box, const int* positions, int n, int notify) {
    int itemCount = 0;
    unsigned char policy = XmBROWSE_SELECT;
    XtVaGetValues(box->list, XmNitemCount, &itemCount, XmNselectionPolicy, &policy, nullptr);
    int result = 1;
    if (policy == XmMULTIPLE_SELECT || policy == XmEXTENDED_SELECT) {
        // All at once: selecting position by position costs the widget a pass over its whole
        // selection each time, and under the extended policy each would replace the one before.
        std::vector<char> chosen(static_cast<size_t>(itemCount) + 1, 0);
        std::vector<int> selection;
        selection.reserve(static_cast<size_t>(n));
        // Filters and removes duplicates: with 6 entries, {5, 2, 5, 9} gives the selection {2, 5}
        // and the result 0 because of the 9.
        for (int i = 0; i < n; ++i) {
            const int p = positions[i];
            if (p < 1 || p > itemCount) {
                result = 0;
                continue;
            }
            if (!chosen[static_cast<size_t>(p)]) {
                chosen[static_cast<size_t>(p)] = 1;
                selection.push_back(p);
            }
        }
        std::sort(selection.begin(), selection.end());
        // From an empty selection: the widget reads its old selected items while it takes the
        // new positions, past their end when there are more positions than items.
        XmListDeselectAllItems(box->list);
        if (!selection.empty())
            XtVaSetValues(box->list, XmNselectedPositions, selection.data(), XmNselectedPositionCount,
                          static_cast<int>(selection.size()), nullptr);
    } else if (n > 0) {
        const int p = positions[0];
        if (p >= 1 && p <= itemCount) {
            // No notification from the widget here; the shared step at the end runs the callbacks
            // once for every policy.
            XmListSelectPos(box->list, p, False);
        } else {
            XmListDeselectAllItems(box->list);
            result = 0;
        }
    } else {
        // An empty request clears the selection and still counts as success.
        XmListDeselectAllItems(box->list);
    }
    // Runs even when positions were skipped or the selection ended up empty.
    if (notify)
        callPolicyCallbacks(box->list, policy);
    return result;
}

int BwListBoxDeselectItem(BwListBox* box, const void* item) {
    const int position = BwListBoxItemPos(box, item);
    // Stops here because XmListDeselectPos would take position 0 as the last entry.
    if (position == 0)
        return 0;
    XmListDeselectPos(box->list, position);
    return 1;
}

void BwListBoxDeselectAll(BwListBox* box) { XmListDeselectAllItems(box->list); }

int BwListBoxHasSelection(const BwListBox* box) { return intResource(box, XmNselectedPositionCount) > 0 ? 1 : 0; }

// Both outputs are set before any early return, so the caller can always free the pointer.
void BwListBoxGetSelectedPositions(const BwListBox* box, int** positions, int* n) {
    *positions = nullptr;
    *n = 0;
    int* selected = nullptr;
    int count = 0;
    XtVaGetValues(box->list, XmNselectedPositions, &selected, XmNselectedPositionCount, &count, nullptr);
    if (count <= 0 || selected == nullptr)
        return;
    // The array read above belongs to the widget and may go away with the next selection change,
    // so it is copied before being sorted.
    int* copy = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(count)));
    if (copy == nullptr)
        BtArrayAllocFailure(count, sizeof(int));
    std::memcpy(copy, selected, sizeof(int) * static_cast<size_t>(count));
    std::sort(copy, copy + count);
    *positions = copy;
    *n = count;
}

int BwListBoxGetSelectedPos(const BwListBox* box) {
    int* positions = nullptr;
    int n = 0;
    BwListBoxGetSelectedPositions(box, &positions, &n);
    const int first = n > 0 ? positions[0] : 0;
    std::free(positions);
    return first;
}

void* BwListBoxGetSelectedItem(const BwListBox* box) { return BwListBoxGetItem(box, BwListBoxGetSelectedPos(box)); }

const char* BwListBoxGetSelectedText(const BwListBox* box) {
    return BwListBoxGetText(box, BwListBoxGetSelectedPos(box));
}

void BwListBoxGetSelectedItems(const BwListBox* box, void*** items, int* n) {
    int* positions = nullptr;
    int count = 0;
    BwListBoxGetSelectedPositions(box, &positions, &count);
    *items = nullptr;
    *n = 0;
    // Nothing to free on this path: with a count of 0 the positions pointer is null.
    if (count == 0)
        return;
    void** selected = static_cast<void**>(std::malloc(sizeof(void*) * static_cast<size_t>(count)));
    if (selected == nullptr)
        BtArrayAllocFailure(count, sizeof(void*));
    // The items come out in display order because the positions are ascending.
    for (int i = 0; i < count; ++i)
        selected[i] = BwListBoxGetItem(box, positions[i]);
    std::free(positions);
    *items = selected;
    *n = count;
}

// The range check comes first, since XmListPosSelected would answer for the last entry when given
// 0.
int BwListBoxPosSelected(const BwListBox* box, int position) {
    return validPosition(box, position) && XmListPosSelected(box->list, position) ? 1 : 0;
}

int BwListBoxItemSelected(const BwListBox* box, const void* item) {
    return BwListBoxPosSelected(box, BwListBoxItemPos(box, item));
}

void BwListBoxSetTopPos(BwListBox* box, int position) {
    if (validPosition(box, position))
        XmListSetPos(box->list, position);
}

void BwListBoxSetBottomPos(BwListBox* box, int position) {
    if (validPosition(box, position))
        XmListSetBottomPos(box->list, position);
}

void BwListBoxSetTopItem(BwListBox* box, const void* item) { BwListBoxSetTopPos(box, BwListBoxItemPos(box, item)); }

void BwListBoxSetBottomItem(BwListBox* box, const void* item) {
    BwListBoxSetBottomPos(box, BwListBoxItemPos(box, item));
}

void BwListBoxDeletePos(BwListBox* box, int position) {
    if (!validPosition(box, position))
        return;
    // Closes the gap: deleting position 2 of 5 moves three pointers down by one. Deleting the last
    // entry moves none.
    std::memmove(box->items + position - 1, box->items + position,
                 sizeof(void*) * static_cast<size_t>(box->count - position));
    setCount(box, box->count - 1);
    XmListDeletePos(box->list, position);
}

void BwListBoxDeleteItem(BwListBox* box, const void* item) { BwListBoxDeletePos(box, BwListBoxItemPos(box, item)); }

// With nothing selected the position is 0 and nothing is deleted.
void BwListBoxDeleteSelected(BwListBox* box) { BwListBoxDeletePos(box, BwListBoxGetSelectedPos(box)); }

void BwListBoxDeletePositions(BwListBox* box, const int* positions, int n) {
    if (n <= 0 || box->count == 0)
        return;
    std::vector<char> doomed(static_cast<size_t>(box->count) + 1, 0);
    std::vector<int> valid;
    valid.reserve(static_cast<size_t>(n));
    // Each valid position is passed on once: with 5 entries, {3, 9, 3} leaves just 3.
    for (int i = 0; i < n; ++i) {
        const int p = positions[i];
        if (validPosition(box, p) && !doomed[static_cast<size_t>(p)]) {
            doomed[static_cast<size_t>(p)] = 1;
            valid.push_back(p);
        }
    }
    deleteMarked(box, doomed, valid);
}

void BwListBoxDeleteItems(BwListBox* box, void* const* items, int n) {
    if (n == 1) {
        BwListBoxDeleteItem(box, items[0]);
        return;
    }
    if (n <= 0 || box->count == 0)
        return;
    // All positions are found before anything is deleted, so no lookup sees a list that is already
    // shifted.
    if (n <= kLinearLookupLimit) {
        std::vector<int> positions(static_cast<size_t>(n));
        BwListBoxItemPositions(box, items, n, positions.data());
        BwListBoxDeletePositions(box, positions.data(), n);
        return;
    }
    // One pass over the entries: each item's first entry goes, an item named twice goes once.
    PositionTable table(n);
    for (int i = 0; i < n; ++i)
        table.add(items[i]);
    std::vector<char> doomed(static_cast<size_t>(box->count) + 1, 0);
    std::vector<int> valid;
    valid.reserve(static_cast<size_t>(n));
    for (int p = 1; p <= box->count; ++p) {
        int* first = table.find(box->items[p - 1]);
        // A position of 0 means that no entry was taken for this item yet; later entries holding
        // the same pointer stay in the list.
        if (first != nullptr && *first == 0) {
            *first = p;
            doomed[static_cast<size_t>(p)] = 1;
            valid.push_back(p);
        }
    }
    deleteMarked(box, doomed, valid);
}

void BwListBoxDeleteItemsPos(BwListBox* box, int n, int position) {
    if (n <= 0 || !validPosition(box, position))
        return;
    // Cuts the run at the end of the list: with 10 entries, 5 from position 8 become 3.
    if (n > box->count - position + 1)
        n = box->count - position + 1;
    XmListDeleteItemsPos(box->list, n, position);
    // Uses the old count, so it has to run before setCount. A run that reaches the end moves
    // nothing.
    std::memmove(box->items + position - 1, box->items + position - 1 + n,
                 sizeof(void*) * static_cast<size_t>(box->count - (position - 1 + n)));
    setCount(box, box->count - n);
}

void BwListBoxDeleteAllItems(BwListBox* box) {
    XmListDeleteAllItems(box->list);
    freeItems(box);
}

// Item pointers stay as they are; only the texts change. A run that does not fit is refused as a
// whole rather than cut. The strings remain the caller's to free.
void BwListBoxReplaceAt(BwListBox* box, XmString* strings, int n, int position) {
    if (n <= 0 || !validPosition(box, position) || position + n - 1 > box->count)
        return;
    void** selected = nullptr;
    int selectedCount = 0;
    BwListBoxGetSelectedItems(box, &selected, &selectedCount);
    replaceReselecting(box, strings, n, position, selected, selectedCount);
    std::free(static_cast<void*>(selected));
}

void BwListBoxSetText(BwListBox* box, int position, const char* text, int keepPositions) {
    if (!validPosition(box, position))
        return;
    BwXmStr string(text);
    int* positions = nullptr;
    int n = 0;
    // Taken before the replacement, which clears the selection and restores it by item. The two
    // differ when an item is held twice: if entries 1 and 3 share one and 3 was selected,
    // restoring by item selects 1, while keepPositions brings back 3.
    BwListBoxGetSelectedPositions(box, &positions, &n);
    XmString strings[] = {string.xmString()};
    BwListBoxReplaceAt(box, strings, 1, position);
    if (n > 0 && keepPositions)
        BwListBoxSelectPositions(box, positions, n, 0);
    std::free(positions);
}

void BwListBoxSetTextKeepPositions(BwListBox* box, int position, const char* text) {
    BwListBoxSetText(box, position, text, 1);
}

void BwListBoxSetItemText(BwListBox* box, const void* item, const char* text) {
    BwListBoxSetText(box, BwListBoxItemPos(box, item), text, 0);
}

void BwListBoxSetItemTextKeepPositions(BwListBox* box, const void* item, const char* text) {
    BwListBoxSetText(box, BwListBoxItemPos(box, item), text, 1);
}

void BwListBoxReplaceItemsPos(BwListBox* box, const char* const* texts, void* const* items, int n, int position) {
    if (n <= 0 || position < 1 || position + n - 1 > box->count)
        return;
    XmListDeselectAllItems(box->list);
    std::vector<XmString> strings(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        strings[static_cast<size_t>(i)] = BwCreateXmString(texts[i]);
    // The selection was cleared above and the new entries go in unselected, so nothing is selected
    // afterwards, including entries outside the run.
    XmListReplaceItemsPosUnselected(box->list, strings.data(), n, position);
    for (XmString string : strings)
        BwFreeXmString(string);
    std::memcpy(box->items + position - 1, items, sizeof(void*) * static_cast<size_t>(n));
}

void BwListBoxReplaceItem(BwListBox* box, const void* oldItem, void* newItem) {
    BwListBoxSetItem(box, BwListBoxItemPos(box, oldItem), newItem);
}

// Changes only the pointer; the entry's text and selection are untouched.
void BwListBoxSetItem(BwListBox* box, int position, void* item) {
    if (validPosition(box, position))
        box->items[position - 1] = item;
}

void BwListBoxSwapPositions(BwListBox* box, int a, int b) {
    if (!validPosition(box, a) || !validPosition(box, b) || a == b)
        return;
    // Both texts are kept in strings of their own because the second read reuses the buffer of the
    // first.
    const BtStr textA = BwListBoxGetText(box, a);
    const BtStr textB = BwListBoxGetText(box, b);
    BwListBoxSetText(box, a, textB.cStr(), 1);
    BwListBoxSetText(box, b, textA.cStr(), 1);
    std::swap(box->items[a - 1], box->items[b - 1]);
}

// If either item is not in the list its position is 0 and nothing is swapped.
void BwListBoxSwapItems(BwListBox* box, const void* a, const void* b) {
    BwListBoxSwapPositions(box, BwListBoxItemPos(box, a), BwListBoxItemPos(box, b));
}

// Only the run between the two places is rewritten; entries outside it keep their texts and
// pointers.
void BwListBoxMoveItem(BwListBox* box, const void* item, int to) {
    const int from = BwListBoxItemPos(box, item);
    if (from == 0 || !validPosition(box, to) || from == to)
        return;
    void** selected = nullptr;
    int selectedCount = 0;
    // Remembered as items rather than positions, so that the selection follows the entries as they
    // move.
    BwListBoxGetSelectedItems(box, &selected, &selectedCount);
    // Moving from 2 to 5, or from 5 to 2, gives first = 2 and n = 4.
    const int first = std::min(from, to);
    const int n = std::max(from, to) - first + 1;
    XmString* widgetStrings = widgetItems(box);
    // Copies: the widget frees its own strings as it replaces them.
    std::vector<BwXmStr> copies(widgetStrings + first - 1, widgetStrings + first - 1 + n);
    std::vector<XmString> strings;
    strings.reserve(static_cast<size_t>(n));
    // These handles are borrowed from copies, which must therefore outlive the replacement below.
    for (const BwXmStr& copy : copies)
        strings.push_back(copy.xmString());
    void** items = box->items + first - 1;
    // The run turns by one place, carrying the moving entry to its other end.
    if (to > from) {
        // Left by one: moving 2 to 5 turns entries 2, 3, 4, 5 into 3, 4, 5, 2. Texts and pointers
        // must turn the same way to stay paired.
        std::rotate(strings.begin(), strings.begin() + 1, strings.end());
        std::rotate(items, items + 1, items + n);
    } else {
        // Right by one: moving 5 to 2 turns entries 2, 3, 4, 5 into 5, 2, 3, 4.
        std::rotate(strings.begin(), strings.end() - 1, strings.end());
        std::rotate(items, items + n - 1, items + n);
    }
    // Comes after the pointers have turned, because the selected items are looked up at their new
    // places.
    replaceReselecting(box, strings.data(), n, first, selected, selectedCount);
    std::free(static_cast<void*>(selected));
}

// Moving entry 2 after entry 5 targets position 5, while moving entry 5 after entry 2 targets 3.
// An item that is not in the list is left to BwListBoxMoveItem, which then does nothing.
void BwListBoxMoveItemAfter(BwListBox* box, const void* item, const void* other) {
    const int from = BwListBoxItemPos(box, item);
    const int position = BwListBoxItemPos(box, other);
    if (position == 0) {
        BwListBoxMoveItem(box, item, 1);
        return;
    }
    if (from == position)
        return;
    // An entry above the other one leaves a gap as it goes, so that the other moves up one place.
    BwListBoxMoveItem(box, item, from < position ? position : std::min(position + 1, box->count));
}

void BwListBoxMoveItemToTop(BwListBox* box, const void* item) { BwListBoxMoveItem(box, item, 1); }
