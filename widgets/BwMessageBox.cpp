// BwMessageBox: modal error, warning, information and question boxes.
#include "widgets/BwMessageBox.h"

#include "widgets/BwArgList.h"
#include "widgets/BwEvents.h"
#include "widgets/BwShellFocus.h"
#include "widgets/BwSpacedForm.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"
#include <Xm/MwmUtil.h>

namespace {

// Builds modal Motif boxes whose buttons write an answer code into a BwMessageAnswer cell. The
// creating functions put the box up and return at once; the asking functions and the single-button
// boxes then wait on the cell, read a toggle while the box still exists, and unmanage and destroy
// the box. The cells of those waiting functions are locals, so the callbacks holding a cell's
// address are removed before the function returns. Destruction of the box from elsewhere empties
// the cell, and the later steps test for that.
constexpr int kTabWidth = 8;
constexpr int kCompactBoxMargin = 5;
constexpr int kCompactButtonMarginWidth = 5;
constexpr int kCompactOkMarginHeight = 2;
constexpr int kCompactOkSideMargin = 2;
constexpr int kCompactQuestionMarginHeight = 0;
constexpr int kCompactQuestionSideMargin = 4;
// With MWM_FUNC_ALL set, the other bits would name the functions to take away; with it clear, they
// name the ones to keep. Inverting the three bits therefore leaves moving, minimizing and closing,
// but neither resizing nor maximizing.
constexpr int kMwmFixedFunctions = ~(MWM_FUNC_ALL | MWM_FUNC_RESIZE | MWM_FUNC_MAXIMIZE);
constexpr const char* kShowAgainLabel = "Show This Message Again";
constexpr const char* kNoToAllName = "noToAllBtn";

// The answer codes the buttons write.
constexpr int kAnswerCancel = 1;
// The asking functions return the code less one: cancel gives 0, OK 1, the help (third) button 2
// and the extra button 3. Code 0 is kept for "no answer yet", so no button may use it.
constexpr int kAnswerQuestionOk = 2;
constexpr int kAnswerHelp = 3;
constexpr int kAnswerExtra = 4;

// With False the atom is made when the server has none, so adding and removing the close callback
// name the same protocol.
Atom deleteWindowAtom(Widget widget) {
    return XmInternAtom(XtDisplay(widget), const_cast<char*>("WM_DELETE_WINDOW"), False);
}

BwMessageAnswer* cellOf(XtPointer clientData) { return static_cast<BwMessageAnswer*>(clientData); }

void answerCancel(Widget, XtPointer clientData, XtPointer) { cellOf(clientData)->answer = kAnswerCancel; }
void answerQuestionOk(Widget, XtPointer clientData, XtPointer) { cellOf(clientData)->answer = kAnswerQuestionOk; }
void answerHelp(Widget, XtPointer clientData, XtPointer) { cellOf(clientData)->answer = kAnswerHelp; }
void answerExtra(Widget, XtPointer clientData, XtPointer) { cellOf(clientData)->answer = kAnswerExtra; }

// Closing from the window manager has no code of its own: it counts as the button the box's
// creator chose in closeAnswer.
void answerClose(Widget, XtPointer clientData, XtPointer) {
    BwMessageAnswer* cell = cellOf(clientData);
    cell->answer = cell->closeAnswer;
}

// Tells the waiting code that the box is gone, so that it neither reads the toggle nor destroys
// the box a second time.
void onBoxDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwMessageAnswer* cell = cellOf(clientData);
    cell->box = nullptr;
    cell->showAgainToggle = nullptr;
}

// The handler takes itself off at the first VisibilityNotify, so the close callback is added once
// however often the box is covered and uncovered. Xt finds a handler by function and data
// together, so clientData must be the pointer watchBox registered.
void onFirstVisibility(Widget box, XtPointer clientData, XEvent* event, Boolean*) {
    if (event->type != VisibilityNotify)
        return;
    XtRemoveEventHandler(box, VisibilityChangeMask, False, onFirstVisibility, clientData);
    XmAddWMProtocolCallback(XtParent(box), deleteWindowAtom(box), answerClose, clientData);
}

