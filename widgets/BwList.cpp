// BwList: the Motif list control.
#include "widgets/BwList.h"

#include <cstdio>
#include <cstdlib>

#include "widgets/BwCreateWidget.h"
#include "widgets/BwListFrame.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Builds a scrolled Motif list inside two nested forms and keeps its entries, selection, title
// bar, buttons and popup menu in step. create makes the widgets and gives the handler its box,
// through which the other methods reach the list widget, so it comes before the calls that need
// that widget. A user's selection arrives in a static Xt callback, passes to the matching virtual
// handler, and from there to the buttons and the owner's callback. The title, buttons and item
// bubble reach back into the list through small client objects. List positions count from 1.
constexpr short kGap = 10;
constexpr short kCompactGap = 5;
constexpr short kTitleGap = 5;
constexpr short kCompactTitleGap = 2;
constexpr int kPopupButton = Button3;

BtArray<int> oneElement(int value) {
    BtArray<int> array;
    array.setSize(1);
    array[0] = value;
    return array;
}

// The texts and items of two lists walked in step, as far as the shorter one reaches.
void inStep(const BtList<BtStr*>& texts, const BtList<void*>& items, BtArray<BtStr>& textArray,
            BtArray<void*>& itemArray) {
    const int n = texts.count < items.count ? texts.count : items.count;
    textArray.setSize(n);
    itemArray.setSize(n);
    BtList<BtStr*>::ReadCursor text(texts);
    BtList<void*>::ReadCursor item(items);
    for (int i = 0; i < n; ++i, text.next(), item.next()) {
        ::new (static_cast<void*>(textArray.items + i)) BtStr(*text.data());
        itemArray[i] = item.data();
    }
}

}  // namespace

unsigned char BwListMotifPolicy(int policy) {
    switch (policy) {
    case BuListSingleSelect:
        return XmSINGLE_SELECT;
    case BuListMultipleSelect:
        return XmMULTIPLE_SELECT;
    case BuListExtendedSelect:
        return XmEXTENDED_SELECT;
    default:
        return XmBROWSE_SELECT;
    }
}

// Members are initialised in the order the class declares them, so the three clients have to stay
// declared ahead of title, buttons and itemBubble, which take them here.
BwList::BwList()
    : titleClient(new ListTitleClient(this)),
      btnsClient(new ListBtnsClient(this)),
      bubbleClient(new ItemBubbleClient(this)),
      title(titleClient),
      buttons(btnsClient),
      itemBubble(bubbleClient),
      buttonsGap(BwGetCompactSpacing() ? kCompactGap : kGap),
      childAreaGap(BwGetCompactSpacing() ? kCompactGap : kGap),
      titleGap(BwGetCompactSpacing() ? kCompactTitleGap : kTitleGap) {}

BwList::~BwList() {
    // form is null when create never ran or when the widgets were destroyed earlier and
    // onFormDestroyed cleared it; the widget calls are skipped in both cases.
    if (form != nullptr) {
        // Removed first, so that destroying the form does not call back into an object that is
        // being torn down.
        XtRemoveCallback(form, XmNdestroyCallback, onFormDestroyed, this);
        // Needs the list widget to take its event handler off, so it has to run before the form is
        // destroyed.
        setPopupMenu(nullptr);
        BwDestroyWidget(form);
        form = nullptr;
    }
    BwRemoveWheelScroll(wheel);
    wheel = nullptr;
    // Runs while btnsClient still exists; the clients are deleted only afterwards.
    buttons.reset();
    delete titleClient;
    delete btnsClient;
    delete bubbleClient;
    titleClient = nullptr;
    btnsClient = nullptr;
    bubbleClient = nullptr;
}

Widget BwList::listWidget() const { return box() != nullptr ? box()->list : nullptr; }

// Ends the process instead of returning null, so callers pass the result straight to Motif without
// a test.
Widget BwList::requireList() const {
    Widget list = listWidget();
    if (list == nullptr) {
        std::fputs("BwList: the list has not been created.\n", stderr);
        std::abort();
    }
    return list;
}

void BwList::create(Widget parent, const BtStr& name) { create(parent, name, BwArgList()); }

