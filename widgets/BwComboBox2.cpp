// BwComboBox2: the Motif combo box.
#include "widgets/BwComboBox2.h"

#include "widgets/BwCreateWidget.h"
#include "widgets/BwListBox.h"
#include "widgets/BwStyle.h"
#include "widgets/BwTextField.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/cursorfont.h>
#include <Xm/ArrowB.h>
#include <Xm/VendorS.h>

namespace {

// Builds a field, an arrow and a pop-up list, and keeps the field's text in step with the list's
// selection. The arrow or the field's activation opens the list under grabs; button, key and arrow
// handlers then end it through popDown, which takes the choice or drops it. selectedPosition is
// the shared record of the shown entry, counted from 1 with 0 for none, and deletions must adjust
// it. The flags ignoreNextRelease and pressInsideList decide whether a button release is a choice,
// while settingText keeps the box's own writes to the field from looking like typing.
constexpr int kBellVolume = 100;
constexpr int kPopupMargin = 2;
// The pop-up sits this far left of the field and is this much wider than the inner form.
constexpr int kPopupLeftShift = 4;
constexpr int kPopupExtraWidth = 4;
// X reports wheel turns as presses and releases of buttons 4 and 5, so the handlers must tell them
// from real clicks.
constexpr unsigned int kWheelUp = Button4;
constexpr unsigned int kWheelDown = Button5;
// Adding and removing the shell's handler share this mask; a removal with fewer events would leave
// the handler installed for the rest.
constexpr EventMask kShellEvents = ButtonPressMask | ButtonReleaseMask | EnterWindowMask;

void doNothing(Widget, XEvent*, String*, Cardinal*) {}

// The middle button does nothing in the pop-up list: it would otherwise start a drag.
XtTranslations popupListTranslations(Widget widget) {
    // Built on the first call and reused afterwards, so the action is registered and the table
    // parsed once.
    static XtTranslations table = nullptr;
    if (table == nullptr) {
        static XtActionsRec actions[] = {{const_cast<char*>("DoNothing"), doNothing}};
        XtAppAddActions(XtWidgetToApplicationContext(widget), actions, XtNumber(actions));
        table = XtParseTranslationTable("#override <Btn2Down>: DoNothing()");
    }
    return table;
}

// Inclusive of both edges, in screen coordinates.
bool insideWidget(Widget widget, int rootX, int rootY) {
    // A widget without a window has no place on the screen, so no point counts as inside it.
    if (widget == nullptr || !XtIsRealized(widget))
        return false;
    Position x = 0;
    Position y = 0;
    XtTranslateCoords(widget, 0, 0, &x, &y);
    Dimension width = 0;
    Dimension height = 0;
    BwGetSize(widget, &width, &height);
    return rootX >= x && rootX <= x + width && rootY >= y && rootY <= y + height;
}

bool isWheel(unsigned int button) { return button == kWheelUp || button == kWheelDown; }

// The lookup applies the modifiers, so with Num Lock on a keypad arrow comes back as a digit and
// does not match XK_KP_Up or XK_KP_Down. The text buffer is required by the call but its content
// is not used.
KeySym keysymOf(XEvent* event) {
    char text[8];
    KeySym keysym = NoSymbol;
    XLookupString(&event->xkey, text, sizeof text, &keysym, nullptr);
    return keysym;
}

}  // namespace

BwComboBox2::~BwComboBox2() {
    // form is null when create never ran or when onFormDestroyed has already cleared the pointers;
    // there is then no widget to detach from.
    if (form != nullptr) {
        // The grabs must end while the widgets and handlers are still in place.
        if (poppedUp)
            popDown(false);
        removeHandlers();
        XtRemoveCallback(form, XmNdestroyCallback, onFormDestroyed, this);
        XtRemoveCallback(arrowButton, XmNactivateCallback, onArrowActivate, this);
        XtRemoveCallback(textField, XmNactivateCallback, onFieldActivate, this);
        XtRemoveCallback(textField, XmNvalueChangedCallback, onFieldChanged, this);
    }
}

