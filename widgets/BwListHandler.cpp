// BwListHandler: the item layer of the list control.
#include "widgets/BwListHandler.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "widgets/BwWidgetUtils.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Callers' arrays and lists are turned here into the plain C arrays that the BwListBox functions
// and the Motif list take, and results are copied back into containers. Nearly every method works
// through box, which createBox makes and releaseBox drops, so a box must be in place before items
// are touched. Positions count from 1. Text replacement ends in replacePositions, which also
// carries the selection over. The pointers collected from the texts are borrowed, so the source
// array must outlive the call and stay unchanged.
std::vector<const char*> characters(const BtArray<BtStr>& texts, int n) {
    std::vector<const char*> result(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        result[static_cast<size_t>(i)] = texts[i].cStr();
    return result;
}

// The first n items, null where the array ends first.
std::vector<void*> firstItems(const BtArray<void*>& items, int n) {
    // The result has exactly n entries whatever the size of items, so it can be passed beside n
    // texts. With 3 texts and 1 item it is the item, null, null; surplus items are ignored.
    std::vector<void*> result(static_cast<size_t>(n), nullptr);
    for (int i = 0; i < n && i < items.size; ++i)
        result[static_cast<size_t>(i)] = items[i];
    return result;
}

template <class T>
BtArray<T> arrayOf(const std::vector<T>& values) {
    BtArray<T> array;
    array.setSize(static_cast<int>(values.size()));
    for (int i = 0; i < array.size; ++i)
        ::new (static_cast<void*>(array.items + i)) T(values[static_cast<size_t>(i)]);
    return array;
}

std::vector<void*> listItems(const BtList<void*>& items) {
    std::vector<void*> result;
    result.reserve(static_cast<size_t>(items.count));
    for (BtList<void*>::ReadCursor cursor(items); !cursor.atEnd; cursor.next())
        result.push_back(cursor.data());
    return result;
}

}  // namespace

// Deletes the records as well as unlinking them, so the list must own them and no other pointer to
// them may be used afterwards. The list itself remains, empty.
void BwDeletePosItems(BtList<BwListPosItem_t*>& records) {
    while (records.count > 0)
        delete records.removeAt(0);
}

BwListHandler::~BwListHandler() { releaseBox(); }

void BwListHandler::insertItem(const BtStr& text, void* item, int position) {
    BwListBoxInsertItem(box, text.cStr(), item, position);
}

// The policy is remembered even when there is no box yet; the widget is changed only if it already
// exists.
void BwListHandler::setSelectionPolicy(int motifPolicy) {
    policy = motifPolicy;
    if (box != nullptr && box->list != nullptr)
        BwSetValue(box->list, XmNselectionPolicy, static_cast<XtArgVal>(policy));
}

// Lets go of any earlier box first, so calling this again does not leak one. The new box belongs
// to the handler.
void BwListHandler::createBox(Widget list) {
    releaseBox();
    box = new BwListBox;
    BwListBoxInit(box, list);
    ownsBox = 1;
}

// Only a box the handler owns is finished and deleted; one it merely points to is left intact.
// Both fields are cleared either way, which makes a second call harmless.
void BwListHandler::releaseBox() {
    if (box != nullptr && ownsBox) {
        BwListBoxFini(box);
        delete box;
    }
    box = nullptr;
    ownsBox = 0;
}

void BwListHandler::addItems(const BtArray<BtStr>& texts, const BtArray<void*>& items, int position) {
    if (texts.size == 0)
        return;
    const std::vector<const char*> cTexts = characters(texts, texts.size);
    const std::vector<void*> pointers = firstItems(items, texts.size);
    BwListBoxInsertItems(box, cTexts.data(), pointers.data(), texts.size, position);
}

void BwListHandler::deleteItems(const BtArray<void*>& items) {
    if (items.size == 0)
        return;
    BwListBoxDeleteItems(box, items.items, items.size);
}

