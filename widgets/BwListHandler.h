// BwListHandler: the item layer of the list control: it drives the list's BwListBox with the base
// toolkit's strings and arrays and reads the selection back as positions, items or texts.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtList.h"
#include "toolkit/BtStr.h"
#include "widgets/BwListBox.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// One entry's new text by position (1-based).
struct BwListPosItem_t {
    /// Left unset by the constructor.
    int position;
    BtStr text;

    BwListPosItem_t() {}
};

/// One entry's new text by its item.
struct BwListItemText {
    void* item;
    BtStr text;
};

/// Deletes every record of the list, then empties it.
void BwDeletePosItems(BtList<BwListPosItem_t*>& records);

/// The handler of one list. Every operation but setSelectionPolicy needs the box, which the
/// list's create makes; selectPositions, selectItems, manage and unmanage end the process with
/// abort without one. Item arrays shorter than the texts they go with are read only as far as
/// they reach: the missing items are null.
class BwListHandler {
public:
    BwListHandler() = default;
    virtual ~BwListHandler();
    BwListHandler(const BwListHandler&) = delete;
    BwListHandler& operator=(const BwListHandler&) = delete;

    /// BwListBoxInsertItem.
    virtual void insertItem(const BtStr& text, void* item, int position);

    /// Keeps the Motif policy and gives it to the widget when there is one.
    void setSelectionPolicy(int motifPolicy);
    /// Releases an owned box, then takes a new one over the list widget as its own.
    void createBox(Widget list);
    /// Releases the box when it is owned; forgets it either way.
    void releaseBox();

    /// Inserts the entries at the position; nothing when texts is empty.
    void addItems(const BtArray<BtStr>& texts, const BtArray<void*>& items, int position);
    void deleteItems(const BtArray<void*>& items);
    void deleteItems(const BtList<void*>& items);
    void deletePositions(const BtArray<int>& positions);
    /// "selectedItemCount".
    int selectedCount() const;
    /// BwListBoxSelectPositions.
    int selectPositions(const BtArray<int>& positions, bool notify);
    /// Selects the items' entries; 0 when an item is in no entry (the others are still selected).
    int selectItems(const BtArray<void*>& items, bool notify);
    int selectItems(const BtList<void*>& items, bool notify);
    void setItemText(void* item, const BtStr& text, bool keepPositions);
    /// The items of all entries in order.
    BtArray<void*> items() const;
    /// Appends the items of all entries to the list (lists cannot be copied out).
    void allItems(BtList<void*>& list) const;
    /// The items, positions (ascending) and texts of the selected entries.
    BtDArray<void*> selectedItems() const;
    BtDArray<int> selectedPositions() const;
    BtDArray<BtStr> selectedTexts() const;
    /// Replaces the texts at the records' positions; the selected positions stay selected and an
    /// unselected list stays unselected.
    void replaceItems(const BtArray<BwListPosItem_t>& records);
    void replaceItems(const BtList<BwListPosItem_t*>& records);
    /// replaceItems at the items' positions (an item in no entry gives position 0, which the
    /// widget refuses).
    void replaceItemTexts(const BtArray<BwListItemText>& records);
    void replaceItemTexts(const BtList<BwListItemText*>& records);
    /// The entries become the texts and items, none selected.
    void setItems(const BtArray<BtStr>& texts, const BtArray<void*>& items);
    void manage();
    void unmanage();

    /// The handler frees the box when it replaces it or goes away.
    int ownsBox = 0;
    int policy = XmBROWSE_SELECT;
    BwListBox* box = nullptr;

private:
    /// The box, or the end of the process.
    BwListBox* requireBox() const;
    void replacePositions(int* positions, XmString* strings, int n);
};
