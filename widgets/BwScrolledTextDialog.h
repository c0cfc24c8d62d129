// BwScrolledTextDialog: a dialog whose contents are one scrolled multi-line text.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwDialog.h"

struct BwWheelScroll;

/// A resizable dialog holding the scrolled XmText "text", with an optional form "childArea"
/// under it for further widgets. Without hooks OK applies and hides, Cancel and Close hide. The
/// settings are made before create.
class BwScrolledTextDialog : public BwDialog<BwScrolledTextDialog> {
public:
    /// Called when Return is pressed in the text.
    using ActivateHook = void (*)(BwScrolledTextDialog* dialog, void* userData);

    BwScrolledTextDialog();
    /// Frees the mouse-wheel binding.
    ~BwScrolledTextDialog() override;

    void setColumns(int value) { columns = value; }
    void setRows(int value) { rows = value; }
    /// "editMode" of the text (0 XmMULTI_LINE_EDIT, the default).
    void setEditMode(int value) { editMode = value; }
    void setEditable(bool value) { editable = value; }
    void setCursorPositionVisible(bool value) { cursorPositionVisible = value; }
    /// Creates the bottom area under the text.
    void setWithBottomArea(bool value) { withBottomArea = value; }
    void setActivateHook(ActivateHook hook, void* data) {
        activateHook = hook;
        activateData = data;
    }

    void createContents(Widget childArea) override;
    /// Replaces the whole text.
    void setText(const BtStr& value);
    /// Inserts at the end and puts the insertion point at the new end.
    void appendText(const BtStr& value);
    void setInsertionPosition(int position);
    BtStr text() const;

    /// The text widget; null before create.
    Widget textWidget() const { return textArea; }
    /// The form under the text; null without one.
    Widget bottomAreaWidget() const { return bottomArea; }

private:
    static void onActivate(Widget, XtPointer clientData, XtPointer);
    static void onWheel(int value, void* userData);

    Widget textArea = nullptr;
    int columns = 20;
    int rows = 1;
    int editMode = 0;
    bool editable = true;
    bool cursorPositionVisible = true;
    Widget bottomArea = nullptr;
    bool withBottomArea = false;
    BwWheelScroll* wheel = nullptr;
    ActivateHook activateHook = nullptr;
    void* activateData = nullptr;
};
