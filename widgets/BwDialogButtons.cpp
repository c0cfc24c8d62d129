// BwDialogButtons: the standard row of dialog buttons in one of five fixed sets.
#include "widgets/BwDialogButtons.h"

#include "widgets/BwAccelerator.h"
#include "widgets/BwArgList.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The row is built in a single pass by create: buttonsOf turns the set into an ordered list of
// roles, createButton makes one widget per role and appends it to buttons, and the layout and the
// Esc key are applied once that vector is complete. From then on a button is found by its position
// in the vector, so the lookups and the callback helpers depend on the order buttonsOf gives.
// Labels, grow and the default flag are read only during create; changing them later leaves the
// existing widgets as they are.
constexpr int kMarginWidth = 10;
constexpr int kCompactMarginWidth = 5;
constexpr int kMarginHeight = 2;
constexpr int kCompactMarginHeight = 0;
constexpr const char* kCancelKey = "<Key>Esc";

enum class Role { Ok, Apply, Close, Cancel };

// The mark alone has no effect: create combines it with defaultButton, so a row without that flag
// has no default button.
struct SetButton {
    Role role;
    bool marked;
};

// The buttons of each set left to right, and the one the default-button flag marks.
std::vector<SetButton> buttonsOf(BwDialogButtonSet set) {
    // okButton, applyButton and cancelButton hard-code the positions listed here, so a reordering
    // must change them too. For example, Cancel is third in BwButtonsOkApplyCancel, and
    // cancelButton reads button(2) for that set.
    switch (set) {
    case BwButtonsOk:
        return {{Role::Ok, true}};
    case BwButtonsOkCancel:
        return {{Role::Ok, true}, {Role::Cancel, false}};
    case BwButtonsClose:
        return {{Role::Close, true}};
    case BwButtonsOkApplyCancel:
        return {{Role::Ok, false}, {Role::Apply, true}, {Role::Cancel, false}};
    case BwButtonsApplyCancel:
        return {{Role::Apply, true}, {Role::Cancel, false}};
    case BwButtonsNone:
        break;
    }
    return {};
}

}  // namespace

BwDialogButtons::BwDialogButtons(BwDialogButtonSet buttonSet)
    : form(nullptr),
      okLabel("OK"),
      applyLabel("Apply"),
      closeLabel("Close"),
      cancelLabel("Cancel"),
      helpLabel("Help..."),
      help(false),
      defaultButton(false),
      set(buttonSet),
      grow(false) {}

// Meant to run once per object: buttons is appended to and not cleared, so after a second call the
// index lookups would still find the first row's widgets.
void BwDialogButtons::create(Widget parent, const char* name, Widget topWidget, int topOffset) {
    BwArgList args;
    args.attachForm("LRB");
    if (topWidget != nullptr)
        args.attachWidgetOffset("T", topWidget, topOffset);
    if (grow)
        args.add(XmNresizePolicy, XmRESIZE_GROW);
    else
        args.add(XmNresizable, False);
    form = BwCreateWidget(XmCreateForm, parent, name, args);
    // Each button is attached to the one made before it; the first has no left neighbour and gets
    // no left attachment.
    Widget previous = nullptr;
    for (const SetButton& entry : buttonsOf(set)) {
        const BtStr* label = &okLabel;
        if (entry.role == Role::Apply)
            label = &applyLabel;
        else if (entry.role == Role::Close)
            label = &closeLabel;
        else if (entry.role == Role::Cancel)
            label = &cancelLabel;
        previous = createButton(*label, defaultButton && entry.marked, previous);
    }
    // Help has to be created after the set's buttons, because helpButton takes the last entry as
    // Help. In an empty set previous is still null and Help becomes button 0.
    if (help)
        createButton(helpLabel, false, previous);
    for (Widget b : buttons)
        layout.add(b);
    // cancelButton looks into buttons, so the key can be bound only after the loop has filled it.
    // BwButtonsOk and BwButtonsNone yield null here and get no Esc binding.
    if (cancelButton() != nullptr)
        _addAccelerator(cancelButton(), kCancelKey);
}