// The box function needs contiguous pointers, so the linked list is copied into a vector first. An
// empty list changes nothing.
void BwListHandler::deleteItems(const BtList<void*>& items) {
    const std::vector<void*> pointers = listItems(items);
    if (!pointers.empty())
        BwListBoxDeleteItems(box, pointers.data(), static_cast<int>(pointers.size()));
}

void BwListHandler::deletePositions(const BtArray<int>& positions) {
    if (positions.size == 0)
        return;
    BwListBoxDeletePositions(box, positions.items, positions.size);
}

int BwListHandler::selectedCount() const {
    int count = 0;
    XtVaGetValues(box->list, XmNselectedItemCount, &count, nullptr);
    return count;
}

int BwListHandler::selectPositions(const BtArray<int>& positions, bool notify) {
    return BwListBoxSelectPositions(requireBox(), positions.items, positions.size, notify ? 1 : 0);
}

int BwListHandler::selectItems(const BtArray<void*>& items, bool notify) {
    BwListBox* list = requireBox();
    std::vector<int> positions(static_cast<size_t>(items.size));
    BwListBoxItemPositions(list, items.items, items.size, positions.data());
    // A missing item's 0 is an invalid position: the result turns false, the rest is selected.
    return selectPositions(arrayOf(positions), notify);
}

int BwListHandler::selectItems(const BtList<void*>& items, bool notify) {
    return selectItems(arrayOf(listItems(items)), notify);
}

void BwListHandler::setItemText(void* item, const BtStr& text, bool keepPositions) {
    if (keepPositions)
        BwListBoxSetItemTextKeepPositions(box, item, text.cStr());
    else
        BwListBoxSetItemText(box, item, text.cStr());
}

BtArray<void*> BwListHandler::items() const {
    int count = 0;
    void** pointers = BwListBoxGetItems(box, &count);
    return arrayOf(std::vector<void*>(pointers, pointers + count));
}

void BwListHandler::allItems(BtList<void*>& list) const {
    for (int i = 0; i < box->count; ++i)
        list.append(box->items[i]);
}

// The box function hands over an allocated array, which is copied into the result and then freed
// here.
BtDArray<void*> BwListHandler::selectedItems() const {
    void** selected = nullptr;
    int n = 0;
    BwListBoxGetSelectedItems(box, &selected, &n);
    BtDArray<void*> result;
    result.resize(n);
    for (int i = 0; i < n; ++i)
        result[i] = selected[i];
    std::free(static_cast<void*>(selected));
    return result;
}

BtDArray<int> BwListHandler::selectedPositions() const {
    int* positions = nullptr;
    int n = 0;
    BwListBoxGetSelectedPositions(box, &positions, &n);
    BtDArray<int> result;
    result.resize(n);
    for (int i = 0; i < n; ++i)
        result[i] = positions[i];
    std::free(positions);
    return result;
}

BtDArray<BtStr> BwListHandler::selectedTexts() const {
    XmString* strings = nullptr;
    int count = 0;
    // Motif returns its own internal table here, not a copy, so the strings are only read and must
    // not be freed.
    XtVaGetValues(box->list, XmNselectedItems, &strings, XmNselectedItemCount, &count, nullptr);
    BtDArray<BtStr> texts;
    texts.resize(count);
    for (int i = 0; i < count; ++i)
        texts[i] = BwXmStringToStr(strings[i]);
    return texts;
}

// Takes over the strings and frees each one at the end, so callers must not use or free them
// afterwards; the positions array stays the caller's. Entry i of strings replaces the text at
// positions[i].
void BwListHandler::replacePositions(int* positions, XmString* strings, int n) {
    int* selected = nullptr;
    int selectedCount = 0;
    // Read before the replacement, because the Motif list matches its selection by text and
    // changing a text can alter which rows are selected.
    BwListBoxGetSelectedPositions(box, &selected, &selectedCount);
    XmListReplacePositions(box->list, positions, strings, n);
    // Selects the remembered rows again without notifying. If row 3 was selected and gets a new
    // text, row 3 ends up selected and no selection callback reports a change.
    if (selectedCount > 0) {
        BwListBoxSelectPositions(box, selected, selectedCount, 0);
    } else if (BwListBoxHasSelection(box)) {
        // A new text equal to a selected one shows as selected.
        XmListDeselectAllItems(box->list);
    }
    std::free(selected);
    for (int i = 0; i < n; ++i)
        BwFreeXmString(strings[i]);
}