// Each mask and nonmaskable flag repeats the one used when the handler was added, and the client
// data must be the same pointer, or Xt finds no match and keeps the handler.
void BwComboBox2::removeHandlers() {
    XtRemoveEventHandler(textField, KeyPressMask, False, onFieldKey, this);
    XtRemoveEventHandler(shell, kShellEvents, True, onShellEvent, this);
    XtRemoveEventHandler(listWidget, KeyPressMask, False, onListKey, this);
    if (scrollBar != nullptr)
        XtRemoveEventHandler(scrollBar, ButtonReleaseMask, False, onScrollBarRelease, this);
    XtRemoveEventHandler(topShell, StructureNotifyMask, False, onTopShellStructure, this);
}

void BwComboBox2::onFormDestroyed(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    // The top shell outlives the form: its handler must not call into a dead box.
    if (self->topShell != nullptr)
        XtRemoveEventHandler(self->topShell, StructureNotifyMask, False, onTopShellStructure, self);
    // Xt takes the destroyed widgets off the grab list itself; the pointer grab is ours to end.
    if (self->poppedUp) {
        XtUngrabPointer(self->form, CurrentTime);
        self->poppedUp = false;
    }
    // From here created() reports false and the destructor skips its clean-up, so no dead widget
    // is used again.
    self->form = nullptr;
    self->labelWidget = nullptr;
    self->innerForm = nullptr;
    self->textField = nullptr;
    self->arrowButton = nullptr;
    self->shell = nullptr;
    self->topShell = nullptr;
    self->listWidget = nullptr;
    self->scrollBar = nullptr;
}

void BwComboBox2::create(Widget parent, const char* name) { create(parent, name, BwArgList()); }