// The arguments every box starts from; the message string is the list's own.
void addBoxArgs(BwArgList& args, const char* title, const BtStr& message, int wrapColumns, XmString* text) {
    const BtStr wrapped = message.wrap(wrapColumns, kTabWidth);
    // Line feeds become separators, so the box shows the wrapped lines.
    *text = XmStringCreateLtoR(const_cast<char*>(wrapped.cStr()), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    // Keeps input from the application's other windows while the box is up and its caller may be
    // waiting.
    args.add(XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
    args.add(XmNdialogTitle, reinterpret_cast<XtArgVal>(args.ownXmString(title)));
    // The argument holds just the handle, so the caller must keep *text until the widget is
    // created and free it afterwards.
    args.add(XmNmessageString, reinterpret_cast<XtArgVal>(*text));
    args.add(XmNinitialResourcesPersistent, False);
    if (BwGetCompactMargins()) {
        args.add(XmNmarginWidth, kCompactBoxMargin);
        args.add(XmNmarginHeight, kCompactBoxMargin);
    }
}

// The message box makes its own buttons, so their margins are set on the finished children rather
// than through the creation arguments.
void styleCompactButton(Widget button, int marginHeight, int sideMargin) {
    XtVaSetValues(button, XmNshadowThickness, BwGetShadowThickness(), XmNhighlightThickness,
                  BwGetHighlightThickness(), XmNmarginWidth, kCompactButtonMarginWidth, XmNmarginHeight, marginHeight,
                  XmNmarginTop, sideMargin, XmNmarginBottom, sideMargin, XmNmarginLeft, sideMargin, XmNmarginRight,
                  sideMargin, nullptr);
}

// What every box shares after its creation: the fixed window-manager functions, the close
// protocol at the first VisibilityNotify and the cell told of the box's destruction.
void watchBox(Widget box, BwMessageAnswer* cell) {
    // Everything but closeAnswer is reset here. The creators therefore call this first and store
    // closeAnswer and the toggle afterwards; a toggle stored earlier would be lost.
    cell->answer = 0;
    cell->box = box;
    cell->showAgainToggle = nullptr;
    XtVaSetValues(XtParent(box), XmNmwmFunctions, kMwmFixedFunctions, nullptr);
    // Registered before the box is managed, so that its first VisibilityNotify is not missed.
    XtAddEventHandler(box, VisibilityChangeMask, False, onFirstVisibility, cell);
    XtAddCallback(box, XmNdestroyCallback, onBoxDestroyed, cell);
    BwFocusShellWhenShown(XtParent(box), XtParent(XtParent(box)));
}

// Waits for the box's answer; false when the wait was abandoned.
bool waitFor(BwMessageAnswer& cell) {
    // The wait starts from "unanswered": a code written between the box's creation and this point
    // is dropped.
    cell.answer = 0;
    return BwWaitForFlag(cell.box, &cell.answer) != 0;
}

// Unmanages and destroys a box that still exists.
void finish(BwMessageAnswer& cell) {
    // The box was destroyed during the wait and its destroy callback has already emptied the cell.
    if (cell.box == nullptr)
        return;
    XtUnmanageChild(cell.box);
    // Needs the box's shell, so it comes before the destruction, which also clears cell.box.
    BwReturnShellFocus(XtParent(cell.box));
    BwDestroyMessageBox(&cell);
}

// The answer itself is not looked at, since OK and closing mean the same here. A non-null
// showAgain adds the toggle and receives its last state; it keeps its old value when the box was
// destroyed during the wait.
void runSingleButtonBox(BwCreateFunction create, Widget parent, const char* name, const char* title,
                        const BtStr& message, const char* okLabel, bool* showAgain, int wrapColumns) {
    BwMessageAnswer cell;
    BwMessageBox(create, parent, name, title, message, okLabel, showAgain != nullptr, wrapColumns, &cell);
    waitFor(cell);
    // Read before finish, which sets the toggle to null and destroys it with the box.
    if (cell.box != nullptr && showAgain != nullptr && cell.showAgainToggle != nullptr)
        *showAgain = XmToggleButtonGetState(cell.showAgainToggle) != 0;
    finish(cell);
}

// Waits for a question box and returns its answer less one; an abandoned wait counts as the
// given answer code.
int askAndFinish(BwMessageAnswer& cell, int abandonedAnswer, Widget toggle = nullptr, bool* toggleState = nullptr) {
    if (!waitFor(cell))
        cell.answer = abandonedAnswer;
    // The toggle is a child of the box, so its handle is good just as long as cell.box is. If the
    // box is gone, *toggleState stays as it was.
    if (cell.box != nullptr && toggle != nullptr)
        *toggleState = XmToggleButtonGetState(toggle) != 0;
    finish(cell);
    // OK writes 2 and returns 1, cancel writes 1 and returns 0. A wait abandoned with code 0
    // returns -1, which a caller can tell from cancel.
    return cell.answer - 1;
}

// toggleState must not be null: it supplies the toggle's first state and receives its last. With a
// third label an abandoned wait returns 3 - 1 = 2, as the third button does; without one it
// returns 0 - 1 = -1.
int askWithToggle(Widget parent, const BtStr& message, const char* toggleLabel, bool* toggleState,
                  const char* okLabel, const char* cancelLabel, const char* thirdLabel) {
    BwMessageAnswer cell;
    Widget box = BwQuestionBox(parent, message, okLabel, cancelLabel, thirdLabel, kBwMessageWrapColumns, &cell);
    BwSpacedForm spaced;
    spaced.setVertical(1);
    spaced.create(box, "toggleSB");
    BwArgList args;
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(toggleLabel)));
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    args.add(XmNset, *toggleState ? True : False);
    Widget toggle = BwCreateManagedWidget(XmCreateToggleButton, spaced.widget(), "toggleBtn", args);
    spaced.manage();
    return askAndFinish(cell, thirdLabel != nullptr ? kAnswerHelp : 0, toggle, toggleState);
}

}  // namespace

