// BwDialogBase: the base of every dialog window: its shell and forms, the standard button row,
// showing and hiding, and the one button state machine behind modeless and modal use.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/BtStr.h"
#include "widgets/BwArgList.h"
#include "widgets/BwDialogButtons.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The button state of a dialog.
enum BwDialogResult {
    /// A modal wait runs and no answer has arrived.
    BwDialogWaiting = 0,
    BwDialogOk = 1,
    /// Cancel, Close and the window manager's close.
    BwDialogCancel = 2,
    BwDialogApply = 3,
    BwDialogHelp = 4,
    /// No modal wait runs.
    BwDialogIdle = 5,
};

/// A dialog window: a form dialog (or a top-level shell holding a form) with an inner form that
/// holds the child area "childArea" for the dialog's own contents and, along the bottom, the
/// standard button row "btnForm". Every button press goes through press():
/// - idle (no modal wait): OK, Apply and Cancel run onOk, onApply and onCancel, whose defaults
///   run the action operations (OK applies and, when that succeeds, cancels, which hides);
/// - while runModal waits: the press only records its answer, which ends the wait;
/// - with an answer recorded and not yet picked up: "Ignoring second click\n" on the error
///   stream, the answer stays.
/// The window manager's close is Cancel, unless a modal form dialog is open below the form.
/// Settings are made before create unless noted.
class BwDialogBase {
public:
    static constexpr uint32_t kTag = 634609;

    BwDialogBase();
    /// Destroys the form when it exists and leaves the shell, which its parent destroys, without
    /// its callbacks into this dialog.
    virtual ~BwDialogBase();
    BwDialogBase(const BwDialogBase&) = delete;
    BwDialogBase& operator=(const BwDialogBase&) = delete;

    /// Clears accepted and shows the window (a dialog already up is raised); sets shown.
    virtual void show();
    /// Unmanages the form when there is one; a top-level shell is also popped down.
    virtual void hide();
    /// What OK does in an idle dialog once valid.
    virtual int okAction() = 0;
    virtual int applyAction() = 0;
    virtual int cancelAction() = 0;
    virtual int helpAction() = 0;
    /// validateOk; then, while a modal wait runs, records OK; otherwise sets accepted and returns
    /// okAction. 0 when refused.
    virtual int onOk();
    /// validateApply; then records Apply in a modal wait (0), otherwise returns applyAction.
    virtual int onApply();
    /// validateCancel; then records Cancel in a modal wait (0), otherwise returns cancelAction.
    virtual int onCancel();
    /// validateHelp; then records Help in a modal wait, and returns helpAction in both cases.
    virtual int onHelp();
    /// 1 lets the press go on; 0 stops it (the state stays, a modal wait goes on).
    virtual int validateOk() { return 1; }
    virtual int validateApply() { return 1; }
    virtual int validateCancel() { return 1; }
    virtual int validateHelp() { return 1; }
    /// Builds the dialog's own widgets inside the child area.
    virtual void createContents(Widget childArea) = 0;

    /// Keeps the title; once the form exists its "dialogTitle" changes at once.
    void setTitle(const BtStr& text);
    /// Offset of the inner form from the form's edges; -1 (the default) takes 15, or 5 with the
    /// compact-margins style setting.
    void setMargin(int margin);
    /// 0 modeless, 1 full application modal (the default); other values keep Motif's default.
    void setDialogStyle(int style);
    /// Lets the window manager resize and maximise the window.
    void setResizable(bool resizable);
    /// Creates the menu bar "menuBar" along the top of the form.
    void setMenuBar();
    /// A Help button at the end of the button row.
    void setHelpButton(bool help);
    /// Makes the row's marked button its default button.
    void setDefaultButton(bool on);
    void setButtons(BwDialogButtonSet buttonSet);
    /// Builds a top-level shell instead of a dialog shell, with the icon name (may be null),
    /// centred on the parent when it is created when centre is set.
    void setTopLevel(const BtStr& iconName, bool centre);
    /// The forms and the button row grow with their contents.
    void setGrow();
    /// Button labels in place of the standard ones.
    void setOkLabel(const BtStr& label);
    void setApplyLabel(const BtStr& label);
    void setCloseLabel(const BtStr& label);
    void setCancelLabel(const BtStr& label);
    void setHelpLabel(const BtStr& label);

    /// Builds the window once; the arguments go to the shell's creation. The form is not managed.
    void create(Widget parent, const char* name);
    void create(Widget parent, const char* name, const BwArgList& args);
    /// Shows the dialog when it is not up and waits until a press records an answer; returns it
    /// (BwDialogResult), or 0 when the wait was abandoned because a non-shell ancestor of the
    /// form was unmanaged or destroyed. The dialog stays up; accepted tells whether OK ended it.
    int runModal();
    /// runModal, hide, then the display is synchronised and pending events handled.
    int runModalAndHide();
    /// Top-level: the shell is popped up; otherwise the form is managed.
    bool isShown() const;
    /// The entry point of the buttons: 1 OK, 2 Cancel, 3 Apply. Ignored while not shown.
    void press(int which);

    /// Whether the top-level shell is popped up; false for dialog-shell windows.
    bool isTopLevelPoppedUp() const;
    BwDialogButtonSet buttonSet() const;
    /// The title's text; "" when none.
    const char* title() const;
    /// The row's form; null without a row.
    Widget buttonRowWidget() const;
    Widget okButton() const;
    Widget applyButton() const;
    Widget cancelButton() const;
    Widget helpButton() const;
    void setButtonsSensitive(bool sensitive);
    /// False before the first show; otherwise the window-manager frame's position and the
    /// shell's size.
    bool frameGeometry(BwGeometry* out) const;
    /// Whether a managed form dialog (any style / a modal style) is open below the form.
    bool hasOpenChildDialog() const;
    bool hasModalChildDialog() const;
    /// Destroys the form and forgets it.
    void destroyForm();

    /// The form; null before create and after it was destroyed.
    Widget formWidget() const { return form; }
    /// The shell of the window; null before create.
    Widget shellWidget() const;
    Widget menuBarWidget() const { return menuBar; }
    Widget childAreaWidget() const { return childArea; }
    /// Set by the first show, never cleared.
    bool wasShown() const { return shown; }
    /// True after an OK handled while idle, or a modal run that ended with OK; cleared by show
    /// and at the start of runModal.
    bool isAccepted() const { return accepted; }
    /// The button state (BwDialogResult).
    int state() const;

protected:
    Widget menuBar;
    Widget childArea;
    bool shown;

private:
    struct Settings;

    static void onFirstMap(Widget form, XtPointer clientData, XtPointer);
    static void onFirstVisibility(Widget form, XtPointer clientData, XEvent* event, Boolean*);
    static void onWindowClose(Widget, XtPointer clientData, XtPointer);
    static void onFormDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onShellDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onOkPressed(Widget, XtPointer clientData, XtPointer);
    static void onCancelPressed(Widget, XtPointer clientData, XtPointer);
    static void onApplyPressed(Widget, XtPointer clientData, XtPointer);
    static void onHelpPressed(Widget, XtPointer clientData, XtPointer);
    void addCloseProtocol();
    void removeCloseProtocol();
    void createButtonRow(Widget innerForm);
    void centreOnParent(Widget parent);

    std::unique_ptr<Settings> settings;
    bool accepted;
    uint32_t tag;
    Widget form;
};