void BwComboBox2::create(Widget parent, const char* name, const BwArgList& args) {
    const int shadow = BwGetShadowThickness();
    form = BwCreateWidget(XmCreateForm, parent, name, args);
    XtAddCallback(form, XmNdestroyCallback, onFormDestroyed, this);

    // An unmapped button serves as the form's default button. It never shows and gets no callback
    // here, so activating it does nothing in this class.
    Widget dummy = BwVaCreateManagedWidget(XmCreatePushButton, form, "dummyDefaultBtn", XmNmappedWhenManaged, False,
                                           XmNheight, 1, XmNshadowThickness, shadow, nullptr);
    BwSetValue(form, XmNdefaultButton, reinterpret_cast<XtArgVal>(dummy));

    BwArgList innerArgs;
    // With a label, the inner form starts labelGap to the right of it and is attached to the outer
    // form on the other three sides; without one it fills the outer form.
    if (!label.isNull()) {
        BwXmStr text(label);
        labelWidget = BwVaCreateManagedWidget(
            XmCreateLabel, form, "label", XmNlabelString, reinterpret_cast<XtArgVal>(text.xmString()), XmNalignment,
            XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
            XmNbottomAttachment, XmATTACH_FORM, nullptr);
        innerArgs.attachWidgetOffset("L", labelWidget, labelGap);
        innerArgs.attachForm("RTB");
    } else {
        innerArgs.attachForm("LRTB");
    }
    innerForm = BwCreateWidget(XmCreateForm, form, "innerForm", innerArgs);

    // The frame is created before the field because the field's right side is attached to it. It
    // is managed only once it holds the arrow button, so it is laid out with its child in place.
    Widget frame = BwVaCreateWidget(XmCreateFrame, innerForm, "arrowFrame", XmNrightAttachment, XmATTACH_FORM,
                                    XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                    XmNnavigationType, XmNONE, XmNshadowType, XmSHADOW_IN, XmNshadowThickness,
                                    shadow, XmNtraversalOn, False, nullptr);
    arrowButton = BwVaCreateManagedWidget(XmCreateArrowButton, frame, "arrowButton", XmNdetailShadowThickness, shadow,
                                          XmNarrowDirection, XmARROW_DOWN, XmNborderWidth, 0, XmNhighlightThickness, 0,
                                          XmNmultiClick, XmMULTICLICK_DISCARD, XmNnavigationType, XmNONE,
                                          XmNshadowThickness, 0, nullptr);
    XtAddCallback(arrowButton, XmNactivateCallback, onArrowActivate, this);
    XtManageChild(frame);

    BwArgList fieldArgs;
    fieldArgs.add(XmNshadowThickness, shadow);
    fieldArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    fieldArgs.attachForm("LTB");
    fieldArgs.attachWidget("R", frame);
    fieldArgs.add(XmNcolumns, columns);
    fieldArgs.add(XmNcursorPositionVisible, editable);
    // A read-only field gets small margins and refuses edits without a beep.
    if (!editable) {
        fieldArgs.add(XmNmarginHeight, 1);
        fieldArgs.add(XmNmarginWidth, 2);
        fieldArgs.add(XmNverifyBell, False);
    }
    if (hasBackground)
        fieldArgs.add(XmNbackground, static_cast<XtArgVal>(background));
    textField = BwCreateWidget(XmCreateTextField, innerForm, "comboBoxText", fieldArgs);
    BwSetTextFieldEditable(textField, editable);
    XtAddCallback(textField, XmNactivateCallback, onFieldActivate, this);
    XtAddCallback(textField, XmNvalueChangedCallback, onFieldChanged, this);
    XtAddEventHandler(textField, KeyPressMask, False, onFieldKey, this);
    XtManageChild(textField);

    // The values are read back from the finished field, since resources may have set them. The
    // frame is then inset by the highlight thickness: with 2, it starts 2 pixels below the field's
    // top and ends 2 above its bottom, level with the field's shadow. Sharing the colours makes
    // field and arrow look like one control.
    Dimension highlight = 0;
    Pixel fieldBackground = 0;
    Pixel fieldForeground = 0;
    XtVaGetValues(textField, XmNhighlightThickness, &highlight, XmNbackground, &fieldBackground, XmNforeground,
                  &fieldForeground, nullptr);
    XtVaSetValues(frame, XmNtopOffset, static_cast<int>(highlight), XmNbottomOffset, static_cast<int>(highlight),
                  XmNbackground, fieldBackground, XmNforeground, fieldForeground, nullptr);
    XtVaSetValues(arrowButton, XmNbackground, fieldBackground, XmNforeground, fieldForeground, nullptr);

    XtManageChild(innerForm);
    // Needs textField, whose colours and font the list takes over.
    buildPopup();
}