// Returns with the box up and unanswered. The callbacks keep the address of the cell, so the cell
// must last as long as the box or be detached with BwDestroyMessageBox.
Widget BwMessageBox(BwCreateFunction create, Widget parent, const char* name, const char* title,
                    const BtStr& message, const char* okLabel, bool withToggle, int wrapColumns,
                    BwMessageAnswer* answer) {
    BwArgList args;
    XmString text = nullptr;
    addBoxArgs(args, title, message, wrapColumns, &text);
    args.add(XmNokLabelString, reinterpret_cast<XtArgVal>(args.ownXmString(okLabel)));
    Widget box = BwCreateWidget(create, parent, name, args);
    // The widget made its own copy at creation, so this handle is freed here.
    XmStringFree(text);
    if (BwGetCompactMargins())
        styleCompactButton(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON), kCompactOkMarginHeight, kCompactOkSideMargin);
    watchBox(box, answer);
    answer->closeAnswer = kAnswerCancel;
    // Both callbacks write the same code, so OK, cancelling and closing cannot be told apart in a
    // single-button box.
    XtAddCallback(box, XmNokCallback, answerCancel, answer);
    XtAddCallback(box, XmNcancelCallback, answerCancel, answer);
    XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    if (withToggle) {
        Widget toggleForm = BwCreateWidget(XmCreateForm, box, "toggleForm");
        BwArgList toggleArgs;
        toggleArgs.add(XmNlabelString, reinterpret_cast<XtArgVal>(toggleArgs.ownXmString(kShowAgainLabel)));
        // The toggle starts set whatever the caller's flag holds, so the message keeps appearing
        // unless the user turns it off.
        toggleArgs.add(XmNset, True);
        toggleArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
        toggleArgs.attachForm("LTB");
        answer->showAgainToggle = BwCreateManagedWidget(XmCreateToggleButton, toggleForm, "showAgainToggle", toggleArgs);
        XtManageChild(toggleForm);
    }
    // Managing the child of a dialog shell pops the shell up, so the callbacks and the toggle are
    // put in place first.
    XtManageChild(box);
    return box;
}

