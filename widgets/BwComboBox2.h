// BwComboBox2: the Motif combo box: a text field and an arrow button whose list control pops up
// below the field in an override-redirect shell, under a pointer grab, until a choice is made or
// the operator clicks elsewhere.
#pragma once

#include <cstdint>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BuComboBox2.h"
#include "widgets/BwArgList.h"
#include "widgets/BwList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Widgets: the outer form (named by the owner), "label", "innerForm" with "comboBoxText" and
/// "arrowFrame" holding "arrowButton", and the pop-up shell "comboBoxShell" with the list
/// "comboBoxList". Every operation but the configuration setters needs create first.
class BwComboBox2 : public BuComboBox2 {
public:
    BwComboBox2() = default;
    /// Takes the event handlers and callbacks away from widgets that still exist and releases the
    /// list; the remaining widgets go with their parent.
    ~BwComboBox2() override;

    void addItem(const char* text, void* item) override;
    void addItems(const BtDArray<BtStr>& texts, const BtArray<void*>& items) override;
    void deleteAllItems() override;
    void deleteItem(void* item) override;
    void deleteItems(void* first, int count) override;
    int itemCount() const override;
    bool textExists(const char* text) const override;
    bool contains(void* item) const override;
    void selectText(const char* text, bool notify) override;
    void selectItem(void* item, bool notify) override;
    bool hasSelection() const override;
    BtStr selectedText() const override;
    BtStr text() const override;
    void* selectedItem() const override;
    void* itemAt(int position) const override;
    void setItemText(void* item, const char* text) override;
    void replaceItem(void* oldItem, void* newItem) override;
    void swapItems(void* a, void* b) override;
    Widget widget() const override;
    bool created() const override;
    bool hasLabel() const override;
    void setLabel(const BtStr& text) override;
    /// Builds the widgets under the parent; the outer form stays unmanaged.
    virtual void create(Widget parent, const char* name);
    virtual void create(Widget parent, const char* name, const BwArgList& args);

    void manage();
    void unmanage();
    bool isManaged() const;
    /// Pops the list down without taking a choice; nothing while it is down.
    void popDown();
    /// Shows the entry at the position; notify goes to the list. No value callback.
    void selectPosition(int position, bool notify);
    void setEditable(bool editable);
    void setColumns(int columns);
    void setVisibleItems(int count);
    /// Up and Down in the field work only while the arrow is sensitive.
    void setArrowSensitive(bool sensitive);
    /// Sets the field's text without calling the value callback.
    void setFieldText(const BtStr& text);
    /// The field's text without trailing white space.
    BtStr fieldText() const;
    BtArray<void*> items() const;
    /// The position of the item's entry; 0 when none holds it.
    int itemPosition(void* item) const;
    void swapPositions(int a, int b);

    Widget form = nullptr;
    Widget labelWidget = nullptr;
    Widget innerForm = nullptr;
    Widget textField = nullptr;
    Widget arrowButton = nullptr;
    Widget shell = nullptr;
    /// The nearest shell above form, whose moves carry the pop-up along.
    Widget topShell = nullptr;
    BwList list;
    bool editable = false;
    /// Set before create: the field is drawn with background.
    bool hasBackground = false;
    Pixel background = 0;
    bool poppedUp = false;
    /// Set before create: setting the field's text puts the insertion cursor at its end.
    bool cursorToEnd = false;
    /// Position of the entry shown in the field; 0 for none.
    int32_t selectedPosition = 0;
    int32_t columns = 1;
    int32_t visibleItems = 10;
    /// The next button release in the pop-up is not a choice.
    bool ignoreNextRelease = false;
    /// The field's text is being set by the combo box itself.
    bool settingText = false;
    /// A button press began inside the list.
    bool pressInsideList = false;

private:
    void buildPopup();
    void placePopup();
    void popUp();
    void popDown(bool accept);
    /// The field shows the list's selection and selectedPosition follows it (0 without one).
    void showListSelection();
    void deletePosition(int position);
    /// Gives the field back the columns and maximum length it had before the last entry was
    /// deleted, once there are entries again.
    void restoreEmptiedField();
    void stepSelection(int step);
    void callValueCallback();
    bool insideList(int rootX, int rootY) const;
    bool insideShell(int rootX, int rootY) const;
    bool onArrow(int rootX, int rootY) const;
    void removeHandlers();

    static void onArrowActivate(Widget, XtPointer clientData, XtPointer);
    static void onFieldActivate(Widget, XtPointer clientData, XtPointer);
    static void onFieldChanged(Widget, XtPointer clientData, XtPointer);
    static void onFormDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onFieldKey(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onShellEvent(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onListKey(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onScrollBarRelease(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onTopShellStructure(Widget, XtPointer clientData, XEvent* event, Boolean*);

    Widget listWidget = nullptr;
    Widget scrollBar = nullptr;
    /// The field was shrunk to one character when its last entry went; what it had before.
    bool emptied = false;
    int emptiedColumns = 0;
    int emptiedMaxLength = 0;
};