void BwComboBox2::buildPopup() {
    XtTranslations translations = popupListTranslations(form);
    Pixel fieldBackground = 0;
    Pixel fieldForeground = 0;
    XmFontList fontList = nullptr;
    XtVaGetValues(textField, XmNbackground, &fieldBackground, XmNforeground, &fieldForeground, XmNfontList, &fontList,
                  nullptr);

    // As a pop-up child of form, the shell is destroyed along with it. Override-redirect keeps the
    // window manager from decorating or placing it, and allowShellResize lets it follow size
    // requests from the list.
    shell = XtVaCreatePopupShell("comboBoxShell", vendorShellWidgetClass, form, XmNbackground, fieldBackground,
                                 XmNborderWidth, 0, XmNallowShellResize, True, XmNoverrideRedirect, True, nullptr);
    // True also selects nonmaskable events; onShellEvent passes over the types it does not handle.
    XtAddEventHandler(shell, kShellEvents, True, onShellEvent, this);

    list.visibleItemCount = visibleItems;
    list.innerLeft = kPopupMargin;
    list.innerRight = kPopupMargin;
    list.innerTop = kPopupMargin;
    list.innerBottom = kPopupMargin;
    list.listName = "comboBoxList";
    list.create(shell, "comboBoxList");
    listWidget = list.listWidget();
    // The list control gives its arguments to its outer form; these belong to the list itself.
    XtVaSetValues(listWidget, XmNbackground, fieldBackground, XmNfontList, fontList, XmNforeground, fieldForeground,
                  XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
    // Overriding replaces just the middle-button binding and leaves the list's other bindings in
    // force.
    XtOverrideTranslations(listWidget, translations);
    list.setManaged(true);

    XtAddEventHandler(listWidget, KeyPressMask, False, onListKey, this);
    scrollBar = list.verticalScrollBar();
    if (scrollBar != nullptr)
        XtAddEventHandler(scrollBar, ButtonReleaseMask, False, onScrollBarRelease, this);

    // Climbs from form's parent to the first shell. If there is none, topShell ends up null and no
    // move handler is added.
    topShell = XtParent(form);
    while (topShell != nullptr && !XtIsShell(topShell))
        topShell = XtParent(topShell);
    if (topShell != nullptr)
        XtAddEventHandler(topShell, StructureNotifyMask, False, onTopShellStructure, this);
}

void BwComboBox2::placePopup() {
    // Realizing the shell first gives it a size, which the placement below depends on.
    if (!XtIsRealized(shell))
        XtRealizeWidget(shell);
    Position sx = 0;
    Position sy = 0;
    XtTranslateCoords(textField, 0, 0, &sx, &sy);
    Dimension fieldHeight = 0;
    BwGetSize(textField, nullptr, &fieldHeight);
    Dimension innerWidth = 0;
    BwGetSize(innerForm, &innerWidth, nullptr);
    const int width = innerWidth + kPopupExtraWidth;
    // The width is set before the height is read, so the height belongs to the final layout.
    XtVaSetValues(shell, XmNwidth, width, nullptr);
    Dimension popupHeight = 0;
    BwGetSize(shell, nullptr, &popupHeight);

    // For a field at 300,600 that is 30 high, with an inner form 200 wide, the pop-up is 204 wide
    // at x 296 and y 630. If it is 220 high on an 800 pixel screen, 630 + 220 passes the bottom
    // edge, so it goes above the field at 600 - 220 = 380. A field at x 2 would give -2, which
    // becomes 0.
    int x = sx - kPopupLeftShift;
    if (x < 0)
        x = 0;
    int y = sy + fieldHeight;
    const int screenHeight = HeightOfScreen(XtScreen(shell));
    if (y + popupHeight > screenHeight)
        y = sy - popupHeight;
    XtVaSetValues(shell, XmNx, x, XmNy, y, nullptr);
}

void BwComboBox2::popUp() {
    // Activating the field can arrive here with the list already up; closing it first keeps the
    // grabs from piling up.
    if (poppedUp)
        popDown(false);
    if (selectedPosition > 0)
        list.showSelection();
    // Placed before it is mapped, so the list does not appear at its old position and then jump.
    placePopup();
    XtVaSetValues(arrowButton, XmNarrowDirection, XmARROW_UP, nullptr);
    // Spring-loaded, the shell is also sent button events that fall on other widgets of the
    // application, which is how onShellEvent learns of clicks outside it.
    XtPopupSpringLoaded(shell);

    Display* display = XtDisplay(shell);
    Cursor cursor = XCreateFontCursor(display, XC_right_ptr);
    // The grab must follow the pop-up, because the server refuses to grab for a window that is not
    // viewable. With owner events on, clicks in the application's own windows are reported there
    // as usual, and clicks elsewhere go to list.form.
    XtGrabPointer(list.form, True, ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync, None, cursor,
                  XtLastTimestampProcessed(display));
    // The server keeps the cursor for as long as the grab uses it, so the client's handle can go
    // at once.
    XFreeCursor(display, cursor);
    // The pop-up's exclusive grab would shut the arrow out. Adding the arrow non-exclusively keeps
    // it usable, so a second click on it can close the list.
    XtAddGrab(arrowButton, False, False);
    // Sends key presses to the pop-up, where onListKey watches for Return.
    XSetInputFocus(display, XtWindow(shell), RevertToParent, CurrentTime);
    poppedUp = true;
}

void BwComboBox2::popDown() { popDown(false); }

void BwComboBox2::popDown(bool accept) {
    if (!poppedUp)
        return;
    // Left set, it would let a release outside the list count as a choice in the next pop-up.
    pressInsideList = false;
    // A release that the arrow's own close left pending must not swallow the first choice of the
    // next pop-up.
    ignoreNextRelease = false;
    BwUndefineCursor(shell);
    BwUndefineCursor(textField);
    // The text changes under settingText, so onFieldChanged stays silent and the owner hears of
    // the choice once, from the end of this method.
    if (accept && list.hasSelection())
        setFieldText(BwListBoxGetSelectedText(list.handler.box));
    XtVaSetValues(arrowButton, XmNarrowDirection, XmARROW_DOWN, nullptr);
    XtUngrabPointer(list.form, XtLastTimestampProcessed(XtDisplay(shell)));
    // Must come before XtPopdown: removing the shell's grab also drops those added after it, and
    // the arrow's would then be missing when its turn came.
    XtRemoveGrab(arrowButton);
    XtPopdown(shell);
    // Down before the owner hears of the choice: a popDown from its callback then finds nothing
    // to undo, where a second ungrab would make Xt warn of a grab that is not on its list.
    poppedUp = false;
    // Choosing the entry already shown, say position 3 again, calls back only with alwaysNotify.
    // The callback comes last, when field, position and poppedUp already hold their new values.
    if (accept) {
        const int old = selectedPosition;
        selectedPosition = BwListBoxGetSelectedPos(list.handler.box);
        if (alwaysNotify || selectedPosition != old)
            callValueCallback();
    }
}

void BwComboBox2::callValueCallback() {
    if (valueCallback != nullptr)
        valueCallback(this, valueData);
}

// The arrow activates on a button release, and that same release may still reach the shell. The
// flag makes onShellEvent drop it, so the list does not close as soon as it opens. On the closing
// path popDown clears the flag again. Closing by the arrow accepts the list's selection, unlike a
// click outside.
void BwComboBox2::onArrowActivate(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    self->ignoreNextRelease = true;
    if (self->poppedUp)
        self->popDown(true);
    else
        self->popUp();
}

void BwComboBox2::onFieldActivate(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwComboBox2*>(clientData)->popUp();
}

// Typing by the operator counts as a value change; text written through setFieldText does not.
void BwComboBox2::onFieldChanged(Widget, XtPointer clientData, XtPointer) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    if (!self->settingText)
        self->callValueCallback();
}

