// BuComboBox2: the toolkit-neutral face of the combo box: a text field whose drop-down list of
// entries (texts with item pointers of the caller's) can be chosen from.
#pragma once

#include <cstdint>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The owner sets the label, the flags and the callback before create. Positions count from 1.
/// The value callback tells the owner that the shown value changed: by a choice from the list, by
/// Up and Down in the field, or by typing into an editable field; texts set by the program never
/// call it.
class BuComboBox2 {
public:
    using ValueCallback = void (*)(BuComboBox2* comboBox, void* data);

    BuComboBox2() = default;
    BuComboBox2(const BuComboBox2&) = delete;
    BuComboBox2& operator=(const BuComboBox2&) = delete;
    virtual ~BuComboBox2() = default;

    /// Appends the entry; a read-only box shows it when it is now the only one.
    virtual void addItem(const char* text, void* item) = 0;
    /// Appends all; a read-only box that now holds exactly these shows the first.
    virtual void addItems(const BtDArray<BtStr>& texts, const BtArray<void*>& items) = 0;
    /// Empties the list, shows no entry; a read-only field is cleared.
    virtual void deleteAllItems() = 0;
    /// Deletes the entry of the item, which must be in the list.
    virtual void deleteItem(void* item) = 0;
    /// Deletes count entries (at least one, fewer when the list ends first) from the entry of
    /// first on, which must be in the list. The shown entry, when deleted, leaves the field empty.
    virtual void deleteItems(void* first, int count) = 0;
    virtual int itemCount() const = 0;
    virtual bool textExists(const char* text) const = 0;
    virtual bool contains(void* item) const = 0;
    /// Shows the entry with that text; notify goes to the list. Never calls the value callback.
    virtual void selectText(const char* text, bool notify) = 0;
    /// Shows the item's entry; with notify the value callback follows when alwaysNotify is set or
    /// the shown position changed.
    virtual void selectItem(void* item, bool notify) = 0;
    virtual bool hasSelection() const = 0;
    /// The text of the list's selected entry.
    virtual BtStr selectedText() const = 0;
    virtual BtStr text() const = 0;
    virtual void* selectedItem() const = 0;
    virtual void* itemAt(int position) const = 0;
    /// Replaces the entry's text, keeping its selection; the field follows for the shown entry.
    virtual void setItemText(void* item, const char* text) = 0;
    virtual void replaceItem(void* oldItem, void* newItem) = 0;
    virtual void swapItems(void* a, void* b) = 0;
    virtual Widget widget() const = 0;
    virtual bool created() const = 0;
    virtual bool hasLabel() const = 0;
    /// The label widget must exist.
    virtual void setLabel(const BtStr& text) = 0;

    /// The value callback also follows a choice of the entry already shown.
    bool alwaysNotify = false;
    /// Distance between the label and the field.
    int32_t labelGap = 0;
    /// Text of a label left of the field; none when null.
    BtStr label;
    ValueCallback valueCallback = nullptr;
    void* valueData = nullptr;
};