void BwList::create(Widget parent, const BtStr& name, const BwArgList& args) {
    BwArgList formArgs(args);
    // A shadow thickness named by the caller wins over the style's, and formShadow false leaves
    // the resource out altogether.
    if (!formArgs.find(XmNshadowThickness) && formShadow)
        formArgs.add(XmNshadowThickness, BwGetShadowThickness());
    form = BwCreateWidget(XmCreateForm, parent, name.cStr(), formArgs);
    // The parent may destroy the form before this object goes; the callback is how the object
    // learns of it.
    XtAddCallback(form, XmNdestroyCallback, onFormDestroyed, this);

    BwArgList innerArgs;
    innerArgs.add(XmNresizePolicy, XmRESIZE_NONE);
    innerArgs.attachFormOffset("L", innerLeft);
    innerArgs.attachFormOffset("R", innerRight);
    innerArgs.attachFormOffset("T", innerTop);
    innerArgs.attachFormOffset("B", innerBottom);
    Widget innerForm = BwCreateWidget(XmCreateForm, form, "innerForm", innerArgs);

    // Comes before the list is created, because the list's attachments below are worked out from
    // the frame's parts.
    childArea = BwCreateListFrame(innerForm, title, buttons, hasChildArea, buttonsGap);

    BwArgList listArgs;
    XmString sizing[2] = {nullptr, nullptr};
    if (sizingChars != -1) {
        BtStr text = "";
        // Alternates a wide and a narrow letter, so the width comes out between the two extremes:
        // sizingChars 5 gives "WiWiW". With 0 the two entries are empty strings.
        for (int i = 0; i < sizingChars; ++i)
            text.append(i % 2 == 0 ? "W" : "i");
        sizing[0] = BwCreateXmString(text.cStr());
        // A separate copy, because each of the two entries is freed on its own below.
        sizing[1] = XmStringCopy(sizing[0]);
        listArgs.add(XmNitems, reinterpret_cast<XtArgVal>(sizing));
        listArgs.add(XmNitemCount, 2);
    }
    // With a constant size policy the list keeps its width when a longer entry arrives, and the
    // entry is reached by horizontal scrolling.
    if (constantWidth)
        listArgs.add(XmNlistSizePolicy, XmCONSTANT);
    listArgs.add(XmNresizePolicy, XmRESIZE_NONE);
    listArgs.add(XmNvisualPolicy, XmCONSTANT);
    listArgs.add(XmNscrollingPolicy, XmAUTOMATIC);
    const int titleOffset = titleGap;
    BwAttachListContent(listArgs, title.form, &titleOffset, childArea, childAreaGap, buttons.form, buttonsGap);
    if (visibleItemCount != 0)
        listArgs.add(XmNvisibleItemCount, visibleItemCount);
    listArgs.add(XmNshadowThickness, BwGetShadowThickness());
    listArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    const unsigned char motifPolicy = BwListMotifPolicy(selectionPolicy);
    listArgs.add(XmNselectionPolicy, motifPolicy);
    // Set directly, as the widget itself gets the same policy through listArgs; later changes go
    // through handler.setSelectionPolicy.
    handler.policy = motifPolicy;
    if (!quickMatch)
        listArgs.add(XmNmatchBehavior, XmNONE);
    // Makes a scrolled window around the list but returns the list itself, which is why the scroll
    // bars are later read from the list's parent.
    Widget list = XmCreateScrolledList(innerForm, const_cast<char*>(listName.cStr()), listArgs.args(),
                                       static_cast<Cardinal>(listArgs.count()));

    // Has to precede verticalScrollBar() below: until the box exists, requireList finds no list
    // and aborts.
    handler.createBox(list);
    XtManageChild(list);
    if (itemBubbles)
        itemBubble.create();
    wheel = BwAddWheelScroll(list, verticalScrollBar(), onWheel, this);
    // The list widget made its own copies of the strings when it was created, so these can be
    // freed now.
    if (sizingChars != -1) {
        BwFreeXmString(sizing[0]);
        BwFreeXmString(sizing[1]);
        // The widget holds the sizing entries, the box does not: they go past it.
        XmListDeletePos(list, 1);
        // Position 1 again, since deleting the first entry moved the second one up.
        XmListDeletePos(list, 1);
    }
    // Motif calls the callback that belongs to the current policy. All four are registered, so
    // setSelectionPolicy can switch later without touching them.
    XtAddCallback(list, XmNbrowseSelectionCallback, onBrowse, this);
    XtAddCallback(list, XmNmultipleSelectionCallback, onMultiple, this);
    XtAddCallback(list, XmNsingleSelectionCallback, onSingle, this);
    XtAddCallback(list, XmNextendedSelectionCallback, onExtended, this);
    XtAddCallback(list, XmNdefaultActionCallback, onDefault, this);
    // Managed only now, when the title, list and buttons are in place; the outer form waits for
    // setManaged.
    XtManageChild(innerForm);
}