bool BwComboBox2::insideList(int rootX, int rootY) const { return insideWidget(list.form, rootX, rootY); }

bool BwComboBox2::insideShell(int rootX, int rootY) const { return insideWidget(shell, rootX, rootY); }

bool BwComboBox2::onArrow(int rootX, int rootY) const { return insideWidget(arrowButton, rootX, rootY); }

void BwComboBox2::onShellEvent(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    if (!self->poppedUp)
        return;
    switch (event->type) {
    case ButtonRelease: {
        // The flag covers one release only, so the next one is judged normally.
        if (self->ignoreNextRelease) {
            self->ignoreNextRelease = false;
            return;
        }
        const XButtonEvent& b = event->xbutton;
        // A press that began in the list still chooses when the pointer is dragged out and
        // released below it. So does a release over the list whose press came earlier, as when the
        // button is held from elsewhere. Wheel releases only scroll, and the arrow has its own
        // callback.
        if ((self->pressInsideList || self->insideList(b.x_root, b.y_root)) && !self->onArrow(b.x_root, b.y_root) &&
            !isWheel(b.button))
            self->popDown(true);
        break;
    }
    // Takes the keyboard focus back when the pointer returns, in case it moved to another window
    // while the list was up.
    case EnterNotify:
        XSetInputFocus(XtDisplay(self->shell), XtWindow(self->shell), RevertToParent, CurrentTime);
        break;
    case ButtonPress: {
        const XButtonEvent& b = event->xbutton;
        // A press on the arrow is left to onArrowActivate, which accepts the selection; cancelling
        // here would close the list first and make the arrow open it again.
        if (!self->insideShell(b.x_root, b.y_root) && !self->onArrow(b.x_root, b.y_root)) {
            self->popDown(false);
            return;
        }
        if (self->insideList(b.x_root, b.y_root) && !isWheel(b.button))
            self->pressInsideList = true;
        break;
    }
    default:
        break;
    }
}

