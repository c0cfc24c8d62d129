// MotifMainWindowPresetsFrame: the frame "Threshold Presets" of the main window: two rows of a
// name field with its Set and Restore buttons.
#include "app/MotifMainWindowPresetsFrame.h"

#include <climits>
#include <cstdio>

#include "app/MotifMainWindowActionCallbacks.h"
#include "app/MotifMainWindowButtons.h"
#include "widgets/BwArgList.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

// Builds the two preset rows and keeps their forms and text fields in arrays indexed by row number
// less one. The other methods reach the widgets through those arrays or the frame, so create must
// run before them. The buttons pass the actions object as client data, so it must outlive the
// widgets. A name goes in through setName, which remembers it and shows its printable form; name
// compares the field with that form to decide whether to return the remembered name or the typed
// text.
MotifMainWindowPresetsFrame::MotifMainWindowPresetsFrame(MotifMainWindowUserActions& actions,
                                                         MotifMainWindowHotKeys& hotKeys)
    : actions(actions), hotKeys(hotKeys) {}

void MotifMainWindowPresetsFrame::create(Widget parent) {
    BwArgList spacedArgs;
    spacedArgs.attachForm("LRTB");
    spacedForm.create(parent, "middleSB", spacedArgs);
    // Created unmanaged and managed only after its children exist, so that it is laid out once
    // with its full contents.
    frameWidget = BwCreateWidget(XmCreateFrame, spacedForm.widget(), "presetsFrame",
                                 BwArgList("sensitive", static_cast<XtArgVal>(False), nullptr));
    // Marks the label as the frame's title; otherwise Motif would treat it as an ordinary child,
    // like presetsForm.
    BwArgList titleArgs("childType", static_cast<XtArgVal>(XmFRAME_TITLE_CHILD), nullptr);
    titleArgs.add("labelString", reinterpret_cast<XtArgVal>(titleArgs.ownXmString("Threshold Presets")));
    BwCreateManagedWidget(XmCreateLabel, frameWidget, "presetsFrameTitle", titleArgs);
    Widget presetsForm = BwCreateManagedWidget(XmCreateForm, frameWidget, "presetsForm", BwArgList());
    createRow(presetsForm, 1, nullptr);
    // The second row hangs below rows[0], which the call before has just filled in, so the order
    // matters.
    createRow(presetsForm, 2, rows[0]);
    XtManageChild(frameWidget);
    spacedForm.manage();
}

void MotifMainWindowPresetsFrame::createRow(Widget presetsForm, int number, Widget above) {
    // Reused for each name in turn. The longest, "preset1RestoreBtn", takes 17 characters and the
    // terminator.
    char name[32];
    BwArgList rowArgs;
    if (above == nullptr) {
        rowArgs.attachFormOffset("LR", 5);
        rowArgs.attachForm("T");
    } else {
        // Only the lower row is attached to the bottom, so it closes the form 5 pixels below
        // itself, and 5 pixels part it from the row above.
        rowArgs.attachFormOffset("LRB", 5);
        rowArgs.attachWidgetOffset("T", above, 5);
    }
    std::snprintf(name, sizeof name, "preset%dForm", number);
    Widget row = BwCreateManagedWidget(XmCreateForm, presetsForm, name, rowArgs);

    BwArgList fieldArgs("columns", static_cast<XtArgVal>(15), "highlightThickness",
                        static_cast<XtArgVal>(BwGetHighlightThickness()), "shadowThickness",
                        static_cast<XtArgVal>(BwGetShadowThickness()), nullptr);
    // The right side stays free, so the field's width follows its 15 columns. Set then stands 10
    // pixels to its right and Restore 5 pixels after Set.
    fieldArgs.attachForm("LTB");
    std::snprintf(name, sizeof name, "preset%dTextField", number);
    Widget field = BwCreateManagedWidget(XmCreateTextField, row, name, fieldArgs);
    hotKeys.addTextFieldFocusHandler(field);

    BwArgList setArgs;
    setArgs.attachForm("TB");
    setArgs.attachWidgetOffset("L", field, 10);
    std::snprintf(name, sizeof name, "preset%dSetBtn", number);
    Widget set = MotifMainWindowButton(row, name, "Set", setArgs);
    BwArgList restoreArgs;
    restoreArgs.attachForm("TB");
    restoreArgs.attachWidgetOffset("L", set, 5);
    std::snprintf(name, sizeof name, "preset%dRestoreBtn", number);
    Widget restore = MotifMainWindowButton(row, name, "Restore", restoreArgs);
    using A = MotifMainWindowUserActions;
    // Any number other than 1 gets the actions of preset 2, so a third row would need its own
    // choice here.
    XtAddCallback(set, XmNactivateCallback,
                  number == 1 ? MotifMainWindowActionCall<&A::setPreset1> : MotifMainWindowActionCall<&A::setPreset2>,
                  &actions);
    XtAddCallback(restore, XmNactivateCallback,
                  number == 1 ? MotifMainWindowActionCall<&A::restorePreset1>
                              : MotifMainWindowActionCall<&A::restorePreset2>,
                  &actions);
    XtManageChild(set);
    XtManageChild(restore);
    rows[number - 1] = row;
    nameFields[number - 1] = field;
}

// Must agree with createRow, which stores row 1 at index 0 and row 2 at index 1.
int MotifMainWindowPresetsFrame::indexOf(MainWindowPresets::Row row) {
    return row == MainWindowPresets::Row::First ? 0 : 1;
}

// Xt passes insensitivity down to descendants, so this one call covers the fields and buttons of
// both rows.
void MotifMainWindowPresetsFrame::setSensitive(bool sensitive) { XtSetSensitive(frameWidget, sensitive ? True : False); }

BtStr MotifMainWindowPresetsFrame::name(MainWindowPresets::Row row) const {
    const int index = indexOf(row);
    // Motif hands out an allocated string that the caller must release with XtFree, which accepts
    // null.
    char* raw = XmTextFieldGetString(nameFields[index]);
    BtStr text(raw != nullptr ? raw : "");
    XtFree(raw);
    // Compared before trimming: a shown name with blanks at its ends would no longer match once
    // trimmed, and its escaped form would be returned. An edited field fails the match and yields
    // the text as typed.
    if (text == givenNames[index].printable(INT_MAX))
        text = givenNames[index];
    text.trimLeft();
    text.trimRight();
    return text;
}

void MotifMainWindowPresetsFrame::setName(MainWindowPresets::Row row, const BtStr& name) {
    const int index = indexOf(row);
    // The field in a UTF-8 character type drops the bytes that are not UTF-8.
    givenNames[index] = name.isNull() ? BtStr("") : name;
    // The limit must be the same as in name, or an untouched field would not be recognised there.
    const BtStr shown = givenNames[index].printable(INT_MAX);
    XmTextFieldSetString(nameFields[index], const_cast<char*>(shown.cStr()));
}

Widget MotifMainWindowPresetsFrame::rowForm(MainWindowPresets::Row row) const { return rows[indexOf(row)]; }