int BwList::itemCount() const { return BwListBoxGetItemCount(box()); }

int BwList::selectedCount() const { return handler.selectedCount(); }

void BwList::deleteAllItems() {
    BwListBoxDeleteAllItems(box());
    updateButtons();
}

void BwList::deleteSelected() {
    BwListBoxDeleteSelected(box());
    updateButtons();
}

void BwList::deleteItems(const BtArray<void*>& items) {
    handler.deleteItems(items);
    updateButtons();
}

bool BwList::hasSelection() const { return BwListBoxHasSelection(box()) != 0; }

void* BwList::selectedItem() const { return BwListBoxGetSelectedItem(box()); }

BtDArray<void*> BwList::selectedItems() const { return handler.selectedItems(); }

BtStr BwList::itemText(void* item) const { return BwListBoxGetItemText(box(), item); }

void BwList::showSelection() {
    const BtDArray<int> positions = selectedPositions();
    if (positions.size == 0)
        return;
    // The last position goes first so that the first one wins when both do not fit. With 5 visible
    // rows from top 1 and positions 3 and 20 selected, the list scrolls to rows 16 to 20, then
    // back to rows 3 to 7.
    makePositionVisible(positions[positions.size - 1]);
    makePositionVisible(positions[0]);
}

void BwList::deselectAll(bool notify) {
    XmListDeselectAllItems(requireList());
    // XmListDeselectAllItems runs no selection callback, so the buttons are updated here, before
    // the owner's callbacks run.
    updateButtons();
    if (deselectCallback != nullptr)
        deselectCallback(this, deselectData);
    if (notify)
        notifySelection();
}

bool BwList::containsItem(void* item) const { return BwListBoxContains(box(), item) != 0; }

void BwList::selectItem(void* item, bool notify) {
    BwListBoxSelectItem(box(), item, notify ? 1 : 0);
    updateButtons();
}

bool BwList::selectItems(const BtArray<void*>& items, bool notify) {
    const bool all = handler.selectItems(items, notify) != 0;
    updateButtons();
    return all;
}

void BwList::setItemText(void* item, const BtStr& text, bool keepPositions) {
    handler.setItemText(item, text, keepPositions);
}

void BwList::insertItem(const BtStr& text, void* item, int position) {
    handler.insertItem(text, item, position);
    updateButtons();
}

void BwList::addItems(const BtDArray<BtStr>& texts, const BtArray<void*>& items) {
    // count + 1 is the position after the last entry: with 3 entries the new ones start at 4.
    handler.addItems(texts, items, box()->count + 1);
    updateButtons();
}

BtDArray<BtStr> BwList::itemTexts() const {
    XmString* strings = nullptr;
    int count = 0;
    // Xt hands out the widget's own array here, not a copy: it must not be freed or changed, and
    // it is good only until the list changes. The texts are therefore converted at once.
    XtVaGetValues(requireList(), XmNitems, &strings, XmNitemCount, &count, nullptr);
    BtDArray<BtStr> texts;
    texts.resize(count);
    for (int i = 0; i < count; ++i)
        texts[i] = BwXmStringToStr(strings[i]);
    return texts;
}

BtArray<void*> BwList::items() const { return handler.items(); }

Widget BwList::widget() const { return form; }

void BwList::setManaged(bool managed) {
    // Without a form, before create or after the widgets are destroyed, this does nothing.
    if (form == nullptr)
        return;
    if (managed)
        XtManageChild(form);
    else
        XtUnmanageChild(form);
}

void BwList::updateButtons() { buttons.updateSensitivity(); }

