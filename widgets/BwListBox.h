// BwListBox: an XmList whose every entry carries an item pointer of the caller's, the pointers
// kept in step with the entries through every insertion, deletion, replacement and move.
#pragma once

#include <cstdint>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

// Positions are 1-based, as in XmList. Functions that take an item pointer act on the first
// entry holding an equal pointer; item pointers are never dereferenced. Texts are NUL-terminated
// and become compound strings of the default tag for the call only. Texts read back from the
// widget live in one buffer shared by every list box, valid until the next such read. Positions
// outside 1..count and item pointers no entry holds change nothing (a read gives 0, null or "").

/// The record; it does not own the widget. Its owner allocates and frees it.
struct BwListBox {
    static constexpr int kTag = 0x918273;

    /// kTag while in use, 0 after BwListBoxFini.
    int tag;
    Widget list;
    /// One pointer per entry in display order; null when there are none.
    void** items;
    /// The number of pointers, always the widget's "itemCount".
    int count;
    /// Room in items, so that growing one entry at a time stays linear.
    int capacity;
};

void BwListBoxInit(BwListBox* box, Widget list);
/// Tag 0, widget null, the item array freed.
void BwListBoxFini(BwListBox* box);
/// 0 when the tag is right and the widget exists and is an XmList; 1 otherwise.
int BwListBoxIsInvalid(const BwListBox* box);
Widget BwListBoxWidget(const BwListBox* box);
/// "itemCount", "visibleItemCount" and "topItemPosition" of the widget.
int BwListBoxGetItemCount(const BwListBox* box);
int BwListBoxGetVisibleItemCount(const BwListBox* box);
int BwListBoxGetTopPos(const BwListBox* box);
/// The top position plus the visible count, minus 1.
int BwListBoxGetBottomPos(const BwListBox* box);
/// The item array itself (not a copy); its length goes to count.
void** BwListBoxGetItems(const BwListBox* box, int* count);
void* BwListBoxGetItem(const BwListBox* box, int position);
/// The position of the first entry holding the item; 0 when none does.
int BwListBoxItemPos(const BwListBox* box, const void* item);
int BwListBoxContains(const BwListBox* box, const void* item);
/// XmListItemExists and XmListItemPos of the text.
int BwListBoxTextExists(const BwListBox* box, const char* text);
int BwListBoxTextPos(const BwListBox* box, const char* text);
/// The entry's text in the shared buffer.
const char* BwListBoxGetText(const BwListBox* box, int position);
const char* BwListBoxGetItemText(const BwListBox* box, const void* item);
void* BwListBoxGetFirstItem(const BwListBox* box);
void* BwListBoxGetLastItem(const BwListBox* box);
/// The positions of the items (0 for one no entry holds) in one pass over the entries.
void BwListBoxItemPositions(const BwListBox* box, void* const* items, int n, int* positions);

/// The item takes the position (1 to count + 1; beyond that, the end) and the text is added there
/// unselected; later entries move one place down.
void BwListBoxInsertItem(BwListBox* box, const char* text, void* item, int position);
void BwListBoxAddItem(BwListBox* box, const char* text, void* item);
/// The n entries go in order at the position (beyond count + 1: at the end); nothing for n <= 0.
void BwListBoxInsertItems(BwListBox* box, const char* const* texts, void* const* items, int n, int position);
/// At the position of the entry holding before.
void BwListBoxInsertItemBefore(BwListBox* box, const char* text, void* item, const void* before);

