// BwStrDialog: the modal text-entry dialog: an optional information label, then a value label
// and a text field side by side, with OK and Cancel.
#pragma once

#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "widgets/BuStrDialog.h"
#include "widgets/BwDialog.h"

/// The Motif text-entry dialog. OK calls okCallback (the dialog stays up: the callback decides);
/// Cancel hides it. Return in the field is OK (Apply in a dialog with OK, Apply and Cancel). The
/// public settings are made before create.
class BwStrDialog : public BwDialog<BwStrDialog>, public BuStrDialog {
public:
    using OkCallback = void (*)(BuStrDialog* dialog, void* userData);

    /// OK and Cancel, full application modal, not resizable.
    BwStrDialog();

    bool isNotCreated() const override;
    void setTitle(const BtStr& text) override;
    BtStr value() const override;
    bool isShown() const override;
    /// Shows the dialog with the field's text selected, so that typing replaces it.
    void show() override;
    void hide() override;
    Widget widget() const override;
    void setLabel(const BtStr& text) override;
    void setValue(const BtStr& text) override;
    int okAction() override;
    void createContents(Widget childArea) override;

    /// The text of the information label on top; when set, the label is made and this is cleared.
    BtStr infoText;
    /// The text of the label left of the field.
    BtStr valueLabelText = "Value";
    OkCallback okCallback = nullptr;
    void* okData = nullptr;
    /// The label "infoLabel", the label "valueLabel" and the text field "valueText".
    Widget infoLabel = nullptr;
    Widget valueLabel = nullptr;
    Widget valueText = nullptr;
    /// "columns" and "maxLength" of the field, when set.
    BtNullable<int> columns;
    BtNullable<int> maxLength;

private:
    static void onReturn(Widget, XtPointer clientData, XtPointer);
};
