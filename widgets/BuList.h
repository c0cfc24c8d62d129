// BuList: the toolkit-neutral face of the list control: one-line text entries, each carrying an
// item pointer of the caller's.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The selection policy a caller gives a list; any other value counts as browse.
enum BuListSelectionPolicy {
    BuListSingleSelect = 0,
    BuListBrowseSelect = 1,
    BuListMultipleSelect = 2,
    BuListExtendedSelect = 3,
};

/// Positions count from 1 in display order. Item pointers belong to the caller; lookups by item
/// use the first entry holding it. An item no entry holds and, without a selection, the
/// operations on the selected entry are the caller's errors: they change nothing and read null.
class BuList {
public:
    virtual int itemCount() const = 0;
    virtual int selectedCount() const = 0;
    virtual void deleteAllItems() = 0;
    /// Deletes the first selected entry.
    virtual void deleteSelected() = 0;
    virtual void deleteItems(const BtArray<void*>& items) = 0;
    virtual bool hasSelection() const = 0;
    /// The item of the first selected entry.
    virtual void* selectedItem() const = 0;
    /// The items of the selected entries in position order.
    virtual BtDArray<void*> selectedItems() const = 0;
    virtual BtStr itemText(void* item) const = 0;
    /// Scrolls the last and then the first selected entry into view.
    virtual void showSelection() = 0;
    /// Clears the selection; with notify the owner is told as for a selection by the user.
    virtual void deselectAll(bool notify) = 0;
    virtual bool containsItem(void* item) const = 0;
    virtual void selectItem(void* item, bool notify) = 0;
    /// The selection becomes exactly the items' entries (one under single and browse); true when
    /// every item was found.
    virtual bool selectItems(const BtArray<void*>& items, bool notify) = 0;
    /// Replaces the entry's text, keeping the selection; keepPositions also selects again the
    /// positions that were selected.
    virtual void setItemText(void* item, const BtStr& text, bool keepPositions) = 0;
    /// Inserts at the position (itemCount + 1 appends).
    virtual void insertItem(const BtStr& text, void* item, int position) = 0;
    /// Appends all entries.
    virtual void addItems(const BtDArray<BtStr>& texts, const BtArray<void*>& items) = 0;
    virtual BtDArray<BtStr> itemTexts() const = 0;
    virtual BtArray<void*> items() const = 0;
    /// The list's top widget.
    virtual Widget widget() const = 0;
    virtual void setManaged(bool managed) = 0;
    /// Brings the sensitivity of the buttons that follow the selection up to date.
    virtual void updateButtons() = 0;
    /// Appends one entry without updating the buttons.
    virtual void addItem(const BtStr& text, void* item) = 0;
    virtual ~BuList() = default;
};