// The same release also concerns onShellEvent, where it would look like a choice because it lies
// within the list. The flag has it passed over, so scrolling leaves the list open.
void BwComboBox2::onScrollBarRelease(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    if (self->insideList(event->xbutton.x_root, event->xbutton.y_root))
        self->ignoreNextRelease = true;
}

void BwComboBox2::onListKey(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    const KeySym keysym = keysymOf(event);
    // Closes with the selection taken, just as a click on an entry does; popDown ignores the key
    // when the list is not up.
    if (keysym == XK_Return || keysym == XK_KP_Enter)
        self->popDown(true);
    else if (keysym == XK_Escape)
        self->pressInsideList = false;
}

void BwComboBox2::onFieldKey(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    if (!XtIsSensitive(self->arrowButton))
        return;
    const KeySym keysym = keysymOf(event);
    if (keysym == XK_Up || keysym == XK_KP_Up)
        self->stepSelection(-1);
    else if (keysym == XK_Down || keysym == XK_KP_Down)
        self->stepSelection(1);
}

void BwComboBox2::stepSelection(int step) {
    // Up with nothing shown has no entry to step from.
    if (step < 0 && selectedPosition == 0)
        return;
    // With 3 entries, Down at 3 and Up at 1 ring the bell. Down with nothing shown moves from 0 to
    // 1, but on an empty list 0 >= 0 holds and it rings too.
    if ((step < 0 && selectedPosition <= 1) || (step > 0 && selectedPosition >= itemCount())) {
        XBell(XtDisplay(textField), kBellVolume);
        return;
    }
    const int position = selectedPosition + step;
    // The list is told not to notify; the owner gets its one call below, after selectedPosition is
    // final.
    selectPosition(position, false);
    selectedPosition = position;
    callValueCallback();
}

// Just an open pop-up needs moving; a closed one is placed afresh by the next popUp.
void BwComboBox2::onTopShellStructure(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    auto* self = static_cast<BwComboBox2*>(clientData);
    if (self->poppedUp && event->type == ConfigureNotify)
        self->placePopup();
}

void BwComboBox2::setFieldText(const BtStr& text) {
    // Motif runs the value-changed callback inside XmTextFieldSetString, so the flag has to be up
    // around exactly that call. A null string is shown as empty text.
    settingText = true;
    XmTextFieldSetString(textField, const_cast<char*>(text.isNull() ? "" : text.cStr()));
    settingText = false;
    if (cursorToEnd)
        XmTextFieldSetInsertionPosition(textField, XmTextFieldGetLastPosition(textField));
}

BtStr BwComboBox2::fieldText() const { return BwTextFieldGetString(textField); }

void BwComboBox2::showListSelection() {
    list.updateButtons();
    if (list.hasSelection()) {
        setFieldText(BwListBoxGetSelectedText(list.handler.box));
        selectedPosition = BwListBoxGetSelectedPos(list.handler.box);
        list.makePositionVisible(selectedPosition);
    } else {
        // Only the position is reset. The field's text stays, so words typed into an editable
        // field survive a selection that finds no entry.
        selectedPosition = 0;
    }
}

