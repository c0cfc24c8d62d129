// BwList: the Motif list control: a scrolled list whose entries carry item pointers, with an
// optional title bar, button area, child area, per-entry pop-up help and wheel scrolling.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtList.h"
#include "toolkit/BtStr.h"
#include "widgets/BuList.h"
#include "widgets/BwArgList.h"
#include "widgets/BwListBtns.h"
#include "widgets/BwListHandler.h"
#include "widgets/BwListItemBubbleHandler.h"
#include "widgets/BwListTitle.h"
#include "widgets/BwWheelScroll.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Owners embed it, set the configuration fields, call create, then setManaged(true). Its
/// widgets: the outer form (named by the owner), "innerForm", the title bar "listTitle", the
/// scrolled list (listName), "childArea" and the button area "btnForm". Operations that need the
/// list widget end the process with abort before create.
class BwList : public BuList {
public:
    /// What the selection callbacks call.
    using Callback = void (*)(BwList* list, void* data);

    class ListTitleClient : public BwListTitleClient<BwList> {
    public:
        explicit ListTitleClient(BwList* list) : list(list) {}
        bool isMultiSelect() override;
        bool hasSelection() override;
        int firstSelectedPosition() override;
        void selectPosition(int position, bool notify) override;
        bool selectPositions(const BtArray<int>& positions, bool notify) override;
        void selectAll() override;
        void deselectAll(bool notify) override;
        void showSelection() override;
        BtDArray<BtStr> itemTexts() override;
        BtArray<void*> items() override;

    private:
        BwList* list;
    };

    class ListBtnsClient : public BuListBtnsClient<BwList> {
    public:
        explicit ListBtnsClient(BwList* list) : BuListBtnsClient<BwList>(list) {}
        bool hasSelection() override;
        BtArray<int> selectedPositions() override;
        int topPosition() override;
        int bottomPosition() override;
        void swapPositions(int a, int b) override;
        void selectPosition(int position, bool notify) override;
        void setTopPosition(int position) override;
        void setBottomPosition(int position) override;
        int itemCount() override;
    };

    class ItemBubbleClient : public BwListItemBubbleHandler::ListClient {
    public:
        explicit ItemBubbleClient(BwList* list) : list(list) {}
        bool itemAt(int& row, int& column, int x, int y) override;
        int rowCount() override;
        int columnCount() override;
        BtStr text(int row, int column) override;
        Widget widget() override;

    private:
        BwList* list;
    };

    BwList();
    BwList(const BwList&) = delete;
    BwList& operator=(const BwList&) = delete;

    int itemCount() const override;
    int selectedCount() const override;
    void deleteAllItems() override;
    void deleteSelected() override;
    void deleteItems(const BtArray<void*>& items) override;
    bool hasSelection() const override;
    void* selectedItem() const override;
    BtDArray<void*> selectedItems() const override;
    BtStr itemText(void* item) const override;
    void showSelection() override;
    /// Clears the selection, updates the buttons and calls the deselect callback; with notify
    /// then the callback of the policy.
    void deselectAll(bool notify) override;
    bool containsItem(void* item) const override;
    void selectItem(void* item, bool notify) override;
    bool selectItems(const BtArray<void*>& items, bool notify) override;
    void setItemText(void* item, const BtStr& text, bool keepPositions) override;
    void insertItem(const BtStr& text, void* item, int position) override;
    void addItems(const BtDArray<BtStr>& texts, const BtArray<void*>& items) override;
    BtDArray<BtStr> itemTexts() const override;
    BtArray<void*> items() const override;
    Widget widget() const override;
    void setManaged(bool managed) override;
    void updateButtons() override;
    void addItem(const BtStr& text, void* item) override;
    /// Destroys the widgets and releases everything the list holds.
    ~BwList() override;

    /// The handlers of the list widget's selection callbacks and default action.
    virtual void browseSelection();
    virtual void multipleSelection();
    virtual void singleSelection();
    virtual void extendedSelection();
    virtual void defaultAction();