void BwListHandler::replaceItems(const BtArray<BwListPosItem_t>& records) {
    const int n = records.size;
    if (n == 0)
        return;
    std::vector<int> positions(static_cast<size_t>(n));
    std::vector<XmString> strings(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        positions[static_cast<size_t>(i)] = records[i].position;
        // Each string created here is freed by replacePositions.
        strings[static_cast<size_t>(i)] = BwCreateXmString(records[i].text.cStr());
    }
    replacePositions(positions.data(), strings.data(), n);
}

void BwListHandler::replaceItems(const BtList<BwListPosItem_t*>& records) {
    std::vector<int> positions;
    std::vector<XmString> strings;
    for (BtList<BwListPosItem_t*>::ReadCursor cursor(records); !cursor.atEnd; cursor.next()) {
        positions.push_back(cursor.data()->position);
        strings.push_back(BwCreateXmString(cursor.data()->text.cStr()));
    }
    if (!positions.empty())
        replacePositions(positions.data(), strings.data(), static_cast<int>(positions.size()));
}

// Looks up the current position of every item and passes the texts on by position, so all the
// changes reach the widget in one replacement.
void BwListHandler::replaceItemTexts(const BtArray<BwListItemText>& records) {
    BtDArray<BwListPosItem_t> byPosition;
    byPosition.resize(records.size);
    for (int i = 0; i < records.size; ++i) {
        byPosition[i].position = BwListBoxItemPos(box, records[i].item);
        byPosition[i].text = records[i].text;
    }
    replaceItems(byPosition);
}

void BwListHandler::replaceItemTexts(const BtList<BwListItemText*>& records) {
    BtDArray<BwListPosItem_t> byPosition;
    byPosition.resize(records.count);
    int i = 0;
    for (BtList<BwListItemText*>::ReadCursor cursor(records); !cursor.atEnd; cursor.next(), ++i) {
        byPosition[i].position = BwListBoxItemPos(box, cursor.data()->item);
        byPosition[i].text = cursor.data()->text;
    }
    replaceItems(byPosition);
}

// Overwrites the rows both contents share, then trims or extends the tail, rather than clearing
// and refilling the list. With 3 rows and 5 new texts, m is 3 and the last 2 texts are inserted at
// position 4. With 5 rows and 2 new texts, m is 2 and 3 rows are deleted from position 3.
void BwListHandler::setItems(const BtArray<BtStr>& texts, const BtArray<void*>& items) {
    const int n = texts.size;
    const int c = box->count;
    const int m = n < c ? n : c;
    const std::vector<const char*> cTexts = characters(texts, n);
    const std::vector<void*> pointers = firstItems(items, n);
    BwListBoxReplaceItemsPos(box, cTexts.data(), pointers.data(), m, 1);
    // m is 0 when the list or the new content is empty, so no row is replaced; the selection is
    // cleared explicitly.
    if (m == 0)
        XmListDeselectAllItems(box->list);
    if (n < c)
        BwListBoxDeleteItemsPos(box, c - n, m + 1);
    else if (n > c)
        BwListBoxInsertItems(box, cTexts.data() + m, pointers.data() + m, n - m, m + 1);
}

void BwListHandler::manage() { XtManageChild(requireBox()->list); }

void BwListHandler::unmanage() { XtUnmanageChild(requireBox()->list); }

// Stops the program with a message when no box exists, so callers can use the result without a
// null test.
BwListBox* BwListHandler::requireBox() const {
    if (box == nullptr) {
        std::fputs("BwListHandler: the list has not been created.\n", stderr);
        std::abort();
    }
    return box;
}