Widget BwDialogButtons::createButton(const BtStr& label, bool isDefault, Widget leftNeighbour) {
    const bool compact = BwGetCompactMargins() != 0;
    BwArgList args;
    args.add(XmNlabelString, reinterpret_cast<XtArgVal>(args.ownXmString(label.cStr())));
    args.add(XmNmarginWidth, compact ? kCompactMarginWidth : kMarginWidth);
    args.add(XmNmarginHeight, compact ? kCompactMarginHeight : kMarginHeight);
    args.add(XmNshadowThickness, BwGetShadowThickness());
    args.add(XmNhighlightThickness, BwGetHighlightThickness());
    if (leftNeighbour != nullptr)
        args.attachWidget("L", leftNeighbour);
    if (isDefault)
        args.attachFormOffset("TB", 0);
    // The widget name follows the label, so a relabelled button is also matched under another name
    // in X resources: "Save" gives "SaveBtn".
    const BtStr name = label + "Btn";
    Widget created = BwCreateManagedWidget(XmCreatePushButton, form, name.cStr(), args);
    // The form can only be told of its default button once that widget exists, hence a separate
    // call after creation.
    if (isDefault)
        XtVaSetValues(form, XmNdefaultButton, created, nullptr);
    buttons.push_back(created);
    return created;
}

void BwDialogButtons::manage() { XtManageChild(form); }

void BwDialogButtons::unmanage() { XtUnmanageChild(form); }

void BwDialogButtons::setSensitive(bool sensitive) {
    for (Widget b : buttons)
        XtSetSensitive(b, sensitive ? True : False);
}

// Callbacks go by position, not role: for BwButtonsApplyCancel the first button is Apply, and in
// an empty set with Help it is Help. A missing button is skipped silently, and repeated calls add
// callbacks rather than replace them.
void BwDialogButtons::addFirstCallback(XtCallbackProc callback, XtPointer data) {
    if (button(0) != nullptr)
        XtAddCallback(button(0), XmNactivateCallback, callback, data);
}

void BwDialogButtons::addFirstTwoCallbacks(XtCallbackProc first, XtCallbackProc second, XtPointer data) {
    addFirstCallback(first, data);
    if (button(1) != nullptr)
        XtAddCallback(button(1), XmNactivateCallback, second, data);
}

void BwDialogButtons::addFirstThreeCallbacks(XtCallbackProc first, XtCallbackProc second, XtCallbackProc third,
                                             XtPointer data) {
    addFirstTwoCallbacks(first, second, data);
    if (button(2) != nullptr)
        XtAddCallback(button(2), XmNactivateCallback, third, data);
}

// With help set this reaches the Help button; without it, the set's own last button, such as
// Cancel in BwButtonsOkCancel.
void BwDialogButtons::addLastCallback(XtCallbackProc callback, XtPointer data) {
    if (!buttons.empty())
        XtAddCallback(buttons.back(), XmNactivateCallback, callback, data);
}

Widget BwDialogButtons::okButton() const {
    if (set == BwButtonsOk || set == BwButtonsOkCancel || set == BwButtonsOkApplyCancel)
        return button(0);
    return nullptr;
}

Widget BwDialogButtons::applyButton() const {
    if (set == BwButtonsOkApplyCancel)
        return button(1);
    if (set == BwButtonsApplyCancel)
        return button(0);
    return nullptr;
}

// Close is treated as a cancel button, so callers need no separate case for BwButtonsClose.
Widget BwDialogButtons::cancelButton() const {
    switch (set) {
    case BwButtonsOkCancel:
    case BwButtonsApplyCancel:
        return button(1);
    case BwButtonsClose:
        return button(0);
    case BwButtonsOkApplyCancel:
        return button(2);
    case BwButtonsNone:
    case BwButtonsOk:
        break;
    }
    return nullptr;
}

Widget BwDialogButtons::helpButton() const { return help && !buttons.empty() ? buttons.back() : nullptr; }