    /// Builds the widgets under the parent; the outer form (named name) stays unmanaged.
    void create(Widget parent, const BtStr& name, const BwArgList& args);
    void create(Widget parent, const BtStr& name);
    void setTitle(const BtStr& text);
    /// Keeps the policy (BuListSelectionPolicy) and gives the widget its Motif value once made.
    void setSelectionPolicy(int policy);
    /// Adds a button to the button area in the mode (BuListButtonMode).
    void addButton(const BtStr& label, BwListBtns<BwList>::ActivateCallback callback, void* data, int mode,
                   bool isDefault);
    /// The selection becomes the positions (the first one under single and browse); true when
    /// every position was valid.
    bool selectPositions(const BtArray<int>& positions, bool notify);
    /// Selects every entry without notification, then calls the callback of a multiple or
    /// extended policy.
    void selectAll();
    /// Calls the selection callback of the current policy (none for single).
    void notifySelection();
    BtDArray<int> selectedPositions() const;
    BtDArray<BtStr> selectedTexts() const;
    /// Scrolls the position into view when it is not.
    void makePositionVisible(int position);
    void makeItemVisible(void* item);
    Widget verticalScrollBar() const;
    Widget horizontalScrollBar() const;
    void insertItems(const BtArray<BtStr>& texts, const BtArray<void*>& items, int position);
    void insertItems(const BtList<BtStr*>& texts, const BtList<void*>& items, int position);
    void addItems(const BtList<BtStr*>& texts, const BtList<void*>& items);
    void setItems(const BtArray<BtStr>& texts, const BtArray<void*>& items);
    bool selectItems(const BtList<void*>& items, bool notify);
    /// Appends heap copies of all texts to the list; the caller deletes them.
    void allTexts(BtList<BtStr*>& texts) const;
    void destroyWidgets();
    void setSensitive(bool sensitive);
    /// Pops the menu up with mouse button 3 over the list; null takes it away.
    void setPopupMenu(Widget menu);
    Widget createPopupMenu(const BwArgList& args);
    /// Deletes every button of the button area and forgets its move button.
    void resetButtons();

    /// The list widget; null before create.
    Widget listWidget() const;

    ListTitleClient* titleClient;
    ListBtnsClient* btnsClient;
    ItemBubbleClient* bubbleClient;
    Widget form = nullptr;
    Widget childArea = nullptr;
    Widget popupMenu = nullptr;
    BtStr listName = "scrolledList";
    int selectionPolicy = BuListBrowseSelect;
    bool hasChildArea = false;
    /// When not -1, the list is created holding two sizing entries of this many characters,
    /// removed right after creation, so that it keeps their width.
    int sizingChars = -1;
    /// "visibleItemCount" when not 0.
    int visibleItemCount = 0;
    /// The outer form gets the style's shadow unless the creation arguments name one.
    bool formShadow = true;
    int innerLeft = 15;
    int innerRight = 15;
    int innerTop = 10;
    int innerBottom = 15;
    BwListHandler handler;
    BwListTitle<BwList> title;
    BwListBtns<BwList> buttons;
    BwListItemBubbleHandler itemBubble;
    short buttonsGap;
    short childAreaGap;
    short titleGap;
    BwWheelScroll* wheel = nullptr;
    Callback deselectCallback = nullptr;
    void* deselectData = nullptr;
    Callback singleSelectCallback = nullptr;
    void* singleSelectData = nullptr;
    Callback browseSelectCallback = nullptr;
    void* browseSelectData = nullptr;
    Callback multipleSelectCallback = nullptr;
    void* multipleSelectData = nullptr;
    Callback extendedSelectCallback = nullptr;
    void* extendedSelectData = nullptr;
    /// "listSizePolicy" XmCONSTANT.
    bool constantWidth = true;
    bool itemBubbles = false;
    /// False gives the list "matchBehavior" XmNONE.
    bool quickMatch = true;

private:
    /// The list widget, or the end of the process before create.
    Widget requireList() const;
    BwListBox* box() const { return handler.box; }

    static void onFormDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onBrowse(Widget, XtPointer clientData, XtPointer);
    static void onMultiple(Widget, XtPointer clientData, XtPointer);
    static void onSingle(Widget, XtPointer clientData, XtPointer);
    static void onExtended(Widget, XtPointer clientData, XtPointer);
    static void onDefault(Widget, XtPointer clientData, XtPointer);
    static void onWheel(int value, void* userData);
    static void onPopupButton(Widget, XtPointer clientData, XEvent* event, Boolean*);
};

/// The Motif "selectionPolicy" of a BuListSelectionPolicy (browse for any other value).
unsigned char BwListMotifPolicy(int policy);