void BwComboBox2::addItem(const char* text, void* item) {
    list.addItem(text, item);
    // Follows the insertion because it does nothing while the list is empty.
    restoreEmptiedField();
    // A read-only field shows the first entry at once rather than staying blank. An editable one
    // is left to the operator.
    if (itemCount() == 1 && !editable)
        selectText(text, false);
}

void BwComboBox2::addItems(const BtDArray<BtStr>& texts, const BtArray<void*>& items) {
    list.addItems(texts, items);
    restoreEmptiedField();
    // The counts agree only if the list was empty before: 3 texts added to none give 3 entries,
    // while 3 added to 2 give 5 and leave the shown entry alone.
    if (texts.size > 0 && itemCount() == texts.size && !editable)
        selectText(texts[0].cStr(), false);
}

void BwComboBox2::restoreEmptiedField() {
    if (!emptied || itemCount() == 0)
        return;
    emptied = false;
    columns = emptiedColumns;
    // Lifts the limit of one character that deletePosition set, so the field can hold whole
    // entries again. It runs before a first entry is selected into the field.
    XtVaSetValues(textField, XmNcolumns, static_cast<short>(emptiedColumns), XmNmaxLength, emptiedMaxLength, nullptr);
}

void BwComboBox2::deleteAllItems() {
    list.deleteAllItems();
    selectedPosition = 0;
    // An editable field keeps its text, which need not have come from an entry.
    if (!editable)
        setFieldText("");
}

void BwComboBox2::deleteItem(void* item) {
    const int position = itemPosition(item);
    if (position != 0)
        deletePosition(position);
}

void BwComboBox2::deletePosition(int position) {
    // Done before the entry goes, while both positions still use the old numbering. With 5 shown,
    // deleting 2 makes it 4, deleting 5 clears the field, and deleting 7 changes nothing.
    if (position == selectedPosition) {
        setFieldText("");
        selectedPosition = 0;
    } else if (position < selectedPosition) {
        --selectedPosition;
    }
    BwListBoxDeletePos(list.handler.box, position);
    list.updateButtons();
    if (itemCount() == 0) {
        // XmNcolumns is a short, and Xt writes exactly that size through the pointer, so it is
        // read into a short and then widened. Both values must be saved before the field shrinks,
        // since restoreEmptiedField has no other record of them.
        short fieldColumns = 0;
        XtVaGetValues(textField, XmNcolumns, &fieldColumns, XmNmaxLength, &emptiedMaxLength, nullptr);
        emptiedColumns = fieldColumns;
        emptied = true;
        XtVaSetValues(textField, XmNcolumns, 1, XmNmaxLength, 1, nullptr);
        columns = 1;
        selectedPosition = 0;
    }
}

void BwComboBox2::deleteItems(void* first, int count) {
    const int position = itemPosition(first);
    if (position == 0)
        return;
    if (count < 1)
        count = 1;
    // The range is cut off at the last entry: from position 8 of 10, a count of 5 gives last 10
    // and deletes 3. Deleting 2 to 4 while 7 is shown moves the shown position to 4.
    const int last = position + count - 1 < itemCount() ? position + count - 1 : itemCount();
    if (selectedPosition >= position && selectedPosition <= last) {
        setFieldText("");
        selectedPosition = 0;
    } else if (selectedPosition > last) {
        // The shown entry moves up with the entries deleted before it.
        selectedPosition -= last - position + 1;
    }
    BwListBoxDeleteItemsPos(list.handler.box, last - position + 1, position);
    list.updateButtons();
}

int BwComboBox2::itemCount() const { return list.itemCount(); }

bool BwComboBox2::textExists(const char* text) const {
    return BwListBoxTextExists(list.handler.box, text) != 0;
}

bool BwComboBox2::contains(void* item) const { return list.containsItem(item); }

