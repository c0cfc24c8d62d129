// BwListDialog: a resizable dialog holding one list control.
#include "widgets/BwListDialog.h"

#include "widgets/BwCreateWidget.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The dialog stacks its contents from the bottom up: a separator, then the optional extra area,
// then the list filling what remains. createContents reads withSeparator, withExtraArea and
// listBottomOffset only while it builds, so later changes to them move nothing. Showing and the
// OK, Apply and Cancel actions go straight to BwDialogBase, while hiding and destruction add steps
// of their own for the list.
constexpr int kSeparatorGap = 5;

}  // namespace

BwListDialog::BwListDialog() { setResizable(true); }

BwListDialog::~BwListDialog() {
    // The list's widgets live in the form: they go first, while the list can still forget them.
    destroyForm();
}

BuList* BwListDialog::list() { return &listControl; }

const BuList* BwListDialog::list() const { return &listControl; }

void BwListDialog::show() { BwDialogBase::show(); }

void BwListDialog::hide() {
    if (listControl.title.patternDialog.isShown())
        listControl.title.patternDialog.hide();
    BwDialogBase::hide();
}

Widget BwListDialog::widget() const { return formWidget(); }

int BwListDialog::onOk() { return BwDialogBase::onOk(); }

int BwListDialog::onApply() { return BwDialogBase::onApply(); }

int BwListDialog::onCancel() { return BwDialogBase::onCancel(); }

void BwListDialog::create(Widget parent, const char* name) { create(parent, name, BwArgList()); }

void BwListDialog::create(Widget parent, const char* name, const BwArgList& args) {
    // Works on a copy, so the caller's arguments stay unchanged.
    BwArgList dialogArgs(args);
    dialogArgs.add(XmNresizePolicy, XmRESIZE_NONE);
    BwDialogBase::create(parent, name, dialogArgs);
}

void BwListDialog::destroyWidgets() { destroyForm(); }

// Each part is attached to the one below it, so the lower sibling must exist first. With both
// options on and the default offset, the separator sits 5 above the form's bottom, the extra area
// 5 above the separator and the list 10 above the extra area. With neither, the list reaches the
// bottom of the form.
void BwListDialog::createContents(Widget childArea) {
    Widget separator = nullptr;
    if (withSeparator) {
        BwArgList separatorArgs;
        separatorArgs.add(XmNorientation, XmHORIZONTAL);
        separatorArgs.attachForm("LR");
        separatorArgs.attachFormOffset("B", kSeparatorGap);
        separator = BwCreateManagedWidget(XmCreateSeparatorGadget, childArea, "separator", separatorArgs);
    }
    if (withExtraArea) {
        BwArgList areaArgs;
        areaArgs.add(XmNresizePolicy, XmRESIZE_NONE);
        areaArgs.attachForm("LR");
        if (separator != nullptr)
            areaArgs.attachWidgetOffset("B", separator, kSeparatorGap);
        else
            areaArgs.attachForm("B");
        extraArea = BwCreateManagedWidget(XmCreateForm, childArea, "childArea", areaArgs);
    }
    BwArgList listArgs;
    listArgs.attachForm("LRT");
    if (extraArea != nullptr)
        listArgs.attachWidgetOffset("B", extraArea, listBottomOffset);
    else if (separator != nullptr)
        listArgs.attachWidgetOffset("B", separator, kSeparatorGap);
    else
        listArgs.attachForm("B");
    listControl.create(childArea, "list", listArgs);
    listControl.updateButtons();
    listControl.buttons.update();
    listControl.setManaged(true);
}