/// XmListSelectPos; with notify the widget runs its selection callback.
void BwListBoxSelectPos(BwListBox* box, int position, int notify);
void BwListBoxSelectItem(BwListBox* box, const void* item, int notify);
/// BwListBoxSelectItem for each, notify passed only with the last.
void BwListBoxSelectItems(BwListBox* box, void* const* items, int n, int notify);
/// When the text exists: selects it and makes it the bottom entry, 1; else 0.
int BwListBoxSelectText(BwListBox* box, const char* text, int notify);
/// The selection becomes the positions: all of them under the multiple and extended policies,
/// the first one under single and browse (none for n = 0). Invalid positions are skipped and make
/// the result 0; with notify the callbacks of the policy run without call data. 1 when every
/// position was valid.
int BwListBoxSelectPositions(BwListBox* box, const int* positions, int n, int notify);
/// 1 after deselecting the item's entry; 0 when no entry holds it.
int BwListBoxDeselectItem(BwListBox* box, const void* item);
void BwListBoxDeselectAll(BwListBox* box);
int BwListBoxHasSelection(const BwListBox* box);
/// The first selected position; 0 when nothing is selected.
int BwListBoxGetSelectedPos(const BwListBox* box);
void* BwListBoxGetSelectedItem(const BwListBox* box);
const char* BwListBoxGetSelectedText(const BwListBox* box);
/// A malloc'd copy of the selected positions, ascending (null and 0 when none); the caller frees it.
void BwListBoxGetSelectedPositions(const BwListBox* box, int** positions, int* n);
/// A malloc'd array of the selected entries' items (null and 0 when none); the caller frees it.
void BwListBoxGetSelectedItems(const BwListBox* box, void*** items, int* n);
int BwListBoxPosSelected(const BwListBox* box, int position);
int BwListBoxItemSelected(const BwListBox* box, const void* item);
/// XmListSetPos and XmListSetBottomPos.
void BwListBoxSetTopPos(BwListBox* box, int position);
void BwListBoxSetBottomPos(BwListBox* box, int position);
void BwListBoxSetTopItem(BwListBox* box, const void* item);
void BwListBoxSetBottomItem(BwListBox* box, const void* item);

void BwListBoxDeletePos(BwListBox* box, int position);
void BwListBoxDeleteItem(BwListBox* box, const void* item);
/// Deletes the first selected entry only.
void BwListBoxDeleteSelected(BwListBox* box);
/// Deletes the entries at the positions (in any order; repeated and invalid ones count once and
/// not at all), keeping the other items in order.
void BwListBoxDeletePositions(BwListBox* box, const int* positions, int n);
/// Deletes the entries of the items.
void BwListBoxDeleteItems(BwListBox* box, void* const* items, int n);
/// Deletes n entries from the position on (fewer when the list ends first), items with them.
void BwListBoxDeleteItemsPos(BwListBox* box, int n, int position);
void BwListBoxDeleteAllItems(BwListBox* box);

/// Replaces the texts of n entries from the position on; the entries whose items were selected
/// are selected again (without notification).
void BwListBoxReplaceAt(BwListBox* box, XmString* strings, int n, int position);
/// Replaces one entry's text, keeping the selection by item and, with keepPositions, also
/// selecting the positions that were selected before.
void BwListBoxSetText(BwListBox* box, int position, const char* text, int keepPositions);
void BwListBoxSetTextKeepPositions(BwListBox* box, int position, const char* text);
void BwListBoxSetItemText(BwListBox* box, const void* item, const char* text);
void BwListBoxSetItemTextKeepPositions(BwListBox* box, const void* item, const char* text);
/// When the run fits: clears the selection and replaces the n texts and items from the position
/// on, unselected; nothing when position + n - 1 exceeds the count.
void BwListBoxReplaceItemsPos(BwListBox* box, const char* const* texts, void* const* items, int n, int position);
/// The new pointer takes the old one's place.
void BwListBoxReplaceItem(BwListBox* box, const void* oldItem, void* newItem);
void BwListBoxSetItem(BwListBox* box, int position, void* item);
/// Exchanges the texts and items of two positions; the selection stays on the positions.
void BwListBoxSwapPositions(BwListBox* box, int a, int b);
void BwListBoxSwapItems(BwListBox* box, const void* a, const void* b);
/// Moves the item's entry to the position, the entries between shifting by one.
void BwListBoxMoveItem(BwListBox* box, const void* item, int position);
/// Right after the other item's entry, or to the top when no entry holds it.
void BwListBoxMoveItemAfter(BwListBox* box, const void* item, const void* other);
void BwListBoxMoveItemToTop(BwListBox* box, const void* item);
