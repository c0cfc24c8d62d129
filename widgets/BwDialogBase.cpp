// BwDialogBase: the base of every dialog window and its button state machine.
#include "widgets/BwDialogBase.h"

#include <cstdio>
#include <string>

#include "widgets/BwCreateWidget.h"
#include "widgets/BwEvents.h"
#include "widgets/BwShellFocus.h"
#include "widgets/BwShellPosition.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"
#include "widgets/BwXmu.h"
#include <Xm/MwmUtil.h>
#include <X11/IntrinsicP.h>
#include <X11/ShellP.h>

namespace {

// Builds a dialog window, runs its buttons through a small state machine and follows the
// destruction of its widgets. The setters fill Settings, which create() turns into a shell, a
// form, an inner form and a child area filled by createContents(), with a button row when one is
// wanted. OK, Apply, Cancel and the window manager's close go through press(): when idle it runs
// the matching action, and during runModal() it only records the answer in the state that the wait
// watches. Destroy callbacks set the form and shell pointers to null, so later calls can test
// them.
constexpr int kMargin = 15;
constexpr int kCompactMargin = 5;
constexpr int kChildAreaGap = 10;
constexpr int kCompactChildAreaGap = 5;
// Every window-manager function; without resizing and maximising.
constexpr int kMwmResizableFunctions = ~MWM_FUNC_ALL;
// With MWM_FUNC_ALL set, the other bits name functions to take away; with it clear, they name
// those to offer. Both masks therefore clear it, and this one also clears resize and maximise.
constexpr int kMwmFixedFunctions = ~(MWM_FUNC_ALL | MWM_FUNC_RESIZE | MWM_FUNC_MAXIMIZE);
constexpr const char* kSecondClick = "Ignoring second click\n";

// False makes the atom when the X server does not know it yet, so the result is usable in any
// case.
Atom deleteWindowAtom(Widget widget) {
    return XmInternAtom(XtDisplay(widget), const_cast<char*>("WM_DELETE_WINDOW"), False);
}

// Looks below widget for a popup shell holding one managed form dialog whose style gives a true
// answer: modeless for style 0, modal for the styles 1 to 3.
bool findChildDialog(Widget widget, bool modal, bool modeless) {
    // Popup shells are not among a composite's children; they stand only in the core part's popup
    // list. Gadgets have no core part, so the test must come before the list is read.
    if (XtIsWidget(widget)) {
        for (Cardinal i = 0; i < widget->core.num_popups; ++i) {
            Widget popup = widget->core.popup_list[i];
            if (!XtIsComposite(popup))
                continue;
            const CompositeWidget shell = reinterpret_cast<CompositeWidget>(popup);
            if (shell->composite.num_children != 1)
                continue;
            Widget child = shell->composite.children[0];
            // Motif shows a dialog by managing the form in its shell, so an unmanaged form is a
            // hidden dialog and does not count.
            if (!XtIsManaged(child) || !XmIsForm(child))
                continue;
            // The type must match the resource's size, because XtVaGetValues writes exactly that
            // many bytes through the pointer.
            unsigned char style = 0;
            XtVaGetValues(child, XmNdialogStyle, &style, nullptr);
            const bool answer = style == XmDIALOG_MODELESS ? modeless : (style <= XmDIALOG_SYSTEM_MODAL ? modal : false);
            if (answer)
                return true;
        }
    }
    if (!XtIsComposite(widget))
        return false;
    const CompositeWidget composite = reinterpret_cast<CompositeWidget>(widget);
    // The descent follows managed composites only. The popup shells examined above are not
    // entered, so a dialog opened from another dialog is not found through its grandparent.
    for (Cardinal i = 0; i < composite->composite.num_children; ++i) {
        Widget child = composite->composite.children[i];
        if (XtIsManaged(child) && XtIsComposite(child) && findChildDialog(child, modal, modeless))
            return true;
    }
    return false;
}

}  // namespace