// Appends after the last entry and, unlike insertItem, leaves the buttons as they are;
// updateButtons refreshes them.
void BwList::addItem(const BtStr& text, void* item) { handler.insertItem(text, item, box()->count + 1); }

void BwList::browseSelection() {
    updateButtons();
    // A browse callback from the widget reaches the owner only while something is selected, so the
    // owner can ask for the selected item at once.
    if (browseSelectCallback != nullptr && hasSelection())
        browseSelectCallback(this, browseSelectData);
}

void BwList::multipleSelection() {
    updateButtons();
    // The title toggle is cleared on a user's selection under the multiple and extended policies;
    // browse and single selections leave it alone. selectAll does not come through here.
    BwClearTitleToggle(title);
    if (multipleSelectCallback != nullptr)
        multipleSelectCallback(this, multipleSelectData);
}

void BwList::singleSelection() {
    updateButtons();
    if (singleSelectCallback != nullptr)
        singleSelectCallback(this, singleSelectData);
}

void BwList::extendedSelection() {
    BwClearTitleToggle(title);
    updateButtons();
    if (extendedSelectCallback != nullptr)
        extendedSelectCallback(this, extendedSelectData);
}

// Motif's default action, a double click or its keyboard equivalent on an entry, is passed to the
// button area rather than to an owner callback of the list.
void BwList::defaultAction() { buttons.defaultAction(); }

void BwList::setTitle(const BtStr& text) { title.setTitle(text); }

void BwList::setSelectionPolicy(int policy) {
    selectionPolicy = policy;
    // Without a form only the field changes, and create reads it later.
    if (form != nullptr)
        handler.setSelectionPolicy(BwListMotifPolicy(policy));
}

void BwList::addButton(const BtStr& label, BwListBtns<BwList>::ActivateCallback callback, void* data, int mode,
                       bool isDefault) {
    buttons.addButton(label, callback, data, mode, isDefault);
}

bool BwList::selectPositions(const BtArray<int>& positions, bool notify) {
    const bool all = handler.selectPositions(positions, notify) != 0;
    updateButtons();
    return all;
}

void BwList::selectAll() {
    const int n = itemCount();
    BtArray<int> positions;
    positions.setSize(n);
    // Positions count from 1, so 3 entries give 1, 2, 3. An empty list gives an empty array.
    for (int i = 0; i < n; ++i)
        positions[i] = i + 1;
    // Selects silently, then calls the owner once below. Going through multipleSelection or
    // extendedSelection instead would clear the title toggle. Under single and browse no callback
    // follows.
    selectPositions(positions, false);
    const unsigned char policy = BwListMotifPolicy(selectionPolicy);
    if (policy == XmMULTIPLE_SELECT && multipleSelectCallback != nullptr)
        multipleSelectCallback(this, multipleSelectData);
    else if (policy == XmEXTENDED_SELECT && extendedSelectCallback != nullptr)
        extendedSelectCallback(this, extendedSelectData);
}

// Calls the owner directly, without the hasSelection test of browseSelection. After
// deselectAll(true) a browse callback therefore runs with nothing selected and has to cope with
// that.
void BwList::notifySelection() {
    switch (BwListMotifPolicy(selectionPolicy)) {
    case XmBROWSE_SELECT:
        if (browseSelectCallback != nullptr)
            browseSelectCallback(this, browseSelectData);
        break;
    case XmMULTIPLE_SELECT:
        if (multipleSelectCallback != nullptr)
            multipleSelectCallback(this, multipleSelectData);
        break;
    case XmEXTENDED_SELECT:
        if (extendedSelectCallback != nullptr)
            extendedSelectCallback(this, extendedSelectData);
        break;
    default:
        break;
    }
}

BtDArray<int> BwList::selectedPositions() const { return handler.selectedPositions(); }

BtDArray<BtStr> BwList::selectedTexts() const { return handler.selectedTexts(); }

void BwList::makePositionVisible(int position) {
    Widget list = requireList();
    int visible = 0;
    int top = 0;
    XtVaGetValues(list, XmNvisibleItemCount, &visible, XmNtopItemPosition, &top, nullptr);
    // With top 10 and 5 visible rows, rows 10 to 14 show. Position 4 sets the bottom to 8, so 4
    // becomes the top row; position 15 becomes the bottom row, and 11 to 15 show. Position 12
    // scrolls nothing.
    if (position < top)
        XmListSetBottomPos(list, position + visible - 1);
    else if (position >= top + visible)
        XmListSetBottomPos(list, position);
}