// A null helpLabel makes a two-button box. As with BwMessageBox, the cell must stay valid until
// the box is destroyed or detached.
Widget BwQuestionBox(Widget parent, const BtStr& message, const char* okLabel, const char* cancelLabel,
                     const char* helpLabel, int wrapColumns, BwMessageAnswer* answer) {
    BwArgList args;
    XmString text = nullptr;
    addBoxArgs(args, "Query", message, wrapColumns, &text);
    args.add(XmNokLabelString, reinterpret_cast<XtArgVal>(args.ownXmString(okLabel)));
    args.add(XmNcancelLabelString, reinterpret_cast<XtArgVal>(args.ownXmString(cancelLabel)));
    if (helpLabel != nullptr)
        args.add(XmNhelpLabelString, reinterpret_cast<XtArgVal>(args.ownXmString(helpLabel)));
    Widget box = BwCreateWidget(XmCreateQuestionDialog, parent, "questionMessageBox", args);
    XmStringFree(text);
    if (BwGetCompactMargins()) {
        styleCompactButton(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON), kCompactQuestionMarginHeight,
                           kCompactQuestionSideMargin);
        styleCompactButton(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON), kCompactQuestionMarginHeight,
                           kCompactQuestionSideMargin);
        if (helpLabel != nullptr)
            styleCompactButton(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON), kCompactQuestionMarginHeight,
                               kCompactQuestionSideMargin);
    }
    // The message box comes with its help button managed, so without a label it has to be taken
    // away.
    if (helpLabel == nullptr)
        XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    watchBox(box, answer);
    // Closing counts as the third button when there is one. In a Yes/No/Cancel box that is Cancel,
    // code 3 and result 2; in a Yes/No box it is No, code 1 and result 0.
    answer->closeAnswer = helpLabel != nullptr ? kAnswerHelp : kAnswerCancel;
    XtAddCallback(box, XmNokCallback, answerQuestionOk, answer);
    XtAddCallback(box, XmNcancelCallback, answerCancel, answer);
    XtAddCallback(box, XmNhelpCallback, answerHelp, answer);
    XtManageChild(box);
    return box;
}

// May be called again, or after the box was destroyed elsewhere: the cell then holds null and
// nothing happens.
void BwDestroyMessageBox(BwMessageAnswer* answer) {
    Widget box = answer->box;
    if (box == nullptr)
        return;
    // The box may only be destroyed once the current dispatch ends: until then nothing it does
    // may reach the cell, which its caller is about to drop.
    XmRemoveWMProtocolCallback(XtParent(box), deleteWindowAtom(box), answerClose, answer);
    XtRemoveEventHandler(box, VisibilityChangeMask, False, onFirstVisibility, answer);
    // Removed with the others because the destroy callback may run after the cell's function has
    // returned, and it would write into a dead local.
    XtRemoveCallback(box, XmNdestroyCallback, onBoxDestroyed, answer);
    XtRemoveAllCallbacks(box, XmNokCallback);
    XtRemoveAllCallbacks(box, XmNcancelCallback);
    XtRemoveAllCallbacks(box, XmNhelpCallback);
    // Finds the fourth button BwAsk4 adds, by its name as a child of the box; boxes without one
    // give null. Its callback holds the cell's address too, so a rename must keep both places on
    // kNoToAllName.
    Widget extra = XtNameToWidget(box, kNoToAllName);
    if (extra != nullptr)
        XtRemoveAllCallbacks(extra, XmNactivateCallback);
    // With the destroy callback gone, nothing else would clear these.
    answer->box = nullptr;
    answer->showAgainToggle = nullptr;
    XtDestroyWidget(box);
}

void BwErrorBox(Widget parent, const BtStr& message, const char* okLabel, int wrapColumns) {
    runSingleButtonBox(XmCreateErrorDialog, parent, "errorMessageBox", "Error", message, okLabel, nullptr,
                       wrapColumns);
}

void BwErrorBox(Widget parent, const BtStr& message) { BwErrorBox(parent, message, "OK", kBwMessageWrapColumns); }

void BwInfoBox(Widget parent, const BtStr& message, const char* okLabel, int wrapColumns) {
    runSingleButtonBox(XmCreateInformationDialog, parent, "infoMessageBox", "Information", message, okLabel, nullptr,
                       wrapColumns);
}

// Shows the box even when *showAgain is false; testing the flag is left to
// BwWarningBoxUnlessHidden.
void BwWarningBox(Widget parent, const BtStr& message, const char* okLabel, bool* showAgain, int wrapColumns) {
    runSingleButtonBox(XmCreateWarningDialog, parent, "warningMessageBox", "Warning", message, okLabel, showAgain,
                       wrapColumns);
}

