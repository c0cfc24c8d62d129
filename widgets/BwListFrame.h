// BwListFrame: what a list or a table lays out in its form around its scrolled content: the
// title bar along the top, the button column along the bottom and the child area above it.
#pragma once

#include "widgets/BwArgList.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwListBtns.h"
#include "widgets/BwListTitle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// Builds under the form, all managed: the title bar "listTitle" along the top when it has a
/// title text or controls; the button column "btnForm" along the bottom when it has buttons or a
/// move button; with withChildArea the form "childArea" across the bottom, buttonGap above the
/// button column when there is one. Returns the child area, or null without one.
template <class Owner>
Widget BwCreateListFrame(Widget form, BwListTitle<Owner>& title, BwListBtns<Owner>& buttons, bool withChildArea,
                         int buttonGap) {
    if (!title.titleText.isNull() || title.hasControls) {
        BwArgList titleArgs;
        titleArgs.attachForm("LRT");
        title.create(form, "listTitle", titleArgs);
        XtManageChild(title.form);
    }
    if (buttons.buttonList.count > 0 || buttons.withMoveButton) {
        BwArgList buttonArgs;
        buttonArgs.attachForm("LRB");
        buttons.create(form, "btnForm", buttonArgs);
        XtManageChild(buttons.form);
    }
    if (!withChildArea)
        return nullptr;
    BwArgList childArgs;
    childArgs.add(XmNresizePolicy, XmRESIZE_NONE);
    childArgs.attachForm("LR");
    if (buttons.form != nullptr)
        childArgs.attachWidgetOffset("B", buttons.form, buttonGap);
    else
        childArgs.attachForm("B");
    return BwCreateManagedWidget(XmCreateForm, form, "childArea", childArgs);
}

/// Attaches the content between the parts of its frame (each null when absent): the top below
/// the title bar, titleGap away (the form's own spacing when titleGap is null), or to the form;
/// the bottom childAreaGap above the child area, else buttonGap above the button column, else to
/// the form; left and right to the form.
void BwAttachListContent(BwArgList& args, Widget titleForm, const int* titleGap, Widget childArea, int childAreaGap,
                         Widget buttonForm, int buttonGap);