void BwList::makeItemVisible(void* item) {
    const int position = BwListBoxItemPos(box(), item);
    // Position 0 means the item is not in the list, as positions start at 1.
    if (position != 0)
        makePositionVisible(position);
}

Widget BwList::verticalScrollBar() const {
    Widget bar = nullptr;
    // The scroll bars belong to the scrolled window around the list, which is the list's parent.
    XtVaGetValues(XtParent(requireList()), XmNverticalScrollBar, &bar, nullptr);
    return bar;
}

Widget BwList::horizontalScrollBar() const {
    Widget bar = nullptr;
    XtVaGetValues(XtParent(requireList()), XmNhorizontalScrollBar, &bar, nullptr);
    return bar;
}

void BwList::insertItems(const BtArray<BtStr>& texts, const BtArray<void*>& items, int position) {
    handler.addItems(texts, items, position);
    updateButtons();
}

void BwList::insertItems(const BtList<BtStr*>& texts, const BtList<void*>& items, int position) {
    BtArray<BtStr> textArray;
    BtArray<void*> itemArray;
    // Lists of unequal length are cut to the shorter one, so no text goes in without an item or
    // the other way round.
    inStep(texts, items, textArray, itemArray);
    insertItems(textArray, itemArray, position);
}

void BwList::addItems(const BtList<BtStr*>& texts, const BtList<void*>& items) {
    insertItems(texts, items, box()->count + 1);
}

void BwList::setItems(const BtArray<BtStr>& texts, const BtArray<void*>& items) {
    handler.setItems(texts, items);
    updateButtons();
}

bool BwList::selectItems(const BtList<void*>& items, bool notify) {
    const bool all = handler.selectItems(items, notify) != 0;
    updateButtons();
    return all;
}

void BwList::allTexts(BtList<BtStr*>& texts) const {
    const BtDArray<BtStr> all = itemTexts();
    // Each text gets its own heap copy because the array it comes from ends with this method. What
    // texts already held stays in front.
    for (int i = 0; i < all.size; ++i)
        texts.append(new BtStr(all[i]));
}

// Leaves form to onFormDestroyed, which is still registered here, unlike in the destructor. The
// object itself stays alive.
void BwList::destroyWidgets() {
    if (form != nullptr)
        BwDestroyWidget(form);
}

void BwList::setSensitive(bool sensitive) {
    if (form == nullptr)
        return;
    XtSetSensitive(form, sensitive ? True : False);
    if (buttons.hasMoveButton())
        buttons.moveButton.redraw();
}

void BwList::setPopupMenu(Widget menu) {
    Widget list = requireList();
    // The event handler follows the change between no menu and a menu. Replacing one menu by
    // another only changes popupMenu, which the handler reads at each press. The old menu is not
    // destroyed here.
    if (menu != nullptr && popupMenu == nullptr)
        XtAddEventHandler(list, ButtonPressMask, False, onPopupButton, this);
    else if (menu == nullptr && popupMenu != nullptr)
        XtRemoveEventHandler(list, ButtonPressMask, False, onPopupButton, this);
    popupMenu = menu;
}

Widget BwList::createPopupMenu(const BwArgList& args) {
    BwArgList menuArgs(args);
    menuArgs.add(XmNshadowThickness, BwGetShadowThickness());
    // As a child of the list widget, the menu is destroyed along with it.
    Widget menu = BwCreateWidget(XmCreatePopupMenu, requireList(), "popupMenu", menuArgs);
    setPopupMenu(menu);
    return menu;
}

void BwList::resetButtons() { buttons.reset(); }

// Runs when the form goes by destroyWidgets or with its parent. Clearing form here keeps
// setManaged, setSensitive and the destructor away from a dead widget.
void BwList::onFormDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwList* list = static_cast<BwList*>(clientData);
    list->buttons.reset();
    list->form = nullptr;
}