void BwComboBox2::selectText(const char* text, bool notify) {
    BwListBoxSelectText(list.handler.box, text, notify ? 1 : 0);
    showListSelection();
}

void BwComboBox2::selectPosition(int position, bool notify) {
    BwListBoxSelectPos(list.handler.box, position, notify ? 1 : 0);
    showListSelection();
}

void BwComboBox2::selectItem(void* item, bool notify) {
    // Kept from before the selection, because showListSelection overwrites selectedPosition and
    // the comparison below needs the earlier value.
    const int old = selectedPosition;
    BwListBoxSelectItem(list.handler.box, item, notify ? 1 : 0);
    showListSelection();
    if (notify && (alwaysNotify || selectedPosition != old))
        callValueCallback();
}

bool BwComboBox2::hasSelection() const { return list.hasSelection(); }

BtStr BwComboBox2::selectedText() const {
    // A null string, as opposed to an empty one, tells the caller that nothing is selected.
    if (!list.hasSelection())
        return BtStr();
    return BtStr(BwListBoxGetSelectedText(list.handler.box));
}

// This is the selected entry's text, not what the operator typed; fieldText gives that.
BtStr BwComboBox2::text() const { return selectedText(); }

void* BwComboBox2::selectedItem() const { return list.selectedItem(); }

void* BwComboBox2::itemAt(int position) const { return BwListBoxGetItem(list.handler.box, position); }

void BwComboBox2::setItemText(void* item, const char* text) {
    // The field holds its own copy of the text, so it has to be rewritten when the changed entry
    // is the one shown. No value callback results.
    const int position = itemPosition(item);
    list.setItemText(item, text, false);
    if (position != 0 && position == selectedPosition)
        setFieldText(text);
}

void BwComboBox2::replaceItem(void* oldItem, void* newItem) {
    BwListBoxReplaceItem(list.handler.box, oldItem, newItem);
}

void BwComboBox2::swapItems(void* a, void* b) { BwListBoxSwapItems(list.handler.box, a, b); }

Widget BwComboBox2::widget() const { return form; }

bool BwComboBox2::created() const { return form != nullptr; }

// Settled by create: the label widget exists only if label was not null at that point.
bool BwComboBox2::hasLabel() const { return labelWidget != nullptr; }

void BwComboBox2::setLabel(const BtStr& text) { BwSetLabelString(labelWidget, text.cStr()); }

void BwComboBox2::manage() { XtManageChild(form); }

void BwComboBox2::unmanage() { XtUnmanageChild(form); }

bool BwComboBox2::isManaged() const { return form != nullptr && XtIsManaged(form); }

void BwComboBox2::setEditable(bool value) {
    // May be called before create, which then uses the stored value. The margins, bell and cursor
    // visibility chosen in create are not changed by a later call.
    editable = value;
    if (textField != nullptr)
        BwSetTextFieldEditable(textField, value);
}

void BwComboBox2::setColumns(int value) {
    columns = value;
    // Also replaces the saved width, so a field shrunk by its last deletion does not return to the
    // older one when entries are added.
    emptiedColumns = value;
    if (textField != nullptr)
        XtVaSetValues(textField, XmNcolumns, value, nullptr);
}

void BwComboBox2::setVisibleItems(int count) {
    // Before create only the stored count changes, and buildPopup hands it to the list.
    visibleItems = count;
    if (listWidget != nullptr)
        XtVaSetValues(listWidget, XmNvisibleItemCount, count, nullptr);
}

void BwComboBox2::setArrowSensitive(bool sensitive) { XtSetSensitive(arrowButton, sensitive ? True : False); }

BtArray<void*> BwComboBox2::items() const { return list.items(); }

int BwComboBox2::itemPosition(void* item) const { return BwListBoxItemPos(list.handler.box, item); }

void BwComboBox2::swapPositions(int a, int b) { BwListBoxSwapPositions(list.handler.box, a, b); }
