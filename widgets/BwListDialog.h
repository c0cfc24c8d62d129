// BwListDialog: a resizable dialog holding one list control, above an optional area for the
// owner's widgets and a separator.
#pragma once

#include "widgets/BuListDialog.h"
#include "widgets/BwArgList.h"
#include "widgets/BwDialog.h"
#include "widgets/BwList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The list is "list" in the child area; with withExtraArea a form "childArea" lies below it,
/// with withSeparator a separator "separator" along the bottom. The standard actions apply (OK
/// applies and hides, Cancel hides); the owner sets hooks to act on the list. The settings and
/// the list's configuration are made before create.
class BwListDialog : public BuListDialog, public BwDialog<BwListDialog> {
public:
    /// Resizable; no hooks.
    BwListDialog();
    /// Destroys the dialog's form when it exists, then the list.
    ~BwListDialog() override;

    BuList* list() override;
    const BuList* list() const override;
    void show() override;
    /// Hides the list's pattern dialog first when it is up.
    void hide() override;
    /// The dialog's form.
    Widget widget() const override;
    int onOk() override;
    int onApply() override;
    int onCancel() override;
    int validateOk() override { return 1; }
    int validateApply() override { return 1; }
    int validateCancel() override { return 1; }
    void createContents(Widget childArea) override;

    /// The dialog base's create with "resizePolicy" XmRESIZE_NONE.
    void create(Widget parent, const char* name);
    void create(Widget parent, const char* name, const BwArgList& args);
    /// Destroys the dialog's form only.
    void destroyWidgets();

    /// The dialog's list control.
    BwList listControl;
    /// The form "childArea" under the list; null unless withExtraArea.
    Widget extraArea = nullptr;
    bool withExtraArea = false;
    bool withSeparator = true;
    /// Gap between the list and extraArea.
    short listBottomOffset = 10;
};