void BwList::onBrowse(Widget, XtPointer clientData, XtPointer) { static_cast<BwList*>(clientData)->browseSelection(); }

void BwList::onMultiple(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwList*>(clientData)->multipleSelection();
}

void BwList::onSingle(Widget, XtPointer clientData, XtPointer) { static_cast<BwList*>(clientData)->singleSelection(); }

void BwList::onExtended(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwList*>(clientData)->extendedSelection();
}

void BwList::onDefault(Widget, XtPointer clientData, XtPointer) { static_cast<BwList*>(clientData)->defaultAction(); }

void BwList::onWheel(int value, void* userData) {
    // The scroll bar's value counts from 0 and list positions from 1: value 0 puts position 1 at
    // the top.
    XmListSetPos(static_cast<BwList*>(userData)->requireList(), value + 1);
}

void BwList::onPopupButton(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BwList* list = static_cast<BwList*>(clientData);
    if (event->type != ButtonPress || event->xbutton.button != kPopupButton || list->popupMenu == nullptr)
        return;
    // The menu has to be positioned before it is managed, since managing a popup menu is what
    // shows it.
    XmMenuPosition(list->popupMenu, &event->xbutton);
    XtManageChild(list->popupMenu);
}

bool BwList::ListTitleClient::isMultiSelect() {
    const unsigned char policy = BwListMotifPolicy(list->selectionPolicy);
    return policy == XmMULTIPLE_SELECT || policy == XmEXTENDED_SELECT;
}

bool BwList::ListTitleClient::hasSelection() { return list->hasSelection(); }

int BwList::ListTitleClient::firstSelectedPosition() { return BwListBoxGetSelectedPos(list->box()); }

void BwList::ListTitleClient::selectPosition(int position, bool notify) {
    BwListBoxSelectPos(list->box(), position, notify ? 1 : 0);
    list->updateButtons();
}

bool BwList::ListTitleClient::selectPositions(const BtArray<int>& positions, bool notify) {
    return list->selectPositions(positions, notify);
}

void BwList::ListTitleClient::selectAll() { list->selectAll(); }

void BwList::ListTitleClient::deselectAll(bool notify) { list->deselectAll(notify); }

void BwList::ListTitleClient::showSelection() { list->showSelection(); }

BtDArray<BtStr> BwList::ListTitleClient::itemTexts() { return list->itemTexts(); }

BtArray<void*> BwList::ListTitleClient::items() { return list->items(); }

bool BwList::ListBtnsClient::hasSelection() { return owner->hasSelection(); }

BtArray<int> BwList::ListBtnsClient::selectedPositions() { return owner->selectedPositions(); }

int BwList::ListBtnsClient::topPosition() { return BwListBoxGetTopPos(owner->box()); }

int BwList::ListBtnsClient::bottomPosition() { return BwListBoxGetBottomPos(owner->box()); }

void BwList::ListBtnsClient::swapPositions(int a, int b) { BwListBoxSwapPositions(owner->box(), a, b); }

void BwList::ListBtnsClient::selectPosition(int position, bool notify) {
    // Goes through selectPositions, so the position replaces the whole selection and the buttons
    // are updated too.
    owner->selectPositions(oneElement(position), notify);
}

void BwList::ListBtnsClient::setTopPosition(int position) { XmListSetPos(owner->requireList(), position); }

void BwList::ListBtnsClient::setBottomPosition(int position) { XmListSetBottomPos(owner->requireList(), position); }

int BwList::ListBtnsClient::itemCount() { return owner->itemCount(); }

bool BwList::ItemBubbleClient::itemAt(int& row, int& column, int, int y) {
    column = 1;
    // XmListYToPos gives 0 where there is no entry, for example below the last one, and the result
    // is then false. The x coordinate does not matter, as the list has a single column.
    row = XmListYToPos(list->requireList(), static_cast<Position>(y));
    return row > 0;
}

int BwList::ItemBubbleClient::rowCount() { return list->itemCount(); }

int BwList::ItemBubbleClient::columnCount() { return 1; }

// row is a list position counted from 1, as itemAt gives it.
BtStr BwList::ItemBubbleClient::text(int row, int) { return BwListBoxGetText(list->box(), row); }

Widget BwList::ItemBubbleClient::widget() { return list->requireList(); }
