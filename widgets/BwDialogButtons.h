// BwDialogButtons: the standard row of dialog buttons (OK, Apply, Close, Cancel, Help) in one of
// five fixed sets, laid out by a BwButtonRow, with Esc bound to Cancel or Close.
#pragma once

#include <vector>

#include "toolkit/BtStr.h"
#include "widgets/BwButtonRow.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The standard buttons of a dialog, left to right; the default-button flag marks the button
/// given first in each comment, Esc activates Cancel or Close.
enum BwDialogButtonSet {
    /// No button (a Help button may still be added).
    BwButtonsNone = 0,
    /// OK.
    BwButtonsOk = 1,
    /// OK, Cancel.
    BwButtonsOkCancel = 2,
    /// Close.
    BwButtonsClose = 3,
    /// Apply (default) among OK, Apply, Cancel.
    BwButtonsOkApplyCancel = 4,
    /// Apply, Cancel.
    BwButtonsApplyCancel = 5,
};

/// The buttons of one set in a form of their own, all as wide and as high as the largest, spread
/// across the form. Each is a managed push button named after its label with "Btn" appended (the
/// label unchanged: "Help...Btn"). The widgets belong to the dialog's widget tree.
class BwDialogButtons {
public:
    explicit BwDialogButtons(BwDialogButtonSet buttonSet);
    BwDialogButtons(const BwDialogButtons&) = delete;
    BwDialogButtons& operator=(const BwDialogButtons&) = delete;

    /// Labels ("OK", "Apply", "Close", "Cancel", "Help..." by default); set before create.
    void setOkLabel(const BtStr& label) { okLabel = label; }
    void setApplyLabel(const BtStr& label) { applyLabel = label; }
    void setCloseLabel(const BtStr& label) { closeLabel = label; }
    void setCancelLabel(const BtStr& label) { cancelLabel = label; }
    void setHelpLabel(const BtStr& label) { helpLabel = label; }
    /// Appends a Help button after the set's buttons (also to an empty set).
    void setHelp(bool on) { help = on; }
    /// Makes the set's marked button (Apply in set 4, else the first) the form's default button.
    void setDefaultButton(bool on) { defaultButton = on; }
    /// The row's form gets "resizePolicy" XmRESIZE_GROW instead of being fixed in size.
    void setGrow(bool on) { grow = on; }

    /// The form "name" attached to the parent's left, right and bottom, and below topWidget with
    /// topOffset when one is given, holding the buttons; Esc is bound to the Cancel or Close
    /// button when the set has one. The form is left unmanaged.
    void create(Widget parent, const char* name, Widget topWidget = nullptr, int topOffset = 0);
    void manage();
    void unmanage();
    /// Sensitivity of every button.
    void setSensitive(bool sensitive);

    /// "activateCallback" on the first one, two or three buttons, or on the last one.
    void addFirstCallback(XtCallbackProc callback, XtPointer data);
    void addFirstTwoCallbacks(XtCallbackProc first, XtCallbackProc second, XtPointer data);
    void addFirstThreeCallbacks(XtCallbackProc first, XtCallbackProc second, XtCallbackProc third, XtPointer data);
    void addLastCallback(XtCallbackProc callback, XtPointer data);

    /// Each null when the set has no such button or it was not created: OK (first of sets 1, 2
    /// and 4), Apply (second of set 4, first of set 5), Cancel or Close (second of sets 2 and 5,
    /// first of set 3, third of set 4), Help (the last when help is set).
    Widget okButton() const;
    Widget applyButton() const;
    Widget cancelButton() const;
    Widget helpButton() const;

    BwDialogButtonSet buttonSet() const { return set; }
    /// The row's form; null before create.
    Widget widget() const { return form; }
    /// The created buttons in order.
    const std::vector<Widget>& widgets() const { return buttons; }

private:
    Widget button(size_t index) const { return index < buttons.size() ? buttons[index] : nullptr; }
    Widget createButton(const BtStr& label, bool isDefault, Widget leftNeighbour);

    Widget form;
    BtStr okLabel;
    BtStr applyLabel;
    BtStr closeLabel;
    BtStr cancelLabel;
    BtStr helpLabel;
    bool help;
    bool defaultButton;
    BwButtonRow layout;
    std::vector<Widget> buttons;
    BwDialogButtonSet set;
    bool grow;
};