// Holds what the setters record for create(), and from then on the shell, the button row and the
// modal state. The shell is null before create() and again after Xt destroys it.
struct BwDialogBase::Settings {
    Widget shell = nullptr;
    BtStr title;
    BtStr iconName;
    BtStr okLabel;
    BtStr applyLabel;
    BtStr closeLabel;
    BtStr cancelLabel;
    BtStr helpLabel;
    std::unique_ptr<BwDialogButtons> buttonRow;
    bool help = false;
    bool defaultButton = false;
    // A value of -1 means not set, and create() then picks the normal or compact margin; 0 is a
    // real margin.
    int margin = -1;
    // 0 is modeless and 1 is full application modal. For any other value create() adds no style,
    // which leaves it to the caller's args or Motif's default.
    int dialogStyle = 1;
    // Idle outside runModal(), Waiting while it waits, then the button that answered until
    // runModal() sets it back.
    int state = BwDialogIdle;
    BwDialogButtonSet buttonSet = BwButtonsNone;
    bool resizable = false;
    bool menuBarWanted = false;
    bool grow = false;
    bool topLevel = false;
    bool centre = false;
    // The "+x+y" text a centred shell keeps; each dialog has its own.
    std::string geometry;
};

BwDialogBase::BwDialogBase()
    : menuBar(nullptr),
      childArea(nullptr),
      shown(false),
      settings(std::make_unique<Settings>()),
      accepted(false),
      tag(kTag),
      form(nullptr) {}

BwDialogBase::~BwDialogBase() {
    // The form goes while settings still exists, since destroying it can bring on
    // onShellDestroyed(), which writes to settings->shell.
    destroyForm();
    // A shell that outlives the dialog must not call it any more.
    if (settings->shell != nullptr) {
        removeCloseProtocol();
        XtRemoveCallback(settings->shell, XmNdestroyCallback, onShellDestroyed, this);
    }
    tag = 0;
}

// Before create() the text is only stored, and create() gives it to the shell; afterwards the
// window is changed as well.
void BwDialogBase::setTitle(const BtStr& text) {
    settings->title = text;
    if (form != nullptr)
        BwSetDialogTitle(form, text.cStr());
}

// The values stored from here to setHelpLabel() shape the widgets only while create() runs, so
// they must be set before it; a later call leaves the existing window as it is.
void BwDialogBase::setMargin(int margin) { settings->margin = margin; }
void BwDialogBase::setDialogStyle(int style) { settings->dialogStyle = style; }
void BwDialogBase::setResizable(bool resizable) { settings->resizable = resizable; }
void BwDialogBase::setMenuBar() { settings->menuBarWanted = true; }
void BwDialogBase::setHelpButton(bool help) { settings->help = help; }
void BwDialogBase::setDefaultButton(bool on) { settings->defaultButton = on; }
void BwDialogBase::setButtons(BwDialogButtonSet buttonSet) { settings->buttonSet = buttonSet; }
void BwDialogBase::setGrow() { settings->grow = true; }
void BwDialogBase::setOkLabel(const BtStr& label) { settings->okLabel = label; }
void BwDialogBase::setApplyLabel(const BtStr& label) { settings->applyLabel = label; }
void BwDialogBase::setCloseLabel(const BtStr& label) { settings->closeLabel = label; }
void BwDialogBase::setCancelLabel(const BtStr& label) { settings->cancelLabel = label; }
void BwDialogBase::setHelpLabel(const BtStr& label) { settings->helpLabel = label; }

// Must come before create(). show(), hide() and isShown() also go by topLevel, so it has to agree
// with the kind of shell that was made. Centring has an effect only for a top-level shell.
void BwDialogBase::setTopLevel(const BtStr& iconName, bool centre) {
    settings->topLevel = true;
    settings->iconName = iconName;
    settings->centre = centre;
}

void BwDialogBase::create(Widget parent, const char* name) { create(parent, name, BwArgList()); }