// A null flag means there is no choice to remember, so the warning appears at every call and has
// no toggle. Once the user has cleared the toggle, *showAgain is false and later calls return
// without a box.
void BwWarningBoxUnlessHidden(Widget parent, const BtStr& message, const char* okLabel, bool* showAgain,
                              int wrapColumns) {
    if (showAgain == nullptr || *showAgain)
        BwWarningBox(parent, message, okLabel, showAgain, wrapColumns);
}

// Unlike the longer overload, this one respects a cleared flag.
void BwWarningBox(Widget parent, const BtStr& message, bool* showAgain) {
    BwWarningBoxUnlessHidden(parent, message, "OK", showAgain, kBwMessageWrapColumns);
}

// Returns 1 for the OK label, 0 for the cancel label or closing, and -1 when the wait was
// abandoned. A plain truth test would therefore take an abandoned wait for OK.
int BwAsk(Widget parent, const BtStr& message, const char* okLabel, const char* cancelLabel, int wrapColumns) {
    BwMessageAnswer cell;
    BwQuestionBox(parent, message, okLabel, cancelLabel, nullptr, wrapColumns, &cell);
    return askAndFinish(cell, 0);
}

int BwAskYesNo(Widget parent, const BtStr& message) { return BwAsk(parent, message, "Yes", "No", kBwMessageWrapColumns); }

// With a third label, returns 1, 0 or 2 for the OK, cancel and third labels. Closing the box or
// abandoning the wait then gives 2 as well.
int BwAsk3(Widget parent, const BtStr& message, const char* okLabel, const char* cancelLabel, const char* thirdLabel,
           int wrapColumns) {
    BwMessageAnswer cell;
    BwQuestionBox(parent, message, okLabel, cancelLabel, thirdLabel, wrapColumns, &cell);
    return askAndFinish(cell, kAnswerHelp);
}

int BwAskYesNoCancel(Widget parent, const BtStr& message) {
    return BwAsk3(parent, message, "Yes", "No", "Cancel", kBwMessageWrapColumns);
}

// The labels do not come in the order of the results: okLabel gives 1, extraLabel 3, cancelLabel 0
// and thirdLabel 2. In BwAskYesNoAllCancel that makes Yes 1, No To All 3, No 0 and Cancel 2.
int BwAsk4(Widget parent, const BtStr& message, const char* okLabel, const char* extraLabel, const char* cancelLabel,
           const char* thirdLabel, int wrapColumns) {
    BwMessageAnswer cell;
    Widget box = BwQuestionBox(parent, message, okLabel, cancelLabel, thirdLabel, wrapColumns, &cell);
    BwArgList args;
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(extraLabel)));
    args.add(XmNshadowThickness, BwGetShadowThickness());
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    args.add(XmNmarginWidth, kCompactButtonMarginWidth);
    args.add(XmNmarginHeight, kCompactQuestionMarginHeight);
    for (const char* side : {XmNmarginTop, XmNmarginBottom, XmNmarginLeft, XmNmarginRight})
        args.add(side, kCompactQuestionSideMargin);
    Widget extra = BwCreateManagedWidget(XmCreatePushButton, box, kNoToAllName, args);
    // The message box has no callback for an added button, so this one writes its code into the
    // cell itself. The cell is a local, which is why the callback must be gone before this
    // function returns.
    XtAddCallback(extra, XmNactivateCallback, answerExtra, &cell);
    return askAndFinish(cell, kAnswerHelp);
}

int BwAskYesNoAllCancel(Widget parent, const BtStr& message) {
    return BwAsk4(parent, message, "Yes", "No To All", "No", "Cancel", kBwMessageWrapColumns);
}

// Without a third label, closing the box gives 0 and an abandoned wait -1. The toggle's state is
// stored whichever button was pressed, cancel included.
int BwAskWithToggle(Widget parent, const BtStr& message, const char* toggleLabel, bool* toggleState,
                    const char* okLabel, const char* cancelLabel) {
    return askWithToggle(parent, message, toggleLabel, toggleState, okLabel, cancelLabel, nullptr);
}

int BwAsk3WithToggle(Widget parent, const BtStr& message, const char* toggleLabel, bool* toggleState,
                     const char* okLabel, const char* cancelLabel, const char* thirdLabel) {
    return askWithToggle(parent, message, toggleLabel, toggleState, okLabel, cancelLabel, thirdLabel);
}