void BwDialogBase::create(Widget parent, const char* name, const BwArgList& args) {
    Settings& s = *settings;
    // The caller's args come first and the dialog's own are added after them, so for a resource
    // given twice the dialog's value wins.
    BwArgList shellArgs(args);
    if (!s.topLevel) {
        if (!s.title.isNull())
            shellArgs.add(XmNdialogTitle, reinterpret_cast<XtArgVal>(shellArgs.ownXmString(s.title.cStr())));
        if (s.dialogStyle == 0)
            shellArgs.add(XmNdialogStyle, XmDIALOG_MODELESS);
        else if (s.dialogStyle == 1)
            shellArgs.add(XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
        // By default Motif takes such a dialog down as soon as one of its buttons is activated.
        // Turned off, the dialog stays up when validation refuses, and hide() decides when it
        // goes.
        shellArgs.add(XmNautoUnmanage, False);
        // Leaves the window manager's close to onWindowClose(); Motif's own response would hide
        // the dialog without going through press().
        shellArgs.add(XmNdeleteResponse, XmDO_NOTHING);
        if (s.grow)
            shellArgs.add(XmNresizePolicy, XmRESIZE_GROW);
        form = BwCreateWidget(XmCreateFormDialog, parent, name, shellArgs);
        // XmCreateFormDialog returns the form; the dialog shell it made around it is the form's
        // parent.
        s.shell = XtParent(form);
        XtAddCallback(form, XmNmapCallback, onFirstMap, this);
    } else {
        // A top-level shell takes its title as a plain C string, unlike the compound string of
        // "dialogTitle" above.
        if (!s.title.isNull())
            shellArgs.add(XmNtitle, reinterpret_cast<XtArgVal>(s.title.cStr()));
        if (!s.iconName.isNull())
            shellArgs.add(XmNiconName, reinterpret_cast<XtArgVal>(s.iconName.cStr()));
        shellArgs.add(XmNdeleteResponse, XmDO_NOTHING);
        // For the name "setup" the shell is "setupShell" and its form "setup", the names that
        // resource files have to use.
        const BtStr shellName = BtStr(name) + "Shell";
        s.shell = XtCreatePopupShell(shellName.cStr(), topLevelShellWidgetClass, parent, shellArgs.args(),
                                     static_cast<Cardinal>(shellArgs.count()));
        BwArgList formArgs;
        if (s.grow)
            formArgs.add(XmNresizePolicy, XmRESIZE_GROW);
        form = BwCreateWidget(XmCreateForm, s.shell, name, formArgs);
        // Motif calls the map callback only for a form in a dialog shell, so here the first
        // visibility event tells that the window is up.
        XtAddEventHandler(form, VisibilityChangeMask, False, onFirstVisibility, this);
    }
    // The widgets can also go without this object asking, for instance when the parent is
    // destroyed. These two callbacks keep form and settings->shell from dangling then.
    XtAddCallback(form, XmNdestroyCallback, onFormDestroyed, this);
    XtAddCallback(s.shell, XmNdestroyCallback, onShellDestroyed, this);
    BwKeepShellPositionTrue(s.shell);
    XtVaSetValues(s.shell, XmNmwmFunctions, s.resizable ? kMwmResizableFunctions : kMwmFixedFunctions, nullptr);

    const bool compact = BwGetCompactMargins() != 0;
    if (s.menuBarWanted) {
        BwArgList barArgs;
        barArgs.attachForm("LRT");
        barArgs.add(XmNshadowThickness, BwGetShadowThickness());
        menuBar = BwCreateManagedWidget(XmCreateMenuBar, form, "menuBar", barArgs);
    }
    // A margin that was set wins over the style: 0 gives 0 even with compact margins, while an
    // unset one gives 5 when compact and 15 otherwise.
    const int margin = s.margin != -1 ? s.margin : (compact ? kCompactMargin : kMargin);
    BwArgList innerArgs;
    innerArgs.attachFormOffset("LRB", margin);
    if (menuBar != nullptr)
        innerArgs.attachWidgetOffset("T", menuBar, margin);
    else
        innerArgs.attachFormOffset("T", margin);
    if (s.grow)
        innerArgs.add(XmNresizePolicy, XmRESIZE_GROW);
    Widget innerForm = BwCreateWidget(XmCreateForm, form, "innerForm", innerArgs);

    // The row is made before the child area, whose bottom edge is attached to it. Help alone is
    // enough for a row, even with no other buttons.
    if (s.buttonSet != BwButtonsNone || s.help)
        createButtonRow(innerForm);

    BwArgList areaArgs;
    areaArgs.attachForm("LRT");
    if (s.buttonRow != nullptr)
        areaArgs.attachWidgetOffset("B", s.buttonRow->widget(), compact ? kCompactChildAreaGap : kChildAreaGap);
    else
        areaArgs.attachForm("B");
    childArea = BwCreateWidget(XmCreateForm, innerForm, "childArea", areaArgs);
    // The area is still unmanaged while it is filled, and managing then goes from the inside out,
    // so each form is laid out with its contents already there.
    createContents(childArea);
    XtManageChild(childArea);
    XtManageChild(innerForm);

    if (s.topLevel && s.centre)
        centreOnParent(parent);
}

void BwDialogBase::createButtonRow(Widget innerForm) {
    Settings& s = *settings;
    s.buttonRow = std::make_unique<BwDialogButtons>(s.buttonSet);
    BwDialogButtons& row = *s.buttonRow;
    // Only labels that were set are passed on, so the row keeps its own text for the rest.
    if (!s.okLabel.isNull())
        row.setOkLabel(s.okLabel);
    if (!s.applyLabel.isNull())
        row.setApplyLabel(s.applyLabel);
    if (!s.closeLabel.isNull())
        row.setCloseLabel(s.closeLabel);
    if (!s.cancelLabel.isNull())
        row.setCancelLabel(s.cancelLabel);
    if (!s.helpLabel.isNull())
        row.setHelpLabel(s.helpLabel);
    row.setHelp(s.help);
    row.setDefaultButton(s.defaultButton);
    row.setGrow(s.grow);
    row.create(innerForm, "btnForm");
    row.manage();
    // The callbacks go by position in the row, so their order here must follow the order of the
    // buttons in each set. A lone Close button acts as Cancel.
    switch (s.buttonSet) {
    case BwButtonsOk:
        row.addFirstCallback(onOkPressed, this);
        break;
    case BwButtonsOkCancel:
        row.addFirstTwoCallbacks(onOkPressed, onCancelPressed, this);
        break;
    case BwButtonsClose:
        row.addFirstCallback(onCancelPressed, this);
        break;
    case BwButtonsOkApplyCancel:
        row.addFirstThreeCallbacks(onOkPressed, onApplyPressed, onCancelPressed, this);
        break;
    case BwButtonsApplyCancel:
        row.addFirstTwoCallbacks(onApplyPressed, onCancelPressed, this);
        break;
    case BwButtonsNone:
        break;
    }
    if (s.help)
        row.addLastCallback(onHelpPressed, this);
}

void BwDialogBase::centreOnParent(Widget parent) {
    Widget shell = settings->shell;
    // The form must be managed for its size to count in the shell. It stays managed afterwards,
    // which does not make the dialog shown, as isShown() asks a top-level shell whether it is
    // popped up.
    XtManageChild(form);
    XtRealizeWidget(shell);
    XtRealizeWidget(form);
    Position parentX = 0, parentY = 0;
    XtTranslateCoords(parent, 0, 0, &parentX, &parentY);
    Dimension parentWidth = 0, parentHeight = 0, formWidth = 0, formHeight = 0;
    BwGetSize(parent, &parentWidth, &parentHeight);
    BwGetSize(form, &formWidth, &formHeight);
    // The windows were needed only to measure the form. They are made anew when the dialog is
    // popped up, and the position set below then applies.
    XtUnrealizeWidget(shell);
    // The parent's middle less half the form: a parent at 100 that is 800 wide and a form 300 wide
    // give 100 + 400 - 150 = 350.
    const int x = static_cast<int16_t>(parentX + parentWidth / 2) - formWidth / 2;
    const int y = static_cast<int16_t>(parentY + parentHeight / 2) - formHeight / 2;
    char text[81];
    // A negative place gives text such as "+-20", which X reads as 20 pixels beyond the left or
    // top edge; "-20" would count from the opposite edge.
    snprintf(text, sizeof text, "+%d+%d", x, y);
    settings->geometry = text;
    XtVaSetValues(shell, XmNgeometry, settings->geometry.c_str(), nullptr);
}

void BwDialogBase::show() {
    // An OK from an earlier showing must not count for this one, so it is cleared on every call,
    // even when there is no form.
    accepted = false;
    if (form == nullptr)
        return;
    if (!settings->topLevel) {
        // Managing a form that is already managed does nothing, so a dialog that is up is raised
        // instead.
        if (XtIsManaged(form))
            XMapRaised(XtDisplay(form), XtWindow(settings->shell));
        else
            XtManageChild(form);
    } else {
        Widget shell = settings->shell;
        if (!isTopLevelPoppedUp())
            XtManageChild(form);
        XtPopup(shell, XtGrabNone);
        Display* display = XtDisplay(shell);
        // The window manager's state belongs to the client window, which XmuClientWindow looks up.
        // Mapping it also brings an iconified dialog back, which raising alone would not do.
        XMapRaised(display, XmuClientWindow(display, XtWindow(shell)));
    }
    Widget shell = XtParent(form);
    BwFocusShellWhenShown(shell, XtParent(shell));
    // hide() leaves this set: to frameGeometry() it means that the dialog has been shown at least
    // once.
    shown = true;
}

void BwDialogBase::hide() {
    if (form == nullptr)
        return;
    // For a dialog shell this alone takes the window down; a top-level shell stays up until it is
    // popped down too.
    XtUnmanageChild(form);
    if (settings->topLevel)
        XtPopdown(settings->shell);
    BwReturnShellFocus(XtParent(form));
}

bool BwDialogBase::isShown() const {
    if (settings->topLevel)
        return isTopLevelPoppedUp();
    return form != nullptr && XtIsManaged(form);
}

bool BwDialogBase::isTopLevelPoppedUp() const {
    if (!settings->topLevel || settings->shell == nullptr || form == nullptr)
        return false;
    // Read from the shell's private part, which Xt keeps current in XtPopup and XtPopdown. An
    // iconified dialog still counts as popped up.
    return reinterpret_cast<ShellWidget>(settings->shell)->shell.popped_up != 0;
}

// Validation comes first and can refuse, which leaves everything as it was. During runModal() the
// answer is only recorded and okAction() does not run, as the caller of runModal() acts on the
// result. Otherwise accepted is set before okAction(), so an override can already see it.
// onApply() and onCancel() follow the same pattern without touching accepted.
int BwDialogBase::onOk() {
    if (!validateOk())
        return 0;
    if (settings->state == BwDialogWaiting) {
        settings->state = BwDialogOk;
        return 0;
    }
    accepted = true;
    return okAction();
}

int BwDialogBase::onApply() {
    if (!validateApply())
        return 0;
    if (settings->state == BwDialogWaiting) {
        settings->state = BwDialogApply;
        return 0;
    }
    return applyAction();
}

int BwDialogBase::onCancel() {
    if (!validateCancel())
        return 0;
    if (settings->state == BwDialogWaiting) {
        settings->state = BwDialogCancel;
        return 0;
    }
    return cancelAction();
}

// Unlike the other three, Help runs its action during a modal wait as well as recording the
// answer, so runModal() can return BwDialogHelp.
int BwDialogBase::onHelp() {
    if (!validateHelp())
        return 0;
    if (settings->state == BwDialogWaiting)
        settings->state = BwDialogHelp;
    return helpAction();
}

void BwDialogBase::press(int which) {
    // A press can still arrive after the dialog was hidden and is then dropped.
    if (!isShown())
        return;
    int& state = settings->state;
    // A refused validation leaves the state at Waiting, so the wait goes on and the user can
    // correct the input and press again.
    if (state == BwDialogWaiting) {
        if (which == BwDialogOk && validateOk())
            state = BwDialogOk;
        else if (which == BwDialogCancel && validateCancel())
            state = BwDialogCancel;
        else if (which == BwDialogApply && validateApply())
            state = BwDialogApply;
        return;
    }
    // An answer has been recorded but runModal() has not yet put the state back to Idle. The first
    // answer stands and this press is dropped.
    if (state != BwDialogIdle) {
        fputs(kSecondClick, stderr);
        return;
    }
    if (which == BwDialogOk)
        onOk();
    else if (which == BwDialogCancel)
        onCancel();
    else if (which == BwDialogApply)
        onApply();
}

int BwDialogBase::runModal() {
    if (!isShown())
        show();
    // show() does nothing without a form, so runModal() before create() or after the form's
    // destruction returns 0 instead of waiting.
    if (form == nullptr)
        return 0;
    accepted = false;
    // Set after show() and before the wait: from here on presses record an answer instead of
    // running actions.
    settings->state = BwDialogWaiting;
    const int answered = BwWaitForFlag(form, &settings->state);
    // A wait that ends without an answer gives 0 whatever the state holds, so callers can tell it
    // from a button.
    const int result = answered ? settings->state : 0;
    accepted = result == BwDialogOk;
    // Back to Idle only after the answer has been copied; until then press() turns further clicks
    // away, and without this step it would go on doing so.
    settings->state = BwDialogIdle;
    return result;
}

int BwDialogBase::runModalAndHide() {
    const int result = runModal();
    hide();
    // The form can be destroyed while the dialog waits, so it is tested again before events are
    // processed for it.
    if (form != nullptr)
        BwSyncAndProcessEvents(form);
    return result;
}

BwDialogButtonSet BwDialogBase::buttonSet() const { return settings->buttonSet; }

const char* BwDialogBase::title() const { return settings->title.cStr(); }

// Null before create() and for a dialog without a button row; the four button getters below follow
// the same rule.
Widget BwDialogBase::buttonRowWidget() const {
    return settings->buttonRow != nullptr ? settings->buttonRow->widget() : nullptr;
}

Widget BwDialogBase::okButton() const {
    return settings->buttonRow != nullptr ? settings->buttonRow->okButton() : nullptr;
}

Widget BwDialogBase::applyButton() const {
    return settings->buttonRow != nullptr ? settings->buttonRow->applyButton() : nullptr;
}

Widget BwDialogBase::cancelButton() const {
    return settings->buttonRow != nullptr ? settings->buttonRow->cancelButton() : nullptr;
}

Widget BwDialogBase::helpButton() const {
    return settings->buttonRow != nullptr ? settings->buttonRow->helpButton() : nullptr;
}

void BwDialogBase::setButtonsSensitive(bool sensitive) {
    if (settings->buttonRow != nullptr)
        settings->buttonRow->setSensitive(sensitive);
}

// On false, out is left untouched, so the caller must test the result before using it.
bool BwDialogBase::frameGeometry(BwGeometry* out) const {
    if (!shown || form == nullptr)
        return false;
    *out = BwShellGeometry(form);
    return true;
}

// Counts modal and modeless dialogs alike, while hasModalChildDialog() passes over the modeless
// ones.
bool BwDialogBase::hasOpenChildDialog() const { return form != nullptr && findChildDialog(form, true, true); }

bool BwDialogBase::hasModalChildDialog() const { return form != nullptr && findChildDialog(form, true, false); }

void BwDialogBase::destroyForm() {
    if (form == nullptr)
        return;
    // Xt may put the destruction off until the current event has been dispatched. The destructor
    // calls this too, so a callback left in place could then write into a dialog that no longer
    // exists.
    XtRemoveCallback(form, XmNdestroyCallback, onFormDestroyed, this);
    XtDestroyWidget(form);
    form = nullptr;
}

Widget BwDialogBase::shellWidget() const { return settings->shell; }

int BwDialogBase::state() const { return settings->state; }

void BwDialogBase::addCloseProtocol() {
    XmAddWMProtocolCallback(settings->shell, deleteWindowAtom(settings->shell), onWindowClose, this);
}

// The removal matches on both function and client data, so these must stay the same as in
// addCloseProtocol().
void BwDialogBase::removeCloseProtocol() {
    XmRemoveWMProtocolCallback(settings->shell, deleteWindowAtom(settings->shell), onWindowClose, this);
}

void BwDialogBase::onFirstMap(Widget form, XtPointer clientData, XtPointer) {
    BwDialogBase* dialog = static_cast<BwDialogBase*>(clientData);
    // Takes itself off, so the close callback is added once however often the dialog is mapped
    // later.
    XtRemoveCallback(form, XmNmapCallback, onFirstMap, dialog);
    dialog->addCloseProtocol();
}

void BwDialogBase::onFirstVisibility(Widget form, XtPointer clientData, XEvent* event, Boolean*) {
    if (event->type != VisibilityNotify)
        return;
    BwDialogBase* dialog = static_cast<BwDialogBase*>(clientData);
    // Xt finds the handler by its function and client data, so both must match the registration in
    // create(). Later visibility changes then no longer come here.
    XtRemoveEventHandler(form, VisibilityChangeMask, False, onFirstVisibility, dialog);
    dialog->addCloseProtocol();
}

void BwDialogBase::onWindowClose(Widget, XtPointer clientData, XtPointer) {
    BwDialogBase* dialog = static_cast<BwDialogBase*>(clientData);
    // A close is ignored while a modal dialog is open below this one, since that one has to be
    // answered first. Otherwise it counts as Cancel, with the same validation.
    if (dialog->hasModalChildDialog())
        return;
    dialog->press(BwDialogCancel);
}

void BwDialogBase::onFormDestroyed(Widget, XtPointer clientData, XtPointer) {
    // With the form gone, show() and hide() do nothing and isShown() returns false.
    static_cast<BwDialogBase*>(clientData)->form = nullptr;
}

void BwDialogBase::onShellDestroyed(Widget, XtPointer clientData, XtPointer) {
    // A null shell tells the destructor that there are no callbacks left to remove.
    static_cast<BwDialogBase*>(clientData)->settings->shell = nullptr;
}

void BwDialogBase::onOkPressed(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwDialogBase*>(clientData)->press(BwDialogOk);
}

void BwDialogBase::onCancelPressed(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwDialogBase*>(clientData)->press(BwDialogCancel);
}

void BwDialogBase::onApplyPressed(Widget, XtPointer clientData, XtPointer) {
    static_cast<BwDialogBase*>(clientData)->press(BwDialogApply);
}

void BwDialogBase::onHelpPressed(Widget, XtPointer clientData, XtPointer) {
    // Help goes past press(), so the check for a second click does not apply to it.
    static_cast<BwDialogBase*>(clientData)->onHelp();
}
